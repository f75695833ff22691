// Tx internal-calibration powers: the phone's feedback readings turned into
// absolute Tx powers with the reference-calibration data, the linearizer
// offset at the reference PA state and RGI, and the feedback-receiver gain
// settings of a sweep chosen from the Tx powers an earlier sweep measured.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "logging/CTimeProfiler.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/IGlobalRepository.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscComputeLookups.h"
#include "sweep/EscRecordLookups.h"
#include "sweep/RefCalData.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_ComputeIntCal {

namespace Field {
constexpr size_t kRefRgi = 4275;          // uint8, the record's reference RGI
constexpr size_t kFeedbackCopy = 4282;    // uint16, the feedback reading used
constexpr size_t kOffsetCopy = 4286;      // uint16, the reference offset used
constexpr size_t kReferenceRecord = 4288; // uint8, 1: a reference record
constexpr size_t kReadingMode2 = 1467;    // uint16
constexpr size_t kReadingMode3 = 1549;    // uint16
constexpr size_t ReadingOfDevice(unsigned d2) { return 1699 + 64 * size_t(d2); }
constexpr size_t kHdetReadings = EscRec::kTxMeasRes;  // 32 x uint16 per device
constexpr size_t kHdetReadingsSize = 64;
} // namespace Field

bool IsFreqCompIntCalType(uint16_t t)
{
    return t == 3 || t == 4 || t == 8 || (t >= 10 && t <= 14) || t == 16 || t == 17 || t == 100 ||
           (t >= 103 && t <= 105) || (t >= 109 && t <= 115);
}

double UplinkFrequency(int32_t rfMode, int32_t channel)
{
    return CBandHelper::CalculateULFrequency(CBandHelper::RFModeToNVMode(rfMode), channel, true);
}

bool RficFlag()
{
    IGlobalRepository* repository = GetGlobalRepository();
    return repository != nullptr && repository->HasKey("RficReducedRgiDataPresent") &&
           repository->GetBool("RficReducedRgiDataPresent");
}

template <typename Map, typename Key>
auto Lookup(const Map& map, const Key& key) -> typename Map::mapped_type
{
    const auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

std::string NotFound(int32_t channel, int32_t pa)
{
    std::ostringstream text;
    text << "Reference data not found for Channel: " << channel << " PA State: " << pa;
    return text.str();
}

} // namespace detail_ComputeIntCal

void CESCMeasHandler::Tx_Int_Cal_Lin_Offset_Absolute_Power_Compute(CESCParams& params, uint16_t index)
{
    using namespace detail_ComputeIntCal;
    using namespace EscRole;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Tx_Int_Cal_Lin_Offset_Absolute_Power_Compute",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    RefCalV1Table.clear();
    RefRgiByRgi.clear();
    RefOffsetByFreq.clear();
    RefPowerByFreq.clear();
    RefCalData::GetInstanceV1().GetV1RecordMap(params.rfMode, params.txDevice, RefCalV1Table);

    const int32_t rfMode = params.sweepInfos[index].groups.Common.RfMode;
    for (const auto& [key, records] : RefCalV1Table) {
        const double f = UplinkFrequency(rfMode, key.first);
        for (const auto& [rgi, reference] : records) {
            RefOffsetByFreq[{key.second, rgi}].insert({f, reference.Offset});
            RefPowerByFreq[{key.second, rgi}].insert({f, reference.Power});
        }
    }

    const unsigned d = params.txDevice & 7u;
    for (ESCSweepRecord& r : params.sweeps[index].records) {
        const int32_t a = r.U8(PaState(d));
        if (r.U8(kTesterMeasured) != 1 || r.U8(HdetAvg(d)) != 0 || r.U8(LpmHdetAvg(d)) != 0 ||
            r.U16(EscRec::kSegmentKind) == 1 || a == 255)
            continue;
        const int32_t rgi = r.U8(Rgi(d));
        const int32_t channel = r.Get<int32_t>(EscRec::kChannels);
        const int32_t reference = r.U8(Field::kRefRgi);
        RefRgiByRgi[{channel, a}].insert({rgi, reference});
        if (rgi != reference)
            continue;
        r.Set<uint8_t>(Field::kReferenceRecord, 1);
        const auto table = RefCalV1Table.find({channel, a});
        if (table == RefCalV1Table.end())
            Fail(NotFound(channel, a));
        if (table->second.count(rgi) == 0)
            Fail(NotFound(channel, a) + " RGI: " + std::to_string(rgi));
    }
    Tx_Int_Cal_Absolute_Power_Compute(params, index);
}

