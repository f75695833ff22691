// Calibration commands with lists and result checks: CDMA API 2 receiver
// calibrations, self and DC calibration, GSM Tx sweeps with step lists, GSM
// detector, IP2 and V4 result collection, FBRx noise and the Tx LUT query.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"

namespace detail_DiagFtmCalCommands {

constexpr uint16_t kCdmaApi2Mode = 18;
constexpr uint16_t kGsmExtendedMode = 17;
constexpr size_t kV4Buffer = 40802;

bool CdmaCheck(const DiagPacketBuffer& p, const Diag_FTM& diag)
{
    return p.responseLength >= 3 && p.response[0] == static_cast<uint8_t>(diag.GetFtmCommandCode()) &&
           p.response[1] == diag.GetFtmSubsystemId() && p.response[2] == kCdmaApi2Mode;
}

// " %d" per value appended to a prefix, cut to the text limit.
template <typename T>
std::string ValueText(const char* prefix, const T* values, size_t n, size_t limit)
{
    std::string text = prefix;
    for (size_t i = 0; i < n && text.size() < limit; ++i)
        text += " " + std::to_string(values[i]);
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

} // namespace detail_DiagFtmCalCommands

bool DiagFtmCellular::DoDcCal()
{
    FormatFTMHeader();
    m_packet.PushWord(133);
    return SendChecked();
}

bool DiagFtmCellular::DoSelfCal(uint8_t)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_DO_SELF_CAL()");
    FormatRfCommonHeader(325, 0, 0);
    uint16_t skip = 0, code = 0;
    if (!SendRaw() || !m_packet.PopWord(skip) || !m_packet.PopWord(skip) || !m_packet.PopWord(code))
        return false;
    Log().TextOut(LOG_RET, "iFTM_Error_Code = %d", code);
    return code == 0;
}

bool DiagFtmCellular::CdmaApi2CommitRfToNv(uint8_t bandClass)
{
    FormatLengthHeader(detail_DiagFtmCalCommands::kCdmaApi2Mode, 0, 0, 0);
    m_packet.PushByte(bandClass);
    if (!SendChecked())
        return false;
    if (!detail_DiagFtmCalCommands::CdmaCheck(m_packet, *m_diag) || m_packet.responseLength < 11) {
        Log().TextOut(LOG_RET, "DLIX_FTM_CDMA_API2_COMMIT_RF_TO_NV() -- failed valid response");
        return false;
    }
    return m_packet.response[10] == 0;
}

namespace detail_DiagFtmCalCommands {

// The counted int16 list of the DVGA and LNA calibrations.
bool TakeCalList(DiagFtmCellular& ftm, const char* name, uint8_t* count, int16_t* values, uint32_t valuesCategory)
{
    const DiagPacketBuffer& p = ftm.Packet();
    if (!CdmaCheck(p, *ftm.GetDiagFtm()) || p.responseLength < 11) {
        ftm.Log().TextOut(LOG_RET, "%s -- failed valid response", name);
        return false;
    }
    const uint8_t n = p.response[10];
    ftm.Log().TextOut(LOG_RET, "%s -- Cal Count = %d", name, n);
    if (count == nullptr || *count < n || 11u + 2u * n > p.responseLength) {
        ftm.Log().TextOut(LOG_ERR, "%s -- invalid Cal Count, in buffer size too small", name);
        if (count != nullptr)
            *count = n;
        return false;
    }
    *count = n;
    std::vector<uint16_t> raw(n);
    if (n != 0) {
        std::memcpy(raw.data(), p.response + 11, 2u * n);
        std::memcpy(values, raw.data(), 2u * n);
    }
    const bool dvga = std::strstr(name, "DVGA") != nullptr;
    ftm.Log().TextOut(valuesCategory, "%s", ValueText(dvga ? "DVGA values: " : "LNA values: ", raw.data(), n, 254).c_str());
    return true;
}

// Checked send whose answer ends in a 16-bit status; 0 is success.
bool SendForStatusWord(DiagFtmCellular& ftm, const char* name, uint16_t* status)
{
    uint16_t st = 1;
    if (!ftm.SendChecked() || !ftm.Packet().PopWord(st))
        return false;
    if (status != nullptr)
        *status = st;
    if (st != 0)
        ftm.Log().TextOut(LOG_RET, "%s() -- return status (%d), was not successful", name, st);
    return st == 0;
}

} // namespace detail_DiagFtmCalCommands

