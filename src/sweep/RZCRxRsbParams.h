#pragma once
// The Rx RSB values of a band (Rx_RSB section) and the paths that carry an
// Rx_RSB marker.
#include <cstdint>
#include <vector>

#include "sweep/ESCLookupKey.h"

struct RZCRxRsbParams {
    int32_t LNA_Gain_State = 2;
    double DL_Level_dBm = -50.0;
    int32_t Accumulation_Time_us = 20;
    int32_t AGC_Settling_Time_us = 500;
    uint16_t Action_Mask = 3;
    double Pre_Cal_RSB_Max_Lim_dB = -25.0;
    double Post_Cal_RSB_Max_Lim_dB = -45.0;
    std::vector<ESCLookupKey> paths;
    int32_t xptCharValue = -1;  // no element; read by the XPT characterization log
    uint8_t xptCharFlag = 0;    // no element; 1: the XPT characterization log runs
};
