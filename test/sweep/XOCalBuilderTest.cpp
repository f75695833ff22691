#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "sweep/CSequenceBuilderXOCal.h"

namespace {

// Two bands; the XO step is built for the second one.
ESCSweepParams XoParams()
{
    ESCSweepParams p;
    p.bands.resize(2);
    RZCSweepParamBlock& b = p.bands[1];
    b.common.Meas_Seg_Duration_us = 1500;
    b.common.DL_CW_Offset_KHz = 200;
    b.xoCal.XO_Action = 3;
    b.xoCal.Temperature_span = 12;
    b.xoCal.Min_Ft_Samples = 5;
    b.xoCal.Max_Ft_Samples = 40;
    b.xoCal.Substage_Time = 100;
    b.xoCal.Timeout_Time = 300;
    b.xoCal.Update_NV = 1;
    b.xoCal.Xtal = 2;
    b.xoCal.LNA_Gain_State = 4;
    b.xoCal.Enable_XO_Duty_Cycle_Cal = 1;
    return p;
}

// Segment number: band 1 x 500000 + builder 1 x 10 + 10000 for kind 6.
SweepContext XoContext()
{
    SweepContext c;
    c.segmentKind = 6;
    c.bandIndex = 1;
    c.rfPathIndex = 0;
    c.bandwidthIndex = 0;
    c.channelIndex = 0;
    c.builderIndex = 1;
    c.segmentNumber = 0;
    return c;
}
constexpr long long kSegmentNumber = 510010;

const std::vector<std::pair<std::string, long long>> kXoBlock = {
    {"action", 3},       {"cw_offset_hz", 200000}, {"temperature_span", 12}, {"min_ft_samples", 5},
    {"max_ft_samples", 40}, {"substage_time", 100}, {"timeout_time", 300},   {"update_nv", 1},
    {"xtal", 2},         {"lna_gain_state", 4},    {"duty_cycle_cal", 1},
};

} // namespace

