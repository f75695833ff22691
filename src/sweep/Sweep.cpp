#include "sweep/Sweep.h"

#include "sweep/CommaListParse.h"

TesterStepRecord BlankTesterStep()
{
    TesterStepRecord step;
    step.execute = 0;
    step.fbrx = 0;
    return step;
}

TesterStepRecord& ESC_InitSegmentTiming(TesterStepRecord& step, int32_t channel, double expectedUplinkDbm,
                                        double durationUs, double downlinkDbm, int32_t rfMode, int32_t bandwidthTypeA,
                                        int32_t bandwidthTypeB, uint8_t execute, int32_t cwOffsetKHz, int32_t stepId)
{
    step.channel = channel;
    step.expectedUplinkDbm = expectedUplinkDbm;
    step.durationMs = durationUs / 1000.0;
    step.downlinkDbm = downlinkDbm;
    step.rfMode = rfMode;
    step.bandwidthTypeA = bandwidthTypeA;
    step.bandwidthTypeB = bandwidthTypeB;
    step.execute = execute;
    step.cwOffsetKHz = cwOffsetKHz;
    step.stepId = stepId;
    return step;
}

void ESCSweepInfo_Init(ESCSweepInfo& info)
{
    info = ESCSweepInfo{};
}

sweep::sweep(const sweep& o)
    : sweepNumber(o.sweepNumber),
      records(o.records),
      testerSteps(o.testerSteps),
      keyedRecords(o.keyedRecords),
      keyedTesterSteps(o.keyedTesterSteps),
      agent(o.agent),
      segments(o.segments),
      commonCalSegments(o.commonCalSegments)
{
}

sweep::sweep(sweep&& o) noexcept
    : sweepNumber(o.sweepNumber),
      records(std::move(o.records)),
      testerSteps(std::move(o.testerSteps)),
      keyedRecords(o.keyedRecords),
      keyedTesterSteps(o.keyedTesterSteps),
      agent(o.agent),
      segments(std::move(o.segments)),
      commonCalSegments(std::move(o.commonCalSegments))
{
    o.records.clear();
    o.testerSteps.clear();
    o.segments.clear();
    o.commonCalSegments.clear();
}

sweep& sweep::operator=(const sweep& o)
{
    if (this != &o) {
        sweep copy(o);
        sweep old(std::move(*this));
        *this = std::move(copy);
    }
    return *this;
}

sweep& sweep::operator=(sweep&& o)
{
    if (this != &o) {
        commonCalSegments.clear();
        segments.clear();
        segments = std::move(o.segments);
        commonCalSegments = std::move(o.commonCalSegments);
        records = std::move(o.records);
        testerSteps = std::move(o.testerSteps);
        o.segments.clear();
        o.commonCalSegments.clear();
        o.records.clear();
        o.testerSteps.clear();
        keyedRecords = o.keyedRecords;
        keyedTesterSteps = o.keyedTesterSteps;
        agent = o.agent;
        sweepNumber = o.sweepNumber;
    }
    return *this;
}

sweep::~sweep()
{
    // Follow-up segments first, then the sweep's own, as the blocks were taken.
    commonCalSegments.clear();
    segments.clear();
}

void sweep::AppendSegment(CalSeqSegment& segment)
{
    segments.push_back(std::move(segment));
    CalSeqSegment_Release(&segment);
}

ESCSweepRecord& sweep::AppendResetRecord()
{
    records.emplace_back();
    ESC_ResetSweepRecord(&records.back());
    return records.back();
}

void CalSeqSegmentHeader_Init(CalSeqSegment& segment)
{
    segment.bytes.fill(0);
    segment.bytes[31] = 1;
    segment.bytes[90] = 1;
    segment.Set<int32_t>(SweepSlot::kSegBuildId, -1);
    segment.Set<int32_t>(SweepSlot::kSegExecId, -1);
    segment.bytes[105] = 255;
}

bool IsBuildSlotFree(const CalSeqSegment& s)
{
    using namespace SweepSlot;
    return s.Get<int32_t>(kSegBuildId) == -1 && (s.Get<int32_t>(kSegExecId) == -1 || s.bytes[kSegExecParallel] != 0);
}

bool IsExecSlotFree(const CalSeqSegment& s)
{
    using namespace SweepSlot;
    return s.Get<int32_t>(kSegExecId) == -1 && (s.Get<int32_t>(kSegBuildId) == -1 || s.bytes[kSegBuildParallel] != 0);
}

bool IsRecordBuildSlotFree(const ESCSweepRecord& r)
{
    using namespace SweepSlot;
    return r.Get<int32_t>(kRecBuildId) == -1 && (r.Get<int32_t>(kRecExecId) == -1 || r.bytes[kRecExecParallel] != 0);
}

bool IsRecordExecSlotFree(const ESCSweepRecord& r)
{
    using namespace SweepSlot;
    return r.Get<int32_t>(kRecExecId) == -1 && (r.Get<int32_t>(kRecBuildId) == -1 || r.bytes[kRecBuildParallel] != 0);
}

uint32_t SumRecordDurations(const std::vector<ESCSweepRecord>& records)
{
    uint32_t sum = 0;
    for (const ESCSweepRecord& r : records)
        sum += r.Get<uint16_t>(SweepSlot::kRecDuration);
    return sum;
}

ESCSweepRecord& MakeFillerRecord(ESCSweepRecord& r)
{
    r.bytes[4] = 1;
    r.bytes[SweepSlot::kRecInUse] = 0;
    r.Set<uint16_t>(SweepSlot::kRecBuildCode, 0);
    r.Set<uint16_t>(SweepSlot::kRecExecCode, 0);
    return r;
}


void ParseCommaListToShortVector(const std::string& text, std::vector<int16_t>& out, bool clear)
{
    CommaListParse::Append(text, out, clear, "signed 16-bit", "ParseCommaListToShortVector");
}

void ParseCommaListToUShortVector(const std::string& text, std::vector<uint16_t>& out, bool clear)
{
    CommaListParse::Append(text, out, clear, "unsigned 16-bit", "ParseCommaListToUShortVector");
}
