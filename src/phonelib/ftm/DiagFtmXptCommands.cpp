// XPT, EPT and DPD commands: DPD tables, EPT IQ capture, ET path delay, XPT
// calibration configuration, Tx AGC overrides, RSB/Tx LO calibration and the
// M-line computation.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"

namespace detail_DiagFtmXptCommands {

// Logs every invalid argument as "<name>() -- Error - invalid param: <arg>".
struct Checks {
    DataLogFileHandler& log;
    const char* name;
    bool bad = false;
    bool Check(bool invalid, const char* argument)
    {
        if (invalid) {
            log.TextOut(LOG_RET, "%s() -- Error - invalid param: %s", name, argument);
            bad = true;
        }
        return invalid;
    }
    bool Reject()
    {
        if (bad)
            log.TextOut(LOG_RET, "%s() -- Error, invalid ID.", name);
        return bad;
    }
};

template <typename T>
T Field(const uint8_t* p, size_t at)
{
    T v;
    std::memcpy(&v, p + at, sizeof(T));
    return v;
}

} // namespace detail_DiagFtmXptCommands

void DiagFtmCellular::PushTextField(uint8_t length, const char* text)
{
    if (length == 0 || text == nullptr || text[0] == '\0')
        return;
    const size_t n = strnlen(text, length - 1u);
    m_packet.PushBytes(text, static_cast<uint32_t>(n));
    for (size_t i = n; i < length; ++i)
        m_packet.PushByte(0);
}

bool DiagFtmCellular::LoadDpdTbls(int32_t device, int32_t xptType, int32_t actionType, uint16_t n1, const uint16_t* table1,
                                  uint16_t n2, const uint16_t* table2, uint16_t n3, const uint16_t* table3)
{
    Log().TextOut(LOG_FN, "FTM_LOAD_DPD_TBLS");
    detail_DiagFtmXptCommands::Checks checks{Log(), "FTM_LOAD_DPD_TBLS"};
    checks.Check(device >= 10, "eDevice");
    checks.Check(xptType >= 2, "eXPT_type");
    if (checks.Check(actionType >= 4, "eAction_type") || checks.bad)
        return false;
    if ((table1 == nullptr && n1 != 0) || (table2 == nullptr && n2 != 0) || (table3 == nullptr && n3 != 0))
        return false;
    FormatRfCommonHeader(197, static_cast<uint16_t>(2 * (n1 + n2 + n3) + 19), 12);
    m_packet.PushByte(static_cast<uint32_t>(device));
    m_packet.PushByte(static_cast<uint32_t>(xptType));
    m_packet.PushByte(static_cast<uint32_t>(actionType));
    m_packet.PushWord(n1);
    m_packet.PushWord(n2);
    m_packet.PushWord(n3);
    for (const auto& t : {std::make_pair(n1, table1), std::make_pair(n2, table2), std::make_pair(n3, table3)})
        for (uint16_t i = 0; i < t.first; ++i)
            m_packet.PushWord(t.second[i]);
    bool ok = false;
    {
        ScopedFtmTimeout raised(m_diag, 0, 10000);
        ok = SendChecked();
    }
    return ok && m_packet.responseLength >= 10 && m_packet.response[m_packet.responseLength - 10] == 1;
}

bool DiagFtmCellular::TriggerEptIqCap(int32_t device, int32_t deviceFb, int32_t xptType, uint16_t word, const uint8_t bytes[5],
                                      uint8_t length1, uint8_t length2, const char* text1, const char* text2)
{
    Log().TextOut(LOG_FN, "FTM_TRIGGER_EPT_IQ_CAP");
    detail_DiagFtmXptCommands::Checks checks{Log(), "FTM_TRIGGER_EPT_IQ_CAP"};
    checks.Check(device >= 10, "eDevice");
    checks.Check(deviceFb >= 10, "eDevice_fb");
    checks.Check(xptType >= 3, "eXPT_type");
    if (checks.Reject() || bytes == nullptr)
        return false;
    FormatRfCommonHeader(169, static_cast<uint16_t>(length1 + length2 + 22), 11);
    m_packet.PushByte(static_cast<uint32_t>(device));
    m_packet.PushByte(static_cast<uint32_t>(deviceFb));
    m_packet.PushByte(static_cast<uint32_t>(xptType));
    m_packet.PushWord(word);
    m_packet.PushBytes(bytes, 5);
    m_packet.PushByte(length1);
    m_packet.PushByte(length2);
    PushTextField(length1, text1);
    PushTextField(length2, text2);
    bool ok = false;
    {
        ScopedFtmTimeout raised(m_diag, 0, 10000);
        ok = SendChecked();
    }
    uint8_t status = 0;
    return ok && m_packet.PopByte(status) && status == 1;
}

