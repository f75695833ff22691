#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "PoolCounts.h"
#include "sweep/CSequenceBuilderRxGain.h"

namespace {

RadioPathEntryV1 RxPath(int32_t signal, uint16_t device, uint16_t antenna, uint16_t pll, uint8_t selected = 1)
{
    RadioPathEntryV1 e;
    e.selected = selected;
    e.signalPath = signal;
    e.rfmDevice = device;
    e.antennaPath = antenna;
    e.pllId = pll;
    e.direction = 1;
    return e;
}

struct RxFixture {
    ESCSweepParams params;
    SweepContext ctx;
    sweep sw;
    std::vector<std::string> errors;
    RxFixture()
    {
        params.bands.resize(1);
        RZCSweepParamBlock& b = params.bands[0];
        b.common.Meas_Seg_Duration_us = 2000;
        b.common.Bld_Seg_Duration_us = 500;
        b.common.bandwidthType = 3;
        b.common.DL_CW_Offset_KHz = 200;
        b.rxGain.Gain_States = {0, 1, 2, 3};
        b.rxGain.DL_Powers = {-60, -60, -50, -50};
        b.rxGain.Gain_Limit_Max = {10, 11, 12, 13};
        b.rxGain.Gain_Limit_Min = {-10, -11, -12, -13};
        b.rxGain.Num_Gain_States_Per_Segment = 4;
        b.rxGain.AGC_Settling_Time = 30;
        b.rxGain.Accumulation_Time = 40;
        ctx.technology = 10;
        ctx.rfMode = 33;
        ctx.channel = 18300;
        ctx.bandIndex = 0;
        ctx.segmentNumber = 0;
        ctx.rfPathIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.channelIndex = 0;
        ctx.builderIndex = 1;  // the activity id starts at 10
        ctx.pathMap[1] = {RxPath(0x10005, 2, 1, 0), RxPath(6, 3, 0, 0, 0), RxPath(7, 4, 2, 1)};
    }
};

} // namespace

TEST(RxGainBuilder, AgcConversionsTruncateTowardZero)
{
    struct Case {
        int32_t technology;
        double dbm;
        int16_t agc;
    };
    const Case cases[] = {{1, -60.0, -52}, {0, -60.0, 38}, {10, -60.5, -605}, {1, -60.05, -52}, {18, -0.05, 0}, {11, -106.0, -512}};
    for (const Case& c : cases)
        EXPECT_EQ(RxAGCFromDLPower(c.technology, c.dbm), c.agc) << c.technology << " " << c.dbm;
    EXPECT_NEAR(DLPowerFromRxAGC(10, -605), -60.5, 1e-9);
    EXPECT_NEAR(DLPowerFromRxAGC(0, 38), -60.0, 1e-9);
    EXPECT_NEAR(DLPowerFromRxAGC(1, -52), -60.0, 1e-9);
}

TEST(RxGainBuilder, GainStateGroups)
{
    using G = std::vector<std::vector<size_t>>;
    EXPECT_EQ(CSequenceBuilderRxGain::GroupGainStates({-60, -60, -50, -50}, 4), (G{{0, 1}, {2, 3}}));
    EXPECT_EQ(CSequenceBuilderRxGain::GroupGainStates({-60, -60, -60, -60}, 3), (G{{0, 1, 2}, {3}}));
    EXPECT_EQ(CSequenceBuilderRxGain::GroupGainStates({-70}, 3), (G{{0}}));
    EXPECT_EQ(CSequenceBuilderRxGain::GroupGainStates({-60, -50, -60}, 3), (G{{0}, {1}, {2}}));
}

