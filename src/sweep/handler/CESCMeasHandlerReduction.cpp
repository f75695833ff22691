// Measurement reduction around a linearizer sweep: the pre- and post-sweep
// dispatchers, the cut of a sweep down to its characterized measured RGIs,
// the full-bias post-computation with its distance check, the restore with
// its predictors, and the re-run of a sweep with its full RGI set.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <set>
#include <sstream>

#include "logging/CTimeProfiler.h"
#include "repository/IGlobalRepository.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_CESCMeasHandlerReduction {

enum class Family { None, FullBias, AptBias };

Family FamilyOf(uint16_t type)
{
    switch (type) {
    case 0:
    case 2:
    case 101:
    case 106: return Family::FullBias;
    case 1:
    case 7:
    case 102:
    case 108: return Family::AptBias;
    default: return Family::None;
    }
}

bool RepositoryFlag(const char* key)
{
    IGlobalRepository* repo = GetGlobalRepository();
    return repo != nullptr && repo->HasKey(key) && repo->GetBool(key);
}

unsigned Device(const CESCParams& params) { return params.txDevice & 7u; }

uint8_t PaOf(const ESCSweepRecord& r, unsigned d) { return r.U8(EscRole::PaState(d)); }
uint8_t RgiOf(const ESCSweepRecord& r, unsigned d) { return r.U8(EscRole::Rgi(d)); }
uint32_t IqGainOf(const ESCSweepRecord& r, unsigned d) { return r.U32(EscRole::IqGain(d)); }
uint32_t BiasOf(const ESCSweepRecord& r, unsigned d) { return r.U32(EscRole::PaBias(d)); }
uint8_t HdetAvgOf(const ESCSweepRecord& r, unsigned d) { return r.U8(EscRole::HdetAvg(d)); }
uint16_t HdetFlagsOf(const ESCSweepRecord& r, unsigned d) { return r.U16(EscRole::TxMeasFlags(d)); }
uint16_t HdetOf(const ESCSweepRecord& r, unsigned d) { return r.U16(EscRec::TxMeasRes(d)); }
double PowerDbmOf(const ESCSweepRecord& r) { return ESC_GetMeasuredTxPowerDb10(r) / 10.0; }

bool Measured(const std::vector<ESCSegmentTiming>& segments, size_t k)
{
    return k < segments.size() && segments[k].execute == 1;
}

// The record's power in tenths of a dB, kept like the tester side keeps it:
// the unsigned 16-bit pattern of the signed value.
void StoreDb10(ESCSweepRecord& r, int64_t db10)
{
    ESC_SetMeasuredTxPower(r, double(uint16_t(int16_t(db10))));
}

std::string Num(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string N(unsigned v) { return std::to_string(v); }

// The reference RGIs of an unmeasured RGI: the nearest measured ones below
// and above, or the one end that lies on its side.
struct References {
    uint8_t lo = 0;
    uint8_t hi = 0;
    bool two = false;
};

References ReferencesOf(const CESCMeasHandler::ReducedMeasPoints& points, uint8_t r)
{
    References refs;
    const auto upper = points.upper_bound(r);
    if (upper == points.end()) {
        refs.lo = refs.hi = std::prev(points.end())->first;
    } else if (upper == points.begin()) {
        refs.lo = refs.hi = upper->first;
    } else {
        refs.lo = std::prev(upper)->first;
        refs.hi = upper->first;
        refs.two = true;
    }
    return refs;
}

ReducedRgiBandKey BandKeyOf(const CESCParams& params, const ESCSweepInfo& info)
{
    ReducedRgiBandKey key;
    key.technology = params.technology;
    key.band = info.groups.Common.Band;
    key.device = params.txDevice;
    key.instance = info.groups.Common.Instance;
    return key;
}

uint32_t ChannelOf(const sweep& s) { return s.records.empty() ? 0u : s.records.front().U32(EscRec::kChannels); }

} // namespace detail_CESCMeasHandlerReduction