bool DiagFtmCellular::CdmaApi2CalibrateDvga(uint8_t path, int16_t inputPower, uint8_t* count, int16_t* values)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_CDMA_API2_CALIBRATE_DVGA( iPath=%d, iInputPower=%d )", path, inputPower);
    FormatLengthHeader(detail_DiagFtmCalCommands::kCdmaApi2Mode, 1, 0, 0);
    m_packet.PushByte(path);
    m_packet.PushWord(static_cast<uint16_t>(inputPower));
    if (!SendChecked() || (values == nullptr && count != nullptr && *count != 0))
        return false;
    return detail_DiagFtmCalCommands::TakeCalList(*this, "DLIX_FTM_CDMA_API2_CALIBRATE_DVGA()", count, values, LOG_RET);
}

bool DiagFtmCellular::CdmaApi2CalibrateLna(uint8_t path, int16_t inputPower, uint8_t lnaStep, uint8_t* count, int16_t* values)
{
    FormatLengthHeader(detail_DiagFtmCalCommands::kCdmaApi2Mode, 2, 0, 0);
    m_packet.PushByte(path);
    m_packet.PushByte(lnaStep);
    m_packet.PushWord(static_cast<uint16_t>(inputPower));
    if (!SendChecked() || (values == nullptr && count != nullptr && *count != 0))
        return false;
    return detail_DiagFtmCalCommands::TakeCalList(*this, "DLIX_FTM_CDMA_API2_CALIBRATE_LNA()", count, values, LOG_FN);
}

bool DiagFtmCellular::CdmaApi2CalibrateIm2(uint8_t path, uint16_t* status, uint8_t* count, uint8_t* values)
{
    FormatLengthHeader(detail_DiagFtmCalCommands::kCdmaApi2Mode, 3, 0, 0);
    m_packet.PushByte(path);
    if (!SendChecked())
        return false;
    if (!detail_DiagFtmCalCommands::CdmaCheck(m_packet, *m_diag) || m_packet.responseLength < 13) {
        Log().TextOut(LOG_RET, "DLIX_FTM_CDMA_API2_CALIBRATE_IM2() -- Invalid response packet");
        return false;
    }
    if (status != nullptr)
        *status = static_cast<uint16_t>(m_packet.response[10] | (m_packet.response[11] << 8));
    const uint8_t n = m_packet.response[12];
    Log().TextOut(LOG_RET, "DLIX_FTM_CDMA_API2_CALIBRATE_IM2() -- Cal Count = %d", n);
    if (count == nullptr || values == nullptr || *count < n || 13u + 3u * n > m_packet.responseLength) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_CDMA_API2_CALIBRATE_IM2() -- invalid Cal Count, in buffer size too small, expected count = %d", n);
        if (count != nullptr)
            *count = n;
        return false;
    }
    *count = n;
    std::memcpy(values, m_packet.response + 13, 3u * n);
    Log().TextOut(LOG_RET, "%s", detail_DiagFtmCalCommands::ValueText("IM2 values: ", values, 3u * n, 254).c_str());
    return true;
}

bool DiagFtmCellular::CdmaApi2CalibrateStrovik(uint8_t path, int16_t inputPower, uint8_t* blobSize, uint8_t* blob)
{
    FormatLengthHeader(detail_DiagFtmCalCommands::kCdmaApi2Mode, 4, 0, 0);
    m_packet.PushByte(path);
    m_packet.PushWord(static_cast<uint16_t>(inputPower));
    if (!SendChecked() || !detail_DiagFtmCalCommands::CdmaCheck(m_packet, *m_diag) || m_packet.responseLength < 11)
        return false;
    if (m_packet.response[10] == 0) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_CDMA_API2_CALIBRATE_STROVIK: The calibration failed");
        return false;
    }
    const uint16_t dataLength = static_cast<uint16_t>(m_packet.response[8] | (m_packet.response[9] << 8));
    const uint8_t n = static_cast<uint8_t>(dataLength - 11);
    if (blobSize == nullptr || blob == nullptr || *blobSize < n || 11u + n > m_packet.responseLength) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_CDMA_API2_CALIBRATE_STROVIK BLOB buffer size %d too small, BLOB requires %d bytes",
                      blobSize != nullptr ? *blobSize : 0, n);
        return false;
    }
    std::memcpy(blob, m_packet.response + 11, n);
    *blobSize = n;
    Log().TextOut(LOG_RET, "DLIX_FTM_CDMA_API2_CALIBRATE_STROVIK: Embedded side returned iSizeOfBLOB = %d", n);
    Log().TextOut(LOG_RET, "%s", detail_DiagFtmCalCommands::ValueText("STROVIK values: ", blob, n, 1023).c_str());
    return true;
}

