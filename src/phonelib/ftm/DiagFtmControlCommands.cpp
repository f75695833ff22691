// Per-mode control and query commands: channels, LNA, PA, DVGA and HDET of
// the Tx sweep, Tx power and Rx level in dBm, IQ captures, FBRx triggers and
// the Rx ICI capture delivered through an FTM log.
#include <algorithm>
#include <cstring>
#include <vector>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"

namespace detail_DiagFtmControlCommands {

uint32_t ResponseDword(const DiagPacketBuffer& p, uint32_t at)
{
    uint32_t v = 0;
    if (at + 4 <= p.responseLength)
        std::memcpy(&v, p.response + at, 4);
    return v;
}

} // namespace detail_DiagFtmControlCommands

bool DiagFtmCellular::SendQueuedFields(std::initializer_list<ResponseField> fields)
{
    const bool batch = m_diag->GetBatchMode();
    if (!batch)
        m_batchScratch.clear();  // nothing queued refers to it any more
    m_diag->ClearSequenceResponsesNow();
    int32_t id = 0;
    if (!SendQueued(&id))
        return false;
    for (const ResponseField& f : fields) {
        void* destination = f.destination;
        if (destination == nullptr || f.width < 0)
            continue;
        if (batch && f.local)
            destination = m_batchScratch.emplace_back(static_cast<size_t>(f.width)).data();
        m_diag->AddSequenceResponseEntry(id, f.offset, destination, f.width);
    }
    m_diag->ApplySequenceResponsesNow();
    return true;
}

namespace detail_DiagFtmControlCommands {

// Command id and a run of byte / word / dword values after the std header.
struct Push {
    DiagPacketBuffer& p;
    Push& B(uint32_t v)
    {
        p.PushByte(v);
        return *this;
    }
    Push& W(uint32_t v)
    {
        p.PushWord(v);
        return *this;
    }
    Push& D(uint32_t v)
    {
        p.PushDword(v);
        return *this;
    }
};

} // namespace detail_DiagFtmControlCommands

using detail_DiagFtmControlCommands::Push;

bool DiagFtmCellular::SetSmpsPaBiasOverride(uint8_t onOff)
{
    FormatFTMHeader();
    Push{m_packet}.W(18).B(onOff);
    return SendChecked();
}

bool DiagFtmCellular::SetSmpsPaBiasVal(uint16_t value)
{
    FormatFTMHeader();
    Push{m_packet}.W(17).W(value);
    return SendChecked();
}

