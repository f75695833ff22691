#pragma once
// FTM entry points of the XPT, EPT and DPD commands.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

unsigned char DLIX_FTM_LOAD_DPD_TBLS(DLIX_HANDLE handle, int32_t eDevice, int32_t eXPT_type, int32_t eAction_type, uint16_t n1,
                                     const uint16_t* pTable1, uint16_t n2, const uint16_t* pTable2, uint16_t n3,
                                     const uint16_t* pTable3);
unsigned char DLIX_FTM_TRIGGER_EPT_IQ_CAP(DLIX_HANDLE handle, int32_t eDevice, int32_t eDevice_fb, int32_t eXPT_type, uint16_t iWord,
                                          const uint8_t* pBytes5, uint8_t iLength1, uint8_t iLength2, const char* sText1,
                                          const char* sText2);
unsigned char DLIX_FTM_GET_ET_PATH_DELAY(DLIX_HANDLE handle, int32_t eDevice, int32_t eDevice_fb, uint16_t iWord,
                                         const uint8_t* pBytes3, uint8_t iLength1, uint8_t iLength2, const char* sText1,
                                         const char* sText2, int32_t* piETPathDelay);
unsigned char DLIX_FTM_SET_XPT_CAL_CONFIG(DLIX_HANDLE handle, int32_t eDevice, int32_t eDevice_fb, int32_t eXPT_type);
unsigned char DLIX_FTM_XPT_TX_AGC_OVERRIDE(DLIX_HANDLE handle, int32_t eDevice, int32_t eXPT_type, uint8_t eIQ_Overrode_type,
                                           uint32_t iIQ_gain, uint8_t eEnvSc_Overrode_type, uint32_t iEnvScale, uint16_t iRGI,
                                           uint16_t iPA_bias, uint8_t iPA_state, uint16_t iPA_curr, uint8_t eDelay_Overrode_type,
                                           uint32_t iDelay_us);
unsigned char DLIX_FTM_XPT_TX_AGC_OVERRIDE_V2(DLIX_HANDLE handle, uint8_t iVersion, uint8_t iNumOfConfig, const uint8_t* pConfigs);
unsigned char DLIX_FTM_DO_RSB_TXLO_CAL(DLIX_HANDLE handle, const uint8_t* pParams5, uint8_t* pOutput);
unsigned char DLIX_FTM_XPT_MLINE_COMPUTE(DLIX_HANDLE handle, int32_t eXpt_type, int32_t iLin_region_pct_x100, uint32_t iNext,
                                         int32_t eCurve_ft_type, uint8_t n1, const uint8_t* pRecords9, uint8_t n2,
                                         const uint8_t* pRecords5, uint8_t iFileNameLength, const char* sFileName,
                                         uint16_t* piResultLength, uint8_t* pResult, uint16_t iResultCapacity);
