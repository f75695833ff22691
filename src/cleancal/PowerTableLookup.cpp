#include "cleancal/PowerTableLookup.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "phonelib/caldata/TRUX_2DVECTOR.h"

void PowerTable_LookupGain(const std::map<double, int32_t>& table, double targetPower, int32_t& outPdm,
                           int32_t limitA, int32_t limitB) {
    TRUX_NamedVector<double> powers;
    TRUX_NamedVector<int32_t> pdms;
    for (const auto& [power, pdm] : table) {
        powers.values.push_back(power);
        pdms.values.push_back(pdm);
    }
    outPdm = TRUX_2DVECTOR<double, int32_t>(&powers, &pdms).InterpolateClamped(targetPower, limitA, limitB);
}

int32_t InterpolateReadingAtPower(const std::vector<double>& powers, const std::vector<int32_t>& readings,
                                  double power, int32_t boundA, int32_t boundB)
{
    if (powers.empty() || powers.size() != readings.size())
        return 0;
    // Sorted by power; a power given twice keeps its first reading.
    std::map<double, int32_t> table;
    for (size_t k = 0; k < powers.size(); ++k)
        table.emplace(powers[k], readings[k]);
    double value = 0.0;
    const auto exact = table.find(power);
    if (table.size() == 1) {
        value = table.begin()->second;
    } else if (exact != table.end()) {
        value = exact->second;
    } else {
        auto upper = table.upper_bound(power);
        if (upper == table.begin())
            ++upper;
        else if (upper == table.end())
            --upper;
        const auto lower = std::prev(upper);
        value = lower->second + (double(upper->second) - lower->second) * (power - lower->first) /
                                    (upper->first - lower->first);
    }
    const double lo = std::min(boundA, boundB), hi = std::max(boundA, boundB);
    return int32_t(std::clamp(std::trunc(value), lo, hi));
}
