#include "sweep/CSequenceBuilderRadioSetup.h"

#include <iostream>
#include <sstream>

#include "base/CApplicationException.h"
#include "keys/rfpath/BandPathRecord.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CSequenceBuilderRadioSetupV1.h"
#include "sweep/RFConfigQuickAccess.h"

namespace detail_RadioSetup {

constexpr const char* kWhereList = "CSequenceBuilderRadioSetup::AppendListModeRadioSetup";
constexpr const char* kWhereMatrix = "CSequenceBuilderRadioSetup::AppendMatrixModeRadioSetup";
constexpr int32_t kGsm = 2;
constexpr size_t kArea = 20445;
constexpr size_t kRecExecSpare = 58096;

bool NoSetUpKind(int32_t kind)
{
    return kind == 0xFFFF || kind == 2 || kind == 5 || kind == 8 || kind == 11 || kind == 14;
}

RadioPathEntry ReadEntry(const BandPathRecord& r, const char* signalPath, const char* device, const char* antennaPath,
                         int32_t role, uint8_t bandwidth)
{
    RadioPathEntry e;
    RFConfigQuickAccess_GetIndexedItem(r, signalPath, &e.signalPath);
    RFConfigQuickAccess_GetIndexedItem(r, device, &e.rfmDevice);
    RFConfigQuickAccess_GetIndexedItem(r, antennaPath, &e.antennaPath);
    RFConfigQuickAccess_GetIndexedItem(r, "NV Container", &e.nvContainer);
    RFConfigQuickAccess_GetIndexedItem(r, "Antenna Number", &e.antennaNumber);
    e.role = role;
    e.bandwidth = bandwidth;
    return e;
}

void WriteBuild(ESCSweepRecord& r, uint16_t sweepNumber, uint16_t duration, int32_t id)
{
    using namespace SweepSlot;
    r.Set<uint16_t>(kRecSweepNumber, sweepNumber);
    SetRecordBuildSlot(r, duration, CSequenceBuilderRadioSetup::kActivityCode, id);
}

void WritePolling(ESCSweepRecord& r, uint16_t sweepNumber, int32_t id)
{
    using namespace SweepSlot;
    r.Set<uint16_t>(kRecSweepNumber, sweepNumber);
    r.bytes[kRecPolling + 0] = 0;
    r.bytes[kRecPolling + 1] = 1;
    r.Set<uint16_t>(kRecPolling + 2, 0);
    r.Set<uint32_t>(kRecPolling + 4, CSequenceBuilderRadioSetup::kPollingTimeoutUs);
    r.Set<uint32_t>(kRecPolling + 8, 8);
    r.Set<uint32_t>(kRecPolling + 12, 0);
    r.Set<uint32_t>(kRecPolling + 16, CSequenceBuilderRadioSetup::kActivityCode);
    r.Set<int32_t>(kRecPolling + 20, id);
    r.bytes[kRecBuildParallel] = 0;
    r.Set<uint16_t>(kRecDuration, 1000);
}

void WriteExecute(ESCSweepRecord& r, uint16_t sweepNumber, uint16_t duration, int32_t id, uint8_t parallel)
{
    using namespace SweepSlot;
    r.Set<uint16_t>(kRecDuration, duration);
    r.Set<uint16_t>(kRecSweepNumber, sweepNumber);
    r.Set<int32_t>(kRecExecId, id);
    r.bytes[kRecInUse] = 1;
    r.Set<uint32_t>(kRecExecHeader, kHeader);
    r.Set<uint16_t>(kRecExecCode, CSequenceBuilderRadioSetup::kActivityCode);
    r.bytes[kRecExecSpare] = 0;
    r.bytes[kRecExecParallel] = parallel;
}

// Parallel retune: the set-up's build part goes into the earliest record of
// the run of free build slots at the end of the list; returns the run's
// length K.
size_t MergeBuildIntoFreeSlots(std::vector<ESCSweepRecord>& records, const ESCSweepRecord& r)
{
    size_t candidate = records.size() - 1;
    size_t k = 0;
    while (candidate > 0 && IsRecordBuildSlotFree(records[candidate - 1])) {
        --candidate;
        ++k;
    }
    std::memcpy(records[candidate].bytes.data() + SweepSlot::kRecBuildHeader, r.bytes.data() + SweepSlot::kRecBuildHeader,
                58042 - SweepSlot::kRecBuildHeader);
    return k;
}

} // namespace detail_RadioSetup

