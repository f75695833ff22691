#pragma once
// Rx ICI calibration entry points (record layout in RxIciRecord.h).
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

extern "C" {

// Estimates the compensation filter; true when the SNR it reaches is above
// 25 dB. False without a data manager.
unsigned char DLIX_DEVUD_Rx_ICI_Calibration_Algorithm(DLIX_HANDLE handle, uint8_t* pRecord);
// Stages the record's filter as NV; the staged items are copied into the
// 3985-byte result slots.
unsigned char DLIX_DEVUD_Rx_ICI_Calibration_Results(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pRecord,
                                                    uint8_t* pNvResults, unsigned char bWriteNV);

} // extern "C"
