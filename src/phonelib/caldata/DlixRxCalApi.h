#pragma once
// Rx calibration entry points and the entries of values the test has
// already computed (record layouts in RxOffsetRecords.h). A handle without
// a data manager gets false: nothing was computed or staged.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

struct ESCSweepRecord;
struct RxNvContainer;
struct RxNVGenParameter;

extern "C" {

unsigned char DLIX_DEVUD_CDMA_RxCal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, unsigned char bMidRange,
                                            double dDvgaScale, const uint8_t* pOffsets, uint8_t* pChannelList,
                                            uint16_t* pNvChannels, uint8_t* pResults, unsigned char bStoreChannelList,
                                            unsigned char bWriteNV);
unsigned char DLIX_DEVUD_WCDMA_MultiCarrier_RxCal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iBand,
                                                          unsigned char bMidRange, double dDvgaScale,
                                                          const uint8_t* pOffsets, uint8_t* pChannelList,
                                                          uint16_t* pNvChannels, uint8_t* pResults,
                                                          unsigned char bStoreChannelList, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_Rx_Strovek_Cal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pInput,
                                                uint8_t* pRecord, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_Rx_Strovik_Cal_Results_Extended(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                         const uint8_t* pInput, uint8_t* pRecord,
                                                         unsigned char bWriteNV, int32_t iExtended);
// The consolidated Rx NV of the band from iCount ESC sweep records into
// pOutput; pContainers is the Rx NV generation parameter record (NV
// container per device and column, phone merge flag at byte 130).
unsigned char DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                         const ESCSweepRecord* pRecords, int32_t iCount,
                                                         RxNvContainer* pOutput,
                                                         const RxNVGenParameter* pContainers,
                                                         unsigned char bWriteNV);
unsigned char DLIX_DEVUD_VBATT_ADC_CAL(DLIX_HANDLE handle, uint16_t iMinAdc, uint16_t iNomAdc, uint16_t iMaxAdc,
                                       uint8_t* pRecord1, uint8_t* pRecord2, uint8_t* pRecord3,
                                       unsigned char bWriteNV);
unsigned char DLIX_DEVUD_Process_CommonCAL_ESC_Tx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iPath,
                                                     int32_t iMultiLinLength, unsigned char bWriteNV,
                                                     uint8_t* pTxResults, const uint8_t* pHdetFlags,
                                                     uint8_t* pHdetRecord, uint8_t* pTxLimitRecord);
unsigned char DLIX_DEVUD_Process_CommonCAL_ESC_Rx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iPath,
                                                     unsigned char bWriteNV, uint8_t* pRxResults,
                                                     const uint16_t* pChannels);

unsigned char DLIX_DEVUD_Generate_Unified_ESC_Rx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iPathMask,
                                                  int32_t iGroups, const uint16_t* pRecordsPerGroup,
                                                  const uint16_t* pSingleChannel, uint16_t iReferenceChannel,
                                                  const uint8_t* pRecords, const uint16_t* pNvChannels,
                                                  unsigned char bValid);

// Rx NV of one receive path from ESC sweep results (pRecords: the records
// from byte 22); iStoreChannelList is the constant 1 of the calibration
// algorithms. The enhanced form is for LTE modes only.
unsigned char DLIX_DEVUD_Generate_ESC_Rx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iPath, int32_t iCount,
                                            int32_t iSweepId, const uint8_t* pRecords, uint8_t* pResults,
                                            uint16_t* pNvChannels, unsigned char iStoreChannelList,
                                            unsigned char bWriteNV);
unsigned char DLIX_DEVUD_Generate_ESC_Rx_NV_WithChainMap(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iPath,
                                                         uint16_t iChainMap, int32_t iCount, int32_t iSweepId,
                                                         const uint8_t* pRecords, uint8_t* pResults,
                                                         uint16_t* pNvChannels, unsigned char iStoreChannelList,
                                                         unsigned char bWriteNV);
unsigned char DLIX_DEVUD_Enh_Generate_ESC_Rx_NV(DLIX_HANDLE handle, uint16_t iNvModeId, uint16_t iPath,
                                                int32_t iCount, int32_t iSweepId, const uint8_t* pRecords,
                                                uint8_t* pResults, uint16_t* pNvChannels, uint8_t* pData,
                                                unsigned char iStoreChannelList, unsigned char bWriteNV);

} // extern "C"
