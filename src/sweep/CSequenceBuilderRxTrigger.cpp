#include "sweep/CSequenceBuilderRxTrigger.h"

#include <cmath>
#include <cstring>

#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/CSequenceBuilderRxGain.h"
#include "sweep/RFConfigQuickAccess.h"

namespace detail_CSequenceBuilderRxTrigger {

// The gain state: the trigger list's first, else the first of the Rx gain
// list; false when both are empty.
bool GainState(const RZCRxTriggerParams& t, const RZCRxGainParams& rx, uint16_t& out)
{
    if (!t.Gain_State.empty()) {
        out = t.Gain_State.front();
        return true;
    }
    if (!rx.Gain_States.empty()) {
        out = uint16_t(rx.Gain_States.front());
        return true;
    }
    return false;
}

// The record form's expected AGC: technology 18 has no raw form here.
int16_t RecordAgc(int32_t technology, double dbm)
{
    return RxAGCFromDLPower(technology == 18 ? 1 : technology, dbm);
}

// Bytes 11 to 27 of both forms.
void FillCommonTail(uint8_t* b, uint16_t gainState, int16_t agc, uint8_t waveform, uint32_t poll, const RZCRxTriggerParams& t)
{
    std::memcpy(b + 11, &gainState, 2);
    std::memcpy(b + 13, &agc, 2);
    b[15] = waveform;
    std::memcpy(b + 16, &poll, 4);
    b[20] = t.Number_Of_Samples.empty() ? 0 : 1;
    const uint32_t samples = t.Number_Of_Samples.empty() ? 0 : uint32_t(t.Number_Of_Samples.front());
    std::memcpy(b + 21, &samples, 4);
    b[25] = t.Trigger_Threshold_dB.empty() ? 0 : 1;
    const int16_t threshold = t.Trigger_Threshold_dB.empty() ? int16_t(0) : int16_t(t.Trigger_Threshold_dB.front() * 10);
    std::memcpy(b + 26, &threshold, 2);
}

void FillPolling(cal_sweep_polling& p, int32_t id)
{
    p.a = 0;
    p.b = 1;
    p.c = 0;
    p.value = RxTriggerSlot::kPollingTimeoutUs;
    p.eventMask = RxTriggerSlot::kPollOnTrigger;
    p.conditionA[0] = 0;
    p.conditionA[1] = 0;
    p.conditionB[0] = RxTriggerSlot::kActivityCode;
    p.conditionB[1] = uint32_t(id);
}

// The measuring step at the trigger level: a copy of the sweep's last step.
TesterStepRecord TriggerLevelStep(const sweep& sw, const SweepContext& c, const RZCSweepParamBlock& band)
{
    TesterStepRecord t = sw.testerSteps.empty() ? TesterStepRecord{} : sw.testerSteps.back();
    t.channel = c.channel;
    t.rfMode = c.rfMode;
    t.expectedUplinkDbm = 10.0;
    t.downlinkDbm = band.rxTrigger.Trigger_DL_Level_dBm;
    t.durationMs = double(band.common.Meas_Seg_Duration_us);  // the microsecond count itself
    t.execute = 1;
    t.cwOffsetKHz = band.common.DL_WaveformType != 0 ? 0 : band.common.DL_CW_Offset_KHz;
    return t;
}

} // namespace detail_CSequenceBuilderRxTrigger

uint32_t RxTriggerPollInterval(const RZCRxTriggerParams& p, bool segmentForm, int32_t technology)
{
    if (!p.Poll_Interval_us.empty())
        return uint32_t(p.Poll_Interval_us.front()) & 0xFFFF;
    return segmentForm && technology == 18 ? 5500 : 300;
}