void CESCMeasHandler::Meas_Reduction_Pre_Sweep_Compute(CESCParams& params, uint16_t index)
{
    using namespace detail_CESCMeasHandlerReduction;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Meas_Reduction_Pre_Sweep_Compute",
                                      esc_handler::kProfileCategory);
    if (!RepositoryFlag("ReducedRgiDataPresent"))
        return;
    esc_handler::CheckIndex(params, index);
    switch (FamilyOf(params.sweeps[index].sweepNumber)) {
    case Family::FullBias:
        RGI_Reduction_Pre_Compute(params, index, MeasReductionKind::FullBias);
        RGI_Reduction_Pre_Compute(params, index, MeasReductionKind::RficFullBias);
        break;
    case Family::AptBias:
        RGI_Reduction_Pre_Compute(params, index, MeasReductionKind::AptBias);
        RGI_Reduction_Pre_Compute(params, index, MeasReductionKind::RficAptBias);
        break;
    case Family::None: break;
    }
}

void CESCMeasHandler::Meas_Reduction_Post_Sweep_Compute(CESCParams& params, uint16_t index)
{
    using namespace detail_CESCMeasHandlerReduction;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Meas_Reduction_Post_Sweep_Compute",
                                      esc_handler::kProfileCategory);
    if (!RepositoryFlag("ReducedRgiDataPresent"))
        return;
    esc_handler::CheckIndex(params, index);
    switch (FamilyOf(params.sweeps[index].sweepNumber)) {
    case Family::FullBias:
        RGI_Reduction_Full_Bias_Post_Compute(params, index);
        RGI_Reduction_Restore_And_Predict(params, index, &CESCMeasHandler::Rfic_Predicted_Power_Compute,
                                          MeasReductionKind::RficFullBias);
        break;
    case Family::AptBias:
        RGI_Reduction_Restore_And_Predict(params, index, &CESCMeasHandler::APT_Predicted_Power_Compute,
                                          MeasReductionKind::AptBias);
        RGI_Reduction_Restore_And_Predict(params, index, &CESCMeasHandler::Rfic_Predicted_Power_Compute,
                                          MeasReductionKind::RficAptBias);
        break;
    case Family::None: break;
    }
}

void CESCMeasHandler::Rfic_Meas_Reduction_Pre_Sweep_Compute(CESCParams& params, uint16_t index)
{
    using namespace detail_CESCMeasHandlerReduction;
    if (!RepositoryFlag("RficReducedRgiDataPresent"))
        return;
    esc_handler::CheckIndex(params, index);
    switch (FamilyOf(params.sweeps[index].sweepNumber)) {
    case Family::FullBias: Rfic_RGI_Reduction_Pre_Compute(params, index, MeasReductionKind::RficFullBias); break;
    case Family::AptBias: Rfic_RGI_Reduction_Pre_Compute(params, index, MeasReductionKind::RficAptBias); break;
    case Family::None: break;
    }
}

void CESCMeasHandler::Rfic_Meas_Reduction_Post_Sweep_Compute(CESCParams& params, uint16_t index)
{
    using namespace detail_CESCMeasHandlerReduction;
    if (!RepositoryFlag("RficReducedRgiDataPresent"))
        return;
    esc_handler::CheckIndex(params, index);
    switch (FamilyOf(params.sweeps[index].sweepNumber)) {
    case Family::FullBias:
        Rfic_RGI_Reduction_Restore_And_Predict(params, index, &CESCMeasHandler::Rfic_Id_Predicted_Power_Compute,
                                               MeasReductionKind::RficFullBias);
        break;
    case Family::AptBias:
        Rfic_RGI_Reduction_Restore_And_Predict(params, index, &CESCMeasHandler::Rfic_Id_Predicted_Power_Compute,
                                               MeasReductionKind::RficAptBias);
        break;
    case Family::None: break;
    }
}