TEST(RxGainBuilder, ParameterErrors)
{
    struct Case {
        const char* name;
        void (*setup)(RxFixture&);
        std::vector<std::string> errors;
    };
    const std::string mismatch = "Size Mismatch. Please ensure parameters should have the same length: \n"
                                 "Gain_States Current length: 4\nDL_Powers Current length: 3\n"
                                 "Gain_Limit_Max Current length: 4\nGain_Limit_Min Current length: 4\n";
    const std::string zero = "Number of Gain States to measure cannot be Zero: \n";
    const Case cases[] = {
        {"zero per segment", [](RxFixture& f) { f.params.bands[0].rxGain.Num_Gain_States_Per_Segment = 0; }, {zero}},
        {"mismatch and zero",
         [](RxFixture& f) {
             f.params.bands[0].rxGain.Num_Gain_States_Per_Segment = 0;
             f.params.bands[0].rxGain.DL_Powers.pop_back();
         },
         {mismatch, zero}},
        {"nine gain states in one group",
         [](RxFixture& f) {
             RZCRxGainParams& r = f.params.bands[0].rxGain;
             r.Gain_States.assign(9, 1);
             r.DL_Powers.assign(9, -60);
             r.Gain_Limit_Max.assign(9, 1);
             r.Gain_Limit_Min.assign(9, 1);
             r.Num_Gain_States_Per_Segment = 9;
         },
         {"Too many gain states in one segment: 9 (at most 8).CSequenceBuilderRxGain::AppendSegments"}},
        {"five selected paths",
         [](RxFixture& f) { f.ctx.pathMap[1].assign(5, RxPath(1, 1, 1, 1)); },
         {"Too many selected receive paths: 5 (at most 4).CSequenceBuilderRxGain::AppendSegments"}},
        {"band index outside the list", [](RxFixture& f) { f.ctx.bandIndex = 1; },
         {"Invalid Band Index: 1 passed.CSequenceBuilderRxGain::AppendSegments"}},
        // Not errors: nothing to do.
        {"no receive path", [](RxFixture& f) { f.ctx.pathMap.erase(1); }, {}},
        {"no selected receive path", [](RxFixture& f) { f.ctx.pathMap[1] = {RxPath(1, 1, 1, 1, 0)}; }, {}},
        {"path override with an empty channel list",
         [](RxFixture& f) {
             RZCPathKey k;
             k.signalPath = 0x10005;
             k.rfmDevice = 2;
             k.antennaPath = 1;
             f.params.bands[0].rxGainByPath[k] = f.params.bands[0].rxGain;
         },
         {}},
    };
    for (const Case& c : cases) {
        RxFixture f;
        c.setup(f);
        CSequenceBuilderRxGain b;
        b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        EXPECT_EQ(f.errors, c.errors) << c.name;
        EXPECT_TRUE(f.sw.segments.empty()) << c.name;
        EXPECT_TRUE(f.sw.testerSteps.empty()) << c.name;
        EXPECT_EQ(f.ctx.segmentNumber, 0) << c.name;
    }
}

TEST(RxGainBuilder, SerialLayoutWithAndWithoutSplit)
{
    const long live = LiveBlocks();
    for (bool split : {false, true}) {
        RxFixture f;
        f.params.rxOptions.Enable_Sweep_Mode = split ? 1 : 0;
        // A path override answering the channel, with its own limits.
        RZCPathKey k;
        k.signalPath = 7;
        k.rfmDevice = 4;
        k.antennaPath = 2;
        RZCRxGainParams own = f.params.bands[0].rxGain;
        own.Channel_List = {18300};
        own.Gain_Limit_Max = {20, 21, 22, 23};
        own.Gain_Limit_Min = {-20, -21, -22, -23};
        f.params.bands[0].rxGainByPath[k] = own;
        f.ctx.pathMap[1] = {RxPath(7, 4, 2, 1), RxPath(0x10005, 2, 1, 0)};
        CSequenceBuilderRxGain b;
        b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        EXPECT_TRUE(f.errors.empty());
        ASSERT_EQ(f.sw.segments.size(), 4u);
        ASSERT_EQ(f.sw.testerSteps.size(), split ? 2u : 4u);
        // Advanced once (builder index 1 x 10 from 0), then once per group.
        EXPECT_EQ(f.ctx.segmentNumber, 10 + 2);
        ImageDecoder dec;
        for (const CalSeqSegment& s : f.sw.segments)
            dec.Add("segment", s.bytes.data(), s.bytes.size());
        dec.Add("rxgain", f.sw.segments[0].rxGainBuild->bytes, 201);
        dec.Add("rxgain", f.sw.segments[2].rxGainBuild->bytes, 201);
        auto d = dec.Decode();
        ASSERT_EQ(d.size(), 6u);
        ExpectFields(d[0],
                     {{"content", 1}, {"duration", split ? 500 : 2000}, {"build_header", 256}, {"build_code", 2},
                      {"build_id", 10}, {"build_parallel", 0}, {"exec_id", -1}},
                     "build 1");
        ExpectFields(d[1],
                     {{"content", 1}, {"duration", split ? 1500 : 2000}, {"exec_header", 256}, {"exec_code", 2},
                      {"exec_id", 10}, {"exec_parallel", 0}, {"build_id", -1}},
                     "execute 1");
        ExpectFields(d[2], {{"build_id", 11}}, "build 2");
        ExpectFields(d[3], {{"exec_id", 11}}, "execute 2");
        ExpectFields(d[4],
                     {{"version", 2}, {"gain_states", 2}, {"gs0_state", 0}, {"gs0_agc", -600}, {"gs1_state", 1},
                      {"gs1_agc", -600}, {"gs2_state", 0}, {"devices", 2}, {"d0_rfm_device", 4}, {"d0_signal_path", 7},
                      {"d0_antenna_path", 2}, {"d0_reserved", 0}, {"d0_pll_id", 1}, {"d0_k0_max", 20},
                      {"d0_k0_min", -20}, {"d0_k1_max", 21}, {"d0_k1_min", -21}, {"d1_rfm_device", 2},
                      {"d1_signal_path", 5}, {"d1_k0_max", 10}, {"d1_k1_min", -11}, {"waveform", 0},
                      {"agc_settling", 30}, {"accumulation", 40}},
                     "group 1");
        ExpectFields(d[5], {{"gs0_state", 2}, {"gs0_agc", -500}, {"d0_k0_max", 22}, {"d1_k1_min", -13}}, "group 2");
        const TesterStepRecord& last = f.sw.testerSteps.back();
        EXPECT_EQ(last.execute, 1);
        EXPECT_EQ(last.segmentIndex, 3);
        EXPECT_DOUBLE_EQ(last.downlinkDbm, -50.0);
        EXPECT_DOUBLE_EQ(last.expectedUplinkDbm, 10.0);
        EXPECT_DOUBLE_EQ(last.durationMs, 2.0);
        EXPECT_EQ(last.cwOffsetKHz, 200);
        EXPECT_EQ(last.bandwidthTypeA, 3);
        if (!split) {
            EXPECT_EQ(f.sw.testerSteps[0].execute, 0);
            EXPECT_EQ(f.sw.testerSteps[0].segmentIndex, 0);
        }
    }
    EXPECT_EQ(LiveBlocks(), live);
}

