#include "sweep/CSequenceBuilderMultiRx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "phonelib/band/CBandHelper.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CSequenceBuilderRxGain.h"
#include "sweep/RFConfigQuickAccess.h"
#include "sweep/SupplementalLossSource.h"

namespace detail_CSequenceBuilderMultiRx {

// The record and tester-step lists a call works on: the main lists or those
// of a record-group key (whose entries carry the key and their position).
struct Lists {
    std::vector<ESCSweepRecord>& records;
    std::vector<TesterStepRecord>& steps;
    bool keyed;
    int32_t key;

    ESCSweepRecord& AddRecord()
    {
        records.emplace_back();
        ESCSweepRecord& r = records.back();
        ESC_ResetSweepRecord(&r);
        if (keyed) {
            r.Set<int32_t>(58150, key);
            r.Set<int32_t>(58154, int32_t(records.size() - 1));
        }
        return r;
    }
    TesterStepRecord& AddStep()
    {
        TesterStepRecord t;
        if (keyed) {
            t.recordGroupKey = key;
            t.groupPosition = int32_t(steps.size());
            t.segmentIndex = records.empty() ? 0 : int32_t(records.size() - 1);
        }
        steps.push_back(t);
        return steps.back();
    }
};

void Measuring(TesterStepRecord& t, const SweepContext& c, int32_t cw, uint16_t meas, double dl)
{
    t.execute = 1;
    t.rfMode = c.rfMode;
    t.channel = c.channel;
    t.cwOffsetKHz = cw;
    t.durationMs = double(meas);  // the microsecond count itself
    t.downlinkDbm = dl;
    t.expectedUplinkDbm = 10.0;
}

// The Rx gain execute activity, run in parallel, measured by the tester.
void SetExecuteFields(ESCSweepRecord& r, uint16_t meas, int32_t id)
{
    using namespace SweepSlot;
    r.bytes[58144] = 1;
    r.bytes[kRecInUse] = 1;
    r.Set<uint16_t>(kRecDuration, meas);
    r.Set<uint32_t>(kRecExecHeader, kHeader);
    r.Set<uint16_t>(kRecExecCode, MultiRxArea::kActivityCode);
    r.Set<int32_t>(kRecExecId, id);
    r.bytes[kRecExecParallel] = 1;
}

template <typename T>
T At(const std::vector<T>& list, size_t i)
{
    return i < list.size() ? list[i] : T{};
}

} // namespace detail_CSequenceBuilderMultiRx

void RemoveNonMeasuringTERecords(std::vector<TesterStepRecord>& steps)
{
    steps.erase(std::remove_if(steps.begin(), steps.end(), [](const TesterStepRecord& t) { return t.execute == 0; }),
                steps.end());
}

int16_t CSequenceBuilderMultiRx::AGCFromDLLevel(int32_t technology, double level)
{
    // Technology 18 has no raw form here.
    return RxAGCFromDLPower(technology == 18 ? 1 : technology, level);
}

std::map<double, std::vector<size_t>> CSequenceBuilderMultiRx::GroupByDLPower(const RZCRxGainParams& p, size_t perGroup)
{
    std::map<double, std::vector<size_t>> groups;
    for (size_t i = 0; i < p.DL_Powers.size(); ++i) {
        double key = double(p.DL_Powers[i]);
        while (groups[key].size() >= perGroup)
            key += 0.01;
        groups[key].push_back(i);
    }
    return groups;
}

