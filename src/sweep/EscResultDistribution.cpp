#include "sweep/EscResultDistribution.h"

#include <cmath>
#include <iterator>

#include "base/CApplicationException.h"
#include "sweep/BuilderMessage.h"
#include "sweep/CESCParams.h"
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

// The RGI of the record's Tx entry for its first radio device; -1 when the
// device number has no Tx entry.
int32_t FirstDeviceRgi(const ESCSweepRecord& r)
{
    const unsigned d = r.U8(EscField::RadioDevice(0));
    return d < 8 ? r.U8(EscField::TxEntry(d) + EscField::Tx::kRgi) : -1;
}

int16_t PeakMagnitude(const ESCSweepRecord& r, bool alt)
{
    ESCWordPair pair;
    ESC_UnpackWordPair(ESC_FBRxResultIQWord(r, alt), pair);
    return pair.PeakMagnitude;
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

void ESC_ResolveOverlapRecords(CESCParams& params, std::vector<ESCSweepRecord>& records, uint16_t i)
{
    using namespace EscField;
    using namespace detail_EscResultDistribution;
    if (size_t(i) >= params.sweepInfos.size())
        throw CApplicationException("GENERAL_EXCEPTION",
                                    BuilderMessage("ESC_ResolveOverlapRecords: no sweep information for sweep ", i, "."));
    const bool alt = params.sweepInfos[i].FBGainAltResults != 0;
    uint32_t c = 0;
    for (size_t k = 1; k < records.size(); ++k) {
        ESCSweepRecord& cur = records[k];
        ESCSweepRecord& prev = records[k - 1];
        const int32_t rgi = FirstDeviceRgi(cur);
        if (rgi >= 0 && rgi == FirstDeviceRgi(prev)) {
            const uint16_t kind = cur.U16(kSubMode);
            if (cur.U8(kExpectsTEMeasurement) != 1 || kind == 1 || kind == 4 || prev.U8(kConfigRadio) != 0 ||
                prev.U8(kNoOpSegment) != 0)
                continue;
            cur.Set<uint16_t>(kSubMode, 15);
            prev.Set<uint16_t>(kSubMode, 15);
            const int16_t pPrev = PeakMagnitude(prev, alt), pCur = PeakMagnitude(cur, alt);
            const uint8_t sPrev = ESC_FBRxResultState(prev, alt), sCur = ESC_FBRxResultState(cur, alt);
            if (pCur < pPrev) {
                prev.bytes[kExpectsTEMeasurement] = 0;
                c += sCur < sPrev ? 1 : 0;
            } else {
                cur.bytes[kExpectsTEMeasurement] = 0;
                c += sCur > sPrev ? 1 : 0;
            }
            if (c > 0) {
                const bool onCurrent = sCur < sPrev;
                prev.bytes[kExpectsTEMeasurement] = onCurrent ? 0 : 1;
                cur.bytes[kExpectsTEMeasurement] = onCurrent ? 1 : 0;
            }
        } else if (k + 1 >= records.size() || rgi != FirstDeviceRgi(records[k + 1])) {
            c = 0;
        }
    }
}