TEST(RxGainBuilder, ParallelLayoutRidesOnTheLastSegment)
{
    RxFixture f;
    f.params.rxOptions.Enable_Sweep_Mode = 1;
    f.params.bands[0].rxOptions.Enable_Parallel_Bld_Exe = 1;
    f.params.bands[0].common.DL_WaveformType = 1;  // modulated: no CW offset
    // A radio set-up execute segment at the end of the sweep, running in parallel.
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CalSeqSegmentHeader_Init(s);
    s.Set<int32_t>(SweepSlot::kSegExecId, 99);
    s.bytes[SweepSlot::kSegExecParallel] = 1;
    f.sw.AppendSegment(s);
    TesterStepRecord setup;
    setup.expectedUplinkDbm = 23.0;
    f.sw.testerSteps.push_back(setup);
    CSequenceBuilderRxGain b;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    EXPECT_TRUE(f.errors.empty());
    // Group 1: its build on the set-up segment, its execute on a new one;
    // group 2: its build beside that execute, its execute on another.
    ASSERT_EQ(f.sw.segments.size(), 3u);
    ASSERT_EQ(f.sw.testerSteps.size(), 3u);
    EXPECT_EQ(f.sw.segments[0].Get<int32_t>(SweepSlot::kSegBuildId), 10);
    EXPECT_EQ(f.sw.segments[0].Get<int32_t>(SweepSlot::kSegExecId), 99);
    EXPECT_EQ(f.sw.segments[1].Get<int32_t>(SweepSlot::kSegExecId), 10);
    EXPECT_EQ(f.sw.segments[1].bytes[SweepSlot::kSegExecParallel], 1);
    EXPECT_EQ(f.sw.segments[1].Get<int32_t>(SweepSlot::kSegBuildId), 11);
    EXPECT_EQ(f.sw.segments[2].Get<int32_t>(SweepSlot::kSegExecId), 11);
    ASSERT_TRUE(f.sw.segments[0].rxGainBuild);
    ASSERT_TRUE(f.sw.segments[1].rxGainBuild);
    EXPECT_FALSE(f.sw.segments[2].rxGainBuild);
    EXPECT_EQ(f.sw.segments[0].rxGainBuild->bytes[RxGainBlock::kWaveform], 1);
    const TesterStepRecord& m = f.sw.testerSteps[1];
    EXPECT_EQ(m.execute, 1);
    EXPECT_EQ(m.segmentIndex, 1);
    EXPECT_DOUBLE_EQ(m.durationMs, 2000.0);  // the microsecond count itself
    EXPECT_DOUBLE_EQ(m.downlinkDbm, -60.0);
    EXPECT_EQ(m.cwOffsetKHz, 0);
    EXPECT_EQ(f.sw.testerSteps[2].segmentIndex, 2);
    EXPECT_DOUBLE_EQ(f.sw.testerSteps[2].downlinkDbm, -50.0);
}
