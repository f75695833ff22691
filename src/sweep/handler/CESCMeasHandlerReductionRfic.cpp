// Measurement reduction from RFIC characterization: the phone names its
// transceiver chip and the Tx LUT index of each PA state; the chip-keyed
// store gives the measured RGIs, the RGI ranges each measured RGI stands for
// and the characterized powers. The sweep is cut to the measured RGIs (one
// record kept per range whose measured RGI the sweep lacks), restored after
// it ran and its unmeasured powers and HDET readings predicted.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "cleancal/PowerTableLookup.h"
#include "logging/CTimeProfiler.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_CESCMeasHandlerReductionRfic {

constexpr size_t kIntCalFloats = 4262;      // five 32-bit floating values
constexpr size_t kIntCalFloatsSize = 20;
constexpr size_t kIntCalFbState = 4275;     // uint8
constexpr size_t kIntCalResult = 4282;      // uint16, first of an 11-byte block
constexpr size_t kIntCalResultSize = 11;
constexpr size_t kIntCalFbrxPower = 4284;   // int16, tenths of a dB

unsigned Device(const CESCParams& params) { return params.txDevice & 7u; }
uint8_t PaOf(const ESCSweepRecord& r, unsigned d) { return r.U8(EscRole::PaState(d)); }
uint8_t RgiOf(const ESCSweepRecord& r, unsigned d) { return r.U8(EscRole::Rgi(d)); }
uint16_t HdetFlagsOf(const ESCSweepRecord& r, unsigned d) { return r.U16(EscRole::TxMeasFlags(d)); }
size_t LpmHdetAt(unsigned d) { return EscRec::TxMeasRes(d) + 2; }
bool TesterMeasures(const ESCSweepRecord& r) { return r.U8(EscRec::kResultsValid) == 1; }

bool Measured(const std::vector<ESCSegmentTiming>& segments, size_t k)
{
    return k < segments.size() && segments[k].execute == 1;
}

std::string LookupFailText(const RficChipKey& chip, const std::vector<uint16_t>& luts)
{
    std::string text = "Rfic measurement reduction data do not exists for mfg_id " + std::to_string(chip.mfgId) +
                       " product_id " + std::to_string(chip.productId) + " revision_id " +
                       std::to_string(chip.revisionId) + " lutIndexes";
    for (uint16_t lut : luts)
        text += " " + std::to_string(lut);
    return text + "." + " Please check the CASPO spreadsheet params.";
}

std::string ChipText(const RficChipKey& chip, uint16_t lut)
{
    return "mfg id: " + std::to_string(chip.mfgId) + " product_id: " + std::to_string(chip.productId) +
           " Revision_id: " + std::to_string(chip.revisionId) + " LUT Index: " + std::to_string(lut);
}

// The chip and the LUT index of each PA state position of the sweep.
struct RficChipLuts {
    RficChipKey chip;
    std::vector<uint16_t> luts;
    std::map<uint8_t, uint16_t> lutOf;  // first occurrence of each PA state
};

// Asks the phone; `fail` raises the handler's error.
template <class Fail, class Debug>
RficChipLuts LookUp(const CESCParams& params, const ESCSweepInfo& info, MeasReductionKind kind, Fail&& fail,
                    Debug&& debug)
{
    RficChipLuts out;
    std::string text;
    const std::vector<uint8_t>& paStates = info.groups.LinSweep.PaStateList;
    const bool ok = RficMeasReductionData::GetInstance().Lookup(
        kind, SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1), params.txDevice, params.rfMode, 0,
        paStates, out.chip, out.luts, text);
    debug(text);
    if (!ok)
        fail(LookupFailText(out.chip, out.luts));
    for (size_t i = 0; i < paStates.size() && i < out.luts.size(); ++i)
        out.lutOf.emplace(paStates[i], out.luts[i]);
    return out;
}

} // namespace detail_CESCMeasHandlerReductionRfic