void CESCMeasHandler::Tx_Int_Cal_Absolute_Power_Compute(CESCParams& params, uint16_t index)
{
    using namespace detail_ComputeIntCal;
    using namespace EscRole;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Tx_Int_Cal_Absolute_Power_Compute",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const uint16_t type = params.sweeps[index].sweepNumber;
    const bool rfic = RficFlag();
    if (rfic && type == 106) {
        XptRefRgiByRgi = RefRgiByRgi;
        XptRefPaState = params.sweepInfos[index].TxIntCal.ApplyDpdPaState;
    }
    size_t b = params.sweepInfos.size();
    for (size_t j = 0; j < params.sweepInfos.size(); ++j) {
        const auto& post = params.sweepInfos[j].groups.Compute.PostSweepComputeList;
        if (std::find(post.begin(), post.end(), uint16_t(2)) != post.end()) {
            b = j;
            break;
        }
    }
    if (b == params.sweepInfos.size())
        Fail("Tx internal cal absolute powers of sweep " + std::to_string(index) +
             " need the reference offsets of a sweep with post sweep compute 2; there is none.");
    const ESCSweepInfo refInfo = params.sweepInfos[b];

    ESCSweepInfo& info = params.sweepInfos[index];
    const unsigned d = params.txDevice & 7u;
    const unsigned d2 = info.groups.Devices.SlaveDevice & 7u;
    const uint8_t mode = info.TxIntCal.FbRxGainCalMode;
    const int32_t technology = info.groups.Common.Technology;
    auto& records = params.sweeps[index].records;
    auto& segments = params.sweeps[index].testerSteps;
    size_t idx = 0;
    while (idx < records.size() && idx < segments.size()) {
        ESCSweepRecord& r = records[idx];
        if (r.U8(kTesterMeasured) != 1) {
            ++idx;
            continue;
        }
        if (r.U8(HdetAvg(d)) != 0) {
            if (idx == 0) {
                WriteDebug("Tx internal cal: an HDET record opens sweep " + std::to_string(index) +
                           "; there is no Tx record to merge it into.");
                ++idx;
                continue;
            }
            ESCSweepRecord& previous = records[idx - 1];
            previous.Set<uint8_t>(kResultExpected, 1);
            std::copy_n(r.bytes.begin() + std::ptrdiff_t(EscRec::TxMeasEntry(d)), EscRec::kTxMeasEntry,
                        previous.bytes.begin() + std::ptrdiff_t(EscRec::TxMeasEntry(d)));
            const size_t readings = Field::kHdetReadings + Field::kHdetReadingsSize * d;
            std::copy_n(r.bytes.begin() + std::ptrdiff_t(readings), Field::kHdetReadingsSize,
                        previous.bytes.begin() + std::ptrdiff_t(readings));
            records.erase(records.begin() + std::ptrdiff_t(idx));
            segments.erase(segments.begin() + std::ptrdiff_t(idx));
            continue;
        }
        const int32_t a = r.U8(PaState(d));
        const int32_t rgi = r.U8(Rgi(d));
        const int32_t channel = r.Get<int32_t>(EscRec::kChannels);
        const uint16_t reading = mode == 0 || mode == 1 ? r.U16(Field::ReadingOfDevice(d2))
                                 : mode == 3           ? r.U16(Field::kReadingMode3)
                                                       : r.U16(Field::kReadingMode2);
        r.Set<uint16_t>(Field::kFeedbackCopy, reading);
        const bool applyDpd = r.U16(EscRec::kSegmentKind) == 4;
        const int32_t t = applyDpd ? int32_t(refInfo.TxIntCal.ApplyDpdPaState) : a;
        if (t == 255) {
            ++idx;
            continue;
        }
        const double f = UplinkFrequency(info.groups.Common.RfMode, channel);
        int16_t offset = 0;
        if (IsFreqCompIntCalType(type)) {
            int32_t g = 0;
            if (applyDpd) {
                g = refInfo.TxIntCal.ApplyDpdRgi;
            } else {
                const auto byRgi = Lookup(RefRgiByRgi, std::make_pair(int32_t(refInfo.Channel), t));
                const auto exact = byRgi.find(rgi);
                if (exact != byRgi.end())
                    g = exact->second;
                else if (rfic) {
                    const auto above = byRgi.upper_bound(rgi);
                    g = above == byRgi.end() ? 0 : above->second;
                }
            }
            offset = InterpolateOffsetAtFrequency(Lookup(RefOffsetByFreq, std::make_pair(t, g)), f);
        } else {
            const bool fromXpt = rfic && type == 108 && t == XptRefPaState;
            const auto& byRgi = fromXpt ? XptRefRgiByRgi : RefRgiByRgi;
            const int32_t g = Lookup(Lookup(byRgi, std::make_pair(channel, t)), rgi);
            offset = Lookup(Lookup(RefOffsetByFreq, std::make_pair(t, g)), f);
            r.Set<int16_t>(Field::kOffsetCopy, offset);
        }
        const int32_t power = (technology == 10 || technology == 11) && mode != 3 ? int32_t(offset) - reading
                                                                                   : int32_t(offset) + reading;
        ESC_SetMeasuredTxPower(r, double(uint16_t(uint32_t(power))));

        if (t == info.TxIntCal.RefPaState) {
            const auto reference = Lookup(RefCalV1Table, std::make_pair(channel, t));
            const int16_t measured = ESC_GetMeasuredTxPowerDb10(r);
            const auto exact = reference.find(rgi);
            const auto above = reference.upper_bound(rgi);
            const auto below = reference.lower_bound(rgi);
            const bool hasBelow = below != reference.begin();
            const bool hasAbove = above != reference.end();
            // The reference power interpolated between the neighbouring RGIs
            // (held at the last one when there is none above).
            auto interpolated = [&]() {
                const auto lo = std::prev(below);
                if (!hasAbove)
                    return lo->second.Power;
                return lo->second.Power + (above->second.Power - lo->second.Power) /
                                              double(above->first - lo->first) * double(rgi - lo->first);
            };
            const double referencePower = Lookup(Lookup(RefPowerByFreq, std::make_pair(t, rgi)), f);
            if (rgi == info.TxIntCal.RefRgi) {
                if (exact != reference.end()) {
                    info.TxIntCal.LinOffset = int32_t(std::trunc(10.0 * referencePower - measured));
                } else {
                    if (!hasBelow) {
                        std::ostringstream text;
                        text << NotFound(channel, t) << " RGI: " << rgi << "Please add the reference data for RGI: "
                             << rgi << " or remove it from the Int cal params";
                        Fail(text.str());
                    }
                    info.TxIntCal.LinOffset = int32_t(std::trunc(10.0 * interpolated())) - measured;
                }
            } else if (rgi < info.TxIntCal.RefRgi) {
                if (exact != reference.end()) {
                    const int32_t value = int32_t(std::trunc(10.0 * referencePower - info.TxIntCal.LinOffset));
                    ESC_SetMeasuredTxPower(r, double(int16_t(value)));
                } else if (hasBelow) {
                    const int32_t value = int16_t(int32_t(std::trunc(10.0 * interpolated()))) - info.TxIntCal.LinOffset;
                    ESC_SetMeasuredTxPower(r, double(value));
                } else {
                    WriteDebug("Tx internal cal: no reference data below RGI " + std::to_string(rgi) +
                               "; its power stays as measured.");
                }
            }
        }
        ++idx;
    }
}

