#include "sweep/BuilderShared.h"

#include <algorithm>

#include "phonelib/band/CBandHelper.h"
#include "sweep/BuilderMessage.h"
#include "sweep/CRZCSegmentHandler.h"

namespace detail_BuilderShared {

// Where an activity slot's fields lie in a segment or record.
struct SlotOffsets {
    size_t header;
    size_t code;
    size_t id;
    size_t parallel;
};

// Enables a slot for activity `code` under `id`, not run in parallel.
template <typename Area>
void EnableSlot(Area& a, const SlotOffsets& slot, uint16_t code, int32_t id)
{
    a.template Set<uint32_t>(slot.header, SweepSlot::kHeader);
    a.template Set<uint16_t>(slot.code, code);
    a.template Set<int32_t>(slot.id, id);
    a.bytes[slot.parallel] = 0;
}

// A segment with its header defaults, content flag on, lasting `durationUs`.
CalSeqSegment NewContentSegment(uint16_t durationUs)
{
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CalSeqSegmentHeader_Init(s);
    s.bytes[SweepSlot::kSegContent] = 1;
    s.Set<uint16_t>(SweepSlot::kSegDuration, durationUs);
    return s;
}

} // namespace detail_BuilderShared

bool StepFrequencyToChannel(const SweepContext& context, int& channel)
{
    const int bandType = CBandHelper::BandNumberToBandType(context.band, context.technology);
    const int64_t hz = int64_t(context.frequencyKHz) * 1000;
    return CBandHelper::FrequencyToChannel(channel, context.technology, hz, bandType, true);
}

uint32_t BoundSegmentDuration(uint32_t d, uint32_t m, const char* what, const char* where, std::vector<std::string>& errors)
{
    if (d <= 0xFFFF)
        return d;
    const uint32_t largest = 0xFFFFu / m * m;
    errors.push_back(BuilderMessage(what, " ", d, "us does not fit the 16-bit duration; ", largest, "us used.", where));
    return largest;
}

void AppendFillerSegments(sweep& sw, const std::vector<uint32_t>& durations)
{
    for (size_t k = 1; k < durations.size(); ++k) {
        CalSeqSegment filler;
        CalSeqSegment_Init(&filler);
        filler.bytes[SweepSlot::kSegFiller] = 1;
        filler.Set<uint16_t>(SweepSlot::kSegDuration, uint16_t(durations[k]));
        sw.AppendSegment(filler);
    }
}

uint32_t RadioSetupDuration(const RZCCommonParams& c, int32_t type, bool rsbRule)
{
    if (!rsbRule)
        return type == 3 ? uint32_t(c.Tuning_Seg_Duration_us) : uint32_t(c.Config_Seg_Duration_us);
    uint32_t d = 0;
    if (type == 0 || type == 1)
        d = uint32_t(c.Config_Seg_Duration_us);
    else if (type == 4)
        d = uint32_t(c.Tuning_BW_Seg_Duration_us);
    else
        d = uint32_t(c.Tuning_Path_Seg_Duration_us);
    return d == 0 ? uint32_t(c.Config_Seg_Duration_us) : d;
}

void AppendToGroup(sweep& sw, int32_t groupKey, const ESCSweepRecord& record, size_t steps, const TesterStepRecord& step)
{
    sw.keyedRecords[groupKey].push_back(record);
    std::vector<TesterStepRecord>& list = sw.keyedTesterSteps[groupKey];
    list.insert(list.end(), steps, step);
}

void AppendSplitIntoGroups(sweep& sw, int32_t& g, ESCSweepRecord& r, uint32_t d, uint32_t m, uint32_t spg,
                           const TesterStepRecord& s)
{
    const uint32_t p = spg * m;
    const uint32_t groups = (d + p - 1) / p;
    r.Set<uint16_t>(SweepSlot::kRecDuration, uint16_t(p));
    for (uint32_t k = 0; k + 1 < groups; ++k) {
        ++g;
        if (k >= 1)
            MakeFillerRecord(r);
        AppendToGroup(sw, g, r, spg, s);
    }
    if (d > p || groups == 1) {
        const uint32_t e = d - (groups - 1) * p;
        ++g;
        r.Set<uint16_t>(SweepSlot::kRecDuration, uint16_t(groups == 1 ? e : p));
        if (groups == 2)
            MakeFillerRecord(r);
        AppendToGroup(sw, g, r, (e + m - 1) / m, s);
    }
}

