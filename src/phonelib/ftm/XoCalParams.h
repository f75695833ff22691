#pragma once
// Parameter blocks of the crystal-oscillator calibrations as the phone takes
// them (little-endian, packed), and the result blocks it answers with.
#include <array>
#include <cstdint>

#pragma pack(push, 1)
struct XO_Cal_Params {
    int16_t Reserved = 0;
    int32_t Offset = 0;      // sent multiplied by 1000
    uint32_t Temp_Span = 0;  // fixed point, 10 fractional bits
    uint16_t Min_FT_Samples = 0;
    uint16_t Max_FT_Samples = 0;
    uint16_t Substage_Time = 0;
    uint16_t PDM_Value = 0;
    uint16_t PA_Range = 0;
    uint16_t TimeOut = 0;
    int32_t Write_NV = 0;
};

struct ENH_XO_Cal_Params {
    uint16_t Reserved = 0;
    int32_t Offset = 0;
    uint32_t Temp_Span = 0;  // fixed point, 10 fractional bits
    uint16_t Min_FT_Samples = 0;
    uint16_t Max_FT_Samples = 0;
    uint16_t Substage_Time = 0;
    uint16_t TimeOut = 0;
    uint8_t Cal_Tech = 0;
    uint8_t Unused[3] = {0, 0, 0};
    uint32_t Rx_Freq = 0;
    int32_t Write_NV = 0;
};
#pragma pack(pop)

static_assert(sizeof(XO_Cal_Params) == 26, "XO parameter block is 26 bytes");
static_assert(sizeof(ENH_XO_Cal_Params) == 30, "enhanced XO parameter block is 30 bytes");

using XO_Cal_Result = std::array<uint8_t, 136>;
using XO_Cal_Result_V2 = std::array<uint8_t, 156>;
using XO_Generic_Block = std::array<uint8_t, 27>;