void CSequenceBuilderRadioSetup::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                         ESCSweepInfo& info, std::vector<std::string>& errors)
{
    if (context.fashion == 1)
        AppendListModeRadioSetup(context, params, sw, info, errors);
    else if (context.fashion == 0)
        AppendMatrixModeRadioSetup(context, params, sw, info, errors);
    else
        throw CApplicationException("", BuilderMessage(" Invalid Sweep Fashion : ", context.fashion, " encountered by the builder.",
                                                       "CSequenceBuilderRadioSetup::AppendSquenceActivities", 45));
}

uint32_t CSequenceBuilderRadioSetup::SumRecordDurations(const std::vector<ESCSweepRecord>& records) const
{
    return ::SumRecordDurations(records);
}

ESCSweepRecord& CSequenceBuilderRadioSetup::MakeFillerRecord(ESCSweepRecord& r) const
{
    return ::MakeFillerRecord(r);
}

void CSequenceBuilderRadioSetup::OrderPathRecords(const SweepContext& context, std::vector<const BandPathRecord*>& out) const
{
    const BandPathRecord* a = context.paths[0].primaryRecord;
    const BandPathRecord* b = context.paths[0].associatedRecord;
    if (a != nullptr && b != nullptr) {
        uint8_t typeA = 0;
        uint8_t typeB = 0;
        RFConfigQuickAccess_GetIndexedItem(*a, "PathType", &typeA);
        RFConfigQuickAccess_GetIndexedItem(*b, "PathType", &typeB);
        if (typeA == 1)
            std::swap(a, b);
    }
    if (out.size() >= 2) {
        out[0] = a;
        out[1] = b;
    }
}

void CSequenceBuilderRadioSetup::BuildRadioPathList(const SweepContext& context, std::vector<RadioPathEntry>& out) const
{
    using detail_RadioSetup::ReadEntry;
    out.clear();
    bool step2Appended = false;
    bool step3Appended = false;
    const BandPathRecord* primary = nullptr;
    const SweepPathEntry& slot = context.paths[0];
    if (slot.recordIndex != -1 && !context.bandwidthList.empty()) {
        primary = RFConfigPathRecord(context.technology, context.band, context.subBand, slot.recordIndex);
        if (primary == nullptr)
            throw CApplicationException("", BuilderMessage("No RF path record ", slot.recordIndex, " for technology ",
                                                           context.technology, " band ", context.band, "."));
    }
    for (int32_t b : context.bandwidthList) {
        const uint8_t bw = uint8_t(b);
        std::vector<const BandPathRecord*> pair(2, nullptr);
        OrderPathRecords(context, pair);
        if (pair[0] != nullptr) {
            uint8_t pathType = 0;
            out.push_back(ReadEntry(*pair[0], "Signal Path", "RFM Device", "Antenna Path", 1, bw));
            RFConfigQuickAccess_GetIndexedItem(*pair[0], "PathType", &pathType);
            step2Appended = true;
        }
        if (pair[1] != nullptr) {
            uint8_t pathType = 0;
            out.push_back(ReadEntry(*pair[1], "Signal Path", "RFM Device", "Antenna Path", 2, bw));
            RFConfigQuickAccess_GetIndexedItem(*pair[1], "PathType", &pathType);
            step3Appended = true;
        } else if (context.technology == 10 && slot.primaryRecord != nullptr) {
            out.push_back(ReadEntry(*slot.primaryRecord, "Associated Rx Signal Path", "Associated Rx RFM Device",
                                    "Associated Rx Antenna Path", 2, bw));
            step3Appended = true;
        }
        if (primary != nullptr) {
            if (!step2Appended)
                out.push_back(ReadEntry(*primary, "Associated Rx Signal Path", "Associated Rx RFM Device",
                                        "Associated Rx Antenna Path", 1, bw));
            if (context.technology == 10 && !step3Appended) {
                const BandPathRecord* assoc =
                    RFConfigPathRecord(context.technology, context.band, context.subBand, primary->associatedRxIndex);
                if (assoc != nullptr)
                    out.push_back(ReadEntry(*assoc, "Associated Rx Signal Path", "Associated Rx RFM Device",
                                            "Associated Rx Antenna Path", 2, bw));
            }
            out.push_back(ReadEntry(*primary, "Signal Path", "RFM Device", "Antenna Path", 0, bw));
        }
    }
}

