#pragma once
// XPT pin calibration: the capture segments' Tx settings carried into the
// processing segments, and the det-unity table moved to another value range.
#include <cstdint>
#include <vector>

#include "phonelib/ftm/ESCSweepRecord.h"

// Every processing record (sub-mode 9) gets the whole Tx entry of its first
// radio device from the last capture record (sub-mode 8) of the same PA
// state and channel. Throws CApplicationException at the first processing
// record without a capture (the records before it keep their copies).
void ESC_CopyPinCaptureTxSettings(std::vector<ESCSweepRecord>& records);
// The 128 values mapped by scale (a - b) / (d - c) and offset
// 32768 (b - c) / (d - c), rounded half up, low 16 bits kept.
std::vector<uint16_t> ESC_RescaleDetUnityVector(const std::vector<uint16_t>& values, double a, double b, double c,
                                                double d);