bool DiagFtmCellular::SetLnaRange(uint16_t range)
{
    FormatFTMHeader();
    Push{m_packet}.W(58).W(range & 0xFF);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::SetChan(uint32_t channel)
{
    FormatFTMHeader();
    Push{m_packet}.W(8).D(channel);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::SetMultiChan(uint16_t channel0, uint16_t channel1)
{
    Log().TextOut(LOG_FN, "FTM_SET_MULTI_CHAN()");
    FormatFTMHeader();
    Push{m_packet}.W(603).W(channel0).W(channel1);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::SetMultiChanEnh(const uint32_t* channels, uint8_t count)
{
    if (channels == nullptr && count != 0)
        return false;
    FormatFTMHeader();
    m_packet.PushWord(603);
    for (unsigned i = 0; i < count; ++i)
        m_packet.PushWord(static_cast<uint16_t>(channels[i]));
    return SendChecked();
}

bool DiagFtmCellular::GetAdcVal(uint16_t type, uint16_t* value)
{
    FormatFTMHeader();
    Push{m_packet}.W(59).W(type).W(value != nullptr ? *value : 0);
    return SendQueuedFields({{static_cast<uint16_t>(m_ftmModeId == 29 ? 6 : 8), 2, value}});
}

bool DiagFtmCellular::GetRxAgc(uint16_t* rxAgc)
{
    FormatFTMHeader();
    Push{m_packet}.W(53).W(0);
    uint16_t v = 0;
    if (!SendChecked() || !m_packet.PopWord(v))
        return false;
    if (rxAgc != nullptr)
        *rxAgc = v;
    return true;
}

bool DiagFtmCellular::CdmaCwWaveform(uint8_t onOff)
{
    FormatFTMHeader();
    Push{m_packet}.W(50).B(onOff);
    return SendChecked();
}

bool DiagFtmCellular::SetLnaOffset(uint16_t index, uint16_t offset)
{
    FormatFTMHeader();
    Push{m_packet}.W(81).W(index).W(offset);
    return SendChecked();
}

bool DiagFtmCellular::SetPaRange(uint16_t range)
{
    FormatFTMHeader();
    Push{m_packet}.W(54).W(range);
    return SendChecked();
}

bool DiagFtmCellular::GetCdmaIm2(uint8_t* a, uint8_t* b, uint8_t* c)
{
    FormatFTMHeader();
    Push{m_packet}.W(114).B(a != nullptr ? *a : 0).B(b != nullptr ? *b : 0).B(c != nullptr ? *c : 0);
    uint8_t va = 0, vb = 0, vc = 0;
    if (!SendChecked() || !m_packet.PopByte(vc) || !m_packet.PopByte(vb) || !m_packet.PopByte(va))
        return false;
    if (a != nullptr)
        *a = va;
    if (b != nullptr)
        *b = vb;
    if (c != nullptr)
        *c = vc;
    return true;
}

bool DiagFtmCellular::SetDvgaOffset(uint16_t offset)
{
    FormatFTMHeader();
    Push{m_packet}.W(111).W(offset);
    return SendChecked();
}

bool DiagFtmCellular::TxSweepCal(uint8_t onOff)
{
    FormatFTMHeader();
    Push{m_packet}.W(116).B(onOff);
    return SendChecked();
}

bool DiagFtmCellular::GetDvgaOffset(uint16_t expectedRxAgc, uint16_t* offset)
{
    FormatFTMHeader();
    Push{m_packet}.W(117).W(expectedRxAgc);
    uint16_t v = 0;
    if (!SendChecked() || !m_packet.PopWord(v))
        return false;
    if (offset != nullptr)
        *offset = v;
    Log().TextOut(LOG_RET, "DLIX_FTM_GET_DVGA_OFFSET( iExpectedRX_AGC = %d , iDVGAoffset = %d)", static_cast<int16_t>(expectedRxAgc),
                  static_cast<int16_t>(v));
    return true;
}

bool DiagFtmCellular::GetLnaOffset(uint16_t index, uint16_t expectedRxAgc, uint16_t* offset)
{
    FormatFTMHeader();
    Push{m_packet}.W(118).W(index).W(expectedRxAgc);
    uint16_t v = 0;
    if (!SendChecked() || !m_packet.PopWord(v))
        return false;
    if (offset != nullptr)
        *offset = v;
    return true;
}

bool DiagFtmCellular::GetHdetFromTxSweepCal(uint16_t index, uint16_t* hdet)
{
    FormatFTMHeader();
    Push{m_packet}.W(119).W(index).W(hdet != nullptr ? *hdet : 0);
    uint16_t v = 0;
    if (!SendChecked() || !m_packet.PopWord(v))
        return false;
    if (hdet != nullptr)
        *hdet = v;
    return true;
}

bool DiagFtmCellular::GetLpmHdetFromTxSweepCal(uint16_t index, uint16_t* hdet)
{
    FormatFTMHeader();
    Push{m_packet}.W(162).W(index).W(hdet != nullptr ? *hdet : 0);
    uint16_t v = 0;
    if (!SendChecked() || !m_packet.PopWord(v))
        return false;
    if (hdet != nullptr)
        *hdet = v;
    return true;
}

bool DiagFtmCellular::GetAllHdet(uint16_t command, uint8_t* buffer, uint16_t size)
{
    if (buffer == nullptr)
        return false;
    FormatFTMHeader();
    m_packet.PushWord(command);
    m_packet.PushBytes(buffer, size);
    if (!SendChecked() || m_packet.responseLength <= size + 5u)
        return false;
    std::memcpy(buffer, m_packet.response + m_packet.responseLength - size, size);
    return true;
}

bool DiagFtmCellular::EnableLpmHdet(uint8_t enable)
{
    FormatFTMHeader();
    Push{m_packet}.W(161).B(enable);
    return SendChecked();
}

bool DiagFtmCellular::SwitchTxAnt(uint8_t antenna)
{
    FormatFTMHeader();
    Push{m_packet}.W(175).B(antenna);
    return SendChecked();
}

bool DiagFtmCellular::SetRfPowerMode(uint8_t mode)
{
    FormatFTMHeader();
    Push{m_packet}.W(128).B(mode);
    return SendChecked();
}

bool DiagFtmCellular::ConfigureTxSweepCal(uint16_t interval, uint16_t readingsPerStep)
{
    FormatFTMHeader();
    Push{m_packet}.W(125).W(interval).W(readingsPerStep);
    return SendChecked();
}

bool DiagFtmCellular::LteConfigureTxSweepCal(uint16_t first, uint16_t interval, uint8_t stepSize, uint8_t readingsPerStep)
{
    FormatFTMHeader();
    Push{m_packet}.W(125).W(first).W(interval).B(stepSize).B(readingsPerStep);
    return SendChecked();
}

bool DiagFtmCellular::SetTxSweepStepSize(uint8_t stepSize)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_SET_TX_SWEEP_STEP_SIZE(  iStepSize = %d )", stepSize);
    FormatFTMHeader();
    Push{m_packet}.W(129).B(stepSize);
    return SendChecked();
}

bool DiagFtmCellular::SetTxPowerDbm(uint8_t enable, int16_t powerLevel, uint16_t* errorCode)
{
    FormatFTMHeader();
    Push{m_packet}.W(176).B(enable).W(static_cast<uint16_t>(powerLevel));
    if (errorCode != nullptr)
        *errorCode = 0;
    const bool ok = SendQueuedFields({});
    m_diag->LogCommandResult(ok, "DLIX_FTM_SET_TX_POWER_DBM", "iEnable=%d,iPowerLevel=%d,iFTM_Error_Code=%d", enable, powerLevel, 0);
    return ok;
}

bool DiagFtmCellular::SetPaState(uint8_t paState, uint16_t* errorCode)
{
    FormatFTMHeader();
    Push{m_packet}.W(182).B(paState);
    uint16_t code = 0;
    const bool ok = SendQueuedFields({{6, 2, &code, true}});
    if (ok && errorCode != nullptr)
        *errorCode = code;
    m_diag->LogCommandResult(ok, "DLIX_FTM_SET_PA_STATE", "iFTM_Error_Code=%d", code);
    return ok;
}

bool DiagFtmCellular::GetRxLevelDbm(int16_t* rxAgc, int16_t* rxPowerDbm10, uint16_t* errorCode)
{
    FormatFTMHeader();
    Push{m_packet}.W(179).W(0).W(0);
    const bool ok = SendQueuedFields({{6, 2, rxAgc}, {8, 2, rxPowerDbm10}});
    m_diag->LogCommandResult(ok, "DLIX_FTM_GET_RX_LEVEL_DBM", "iFTM_Error_Code=%d", errorCode != nullptr ? *errorCode : 0);
    if (ok && errorCode != nullptr)
        *errorCode = 0;
    return ok;
}

bool DiagFtmCellular::LteSetLnaStateDbm(int16_t expectedRxPowerDbm, uint32_t* lnaState, uint16_t* errorCode)
{
    FormatFTMHeader();
    Push{m_packet}.W(185).W(static_cast<uint16_t>(expectedRxPowerDbm));
    uint16_t code = 0;
    const bool ok = SendQueuedFields({{6, 1, lnaState}, {7, 2, &code, true}});
    if (ok && errorCode != nullptr)
        *errorCode = code;
    m_diag->LogCommandResult(ok, "DLIX_FTM_LTE_SET_LNA_STATE_DBM", "iFTM_Error_Code=%d", code);
    return ok;
}

bool DiagFtmCellular::DoIqMismatchCal(uint16_t* errorCode, uint16_t* a, uint16_t* b)
{
    if (errorCode != nullptr)
        *errorCode = 0;
    FormatFTMHeader();
    Push{m_packet}.W(143).W(0).W(0).W(0);
    uint16_t code = 0, va = 0, vb = 0;
    if (!SendChecked() || !m_packet.PopWord(vb) || !m_packet.PopWord(va) || !m_packet.PopWord(code))
        return false;
    if (errorCode != nullptr)
        *errorCode = code;
    if (a != nullptr)
        *a = va;
    if (b != nullptr)
        *b = vb;
    Log().TextOut(LOG_RET, "FTM_DO_IQ_MISMATCH_CAL(ftm_error_code=%d, a=%d, b=%d)", code, va, vb);
    return true;
}

bool DiagFtmCellular::SetFreqSenseGain(uint8_t modulationIndex)
{
    FormatFTMHeader();
    Push{m_packet}.W(115).B(modulationIndex);
    return SendChecked();
}

bool DiagFtmCellular::GetFmIq(uint32_t* value)
{
    FormatFTMHeader();
    Push{m_packet}.W(120).D(value != nullptr ? *value : 0);
    uint32_t v = 0;
    if (!SendChecked() || !m_packet.PopDword(v))
        return false;
    if (value != nullptr)
        *value = v;
    Log().TextOut(LOG_FN, "DLIX_FTM_GET_FM_IQ( iFmIQValue = %d", static_cast<int>(v));
    return true;
}

bool DiagFtmCellular::SetSecondaryChain(uint16_t mode)
{
    FormatDiversityFTMHeader();
    Push{m_packet}.W(121).W(mode);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::SecondChainTestCall(uint8_t mode)
{
    FormatDiversityFTMHeader();
    Push{m_packet}.W(123).B(mode);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::SetTxWaveform(uint8_t type, uint8_t attribute)
{
    FormatFTMHeader();
    Push{m_packet}.W(136).B(type).B(attribute);
    return SendChecked();
}

bool DiagFtmCellular::LteNsStartDp(uint16_t crnti, uint8_t networkSig, uint8_t bsMaxPower, uint8_t dlLcid, uint8_t ulLcid,
                                   int32_t* status)
{
    m_packet.Clear();
    Push{m_packet}.B(75).B(11).W(30).W(502).D(0).W(crnti).B(networkSig).B(bsMaxPower).B(dlLcid).B(ulLcid);
    int32_t st = 1;
    if (status != nullptr)
        *status = 1;
    const bool ok = SendQueuedFields({{6, 4, &st, true}});
    if (ok && status != nullptr)
        *status = st;
    m_diag->LogCommandResult(ok, "FTM_LTE_NS_START_DP", "iStatus=%d", st);
    return ok;
}

bool DiagFtmCellular::IqCaptureGetConfig(uint16_t rxPath, uint16_t* errorCode, uint16_t* maxSampleSize, uint16_t* sampleFormat,
                                         uint32_t* samplingFrequency, uint32_t* maxDiagSampleSize)
{
    if (rxPath != 0)
        FormatDiversityFTMHeader();
    else
        FormatFTMHeader();
    Push{m_packet}.W(900).W(0).W(0).W(0).D(0).D(0);
    const bool ok = SendQueuedFields(
        {{6, 2, errorCode}, {8, 2, maxSampleSize}, {10, 2, sampleFormat}, {12, 4, samplingFrequency}, {16, 4, maxDiagSampleSize}});
    m_diag->LogCommandResult(ok, "FTM_IQ_CAPTURE_GET_CONFIG", "%d, %d, %d, %u, %u", errorCode != nullptr ? *errorCode : 0,
                             maxSampleSize != nullptr ? *maxSampleSize : 0, sampleFormat != nullptr ? *sampleFormat : 0,
                             samplingFrequency != nullptr ? *samplingFrequency : 0u,
                             maxDiagSampleSize != nullptr ? *maxDiagSampleSize : 0u);
    return ok;
}

bool DiagFtmCellular::IqCaptureAnalyzeSamples(uint16_t rxChain, uint32_t analysisId, uint8_t averages, uint32_t size, uint32_t last,
                                              uint16_t* errorCode, uint32_t* r1, uint32_t* r2, uint32_t* r3)
{
    if (rxChain != 0)
        FormatDiversityFTMHeader();
    else
        FormatFTMHeader();
    Push{m_packet}.W(903).W(rxChain + 1u).D(analysisId).B(averages).D(size).D(last);
    uint16_t code = 0;
    bool ok = false;
    switch (analysisId) {
    case 0x7FFFFFFF:
        ok = SendQueuedFields({{6, 2, &code, true}, {25, 4, r1}, {29, 4, r2}, {33, 4, r3}});
        break;
    case 1:
        ok = SendQueuedFields({{6, 2, &code, true}, {25, 4, r1}, {29, 4, r2}});
        break;
    case 0x10000000:
        ok = SendQueuedFields({{6, 2, &code, true}, {25, 4, r3}});
        break;
    case 0x80000000:
        ok = SendQueuedFields({{6, 2, &code, true}});
        break;
    default:
        if (SendQueuedFields({}))
            m_diag->LogCommandResult(false, "FTM_IQ_CAPTURE_ANALYZE_SAMPLES",
                                     "(iAnalysisID in response packet is incorrect! = %08x iFTM_Error_Code = %d", analysisId, code);
        return false;
    }
    if (ok && errorCode != nullptr)
        *errorCode = code;
    m_diag->LogCommandResult(ok, "FTM_IQ_CAPTURE_ANALYZE_SAMPLES", "(iAnalysisID = %08x iFTM_Error_Code = %d", analysisId, code);
    return ok;
}

bool DiagFtmCellular::RfMeasTxParams(uint16_t averages, uint32_t captureOffset, uint32_t config, uint16_t* errorCode,
                                     uint16_t* payloadSize, uint8_t* buffer, uint16_t bufferSize)
{
    FormatFTMHeader();
    Push{m_packet}.W(911).W(averages).D(captureOffset).D(config);
    uint16_t code = 0, size = 0;
    const bool ok = SendQueuedFields({{6, 2, &code, true}, {18, 2, &size, true}, {20, buffer != nullptr ? bufferSize : 0, buffer}});
    if (ok) {
        if (errorCode != nullptr)
            *errorCode = code;
        if (payloadSize != nullptr)
            *payloadSize = size;
    }
    m_diag->LogCommandResult(ok, "FTM_RF_MEAS_TX_PARAMS", "iPayloadsize = %d : iFTM_Error_Code = %d", size, code);
    return ok;
}

bool DiagFtmCellular::RfSetSelftestMode(uint8_t enable)
{
    FormatRfCommonHeader(938, 0, 0);
    m_packet.PushByte(enable);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::FbrxSingleTriggerV2(const uint8_t params[7], uint8_t result[72])
{
    if (params == nullptr)
        return false;
    Log().TextOut(LOG_FN, "DLIX_FTM_FBRX_SINGLE_TRIGGER_V2()");
    FormatRfCommonHeader(646, 17, 82);
    m_packet.PushBytes(params, 7);  // five bytes, then one word
    if (!SendChecked() || m_packet.responseLength < 72 + 10)
        return false;
    if (result != nullptr)
        std::memcpy(result, m_packet.response + m_packet.responseLength - 72, 72);
    return true;
}

bool DiagFtmCellular::FbrxDebugGetSampleCaptures(uint8_t* capture, uint32_t capacity)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_FBRX_DEBUG_GET_SAMPLE_CAPTURES()");
    if (capture == nullptr || capacity == 0)
        return false;
    const uint32_t limit = std::min<uint32_t>(871896, capacity);
    uint32_t total = 0;
    for (;;) {
        FormatRfCommonHeader(654, 0, 0);
        if (!SendChecked() || m_packet.responseLength < 21)
            return false;
        const uint16_t n = static_cast<uint16_t>(m_packet.response[10] | (m_packet.response[11] << 8));
        if (21u + n > m_packet.responseLength || total + n >= limit)
            return false;
        std::memcpy(capture + 1 + total, m_packet.response + 21, n);
        capture[0] = m_packet.response[20];
        total += n;
        if (m_packet.response[15] != 0 || detail_DiagFtmControlCommands::ResponseDword(m_packet, 16) != 0)
            return true;
        if (n == 0) {  // an empty answer that is not the last would be asked for again without end
            Log().TextOut(LOG_ERR, "DLIX_FTM_FBRX_DEBUG_GET_SAMPLE_CAPTURES(): empty answer before the capture was complete");
            return false;
        }
    }
}

bool DiagFtmCellular::DoFbrxRsbCal(const uint8_t params[4], uint8_t* status)
{
    if (params == nullptr)
        return false;
    FormatRfCommonHeader(718, 0, 0);
    m_packet.PushBytes(params, 4);
    uint8_t st = 0;
    const bool ok = SendQueuedFields({{12, 1, &st, true}});
    if (ok) {
        if (status != nullptr)
            *status = st;
        Log().TextOut(LOG_RET, "FTM_DO_FBRX_RSB_CAL() -- Status = %d", st);
    } else {
        Log().TextOut(LOG_ERR, "Failed to execute: FTM_DO_FBRX_RSB_CAL()");
    }
    return ok;
}

bool DiagFtmCellular::SetDevicePath(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t* status)
{
    FormatFTMHeader();
    Push{m_packet}.W(530).B(a).B(b).B(c).B(d);
    if (status != nullptr)
        *status = 1;
    const bool ok = SendQueuedFields({{6, 1, status}});
    m_diag->LogCommandResult(ok, "FTM_OVERRIDE_DEVICE_PATH", "iStatus=%d", status != nullptr ? *status : 0);
    return ok;
}

bool DiagFtmCellular::TdscdmaSwitchTxWaveform(uint8_t waveform)
{
    const bool keep = m_ftmModeId == 42 || m_ftmModeId == 43 || m_ftmModeId == 99 || m_ftmModeId == 100;
    FormatExplicitHeader(static_cast<uint16_t>(keep ? m_ftmModeId : 42));
    Push{m_packet}.W(715).B(waveform);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::GetIciCalData(bool flag, uint8_t value, uint16_t* errorCode, uint8_t* iqBuffer)
{
    constexpr int kPackets = 16;
    constexpr uint16_t kPacketBytes = 1600;
    if (errorCode != nullptr)
        *errorCode = 0;
    if (iqBuffer == nullptr)
        return false;
    m_diag->FTM_LOG_StartFTM_Log(32, 20);
    FormatFTMHeader();
    if (flag)
        Push{m_packet}.W(606).B(1).B(value);
    else
        Push{m_packet}.W(145).W(2).W(12);
    m_packet.PushWord(0);
    const uint32_t budget = static_cast<uint32_t>(std::max(0, m_diag->GetTimeOut(16)));
    uint16_t code = 0;
    if (!SendChecked() || !m_packet.PopWord(code)) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_GET_ICI_CAL_DATA(): Failed to send FTM command");
        return false;
    }
    if (errorCode != nullptr)
        *errorCode = code;
    if (code != 0) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_GET_ICI_CAL_DATA(ftm_error_code = %d)", code);
        return false;
    }
    // Distinct packet indexes count: a repeated index does not fill the capture.
    bool seen[kPackets] = {};
    int received = 0;
    const uint32_t timer = m_diag->CreateTimer();
    std::vector<uint8_t> payload(DiagPacketBuffer::kSize);
    while (received < kPackets && m_diag->GetTimerElapsed(timer) < budget) {
        uint16_t size = static_cast<uint16_t>(payload.size());
        if (!m_diag->FTM_LOG_WaitForNextLog(32, payload.data(), &size, budget))
            continue;
        if (size < 4u + kPacketBytes)
            continue;
        const uint8_t index = payload[2];
        if (index >= kPackets)
            continue;  // outside the capture buffer
        std::memcpy(iqBuffer + static_cast<size_t>(kPacketBytes) * index, payload.data() + 4, kPacketBytes);
        if (!seen[index]) {
            seen[index] = true;
            ++received;
        }
    }
    Log().TextOut(LOG_IO, "DLIX_FTM_GET_ICI_CAL_DATA() received %d IQ packets via FTM log", received);
    if (received == kPackets) {
        m_diag->FTM_LOG_StopFTM_Log(32);
        return true;
    }
    Log().TextOut(LOG_ERR, "DLIX_FTM_GET_ICI_CAL_DATA() number of packet received=%d is less than expected=%d", received, kPackets);
    return false;
}