bool DiagFtmCellular::DoGsmAutocalGetResults(uint16_t* count, uint16_t* dac, float* amam, float* ampm, uint16_t capacity)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_DO_GSM_AUTOCAL_GetResults-start()");
    std::vector<uint8_t> payload(DiagPacketBuffer::kSize);
    uint16_t size = static_cast<uint16_t>(payload.size());
    bool result = false;
    if (m_diag->FTM_LOG_WaitForNextLog(10, payload.data(), &size, 0) && size >= 4) {
        Log().TextOut(LOG_RET, "DLIX_FTM_DO_GSM_AUTOCAL_GetResults-FTM2 Log (LOG_FTM2_GSM_AUTOCAL) found...");
        const uint16_t n = static_cast<uint16_t>(payload[2] | (payload[3] << 8));
        // The lists never reach past the log packet or the caller's lists.
        const uint16_t taken = static_cast<uint16_t>(std::min<size_t>({static_cast<size_t>(n), static_cast<size_t>(capacity),
                                                                      (size - 4u) / 10u}));
        if (count != nullptr)
            *count = taken;
        Log().TextOut(LOG_RET, "          Index\tDAC\tAMAM\tAMPM");
        for (uint16_t i = 0; i < taken; ++i) {
            uint16_t d = 0;
            float m = 0, p = 0;
            std::memcpy(&d, payload.data() + 4 + 2 * i, 2);
            std::memcpy(&m, payload.data() + 4 + 2 * n + 4 * i, 4);
            std::memcpy(&p, payload.data() + 4 + 6 * n + 4 * i, 4);
            if (dac != nullptr)
                dac[i] = d;
            if (amam != nullptr)
                amam[i] = m;
            if (ampm != nullptr)
                ampm[i] = p;
            Log().TextOut(LOG_RET, "          %d\t%d\t%6.3f\t%6.3f", i, d, static_cast<double>(m), static_cast<double>(p));
        }
        result = taken == n;
    } else {
        Log().TextOut(LOG_RET, "DLIX_FTM_DO_GSM_AUTOCAL_GetResults-Error: FTM2 Log (LOG_FTM2_GSM_AUTOCAL) not found");
    }
    m_diag->FTM_LOG_StopFTM_Log(10);
    Log().TextOut(LOG_RET, "DLIX_FTM_DO_GSM_AUTOCAL_GetResults - completed");
    return result;
}

bool DiagFtmCellular::GsmPolarTxSweepCal(uint16_t steps, const uint32_t* dac, const uint32_t* duration)
{
    if (steps != 0 && (dac == nullptr || duration == nullptr))
        return false;
    FormatLengthHeader(detail_DiagFtmCalCommands::kGsmExtendedMode, 300, static_cast<uint16_t>(4 * steps), 0);
    for (uint16_t i = 0; i < steps; ++i) {
        m_packet.PushWord(static_cast<uint16_t>(dac[i]));
        m_packet.PushWord(static_cast<uint16_t>(duration[i]));
    }
    return SendChecked();
}

