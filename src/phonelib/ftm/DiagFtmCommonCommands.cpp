// RF common-mode commands: thermistor reads, RF NV loading, internal device
// calibration, the XO calibration family, calibration state and the Tx
// calibration-data loads.
#include <algorithm>
#include <cstring>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"

namespace detail_DiagFtmCommonCommands {

uint16_t Word(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Raw send of a unified therm read whose answer ends with the therm value,
// the degrees and the status byte; true only for status 1.
bool TakeUnifiedTherm(DiagFtmCellular& ftm, uint16_t* value, int16_t* degreesC)
{
    uint8_t status = 0;
    uint16_t degrees = 0, v = 0;
    DiagPacketBuffer& p = ftm.Packet();
    if (!ftm.SendRaw() || !p.PopByte(status) || !p.PopWord(degrees) || !p.PopWord(v))
        return false;
    if (value != nullptr)
        *value = v;
    if (degreesC != nullptr)
        *degreesC = static_cast<int16_t>(degrees);
    ftm.Log().TextOut(LOG_RET, "Status = %d, iThermValue = %d, iThermValueDegC = %d", status, v, static_cast<int16_t>(degrees));
    return status == 1;
}

} // namespace detail_DiagFtmCommonCommands

bool DiagFtmCellular::GetTherm(uint8_t* value)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_GET_THERM()");
    FormatRfCommonHeader(138, 0, 11);
    m_packet.PushByte(0);
    uint8_t v = 0;
    if (!SendRaw() || !m_packet.PopByte(v))
        return false;
    if (value != nullptr)
        *value = v;
    Log().TextOut(LOG_RET, "iThermValue = %d", v);
    return true;
}

bool DiagFtmCellular::GetEnhTherm(uint32_t* value)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_GET_ENH_THERM()");
    FormatRfCommonHeader(142, 0, 16);
    uint32_t v = 0;
    if (!SendRaw() || !m_packet.PopDword(v))
        return false;
    if (value != nullptr)
        *value = v;
    Log().TextOut(LOG_RET, "iThermValue = %d", static_cast<int>(v));
    return true;
}

bool DiagFtmCellular::GetUnifiedEnhTherm(uint8_t device, uint8_t rfMode, uint32_t* value)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_GET_UNIFIED_ENH_THERM( Device=%d, RFMode=%d)", device, rfMode);
    FormatRfCommonHeader(165, 0, 16);
    m_packet.PushByte(device);
    m_packet.PushByte(rfMode);
    uint8_t status = 0;
    uint32_t v = 0;
    if (!SendRaw() || !m_packet.PopByte(status) || !m_packet.PopDword(v))
        return false;
    if (value != nullptr)
        *value = v;
    Log().TextOut(LOG_RET, "Status = %d,  iThermValue = %d", status, static_cast<int>(v));
    return status == 1;
}

bool DiagFtmCellular::GetUnifiedEnhThermV2(uint8_t techFamily, uint8_t band, uint8_t subBand, uint8_t sigPath, uint8_t rfmDevice,
                                           uint16_t* value, int16_t* degreesC)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_GET_UNIFIED_ENH_THERM_V2( TechFamily=%d, Band=%d, SubBand=%d, Sig_path=%d, Rfm_device=%d )",
                  techFamily, band, subBand, sigPath, rfmDevice);
    FormatRfCommonHeader(1002, 0, 15);
    for (uint8_t b : {techFamily, band, subBand, sigPath, rfmDevice})
        m_packet.PushByte(b);
    return detail_DiagFtmCommonCommands::TakeUnifiedTherm(*this, value, degreesC);
}

bool DiagFtmCellular::GetUnifiedEnhThermV3(uint8_t techFamily, uint8_t band, uint8_t subBand, uint16_t sigPath, uint16_t rfmDevice,
                                           uint16_t antennaPath, uint16_t pllId, uint16_t beamId, uint16_t* value, int16_t* degreesC)
{
    Log().TextOut(LOG_FN,
                  "DLIX_FTM_GET_UNIFIED_ENH_THERM_V3( TechFamily=%d, Band=%d, SubBand=%d, Sig_path=%d, Rfm_device=%d, AntennaPath=%d, "
                  "PllId=%d, BeamId=%d )",
                  techFamily, band, subBand, sigPath, rfmDevice, antennaPath, pllId, beamId);
    FormatRfCommonHeader(1035, 0, 15);
    for (uint8_t b : {techFamily, band, subBand})
        m_packet.PushByte(b);
    for (uint16_t w : {sigPath, rfmDevice, antennaPath, pllId, beamId})
        m_packet.PushWord(w);
    return detail_DiagFtmCommonCommands::TakeUnifiedTherm(*this, value, degreesC);
}

