#include "sweep/EscResultDistribution.h"

#include <cmath>
#include <iterator>

#include "sweep/BuilderMessage.h"
#include "sweep/ESCRecordSetters.h"

namespace detail_EscResultDistribution {

bool Result(const std::vector<std::vector<double>>& groups, size_t g, size_t j, size_t k, double& value)
{
    if (g < groups.size() && j < groups[g].size()) {
        value = groups[g][j];
        return true;
    }
    BuilderErrorStream(BuilderMessage("ESC_DistributeTEResults: no tester result for record ", k, " (result group ", g,
                                      ", position ", j, ")"));
    return false;
}

} // namespace detail_EscResultDistribution

void ESC_DistributeTEResults(std::vector<std::vector<double>> groups, sweep& s, uint16_t sweepType)
{
    using namespace EscField;
    using detail_EscResultDistribution::Result;
    const bool refCal = ESC_IsRefCalSweepType(sweepType);
    const bool internalCal = ESC_IsInternalCalSweepType(sweepType);
    const bool freqComp = ESC_IsFreqCompSweepType(sweepType);
    const size_t n = std::min(s.records.size(), s.testerSteps.size());
    size_t g = 0, j = 0;
    bool started = false;
    for (size_t k = 0; k < n; ++k) {
        ESCSweepRecord& r = s.records[k];
        const TesterStepRecord& step = s.testerSteps[k];
        if (started && k > 0 && step.channel != s.testerSteps[k - 1].channel) {
            ++g;
            j = 0;
        }
        if (step.execute == 1)
            started = true;
        if (!started)
            continue;
        if (r.U8(kExpectsTEMeasurement) == 1 && step.execute == 1) {
            double value = 0.0;
            if (refCal) {
                if (Result(groups, g, j, k, value))
                    ESC_SetMeasuredTxPower(r, value * 10.0);
            } else if (internalCal) {
                if (Result(groups, freqComp ? g : 0, j, k, value))
                    r.Set<int16_t>(EscResultField::kInternalCalMeasPower, static_cast<int16_t>(std::trunc(value * 10.0)));
            }
            ++j;
        } else if ((r.U8(EscResultField::kCountInFirstGroup) == 1 && g == 0) ||
                   (freqComp && r.U8(kConfigRadio) == 0 && r.U16(kMeasActionType) != 4) ||
                   (!freqComp && internalCal)) {
            ++j;
        }
    }
}

void ESC_SelectFBRxGainStateForPower(const ESCFBGainCalParams& params, double power, uint16_t& index,
                                     uint32_t& gainState, int scale)
{
    const auto& points = params.GainStateSwptList;
    for (size_t i = 0; i < points.size(); ++i) {
        const double threshold = i < params.GainStateSwptOvrlpThrshldList.size()
                                     ? scale * params.GainStateSwptOvrlpThrshldList[i] + points[i]
                                     : points[i];
        if (power < threshold && i < params.GainStateList.size()) {
            index = static_cast<uint16_t>(i);
            gainState = params.GainStateList[i];
        }
    }
}

void ESC_GetIntCalDependency(std::map<uint16_t, uint16_t>& values, uint16_t sweepType, uint8_t secondSweepPresent,
                             uint16_t& value, uint8_t& isFirst)
{
    if (sweepType == 101 || sweepType == 106) {
        isFirst = 1;
        return;
    }
    isFirst = 0;
    switch (sweepType) {
    case 102:
    case 103: value = values[101]; break;
    case 104: value = values[102]; break;
    case 108: value = values[secondSweepPresent ? 107 : 106]; break;
    case 109: value = values[secondSweepPresent ? 107 : 108]; break;
    default: break;
    }
}

double ESC_InterpolateMap(const std::map<double, double>& table, double x)
{
    if (table.empty())
        return 999.9;
    if (x <= table.begin()->first)
        return table.begin()->second;
    if (x >= table.rbegin()->first)
        return table.rbegin()->second;
    const auto above = table.upper_bound(x);
    const auto below = std::prev(above);
    return below->second + (x - below->first) * (above->second - below->second) / (above->first - below->first);
}
