#pragma once
// Correction of measured ESC LNA offsets by per-device delta losses.
#include <cstdint>

#include "phonelib/caldata/EscRecordArray.h"

// Adds each device's delta (tenths of dB, truncated toward zero) to its LNA
// offset results; technologies 3 and 4 subtract it. Every record with results
// has its technology checked first: "Unsupported Tech" changes no record.
void ApplyEscRxDeltaLoss(uint32_t count, EscRecordArray* records, const uint16_t* devices, const double* deltas);

extern "C" unsigned char DLIX_DEVUD_Apply_ESC_Rx_Delta_Loss(uint32_t count, EscRecordArray* records,
                                                             uint16_t* devices, double* deltas);