void CSequenceBuilderMultiRx::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                      ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderMultiRx;
    using namespace SweepSlot;
    namespace A = MultiRxArea;
    static const char* const where = "CSequenceBuilderMultiRx::AppendSquenceActivities";
    if (context.segmentKind != 1)
        return;
    const RZCRxCommonOptions& o = params.rxOptions;
    if (!o.Enable_PRx_Gain && !o.Enable_DRx_Gain)
        return;
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", where));
        return;
    }
    if (sw.records.empty()) {
        errors.push_back(BuilderMessage("Multi-Rx cannot be the first segment in a sweep. ", where));
        return;
    }
    const RZCSweepParamBlock& band = params.bands[size_t(context.bandIndex)];
    const RZCRxGainParams& r = band.bandRxGain;
    if (r.Num_Gain_States_Per_Segment > 3) {
        errors.push_back(BuilderMessage("Too many gain states are in a multi-Rx segments ", where));
        return;
    }
    if (r.Gain_States.size() != r.DL_Powers.size()) {
        errors.push_back(BuilderMessage("The number of gain states does not match the number of DL power levels ", where));
        return;
    }
    if (o.Enable_FBRx_Gain && !o.Enable_Sweep_Mode) {
        errors.push_back(
            "Serial Calibration (Enable_Sweep_Mode = false) does not support FBRx Calibration. Please disable FBRx "
            "Calibration (i.s., set Enable_FBRx_Gain to 0 or FALSE) in the RZC param XML");
        return;
    }
    if (r.Num_Gain_States_Per_Segment == 0) {
        errors.push_back(BuilderMessage("Number of Gain States to measure cannot be Zero: ", where));
        return;
    }
    const auto groups = GroupByDLPower(r, r.Num_Gain_States_Per_Segment);
    context.pendingResultSize += int32_t(r.Gain_States.size() * 2);
    context.AdvanceSegmentNumber();
    const uint16_t meas = band.common.Meas_Seg_Duration_us;
    const int32_t cw = band.common.DL_CW_Offset_KHz;
    const uint8_t selection = o.Enable_PRx_Gain && o.Enable_DRx_Gain ? 0 : o.Enable_PRx_Gain ? 1 : 2;
    Lists lists{sw.records, sw.testerSteps, false, 0};
    for (const auto& [key, group] : groups) {
        if (group.size() > 8)
            continue;
        const double f = std::floor(key);
        const double dl = f + band.multiRx.DL_Power_Offset;
        const double uplink = sw.testerSteps.empty() ? 0.0 : sw.testerSteps.back().expectedUplinkDbm;
        if (!IsRecordBuildSlotFree(sw.records.back())) {
            lists.AddRecord();
            TesterStepRecord& t = lists.AddStep();
            t.execute = 0;
            t.expectedUplinkDbm = uplink;
        }
        if (sw.testerSteps.empty())
            lists.AddStep();
        if (sw.testerSteps.back().rfMode == 255)
            ESC_InitSegmentTiming(sw.testerSteps.back(), context.channel, uplink, meas, dl, context.rfMode, 3, 3, 0, cw, -1);
        ESCSweepRecord& rec = sw.records.back();
        SetRecordBuildSlot(rec, meas, A::kActivityCode, context.segmentNumber);
        rec.bytes[A::kLayout] = 0;
        rec.Set<uint16_t>(A::kBand, uint16_t(context.band));
        rec.bytes[A::kSubBand] = context.subBand;
        rec.bytes[A::kFlags] = selection;
        rec.bytes[A::kPurpose] = uint8_t(r.Measurement_Purpose);
        uint16_t mask = 0;
        for (size_t k = 0; k < group.size(); ++k) {
            const size_t i = group[k];
            mask = uint16_t(mask + (1u << (uint32_t(r.Gain_States[i]) & 31)));
            rec.bytes[A::kPowerModes + k] = uint8_t(At(r.Power_Mode, i));
            rec.Set<int16_t>(A::kAgc + 2 * k, AGCFromDLLevel(context.technology, f));
            rec.Set<int16_t>(A::kSingleLimits + 4 * k, int16_t(At(r.Gain_Limit_Max, i)));
            rec.Set<int16_t>(A::kSingleLimits + 4 * k + 2, int16_t(At(r.Gain_Limit_Min, i)));
        }
        rec.Set<uint16_t>(A::kGainMask, mask);
        rec.Set<uint16_t>(A::kDeviceCount, 0);
        rec.Set<uint16_t>(A::kFixed, 257);
        rec.Set<uint16_t>(A::kSettling, r.AGC_Settling_Time);
        rec.Set<uint16_t>(A::kAccumulation, r.Accumulation_Time);
        rec.Set<int32_t>(A::kDlLevel, int32_t(f));
        if (!IsRecordExecSlotFree(sw.records.back())) {
            lists.AddRecord();
            lists.AddStep();
        }
        SetExecuteFields(sw.records.back(), meas, context.segmentNumber);
        Measuring(sw.testerSteps.back(), context, cw, meas, dl);
        context.segmentNumber += 1;
    }
    SaveSweepContext(context);
}