void CSequenceBuilderRxTriggerV1::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                 std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderRxTrigger;
    using namespace SweepSlot;
    if (context.bandIndex != 0 || context.rfPathIndex != 0 || context.frequencyIndex != 0)
        return;
    if (params.bands.empty()) {
        errors.push_back(BuilderMessage("Band Index out of range. ", "CSequenceBuilderRxTriggerV1::AppendSegments", "42"));
        return;
    }
    const RZCSweepParamBlock& band = params.bands.front();
    const RZCRxTriggerParams& t = band.rxTrigger;
    const uint16_t meas = band.common.Meas_Seg_Duration_us;
    const uint32_t poll = RxTriggerPollInterval(t, true, context.technology);
    const int32_t id = context.segmentNumber;

    uint16_t gainState = 0;
    if (GainState(t, band.rxGain, gainState)) {
        CalSeqSegment build;
        CalSeqSegment_Init(&build);
        CalSeqSegmentHeader_Init(build);
        CRZCSegmentHandler::AllocMemoryRxTriggerBldSeq(build);
        build.bytes[kSegContent] = 1;
        build.Set<uint16_t>(kSegDuration, meas);
        build.Set<uint16_t>(16, 1);
        build.Set<uint32_t>(kSegBuildHeader, kHeader);
        build.Set<uint16_t>(kSegBuildCode, RxTriggerSlot::kActivityCode);
        build.Set<int32_t>(kSegBuildId, id);
        build.bytes[kSegBuildParallel] = 0;
        ftm_seq_cal_bld_rxtrigger_parameters& b = *build.rxTrigger;
        b.version = 1;
        auto rx = context.pathMap.find(1);
        if (rx != context.pathMap.end()) {
            for (const RadioPathEntryV1& e : rx->second) {
                if (e.selected != 1)
                    continue;
                b.rfmDevice = e.rfmDevice;
                b.signalPath = uint16_t(uint32_t(e.signalPath) & 0xFFFF);
                b.antennaPath = e.antennaPath;
                b.pathKeyField5 = e.keyExtra;
                b.pllId = e.pllId;
                break;
            }
        }
        FillCommonTail(reinterpret_cast<uint8_t*>(&b), gainState, RxAGCFromDLPower(context.technology, t.Trigger_DL_Level_dBm),
                       band.common.DL_WaveformType, poll, t);
        sw.AppendSegment(build);
    } else {
        errors.push_back(BuilderMessage("Possible Reason: Rx Gain Calibration Gain State list not available in parameter file.",
                                        "CSequenceBuilderRxTriggerV1::AddRxTriggerBuildSegment", "140", "\n"));
    }

    CalSeqSegment exec;
    CalSeqSegment_Init(&exec);
    CalSeqSegmentHeader_Init(exec);
    CRZCSegmentHandler::AllocMemoryRxTriggerBldSeq(exec);
    exec.bytes[kSegContent] = 1;
    exec.Set<uint16_t>(kSegDuration, meas);
    exec.Set<uint16_t>(16, 256);
    exec.Set<uint32_t>(kSegExecHeader, kHeader);
    exec.Set<uint16_t>(kSegExecCode, RxTriggerSlot::kActivityCode);
    exec.Set<int32_t>(kSegExecId, id);
    exec.bytes[kSegExecParallel] = 1;
    sw.AppendSegment(exec);

    CalSeqSegment pollSeg;
    CalSeqSegment_Init(&pollSeg);
    CalSeqSegmentHeader_Init(pollSeg);
    CRZCSegmentHandler::AllocMemoryPollingSeq(pollSeg);
    FillPolling(*pollSeg.polling, id);
    pollSeg.Set<uint16_t>(kSegDuration, uint16_t(poll));
    pollSeg.Set<int32_t>(kSegExecId, id);
    pollSeg.bytes[kSegBuildParallel] = 0;
    pollSeg.bytes[kSegExecParallel] = 0;
    sw.AppendSegment(pollSeg);

    CalSeqSegment level;
    CalSeqSegment_Init(&level);
    CalSeqSegmentHeader_Init(level);
    level.bytes[kSegContent] = 0;
    level.bytes[kSegFiller] = 1;
    level.Set<uint16_t>(kSegDuration, meas);
    level.Set<uint16_t>(16, 1);
    level.Set<int32_t>(kSegBuildId, id);
    level.Set<int32_t>(kSegExecId, id);
    sw.AppendSegment(level);
    sw.testerSteps.push_back(TriggerLevelStep(sw, context, band));
    context.segmentNumber += 1;
}

