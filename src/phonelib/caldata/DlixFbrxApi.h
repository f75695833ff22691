#pragma once
// FBRx calibration NV entry points. A handle without a data manager gets
// false: nothing was staged.
#include <cstdint>

#include "phonelib/caldata/EscRecordArray.h"
#include "phonelib/diag/DlixTypes.h"

struct FBRxGainRecordParams;

extern "C" {

unsigned char DLIX_DEVUD_Generate_FBRX_DROOP_NV_V2(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iUnused,
                                                   unsigned char bWriteNV, const uint8_t* pInput, uint8_t* pOutput);
unsigned char DLIX_DEVUD_Generate_FBRX_DROOP_NV(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iUnused,
                                                unsigned char bUnusedWrite, const uint8_t* pInput, uint8_t* pOutput,
                                                int32_t iState);
unsigned char DLIX_DEVUD_Generate_FBRX_DC_NV(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iState, int32_t iCount,
                                             int32_t iMode, unsigned char bUnusedWrite, const uint8_t* pInput,
                                             uint8_t* pOutput);
unsigned char DLIX_DEVUD_Generate_FBRX_GAIN_FREQ_NV(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iState,
                                                    int32_t iCount, int32_t iChannelCount, const uint16_t* pChannels,
                                                    const uint8_t* pInput, uint8_t* pOutput, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_Generate_GSM_FBRX_CAL_NV(DLIX_HANDLE handle, int32_t iMeasurementType, int32_t iBand,
                                                  int32_t iChannelCount, const int32_t* pChannels, int32_t iCount,
                                                  const uint8_t* pEntries);
unsigned char DLIX_DEVUD_Process_CommonCAL_ESC_Consolidated_Rx_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                  int32_t iSize, unsigned char bWriteNV,
                                                                  uint8_t* pBuffer);

// Adds the generate-mode FBRx gain records derived from the reference mode
// (no handle, no log line); false when a pointer is null.
unsigned char DLIX_DEVUD_Generate_FBRx_Additional_Gain_Records(EscRecordArray* pDestination,
                                                              const EscRecordArray* pSource,
                                                              const FBRxGainRecordParams* pParams);

} // extern "C"