void CESCMeasHandler::FB_Gain_Param_Meas_Pwr_Compute(CESCParams& params, uint16_t index, uint16_t fromSweep,
                                                     uint8_t xptMode)
{
    using namespace detail_ComputeIntCal;
    using namespace EscRole;
    esc_handler::CheckIndex(params, index);
    esc_handler::CheckIndex(params, fromSweep);
    RefCalV2Map reference;
    RefCalData::GetInstanceV2().GetV2RecordMap(params.rfMode, params.txDevice, 3, reference);

    ESCSweepInfo& info = params.sweepInfos[index];
    const ESCFBGainStateTable& table = info.TxIntCal.FBGainStates;
    const unsigned d = params.txDevice & 7u;
    const sweep& source = params.sweeps[fromSweep];
    auto measuredPower = [&](const ESCSweepRecord& r) {
        double power = 0.0;
        uint8_t found = 0;
        const uint8_t pa = r.U8(PaState(d));
        const uint8_t rgi = r.U8(Rgi(d));
        const uint8_t mode = r.U8(EscRec::TxOverrideEntry(d) + EscRec::TxOv::kXptMode);
        ESC_FindMeasuredTxPower(source, uint8_t(d), pa, rgi, mode, xptMode, power, found);
        if (found == 0) {
            std::ostringstream text;
            text << "Measured Tx Power for RGI " << unsigned(rgi) << " and PA state " << unsigned(pa)
                 << " not found in specified sweep. Please check Sweep " << (fromSweep + 1) << " results.";
            Fail(text.str());
        }
        return power;
    };
    auto writeGain = [&](ESCSweepRecord& r, uint32_t state, double power) {
        const size_t m = EscRec::TxMeasEntry(d);
        if (table.PowerMode != 0) {
            r.Set<uint8_t>(m + 14, uint8_t(state));
            r.Set<int16_t>(m + 15, int16_t(std::trunc(10.0 * power)));
            return;
        }
        const RefCalV2Record ref = Lookup(reference, std::make_pair(info.Channel, int32_t(state)));
        ESCPowerStepSplit split;
        ESC_SplitPowerDeltaIn6dBSteps(int16_t(ref.UBias), ref.RxScale, ref.Power, power, split);
        r.Set<uint8_t>(m + 7, uint8_t(state));
        r.Set<uint8_t>(m + 8, uint8_t(split.Index));
        r.Set<uint16_t>(m + 9, uint16_t(split.Value));
    };
    const uint32_t first = table.GainStates.empty() ? 0 : table.GainStates.front();
    auto& records = params.sweeps[index].records;
    auto& segments = params.sweeps[index].testerSteps;
    uint16_t position = 0;

    if (xptMode == 1) {
        uint32_t state = first;
        for (ESCSweepRecord& r : records) {
            if (r.U8(kTesterMeasured) != 1 || r.U16(EscRec::kSegmentKind) != 4)
                continue;
            const double power = measuredPower(r);
            ESC_SelectFBRxGainState(table, power, position, state, 0);
            writeGain(r, state, power);
        }
        return;
    }

    uint32_t s0 = first, s = first;
    RecordList rebuilt;
    SegmentList rebuiltSegments;
    const size_t n = std::min(records.size(), segments.size());
    for (size_t k = 0; k < n; ++k) {
        ESCSweepRecord r = records[k];
        const ESCSegmentTiming& segment = segments[k];
        if (r.U8(kTesterMeasured) == 0 || r.U16(EscRec::kSegmentKind) == 4) {
            rebuilt.push_back(r);
            rebuiltSegments.push_back(segment);
            continue;
        }
        const double power = measuredPower(r);
        ESC_SelectFBRxGainState(table, power, position, s0, 0);
        writeGain(r, s0, power);
        rebuilt.push_back(r);
        rebuiltSegments.push_back(segment);
        if (table.Margins.empty() || table.Margins.front() <= 0.0)
            continue;
        for (int factor : {-1, 0, 1}) {
            ESC_SelectFBRxGainState(table, power, position, s, factor);
            if (factor != 0 && s != s0) {
                writeGain(r, s, power);
                rebuilt.push_back(r);
                rebuiltSegments.push_back(segment);
            }
        }
    }
    // Records without a tester segment stay behind the others.
    rebuilt.insert(rebuilt.end(), records.begin() + std::ptrdiff_t(n), records.end());
    records = std::move(rebuilt);
    segments = std::move(rebuiltSegments);
    if (!records.empty())
        info.TxIntCal.InternalCalDuration = int32_t(records.front().U16(EscRec::kInterval)) +
                                   int32_t(records.back().U16(EscRec::kInterval)) * int32_t(records.size());
}