bool DiagFtmCellular::CommonCmdThermRead(const uint8_t record[7], uint8_t result[14])
{
    using detail_DiagFtmCommonCommands::Word;
    if (record == nullptr || result == nullptr)
        return false;
    Log().TextOut(LOG_FN,
                  "DLIX_FTM_MMW_THERM_READ( TechFamily=17, Version = 0,Band=0, SubBand=0, Sig_path=0, Rfm_device=%d, TRx ID=%d, "
                  "PllId=0, BeamId=%d )",
                  record[0], Word(record + 3), Word(record + 1));
    FormatRfCommonHeader(1035, 0, 15);
    m_packet.PushByte(record[0]);
    m_packet.PushByte(0);
    m_packet.PushByte(0);
    m_packet.PushByte(0);
    for (uint16_t w : {uint16_t(0), Word(record + 3), Word(record + 1), uint16_t(0), Word(record + 5)})
        m_packet.PushWord(w);
    if (!SendRaw())
        return false;
    // Bytes past the response's end read as zero.
    uint8_t r[24] = {};
    std::memcpy(r, m_packet.response, std::min<size_t>(sizeof r, m_packet.responseLength));
    result[0] = r[10];
    std::memcpy(result + 1, r + 11, 12);
    result[13] = r[10] == 1 ? r[23] : 255;
    Log().TextOut(LOG_RET, "Version (%d) , RF Quads (%d,%d,%d,%d) , RF External (%d) , IF External (%d) , Status (%d)", result[0],
                  Word(result + 1), Word(result + 3), Word(result + 5), Word(result + 7), Word(result + 9), Word(result + 11),
                  result[13]);
    return true;
}

namespace detail_DiagFtmCommonCommands {

struct OneByteCodeTexts {
    const char* call;
    const char* tooSmall;
    const char* code;
};

// A raw request whose 12-byte answer carries the FTM error code at byte 10.
bool SendForErrorCodeByte(DiagFtmCellular& ftm, uint16_t command, uint16_t* errorCode, const OneByteCodeTexts& texts)
{
    ftm.Log().TextOut(LOG_FN, "%s", texts.call);
    ftm.FormatRfCommonHeader(command, 0, 12);
    if (!ftm.SendRaw())
        return false;
    const DiagPacketBuffer& p = ftm.Packet();
    if (p.responseLength < 12) {
        ftm.Log().TextOut(LOG_ERR, "%s", texts.tooSmall);
        return false;
    }
    if (errorCode != nullptr)
        *errorCode = p.response[10];
    ftm.Log().TextOut(LOG_RET, texts.code, p.response[10]);
    return true;
}

} // namespace detail_DiagFtmCommonCommands

bool DiagFtmCellular::LoadRfNv(uint16_t* errorCode)
{
    return detail_DiagFtmCommonCommands::SendForErrorCodeByte(*this, 131, errorCode,
                                {"DLIX_FTM_LOAD_RF_NV( )", "FTM_LOAD_RF_NV diag response size too small", "FTM_LOAD_RF_NV()iFTM_Error_Code = %d"});
}

bool DiagFtmCellular::DoInternalDeviceCal(uint16_t* errorCode)
{
    return detail_DiagFtmCommonCommands::SendForErrorCodeByte(*this, 132, errorCode,
                                {"DLIX_FTM_DO_INTERNAL_DEVICE_CAL()", "FTM_DO_INTERNAL_DEVICE_CAL() diag response size too small",
                                 "FTM_DO_INTERNAL_DEVICE_CAL() iFTM_Error_Code = %d"});
}

