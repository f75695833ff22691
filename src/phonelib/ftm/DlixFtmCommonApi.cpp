// FTM entry points of the RF common-mode commands.
#include "phonelib/ftm/DlixFtmCommonApi.h"

#include "phonelib/ftm/DlixFtmFrame.h"

using dlix_ftm_frame::Forward;

unsigned char DLIX_FTM_GET_THERM(DLIX_HANDLE handle, uint8_t* piThermValue)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_THERM", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetTherm(piThermValue); });
}

unsigned char DLIX_FTM_GET_ENH_THERM(DLIX_HANDLE handle, uint32_t* piThermValue)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_ENH_THERM", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetEnhTherm(piThermValue); });
}

unsigned char DLIX_FTM_GET_UNIFIED_ENH_THERM(DLIX_HANDLE handle, uint8_t iDevice, uint8_t iRFMode, uint32_t* piThermValue)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_UNIFIED_ENH_THERM( iDevice = %d, iRFMode = %d )", static_cast<int>(iDevice), static_cast<int>(iRFMode));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetUnifiedEnhTherm(iDevice, iRFMode, piThermValue); });
}

unsigned char DLIX_FTM_GET_UNIFIED_ENH_THERM_V2(DLIX_HANDLE handle, uint8_t iTechFamily, uint8_t iBand, uint8_t iSubBand, uint8_t iSigPath, uint8_t iRfmDevice, uint16_t* piThermValue, int16_t* piThermValueDegC)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_UNIFIED_ENH_THERM_V2( iTechFamily = %d, iBand = %d, iSubBand = %d, iSigPath = %d, iRfmDevice = %d )", static_cast<int>(iTechFamily), static_cast<int>(iBand), static_cast<int>(iSubBand), static_cast<int>(iSigPath), static_cast<int>(iRfmDevice));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetUnifiedEnhThermV2(iTechFamily, iBand, iSubBand, iSigPath, iRfmDevice, piThermValue, piThermValueDegC); });
}

unsigned char DLIX_FTM_GET_UNIFIED_ENH_THERM_V3(DLIX_HANDLE handle, uint8_t iTechFamily, uint8_t iBand, uint8_t iSubBand, uint16_t iSigPath, uint16_t iRfmDevice, uint16_t iAntennaPath, uint16_t iPllId, uint16_t iBeamId, uint16_t* piThermValue, int16_t* piThermValueDegC)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_GET_UNIFIED_ENH_THERM_V3( iTechFamily = %d, iBand = %d, iSubBand = %d, iSigPath = %d, iRfmDevice = %d, iAntennaPath = %d, iPllId = %d, iBeamId = %d )", static_cast<int>(iTechFamily), static_cast<int>(iBand), static_cast<int>(iSubBand), static_cast<int>(iSigPath), static_cast<int>(iRfmDevice), static_cast<int>(iAntennaPath), static_cast<int>(iPllId), static_cast<int>(iBeamId));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.GetUnifiedEnhThermV3(iTechFamily, iBand, iSubBand, iSigPath, iRfmDevice, iAntennaPath, iPllId, iBeamId, piThermValue, piThermValueDegC); });
}

unsigned char DLIX_FTM_COMMON_CMD_THERM_READ(DLIX_HANDLE handle, const uint8_t* pRecord, uint8_t* pResult)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_COMMON_CMD_THERM_READ", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.CommonCmdThermRead(pRecord, pResult); });
}

unsigned char DLIX_FTM_LOAD_RF_NV(DLIX_HANDLE handle, uint16_t* piFTM_Error_Code)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_LOAD_RF_NV", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.LoadRfNv(piFTM_Error_Code); });
}

unsigned char DLIX_FTM_LOAD_RF_NV_V2(DLIX_HANDLE handle, uint32_t iValue, uint8_t bDelayedResponse, uint32_t* piTimeMs, uint16_t* piFTM_Error_Code)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_LOAD_RF_NV_V2( iValue = %d, bDelayedResponse = %d )", static_cast<int>(iValue), static_cast<int>(bDelayedResponse));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.LoadRfNvV2(iValue, bDelayedResponse != 0, piTimeMs, piFTM_Error_Code); });
}

unsigned char DLIX_FTM_DO_INTERNAL_DEVICE_CAL(DLIX_HANDLE handle, uint16_t* piFTM_Error_Code)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_INTERNAL_DEVICE_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.DoInternalDeviceCal(piFTM_Error_Code); });
}

unsigned char DLIX_FTM_DO_XO_DC_CAL(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_XO_DC_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.XoCommand(134, pRequest, 26, pResult, 136, 0, "DLIX_FTM_DO_XO_DC_CAL"); });
}