void CSequenceBuilderRxTrigger::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                        ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderRxTrigger;
    using namespace SweepSlot;
    static const char* const where = "CSequenceBuilderRxTrigger::AppendSquenceActivities";
    if (context.segmentKind != 1 || context.bandIndex != 0 || context.rfPathIndex != 0 || context.channelIndex != 0)
        return;
    if (params.bands.empty()) {
        errors.push_back(BuilderMessage("Band Index out of range. ", where, "45"));
        return;
    }
    if (sw.records.empty() || sw.testerSteps.empty()) {
        errors.push_back(BuilderMessage("UE Records and TE records cannot be empty before Rx Trigger Segment. ", where, "53"));
        return;
    }
    const RZCSweepParamBlock& band = params.bands.front();
    const RZCRxTriggerParams& t = band.rxTrigger;
    const uint16_t meas = band.common.Meas_Seg_Duration_us;
    const uint32_t poll = RxTriggerPollInterval(t, false, context.technology);
    const int32_t id = context.AdvanceSegmentNumber();

    // The path: the first of the step's records of the wanted path type.
    const uint8_t wanted = params.rxOptions.Enable_PRx_Gain ? 0 : 1;
    int32_t signalPath = -1;
    uint16_t device = 0xFFFF;
    uint16_t antenna = 0xFFFF;
    for (const BandPathRecord* node : {context.paths[0].primaryRecord, context.paths[0].associatedRecord}) {
        if (node == nullptr)
            continue;
        uint8_t pathType = 0;
        RFConfigQuickAccess_GetIndexedItem(*node, "PathType", &pathType);
        if (pathType != wanted)
            continue;
        RFConfigQuickAccess_GetIndexedItem(*node, "Signal Path", &signalPath);
        RFConfigQuickAccess_GetIndexedItem(*node, "RFM Device", &device);
        RFConfigQuickAccess_GetIndexedItem(*node, "Antenna Path", &antenna);
        break;
    }
    RZCRxGainParams pathRx;
    if (const RZCRxGainParams* own = FindRxGainOverride(band.rxGainByPath, signalPath, device, antenna, 0xFFFF))
        pathRx = *own;
    uint16_t gainState = 0;
    if (GainState(t, pathRx, gainState)) {
        ESCSweepRecord r;
        ESC_ResetSweepRecord(&r);
        SetRecordBuildSlot(r, meas, RxTriggerSlot::kActivityCode, id);
        r.bytes[4] = 0;
        uint8_t* b = r.bytes.data() + RxTriggerSlot::kRecBlock;
        b[0] = 0;
        std::memcpy(b + 1, &device, 2);
        std::memcpy(b + 3, &signalPath, 4);
        std::memcpy(b + 7, &antenna, 2);
        b[9] = 0;
        b[10] = 0;
        FillCommonTail(b, gainState, RecordAgc(context.technology, t.Trigger_DL_Level_dBm), band.common.DL_WaveformType,
                       poll, t);
        sw.records.push_back(r);
    } else {
        errors.push_back(BuilderMessage("Possible Reason: Rx Gain Calibration Gain State list not available in parameter file.",
                                        "CSequenceBuilderRxTrigger::AddRxTriggerBuildSegment", "169", "\n"));
    }

    ESCSweepRecord& exec = sw.AppendResetRecord();
    exec.Set<uint16_t>(kRecDuration, meas);
    exec.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    exec.bytes[58144] = 1;
    exec.bytes[kRecInUse] = 1;
    exec.Set<uint32_t>(kRecExecHeader, kHeader);
    exec.Set<uint16_t>(kRecExecCode, RxTriggerSlot::kActivityCode);
    exec.Set<int32_t>(kRecExecId, id);
    exec.bytes[kRecExecParallel] = 1;

    ESCSweepRecord& pr = sw.AppendResetRecord();
    pr.Set<uint16_t>(kRecDuration, uint16_t(poll));
    pr.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    cal_sweep_polling pb{};
    FillPolling(pb, id);
    std::memcpy(pr.bytes.data() + kRecPolling, &pb, sizeof(pb));
    pr.Set<int32_t>(kRecExecId, id);
    pr.bytes[kRecBuildParallel] = 0;
    pr.bytes[kRecExecParallel] = 0;

    ESCSweepRecord& level = sw.AppendResetRecord();
    level.bytes[4] = 1;
    level.Set<uint16_t>(kRecDuration, meas);
    level.Set<int32_t>(kRecBuildId, id);
    level.Set<int32_t>(kRecExecId, id);
    level.bytes[kRecBuildParallel] = 0;
    level.bytes[kRecExecParallel] = 0;
    level.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    sw.testerSteps.push_back(TriggerLevelStep(sw, context, band));
    context.segmentNumber += 1;
}