void CSequenceBuilderMultiRx::AppendV1(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                       std::vector<std::string>& errors, bool matrix, const char* where)
{
    using namespace detail_CSequenceBuilderMultiRx;
    using namespace SweepSlot;
    namespace A = MultiRxArea;
    const RZCRxCommonOptions& o = params.rxOptions;
    if (context.segmentKind == 0xFFFF || context.segmentKind == 10)
        m_handled.clear();
    if (context.segmentKind != 1)
        return;
    if (!matrix && o.Enable_Sweep_Mode && sw.records.empty())
        return;
    const SweepPathEntry& slot = context.paths[0];
    if (slot.primaryRecord == nullptr && slot.associatedRecord == nullptr)
        return;
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", where));
        return;
    }
    const RZCSweepParamBlock& band = params.bands[size_t(context.bandIndex)];
    std::vector<int32_t> connected;
    if (!matrix)
        for (const auto& [k, list] : band.multiRx.connectedAntennas)
            connected.insert(connected.end(), list.begin(), list.end());

    std::vector<RxPath> fresh;
    const RZCRxGainParams* lastMet = nullptr;
    RZCRxGainParams lastMetCopy;
    for (const BandPathRecord* node : {slot.primaryRecord, slot.associatedRecord}) {
        if (node == nullptr)
            continue;
        int32_t action = 0;
        uint8_t pathType = 0;
        RFConfigQuickAccess_GetIndexedItem(*node, "Tx Rx Calibration Action", &action);
        RFConfigQuickAccess_GetIndexedItem(*node, "PathType", &pathType);
        if (!(action == 1 || action == 2 || !band.multiRx.RFM_Path_index_Override.empty()))
            continue;
        if (pathType == 0 ? !o.Enable_PRx_Gain : !o.Enable_DRx_Gain)
            continue;
        RxPath p;
        RFConfigQuickAccess_GetIndexedItem(*node, "Signal Path", &p.signalPath);
        RFConfigQuickAccess_GetIndexedItem(*node, "RFM Device", &p.rfmDevice);
        RFConfigQuickAccess_GetIndexedItem(*node, "Antenna Path", &p.antennaPath);
        if (const RZCRxGainParams* own =
                FindRxGainOverride(band.rxGainByPath, p.signalPath, p.rfmDevice, p.antennaPath, 0xFFFF))
            p.params = *own;
        if (p.params.Skip_Path)
            continue;
        int64_t antenna = -1;
        try {
            RFConfigQuickAccess_GetIndexedItem(*node, "Antenna Number", &antenna);
        } catch (...) {
            antenna = -1;
        }
        p.antennaNumber = int32_t(antenna);
        if (!connected.empty() && std::find(connected.begin(), connected.end(), p.antennaNumber) == connected.end()) {
            BuilderDebug(BuilderMessage("multiRx is skipped for unconnected: ", p.antennaNumber, " ", p.signalPath, " ",
                                        p.rfmDevice, " ", p.antennaPath));
            continue;
        }
        if (std::find(p.params.Channel_List.begin(), p.params.Channel_List.end(), context.channel) ==
            p.params.Channel_List.end())
            continue;
        const auto key = std::make_tuple(p.signalPath, p.rfmDevice, p.antennaPath, uint16_t(0xFFFF), context.channel);
        if (m_handled.count(key) != 0) {
            lastMetCopy = p.params;
            lastMet = &lastMetCopy;
            continue;
        }
        m_handled.insert(key);
        if (!matrix)
            BuilderDebug(BuilderMessage("multiRx is indexed by: ", p.antennaNumber));
        fresh.push_back(p);
    }

    const int32_t groupKey = context.recordGroupKey;
    Lists lists = matrix ? Lists{sw.keyedRecords[groupKey], sw.keyedTesterSteps[groupKey], true, groupKey}
                         : Lists{sw.records, sw.testerSteps, false, 0};
    const uint16_t meas = band.common.Meas_Seg_Duration_us;
    const int32_t cw = band.common.DL_WaveformType != 0 ? 0 : band.common.DL_CW_Offset_KHz;
    int32_t& recordCount = context.extra[A::kMatrixRecordCountIndex];

    if (fresh.empty()) {
        if (!matrix)
            return;
        // Repeated paths in matrix mode: one placeholder per DL group.
        RZCRxGainParams source;
        if (lastMet != nullptr)
            source = *lastMet;
        else if (!band.rxGainByPath.empty())
            source = band.rxGainByPath.begin()->second;
        else
            return;
        if (source.Num_Gain_States_Per_Segment == 0)
            return;
        const auto groups = GroupByDLPower(source, source.Num_Gain_States_Per_Segment);
        const int32_t g = int32_t(groups.size());
        if (recordCount == 0) {
            recordCount = g;
        } else if (recordCount != g) {
            errors.push_back(BuilderMessage("List of DL levels per channel has to be same across Matrix Mode sweep. ", where));
            return;
        }
        for (const auto& [key, group] : groups) {
            ESCSweepRecord& r = lists.AddRecord();
            r.bytes[4] = 1;
            r.Set<uint16_t>(kRecDuration, meas);
            TesterStepRecord& t = lists.AddStep();
            t.channel = context.channel;
            t.expectedUplinkDbm = 10.0;
            t.downlinkDbm = std::floor(key) + band.multiRx.DL_Power_Offset;
            t.durationMs = double(meas);
            t.rfMode = context.rfMode;
            t.execute = 0;
            t.cwOffsetKHz = cw;
        }
        return;
    }

    const RZCRxGainParams& r1 = fresh.front().params;
    if (r1.Num_Gain_States_Per_Segment > 3) {
        errors.push_back(BuilderMessage("Too many gain states are in a multi-Rx segments ", where));
        return;
    }
    if (r1.Gain_States.size() != r1.DL_Powers.size()) {
        errors.push_back(BuilderMessage("The number of gain states does not match the number of DL power levels ", where));
        return;
    }
    if (!matrix && o.Enable_FBRx_Gain && !o.Enable_Sweep_Mode && !o.Enable_Rx_Trigger_Cal) {
        const std::string serial = "Serial Calibration (Enable_Sweep_Mode = false)";
        const bool already = std::any_of(errors.begin(), errors.end(),
                                         [&](const std::string& e) { return e.find(serial) != std::string::npos; });
        if (!already)
            errors.push_back(serial + " does not support FBRx Calibration. Please disable FBRx Calibration (i.s., set "
                                      "Enable_FBRx_Gain to 0 or FALSE) in the RZC param XML");
        return;
    }
    if (matrix && lists.records.empty()) {
        errors.push_back(BuilderMessage("Multi-Rx cannot be the first segment in a sweep. ", where));
        return;
    }
    ISupplementalLossSource* loss = matrix ? nullptr : SupplementalLossSource();
    const bool supplemental = loss != nullptr && loss->InUse();
    size_t perGroup = r1.Num_Gain_States_Per_Segment;
    if (supplemental && (context.technology == 0 || context.technology == 1))
        perGroup = 1;
    if (perGroup == 0) {
        errors.push_back(BuilderMessage("Number of Gain States to measure cannot be Zero: ", where));
        return;
    }
    const auto groups = GroupByDLPower(r1, perGroup);
    if (matrix)
        context.pendingResultSize = 0;
    else
        context.pendingResultSize += int32_t(r1.Gain_States.size() * fresh.size() * 2);
    context.AdvanceSegmentNumber();
    const size_t recordsBefore = lists.records.size();

    // One record for all paths, or a record pair per path with the supplemental losses.
    std::vector<std::vector<const RxPath*>> recordPaths;
    if (supplemental && fresh.size() > 1) {
        for (size_t i = 0; i < fresh.size() && i < 2; ++i)
            recordPaths.push_back({&fresh[i]});
    } else {
        std::vector<const RxPath*> all;
        for (const RxPath& p : fresh)
            all.push_back(&p);
        recordPaths.push_back(all);
    }
    for (const auto& [key, group] : groups) {
        const double f = std::floor(key);
        const double dl = f + band.multiRx.DL_Power_Offset;
        for (const std::vector<const RxPath*>& paths : recordPaths) {
            const double uplink = lists.steps.empty() ? 0.0 : lists.steps.back().expectedUplinkDbm;
            size_t recordIndex = lists.records.size();
            size_t stepIndex = lists.steps.size();
            if (!lists.records.empty() && IsRecordBuildSlotFree(lists.records.back())) {
                recordIndex = lists.records.size() - 1;
                stepIndex = lists.steps.empty() ? 0 : lists.steps.size() - 1;
                if (band.multiRx.En_Early_Rx_Build_Segments == 1) {
                    while (recordIndex > 0 && IsRecordBuildSlotFree(lists.records[recordIndex - 1]) && stepIndex > 0) {
                        --recordIndex;
                        --stepIndex;
                    }
                }
            } else {
                lists.AddRecord();
                TesterStepRecord& t = lists.AddStep();
                t.execute = 0;
                t.expectedUplinkDbm = uplink;
                if (params.rxOptions.Enable_Rx_Trigger_Cal)
                    Measuring(t, context, cw, meas, dl);
                recordIndex = lists.records.size() - 1;
                stepIndex = lists.steps.size() - 1;
            }
            if (lists.steps.empty()) {
                lists.AddStep();
                stepIndex = 0;
            }
            TesterStepRecord& step = lists.steps[stepIndex];
            if (step.rfMode == 255)
                ESC_InitSegmentTiming(step, context.channel, uplink, meas, dl, context.rfMode, 3, 3, 0, cw, -1);
            int16_t agc = AGCFromDLLevel(context.technology, f);
            if (supplemental) {
                const int bandType = CBandHelper::BandNumberToBandType(context.band, context.technology);
                const double dlMhz = CBandHelper::CalculateDLFrequency(bandType, context.channel, 1);
                agc = AGCFromDLLevel(context.technology, f - loss->Loss(paths.back()->antennaNumber + 1, dlMhz));
            }
            {
                ESCSweepRecord& rec = lists.records[recordIndex];
                SetRecordBuildSlot(rec, meas, A::kActivityCode, context.segmentNumber);
                rec.bytes[A::kLayout] = 1;
                rec.Set<uint16_t>(A::kBand, uint16_t(context.band));
                rec.bytes[A::kSubBand] = context.subBand;
                rec.bytes[A::kFlags] = uint8_t(band.common.DL_WaveformType * 128);
                rec.bytes[A::kPurpose] = uint8_t(r1.Measurement_Purpose);
                uint16_t mask = 0;
                for (size_t k = 0; k < group.size(); ++k) {
                    const size_t i = group[k];
                    mask = uint16_t(mask + (1u << (uint32_t(r1.Gain_States[i]) & 31)));
                    rec.bytes[A::kPowerModes + k] = uint8_t(At(r1.Power_Mode, i));
                    rec.Set<int16_t>(A::kAgc + 2 * k, agc);
                }
                rec.Set<uint16_t>(A::kGainMask, mask);
                rec.Set<uint16_t>(A::kDeviceCount, uint16_t(paths.size()));
                for (size_t d = 0; d < paths.size() && d < A::kMaxDevices; ++d) {
                    const size_t at = A::kDevices + A::kDevice * d;
                    rec.Set<int32_t>(at + A::Device::kSignalPath, paths[d]->signalPath);
                    rec.Set<uint16_t>(at + A::Device::kRfmDevice, paths[d]->rfmDevice);
                    rec.Set<uint16_t>(at + A::Device::kAntennaPath, paths[d]->antennaPath);
                    for (size_t k = 0; k < group.size(); ++k) {
                        rec.Set<int16_t>(at + A::Device::kLimits + 4 * k, int16_t(At(paths[d]->params.Gain_Limit_Max, group[k])));
                        rec.Set<int16_t>(at + A::Device::kLimits + 4 * k + 2,
                                         int16_t(At(paths[d]->params.Gain_Limit_Min, group[k])));
                    }
                }
                rec.Set<uint16_t>(A::kFixed, 257);
                rec.Set<uint16_t>(A::kSettling, r1.AGC_Settling_Time);
                rec.Set<uint16_t>(A::kAccumulation, r1.Accumulation_Time);
                rec.Set<int32_t>(A::kDlLevel, int32_t(f));
            }
            if (!IsRecordExecSlotFree(lists.records[recordIndex])) {
                lists.AddRecord();
                lists.AddStep();
                recordIndex = lists.records.size() - 1;
                stepIndex = lists.steps.size() - 1;
            }
            SetExecuteFields(lists.records[recordIndex], meas, context.segmentNumber);
            Measuring(lists.steps[stepIndex], context, cw, meas, dl);
            context.segmentNumber += 1;
        }
    }
    if (matrix)
        recordCount = int32_t(lists.records.size() - recordsBefore);
    SaveSweepContext(context);
}

void CSequenceBuilderMultiRxV1::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                        ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    AppendV1(context, params, sw, errors, false, "CSequenceBuilderMultiRxV1::AppendSquenceActivities");
}

void CSequenceBuilderMultiRxMatrixModeV1::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                                  ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    AppendV1(context, params, sw, errors, true, "CSequenceBuilderMultiRxMatrixModeV1::AppendSquenceActivities");
}
