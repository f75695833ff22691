#include "sweep/EscComputeLookups.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

double ESC_LookupPowerForRgi(const std::map<uint32_t, double>& table, uint32_t rgi)
{
    if (table.empty())
        return 999.9;
    if (const auto exact = table.find(rgi); exact != table.end())
        return exact->second;
    if (rgi <= table.begin()->first)
        return table.begin()->second;
    if (rgi >= table.rbegin()->first)
        return table.rbegin()->second;
    const auto above = table.upper_bound(rgi);
    const auto below = std::prev(above);
    // The later (higher) key wins a tie.
    return (rgi - below->first) < (above->first - rgi) ? below->second : above->second;
}

namespace {
namespace detail_EscComputeLookups {

// Linear interpolation over the table's keys, clamped to the end values and
// truncated toward zero; 999 for an empty table.
template <class Value>
Value InterpolateClamped(const std::map<double, Value>& table, double key)
{
    if (table.empty())
        return 999;
    if (key <= table.begin()->first)
        return table.begin()->second;
    if (key >= table.rbegin()->first)
        return table.rbegin()->second;
    const auto next = table.upper_bound(key);
    const auto last = std::prev(next);
    const double v1 = last->second, v2 = next->second;
    return Value(std::trunc(v1 + (v2 - v1) * (key - last->first) / (next->first - last->first)));
}

} // namespace detail_EscComputeLookups
} // namespace

int16_t InterpolateOffsetAtFrequency(const std::map<double, int16_t>& table, double frequency)
{
    return detail_EscComputeLookups::InterpolateClamped(table, frequency);
}

bool ESC_SelectFBRxGainState(const ESCFBGainStateTable& table, double power, uint16_t& position,
                             uint32_t& gainState, int k)
{
    bool found = false;
    const size_t n = std::min(table.Thresholds.size(), table.GainStates.size());
    for (size_t i = 0; i < n; ++i) {
        const double margin = i < table.Margins.size() ? table.Margins[i] : 0.0;
        if (power < table.Thresholds[i] + k * margin) {
            position = uint16_t(i);
            gainState = table.GainStates[i];
            found = true;
        }
    }
    return found;
}

double RoundToNearestInt(double value)
{
    return std::round(value);
}

uint16_t ESC_ScaleFBRxGainByDelta(uint16_t expectedGain, double deltaDb)
{
    if (expectedGain == 0)
        return 0;
    const double gain = std::pow(10.0, (20.0 * std::log10(double(expectedGain)) - deltaDb) / 20.0);
    return uint16_t(std::clamp(std::trunc(gain), 0.0, 65535.0));
}

int32_t InterpolateValueAtPower(const std::map<double, int32_t>& table, double power)
{
    return detail_EscComputeLookups::InterpolateClamped(table, power);
}

int32_t ValueAtOrAbovePower(const std::map<double, int32_t>& table, double power)
{
    if (table.empty())
        return 999;
    if (power <= table.begin()->first)
        return table.begin()->second;
    if (power >= table.rbegin()->first)
        return table.rbegin()->second;
    return table.lower_bound(power)->second;
}