CalSeqSegment& AppendInitialisedSegment(sweep& sw)
{
    sw.segments.emplace_back();
    CalSeqSegment& s = sw.segments.back();
    CalSeqSegment_Init(&s);
    CalSeqSegmentHeader_Init(s);
    return s;
}

CalSeqSegment NewBuildSegment(uint16_t durationUs, uint16_t code, int32_t id)
{
    using namespace SweepSlot;
    CalSeqSegment s = detail_BuilderShared::NewContentSegment(durationUs);
    detail_BuilderShared::EnableSlot(s, {kSegBuildHeader, kSegBuildCode, kSegBuildId, kSegBuildParallel}, code, id);
    return s;
}

CalSeqSegment NewExecSegment(uint16_t durationUs, uint16_t code, int32_t id)
{
    using namespace SweepSlot;
    CalSeqSegment s = detail_BuilderShared::NewContentSegment(durationUs);
    detail_BuilderShared::EnableSlot(s, {kSegExecHeader, kSegExecCode, kSegExecId, kSegExecParallel}, code, id);
    return s;
}

CalSeqSegment NewPollingSegment(uint16_t intervalUs, uint32_t timeoutUs, uint32_t condition, uint16_t code, int32_t id)
{
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CalSeqSegmentHeader_Init(s);
    s.Set<uint16_t>(SweepSlot::kSegDuration, intervalUs);
    CRZCSegmentHandler::AllocMemoryPollingSeq(s);
    cal_sweep_polling& p = *s.polling;
    p.a = 0;
    p.b = 1;
    p.c = 0;
    p.value = timeoutUs;
    p.eventMask = condition;
    uint32_t* pair = condition == 8 ? p.conditionA : p.conditionB;
    pair[0] = code;
    pair[1] = uint32_t(id);
    return s;
}

void SetRecordBuildSlot(ESCSweepRecord& r, uint16_t durationUs, uint16_t code, int32_t id)
{
    using namespace SweepSlot;
    r.bytes[kRecInUse] = 1;
    r.Set<uint16_t>(kRecDuration, durationUs);
    detail_BuilderShared::EnableSlot(r, {kRecBuildHeader, kRecBuildCode, kRecBuildId, kRecBuildParallel}, code, id);
}

void SetRecordExecSlot(ESCSweepRecord& r, uint16_t durationUs, uint16_t code, int32_t id)
{
    using namespace SweepSlot;
    r.bytes[kRecInUse] = 1;
    r.Set<uint16_t>(kRecDuration, durationUs);
    detail_BuilderShared::EnableSlot(r, {kRecExecHeader, kRecExecCode, kRecExecId, kRecExecParallel}, code, id);
}

TesterStepRecord TxLinTesterStep(const SweepContext& c, double powerDbm, double durationMs, uint8_t firstStep,
                                 int32_t stepKind)
{
    TesterStepRecord step;
    step.channel = c.channel;
    step.expectedUplinkDbm = std::max(powerDbm + 5.0, -20.0);
    step.downlinkDbm = -115.0;
    step.durationMs = durationMs;
    step.bandwidthTypeA = c.bandwidthType;
    step.bandwidthTypeB = c.bandwidthType;
    step.rfMode = c.rfMode;
    step.execute = 1;
    step.fbrx = 0;
    step.firstStep = firstStep;
    step.stepKind = stepKind;
    return step;
}

std::string BuilderNotAvailableText(const std::string& where)
{
    return "Not available in this build yet: " + where;
}
