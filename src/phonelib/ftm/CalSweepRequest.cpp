// Calibration sweep request packets of the ESC form: segments gathered into
// packets of at most 3800 payload bytes (19000 raw bytes when compressed),
// each sent and judged by the phone's immediate status.
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/DataOpcodePayload.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/LegacySweepRecord.h"

bool CheckCalSweepStatus(int8_t status, DataLogFileHandler& log)
{
    const char* text = nullptr;
    bool ok = false;
    switch (status) {
    case 2: text = "Packet Alloted"; ok = true; break;
    case 1: text = "ISR Scheduled"; ok = true; break;
    case 0: text = "Calibration Success"; ok = true; break;
    case -1: text = "Calibration Failure"; break;
    case -2: text = "Invalid Callback"; break;
    case -3: text = "Invalid CRC check"; break;
    case -4: text = "Config Alloc Failure"; break;
    case -5: text = "ISR Schedule Failure"; break;
    case -6: text = "Uncompression Failure"; break;
    case -7: text = "Command Parser Failure"; break;
    default: text = "Invalid Error Code returned"; break;
    }
    log.TextOut(LOG_RET, "DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP() -- %s", text);
    return ok;
}

namespace detail_CalSweepRequest {

constexpr uint32_t kCompressedRawLimit = 5u * DiagFtmCellular::kMaxTransferSize;

// The packet being gathered.
struct Gather {
    std::vector<uint8_t> payload;  // raw (uncompressed) packed segments
    uint16_t segments = 0;
    uint32_t expected = 0;
    void Reset()
    {
        payload.clear();
        segments = 0;
        expected = 0;
    }
};

void LogSegmentTableHeader(DataLogFileHandler& log)
{
    const std::string header =
        " Segment OpcodeLen Opcode Interval MasterDev SlaveDev mDevSt sDevSt Tech Band Channel TxBW RxBW TXWaveform NumRBs StartRB "
        "XPTMode TxFlag PAState RGI PABias PACurrent IQGain EnvScale Delay ExpPower NumHDETAvg NumLPMHDETAvg RxCalAction RxPwrMode "
        "ExpRxAGC RxFlag DataAction ";
    log.TextOut(LOG_RET, "%s", header.c_str());
    log.TextOut(LOG_RET, "%s", std::string(header.size(), '-').c_str());
}

void LogSegmentRow(DataLogFileHandler& log, const ESCSweepRecord& r, uint32_t index)
{
    using namespace EscRec;
    uint16_t sizeWord = 0;
    uint64_t opcode = 0;
    GetEscOpcodeMask(r, sizeWord, opcode);
    // The id of the last data action block the segment sends (all ones: none).
    uint32_t dataAction = 0xFFFFFFFFu;
    if ((sizeWord & 2) && (opcode & ESC_OP_DATA) && !(opcode & ESC_OP_RADIO_CFG)) {
        std::vector<uint8_t> scratch;
        uint32_t count = 0;
        std::string error;
        if (!PackEscDataOpcode(r, scratch, count, dataAction, error))
            dataAction = 0xFFFFFFFFu;
    }
    const unsigned master = r.U8(kMasterDevice) & 7u;
    const size_t ov = TxOverrideEntry(master);
    const size_t meas = TxMeasEntry(master);
    log.TextOut(LOG_RET,
                " %7d %9d %6x %8d %9d %8d %6d %6d %4d %4d %7d %4d %4d %10d %6d %7d %7d %6d %7d %3d %6d %9d %6d %8d %5d %8d %10d %13d "
                "%11d %9d %8d %6d %10d",
                static_cast<int>(index), GetOpcodeLength(r.U16(kOpcodeSize)), static_cast<unsigned>(opcode),
                r.U16(kInterval), r.U8(kMasterDevice), r.U8(kSlaveDevice), r.U8(kMasterDeviceState), r.U8(kSlaveDeviceState),
                r.U8(kTechnology), r.U16(kBand), static_cast<int>(r.U32(kChannels)), static_cast<int>(r.U32(kChannels + 8)),
                static_cast<int>(r.U32(kChannels + 4)), r.U8(kTxWaveform), r.U8(kRbCount), r.U8(kStartRb), r.U8(ov + TxOv::kXptMode),
                static_cast<int>(r.U32(ov + TxOv::kFlags)), r.U8(ov + TxOv::kPaState), r.U8(ov + TxOv::kRgi),
                static_cast<int>(r.U32(ov + TxOv::kPaBias)), static_cast<int>(r.U32(ov + TxOv::kPaCurrent)),
                static_cast<int>(r.U32(ov + TxOv::kIqGain)), static_cast<int>(r.U32(ov + TxOv::kEnvScale)),
                static_cast<int>(r.U32(ov + TxOv::kDelay)), r.U16(ov + TxOv::kExpectedPower), r.U8(meas + TxMeas::kHdetAvg),
                r.U8(meas + TxMeas::kLpmHdetAvg), r.U16(kRxAction), r.U8(kRxPowerMode), r.Get<int16_t>(kExpectedRxAgc),
                r.U8(kRxFlag), static_cast<int>(dataAction));
}

} // namespace detail_CalSweepRequest