void CSequenceBuilderRadioSetup::FillRadioConfigEntry(uint8_t* entries, size_t index, int32_t rfMode, int32_t band,
                                                      uint8_t subBand, uint8_t bandwidth, int32_t channel,
                                                      const RadioPathEntry& p, uint8_t waveformType, uint8_t rbCount,
                                                      uint8_t rbStart)
{
    uint8_t* e = entries + RadioSetupBlock::kEntrySizeV0 * index;
    auto put = [e](size_t off, auto v) { std::memcpy(e + off, &v, sizeof(v)); };
    put(0, uint16_t(band));
    put(2, subBand);
    put(3, bandwidth);
    put(4, uint8_t(1));
    put(5, int32_t(getChannelBasedOnRFMPath(channel, rfMode, p.role)));
    put(37, p.rfmDevice);
    put(39, p.signalPath);
    put(43, p.antennaPath);
    put(45, p.reserved);
    put(47, p.nvContainer);
    put(48, uint8_t(p.role));
    put(49, waveformType);
    put(50, uint32_t(0));
    put(54, rbCount);
    put(55, rbStart);
}

bool CSequenceBuilderRadioSetup::FbrxSkipsPath(ESCSweepParams& params, const SweepContext& context,
                                               const std::vector<RadioPathEntry>& paths)
{
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size())
        return false;
    RZCSweepParamBlock& band = params.bands[size_t(context.bandIndex)];
    if (band.rxOptions.Enable_FBRx_Gain == 0)
        return false;
    for (const RadioPathEntry& p : paths) {
        if (p.role != 0)
            continue;
        const RZCFBRxGainParams& fb =
            band.fbrxGainByPath.GetMatchingValue(ESCLookupKey::ForPath(p.signalPath, p.rfmDevice, p.antennaPath));
        if (fb.Skip_Path != 0)
            return true;
    }
    return false;
}

bool CSequenceBuilderRadioSetup::PrepareSetUpPaths(const SweepContext& context, const char* where,
                                                   std::vector<std::string>& errors, std::vector<RadioPathEntry>& paths) const
{
    if (context.bandwidthList.empty()) {
        std::string joined;
        for (const std::string& e : errors)
            joined += e + " ";
        std::cout << joined << "Waveform BW not set. bandwidth variable size is 0.\n";
    }
    BuildRadioPathList(context, paths);
    if (paths.size() > RadioSetupBlock::kMaxEntriesV0) {
        errors.push_back(BuilderMessage("Too many radio configuration entries: ", paths.size(), " (at most ",
                                        RadioSetupBlock::kMaxEntriesV0, ").", where));
        return false;
    }
    return true;
}

int32_t CSequenceBuilderRadioSetup::FillSetUpArea(uint8_t* area, const SweepContext& context,
                                                  const std::vector<RadioPathEntry>& paths, const RZCCommonParams& c,
                                                  int32_t type, bool limitRb, bool signalPathAt47)
{
    namespace Blk = RadioSetupBlock;
    area[Blk::kFormat] = 0;
    area[Blk::kType] = uint8_t(type);
    const uint16_t technology = uint16_t(context.technology);
    std::memcpy(area + Blk::kTechnology, &technology, 2);
    area[Blk::kOperation] = 0;
    area[Blk::kEntryCount] = uint8_t(paths.size());
    std::ostringstream log;
    log << std::string(50, '=') << "\n"
        << "Radio Setup parameters : " << "\n"
        << "Technology: " << context.technology << " RS Type: " << type << " Channel: " << context.channel << "\n"
        << " Number of Paths: " << paths.size() << "\n";
    int32_t antenna = -1;
    for (size_t i = 0; i < paths.size(); ++i) {
        const RadioPathEntry& p = paths[i];
        log << "Signal Path: " << p.signalPath << " RFM Dev: " << p.rfmDevice << " Antenna Path: " << p.antennaPath << "\n";
        const bool noRb = limitRb && i >= 3;
        FillRadioConfigEntry(area + Blk::kEntries, i, context.rfMode, context.band, context.subBand, p.bandwidth,
                             context.channel, p, c.Tx_Waveform_Type, noRb ? 0 : c.LTE_Num_RBs, noRb ? 0 : c.LTE_Start_RB);
        if (signalPathAt47)
            area[Blk::kEntries + Blk::kEntrySizeV0 * i + 47] = uint8_t(p.signalPath);
        if (p.role == 0)
            antenna = p.antennaNumber;
    }
    log << std::string(50, '=') << "\n";
    BuilderDebug(log.str());
    return antenna;
}

bool CSequenceBuilderRadioSetup::ParallelRetuneAllowed(const sweep& sw, const SweepContext& context,
                                                       const RZCCommonParams& c, int32_t type)
{
    const auto records = sw.keyedRecords.find(context.recordGroupKey);
    const auto steps = sw.keyedTesterSteps.find(context.recordGroupKey);
    return c.En_Parallel_Retune_Build == 1 && type == 3 && records != sw.keyedRecords.end() && !records->second.empty() &&
           steps != sw.keyedTesterSteps.end() && !steps->second.empty() && IsRecordBuildSlotFree(records->second.back());
}