TEST(XOCalBuilder, SegmentModeGivesBuildAndPollingSegments)
{
    CSequenceBuilderXOCal builder;
    ESCSweepParams params = XoParams();
    SweepContext ctx = XoContext();
    sweep sw;
    std::vector<std::string> errors;
    builder.AppendSegments(ctx, params, sw, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(sw.segments.size(), 2u);
    const CalSeqSegment& build = sw.segments[0];
    const CalSeqSegment& poll = sw.segments[1];
    ASSERT_TRUE(build.xoCal);
    ASSERT_TRUE(poll.polling);
    EXPECT_FALSE(build.polling);
    EXPECT_FALSE(poll.xoCal);

    ImageDecoder dec;
    dec.Add("segment", build.bytes.data(), build.bytes.size());
    dec.Add("xo", build.xoCal.get(), sizeof(ftm_cal_seq_bld_xo_cal_params));
    dec.Add("segment", poll.bytes.data(), poll.bytes.size());
    dec.Add("polling", poll.polling.get(), sizeof(cal_sweep_polling));
    auto f = dec.Decode();
    ASSERT_EQ(f.size(), 4u);
    ExpectFields(f[0],
                 {{"content", 1}, {"filler", 0}, {"duration", 1500}, {"build_header", 256}, {"build_enable", 1},
                  {"build_code", 14}, {"build_id", kSegmentNumber}, {"build_parallel", 0}, {"exec_header", 256},
                  {"exec_code", 0}, {"exec_id", -1}, {"marker105", 255}},
                 "build segment");
    ExpectFields(f[1], kXoBlock, "XO block");
    ExpectFields(f[2],
                 {{"content", 0}, {"duration", 1000}, {"build_code", 0}, {"build_id", -1}, {"exec_id", -1},
                  {"marker105", 255}},
                 "polling segment");
    ExpectFields(f[3],
                 {{"head0", 0}, {"enable", 1}, {"reserved2", 0}, {"timeout_us", 1000000}, {"condition", 8},
                  {"reserved12", 0}, {"build_code", 14}, {"build_id", kSegmentNumber}, {"exec_code", 0}, {"exec_id", 0}},
                 "polling block");
    // Segment mode neither advances past the step nor stores the context.
    EXPECT_EQ(ctx.segmentNumber, kSegmentNumber);
    EXPECT_EQ(builder.m_context.technology, -1);
    EXPECT_EQ(ctx.pathMap.count(1), 1u);
}

TEST(XOCalBuilder, RecordModeFillsABlankLastRecordElseAppends)
{
    struct Case {
        const char* name;
        int priorRecords;
        uint16_t priorDuration;
        size_t expectedRecords;
    } cases[] = {
        {"blank last record", 1, 0, 2},
        {"last record in use", 1, 5, 3},
        {"no record yet", 0, 0, 2},
    };
    for (const Case& c : cases) {
        CSequenceBuilderXOCal builder;
        ESCSweepParams params = XoParams();
        SweepContext ctx = XoContext();
        ESCSweepInfo info;
        info.header[6] = 9;
        sweep sw;
        sw.sweepNumber = 7;
        for (int k = 0; k < c.priorRecords; ++k)
            sw.AppendResetRecord().Set<uint16_t>(16, c.priorDuration);
        std::vector<std::string> errors;
        builder.AppendSquenceActivities(ctx, params, sw, info, errors);
        EXPECT_TRUE(errors.empty()) << c.name;
        ASSERT_EQ(sw.records.size(), c.expectedRecords) << c.name;
        EXPECT_EQ(info.header[6], 0) << c.name;

        ImageDecoder dec;
        const ESCSweepRecord& build = sw.records[sw.records.size() - 2];
        const ESCSweepRecord& poll = sw.records.back();
        dec.Add("record", build.bytes.data(), build.bytes.size());
        dec.Add("record", poll.bytes.data(), poll.bytes.size());
        auto f = dec.Decode();
        ASSERT_EQ(f.size(), 2u);
        std::vector<std::pair<std::string, long long>> b = {
            {"duration", 1500}, {"build_header", 256}, {"build_enable", 1}, {"build_code", 14},
            {"build_id", kSegmentNumber}, {"build_parallel", 0}, {"exec_code", 0}, {"exec_id", -1},
            {"poll_header", 0}, {"in_use", 1}, {"sweep_number", 7},
        };
        for (const auto& [field, value] : kXoBlock)
            b.emplace_back("xo_" + field, value);
        ExpectFields(f[0], b, std::string(c.name) + " build record");
        ExpectFields(f[1],
                     {{"duration", 1000}, {"build_header", 0}, {"build_code", 0}, {"build_id", kSegmentNumber},
                      {"poll_header", 256}, {"poll_timeout_us", 1000000}, {"poll_condition", 8}, {"poll_reserved", 0},
                      {"poll_build_code", 14}, {"poll_build_id", kSegmentNumber}, {"in_use", 0}, {"sweep_number", 7},
                      {"xo_cw_offset_hz", 0}},
                     std::string(c.name) + " polling record");
        EXPECT_EQ(ctx.segmentNumber, kSegmentNumber + 1) << c.name;
        EXPECT_EQ(builder.m_context.segmentNumber, kSegmentNumber + 1) << c.name;
    }
}

TEST(XOCalBuilder, RecordModeActsOnlyOnTheXoStep)
{
    CSequenceBuilderXOCal builder;
    ESCSweepParams params = XoParams();
    SweepContext ctx = XoContext();
    ctx.segmentKind = 2;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    builder.AppendSquenceActivities(ctx, params, sw, info, errors);
    EXPECT_TRUE(sw.records.empty());
    EXPECT_TRUE(errors.empty());
}

TEST(XOCalBuilder, BadBandIndexIsReportedAndNothingBuilt)
{
    struct Case {
        int32_t bandIndex;
        bool records;
        const char* message;
    } cases[] = {
        {2, false, "Invalid Band Index: 2 passed.CSequenceBuilderXOCal::AppendSegments148"},
        {-1, false, "Invalid Band Index: -1 passed.CSequenceBuilderXOCal::AppendSegments148"},
        {2, true, "Invalid Band Index: 2 passed.CSequenceBuilderXOCal::AppendSquenceActivities"},
    };
    for (const Case& c : cases) {
        CSequenceBuilderXOCal builder;
        ESCSweepParams params = XoParams();
        SweepContext ctx = XoContext();
        ctx.bandIndex = c.bandIndex;
        ESCSweepInfo info;
        sweep sw;
        std::vector<std::string> errors;
        if (c.records)
            builder.AppendSquenceActivities(ctx, params, sw, info, errors);
        else
            builder.AppendSegments(ctx, params, sw, errors);
        EXPECT_EQ(errors, std::vector<std::string>{c.message});
        EXPECT_TRUE(sw.segments.empty());
        EXPECT_TRUE(sw.records.empty());
        EXPECT_EQ(ctx.segmentNumber, 0);
    }
}

TEST(XOCalBuilder, PollingIntervalBeyondSixteenBitsIsReportedAndBounded)
{
    CSequenceBuilderXOCal builder;
    ESCSweepParams params = XoParams();
    params.bands[1].xoCal.Poll_Interval_us = {70000, 5};
    SweepContext ctx = XoContext();
    sweep sw;
    std::vector<std::string> errors;
    builder.AppendSegments(ctx, params, sw, errors);
    ASSERT_EQ(sw.segments.size(), 2u);
    EXPECT_EQ(sw.segments[1].Get<uint16_t>(14), 65535);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("70000"), std::string::npos);
    EXPECT_NE(errors[0].find("CSequenceBuilderXOCal::AppendSegments"), std::string::npos);

    params.bands[1].xoCal.Poll_Interval_us = {2500};
    sweep sw2;
    errors.clear();
    builder.AppendSegments(ctx, params, sw2, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(sw2.segments[1].Get<uint16_t>(14), 2500);
}