bool DiagFtmCellular::LoadRfNvV2(uint32_t value, bool delayedResponse, uint32_t* elapsedMs, uint16_t* errorCode)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_LOAD_RF_NV_V2");
    FormatRfCommonHeader(1072, 0, 12, delayedResponse);
    m_packet.PushByte(0);
    m_packet.PushDword(value);
    uint8_t version = 0, code = 0;
    uint32_t time = 0;
    if (!delayedResponse) {
        if (!SendRaw())
            return false;
        if (m_packet.responseLength < 12) {
            Log().TextOut(LOG_ERR, "FTM_LOAD_RF_NV diag response size too small");
            return false;
        }
        version = m_packet.response[10];
        code = m_packet.response[11];
        // A response ending before the time field gives a time of 0.
        if (m_packet.responseLength >= 16)
            std::memcpy(&time, m_packet.response + 12, 4);
    } else {
        const int32_t timeout = std::max(m_diag->GetTimeOut(0), 20000);
        uint8_t* data = nullptr;
        int32_t size = 0;
        uint32_t status = 0;
        const bool ok = m_diag->FTM_RF_SendAndWait(m_packet, &data, &size, &status, static_cast<uint32_t>(timeout));
        const bool usable = ok && status == 0 && data != nullptr && size >= 24;
        if (usable) {
            version = data[17];
            code = data[18];
            std::memcpy(&time, data + 20, 4);
        }
        delete[] data;
        if (!ok || status != 0)
            return false;
        if (!usable) {
            Log().TextOut(LOG_ERR, "FTM_LOAD_RF_NV_V2() failed. ");
            return false;
        }
    }
    if (version != 0) {
        Log().TextOut(LOG_ERR, "FTM_LOAD_RF_NV_V2() unknown res version = %d", version);
        if (errorCode != nullptr)
            *errorCode = 1;
        if (elapsedMs != nullptr)
            *elapsedMs = 0;
        return false;
    }
    if (errorCode != nullptr)
        *errorCode = code;
    if (elapsedMs != nullptr)
        *elapsedMs = time;
    Log().TextOut(LOG_RET, code == 0 ? "FTM_LOAD_RF_NV_V2() Error_Code = %d (=PASS), time = %d ms"
                                     : "FTM_LOAD_RF_NV_V2() Error_Code = %d (=FAIL), time = %d ms",
                  code, static_cast<int>(time));
    return true;
}

bool DiagFtmCellular::XoCommand(uint16_t command, const uint8_t* block, uint16_t blockSize, uint8_t* result, uint16_t resultSize,
                                int32_t timeoutMs, const char* name)
{
    if (block == nullptr)
        return false;
    Log().TextOut(LOG_FN, "%s", name);
    FormatRfCommonHeader(command, 0, 12);
    m_packet.PushBytes(block, blockSize);
    bool ok = false;
    if (timeoutMs > 0) {
        ScopedFtmTimeout raised(m_diag, 0, timeoutMs);
        ok = SendChecked();
    } else {
        ok = SendChecked();
    }
    if (!ok || m_packet.responseLength < resultSize)
        return false;
    if (result != nullptr)
        std::memcpy(result, m_packet.response + m_packet.responseLength - resultSize, resultSize);
    return true;
}

bool DiagFtmCellular::XoCalibration(uint16_t first, uint8_t second, const uint8_t block[27], uint8_t result[156])
{
    if (second != 3 || block == nullptr)
        return false;
    Log().TextOut(LOG_FN, "FTM_XO_CALIBRATION");
    FormatRfCommonHeader(624, 0, 12);
    m_packet.PushWord(first);
    m_packet.PushByte(second);
    m_packet.PushBytes(block, 27);
    const int32_t budget = detail_DiagFtmCommonCommands::Word(block + 19);
    bool ok = false;
    {
        ScopedFtmTimeout raised(m_diag, 0, m_diag->GetTimeOut(0) + budget);
        ok = SendChecked();
    }
    if (!ok || m_packet.responseLength < 156)
        return false;
    if (result != nullptr)
        std::memcpy(result, m_packet.response + m_packet.responseLength - 156, 156);
    return true;
}

bool DiagFtmCellular::SetCalibrationState(uint8_t state)
{
    FormatRfCommonHeader(137, 0, 12);
    m_packet.PushByte(state);
    return SendChecked();
}

bool DiagFtmCellular::SetTxEnhCalAction(uint8_t action)
{
    FormatRfCommonHeader(190, 0, 12);
    m_packet.PushByte(action);
    return SendChecked();
}

bool DiagFtmCellular::LoadTxCalData(uint16_t command, const uint8_t* block, uint16_t blockSize, uint8_t result[8], const char* name)
{
    return XoCommand(command, block, blockSize, result, 8, 0, name);
}

bool DiagFtmCellular::RfModeExit(uint16_t* errorCode)
{
    FormatRfCommonHeader(614, 0, 12);
    uint16_t code = 0;
    const bool ok = SendQueuedFields({{10, 2, &code, true}});
    if (ok && errorCode != nullptr)
        *errorCode = code;
    m_diag->LogCommandResult(ok, "DLIX_FTM_RF_MODE_EXIT", "iFTM_Error_Code=%d", code);
    return ok;
}

bool DiagFtmCellular::AntDivSwitch(uint16_t* errorCode)
{
    FormatRfCommonHeader(617, 0, 12);
    m_packet.PushDword(34);
    uint16_t code = 0;
    const bool ok = SendQueuedFields({{10, 2, &code, true}});
    if (ok && errorCode != nullptr)
        *errorCode = code;
    m_diag->LogCommandResult(ok, "DLIX_FTM_ANT_DIV_SWITCH", "iFTM_Error_Code=%d", code);
    return ok;
}
