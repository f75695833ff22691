// Result fetch of an ESC calibration sweep: result packets polled with busy
// retries and reassembled (inflated when compressed), then walked segment by
// segment into the caller's sweep records.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscDataResults.h"
#include "phonelib/ftm/EscSweepStream.h"
#include "phonelib/ftm/InflateToByteVector.h"
#include "phonelib/ftm/SweepStreamReader.h"
#include "platform/Clock.h"

namespace detail_CalSweepResults {

constexpr size_t kStreamCapacity = 140000;
constexpr uint16_t kFullPayload = 3996;
constexpr int kMaxPackets = 40;
constexpr int kBusyTries = 20;

bool ParseRxMeasurement(SweepStreamReader& rd, ESCSweepRecord& r, int segment, DataLogFileHandler& log)
{
    using namespace EscRec;
    rd.U8();
    const uint8_t mask = rd.U8();
    for (unsigned d = 0; d < 8; ++d) {
        if (!(mask & (1u << d)))
            continue;
        const size_t entry = RxMeasEntry(d);
        const uint16_t expectedAction = r.U16(entry + RxMeas::kAction);
        const uint16_t action = rd.U16();
        if (action != expectedAction)
            log.TextOut(LOG_RET,
                        "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] ERROR: Result Rx Meas Action %d does not match expected Rx "
                        "Meas Action %d",
                        segment, action, expectedAction);
        for (unsigned b = 0; b < 8; ++b) {
            if (!(action & (1u << b)))
                continue;
            if (action == 16) {
                const uint8_t byte = rd.U8();
                r.Set<uint16_t>(kRxAction16Res, rd.U16());
                r.bytes[kRxAction16Res + 2] = byte;
            } else if (action == 4) {
                const uint8_t lna = rd.U8();
                const uint8_t pm = rd.U8();
                const int32_t i = rd.S32();
                const int32_t q = rd.S32();
                r.Set<int32_t>(RxDcOffsetI(d, b), i);
                r.Set<int32_t>(RxDcOffsetQ(d, b), q);
                log.TextOut(LOG_RET,
                            "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] Device %d Rx Meas Action %d LNA State %d Rx PM %d Rx DC "
                            "Offset I %d Rx DC Offset Q %d",
                            segment, 1 << d, 4, lna, pm, i, q);
            } else {
                const uint8_t lna = rd.U8();
                const uint8_t pm = expectedAction == 8 ? 0 : rd.U8();
                const int16_t offset = rd.S16();
                r.Set<int16_t>(RxOffset(d, b), offset);
                const uint8_t expLna = r.U8(entry + RxMeas::kExpectedLnaState);
                const uint8_t expPm = r.U8(entry + RxMeas::kExpectedRxPowerMode);
                if (lna == expLna && pm == expPm)
                    log.TextOut(LOG_RET,
                                "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] Device %d Rx Meas Action %d LNA State %d Rx PM %d Rx "
                                "Offset %d",
                                segment, 1 << d, action, lna, pm, offset);
                else
                    log.TextOut(LOG_RET,
                                "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] ERROR: Result Rx LNA State %d and/or Rx PM %d does not "
                                "match expected Rx LNA State %d and/or Rx PM %d",
                                segment, lna, pm, expLna, expPm);
            }
        }
    }
    return true;
}

bool ParseTxMeasurement(SweepStreamReader& rd, ESCSweepRecord& r, int segment, DataLogFileHandler& log)
{
    using namespace EscRec;
    rd.U8();
    const uint8_t mask = rd.U8();
    for (unsigned d = 0; d < 8; ++d) {
        if (!(mask & (1u << d)))
            continue;
        const size_t entry = TxMeasEntry(d);
        const uint16_t expected = r.U16(entry + TxMeas::kAction);
        const uint16_t action = rd.U16();
        if (action != expected) {
            log.TextOut(LOG_RET,
                        "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] ERROR: Result Tx Meas Action %d for does not match expected Tx "
                        "Meas Action %d",
                        segment, action, expected);
            return false;
        }
        const size_t res = TxMeasRes(d);
        if (action & 0x01)
            r.Set<uint16_t>(res, rd.U16());
        if (action & 0x02)
            r.Set<uint16_t>(res + 2, rd.U16());
        if (action & 0x04) {
            const uint16_t therm = rd.U16();
            r.Set<uint16_t>(res + 4, therm);
            log.TextOut(LOG_RET, "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] Therm Read Result = %d", segment, therm);
        }
        if (action & 0x08) {
            rd.Copy(r.bytes.data() + kFbGainMeasRes, kFbGainMeasResSize);
            log.TextOut(LOG_RET, "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] FB Gain Meas Result Err Type = %d", segment,
                        r.U8(kFbGainMeasRes + 2));
        }
        if (action & 0x10) {
            const uint16_t power = rd.U16();
            r.Set<uint16_t>(kFbPowerRead, power);
            log.TextOut(LOG_RET, "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] FB Power Read = %d", segment, power);
        }
        if (action & 0x20) {
            uint8_t* block = r.bytes.data() + kFbGainAgcMeasRes;
            if (r.U8(entry + TxMeas::kFbrxAgcExtendedResult) != 0) {
                rd.Copy(block, kFbGainAgcMeasResSize);
            } else {
                rd.Copy(block, 14);       // fields 1 to 8
                rd.Copy(block + 54, 11);  // fields 20 to 23
            }
            log.TextOut(LOG_RET, "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] FB Gain Agc Meas Result Err Type = %d", segment,
                        r.U16(kFbGainAgcMeasRes + 3));
        }
    }
    return true;
}

// Type 17: enhanced internal device calibration; counts are bounded by the
// record's arrays (4 entries, 64 three-byte items).
bool ParseEnhancedIdc(SweepStreamReader& rd, ESCSweepRecord& r, int segment, DataLogFileHandler& log)
{
    namespace E = EscRec::EnhIdc;
    const uint8_t version = rd.U8();
    const uint8_t action = rd.U8();
    log.TextOut(LOG_RET, "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d]  Enhanced Internal Device Cal action %d ", segment, action);
    if (action == 3) {
        r.Set<uint32_t>(E::kValue, rd.U32());
        const uint8_t n = rd.U8();
        r.bytes[E::kCount] = n;
        for (unsigned i = 0; i < n; ++i) {
            const uint8_t b = rd.U8();
            const uint32_t first = rd.U32();
            const uint32_t second = rd.U32();
            if (i < 4) {
                r.bytes[E::kBytes + i] = b;
                r.Set<uint32_t>(E::kPairs + 8 * i, first);
                r.Set<uint32_t>(E::kPairs + 8 * i + 4, second);
            }
        }
        return true;
    }
    if (action == 4) {
        r.Set<uint32_t>(E::kErrorCode, rd.U32());
        return true;
    }
    if (action == 5) {
        const uint32_t code = rd.U32();
        r.Set<uint32_t>(E::kErrorCode, code);
        if (code == 0) {
            const uint16_t type = rd.U16();
            r.Set<uint16_t>(E::kRsbType, type);
            if (type != 3) {
                rd.Copy(r.bytes.data() + E::kRsbBytes, 2);
                rd.Copy(r.bytes.data() + E::kGains, 8);
                const unsigned groups = version != 0 ? 8 : 5;
                rd.Copy(r.bytes.data() + E::kItems, groups * 8 * 15);
            }
            if (type == 2 || type == 3) {
                r.Set<uint32_t>(E::kItemCount, 0);
                const uint16_t m = rd.U16();
                r.Set<uint32_t>(E::kItemCount, std::min<uint32_t>(m, E::kMaxTriples));
                for (unsigned i = 0; i < m; ++i) {
                    const uint8_t* item = rd.Take(3);
                    if (i < E::kMaxTriples)
                        std::memcpy(r.bytes.data() + E::kTriples + 3 * i, item, 3);
                }
            }
        }
        log.TextOut(LOG_RET,
                    "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d]  Enhanced Internal Device Cal:ENH_INTERNAL_DEVICE_CAL_RETURN_RSB_RESULTS, "
                    "gain[0]%d, error_code:%d ",
                    segment, r.U8(E::kGains), static_cast<int>(code));
        return true;
    }
    log.TextOut(LOG_RET, "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] ERROR: Enhanced Internal Device Cal %d is an unexpected number",
                segment, action);
    return false;
}

void ParseSegResult(SweepStreamReader& rd, ESCSweepRecord& r, size_t at)
{
    for (int k = 0; k < 3; ++k)
        r.Set<uint32_t>(at + 4 * k, 0);
    for (int k = 0; k < 3; ++k)
        r.Set<uint32_t>(at + 4 * k, rd.U32());
}

// Walks the stream into the records; false on a fatal mismatch.
bool WalkSegments(const std::vector<uint8_t>& stream, ESCSweepRecord* records, uint32_t count, uint16_t* errorSegment,
                  DataLogFileHandler& log)
{
    SweepStreamReader rd(stream.data(), stream.size());
    bool failAtEnd = false;
    std::vector<uint32_t> identifiers;  // kept for the whole fetch
    for (uint32_t i = 0; i < count; ++i) {
        ESCSweepRecord& r = records[i];
        if (r.U8(EscRec::kExpectResults) != 1)
            continue;
        const int segment = static_cast<int>(i);
        const uint16_t number = rd.U16();
        if (number != i) {
            log.TextOut(LOG_RET,
                        "FTM_GET_ESC_SWEEP_RESULTS() -- ERROR: Segment Number %d of Results does not match request segment number %d",
                        number, segment);
            if (*errorSegment == 0)
                *errorSegment = static_cast<uint16_t>(i);
            return false;
        }
        const uint8_t entries = rd.U8();
        for (unsigned k = 0; k < entries; ++k) {
            const uint8_t type = rd.U8();
            bool ok = true;
            switch (type) {
            case 13:
                rd.Skip(13);
                break;
            case 14:
                ok = ParseRxMeasurement(rd, r, segment, log);
                break;
            case 15:
                ok = ParseTxMeasurement(rd, r, segment, log);
                break;
            case 18:
                ParseSegResult(rd, r, EscRec::kSegResult18);
                break;
            case 19:
                ParseSegResult(rd, r, EscRec::kSegResult19);
                break;
            case 17:
                ok = ParseEnhancedIdc(rd, r, segment, log);
                break;
            case 11:
                ok = ParseEscDataResult(rd, r, segment, log, failAtEnd, identifiers);
                break;
            default:
                log.TextOut(LOG_RET,
                            "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] ERROR: Segment Result Type %d is an unexpected number",
                            segment, type);
                return false;
            }
            if (!ok)
                return false;
        }
    }
    return !failAtEnd;
}

} // namespace detail_CalSweepResults

