#pragma once
// The Segment_Length_Discovery part of an unconnected sweep's per-path
// parameters: the bands, channels and bandwidths to discover and the upper
// limits of the measured build and execute lengths.
#include <cstdint>
#include <vector>

struct RZCSegmentDiscoveryParams {
    std::vector<int32_t> Band_List;
    std::vector<int32_t> Sub_Band_List;
    std::vector<int32_t> Channel_List;
    std::vector<uint32_t> Frequency_List;
    std::vector<std::vector<int32_t>> BW_List;
    std::vector<int32_t> Rx_Path_Index_List;
    std::vector<uint16_t> Build_Segment_Limit_List;
    std::vector<uint16_t> Exec_Segment_Limit_List;
};
