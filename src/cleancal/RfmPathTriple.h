#pragma once
// The three RFM paths a calibration tunes together; index 0 PRx, 1 DRx,
// 2 Tx in every field.
#include <cstdint>

struct RfmPathTriple {
    uint16_t Device[3] = {0, 0, 0};
    uint32_t Signal_Path[3] = {0, 0, 0};
    uint16_t Antenna_Path[3] = {0, 0, 0};  // 65535 is the default antenna path
    uint16_t PLL_Id[3] = {0, 0, 0};
    int32_t Antenna_Number[3] = {0, 0, 0};  // -1 when unknown
};
