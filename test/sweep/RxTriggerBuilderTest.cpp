#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "PoolCounts.h"
#include "sweep/CSequenceBuilderRxTrigger.h"

namespace {

struct TriggerFixture {
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    TriggerFixture()
    {
        params.bands.resize(1);
        RZCSweepParamBlock& b = params.bands[0];
        b.common.Meas_Seg_Duration_us = 1500;
        b.common.DL_CW_Offset_KHz = 150;
        b.rxTrigger.Gain_State = {3};
        b.rxTrigger.Trigger_Threshold_dB = {-6};
        b.rxTrigger.Number_Of_Samples = {64};
        b.rxTrigger.Trigger_DL_Level_dBm = -60.5;
        ctx.technology = 10;
        ctx.rfMode = 33;
        ctx.channel = 18300;
        ctx.segmentKind = 1;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.channelIndex = 0;
        ctx.frequencyIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.builderIndex = 2;
        ctx.segmentNumber = 100;
        RadioPathEntryV1 e;
        e.selected = 1;
        e.signalPath = 0x20009;
        e.rfmDevice = 5;
        e.antennaPath = 1;
        e.pllId = 2;
        e.keyExtra = 7;
        ctx.pathMap[1] = {e};
        sw.sweepNumber = 4;
    }
};

} // namespace

TEST(RxTriggerBuilder, SegmentFormFourSteps)
{
    const long live = LiveBlocks();
    {
        TriggerFixture f;
        TesterStepRecord before;
        before.segmentIndex = 7;
        f.sw.testerSteps.push_back(before);
        CSequenceBuilderRxTriggerV1 b;
        b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        EXPECT_TRUE(f.errors.empty());
        ASSERT_EQ(f.sw.segments.size(), 4u);
        ASSERT_EQ(f.sw.testerSteps.size(), 2u);
        EXPECT_EQ(f.ctx.segmentNumber, 101);
        ImageDecoder dec;
        for (const CalSeqSegment& s : f.sw.segments)
            dec.Add("segment", s.bytes.data(), s.bytes.size());
        dec.Add("rxtrigger", f.sw.segments[0].rxTrigger.get(), 28);
        dec.Add("rxtrigger", f.sw.segments[1].rxTrigger.get(), 28);
        dec.Add("polling", f.sw.segments[2].polling.get(), 32);
        auto d = dec.Decode();
        ASSERT_EQ(d.size(), 7u);
        ExpectFields(d[0], {{"content", 1}, {"duration", 1500}, {"build_header", 256}, {"build_code", 13}, {"build_id", 100},
                            {"build_parallel", 0}, {"exec_id", -1}}, "build");
        ExpectFields(d[1], {{"content", 1}, {"duration", 1500}, {"exec_header", 256}, {"exec_code", 13}, {"exec_id", 100},
                            {"exec_parallel", 1}, {"build_id", -1}}, "execute");
        ExpectFields(d[2], {{"content", 0}, {"duration", 300}, {"exec_id", 100}, {"exec_parallel", 0}, {"build_parallel", 0}},
                     "polling segment");
        ExpectFields(d[3], {{"content", 0}, {"filler", 1}, {"duration", 1500}, {"build_id", 100}, {"exec_id", 100},
                            {"build_code", 0}, {"exec_code", 0}}, "trigger level");
        ExpectFields(d[4], {{"version", 1}, {"rfm_device", 5}, {"signal_path", 9}, {"antenna_path", 1}, {"key_field5", 7},
                            {"pll_id", 2}, {"gain_state", 3}, {"agc", -605}, {"waveform", 0}, {"poll_us", 300},
                            {"samples_given", 1}, {"samples", 64}, {"threshold_given", 1}, {"threshold_db10", -60}},
                     "trigger block");
        ExpectFields(d[5], {{"version", 0}, {"gain_state", 0}, {"poll_us", 0}}, "execute block is zero");
        ExpectFields(d[6], {{"head0", 0}, {"enable", 1}, {"timeout_us", 1000000}, {"condition", 32}, {"build_code", 0},
                            {"build_id", 0}, {"exec_code", 13}, {"exec_id", 100}}, "polling block");
        const TesterStepRecord& t = f.sw.testerSteps.back();
        EXPECT_EQ(t.execute, 1);
        EXPECT_EQ(t.channel, 18300);
        EXPECT_EQ(t.rfMode, 33);
        EXPECT_DOUBLE_EQ(t.durationMs, 1500.0);
        EXPECT_DOUBLE_EQ(t.downlinkDbm, -60.5);
        EXPECT_DOUBLE_EQ(t.expectedUplinkDbm, 10.0);
        EXPECT_EQ(t.cwOffsetKHz, 150);
        EXPECT_EQ(t.segmentIndex, 7);  // left as copied
    }
    EXPECT_EQ(LiveBlocks(), live);
}