unsigned char DLIX_FTM_DO_XO_FT_CURVE_CAL(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_XO_FT_CURVE_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.XoCommand(135, pRequest, 26, pResult, 136, 30000, "DLIX_FTM_DO_XO_FT_CURVE_CAL"); });
}

unsigned char DLIX_FTM_DO_ENH_XO_DC_CAL(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_ENH_XO_DC_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.XoCommand(154, pRequest, 30, pResult, 136, 0, "DLIX_FTM_DO_ENH_XO_DC_CAL"); });
}

unsigned char DLIX_FTM_DO_ENH_XO_FT_CURVE_CAL(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_ENH_XO_FT_CURVE_CAL", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.XoCommand(155, pRequest, 30, pResult, 136, 600000, "DLIX_FTM_DO_ENH_XO_FT_CURVE_CAL"); });
}

unsigned char DLIX_FTM_DO_ENH_XO_FT_COLLECT_SAMPLE(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_ENH_XO_FT_COLLECT_SAMPLE", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.XoCommand(156, pRequest, 30, pResult, 136, 0, "FTM_DO_ENH_XO_FT_COLLECT_SAMPLE"); });
}

unsigned char DLIX_FTM_DO_ENH_XO_DC_CAL_V2(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_ENH_XO_DC_CAL_V2", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.XoCommand(157, pRequest, 30, pResult, 156, 0, "DLIX_FTM_DO_ENH_XO_DC_CAL_V2"); });
}

unsigned char DLIX_FTM_DO_ENH_XO_FT_CURVE_CAL_V2(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_ENH_XO_FT_CURVE_CAL_V2", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.XoCommand(158, pRequest, 30, pResult, 156, 600000, "DLIX_FTM_DO_ENH_XO_FT_CURVE_CAL_V2"); });
}

unsigned char DLIX_FTM_DO_ENH_XO_FT_COLLECT_SAMPLE_V2(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_DO_ENH_XO_FT_COLLECT_SAMPLE_V2", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.XoCommand(159, pRequest, 30, pResult, 156, 0, "FTM_DO_ENH_XO_FT_COLLECT_SAMPLE_V2"); });
}

unsigned char DLIX_FTM_XO_CALIBRATION(DLIX_HANDLE handle, uint16_t iFirst, uint8_t iSecond, const uint8_t* pRequest, uint8_t* pResult)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_XO_CALIBRATION( iFirst = %d, iSecond = %d )", static_cast<int>(iFirst), static_cast<int>(iSecond));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.XoCalibration(iFirst, iSecond, pRequest, pResult); });
}

unsigned char DLIX_FTM_SET_CALIBRATION_STATE(DLIX_HANDLE handle, uint8_t iCalState)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_CALIBRATION_STATE( iCalState = %d )", static_cast<int>(iCalState));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetCalibrationState(iCalState); });
}

unsigned char DLIX_FTM_SET_TX_ENH_CAL_ACTION(DLIX_HANDLE handle, uint8_t ienhCalAction)
{
    Dlix_LogHighLevelCallFormatted(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_TX_ENH_CAL_ACTION( ienhCalAction = %d )", static_cast<int>(ienhCalAction));
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.SetTxEnhCalAction(ienhCalAction); });
}

unsigned char DLIX_FTM_LOAD_TX_LINEARIZER_CAL_DATA(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_LOAD_TX_LINEARIZER_CAL_DATA", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.LoadTxCalData(191, pRequest, 1546, pResult, "DLIX_FTM_LOAD_TX_LINEARIZER_CAL_DATA"); });
}

unsigned char DLIX_FTM_LOAD_TX_FREQCOMP_CAL_DATA(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_LOAD_TX_FREQCOMP_CAL_DATA", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.LoadTxCalData(192, pRequest, 169, pResult, "DLIX_FTM_LOAD_TX_FREQCOMP_CAL_DATA"); });
}

unsigned char DLIX_FTM_RF_MODE_EXIT(DLIX_HANDLE handle, uint16_t* piFTM_Error_Code)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_RF_MODE_EXIT", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.RfModeExit(piFTM_Error_Code); });
}

unsigned char DLIX_FTM_ANT_DIV_SWITCH(DLIX_HANDLE handle, uint16_t* piFTM_Error_Code)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "DLIX_FTM_ANT_DIV_SWITCH", 0);
    return Forward(handle, [&](DiagFtmCellular& ftm) { return ftm.AntDivSwitch(piFTM_Error_Code); });
}