void CESCMeasHandler::Rfic_RGI_Reduction_Pre_Compute(CESCParams& params, uint16_t index, MeasReductionKind kind)
{
    using namespace detail_CESCMeasHandlerReductionRfic;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Rfic_RGI_Reduction_Pre_Compute",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    ESCSweepInfo& info = params.sweepInfos[index];
    ESCLinSweepParams& lin = info.groups.LinSweep;
    const unsigned d = Device(params);
    const bool intCal = ESC_IsInternalCalLinearizerSweepType(s.sweepNumber);
    const uint32_t channel = s.records.empty() ? 0u : s.records.front().U32(EscRec::kChannels);
    RficMeasReductionData& store = RficMeasReductionData::GetInstance();
    const RficChipLuts found = LookUp(
        params, info, kind, [&](const std::string& t) { Fail(t); }, [&](const std::string& t) { WriteDebug(t); });

    if (lin.PaStateList.size() != lin.RgiList.size())
        Fail("PA State list has " + std::to_string(lin.PaStateList.size()) + " entries, but list of RGI lists has " +
             std::to_string(lin.RgiList.size()) + " entries. They should be of the same length.");

    std::map<uint8_t, uint8_t> lowestHdetRgi;
    std::map<uint8_t, std::vector<std::pair<uint8_t, uint32_t>>> fbStates;  // (highest RGI, FB state)
    std::map<uint8_t, uint16_t> lutOfPa;
    std::map<uint8_t, std::vector<uint8_t>> fullOf;
    for (size_t i = 0; i < lin.PaStateList.size(); ++i) {
        const uint8_t pa = lin.PaStateList[i];
        const uint16_t lut = i < found.luts.size() ? found.luts[i] : 0;
        const std::vector<uint8_t> list = lin.RgiList[i];
        const bool hdet = (i < lin.HdetAvgsList.size() && lin.HdetAvgsList[i] > 0) ||
                          (i < lin.LpmHdetAvgsList.size() && lin.LpmHdetAvgsList[i] > 0);
        if (hdet && !list.empty()) {
            const auto it = lowestHdetRgi.find(pa);
            const uint8_t before = it == lowestHdetRgi.end() ? 255 : it->second;
            lowestHdetRgi[pa] = std::min(before, *std::min_element(list.begin(), list.end()));
        }
        if (intCal && !list.empty())
            fbStates[pa].emplace_back(*std::max_element(list.begin(), list.end()),
                                      i < info.groups.RefCal.FBStateList.size() ? info.groups.RefCal.FBStateList[i]
                                                                               : 0u);
        if (lutOfPa.count(pa) == 0) {
            lutOfPa[pa] = lut;
            store.SetFullRgiList(kind, found.chip, lut, list);
            fullOf[pa] = list;
        } else {
            std::vector<uint8_t> joined;
            if (store.GetFullRgiList(kind, found.chip, lut, joined)) {
                joined.insert(joined.end(), list.begin(), list.end());
                store.SetFullRgiList(kind, found.chip, lut, joined);
                fullOf[pa] = joined;
            }
        }
    }

    std::map<uint8_t, std::set<uint8_t>> measuredSet;
    for (size_t i = 0; i < lin.PaStateList.size() && i < found.luts.size(); ++i) {
        const uint8_t pa = lin.PaStateList[i];
        std::vector<uint8_t> meas;
        if (!store.GetMeasRgiList(kind, found.chip, found.luts[i], meas))
            continue;
        if (s.sweepNumber == 2) {
            const std::string head = "Full bias measurement reduction data found for PA State " +
                                     std::to_string(pa) + " in tech " + std::to_string(params.technology) +
                                     " band " + std::to_string(info.groups.Common.Band) + " channel " +
                                     std::to_string(channel) + ", despite the fact that it is an XPT";
            if (pa == info.groups.XptSwp2.EptPaState)
                Fail(head + " EPT PA State.");
            if (pa == info.groups.XptSwp2.EtPaState)
                Fail(head + " ET PA State.");
        }
        lin.RgiList[i] = meas;
        measuredSet[pa] = std::set<uint8_t>(meas.begin(), meas.end());
    }

    // The low-power threshold RGI of an internal-cal linearizer sweep must be
    // measured, or move up to the next measured RGI.
    if (intCal) {
        ESCRefCalParams& ref = info.groups.RefCal;
        if (index == 0) {
            SavedLowPowerThresholdRgi = int32_t(ref.LowPowerThresholdRgi);
            SavedLowPowerThresholdRgiSet = true;
        }
        auto refText = [&](uint32_t pa, uint32_t rgi) {
            return "Reference data not found for Channel: " + std::to_string(channel) + " PA State: " +
                   std::to_string(pa) + " RGI: " + std::to_string(rgi) + " Please add/check the reference data for RGI: " +
                   std::to_string(rgi) +
                   " in REFCAL Params and update Low_Power_Threshold_RGI in cal params and REFCAL params to this RGI";
        };
        const uint32_t saved = uint32_t(SavedLowPowerThresholdRgi);
        const auto set = measuredSet.find(ref.LowPowerThresholdPa);
        const bool listed = std::find(lin.PaStateList.begin(), lin.PaStateList.end(), ref.LowPowerThresholdPa) !=
                            lin.PaStateList.end();
        if (listed && set != measuredSet.end() && saved <= 255 && set->second.count(uint8_t(saved)) == 0) {
            const auto above = set->second.upper_bound(uint8_t(saved));
            if (above == set->second.end())
                Fail(refText(ref.LowPowerThresholdPa, saved));
            if (above == set->second.begin())
                Fail(refText(ref.LowPowerThresholdPa, *above));
            ref.LowPowerThresholdRgi = *above;
        }
        if (saved > ref.LowPowerThresholdRgi)
            Fail(refText(ref.LowPowerThresholdPa, ref.LowPowerThresholdRgi));
    }

    if (!found.luts.empty()) {
        store.SetStoredRecords(kind, found.chip, found.luts.front(), s.records);
        store.SetStoredTeSegments(kind, found.chip, found.luts.front(), s.testerSteps);
    }
    if (s.records.size() != s.testerSteps.size())
        Fail("Sweep record vector has " + std::to_string(s.records.size()) + " records, but TE record vector has " +
             std::to_string(s.testerSteps.size()) + " records. The vectors should be of equal length.");

    RecordList records;
    SegmentList segments;
    bool dropNext = false;
    int lastKept = -1;
    std::map<uint8_t, std::set<uint8_t>> inserted;
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        const ESCSegmentTiming& t = s.testerSteps[k];
        const uint8_t pa = PaOf(r, d);
        const uint8_t rgi = RgiOf(r, d);
        if (dropNext) {
            dropNext = false;
            if (pa == 255 && t.execute == 1 && rgi == 0)
                continue;
        }
        const auto set = measuredSet.find(pa);
        if (t.execute != 1 || pa == 255 || rgi == 0 || set == measuredSet.end()) {
            records.push_back(r);
            segments.push_back(t);
            continue;
        }
        if (set->second.count(rgi) != 0) {
            records.push_back(r);
            segments.push_back(t);
            lastKept = rgi;
            continue;
        }
        RgiRange range;
        const auto full = fullOf.find(pa);
        const bool inRange = store.FindRgiRange(kind, found.chip, lutOfPa[pa], rgi, range);
        const uint8_t m = range.measured;
        if (!inRange || full == fullOf.end() ||
            std::find(full->second.begin(), full->second.end(), m) != full->second.end() || int(m) == lastKept ||
            inserted[pa].count(m) != 0) {
            dropNext = true;
            continue;
        }
        // One record stands for the range whose measured RGI the sweep lacks.
        ESCSweepRecord copy = r;
        inserted[pa].insert(m);
        lastKept = m;
        if (intCal) {
            const auto table = fbStates.find(pa);
            if (table != fbStates.end())
                for (auto it = table->second.rbegin(); it != table->second.rend(); ++it)
                    if (it->first >= m) {
                        copy.Set<uint8_t>(kIntCalFbState, uint8_t(it->second));
                        break;
                    }
        }
        records.push_back(copy);
        segments.push_back(t);
        const auto lowest = lowestHdetRgi.find(pa);
        const uint8_t hdetFrom = lowest == lowestHdetRgi.end() ? 255 : lowest->second;
        if (k + 1 < s.records.size() && (HdetFlagsOf(s.records[k + 1], d) & 3u) != 0 && rgi >= hdetFrom) {
            if (!TesterMeasures(s.records[k + 1])) {
                const std::string text = "HDET segment segment is not the next segment after Tx segment for rgi: " +
                                         std::to_string(rgi) + "Mismatched segment found in sweep Index: " +
                                         std::to_string(index) + ". Segment No.: " + std::to_string(k) + " and " +
                                         std::to_string(k + 1);
                WriteError(text);
                Fail(text);
            }
            ESCSweepRecord hdet = s.records[k + 1];
            hdet.Set<uint8_t>(EscRole::PaState(d), pa);
            records.push_back(hdet);
            segments.push_back(s.testerSteps[k + 1]);
            ++k;
        }
    }
    s.records = std::move(records);
    s.testerSteps = std::move(segments);

    if (intCal && !s.records.empty())
        info.TxIntCal.InternalCalDuration =
            int32_t(s.records.front().U16(EscRec::kInterval) + s.records.size() * s.records.back().U16(EscRec::kInterval));
}

