#pragma once
// The gain to try next in a table of measured (power, gain) pairs: the gain
// interpolated at the target power, kept inside the caller's limits.
#include <cstdint>
#include <map>
#include <vector>

// Limits may come in either order. Interpolation failures (an empty table)
// raise TRUX_CalDataManager_Exception and leave the output unwritten.
void PowerTable_LookupGain(const std::map<double, int32_t>& table, double targetPower, int32_t& outPdm,
                           int32_t limitA, int32_t limitB);

// The reading at a power from parallel lists of measured powers and
// readings: the single reading of a one-entry table, the reading of an
// equal power, linear interpolation between the nearest powers below and
// above, linear extrapolation through the two highest (lowest) powers
// beyond the table; truncated to an integer and held between the bounds
// (either order). 0 for an empty table or lists of different lengths.
int32_t InterpolateReadingAtPower(const std::vector<double>& powers, const std::vector<int32_t>& readings,
                                  double power, int32_t boundA, int32_t boundB);