void CSequenceBuilderRadioSetup::AppendListModeRadioSetup(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                          ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    using namespace detail_RadioSetup;
    namespace Blk = RadioSetupBlock;
    if (NoSetUpKind(context.segmentKind)) {
        if (context.segmentKind != 0xFFFF)
            SaveSweepContext(context);
        return;
    }
    int32_t type = kRadioSetupUnchanged;
    CompareRadioConfig(context, m_context, type);
    if (type == kRadioSetupUnchanged) {
        SaveSweepContext(context);
        return;
    }
    RZCCommonParams c;
    const uint16_t st = params.sweepType;
    if (st == 1000 || st == 1004) {
        if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
            errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", kWhereList));
            return;
        }
        c = params.bands[size_t(context.bandIndex)].common;
    } else if ((st == 1001 || st == 1002 || st == 1003 || st == 1005) && params.currentTx != nullptr) {
        c = params.currentTx->common;
    }
    const uint16_t m = c.Meas_Seg_Duration_us;
    if (m == 0) {
        errors.push_back(BuilderMessage("Invalid Meas_Seg_Duration_us: 0 passed.", kWhereList));
        return;
    }
    const bool rsbRule = st == 1000 && (params.rxOptions.Enable_PRx_RSB || params.rxOptions.Enable_DRx_RSB);
    const uint32_t d = BoundSegmentDuration(RadioSetupDuration(c, type, rsbRule), m, "Radio set-up duration", kWhereList, errors);
    const uint16_t n = uint16_t((d + m - 1) / m);
    std::vector<RadioPathEntry> paths;
    if (!PrepareSetUpPaths(context, kWhereList, errors, paths))
        return;
    // A skipped FBRx path suppresses the whole set-up; the stored context stays.
    if (st == 1000 && FbrxSkipsPath(params, context, paths))
        return;
    const int32_t id = context.AdvanceSegmentNumber();
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    WriteBuild(r, sw.sweepNumber, uint16_t(d), id);
    const bool limitRb = st == 1001 && params.currentTx != nullptr && params.currentTx->limitRbFields != 0;
    const int32_t antenna = FillSetUpArea(r.bytes.data() + kArea, context, paths, c, type, limitRb, false);

    TesterStepRecord s;
    ESC_InitSegmentTiming(s, context.channel, 25.0, double(m), -115.0, context.rfMode, context.bandwidthType,
                          context.bandwidthType, 0, 0, antenna);
    const bool steps = !(context.channelIndex != 0 && context.technology == kGsm);
    const bool retune = ParallelRetuneAllowed(sw, context, c, type) && !sw.records.empty();
    if (retune) {
        const size_t k = MergeBuildIntoFreeSlots(sw.records, r);
        if (n > k && steps)
            sw.testerSteps.insert(sw.testerSteps.end(), n - k, s);
    } else {
        sw.records.push_back(r);
        if (steps)
            sw.testerSteps.insert(sw.testerSteps.end(), n, s);
    }
    if (type == 3) {
        ESC_ResetSweepRecord(&r);
        s.stepId = -1;
        WriteExecute(r, sw.sweepNumber, m, id, 0);
        sw.records.push_back(r);
        if (steps)
            sw.testerSteps.push_back(s);
    } else if (type == 0 || (type == 2 && st == 1001 && params.currentTx != nullptr && params.currentTx->common.En_Box_Meas != 1)) {
        ESC_ResetSweepRecord(&r);
        WritePolling(r, sw.sweepNumber, id);
        sw.records.push_back(r);
        if (steps)
            sw.testerSteps.push_back(s);
        sw.AppendResetRecord();
        if (steps)
            sw.testerSteps.push_back(s);
    }
    context.segmentNumber += 1;
    SaveSweepContext(context);
}