bool DiagFtmCellular::SendCalSweep(const char* name, const SweepPackFn& pack, const SweepRowFn& row, uint32_t count,
                                   uint8_t sweepListFlag, uint8_t option, bool compressed, bool delayedResponse, uint32_t timeoutMs,
                                   std::vector<uint8_t>* responseBytes, bool legacy)
{
    using namespace detail_CalSweepRequest;
    DataLogFileHandler& log = Log();
    const uint32_t limit = compressed ? kCompressedRawLimit : m_maxTransferSize;

    // Every segment must pack and fit in one packet: a segment left out
    // would shift every later result block onto the wrong record.
    std::vector<uint8_t> scratch;
    for (uint32_t i = 0; i < count; ++i) {
        scratch.clear();
        uint32_t e = 0;
        std::string error;
        if (!pack(i, scratch, e, error)) {
            log.TextOut(LOG_ERR, "%s() -- Segment [ %d ] cannot be packed: %s", name, static_cast<int>(i), error.c_str());
            return false;
        }
        if (scratch.size() >= limit) {
            log.TextOut(LOG_RET, "Error. Payload size (= %d bytes) of Segment [ %d ] exceeds max diag size (= %d bytes)",
                        static_cast<int>(scratch.size()), static_cast<int>(i), static_cast<int>(limit));
            log.TextOut(LOG_RET, "Use compressed request (FTM_CALIBRATION_SWEEP_COMPRESSED) to avoid this error");
            return false;
        }
    }

    Gather gather;
    bool result = true;
    int8_t lastStatus = 0;

    // Builds, sends and judges one packet from what is gathered; false when
    // the packet could not be built (nothing sent then).
    auto sendPacket = [&](bool last) {
        std::vector<uint8_t> body;
        uint16_t command = FTM_CALIBRATION_SWEEP;
        if (compressed) {
            command = FTM_CALIBRATION_SWEEP_COMPRESSED;
            std::vector<uint8_t> raw = gather.payload;
            if (raw.size() < (last ? 100u : 200u))
                raw.resize(400, 0);
            uLongf outLength = compressBound(static_cast<uLong>(raw.size()));
            body.assign(outLength, 0);
            const int z = TRUX_Compress(body.data(), &outLength, raw.data(), raw.size());
            log.TextOut(LOG_RET, "Debug - Entire Packet Size");
            log.TextOut(LOG_RET, "Debug - Header+Footer (19+2) = 21");
            log.TextOut(LOG_RET, "Debug - Raw Payload          = %d", static_cast<int>(raw.size()));
            log.TextOut(LOG_RET, "Debug - Compressed Payload   = %d", static_cast<int>(outLength));
            if (z != Z_OK) {
                log.TextOut(LOG_ERR, "Debug - Compression of the sweep payload failed (%d)", z);
                return false;
            }
            if (outLength > m_maxTransferSize) {
                log.TextOut(LOG_ERR, "Debug - Compressed payload (= %d bytes) exceeds max diag size (= %d bytes)",
                            static_cast<int>(outLength), static_cast<int>(m_maxTransferSize));
                return false;
            }
            body.resize(outLength);
        } else {
            body = gather.payload;
        }
        const bool delayed = last && delayedResponse;
        m_packet.Clear();
        m_packet.PushByte(delayed ? 128 : 75);
        m_packet.PushByte(m_diag->GetFtmSubsystemId());
        m_packet.PushWord(FTM_MODE_RF_COMMON);
        m_packet.PushWord(command);
        m_packet.PushWord(0);
        m_packet.PushWord(0);
        m_packet.PushByte(last ? 1 : 0);
        m_packet.PushByte(sweepListFlag);
        // The legacy form keeps the caller's flags in its last packet too.
        m_packet.PushByte(last && !legacy ? static_cast<uint32_t>((option & 1) | 2) : option);
        m_packet.PushWord(gather.segments);
        m_packet.PushWord(static_cast<uint16_t>(body.size()));
        m_packet.PushWord(static_cast<uint16_t>(gather.expected));
        m_packet.PushBytes(body.data(), static_cast<uint32_t>(body.size()));
        m_packet.PushWord(0xDAAD);
        gather.Reset();
        if (delayed) {
            m_diag->ClearSequenceResponsesNow();
            uint8_t* data = nullptr;
            int32_t size = 0;
            uint32_t status = 0;
            const bool ok = m_diag->FTM_RF_SendAndWait(m_packet, &data, &size, &status, timeoutMs);
            if (ok && status == 0 && responseBytes != nullptr && data != nullptr)
                responseBytes->assign(data, data + std::max(size, 0));
            delete[] data;
            if (!ok)
                result = false;
            return true;
        }
        const bool sent = SendRaw() && m_packet.responseLength > 0;
        lastStatus = sent ? static_cast<int8_t>(m_packet.response[m_packet.responseLength - 1]) : 0;
        if (result) {
            if (!sent)
                result = false;
            else if (!CheckCalSweepStatus(lastStatus, log))
                result = false;
        }
        if (last)
            log.TextOut(LOG_RET, "Error Code -- %d", lastStatus);
        return true;
    };

    for (uint32_t i = 0; i < count; ++i) {
        scratch.clear();
        uint32_t e = 0;
        std::string error;
        pack(i, scratch, e, error);
        // The packet's expected-result size is a 16-bit field: a segment
        // that would overflow it opens the next packet as well.
        // The legacy form cuts only once a full packet is gathered.
        const bool roomy = legacy ? gather.payload.size() < limit : gather.payload.size() + scratch.size() < limit;
        const bool fits = roomy && (gather.segments == 0 || gather.expected + e <= 0xFFFF);
        if (fits) {
            ++gather.segments;
            gather.payload.insert(gather.payload.end(), scratch.begin(), scratch.end());
            gather.expected += e;
            if (m_diag->IsTextLogActive())
                row(i);
            continue;
        }
        if (!sendPacket(false))
            return false;
        --i;  // the segment opens the next packet and is packed again
    }
    if (!sendPacket(true))
        return false;
    return result;
}

