#pragma once
// FTM entry points of the RF common-mode commands.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

unsigned char DLIX_FTM_GET_THERM(DLIX_HANDLE handle, uint8_t* piThermValue);
unsigned char DLIX_FTM_GET_ENH_THERM(DLIX_HANDLE handle, uint32_t* piThermValue);
unsigned char DLIX_FTM_GET_UNIFIED_ENH_THERM(DLIX_HANDLE handle, uint8_t iDevice, uint8_t iRFMode, uint32_t* piThermValue);
unsigned char DLIX_FTM_GET_UNIFIED_ENH_THERM_V2(DLIX_HANDLE handle, uint8_t iTechFamily, uint8_t iBand, uint8_t iSubBand, uint8_t iSigPath, uint8_t iRfmDevice, uint16_t* piThermValue, int16_t* piThermValueDegC);
unsigned char DLIX_FTM_GET_UNIFIED_ENH_THERM_V3(DLIX_HANDLE handle, uint8_t iTechFamily, uint8_t iBand, uint8_t iSubBand, uint16_t iSigPath, uint16_t iRfmDevice, uint16_t iAntennaPath, uint16_t iPllId, uint16_t iBeamId, uint16_t* piThermValue, int16_t* piThermValueDegC);
unsigned char DLIX_FTM_COMMON_CMD_THERM_READ(DLIX_HANDLE handle, const uint8_t* pRecord, uint8_t* pResult);
unsigned char DLIX_FTM_LOAD_RF_NV(DLIX_HANDLE handle, uint16_t* piFTM_Error_Code);
unsigned char DLIX_FTM_LOAD_RF_NV_V2(DLIX_HANDLE handle, uint32_t iValue, uint8_t bDelayedResponse, uint32_t* piTimeMs, uint16_t* piFTM_Error_Code);
unsigned char DLIX_FTM_DO_INTERNAL_DEVICE_CAL(DLIX_HANDLE handle, uint16_t* piFTM_Error_Code);
unsigned char DLIX_FTM_DO_XO_DC_CAL(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult);
unsigned char DLIX_FTM_DO_XO_FT_CURVE_CAL(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult);
unsigned char DLIX_FTM_DO_ENH_XO_DC_CAL(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult);
unsigned char DLIX_FTM_DO_ENH_XO_FT_CURVE_CAL(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult);
unsigned char DLIX_FTM_DO_ENH_XO_FT_COLLECT_SAMPLE(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult);
unsigned char DLIX_FTM_DO_ENH_XO_DC_CAL_V2(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult);
unsigned char DLIX_FTM_DO_ENH_XO_FT_CURVE_CAL_V2(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult);
unsigned char DLIX_FTM_DO_ENH_XO_FT_COLLECT_SAMPLE_V2(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult);
unsigned char DLIX_FTM_XO_CALIBRATION(DLIX_HANDLE handle, uint16_t iFirst, uint8_t iSecond, const uint8_t* pRequest, uint8_t* pResult);
unsigned char DLIX_FTM_SET_CALIBRATION_STATE(DLIX_HANDLE handle, uint8_t iCalState);
unsigned char DLIX_FTM_SET_TX_ENH_CAL_ACTION(DLIX_HANDLE handle, uint8_t ienhCalAction);
unsigned char DLIX_FTM_LOAD_TX_LINEARIZER_CAL_DATA(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult);
unsigned char DLIX_FTM_LOAD_TX_FREQCOMP_CAL_DATA(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult);
unsigned char DLIX_FTM_RF_MODE_EXIT(DLIX_HANDLE handle, uint16_t* piFTM_Error_Code);
unsigned char DLIX_FTM_ANT_DIV_SWITCH(DLIX_HANDLE handle, uint16_t* piFTM_Error_Code);