void CESCMeasHandler::RGI_Reduction_Pre_Compute(CESCParams& params, uint16_t index, MeasReductionKind kind)
{
    using namespace detail_CESCMeasHandlerReduction;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::RGI_Reduction_Pre_Compute", esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    ESCSweepInfo& info = params.sweepInfos[index];
    const ReducedRgiBandKey key = BandKeyOf(params, info);
    const uint32_t channel = ChannelOf(s);
    ReducedRgiData& store = ReducedRgiData::GetInstance();
    if (!store.HasKindData(kind, key, channel))
        return;

    ESCLinSweepParams& lin = info.groups.LinSweep;
    if (lin.PaStateList.size() != lin.RgiList.size())
        Fail("PA State list has " + std::to_string(lin.PaStateList.size()) + " entries, but list of RGI lists has " +
             std::to_string(lin.RgiList.size()) + " entries. They should be of the same length.");
    for (size_t i = 0; i < lin.PaStateList.size(); ++i)
        store.SetFullRgiList(kind, key, channel, lin.PaStateList[i], lin.RgiList[i]);

    std::map<uint8_t, std::set<uint8_t>> measuredSet;
    for (size_t i = 0; i < lin.PaStateList.size(); ++i) {
        const uint8_t pa = lin.PaStateList[i];
        std::vector<uint8_t> meas;
        if (!store.GetMeasRgiList(kind, key, channel, pa, meas))
            continue;
        const std::string head = "Full bias measurement reduction data found for PA State " + N(pa) + " in tech " +
                                 std::to_string(key.technology) + " band " + N(key.band) + " channel " +
                                 N(channel) + ", despite the fact that it is an XPT";
        if (pa == info.groups.XptSwp1.PaState)
            Fail(head + " PA State.");
        if (pa == info.groups.XptSwp2.EptPaState)
            Fail(head + " EPT PA State.");
        if (pa == info.groups.XptSwp2.EtPaState)
            Fail(head + " ET PA State.");
        lin.RgiList[i] = meas;
        measuredSet[pa] = std::set<uint8_t>(meas.begin(), meas.end());
    }

    store.SetStoredRecords(kind, key, channel, s.records);
    store.SetStoredTeSegments(kind, key, channel, s.testerSteps);
    if (s.records.size() != s.testerSteps.size())
        Fail("Sweep record vector has " + std::to_string(s.records.size()) + " records, but TE record vector has " +
             std::to_string(s.testerSteps.size()) + " records. The vectors should be of equal length.");

    const unsigned d = Device(params);
    RecordList records;
    SegmentList segments;
    bool dropNext = false;
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        const ESCSegmentTiming& t = s.testerSteps[k];
        const uint8_t pa = PaOf(r, d);
        const uint8_t rgi = RgiOf(r, d);
        if (dropNext) {
            dropNext = false;
            // The HDET segment that followed a dropped Tx segment.
            if (pa == 255 && t.execute == 1 && rgi == 0)
                continue;
        }
        const auto set = measuredSet.find(pa);
        const bool keep = t.execute != 1 || pa == 255 || rgi == 0 || set == measuredSet.end() ||
                          set->second.count(rgi) != 0;
        if (keep) {
            records.push_back(r);
            segments.push_back(t);
        } else {
            dropNext = true;
        }
    }
    s.records = std::move(records);
    s.testerSteps = std::move(segments);
}

void CESCMeasHandler::RGI_Reduction_Full_Bias_Post_Compute(CESCParams& params, uint16_t index)
{
    using namespace detail_CESCMeasHandlerReduction;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::RGI_Reduction_Full_Bias_Post_Compute",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const ReducedRgiBandKey key = BandKeyOf(params, params.sweepInfos[index]);
    const uint32_t channel = ChannelOf(params.sweeps[index]);
    ReducedRgiData& store = ReducedRgiData::GetInstance();
    if (store.HasKindData(MeasReductionKind::FullBias, key, channel)) {
        WriteDebug("Performing RGI Reduction full-bias sweep post-compute.");
        HdetReadings measured;
        HdetFits firstOrder, secondOrder;
        RGI_Reduction_Collect_HDET_Points(params, index, measured, firstOrder, secondOrder);
        RGI_Reduction_Restore_And_Predict(params, index, &CESCMeasHandler::Full_Bias_Predicted_Power_Compute,
                                          MeasReductionKind::FullBias);
        RGI_Reduction_HDET_Compute(params, index, measured, firstOrder, secondOrder);
    }

    const sweep& s = params.sweeps[index];
    const unsigned d = Device(params);
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        const uint8_t pa = PaOf(r, d);
        if (pa == 255 || !Measured(s.testerSteps, k))
            continue;
        const uint8_t rgi = RgiOf(r, d);
        RgiPowerMap powers;
        if (store.GetMeasuredPowers(MeasReductionKind::FullBias, key, channel, pa, powers) &&
            powers.count(rgi) != 0 && HdetAvgOf(r, d) == 0)
            continue;
        store.SetMeasuredPower(MeasReductionKind::FullBias, key, channel, pa, rgi, PowerDbmOf(r));
    }

    std::string text;
    bool exceeds = false;
    try {
        exceeds = store.ExceedsDistanceLimit(MeasReductionKind::FullBias, key, channel, &text);
    } catch (const CApplicationException&) {
        WriteError(text);
        throw;
    }
    if (exceeds) {
        RecordList records = params.sweeps[index].records;
        SegmentList segments = params.sweeps[index].testerSteps;
        Rerun_Sweep_With_Full_RGI_Set(params, index, records, segments);
        // Later APT sweeps predict from these powers: the re-run's
        // measurements replace the rejected predictions.
        const sweep& again = params.sweeps[index];
        for (size_t k = 0; k < again.records.size(); ++k) {
            const ESCSweepRecord& r = again.records[k];
            if (PaOf(r, d) != 255 && Measured(again.testerSteps, k))
                store.SetMeasuredPower(MeasReductionKind::FullBias, key, channel, PaOf(r, d), RgiOf(r, d),
                                       PowerDbmOf(r));
        }
    }
}