bool DiagFtmCellular::GetEtPathDelay(int32_t device, int32_t deviceFb, uint16_t word, const uint8_t bytes[3], uint8_t length1,
                                     uint8_t length2, const char* text1, const char* text2, int32_t* delay)
{
    Log().TextOut(LOG_FN, "FTM_GET_ET_PATH_DELAY");
    detail_DiagFtmXptCommands::Checks checks{Log(), "FTM_GET_ET_PATH_DELAY"};
    checks.Check(device >= 10, "eDevice");
    checks.Check(deviceFb >= 10, "eDevice_fb");
    if (checks.Reject() || bytes == nullptr)
        return false;
    FormatRfCommonHeader(188, static_cast<uint16_t>(length1 + length2 + 19), 11);
    m_packet.PushByte(static_cast<uint32_t>(device));
    m_packet.PushByte(static_cast<uint32_t>(deviceFb));
    m_packet.PushWord(word);
    m_packet.PushBytes(bytes, 3);
    m_packet.PushByte(length1);
    m_packet.PushByte(length2);
    PushTextField(length1, text1);
    PushTextField(length2, text2);
    uint32_t value = 0;
    uint8_t status = 0;
    if (!SendChecked() || !m_packet.PopDword(value) || !m_packet.PopByte(status))
        return false;
    if (delay != nullptr)
        *delay = static_cast<int32_t>(value);
    return status == 1;
}

bool DiagFtmCellular::SetXptCalConfig(int32_t device, int32_t deviceFb, int32_t xptType)
{
    Log().TextOut(LOG_FN, "FTM_SET_XPT_CAL_CONFIG");
    detail_DiagFtmXptCommands::Checks checks{Log(), "FTM_SET_XPT_CAL_CONFIG"};
    checks.Check(device >= 10, "eDevice");
    checks.Check(deviceFb >= 10, "eDevice_fb");
    checks.Check(xptType >= 3, "eXPT_type");
    if (checks.Reject())
        return false;
    FormatRfCommonHeader(629, 13, 11);
    m_packet.PushByte(static_cast<uint32_t>(device));
    m_packet.PushByte(static_cast<uint32_t>(deviceFb));
    m_packet.PushByte(static_cast<uint32_t>(xptType));
    uint8_t status = 0;
    return SendChecked() && m_packet.PopByte(status) && status == 1;
}

bool DiagFtmCellular::XptTxAgcOverride(int32_t device, int32_t xptType, uint8_t iqType, uint32_t iqGain, uint8_t envType,
                                       uint32_t envScale, uint16_t rgi, uint16_t paBias, uint8_t paState, uint16_t paCurrent,
                                       uint8_t delayType, uint32_t delayUs)
{
    Log().TextOut(LOG_FN,
                  "FTM_XPT_TX_AGC_OVERRIDE(eDevice %d, eXPT_type %d, eIQ_Overrode_type %d, iIQ_gain %d,eEnvSc_Overrode_type %d, "
                  "iEnvScale %d, iRGI %d, iPA_bias %d, iPA_state %d, iPA_curr %d, eDelay_Overrode_type %d, iDelay_us %d",
                  device, xptType, iqType, static_cast<int>(iqGain), envType, static_cast<int>(envScale), rgi, paBias, paState,
                  paCurrent, delayType, static_cast<int>(delayUs));
    detail_DiagFtmXptCommands::Checks checks{Log(), "FTM_XPT_TX_AGC_OVERRIDE"};
    checks.Check(device >= 10, "eDevice");
    checks.Check(xptType >= 3, "eXPT_type");
    if (checks.Reject())
        return false;
    FormatRfCommonHeader(625, 34, 11);
    m_packet.PushByte(static_cast<uint32_t>(device));
    m_packet.PushByte(static_cast<uint32_t>(xptType));
    m_packet.PushByte(iqType);
    m_packet.PushDword(iqGain);
    m_packet.PushByte(envType);
    m_packet.PushDword(envScale);
    m_packet.PushWord(rgi);
    m_packet.PushWord(paBias);
    m_packet.PushByte(paState);
    m_packet.PushWord(paCurrent);
    m_packet.PushByte(delayType);
    m_packet.PushDword(delayUs);
    uint8_t status = 0;
    return SendChecked() && m_packet.PopByte(status) && status == 1;
}

