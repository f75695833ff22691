// HDET readings of a restored reduced full-bias sweep: the measured readings
// are kept, the RGIs of the second-order and first-order regions (between
// the characterized floor, second-order maximum and saturated RGIs) come
// from least-squares fits of HDET against output amplitude, and the RGIs
// below the floor or in saturation from their measured neighbours.
#include <cmath>
#include <iterator>
#include <string>

#include "logging/CTimeProfiler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_CESCMeasHandlerReductionHdet {

struct Limits {
    double floor = 0.0;        // F: lowest RGI of the second-order region
    double secondMax = 0.0;    // S: highest RGI of the second-order region
    double saturated = 0.0;    // T: first RGI of the saturated region
};

bool ReadLimits(const ReducedRgiBandKey& key, uint32_t channel, uint8_t pa, Limits& out)
{
    const ReducedRgiData& store = ReducedRgiData::GetInstance();
    return store.GetReductionLimit(MeasReductionKind::FullBias, key, channel, pa, ReductionLimit::HDETFloorRGI,
                                   out.floor) &&
           store.GetReductionLimit(MeasReductionKind::FullBias, key, channel, pa,
                                   ReductionLimit::HDETSecondOrderMaxRGI, out.secondMax) &&
           store.GetReductionLimit(MeasReductionKind::FullBias, key, channel, pa, ReductionLimit::HDETSaturatedRGI,
                                   out.saturated);
}

bool InFirstOrder(const Limits& l, double r) { return l.secondMax < r && r < l.saturated; }
bool InSecondOrder(const Limits& l, double r) { return l.floor <= r && r <= l.secondMax; }

// The output amplitude of the record's power.
double Amplitude(const ESCSweepRecord& r) { return std::pow(10.0, (ESC_GetMeasuredTxPowerDb10(r) / 10.0) / 20.0); }

uint16_t ClampReading(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v > 65535.0)
        return 65535;
    return uint16_t(v);
}

// One record that reads HDET: PA state set, tester-measured, averages set.
bool IsHdetRecord(const sweep& s, size_t k, unsigned d)
{
    const ESCSweepRecord& r = s.records[k];
    return r.U8(EscRole::PaState(d)) != 255 && k < s.testerSteps.size() && s.testerSteps[k].execute == 1 &&
           r.U8(EscRole::HdetAvg(d)) != 0;
}

ReducedRgiBandKey KeyOf(const CESCParams& params, const ESCSweepInfo& info)
{
    ReducedRgiBandKey key;
    key.technology = params.technology;
    key.band = info.groups.Common.Band;
    key.device = params.txDevice;
    key.instance = info.groups.Common.Instance;
    return key;
}

} // namespace detail_CESCMeasHandlerReductionHdet

void CESCMeasHandler::RGI_Reduction_Collect_HDET_Points(CESCParams& params, uint16_t index, HdetReadings& measured,
                                                        HdetFits& firstOrder, HdetFits& secondOrder)
{
    using namespace detail_CESCMeasHandlerReductionHdet;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::RGI_Reduction_Collect_HDET_Points",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const sweep& s = params.sweeps[index];
    const ReducedRgiBandKey key = KeyOf(params, params.sweepInfos[index]);
    const uint32_t channel = s.records.empty() ? 0u : s.records.front().U32(EscRec::kChannels);
    const unsigned d = params.txDevice & 7u;
    for (size_t k = 0; k < s.records.size(); ++k) {
        if (!IsHdetRecord(s, k, d))
            continue;
        const ESCSweepRecord& r = s.records[k];
        const uint8_t pa = r.U8(EscRole::PaState(d));
        const uint8_t rgi = r.U8(EscRole::Rgi(d));
        const uint32_t iq = r.U32(EscRole::IqGain(d));
        const uint16_t h = r.U16(EscRec::TxMeasRes(d));
        measured[pa][iq][rgi] = h;
        Limits limits;
        if (!ReadLimits(key, channel, pa, limits))
            continue;
        const double x = Amplitude(r);
        if (InFirstOrder(limits, rgi))
            firstOrder[pa][iq].AddPoint(x, h);
        else if (InSecondOrder(limits, rgi))
            secondOrder[pa][iq].AddPoint(x, h);
    }
}