void CESCMeasHandler::RGI_Reduction_Restore_And_Predict(CESCParams& params, uint16_t index,
                                                        BandKeyedPredictor predictor, MeasReductionKind kind)
{
    using namespace detail_CESCMeasHandlerReduction;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::RGI_Reduction_Restore_And_Predict",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    ESCSweepInfo& info = params.sweepInfos[index];
    const ReducedRgiBandKey key = BandKeyOf(params, info);
    const uint32_t channel = ChannelOf(s);
    ReducedRgiData& store = ReducedRgiData::GetInstance();
    if (!store.HasKindData(kind, key, channel))
        return;
    const unsigned d = Device(params);

    // The measured points of the reduced sweep; a record that read HDET
    // replaces an earlier point of its RGI.
    std::map<uint8_t, std::map<uint32_t, ReducedMeasPoints>> points;
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        const uint8_t pa = PaOf(r, d);
        if (pa == 255 || !Measured(s.testerSteps, k))
            continue;
        ReducedMeasPoints& byRgi = points[pa][IqGainOf(r, d)];
        const uint8_t rgi = RgiOf(r, d);
        if (byRgi.count(rgi) == 0 || HdetAvgOf(r, d) != 0)
            byRgi[rgi] = ReducedMeasPoint{PowerDbmOf(r), BiasOf(r, d), HdetOf(r, d)};
    }

    SegmentList segments;
    if (!store.GetStoredTeSegments(kind, key, channel, segments))
        Fail("Cannot find stored TE records.");
    RecordList stored;
    store.GetStoredRecords(kind, key, channel, stored);
    s.testerSteps = segments;

    const ReducedMeasPoints none;
    for (size_t i = 0; i < stored.size(); ++i) {
        const uint8_t pa = PaOf(stored[i], d);
        if (pa == 255 || !Measured(segments, i))
            continue;
        const ReducedMeasPoints* pts = &none;
        const auto byPa = points.find(pa);
        if (byPa != points.end()) {
            const auto byIq = byPa->second.find(IqGainOf(stored[i], d));
            if (byIq != byPa->second.end())
                pts = &byIq->second;
        }
        (this->*predictor)(kind, *pts, RgiOf(stored[i], d), stored[i], key, channel, pa);
    }

    // An HDET segment carries the Tx settings and results of the Tx segment
    // before it.
    s.records.clear();
    for (size_t i = 0; i < stored.size(); ++i) {
        ESCSweepRecord& r = stored[i];
        if (i >= 1 && (HdetFlagsOf(r, d) & 3u) != 0 && PaOf(r, d) == 255 && RgiOf(r, d) == 0 &&
            RgiOf(stored[i - 1], d) != 0 && PaOf(stored[i - 1], d) != 255) {
            const ESCSweepRecord& prev = stored[i - 1];
            std::memcpy(r.bytes.data() + EscRec::TxOverrideEntry(d), prev.bytes.data() + EscRec::TxOverrideEntry(d),
                        EscRec::kTxOverrideEntry);
            ESC_SetMeasuredTxPower(r, ESC_GetMeasuredTxPowerRaw(prev));
            r.Set<uint16_t>(EscRec::TxMeasRes(d), HdetOf(prev, d));
        }
        s.records.push_back(r);
    }

    ESCLinSweepParams& lin = info.groups.LinSweep;
    for (size_t j = 0; j < lin.PaStateList.size() && j < lin.RgiList.size(); ++j) {
        std::vector<uint8_t> full;
        if (store.GetFullRgiList(kind, key, channel, lin.PaStateList[j], full) && full.size() > lin.RgiList[j].size())
            lin.RgiList[j] = full;
    }
}

