#pragma once
// An array of ESC sweep records passed to the calibration computations: the
// record count and the first of the contiguous records.
#include <cstdint>

struct ESCSweepRecord;

struct EscRecordArray {
    uint16_t count = 0;
    ESCSweepRecord* records = nullptr;
};