bool DiagFtmCellular::XptTxAgcOverrideV2(uint8_t version, uint8_t count, const uint8_t* configs)
{
    using detail_DiagFtmXptCommands::Field;
    if (version != 0) {
        Log().TextOut(LOG_ERR, "FTM_XPT_TX_AGC_OVERRIDE_V2() -- Error - invalid version param: iVersion");
        return false;
    }
    if (count < 1 || count > 3 || configs == nullptr) {
        Log().TextOut(LOG_ERR, "FTM_XPT_TX_AGC_OVERRIDE_V2() -- Error - invalid Num_of_Config param: iNumOfConfig");
        return false;
    }
    std::string line = "FTM_XPT_TX_AGC_OVERRIDE_V2( ";
    bool bad = false;
    for (unsigned k = 0; k < count; ++k) {
        const uint8_t* c = configs + 54 * k;
        char text[600];
        std::snprintf(text, sizeof text,
                      "iCarrierIdx %d, iSigPath %d, iRfmDevice %d, iAntSwitchPath %d, iXPT_type %d, iIQOverrideType %d, iIQGain %d, "
                      "iTxFeGainOverrideType %d, iTxFeGain %d, iEnvScOverrideType %d, iEnvScale %d, iRGI %d, iPABias %d, iPAState %d, "
                      "iPACurr %d, iDelayOverrideType %d, iDelay_us %d",
                      c[0], Field<int32_t>(c, 1), Field<int32_t>(c, 5), Field<uint16_t>(c, 9), Field<int32_t>(c, 11),
                      Field<int32_t>(c, 15), Field<int32_t>(c, 19), Field<int32_t>(c, 23), Field<int32_t>(c, 27),
                      Field<int32_t>(c, 31), Field<int32_t>(c, 35), Field<uint16_t>(c, 39), Field<uint16_t>(c, 41), c[43],
                      Field<uint16_t>(c, 44), Field<int32_t>(c, 46), Field<int32_t>(c, 50));
        line += (k != 0 ? " ; " : "") + std::string(text);
    }
    Log().TextOut(LOG_FN, "%s )", line.c_str());
    for (unsigned k = 0; k < count; ++k) {
        const uint8_t* c = configs + 54 * k;
        if (Field<int32_t>(c, 5) >= 10) {
            Log().TextOut(LOG_ERR, "FTM_XPT_TX_AGC_OVERRIDE_V2() -- Error - invalid param: iRfmDevice");
            bad = true;
        }
        if (Field<int32_t>(c, 11) >= 3) {
            Log().TextOut(LOG_ERR, "FTM_XPT_TX_AGC_OVERRIDE_V2() -- Error - invalid param: iXPT_type");
            bad = true;
        }
    }
    if (bad)
        return false;
    FormatRfCommonHeader(661, 0, 0);
    m_packet.PushByte(0);
    m_packet.PushByte(count);
    for (unsigned k = 0; k < count; ++k) {
        const uint8_t* c = configs + 54 * k;
        m_packet.PushByte(c[0]);
        m_packet.PushDword(Field<uint32_t>(c, 1));
        m_packet.PushByte(Field<uint32_t>(c, 5));
        m_packet.PushWord(Field<uint16_t>(c, 9));
        for (size_t at : {11, 15})
            m_packet.PushByte(Field<uint32_t>(c, at));
        m_packet.PushDword(Field<uint32_t>(c, 19));
        m_packet.PushByte(Field<uint32_t>(c, 23));
        m_packet.PushDword(Field<uint32_t>(c, 27));
        m_packet.PushByte(Field<uint32_t>(c, 31));
        m_packet.PushDword(Field<uint32_t>(c, 35));
        m_packet.PushWord(Field<uint16_t>(c, 39));
        m_packet.PushWord(Field<uint16_t>(c, 41));
        m_packet.PushByte(c[43]);
        m_packet.PushWord(Field<uint16_t>(c, 44));
        m_packet.PushByte(Field<uint32_t>(c, 46));
        m_packet.PushDword(Field<uint32_t>(c, 50));
    }
    uint8_t status = 0;
    if (!SendChecked() || !m_packet.PopByte(status) || status != 1) {
        Log().TextOut(LOG_ERR, "FTM_XPT_TX_AGC_OVERRIDE_V2() -- Error - command failed");
        return false;
    }
    return true;
}

