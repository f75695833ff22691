#pragma once
// The FBRx reduction parameters of an ESC sweep: how additional FBRx gain
// records are generated from the measured ones ("Reduction_Method",
// "Cal_Reduction_BW", "FBGain_Ratio_dB") and the optimal-channel log
// settings. The unnamed members are carried unchanged between the parameter
// records and this block.
#include <cstdint>
#include <map>
#include <vector>

struct ESCFBRxReductionParams {
    uint16_t firstWord = 0;
    std::vector<int32_t> listsA[4];
    double value = 0.0;
    uint8_t flagA = 0;
    std::vector<int32_t> listsB[3];
    uint32_t count = 31;
    uint32_t words[2] = {0, 0};
    uint32_t limit = 0x7FFF;
    uint8_t flagB = 0;
    std::vector<int32_t> listsC[4];
    double optimalChannelThreshold = 0.2;  // dB
    uint32_t reductionMethod = 0xFFFF;     // 0 or 1; 0xFFFF: no reduction
    uint16_t reductionBandwidth = 5;
    double gainRatioDb = 4.85;             // used by method 1
    std::map<int32_t, int32_t> table;
    uint8_t flagC = 0;
    uint8_t optimalChannelLogging = 0;     // 1: write the optimal-channel log
    std::vector<int32_t> listD;
};
