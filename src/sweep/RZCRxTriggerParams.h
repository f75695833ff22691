#pragma once
// The Rx trigger values of a band (Rx_Trigger section).
#include <cstdint>
#include <vector>

struct RZCRxTriggerParams {
    std::vector<uint16_t> Gain_State;
    std::vector<uint32_t> Number_Of_Samples;
    std::vector<int32_t> Trigger_Threshold_dB;  // signed: thresholds below the level
    std::vector<uint32_t> Poll_Interval_us;
    double Trigger_DL_Level_dBm = -50.0;
};

inline void RZCRxTriggerParams_Init(RZCRxTriggerParams& record) { record = RZCRxTriggerParams{}; }