void CESCMeasHandler::Rfic_RGI_Reduction_Restore_And_Predict(CESCParams& params, uint16_t index,
                                                             RficPredictor predictor, MeasReductionKind kind)
{
    using namespace detail_CESCMeasHandlerReductionRfic;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Rfic_RGI_Reduction_Restore_And_Predict",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    ESCSweepInfo& info = params.sweepInfos[index];
    ESCLinSweepParams& lin = info.groups.LinSweep;
    const unsigned d = Device(params);
    const bool intCal = ESC_IsInternalCalLinearizerSweepType(s.sweepNumber);
    RficMeasReductionData& store = RficMeasReductionData::GetInstance();
    const RficChipLuts found = LookUp(
        params, info, kind, [&](const std::string& t) { Fail(t); }, [&](const std::string& t) { WriteDebug(t); });

    RficReductionResults.clear();
    RficReadingTable hdetTable, lpmTable;
    std::map<uint8_t, std::map<uint32_t, RficMeasPoints>> points;
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        const uint8_t pa = PaOf(r, d);
        if (pa == 255 || !Measured(s.testerSteps, k) || r.U16(EscRec::kSegmentKind) == 0xFFFF)
            continue;
        const uint8_t rgi = RgiOf(r, d);
        const double power = ESC_GetMeasuredTxPowerDb10(r) / 10.0;
        const uint8_t hdetAvg = r.U8(EscRole::HdetAvg(d));
        const uint8_t lpmAvg = r.U8(EscRole::LpmHdetAvg(d));
        RficMeasPoints& byRgi = points[pa][r.U32(EscRole::IqGain(d))];
        if (byRgi.count(rgi) != 0 && hdetAvg == 0 && lpmAvg == 0)
            continue;
        RficMeasPoint point;
        point.power = power;
        point.bias = r.U32(EscRole::PaBias(d));
        point.hdet = r.U16(EscRec::TxMeasRes(d));
        point.lpmHdet = r.U16(LpmHdetAt(d));
        if (intCal) {
            point.intCalValue = r.U16(kIntCalResult);
            point.fbrxPower =
                info.TxIntCal.FBRxPowerFlag == 1 ? r.Get<int16_t>(kIntCalFbrxPower) / 10.0 : -999.0;
        }
        byRgi[rgi] = point;
        if (hdetAvg != 0 || lpmAvg != 0) {
            hdetTable.powers.push_back(power);
            hdetTable.readings.push_back(point.hdet);
            lpmTable.powers.push_back(power);
            lpmTable.readings.push_back(point.lpmHdet);
        }
        const bool listed = std::find(lin.PaStateList.begin(), lin.PaStateList.end(), pa) != lin.PaStateList.end();
        const bool repeated = k + 1 < s.records.size() && PaOf(s.records[k + 1], d) == pa &&
                              RgiOf(s.records[k + 1], d) == rgi;
        if (listed && !repeated) {
            std::vector<double> entry = {double(pa), double(rgi), power, hdetAvg != 0 ? double(point.hdet) : -999.0,
                                         lpmAvg != 0 ? double(point.lpmHdet) : -999.0};
            if (intCal) {
                entry.push_back(point.intCalValue);
                entry.push_back(point.fbrxPower);
            }
            RficReductionResults.push_back(std::move(entry));
        }
    }

    SegmentList segments;
    if (found.luts.empty() || !store.GetStoredTeSegments(kind, found.chip, found.luts.front(), segments))
        Fail("Cannot find stored TE records.");
    RecordList stored;
    store.GetStoredRecords(kind, found.chip, found.luts.front(), stored);
    s.testerSteps = segments;

    // The reduced sweep's last record with a bit-2 HDET request stands in for
    // every such record of the full sweep.
    const ESCSweepRecord* bit2 = nullptr;
    for (const ESCSweepRecord& r : s.records)
        if ((HdetFlagsOf(r, d) & 4u) != 0)
            bit2 = &r;
    RecordList restored;
    const RficMeasPoints none;
    for (size_t i = 0; i < stored.size();) {
        ESCSweepRecord& r = stored[i];
        const uint8_t pa = PaOf(r, d);
        if ((HdetFlagsOf(r, d) & 4u) != 0 && bit2 != nullptr) {
            restored.push_back(*bit2);
            ++i;
            continue;
        }
        if (pa == 255 || !Measured(segments, i)) {
            restored.push_back(r);
            ++i;
            continue;
        }
        const bool hasNext = i + 1 < stored.size();
        const bool hdetFlag = hasNext && (HdetFlagsOf(stored[i + 1], d) & 1u) != 0 && TesterMeasures(stored[i + 1]);
        const bool lpmFlag = hasNext && (HdetFlagsOf(stored[i + 1], d) & 2u) != 0 && TesterMeasures(stored[i + 1]);
        const RficMeasPoints* pts = &none;
        const auto byPa = points.find(pa);
        if (byPa != points.end()) {
            const auto byIq = byPa->second.find(r.U32(EscRole::IqGain(d)));
            if (byIq != byPa->second.end())
                pts = &byIq->second;
        }
        const auto lut = found.lutOf.find(pa);
        (this->*predictor)(kind, *pts, RgiOf(r, d), r, found.chip, lut == found.lutOf.end() ? 0 : lut->second,
                           params.txDevice, hdetFlag, lpmFlag, hdetTable, lpmTable);
        if (hdetFlag || lpmFlag) {
            // The HDET segment carries the Tx settings and results of the Tx
            // segment before it, which it replaces.
            ESCSweepRecord& next = stored[i + 1];
            std::memcpy(next.bytes.data() + EscRec::TxOverrideEntry(d), r.bytes.data() + EscRec::TxOverrideEntry(d),
                        EscRec::kTxOverrideEntry);
            ESC_SetMeasuredTxPower(next, ESC_GetMeasuredTxPowerRaw(r));
            next.Set<uint16_t>(EscRec::TxMeasRes(d), r.U16(EscRec::TxMeasRes(d)));
            next.Set<uint16_t>(LpmHdetAt(d), r.U16(LpmHdetAt(d)));
            if (intCal) {
                std::memcpy(next.bytes.data() + kIntCalFloats, r.bytes.data() + kIntCalFloats, kIntCalFloatsSize);
                std::memcpy(next.bytes.data() + kIntCalResult, r.bytes.data() + kIntCalResult, kIntCalResultSize);
            }
            restored.push_back(next);
            i += 2;
        } else {
            restored.push_back(r);
            ++i;
        }
    }
    s.records = std::move(restored);

    for (size_t j = 0; j < lin.PaStateList.size() && j < lin.RgiList.size(); ++j) {
        const auto lut = found.lutOf.find(lin.PaStateList[j]);
        std::vector<uint8_t> full;
        if (lut != found.lutOf.end() && store.GetFullRgiList(kind, found.chip, lut->second, full) &&
            full.size() > lin.RgiList[j].size())
            lin.RgiList[j] = full;
    }
}

