#pragma once
// The XPT calibration-time details of the repository item
// "xpt_cal_time_details_map": technology -> {band, sub-band} -> five values
// (channels, gain states, a detail value, bandwidths, paths). The XPT
// calibration result handler is not part of this build; this look-up is
// what its details query does.
#include <array>
#include <cstdint>
#include <map>
#include <utility>

using XptCalTimeDetails = std::array<double, 5>;
using XptCalTimeDetailsMap = std::map<int32_t, std::map<std::pair<int32_t, uint8_t>, XptCalTimeDetails>>;

inline constexpr const char* kXptCalTimeDetailsKey = "xpt_cal_time_details_map";

// All zero when the repository has no such item; the entry of the
// technology, band and sub-band otherwise. Throws std::out_of_range
// ("invalid map<K, T> key") when the item lacks either key.
XptCalTimeDetails GetXptCalTimeDetails(int32_t technology, int32_t band, uint8_t subBand);