TEST(RxTriggerBuilder, PollDefaultsAndMissingGainState)
{
    struct Case {
        const char* name;
        int32_t technology;
        bool gainStates;
        uint16_t pollUs;
        size_t segments;
    };
    const Case cases[] = {
        {"LTE default poll", 10, true, 300, 4},
        {"NR5G SUB6 default poll", 18, true, 5500, 4},
        {"no gain state at all: the build step is missing", 10, false, 300, 3},
    };
    for (const Case& c : cases) {
        TriggerFixture f;
        f.ctx.technology = c.technology;
        f.params.bands[0].rxTrigger = RZCRxTriggerParams{};
        if (c.gainStates)
            f.params.bands[0].rxGain.Gain_States = {2, 3};
        CSequenceBuilderRxTriggerV1 b;
        b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        ASSERT_EQ(f.sw.segments.size(), c.segments) << c.name;
        EXPECT_EQ(f.sw.segments[c.segments - 2].U16(SweepSlot::kSegDuration), c.pollUs) << c.name;
        if (c.gainStates) {
            EXPECT_TRUE(f.errors.empty()) << c.name;
            EXPECT_EQ(int(f.sw.segments[0].rxTrigger->lnaGainState), 2) << c.name;
            EXPECT_EQ(int(f.sw.segments[0].rxTrigger->thresholdGiven), 0) << c.name;
        } else {
            EXPECT_EQ(f.errors, std::vector<std::string>{
                                    "Possible Reason: Rx Gain Calibration Gain State list not available in parameter "
                                    "file.CSequenceBuilderRxTriggerV1::AddRxTriggerBuildSegment140\n"})
                << c.name;
        }
    }
}

TEST(RxTriggerBuilder, OnlyForTheFirstBandAndPath)
{
    struct Case {
        const char* name;
        void (*setup)(TriggerFixture&);
        const char* v1Error;
        const char* recordError;
    };
    const Case cases[] = {
        {"band index 1", [](TriggerFixture& f) { f.ctx.bandIndex = 1; }, nullptr, nullptr},
        {"path index 1", [](TriggerFixture& f) { f.ctx.rfPathIndex = 1; }, nullptr, nullptr},
        {"empty band list", [](TriggerFixture& f) { f.params.bands.clear(); },
         "Band Index out of range. CSequenceBuilderRxTriggerV1::AppendSegments42",
         "Band Index out of range. CSequenceBuilderRxTrigger::AppendSquenceActivities45"},
    };
    for (const Case& c : cases) {
        TriggerFixture f;
        c.setup(f);
        CSequenceBuilderRxTriggerV1 v1;
        v1.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        EXPECT_TRUE(f.sw.segments.empty()) << c.name;
        EXPECT_EQ(f.errors, c.v1Error ? std::vector<std::string>{c.v1Error} : std::vector<std::string>{}) << c.name;
        f.errors.clear();
        f.sw.records.emplace_back();
        f.sw.testerSteps.emplace_back();
        CSequenceBuilderRxTrigger plain;
        plain.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_EQ(f.sw.records.size(), 1u) << c.name;
        EXPECT_EQ(f.errors, c.recordError ? std::vector<std::string>{c.recordError} : std::vector<std::string>{}) << c.name;
    }
    TriggerFixture f;
    f.ctx.frequencyIndex = 1;
    CSequenceBuilderRxTriggerV1 v1;
    v1.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    EXPECT_TRUE(f.sw.segments.empty());
    f.ctx.frequencyIndex = 0;
    f.ctx.channelIndex = 1;
    f.sw.records.emplace_back();
    f.sw.testerSteps.emplace_back();
    CSequenceBuilderRxTrigger plain;
    plain.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_EQ(f.sw.records.size(), 1u);
}

TEST(RxTriggerBuilder, RecordFormFourRecords)
{
    TriggerFixture f;
    CSequenceBuilderRxTrigger b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_EQ(f.errors, std::vector<std::string>{"UE Records and TE records cannot be empty before Rx Trigger Segment. "
                                                 "CSequenceBuilderRxTrigger::AppendSquenceActivities53"});
    f.errors.clear();
    f.ctx.technology = 18;  // the record form has no NR5G special case
    f.sw.records.emplace_back();
    ESC_ResetSweepRecord(&f.sw.records.back());
    f.sw.testerSteps.emplace_back();
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    ASSERT_EQ(f.sw.records.size(), 1u + 4u);
    ASSERT_EQ(f.sw.testerSteps.size(), 2u);
    // Advanced by builder index 2 x 10, then incremented once.
    EXPECT_EQ(f.ctx.segmentNumber, 100 + 20 + 1);
    ImageDecoder dec;
    for (size_t i = 1; i < 5; ++i)
        dec.Add("record", f.sw.records[i].bytes.data(), f.sw.records[i].bytes.size());
    dec.Add("rxtrigger_rec", f.sw.records[1].bytes.data() + 51791, 28);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 5u);
    ExpectFields(d[0], {{"duration", 1500}, {"marker4", 0}, {"in_use", 1}, {"build_header", 256}, {"build_code", 13},
                        {"build_id", 120}, {"build_parallel", 0}}, "build record");
    ExpectFields(d[1], {{"duration", 1500}, {"sweep_number", 4}, {"te_measures", 1}, {"in_use", 1}, {"exec_header", 256},
                        {"exec_code", 13}, {"exec_id", 120}, {"exec_parallel", 1}}, "execute record");
    ExpectFields(d[2], {{"duration", 300}, {"sweep_number", 4}, {"poll_header", 256}, {"poll_timeout_us", 1000000},
                        {"poll_condition", 32}, {"poll_exec_code", 13}, {"poll_exec_id", 120}, {"exec_id", 120},
                        {"build_parallel", 0}, {"exec_parallel", 0}}, "polling record");
    ExpectFields(d[3], {{"marker4", 1}, {"duration", 1500}, {"build_id", 120}, {"exec_id", 120}, {"sweep_number", 4}},
                 "trigger-level record");
    // No path records in the context: the unset path key.
    ExpectFields(d[4], {{"head", 0}, {"rfm_device", 0xFFFF}, {"signal_path", -1}, {"antenna_path", 0xFFFF}, {"zero9", 0},
                        {"gain_state", 3}, {"agc", -57}, {"poll_us", 300}, {"threshold_db10", -60}}, "record trigger block");
}