void CESCMeasHandler::Full_Bias_Predicted_Power_Compute(MeasReductionKind, const ReducedMeasPoints& points,
                                                        uint8_t rgi, ESCSweepRecord& record,
                                                        const ReducedRgiBandKey& key, uint32_t channel,
                                                        uint8_t paState)
{
    using namespace detail_CESCMeasHandlerReduction;
    const auto at = points.find(rgi);
    if (at != points.end()) {
        StoreDb10(record, int64_t(std::floor(at->second.power * 10.0 + 0.5)));
        return;
    }
    const std::string head = "Full Bias RGI Reduction Post-Sweep Compute Error: ";
    RgiPowerMap charTable;
    if (!ReducedRgiData::GetInstance().GetCharPwrTable(MeasReductionKind::FullBias, key, channel, paState,
                                                      charTable))
        Fail(head + "No characterized data exists for PA State: " + N(paState) + " RGI: " + N(rgi));
    if (points.empty())
        Fail(head + "No RGIs with measured power data exist for PA State: " + N(paState));
    const References refs = ReferencesOf(points, rgi);
    auto charAt = [&](uint8_t r) {
        const auto it = charTable.find(r);
        if (it == charTable.end())
            Fail(head + "Needed characterized power does not exist for PA State: " + N(paState) + " RGI: " + N(r));
        return it->second;
    };
    const double cr = charAt(rgi);
    const double oHi = points.at(refs.hi).power - charAt(refs.hi);
    const double oLo = points.at(refs.lo).power - charAt(refs.lo);
    double offset = oLo;
    if (refs.two)
        offset = oLo + (oHi - oLo) * double(rgi - refs.lo) / double(refs.hi - refs.lo);
    StoreDb10(record, int64_t(std::floor((cr + offset) * 10.0 + 0.5)));
}

void CESCMeasHandler::APT_Predicted_Power_Compute(MeasReductionKind, const ReducedMeasPoints& points, uint8_t rgi,
                                                  ESCSweepRecord& record, const ReducedRgiBandKey& key,
                                                  uint32_t channel, uint8_t paState)
{
    using namespace detail_CESCMeasHandlerReduction;
    const auto at = points.find(rgi);
    if (at != points.end()) {
        StoreDb10(record, int64_t(std::floor(at->second.power * 10.0 + 0.5)));
        return;
    }
    ReducedRgiData& store = ReducedRgiData::GetInstance();
    const std::string tail = " measurement reduction post-sweep on PA State " + N(paState);
    RgiPowerMap fullBias;
    if (!store.GetMeasuredPowers(MeasReductionKind::FullBias, key, channel, paState, fullBias))
        Fail("Cannot find needed completed full bias power data for APT " + tail);
    std::map<double, double> aptChar;
    if (!store.GetAptCharPwrTable(MeasReductionKind::AptBias, key, channel, paState, aptChar))
        Fail("Cannot find needed completed full bias power vs APT bias power char data for APT " + tail);
    if (fullBias.count(rgi) == 0)
        Fail("Cannot find needed completed full bias power for APT " + tail + " RGI " + N(rgi));
    if (points.empty())
        Fail("APT RGI Reduction Post-Sweep Compute Error: No RGIs with measured power data exist for PA State: " +
             N(paState));
    const References refs = ReferencesOf(points, rgi);
    auto charAt = [&](uint8_t r) {
        const auto it = fullBias.find(r);
        if (it == fullBias.end())
            Fail("Needed full bias power measurement (or prediction) for PA State " + N(paState) + " RGI " + N(r) +
                 " needed to calculate APT power at RGI " + N(rgi) + ", but not found.");
        return Char_APT_Power_From_Full_Bias_Power(aptChar, it->second);
    };
    const double cr = charAt(rgi);
    const double oHi = points.at(refs.hi).power - charAt(refs.hi);
    const double oLo = points.at(refs.lo).power - charAt(refs.lo);
    double offset = oLo;
    if (refs.two)
        offset = oLo + (oHi - oLo) * double(rgi - refs.lo) / double(refs.hi - refs.lo);
    StoreDb10(record, int64_t(std::floor((cr + offset) * 10.0 + 0.5)));
}