void CESCMeasHandler::RGI_Reduction_HDET_Compute(CESCParams& params, uint16_t index, HdetReadings& measured,
                                                 HdetFits& firstOrder, HdetFits& secondOrder)
{
    using namespace detail_CESCMeasHandlerReductionHdet;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::RGI_Reduction_HDET_Compute", esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    const ReducedRgiBandKey key = KeyOf(params, params.sweepInfos[index]);
    const uint32_t channel = s.records.empty() ? 0u : s.records.front().U32(EscRec::kChannels);
    const unsigned d = params.txDevice & 7u;

    for (auto& [pa, byIq] : firstOrder)
        for (auto& [iq, fit] : byIq)
            fit.UpdateCoefficients();
    for (auto& [pa, byIq] : secondOrder)
        for (auto& [iq, fit] : byIq)
            fit.UpdateCoefficients();

    const std::string lacking = "Lacking necessary floor RGI/second order max RGI/saturated RGI for computing HDET "
                                "on PA State ";
    // The fit of (PA state, IQ gain) at x; false when it cannot answer.
    auto evaluate = [](HdetFits& fits, uint8_t pa, uint32_t iq, double x, bool first, double& y) {
        const auto byPa = fits.find(pa);
        if (byPa == fits.end())
            return false;
        const auto fit = byPa->second.find(iq);
        if (fit == byPa->second.end())
            return false;
        try {
            y = first ? fit->second.GetFirstOrderY(x) : fit->second.GetSecondOrderY(x);
        } catch (TRUX_CalDataManager_Exception* e) {
            delete e;
            return false;
        }
        return true;
    };

    // First pass: measured readings back, fitted regions computed.
    for (size_t k = 0; k < s.records.size(); ++k) {
        if (!IsHdetRecord(s, k, d))
            continue;
        ESCSweepRecord& r = s.records[k];
        const uint8_t pa = r.U8(EscRole::PaState(d));
        const uint8_t rgi = r.U8(EscRole::Rgi(d));
        const uint32_t iq = r.U32(EscRole::IqGain(d));
        const auto byPa = measured.find(pa);
        if (byPa == measured.end())
            continue;
        const auto byIq = byPa->second.find(iq);
        if (byIq == byPa->second.end())
            continue;
        const auto reading = byIq->second.find(rgi);
        if (reading != byIq->second.end()) {
            r.Set<uint16_t>(EscRec::TxMeasRes(d), reading->second);
            continue;
        }
        Limits limits;
        if (!ReadLimits(key, channel, pa, limits))
            Fail(lacking + std::to_string(pa) + ".");
        const double x = Amplitude(r);
        double y = 0.0;
        if (InFirstOrder(limits, rgi)) {
            if (!evaluate(firstOrder, pa, iq, x, true, y))
                Fail("Lacking the needed two RGI measurement points to compute HDET in the first-order region of PA "
                     "State " +
                     std::to_string(pa));
        } else if (InSecondOrder(limits, rgi)) {
            if (!evaluate(secondOrder, pa, iq, x, false, y))
                Fail("Lacking the needed three RGI measurement points to compute HDET in the second-order region "
                     "of PA State " +
                     std::to_string(pa));
        } else {
            continue;
        }
        const uint16_t hdet = ClampReading(std::floor(y));
        r.Set<uint16_t>(EscRec::TxMeasRes(d), hdet);
        byIq->second[rgi] = hdet;
    }

    // Second pass: below the floor and in saturation from the neighbours.
    for (size_t k = 0; k < s.records.size(); ++k) {
        if (!IsHdetRecord(s, k, d))
            continue;
        ESCSweepRecord& r = s.records[k];
        const uint8_t pa = r.U8(EscRole::PaState(d));
        const uint8_t rgi = r.U8(EscRole::Rgi(d));
        const uint32_t iq = r.U32(EscRole::IqGain(d));
        const auto byPa = measured.find(pa);
        if (byPa == measured.end())
            continue;
        const auto byIq = byPa->second.find(iq);
        if (byIq == byPa->second.end() || byIq->second.count(rgi) != 0)
            continue;
        Limits limits;
        if (!ReadLimits(key, channel, pa, limits))
            Fail(lacking + std::to_string(pa) + ".");
        if (InSecondOrder(limits, rgi) || InFirstOrder(limits, rgi))
            continue;
        if (limits.floor > limits.secondMax || limits.secondMax > limits.saturated)
            Fail("Floor RGI, second order max RGI, and saturated RGI are ordered incorrectly in char file for "
                 "computing HDET on PA State " +
                 std::to_string(pa) + ".");
        const std::map<uint8_t, uint16_t>& readings = byIq->second;
        if (readings.empty())
            continue;
        const auto e = readings.upper_bound(rgi);
        double hdet = 0.0;
        if (e == readings.end()) {
            // Nothing above: the highest reading below (saturated region,
            // and likewise below the floor when every reading lies lower).
            hdet = std::prev(e)->second;
        } else if (e == readings.begin()) {
            hdet = e->second;
        } else {
            const auto g = std::prev(e);
            hdet = std::floor(double(g->second) + (double(e->second) - double(g->second)) *
                                                      double(rgi - g->first) / double(e->first - g->first) +
                              0.5);
        }
        r.Set<uint16_t>(EscRec::TxMeasRes(d), ClampReading(hdet));
    }
}