bool DiagFtmCellular::FTM_CFG_AND_EXEC_ESC_SWEEP(ESCSweepRecord* records, uint32_t count, uint8_t sweepListFlag, uint8_t option,
                                                 bool compressed)
{
    using namespace detail_CalSweepRequest;
    DataLogFileHandler& log = Log();
    log.TextOut(LOG_FN, "DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP");
    if (count == 0 || records == nullptr) {
        log.TextOut(LOG_RET, "DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP() -- Invalid number of segments passed");
        return false;
    }
    LogSegmentTableHeader(log);
    auto pack = [records](uint32_t i, std::vector<uint8_t>& out, uint32_t& e, std::string& error) {
        return PackEscSegment(records[i], out, e, error);
    };
    auto row = [&log, records](uint32_t i) { LogSegmentRow(log, records[i], i); };
    return SendCalSweep("DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP", pack, row, count, sweepListFlag, option, compressed, false, 0, nullptr);
}

bool DiagFtmCellular::FTM_CFG_AND_EXEC_CAL_SWEEP(const LegacySweepRecord* records, uint32_t count, uint8_t sweepListFlag,
                                                 uint8_t option)
{
    DataLogFileHandler& log = Log();
    log.TextOut(LOG_FN, "DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP");
    if (count == 0 || records == nullptr) {
        log.TextOut(LOG_RET, "DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP() -- Invalid number of segments passed");
        return false;
    }
    const std::string header =
        " Segment Opcode SubOpcode Interval MasterDev SlaveDev RFMode Channel TxBW RxBW ChanOffset TXWaveform NumRBs StartRB "
        "TxAction PAState RGI PABias TxFlag NumHDETAvg NumLPMHDETAvg RxCalAction RxPwrMode ExpRxAGC RxFlag";
    log.TextOut(LOG_RET, "%s", header.c_str());
    log.TextOut(LOG_RET, "%s", std::string(header.size(), '-').c_str());
    auto pack = [records, option](uint32_t i, std::vector<uint8_t>& out, uint32_t& e, std::string&) {
        e = PackLegacySegment(records[i], option, out);
        return true;
    };
    auto row = [&log, records](uint32_t i) {
        const LegacySweepRecord& r = records[i];
        log.TextOut(LOG_RET,
                    " %7d %6d %9d %8d %9d %8d %6d %7d %4d %4d %10d %10d %6d %7d %8d %7d %3d %6d %6d %10d %13d %11d %9d %8d %6d",
                    static_cast<int>(i), r.opcode & 0xFF, r.subOpcode, r.interval, r.masterDevice, static_cast<int>(r.slaveDevice),
                    r.rfMode, r.channel, r.txBandwidth, r.rxBandwidth, r.channelOffset, r.txWaveform, r.rbCount, r.startRb,
                    r.txAction, r.paState, r.rgi, static_cast<int>(r.paBias), r.txFlag, r.hdetAverages, r.lpmHdetAverages,
                    r.rxCalAction, r.rxPowerMode, r.expectedRxAgc, r.rxFlag);
    };
    return SendCalSweep("DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP", pack, row, count, sweepListFlag, option, false, false, 0, nullptr, true);
}