bool WalkEscSweepStream(const std::vector<uint8_t>& stream, ESCSweepRecord* records, uint32_t count, uint16_t* errorSegment,
                        DataLogFileHandler& log)
{
    return detail_CalSweepResults::WalkSegments(stream, records, count, errorSegment, log);
}

namespace detail_CalSweepResults {

bool Inflate(const std::vector<uint8_t>& source, std::vector<uint8_t>& out, DataLogFileHandler& log)
{
    out.assign(kStreamCapacity, 0);
    if (InflateToByteVector(out, source.data(), source.size()) != 0) {
        log.TextOut(LOG_ERR, "FTM_GET_ESC_SWEEP_RESULTS() -- Inflating the compressed results failed");
        return false;
    }
    log.TextOut(LOG_RET, "Debug - Compressed Result  = %d", static_cast<int>(source.size()));
    log.TextOut(LOG_RET, "Debug - Actual Result Payload  after uncompression  = %d", static_cast<int>(out.size()));
    return true;
}

} // namespace detail_CalSweepResults

bool DiagFtmCellular::FetchSweepStream(const SweepFetchPolicy& policy, bool compressed, uint64_t& code, uint16_t& errSeg,
                                       std::vector<uint8_t>& stream)
{
    using namespace detail_CalSweepResults;
    DataLogFileHandler& log = Log();
    const std::string prefix = policy.prefix;
    const std::string tooMany = prefix + " -- More packets returned than allowed.";
    const uint32_t budget = policy.pollMs == 0 ? policy.maxTimeMs + 5 : policy.maxTimeMs / policy.pollMs + 5;
    stream.clear();
    stream.reserve(kStreamCapacity);
    int packets = 0;
    uint32_t requests = 0;
    int busy = 0;
    bool last = false;
    bool sawData = false;
    int64_t compressionStatus = -1;
    bool inflatedInLoop = false;
    bool singleFull = false;
    while (!last) {
        if (packets >= kMaxPackets) {
            log.TextOut(LOG_RET, "%s", tooMany.c_str());
            return false;
        }
        if (policy.budgeted) {
            if (requests >= budget) {
                log.TextOut(LOG_RET, "FAILED TO GET RESULTS FROM THE PHONE EVEN AFTER MAX EXPECTED TIME OF %d ms",
                            static_cast<int>(policy.maxTimeMs));
                return false;
            }
            if (requests > 0 && !sawData)
                platform::SleepMs(policy.pollMs);
        } else {
            if (busy >= kBusyTries) {
                log.TextOut(LOG_RET, "FAILED TO GET RESULTS FROM THE PHONE EVEN AFTER %d TRIES", kBusyTries);
                return false;
            }
            if (busy > 0)
                platform::SleepMs(50);
        }
        ++requests;
        FormatRfCommonHeader(compressed ? FTM_GET_ESC_SWEEP_RESULTS_COMPRESSED_CMD : FTM_GET_ESC_SWEEP_RESULTS_CMD, 0, 0);
        const bool ok = SendChecked();
        log.TextOut(LOG_RET, "bOk = %d", ok ? 1 : 0);
        if (!ok) {
            log.TextOut(LOG_RET, "bOk = FALSE");
            return false;
        }
        const std::vector<uint8_t> response(m_packet.response, m_packet.response + m_packet.responseLength);
        SweepStreamReader rd(response.data(), response.size());
        rd.Skip(10);
        const int8_t status = static_cast<int8_t>(rd.U8());
        if (status == -2) {
            ++busy;
            continue;
        }
        busy = 0;
        if (status == -1) {
            log.TextOut(LOG_RET, "%s -- Calibration Results Buffer Alloation Failure", policy.prefix);
            return false;
        }
        if (status == -3) {
            log.TextOut(LOG_RET, "%s -- Calibration Results Buffer Empty", policy.prefix);
            return false;
        }
        if (status > 0) {
            log.TextOut(LOG_RET, "%s -- Unknown Error Code returned", policy.prefix);
            return false;
        }
        if (status < 0) {  // counted, carries nothing
            ++packets;
            continue;
        }
        code = rd.U64();
        log.TextOut(LOG_RET, "Error Code = %d", static_cast<int>(code));
        errSeg = rd.U16();
        log.TextOut(LOG_RET, "Error Segment Number = %d", errSeg);
        last = rd.U8() != 0;
        const uint16_t n = rd.U16();
        log.TextOut(LOG_RET, "Num Bytes in packet = %d ", n);
        if (response.size() < static_cast<size_t>(n) + 24) {
            log.TextOut(LOG_RET, "%s -- Calibration Results Packet Corrupt!", policy.prefix);
            log.TextOut(LOG_RET, "                            -- Expected Payload Size: %d, Received Payload Size: %d", n,
                        static_cast<int>(response.size()) - 24);
            return false;
        }
        std::vector<uint8_t> payload(response.begin() + 24, response.begin() + 24 + n);
        const bool firstData = !sawData;
        sawData = true;
        if (compressed && firstData) {
            compressionStatus = static_cast<int64_t>(code);
            log.TextOut(LOG_RET, "Debug - Response Compression status  = %d", static_cast<int>(compressionStatus));
            singleFull = n == kFullPayload;
            if (compressionStatus == 0 && n != kFullPayload) {
                std::vector<uint8_t> inflated;
                if (!Inflate(payload, inflated, log))
                    return false;
                payload.swap(inflated);
                inflatedInLoop = true;
            }
        }
        if (compressed && compressionStatus == 31)
            code = 0;
        if (stream.size() + payload.size() > kStreamCapacity) {
            log.TextOut(LOG_RET, "%s", tooMany.c_str());
            return false;
        }
        stream.insert(stream.end(), payload.begin(), payload.end());
        ++packets;
        if (last && packets >= kMaxPackets) {
            log.TextOut(LOG_RET, "%s", tooMany.c_str());
            return false;
        }
    }
    if (compressed && compressionStatus == 0 && !inflatedInLoop && (packets > 1 || singleFull)) {
        std::vector<uint8_t> inflated;
        if (!Inflate(stream, inflated, log))
            return false;
        stream.swap(inflated);
    }
    return true;
}

