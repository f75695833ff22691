#pragma once
// The band values the multi-Rx gain builders read beside the common timing
// and the Rx gain records.
#include <cstdint>
#include <map>
#include <vector>

struct RZCMultiRxParams {
    uint8_t En_Early_Rx_Build_Segments = 0;
    double DL_Power_Offset = 0.0;  // dB
    std::vector<int32_t> RFM_Path_index_Override;
    std::map<int32_t, std::vector<int32_t>> connectedAntennas;  // connected antenna numbers
};