bool DiagFtmCellular::DoRsbTxloCal(const uint8_t params[5], uint8_t* output)
{
    if (params == nullptr)
        return false;
    FormatRfCommonHeader(627, 0, 0);
    m_packet.PushBytes(params, 5);
    bool ok = false;
    {
        ScopedFtmTimeout raised(m_diag, 0, 10000);
        ok = SendChecked();
    }
    if (output != nullptr && m_packet.responseLength > 12)
        *output = m_packet.response[12];
    return ok;
}

bool DiagFtmCellular::XptMlineCompute(int32_t xptType, int32_t linRegionPctX100, uint32_t next, int32_t curveFitType, uint8_t n1,
                                      const uint8_t* records9, uint8_t n2, const uint8_t* records5, uint8_t fileNameLength,
                                      const char* fileName, uint16_t* resultLength, uint8_t* result, uint16_t resultCapacity)
{
    Log().TextOut(LOG_FN, "FTM_XPT_MLINE_COMPUTE");
    detail_DiagFtmXptCommands::Checks checks{Log(), "FTM_XPT_MLINE_COMPUTE"};
    checks.Check(linRegionPctX100 > 10000, "iLin_region_pct_x100");
    checks.Check(curveFitType > 2, "eCurve_ft_type");
    checks.Check(xptType != 1 && xptType != 2, "eXpt_type");
    if (checks.Reject() || (records9 == nullptr && n1 != 0) || (records5 == nullptr && n2 != 0))
        return false;
    FormatRfCommonHeader(626, static_cast<uint16_t>(9 * n1 + 5 * n2 + fileNameLength + 30), 12);
    m_packet.PushByte(xptType == 1 ? 0 : 1);
    m_packet.PushDword(static_cast<uint32_t>(linRegionPctX100));
    m_packet.PushDword(next);
    m_packet.PushByte(static_cast<uint32_t>(curveFitType));
    m_packet.PushByte(n1);
    m_packet.PushByte(n2);
    m_packet.PushByte(fileNameLength);
    m_packet.PushBytes(records9, 9u * n1);
    m_packet.PushBytes(records5, 5u * n2);
    PushTextField(fileNameLength, fileName);
    if (!SendChecked())
        return false;
    if (m_packet.responseLength < 1 || m_packet.responseLength > 4096) {
        Log().TextOut(LOG_ERR, "FTM_XPT_MLINE_COMPUTE() -- Error, invalid response length.");
        if (resultLength != nullptr)
            *resultLength = 0;
        return false;
    }
    const uint16_t n = m_packet.responseLength >= 12 ? static_cast<uint16_t>(m_packet.response[10] | (m_packet.response[11] << 8)) : 0;
    // The result never reaches past the response or the caller's buffer.
    if (12u + n > m_packet.responseLength || n > resultCapacity || (result == nullptr && n != 0)) {
        Log().TextOut(LOG_ERR, "FTM_XPT_MLINE_COMPUTE() -- Error, result of %d bytes does not fit", n);
        if (resultLength != nullptr)
            *resultLength = 0;
        return false;
    }
    if (resultLength != nullptr)
        *resultLength = n;
    if (n != 0)
        std::memcpy(result, m_packet.response + 12, n);
    return true;
}
