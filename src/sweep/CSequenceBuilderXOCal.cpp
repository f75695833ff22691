#include "sweep/CSequenceBuilderXOCal.h"

#include <cstring>

#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"

namespace detail_CSequenceBuilderXOCal {

// The XO parameter block from the common and XO sections.
ftm_cal_seq_bld_xo_cal_params XoBlock(const RZCCommonParams& common, const RZCXOCalParams& xo)
{
    ftm_cal_seq_bld_xo_cal_params b{};
    b.action = uint8_t(xo.XO_Action);
    b.cwOffsetHz = uint32_t(common.DL_CW_Offset_KHz) * 1000u;
    b.temperatureSpan = uint32_t(xo.Temperature_span);
    b.minFtSamples = uint16_t(xo.Min_Ft_Samples);
    b.maxFtSamples = uint16_t(xo.Max_Ft_Samples);
    b.substageTime = uint16_t(xo.Substage_Time);
    b.timeoutTime = uint16_t(xo.Timeout_Time);
    b.updateNv = uint8_t(xo.Update_NV);
    b.xtal = uint8_t(xo.Xtal);
    b.lnaGainState = uint8_t(xo.LNA_Gain_State);
    b.dutyCycleCal = uint8_t(xo.Enable_XO_Duty_Cycle_Cal);
    return b;
}

// The polling interval: the first Poll_Interval_us entry, 1000 us without
// one. A value beyond the 16-bit duration field is reported and the largest
// duration that fits is used instead of its low 16 bits.
uint16_t PollingInterval(const RZCXOCalParams& xo, const char* where, std::vector<std::string>& errors)
{
    if (xo.Poll_Interval_us.empty())
        return 1000;
    const int32_t v = xo.Poll_Interval_us.front();
    if (v < 0 || v > 0xFFFF) {
        errors.push_back(BuilderMessage("Poll_Interval_us ", v, " does not fit the 16-bit polling duration; ", 0xFFFF,
                                        " used.", where));
        return v < 0 ? 0 : 0xFFFF;
    }
    return uint16_t(v);
}

} // namespace detail_CSequenceBuilderXOCal

void CSequenceBuilderXOCal::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                    ESCSweepInfo& info, std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    static const char* const where = "CSequenceBuilderXOCal::AppendSquenceActivities";
    if (context.segmentKind != 6)
        return;
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", where));
        return;
    }
    const RZCSweepParamBlock& band = params.bands[size_t(context.bandIndex)];
    const RZCCommonParams common = band.common;
    const RZCXOCalParams xo = band.xoCal;

    // Fill the last record while it carries no step yet; otherwise (or with
    // no record at all) a fresh one.
    if (sw.records.empty() || sw.records.back().Get<uint16_t>(kRecDuration) != 0)
        sw.AppendResetRecord();
    const uint16_t pollInterval = detail_CSequenceBuilderXOCal::PollingInterval(xo, where, errors);
    const int32_t segmentNumber = context.AdvanceSegmentNumber();

    {
        ESCSweepRecord& r = sw.records.back();
        r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
        SetRecordBuildSlot(r, common.Meas_Seg_Duration_us, kActivityCode, segmentNumber);
        const ftm_cal_seq_bld_xo_cal_params block = detail_CSequenceBuilderXOCal::XoBlock(common, xo);
        std::memcpy(r.bytes.data() + kRecXoBlock, &block, sizeof(block));
    }
    info.header[6] = 0;

    ESCSweepRecord& p = sw.AppendResetRecord();
    p.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    p.Set<int32_t>(kRecBuildId, segmentNumber);
    p.Set<int32_t>(kRecPolling + 20, segmentNumber);
    p.Set<uint32_t>(kRecPolling, kHeader);
    p.Set<uint32_t>(kRecPolling + 4, kPollingTimeoutUs);
    p.Set<uint32_t>(kRecPolling + 8, kPollOnBuild);
    p.Set<uint32_t>(kRecPolling + 12, 0);
    p.Set<uint32_t>(kRecPolling + 16, kActivityCode);
    p.bytes[kRecBuildParallel] = 0;
    p.Set<uint16_t>(kRecDuration, pollInterval);

    context.segmentNumber += 1;
    SaveSweepContext(context);
}

void CSequenceBuilderXOCal::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                           std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    static const char* const where = "CSequenceBuilderXOCal::AppendSegments";
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", where, "148"));
        return;
    }
    const RZCSweepParamBlock& band = params.bands[size_t(context.bandIndex)];
    const RZCCommonParams common = band.common;
    const RZCXOCalParams xo = band.xoCal;
    const uint16_t pollInterval = detail_CSequenceBuilderXOCal::PollingInterval(xo, where, errors);
    context.pathMap[1];
    const int32_t segmentNumber = context.AdvanceSegmentNumber();

    CalSeqSegment build = NewBuildSegment(common.Meas_Seg_Duration_us, kActivityCode, segmentNumber);
    CRZCSegmentHandler::AllocMemoryXOCalBldSeq(build);
    *build.xoCal = detail_CSequenceBuilderXOCal::XoBlock(common, xo);
    sw.AppendSegment(build);

    CalSeqSegment poll = NewPollingSegment(pollInterval, kPollingTimeoutUs, kPollOnBuild, kActivityCode, segmentNumber);
    sw.AppendSegment(poll);
}