void CSequenceBuilderRadioSetup::AppendMatrixModeRadioSetup(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                            ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    using namespace detail_RadioSetup;
    namespace Blk = RadioSetupBlock;
    std::vector<RadioPathEntry> paths;
    BuildRadioPathList(context, paths);
    const int32_t kind = context.segmentKind;
    if (NoSetUpKind(kind))
        return;
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", kWhereMatrix));
        return;
    }
    const RZCCommonParams& c = params.bands[size_t(context.bandIndex)].common;
    const uint32_t m = c.Meas_Seg_Duration_us;
    const uint32_t spg = context.stepsPerGroup > 0 ? uint32_t(context.stepsPerGroup) : 0;
    if (m == 0 || spg == 0 || spg * m > 0xFFFF) {
        errors.push_back(BuilderMessage("Invalid Meas_Seg_Duration_us ", m, " or steps per group ", context.stepsPerGroup,
                                        " passed.", kWhereMatrix));
        return;
    }
    if (paths.size() > Blk::kMaxEntriesV0) {
        errors.push_back(BuilderMessage("Too many radio configuration entries: ", paths.size(), " (at most ",
                                        Blk::kMaxEntriesV0, ").", kWhereMatrix));
        return;
    }
    int32_t type = kRadioSetupUnchanged;
    uint32_t d = uint32_t(c.Config_Seg_Duration_us);
    int32_t channel = context.channel;
    switch (kind) {
    case 12:
        type = 0;
        break;
    case 9:
    case 6:
        type = 1;
        break;
    case 3:
        type = 4;
        break;
    case 1:
        type = 3;
        d = uint32_t(c.Tuning_Seg_Duration_us);
        channel = context.retuneChannel;
        break;
    default:
        break;
    }
    d = BoundSegmentDuration(d, m, "Radio set-up duration", kWhereMatrix, errors);
    const uint32_t n = (d + m - 1) / m;
    if (d % m != 0)
        d += d % m;  // the remainder is added, not rounded up to the next multiple
    d &= 0xFFFF;

    const int32_t id = context.AdvanceSegmentNumber();
    const int32_t id16 = int32_t(uint16_t(id));
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    WriteBuild(r, sw.sweepNumber, uint16_t(d), id16);
    r.bytes[kArea + Blk::kFormat] = 0;
    r.bytes[kArea + Blk::kType] = uint8_t(type);
    r.Set<uint16_t>(kArea + Blk::kTechnology, uint16_t(context.technology));
    r.bytes[kArea + Blk::kOperation] = 0;
    r.bytes[kArea + Blk::kEntryCount] = uint8_t(paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        FillRadioConfigEntry(r.bytes.data() + kArea + Blk::kEntries, i, context.rfMode, context.band, context.subBand,
                             paths[i].bandwidth, channel, paths[i], c.Tx_Waveform_Type, c.LTE_Num_RBs, c.LTE_Start_RB);
    TesterStepRecord s;
    ESC_InitSegmentTiming(s, context.channel, 25.0, double(m), -115.0, context.rfMode, context.bandwidthType,
                          context.bandwidthType, 0, 0, -1);

    int32_t& g = context.recordGroupKey;
    auto append = [&sw, &g](const ESCSweepRecord& rec, size_t steps, const TesterStepRecord& step) {
        AppendToGroup(sw, g, rec, steps, step);
    };
    if (kind == 6 || kind == 3) {
        if (context.bandIndex == 0 && context.rfPathIndex == 0 && context.bandwidthIndex == 0) {
            ++g;
            append(r, n, s);
            if (context.technology != kGsm) {
                ESC_ResetSweepRecord(&r);
                WritePolling(r, sw.sweepNumber, id16);
                sw.keyedRecords[g].push_back(r);
            }
        } else {
            AppendSplitIntoGroups(sw, g, r, d, m, spg, s);
        }
    } else if (kind == 1) {
        if (context.retuneChannel == -1)
            MakeFillerRecord(r);
        std::vector<ESCSweepRecord>& recs = sw.keyedRecords[g];
        std::vector<TesterStepRecord>& steps = sw.keyedTesterSteps[g];
        if (c.En_Parallel_Retune_Build == 1 && !recs.empty() && steps.empty() && IsRecordBuildSlotFree(recs.back())) {
            const size_t k = MergeBuildIntoFreeSlots(recs, r);
            if (n > k)
                steps.insert(steps.end(), n - k, s);
        } else {
            append(r, n, s);
        }
    }
    if (SumRecordDurations(sw.keyedRecords[g]) == spg * m)
        ++g;
    if (type == 3) {
        ESC_ResetSweepRecord(&r);
        WriteExecute(r, sw.sweepNumber, uint16_t(m), id16, 1);
        if (context.retuneChannel == -1)
            MakeFillerRecord(r);
        append(r, 1, s);
    }
    const uint32_t u = SumRecordDurations(sw.keyedRecords[g]);
    const size_t v = sw.keyedTesterSteps[g].size();
    if (v < spg) {
        r.Set<uint16_t>(kRecDuration, uint16_t(spg * m - u));
        MakeFillerRecord(r);
        append(r, spg - v, s);
    }
    if (kind == 6 || kind == 3 || (kind == 1 && context.retuneChannel != -1)) {
        ++g;
        sw.keyedRecords[g];
        sw.keyedTesterSteps[g];
    }
    context.segmentNumber += 1;
    SaveSweepContext(context);
}
