#pragma once
// GSM Tx DA calibration entry points (layouts in GsmTxDaRecords.h). A
// handle without a data manager gets false: nothing was computed or staged.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_DA_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pInput,
                                               uint8_t* pResult, unsigned char bWriteNV);
unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_Generate_NV(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iChainId,
                                                   const uint8_t* pInput, uint8_t* pBuffer, unsigned char bWriteNV);
unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_Extended_RGI_Generate_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                int32_t iChainId, const uint8_t* pInput,
                                                                uint8_t* pBuffer, unsigned char bWriteNV);
unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_Generate_NV_PCL(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iChainId,
                                                       const uint8_t* pPclRecord, uint8_t* pBuffer,
                                                       int32_t iStaticSize, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_GSM_Tx_Linear_Env_DC_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iValue,
                                                          uint8_t* pRecord, unsigned char bWriteNV);

// The consolidated item from DA measurements and the caller's predistortion
// results (iPredistChannels = n; 0 for none).
unsigned char DLIX_DEVud_GSM_Tx_Self_Cal_Generate_Consolidated_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                 int32_t iKeyB, int32_t iKeyC, const uint8_t* pInput,
                                                                 int32_t iPredistChannels, int32_t iSecondValue,
                                                                 const uint8_t* pPredist, uint8_t* pBuffer,
                                                                 unsigned char bWriteNV);

} // extern "C"
