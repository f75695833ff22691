#pragma once
// The Rx_RSB section of a band's RZC parameter block.
#include <cstdint>

struct RZCRxRsbParams {
    int32_t LNA_Gain_State = 0;
    int32_t AGC_Settling_Time_us = 0;
    int32_t Accumulation_Time_us = 0;
    double DL_Level_dBm = 0.0;
    uint16_t Action_Mask = 0;
    double Pre_Cal_RSB_Max_Lim_dB = 0.0;
    double Post_Cal_RSB_Max_Lim_dB = 0.0;
};
