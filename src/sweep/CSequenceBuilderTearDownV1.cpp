#include "sweep/CSequenceBuilderTearDownV1.h"

#include <cstring>

#include "base/CApplicationException.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/CSequenceBuilderRadioSetupV1.h"
#include "sweep/SegmentLengthDiscovery.h"

namespace detail_TearDownV1 {

constexpr const char* kWhere = "CSequenceBuilderTearDownV1::AppendSegments";

// Which common record the sweep type selects; false when the sweep's Tx
// parameters or band record are needed but absent.
bool ChooseCommon(const SweepContext& context, const ESCSweepParams& params, RZCCommonParams& common)
{
    switch (params.sweepType) {
    case 1000:
    case 2000:
        if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size())
            return false;
        common = params.bands[size_t(context.bandIndex)].common;
        return true;
    case 1005:
    case 2002:
        if (params.currentTx == nullptr)
            return false;
        common = params.currentTx->common;
        return true;
    default:
        common = RZCCommonParams{};
        return true;
    }
}

} // namespace detail_TearDownV1

void CSequenceBuilderTearDownV1::SplitTearDownDuration(uint16_t m, std::vector<uint32_t>& durations)
{
    std::vector<uint32_t> unused{0};
    CSequenceBuilderRadioSetupV1::SplitSegmentDurations(m, durations, unused);
}

uint32_t CSequenceBuilderTearDownV1::RoundDiscoveredTearDown(uint32_t l, uint32_t q)
{
    const uint64_t ms = (uint64_t(l) + 500) / 1000;
    uint64_t v = (ms * 1000 / q + 1) * q;
    if (int64_t(v) - int64_t(l) < 2500)
        v += q;
    return uint32_t(v);
}

void CSequenceBuilderTearDownV1::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    using detail_TearDownV1::kWhere;
    namespace Blk = RadioSetupBlock;

    if (sw.segments.empty())
        return;
    if (context.fashion != 1)
        throw CApplicationException("GENERAL_EXCEPTION", BuilderMessage(" Invalid Sweep Fashion : ", context.fashion,
                                                                        " encountered by the builder.", kWhere, 214));
    BuilderDebug("Configuring Radio TearDown data ");

    RZCCommonParams common;
    if (!detail_TearDownV1::ChooseCommon(context, params, common)) {
        errors.push_back(BuilderMessage("No sweep parameters for the tear-down of sweep type ", params.sweepType, ".", kWhere));
        return;
    }
    const uint16_t m = common.Meas_Seg_Duration_us;
    if (m == 0) {
        errors.push_back(BuilderMessage("Invalid Meas_Seg_Duration_us: 0 passed.", kWhere));
        return;
    }

    std::vector<uint32_t> durations;
    TearDownDiscoveryData data;
    ISegmentLengthDiscoverySource* source = GetSegmentLengthDiscoverySource();
    auto found = data.end();
    if (source != nullptr && source->GetTearDownData(data))
        found = data.find(context.technology);
    if (found != data.end()) {
        const uint32_t q = params.sweepType == 2001 ? 3000 : m;
        uint32_t v = RoundDiscoveredTearDown(found->second, q);
        if (params.sweepType == 2001 && (context.rfPathIndex > 1 || context.bandwidthList.size() > 1))
            v += 3000;
        // The duration is a 16-bit field: a longer discovered tear-down is
        // reported and bounded to the longest whole number of steps that fits.
        const uint32_t largest = 0xFFFFu / m * m;
        if (v > largest) {
            errors.push_back(BuilderMessage("Tear Down discovery length ", found->second, "us gives ", v,
                                            "us, beyond the 16-bit segment duration; ", largest, "us used.", kWhere));
            v = largest;
        }
        BuilderDebug(BuilderMessage("Tear Down:", "discovery sweep build segment length = ", v, "us"));
        durations.push_back(v);
    } else {
        durations.push_back(uint32_t(common.Config_Seg_Duration_us));
        SplitTearDownDuration(m, durations);
    }
    uint64_t total = 0;
    for (uint32_t d : durations)
        total += d;
    const uint16_t steps = uint16_t((total + m - 1) / m);
    const int32_t segmentNumber = context.AdvanceSegmentNumber();

    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CalSeqSegmentHeader_Init(s);
    CRZCSegmentHandler::AllocMemoryRadioSetupBldSeq(s);
    s.bytes[kSegContent] = 1;
    s.Set<uint16_t>(kSegDuration, uint16_t(durations[0]));
    s.Set<uint32_t>(kSegBuildHeader, kHeader);
    s.Set<uint16_t>(kSegBuildCode, kActivityCode);
    s.Set<int32_t>(kSegBuildId, segmentNumber);
    s.bytes[kSegBuildParallel] = 0;

    int32_t channel = context.channel;
    if (context.frequencyMode != 0) {
        int converted = 0;
        if (!StepFrequencyToChannel(context, converted)) {
            errors.push_back(BuilderMessage("Invalid frequency ", context.frequencyKHz / 1000, ". ", kWhere, 168));
            return;
        }
        channel = converted;
    }
    TesterStepRecord step;
    ESC_InitSegmentTiming(step, channel, 25.0, double(m), -115.0, context.rfMode, 3, 3, 0, 0, -1);

    ftm_cal_seq_bld_radio_setup_params& block = *s.radioSetup;
    block.bytes[Blk::kFormat] = 1;
    const uint16_t technology = uint16_t(context.technology);
        std::memcpy(block.bytes.data() + Blk::kTechnology, &technology, sizeof(technology));
    block.bytes[Blk::kOperation] = 1;
    block.bytes[Blk::kType] = 0;
    block.bytes[Blk::kEntryCount] = 0;

    sw.AppendSegment(s);
    if (context.technology != 2)
        sw.testerSteps.insert(sw.testerSteps.end(), steps, step);
    AppendFillerSegments(sw, durations);
    context.segmentNumber += 1;
    SaveSweepContext(context);
}