bool DiagFtmCellular::FetchAndWalkSweep(const SweepFetchPolicy& policy, const char* location, bool compressed, uint64_t* errorCode,
                                        uint16_t* errorSegment, const SweepWalkFn& walk)
{
    uint64_t localCode = 0;
    uint16_t localSegment = 0;
    uint64_t& code = errorCode != nullptr ? *errorCode : localCode;
    uint16_t& errSeg = errorSegment != nullptr ? *errorSegment : localSegment;
    try {
        std::vector<uint8_t> stream;
        if (!FetchSweepStream(policy, compressed, code, errSeg, stream))
            return false;
        return walk(stream, &errSeg);
    } catch (const SweepStreamShortError& e) {
        Log().TextOut(LOG_RET, "%s", e.what());
        throw CTRUX_Exception(location, e.what(), "", -1);
    }
}

bool DiagFtmCellular::FTM_GET_ESC_SWEEP_RESULTS(ESCSweepRecord* records, uint32_t count, uint64_t* errorCode,
                                                uint16_t* errorSegment, bool compressed)
{
    DataLogFileHandler& log = Log();
    log.TextOut(LOG_FN, "DLIX_FTM_GET_ESC_SWEEP_RESULTS");
    if (records == nullptr && count != 0)
        return false;
    return FetchAndWalkSweep({"FTM_GET_ESC_SWEEP_RESULTS()", false, 0, 0}, "DiagFtmCellular::FTM_GET_ESC_SWEEP_RESULTS", compressed,
                             errorCode, errorSegment, [&](const std::vector<uint8_t>& stream, uint16_t* errSeg) {
                                 return detail_CalSweepResults::WalkSegments(stream, records, count, errSeg, log);
                             });
}