bool DiagFtmCellular::TxRsbDcSweep(uint8_t steps, const uint16_t* alpha, const uint16_t* beta, const uint8_t* iDc, const uint8_t* qDc,
                                   const uint16_t* segmentLength, uint16_t* status)
{
    if (status != nullptr)
        *status = 1;
    if (steps != 0 && (alpha == nullptr || beta == nullptr || iDc == nullptr || qDc == nullptr || segmentLength == nullptr))
        return false;
    Log().TextOut(LOG_FN, "DLIX_FTM_TX_RSB_DC_SWEEP() -- input values. iListSize = %d", steps);
    FormatLengthHeader(detail_DiagFtmCalCommands::kGsmExtendedMode, 301, static_cast<uint16_t>(8 * steps), 0);
    for (uint8_t i = 0; i < steps; ++i) {
        Log().TextOut(LOG_FN,
                      "                      aiAlpha[_iStepIndex] = %d, aiBeta[_iStepIndex] = %d, aiI_DC_Correction[_iStepIndex] = %d, "
                      "aiQ_DC_Correction[_iStepIndex] = %d,aiSegmentLength[_iStepIndex] = %d)",
                      alpha[i], beta[i], iDc[i], qDc[i], segmentLength[i]);
        m_packet.PushWord(alpha[i]);
        m_packet.PushWord(beta[i]);
        m_packet.PushByte(iDc[i]);
        m_packet.PushByte(qDc[i]);
        m_packet.PushWord(segmentLength[i]);
    }
    return detail_DiagFtmCalCommands::SendForStatusWord(*this, "DLIX_FTM_TX_RSB_DC_SWEEP", status);
}

bool DiagFtmCellular::TxCsSweep(uint8_t steps, const uint16_t* iDc, const uint16_t* qDc, const uint16_t* segmentLength,
                                uint16_t* status)
{
    if (status != nullptr)
        *status = 1;
    if (steps != 0 && (iDc == nullptr || qDc == nullptr || segmentLength == nullptr))
        return false;
    Log().TextOut(LOG_FN, "DLIX_FTM_TX_CS_SWEEP() -- input values. iListSize = %d", steps);
    FormatLengthHeader(detail_DiagFtmCalCommands::kGsmExtendedMode, 304, static_cast<uint16_t>(6 * steps), 0);
    for (uint8_t i = 0; i < steps; ++i) {
        Log().TextOut(LOG_FN,
                      "                      aiI_DC_Correction[_iStepIndex] = %d, aiQ_DC_Correction[_iStepIndex] = %d,"
                      "aiSegmentLength[_iStepIndex] = %d)",
                      iDc[i], qDc[i], segmentLength[i]);
        m_packet.PushWord(iDc[i]);
        m_packet.PushWord(qDc[i]);
        m_packet.PushWord(segmentLength[i]);
    }
    return detail_DiagFtmCalCommands::SendForStatusWord(*this, "DLIX_FTM_TX_CS_SWEEP", status);
}

bool DiagFtmCellular::GsmDoTxDetectorCal(uint8_t detector, uint8_t tolerance, uint8_t store, uint8_t* vga, uint8_t* detectorOut,
                                         uint16_t* status)
{
    FormatLengthHeader(detail_DiagFtmCalCommands::kGsmExtendedMode, 302, 3, 14);
    m_packet.PushByte(detector);
    m_packet.PushByte(tolerance);
    m_packet.PushByte(store);
    uint16_t st = 0;
    uint8_t det = 0, v = 0;
    if (!SendChecked() || !m_packet.PopWord(st) || !m_packet.PopByte(det) || !m_packet.PopByte(v))
        return false;
    if (status != nullptr)
        *status = st;
    if (detectorOut != nullptr)
        *detectorOut = det;
    if (vga != nullptr)
        *vga = v;
    if (st != 0)
        Log().TextOut(LOG_RET, "DLIX_FTM_GSM_DO_TX_DETECTOR_CAL() -- return status (%d), was not successful", st);
    return st == 0;
}

bool DiagFtmCellular::GsmTx4xFmodSweep(uint16_t segmentLength, uint16_t dacLevel)
{
    FormatLengthHeader(detail_DiagFtmCalCommands::kGsmExtendedMode, 303, 4, 0);
    m_packet.PushWord(segmentLength);
    m_packet.PushWord(dacLevel);
    return SendChecked();
}

bool DiagFtmCellular::GsmTxEnvdcCsSweep(uint16_t steps, const uint16_t* first, const uint16_t* second)
{
    if (steps != 0 && (first == nullptr || second == nullptr))
        return false;
    FormatLengthHeader(detail_DiagFtmCalCommands::kGsmExtendedMode, 308, static_cast<uint16_t>(4 * steps), 0);
    for (uint16_t i = 0; i < steps; ++i) {
        m_packet.PushWord(first[i]);
        m_packet.PushWord(second[i]);
    }
    return SendRaw();
}

