#pragma once
// Tx linearizer calibration entry points: the measurement record goes to the
// handle's data manager, the generated NV items come back in the result
// record (layouts in TxLinRecords.h). A handle without a data manager gets
// false: nothing was computed.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

extern "C" {

unsigned char DLIX_DEVUD_CDMA_Tx_LinCal_Results(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pMeasurement,
                                                uint8_t* pResults, unsigned char bWriteNV);
unsigned char DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results(DLIX_HANDLE handle, uint16_t iRfMode,
                                                           const uint8_t* pMeasurement, uint8_t* pResults,
                                                           unsigned char bWriteNV);
unsigned char DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results_V2(DLIX_HANDLE handle, uint16_t iRfMode,
                                                              const uint8_t* pMeasurement, uint8_t* pResults,
                                                              unsigned char bWriteNV, int32_t iChain);
unsigned char DLIX_DEVUD_WCDMA_TxLinCal_Other_ChanRange(DLIX_HANDLE handle, uint16_t iNvModeId, int32_t iChanRange,
                                                        const uint8_t* pMeasurement, uint8_t* pResults,
                                                        unsigned char bWriteNV);

} // extern "C"
