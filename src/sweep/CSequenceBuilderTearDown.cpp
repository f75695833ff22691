#include "sweep/CSequenceBuilderTearDown.h"

#include "base/CApplicationException.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CSequenceBuilderRadioSetupV1.h"

namespace detail_TearDown {

constexpr size_t kArea = 20445;

bool TearDownKind(int32_t kind)
{
    return kind == 8 || kind == 5;
}

// The tear-down duration for the 16-bit record field; a longer one is
// reported and bounded to the largest whole number of steps that fits.
uint32_t Duration(const RZCCommonParams& c, const char* where, std::vector<std::string>& errors)
{
    return BoundSegmentDuration(uint32_t(c.Config_Seg_Duration_us), c.Meas_Seg_Duration_us, "Config_Seg_Duration_us",
                                where, errors);
}

void FillTearDown(ESCSweepRecord& r, const SweepContext& context, uint16_t sweepNumber, int32_t id)
{
    using namespace SweepSlot;
    namespace Blk = RadioSetupBlock;
    r.Set<uint16_t>(kRecBuildCode, CSequenceBuilderTearDown::kActivityCode);
    r.Set<uint16_t>(kRecSweepNumber, sweepNumber);
    r.bytes[kRecInUse] = 1;
    r.Set<uint32_t>(kRecBuildHeader, kHeader);
    r.Set<int32_t>(kRecBuildId, id);
    r.bytes[kRecBuildParallel] = 0;
    r.bytes[kArea + Blk::kFormat] = 0;
    r.Set<uint16_t>(kArea + Blk::kTechnology, uint16_t(context.technology));
    r.bytes[kArea + Blk::kOperation] = 1;
}

} // namespace detail_TearDown

void CSequenceBuilderTearDown::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                       ESCSweepInfo& info, std::vector<std::string>& errors)
{
    if (context.fashion == 1)
        AppendListModeTearDown(context, params, sw, info, errors);
    else if (context.fashion == 0)
        AppendMatrixModeTearDown(context, params, sw, info, errors);
    else
        throw CApplicationException("GENERAL_EXCEPTION",
                                    BuilderMessage(" Invalid Sweep Fashion : ", context.fashion, " encountered by the builder.",
                                                   "CSequenceBuilderTearDown::AppendSquenceActivities", 49));
}

void CSequenceBuilderTearDown::AppendListModeTearDown(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                      ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    static const char* const where = "CSequenceBuilderTearDown::AppendListModeTearDown";
    if (!detail_TearDown::TearDownKind(context.segmentKind)) {
        SaveSweepContext(context);
        return;
    }
    RZCCommonParams c;
    const uint16_t st = params.sweepType;
    if (st == 1000 || st == 1004) {
        if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
            errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", where));
            return;
        }
        c = params.bands[size_t(context.bandIndex)].common;
    } else if ((st == 1001 || st == 1002 || st == 1003) && params.currentTx != nullptr) {
        c = params.currentTx->common;
    }
    const uint32_t m = c.Meas_Seg_Duration_us;
    if (m == 0) {
        errors.push_back(BuilderMessage("Invalid Meas_Seg_Duration_us: 0 passed.", where));
        return;
    }
    const uint32_t d = detail_TearDown::Duration(c, where, errors);
    const uint32_t n = (d + m - 1) / m;
    const int32_t id = context.AdvanceSegmentNumber();
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    TesterStepRecord s;
    ESC_InitSegmentTiming(s, context.channel, 25.0, double(m), -115.0, context.rfMode, 3, 3, 0, 0, -1);
    detail_TearDown::FillTearDown(r, context, sw.sweepNumber, id);
    r.Set<uint16_t>(kRecDuration, uint16_t(d));
    BuilderDebug("Performing Radio TearDown ");
    sw.records.push_back(r);
    if (context.technology != 2)
        sw.testerSteps.insert(sw.testerSteps.end(), n, s);
    context.segmentNumber += 1;
    SaveSweepContext(context);
}

void CSequenceBuilderTearDown::AppendMatrixModeTearDown(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                        ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    static const char* const where = "CSequenceBuilderTearDown::AppendMatrixModeTearDown";
    if (!detail_TearDown::TearDownKind(context.segmentKind)) {
        SaveSweepContext(context);
        return;
    }
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", where));
        return;
    }
    const RZCCommonParams& c = params.bands[size_t(context.bandIndex)].common;
    const uint32_t m = c.Meas_Seg_Duration_us;
    const uint32_t spg = context.stepsPerGroup > 0 ? uint32_t(context.stepsPerGroup) : 0;
    if (m == 0 || spg == 0 || spg * m > 0xFFFF) {
        errors.push_back(BuilderMessage("Invalid Meas_Seg_Duration_us ", m, " or steps per group ", context.stepsPerGroup,
                                        " passed.", where));
        return;
    }
    uint32_t d = detail_TearDown::Duration(c, where, errors);
    if (d % m != 0)
        d += d % m;  // the remainder is added, not rounded up to the next multiple
    d &= 0xFFFF;
    const int32_t id = context.AdvanceSegmentNumber();
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    TesterStepRecord s;
    ESC_InitSegmentTiming(s, context.channel, 25.0, double(m), -115.0, context.rfMode, 3, 3, 0, 0, -1);
    detail_TearDown::FillTearDown(r, context, sw.sweepNumber, int32_t(uint16_t(id)));

    int32_t& g = context.recordGroupKey;
    AppendSplitIntoGroups(sw, g, r, d, m, spg, s);
    if (SumRecordDurations(sw.keyedRecords[g]) == spg * m)
        ++g;
    const size_t v = sw.keyedTesterSteps[g].size();
    if (v < spg) {
        r.Set<uint16_t>(kRecDuration, uint16_t((spg - v) * m));
        MakeFillerRecord(r);
        AppendToGroup(sw, g, r, spg - v, s);
    }
    context.segmentNumber += 1;
    SaveSweepContext(context);
}
