#include "sweep/CSequenceBuilderTearDownV01.h"

#include <cstring>

#include "base/CApplicationException.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/CSequenceBuilderRadioSetupV1.h"

void CSequenceBuilderTearDownV01::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                 std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    namespace Blk = RadioSetupBlock;
    static const char* const where = "CSequenceBuilderTearDownV01::AppendSegments";
    if (sw.segments.empty())
        return;
    if (context.fashion != 1)
        throw CApplicationException("GENERAL_EXCEPTION", BuilderMessage(" Invalid Sweep Fashion : ", context.fashion,
                                                                        " encountered by the builder.", where, 140));
    {
        int converted = 0;
        if (!StepFrequencyToChannel(context, converted)) {
            errors.push_back(BuilderMessage("Invalid frequency ", context.frequencyKHz, ". ", where, 45));
            return;
        }
        context.channelIndex = context.frequencyIndex;
        context.channel = converted;
        BuilderDebug(BuilderMessage("Frequency (KHz) ", context.frequencyKHz, "convert to Channel ", converted), false);
    }
    RZCCommonParams c;
    const uint16_t st = params.sweepType;
    if (st == 1000 || st == 2000) {
        if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
            errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", where));
            return;
        }
        c = params.bands[size_t(context.bandIndex)].common;
    } else if ((st == 1001 || st == 1003 || st == 1002) && params.currentTx != nullptr) {
        c = params.currentTx->common;
    }
    const uint32_t m = c.Meas_Seg_Duration_us;
    if (m == 0) {
        errors.push_back(BuilderMessage("Invalid Meas_Seg_Duration_us: 0 passed.", where));
        return;
    }
    const uint32_t d = BoundSegmentDuration(uint32_t(c.Config_Seg_Duration_us), m, "Config_Seg_Duration_us", where, errors);
    const uint32_t n = (d + m - 1) / m;
    const int32_t id = context.AdvanceSegmentNumber();

    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CalSeqSegmentHeader_Init(s);
    CRZCSegmentHandler::AllocMemoryRadioSetupBldSeq(s);
    BuilderDebug("Performing Radio TearDown ");
    // Flagged for the result walk: the phone answers the tear-down build.
    s.bytes[kSegContent] = 1;
    s.Set<uint16_t>(kSegDuration, uint16_t(d));
    s.Set<uint32_t>(kSegBuildHeader, kHeader);
    s.Set<uint16_t>(kSegBuildCode, kActivityCode);
    s.Set<int32_t>(kSegBuildId, id);
    s.bytes[kSegBuildParallel] = 0;
    TesterStepRecord step;
    ESC_InitSegmentTiming(step, context.channel, 25.0, double(m), -115.0, context.rfMode, 3, 3, 0, 0, -1);
    ftm_cal_seq_bld_radio_setup_params& block = *s.radioSetup;
    block.bytes[Blk::kFormat] = 0;
    const uint16_t technology = uint16_t(context.technology);
        std::memcpy(block.bytes.data() + Blk::kTechnology, &technology, sizeof(technology));
    block.bytes[Blk::kOperation] = 1;
    sw.AppendSegment(s);
    if (context.technology != 2)
        sw.testerSteps.insert(sw.testerSteps.end(), n, step);
    context.segmentNumber += 1;
    SaveSweepContext(context);
}
