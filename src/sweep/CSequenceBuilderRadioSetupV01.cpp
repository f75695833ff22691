#include "sweep/CSequenceBuilderRadioSetupV01.h"

#include "base/CApplicationException.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/CSequenceBuilderRadioSetupV1.h"

void CSequenceBuilderRadioSetupV01::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                   std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    namespace Blk = RadioSetupBlock;
    static const char* const where = "CSequenceBuilderRadioSetupV01::AppendSegments";
    if (context.fashion != 1)
        throw CApplicationException("GENERAL_EXCEPTION", BuilderMessage(" Invalid Sweep Fashion : ", context.fashion,
                                                                        " encountered by the builder.", where, 640));
    {
        int converted = 0;
        if (!StepFrequencyToChannel(context, converted)) {
            errors.push_back(BuilderMessage("Invalid frequency ", context.frequencyKHz, ". ", where, 345));
            return;
        }
        context.channelIndex = context.frequencyIndex;
        context.channel = converted;
        BuilderDebug(BuilderMessage("Frequency (KHz) ", context.frequencyKHz, " convert to Channel ", converted), false);
    }
    int32_t type = kRadioSetupUnchanged;
    CompareRadioConfig(context, m_context, type);
    if (type == kRadioSetupUnchanged) {
        SaveSweepContext(context);
        return;
    }
    RZCCommonParams c;
    const uint16_t st = params.sweepType;
    if (st == 1000 || st == 2000 || st == 1004 || st == 2004) {
        if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
            errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", where));
            return;
        }
        c = params.bands[size_t(context.bandIndex)].common;
    } else if ((st == 1001 || st == 1003 || st == 1002 || st == 1005) && params.currentTx != nullptr) {
        c = params.currentTx->common;
    }
    const uint32_t m = c.Meas_Seg_Duration_us;
    if (m == 0) {
        errors.push_back(BuilderMessage("Invalid Meas_Seg_Duration_us: 0 passed.", where));
        return;
    }
    const bool rsbRule = (st == 1000 || st == 2000) && (params.rxOptions.Enable_PRx_RSB || params.rxOptions.Enable_DRx_RSB);
    const uint32_t d = BoundSegmentDuration(RadioSetupDuration(c, type, rsbRule), m, "Radio set-up duration", where, errors);
    const uint32_t n = (d + m - 1) / m;
    std::vector<RadioPathEntry> paths;
    if (!PrepareSetUpPaths(context, where, errors, paths))
        return;
    if ((st == 1000 || st == 2000) && FbrxSkipsPath(params, context, paths))
        return;
    const int32_t id = context.AdvanceSegmentNumber();

    CalSeqSegment build;
    CalSeqSegment_Init(&build);
    CalSeqSegmentHeader_Init(build);
    CRZCSegmentHandler::AllocMemoryRadioSetupBldSeq(build);
    // The phone returns a result block for every build and execute
    // segment, so the segment is flagged for the result walk.
    build.bytes[kSegContent] = 1;
    build.Set<uint16_t>(kSegDuration, uint16_t(d));
    build.Set<uint32_t>(kSegBuildHeader, kHeader);
    build.Set<uint16_t>(kSegBuildCode, kActivityCode);
    build.Set<int32_t>(kSegBuildId, id);
    build.bytes[kSegBuildParallel] = 0;
    // This form carries the low byte of the signal path where the record
    // form has the NV container.
    const int32_t antenna = FillSetUpArea(build.radioSetup->bytes.data(), context, paths, c, type, false, true);

    TesterStepRecord s;
    ESC_InitSegmentTiming(s, context.channel, 25.0, double(m), -115.0, context.rfMode, context.bandwidthType,
                          context.bandwidthType, 0, 0, antenna);
    const bool steps = !(context.channelIndex != 0 && context.technology == 2);
    const bool retune = ParallelRetuneAllowed(sw, context, c, type) && !sw.segments.empty();
    if (retune) {
        size_t candidate = sw.segments.size() - 1;
        size_t k = 0;
        while (candidate > 0 && IsBuildSlotFree(sw.segments[candidate - 1])) {
            --candidate;
            ++k;
        }
        CalSeqSegment& target = sw.segments[candidate];
        std::memcpy(target.bytes.data() + kSegBuildHeader, build.bytes.data() + kSegBuildHeader, 89 - kSegBuildHeader);
        target.radioSetup = std::move(build.radioSetup);
        CalSeqSegment_Release(&build);
        if (n > k && steps)
            sw.testerSteps.insert(sw.testerSteps.end(), n - k, s);
    } else {
        sw.AppendSegment(build);
        if (steps)
            sw.testerSteps.insert(sw.testerSteps.end(), n, s);
    }
    if (type == 3) {
        CalSeqSegment exec;
        CalSeqSegment_Init(&exec);
        CalSeqSegmentHeader_Init(exec);
        CRZCSegmentHandler::AllocMemoryRadioSetupBldSeq(exec);
        exec.bytes[kSegContent] = 1;
        exec.Set<uint16_t>(kSegDuration, uint16_t(d));
        exec.Set<uint32_t>(kSegExecHeader, kHeader);
        exec.Set<uint16_t>(kSegExecCode, kActivityCode);
        exec.Set<int32_t>(kSegExecId, id);
        exec.Set<uint16_t>(kSegExecParallel, 0);
        sw.AppendSegment(exec);
        s.stepId = -1;
        if (steps)
            sw.testerSteps.push_back(s);
    } else if (type == 0 || (type == 2 && st == 1001 && params.currentTx != nullptr && params.currentTx->common.En_Box_Meas != 1)) {
        CalSeqSegment poll = NewPollingSegment(1000, kPollingTimeoutUs, 8, kActivityCode, id);
        sw.AppendSegment(poll);
        if (steps)
            sw.testerSteps.push_back(s);
    }
    context.segmentNumber += 1;
    SaveSweepContext(context);
}