void CESCMeasHandler::Rfic_Predicted_Power_Compute(MeasReductionKind kind, const ReducedMeasPoints& points,
                                                   uint8_t rgi, ESCSweepRecord& record, const ReducedRgiBandKey& key,
                                                   uint32_t channel, uint8_t paState)
{
    using namespace detail_CESCMeasHandlerReduction;
    const unsigned d = key.device & 7u;
    const auto at = points.find(rgi);
    if (at != points.end()) {
        StoreDb10(record, int64_t(std::trunc(at->second.power * 10.0 + 0.5)));
        record.Set<uint32_t>(EscRole::PaBias(d), at->second.bias);
        record.Set<uint16_t>(EscRec::TxMeasRes(d), at->second.hdet);
        return;
    }
    ReducedRgiData& store = ReducedRgiData::GetInstance();
    RgiRange range;
    if (!store.FindRgiRange(kind, key, channel, paState, rgi, range))
        Fail("No RFIC RGI Range found for for PA State: " + N(paState) + " RGI: " + N(rgi));
    const uint8_t m = range.measured;
    const auto mp = points.find(m);
    if (mp == points.end())
        Fail("No RFIC measured power found for needed RGI: " + N(m) + " in PA State: " + N(paState));
    RgiPowerMap charTable;
    if (!store.GetCharPwrTable(kind, key, channel, paState, charTable))
        Fail("Needed RFIC char powers for PA State: " + N(paState) + " not found.");
    auto charAt = [&](uint8_t r) {
        const auto it = charTable.find(r);
        if (it == charTable.end())
            Fail("Needed RFIC char powers for PA State: " + N(paState) + " RGI: " + N(r) + " not found.");
        return it->second;
    };
    const double cr = charAt(rgi);
    const double cm = charAt(m);
    const double p = mp->second.power - cm + cr;
    StoreDb10(record, int64_t(std::trunc(p * 10.0 + 0.5)));
    record.Set<uint32_t>(EscRole::PaBias(d), mp->second.bias);
    record.Set<uint16_t>(EscRec::TxMeasRes(d), 0);
    record.Set<uint8_t>(EscRole::HdetAvg(d), 0);
}

double CESCMeasHandler::Char_APT_Power_From_Full_Bias_Power(const std::map<double, double>& aptChar,
                                                            double fullBiasPower)
{
    using namespace detail_CESCMeasHandlerReduction;
    const std::string head = "Cannot compute char APT power for full bias power: " + Num(fullBiasPower);
    if (aptChar.empty())
        Fail(head + ". Char powers map is empty.");
    const auto exact = aptChar.find(fullBiasPower);
    if (exact != aptChar.end())
        return exact->second;
    if (aptChar.size() == 1)
        Fail(head + ". Char powers map has 1 entries, but needs at least two.");
    auto upper = aptChar.upper_bound(fullBiasPower);
    if (upper == aptChar.begin())
        ++upper;
    else if (upper == aptChar.end())
        --upper;
    const auto lower = std::prev(upper);
    const double x0 = lower->first, y0 = lower->second, x1 = upper->first, y1 = upper->second;
    return y0 + (y1 - y0) * (fullBiasPower - x0) / (x1 - x0);
}

void CESCMeasHandler::Rerun_Sweep_With_Full_RGI_Set(CESCParams& params, uint16_t index, RecordList& fullRecords,
                                                    SegmentList& fullSegments)
{
    using namespace detail_CESCMeasHandlerReduction;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Rerun_Sweep_With_Full_RGI_Set",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    WriteDebug("Reduced RGI sweep failed. Re-running sweep with full RGI set.");
    params.sweeps[index].records = fullRecords;
    params.sweeps[index].testerSteps = fullSegments;
    Cfg_And_Execute_Measurements(params, index);
    Wait_For_Sweep_To_Complete(params, index);
    TE_Fetch_Sweep_Results(params, index);
    UUT_Fetch_Sweep_Results(params, index);

    // The post-sweep computations once more, without the reduction itself;
    // the list comes back up to and including its first reduction code.
    std::vector<uint16_t>& list = params.sweepInfos[index].groups.Compute.PostSweepComputeList;
    const std::vector<uint16_t> saved = list;
    list.erase(std::remove(list.begin(), list.end(), uint16_t(9)), list.end());
    auto restore = [&] {
        std::vector<uint16_t>& after = params.sweepInfos[index].groups.Compute.PostSweepComputeList;
        after.clear();
        for (uint16_t code : saved) {
            after.push_back(code);
            if (code == 9)
                break;
        }
    };
    try {
        PostSweepCompute(params, index);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}