bool DiagFtmCellular::TxCfg2AmamSweep(uint16_t preDc, uint16_t edge, uint16_t rgi, const uint16_t* waveform, uint16_t* value)
{
    FormatLengthHeader(static_cast<uint16_t>(m_ftmModeId), waveform != nullptr ? 324 : 309, waveform != nullptr ? 8 : 6, 0);
    m_packet.PushWord(preDc);
    m_packet.PushWord(edge);
    m_packet.PushWord(rgi);
    if (waveform != nullptr)
        m_packet.PushWord(*waveform);
    uint16_t skip = 0, v = 0;
    const bool ok = SendChecked() && m_packet.PopWord(skip) && m_packet.PopWord(v);
    if (!ok)
        v = 0;
    if (ok && value != nullptr)
        *value = v;
    if (waveform != nullptr)
        Log().TextOut(LOG_RET, "FTM_TX_CFG2_AMAM_SWEEP() -- Inputs (%d,%d,%d,%d),Output (%d)", preDc, edge, rgi, *waveform, v);
    else
        Log().TextOut(LOG_RET, "FTM_TX_CFG2_AMAM_SWEEP() -- Inputs (%d,%d,%d),Output (%d)", preDc, edge, rgi, v);
    return ok;
}

bool DiagFtmCellular::GsmV4CalGetResults(uint8_t* buffer, bool flag)
{
    if (buffer == nullptr)
        return false;
    FormatLengthHeader(detail_DiagFtmCalCommands::kGsmExtendedMode, 866, 0, 0);
    m_packet.PushByte(flag ? 1 : 0);
    if (!SendChecked())
        return false;
    bool result = true;
    size_t total = 0;
    bool first = true;
    for (;;) {
        if (m_packet.responseLength != 3413) {
            Log().TextOut(LOG_ERR, "FTM_GSM_V4_CAL_GET_RESULTS() returned %d bytes. Expected %d bytes", m_packet.responseLength, 3413);
            result = false;
        }
        if (m_packet.responseLength < 13)
            return false;
        const bool last = (m_packet.response[10] & 1) != 0;
        const uint16_t n = static_cast<uint16_t>(m_packet.response[11] | (m_packet.response[12] << 8));
        // The chunk never reaches past what arrived.
        const uint16_t carried = static_cast<uint16_t>(std::min<uint32_t>(n, m_packet.responseLength - 13u));
        if (first && n > 3400) {
            Log().TextOut(LOG_ERR, "FTM_GSM_V4_CAL_GET_RESULTS(): GSM_V4_Result_Buff_Type.buffSize exceeded %d bytes", 3400);
            result = false;
        }
        if (total + carried > detail_DiagFtmCalCommands::kV4Buffer) {
            // Nothing more fits: stop asking, or a phone that never marks the
            // last chunk would keep the caller here for ever.
            Log().TextOut(LOG_ERR, "FTM_GSM_V4_CAL_GET_RESULTS(): GSM_V4_Result_Buff_Type.buffSize exceeded %d bytes",
                          static_cast<int>(detail_DiagFtmCalCommands::kV4Buffer));
            return false;
        }
        if (carried == 0 && !last) {
            Log().TextOut(LOG_ERR, "FTM_GSM_V4_CAL_GET_RESULTS(): an empty chunk that is not the last one");
            return false;
        }
        {
            std::memcpy(buffer + total, m_packet.response + 13, carried);
            total += carried;
        }
        first = false;
        if (last)
            break;
        FormatLengthHeader(detail_DiagFtmCalCommands::kGsmExtendedMode, 866, 0, 0);
        m_packet.PushByte(0);
        if (!SendChecked())
            return false;
    }
    Log().TextOut(LOG_RET, "FTM_GSM_V4_CAL_GET_RESULTS()");
    const uint16_t payloads = static_cast<uint16_t>(buffer[0] | (buffer[1] << 8));
    if (payloads > 400) {
        Log().TextOut(LOG_ERR, "More payloads were returned, %d, than were allocated, %d.", payloads, 400);
        return false;
    }
    return result;
}

bool DiagFtmCellular::GsmV4CalCleanup()
{
    FormatLengthHeader(detail_DiagFtmCalCommands::kGsmExtendedMode, 867, 0, 0);
    return SendChecked();
}

bool DiagFtmCellular::GsmV4CalExecuteSweep()
{
    FormatFTMHeader();
    m_packet.PushWord(865);
    m_packet.PushWord(0);
    m_packet.PushWord(0);
    m_packet.PushByte(0);
    return SendChecked();
}