void CESCMeasHandler::Rfic_Id_Predicted_Power_Compute(MeasReductionKind kind, const RficMeasPoints& points,
                                                      uint8_t rgi, ESCSweepRecord& record, const RficChipKey& chip,
                                                      uint16_t lut, uint8_t txDevice, bool hdetFlag, bool lpmHdetFlag,
                                                      const RficReadingTable& hdet, const RficReadingTable& lpmHdet)
{
    using namespace detail_CESCMeasHandlerReductionRfic;
    const unsigned d = txDevice & 7u;
    const bool intCal = ESC_IsInternalCalLinearizerSweepType(record.U16(EscRec::kSweepNumber));
    const auto at = points.find(rgi);
    if (at != points.end()) {
        ESC_SetMeasuredTxPower(record, at->second.power * 10.0);
        record.Set<uint32_t>(EscRole::PaBias(d), at->second.bias);
        record.Set<uint16_t>(EscRec::TxMeasRes(d), at->second.hdet);
        if (intCal) {
            record.Set<uint16_t>(kIntCalResult, at->second.intCalValue);
            record.Set<int16_t>(kIntCalFbrxPower, int16_t(std::trunc(at->second.fbrxPower * 10.0 + 0.5)));
        }
        return;
    }
    RficMeasReductionData& store = RficMeasReductionData::GetInstance();
    RgiRange range;
    if (!store.FindRgiRange(kind, chip, lut, rgi, range))
        Fail("No RFIC RGI Range found for " + ChipText(chip, lut) + " RGI: " + std::to_string(rgi));
    uint8_t m = range.measured;
    auto mp = points.find(m);
    while (mp == points.end() && m > 0)
        mp = points.find(--m);
    if (mp == points.end())
        Fail("No RFIC measured power found for needed RGI: " + std::to_string(m) + " in " + ChipText(chip, lut));
    RgiPowerMap charTable;
    const std::string chipNames = "mfg_id: " + std::to_string(chip.mfgId) + " product_id: " +
                                  std::to_string(chip.productId) + " Revision_id: " + std::to_string(chip.revisionId) +
                                  " LUT Index: " + std::to_string(lut);
    if (!store.GetCharPwrTable(kind, chip, lut, charTable))
        Fail("Needed RFIC char powers for " + chipNames + " not found.");
    auto charAt = [&](uint8_t r) {
        const auto it = charTable.find(r);
        if (it == charTable.end())
            Fail("Needed RFIC char powers for " + chipNames + " RGI: " + std::to_string(r) + " not found.");
        return it->second;
    };
    const double cr = charAt(rgi);
    const double cm = charAt(m);
    const double p = mp->second.power - cm + cr;
    if (intCal) {
        record.Set<uint16_t>(kIntCalResult, 255);
        record.Set<int16_t>(kIntCalFbrxPower, -999);
    }
    ESC_SetMeasuredTxPower(record, p * 10.0);
    record.Set<uint32_t>(EscRole::PaBias(d), mp->second.bias);
    if (hdetFlag) {
        record.Set<uint16_t>(EscRec::TxMeasRes(d),
                             uint16_t(InterpolateReadingAtPower(hdet.powers, hdet.readings, p, 0, 65535)));
    } else {
        record.Set<uint16_t>(EscRec::TxMeasRes(d), 0);
        record.Set<uint8_t>(EscRole::HdetAvg(d), 0);
    }
    if (lpmHdetFlag) {
        record.Set<uint16_t>(LpmHdetAt(d),
                             uint16_t(InterpolateReadingAtPower(lpmHdet.powers, lpmHdet.readings, p, 0, 65535)));
    } else {
        record.Set<uint16_t>(LpmHdetAt(d), 0);
        record.Set<uint8_t>(EscRole::LpmHdetAvg(d), 0);
    }
}

