#pragma once
// The gain to try next in a table of measured (power, gain) pairs: the gain
// interpolated at the target power, kept inside the caller's limits.
#include <cstdint>
#include <map>

// Limits may come in either order. Interpolation failures (an empty table)
// raise TRUX_CalDataManager_Exception and leave the output unwritten.
void PowerTable_LookupGain(const std::map<double, int32_t>& table, double targetPower, int32_t& outPdm,
                           int32_t limitA, int32_t limitB);
