#pragma once
// Tx linearizer and Tx limit versus frequency entry points. A handle
// without a data manager gets false: nothing was computed or staged.
//
// Channel record: uint16 channels[16], int32 count at 32 (1 to 16), uint16
// reference channel at 36. Tx linearizer measurement: double power[4][16]
// at 0, uint16 PA state id[4] at 512, uint16 PA count at 520, uint16
// second-measurement flag at 522, uint16 mode[4] at 524, uint16 secondary
// PDM[4] at 532, double second[4][16] at 540, double next[4][16] at 1052,
// byte 1564 set by the call; result area of 40142 bytes. Tx limit
// measurement: int16 PDM[16][20] at 0, double power[16][20] at 640, uint32
// HDET[16][20] at 3200, int32 points[16] at 4480, int32 reference HDET[512]
// at 4544, double reference power[] at 6592 (descending), int32 reference
// points at 14784; result area of 4193 bytes.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

extern "C" {

unsigned char DLIX_DEVUD_CDMA_Tx_LinVsFreq_Results(DLIX_HANDLE handle, uint16_t iNvModeId, uint8_t* pMeasurement,
                                                   const uint8_t* pChannels, uint16_t* pNvChannels,
                                                   int32_t iCountsPerDb, int32_t iFlavour, uint8_t* pResults,
                                                   unsigned char bStoreChannelList, unsigned char bValid);
unsigned char DLIX_DEVUD_CDMA_Tx_LinVsFreq_Results_Extended(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                            uint8_t* pMeasurement, const uint8_t* pChannels,
                                                            uint16_t* pNvChannels, int32_t iCountsPerDb,
                                                            int32_t iFlavour, uint8_t* pResults,
                                                            unsigned char bStoreChannelList, unsigned char bValid,
                                                            int32_t iPath);
unsigned char DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results(DLIX_HANDLE handle, uint16_t iNvModeId, double dMaxPower,
                                                   const uint8_t* pMeasurement, const uint8_t* pChannels,
                                                   const uint16_t* pNvChannels, uint8_t* pResults,
                                                   unsigned char bValid);
unsigned char DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results_Extended(DLIX_HANDLE handle, uint16_t iNvModeId, double dMaxPower,
                                                            const uint8_t* pMeasurement, const uint8_t* pChannels,
                                                            const uint16_t* pNvChannels, uint8_t* pResults,
                                                            unsigned char bValid, int32_t iPath);

// The Tx multi-linearizer structure of a complete Tx/Rx calibration, built
// in pBuffer (at least 99880 + 3985 bytes) and staged.
unsigned char DLIX_DEVUD_Complete_V2_V3_TxRxCal(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pTxRecords,
                                                const uint8_t* pMeasurements, uint8_t* pBuffer, int32_t iCount,
                                                const int32_t* pPaValues, const int32_t* pChannels,
                                                int32_t iPaCount, unsigned char bFlag);

// The same structure from sweep records matched against the calibration
// configuration (uint16 words), with frequency compensation; *piStatus: the
// number of linearizer tables (0 first). iNvState: the staging state.
unsigned char DLIX_DEVUD_Complete_TxRxCal(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pTxRecords,
                                          const uint8_t* pMeasurements, uint8_t* pBuffer, int32_t iCount,
                                          const uint16_t* pConfig, int16_t* piStatus, uint16_t iNvState,
                                          unsigned char bWrite);
// The version-2 structure (measurement type 223; record at 166440).
unsigned char DLIX_DEVUD_Complete_TxRxCal_Rev2(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pTxRecords,
                                               const uint8_t* pMeasurements, uint8_t* pBuffer, int32_t iCount,
                                               const uint16_t* pConfig, int16_t* piStatus, int16_t* piSecondStatus,
                                               uint16_t iNvState, unsigned char bWrite);

} // extern "C"
