#pragma once
// Table look-ups of the measurement handler's computations: the value at the
// table power nearest a target, the power of an RGI, a reference offset
// interpolated over frequency, the feedback gain state chosen for a power,
// rounding and the FBRx gain scaled by a gain offset delta.
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

// Over a power-keyed table: the value of the entry whose power lies closest
// to the target. A candidate replaces an earlier one only when strictly
// closer, so on a tie the lower power wins. The search starts from a
// distance of 999 dB: an entry that far or farther is never taken, and the
// output keeps its value (also for an empty table). Returns whether an
// entry was taken.
template <typename Value>
bool ESC_FindNearestPowerEntry(const std::map<double, Value>& table, double target, Value& out)
{
    double best = 999.0;
    bool found = false;
    for (const auto& [power, value] : table) {
        const double distance = std::fabs(power - target);
        if (distance < best) {
            best = distance;
            out = value;
            found = true;
        }
    }
    return found;
}

// Over an RGI-keyed table: 999.9 for an empty table; an exact key's power;
// the lowest (highest) key's power for an RGI at or below (above) it;
// otherwise the power of the nearest key, the higher key winning a tie.
double ESC_LookupPowerForRgi(const std::map<uint32_t, double>& table, uint32_t rgi);

// Over a frequency-keyed offset table: 999 for an empty table; the first
// (last) offset at or below (above) the first (last) frequency; otherwise
// the offsets of the neighbouring frequencies interpolated linearly and
// truncated toward zero.
int16_t InterpolateOffsetAtFrequency(const std::map<double, int16_t>& table, double frequency);

// The feedback-receiver gain-state table of an internal-calibration sweep:
// per position a power threshold (dBm), a gain-state value and a margin (dB),
// and whether the gain parameters are written as an expected power.
struct ESCFBGainStateTable {
    std::vector<double> Thresholds;
    std::vector<uint32_t> GainStates;
    std::vector<double> Margins;
    uint8_t PowerMode = 0;
};

// The last position i (in table order) for which power < threshold[i] +
// k x margin[i] gives the outputs; without one they stay. A missing margin
// counts as 0 dB. Returns whether a position qualified.
bool ESC_SelectFBRxGainState(const ESCFBGainStateTable& table, double power, uint16_t& position,
                             uint32_t& gainState, int k);

// The integer nearest the value, halves away from zero, as a double.
double RoundToNearestInt(double value);

// The FBRx gain value of an expected gain moved by a gain offset delta (dB):
// 10^((20 log10(expected) - delta) / 20), truncated toward zero into 16 bits
// (0 for an expected gain of 0).
uint16_t ESC_ScaleFBRxGainByDelta(uint16_t expectedGain, double deltaDb);

// Over a power-keyed table (dBm): 999 for an empty table; the first value
// for a power at or below the first key, the last at or above the last;
// otherwise the values of the neighbouring keys interpolated linearly,
// truncated toward zero.
int32_t InterpolateValueAtPower(const std::map<double, int32_t>& table, double power);
// Over the same kind of table: 999 when empty; clamped at both ends like
// InterpolateValueAtPower; otherwise the value of the first key at or above
// the power.
int32_t ValueAtOrAbovePower(const std::map<double, int32_t>& table, double power);