bool DiagFtmCellular::GsmDoIp2Cal(const uint16_t p[12], uint16_t* a, uint16_t* b, uint32_t* c, uint8_t* d)
{
    if (p == nullptr)
        return false;
    Log().TextOut(LOG_FN, "DLIX_FTM_GSM_DO_IP2_CAL()");
    FormatExplicitHeader(2);
    m_packet.PushWord(12);
    m_packet.PushWord(0);
    m_packet.PushByte(p[0]);
    m_packet.PushByte(p[3]);
    m_packet.PushWord(p[1]);
    m_packet.PushWord(p[2]);
    m_packet.PushByte(p[4]);
    m_packet.PushByte(p[5]);
    m_packet.PushWord(p[6]);
    m_packet.PushByte(p[7]);
    m_packet.PushByte(p[8]);
    m_packet.PushByte(p[9]);
    m_packet.PushWord(p[10]);
    m_packet.PushWord(p[11]);
    uint16_t va = 0, vb = 0;
    uint32_t vc = 0;
    uint8_t vd = 0;
    if (!SendChecked() || !m_packet.PopWord(va) || !m_packet.PopWord(vb) || !m_packet.PopDword(vc) || !m_packet.PopByte(vd))
        return false;
    if (a != nullptr)
        *a = va;
    if (b != nullptr)
        *b = vb;
    if (c != nullptr)
        *c = vc;
    if (d != nullptr)
        *d = vd;
    return true;
}

bool DiagFtmCellular::RfMeasFbrxNoise(uint16_t modeId, const uint8_t first[4], const uint16_t middle[4], const uint8_t last[4],
                                      uint16_t* status, uint8_t result[48])
{
    if (first == nullptr || middle == nullptr || last == nullptr)
        return false;
    FormatExplicitHeader(modeId);
    m_packet.PushWord(912);
    for (int i = 0; i < 4; ++i)
        m_packet.PushByte(first[i]);
    for (int i = 0; i < 4; ++i)
        m_packet.PushWord(middle[i]);
    for (int i = 0; i < 4; ++i)
        m_packet.PushByte(last[i]);
    uint16_t st = 0;
    const bool ok = SendQueuedFields({{6, 2, &st, true}, {23, result != nullptr ? 48 : 0, result}});
    if (ok) {
        if (status != nullptr)
            *status = st;
        Log().TextOut(LOG_RET, "FTM_RF_MEAS_FBRX_NOISE() -- Status = %d", st);
    } else {
        Log().TextOut(LOG_ERR, "Failed to execute: FTM_RF_MEAS_FBRX_NOISE()");
    }
    return ok;
}

bool DiagFtmCellular::RfGetTxlutInfoForRedCal(uint32_t a, uint8_t b, uint8_t c, uint8_t n, const uint32_t* input, uint32_t* output,
                                              uint16_t* x, uint16_t* y, uint16_t* z)
{
    if (n != 0 && (input == nullptr || output == nullptr))
        return false;
    Log().TextOut(LOG_FN, "DLIX_FTM_RF_GET_TXLUT_INFO_FOR_RED_CAL()");
    FormatRfCommonHeader(652, static_cast<uint16_t>(n + 15), static_cast<uint16_t>(2 * n + 17));
    m_packet.PushWord(a & 0xFF);
    m_packet.PushByte(b);
    m_packet.PushByte(c);
    m_packet.PushByte(n);
    for (uint8_t i = 0; i < n; ++i)
        m_packet.PushByte(input[i] & 0xFF);
    if (!SendChecked())
        return false;
    std::vector<uint16_t> values(n);
    for (int i = n - 1; i >= 0; --i)
        if (!m_packet.PopWord(values[static_cast<size_t>(i)]))
            return false;
    uint8_t skip = 0;
    uint16_t vz = 0, vx = 0, vy = 0;
    if (!m_packet.PopByte(skip) || !m_packet.PopWord(vz) || !m_packet.PopWord(vx) || !m_packet.PopWord(vy))
        return false;
    for (uint8_t i = 0; i < n; ++i)
        output[i] = values[i];
    if (x != nullptr)
        *x = vx;
    if (y != nullptr)
        *y = vy;
    if (z != nullptr)
        *z = vz;
    return true;
}
