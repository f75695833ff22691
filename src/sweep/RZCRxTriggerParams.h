#pragma once
// The Rx trigger parameters of a band block.
#include <cstdint>
#include <vector>

struct RZCRxTriggerParams {
    std::vector<uint16_t> Gain_State;
    std::vector<int32_t> Number_Of_Samples;
    std::vector<int32_t> Trigger_Threshold_dB;
    std::vector<int32_t> Poll_Interval_us;
    double Trigger_DL_Level_dBm = 0.0;
};