void CESCMeasHandler::Rfic_RGI_Reduction_Full_Bias_Post_Compute(CESCParams& params, uint16_t index)
{
    using namespace detail_CESCMeasHandlerReductionRfic;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Rfic_RGI_Reduction_Full_Bias_Post_Compute",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    // The chip-keyed store holds the RFIC kinds only: its full-bias data are
    // RficFullBias.
    const MeasReductionKind kind = MeasReductionKind::RficFullBias;
    const RficChipLuts found = LookUp(
        params, params.sweepInfos[index], kind, [&](const std::string& t) { Fail(t); },
        [&](const std::string& t) { WriteDebug(t); });
    WriteDebug("Performing RGI Reduction full-bias sweep post-compute.");
    HdetReadings measured;
    HdetFits firstOrder, secondOrder;
    RGI_Reduction_Collect_HDET_Points(params, index, measured, firstOrder, secondOrder);
    RGI_Reduction_Restore_And_Predict(params, index, &CESCMeasHandler::Full_Bias_Predicted_Power_Compute,
                                      MeasReductionKind::FullBias);
    RGI_Reduction_HDET_Compute(params, index, measured, firstOrder, secondOrder);

    const sweep& s = params.sweeps[index];
    const unsigned d = Device(params);
    RficMeasReductionData& store = RficMeasReductionData::GetInstance();
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        const uint8_t pa = PaOf(r, d);
        if (pa == 255 || !Measured(s.testerSteps, k))
            continue;
        const auto lut = found.lutOf.find(pa);
        if (lut == found.lutOf.end())
            continue;
        const uint8_t rgi = RgiOf(r, d);
        RgiPowerMap powers;
        if (store.GetMeasuredPowers(kind, found.chip, lut->second, powers) && powers.count(rgi) != 0 &&
            r.U8(EscRole::HdetAvg(d)) == 0)
            continue;
        store.SetMeasuredPower(kind, found.chip, lut->second, rgi, ESC_GetMeasuredTxPowerDb10(r) / 10.0);
    }
}
