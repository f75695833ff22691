#include <gtest/gtest.h>

#include <map>

#include "ImageDecoder.h"
#include "PoolCounts.h"
#include "sweep/CSequenceBuilderXptChar.h"
#include "sweep/VolterraKernelResultKey.h"
#include "sweep/XptCharBlocks.h"

namespace {

XptVolterraCharParams Volterra()
{
    XptVolterraCharParams v;
    v.entries = {0x0102, 3};
    v.xptModes = {1, 2};
    v.rgis = {{40, 41}, {50, 51, 52}};
    v.biases = {{900, 901}, {800, 801, 802}};
    v.V0 = 11;
    v.V1 = 12;
    v.V2 = 13;
    v.V3 = 14;
    v.etList = {7, 8};
    v.overrideFlag = 1;
    v.V4a = 1;
    v.V5a = 2;
    v.V5c = 6;
    v.delayFlag = 1;
    v.V6 = 0x10005;
    v.buildDurationUs = 3000;
    v.executeDurationUs = 4000;
    v.pollIntervalUs = 500;
    v.pollTimeoutUs = 80000;
    return v;
}

struct CharFixture {
    RZCTxSweepParams tx;
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    CharFixture()
    {
        tx.txOptions.XptCharEnabled = 1;
        tx.enablePinChar = 1;
        tx.enableVolterraChar = 1;
        tx.enableRgiBiasChar = 1;
        XptPinCharParams& p = tx.xptPin;
        p.P0 = 7;
        p.P1 = {1, 2};
        p.P2 = {3};
        p.P3 = {4};
        p.P4 = {5};
        p.P5 = {-1.25};
        p.P6 = {6};
        p.P7 = {2.349};
        p.P8 = 9;
        p.limitFlag = 1;
        p.P10 = 1;
        p.P11a = {-0.5};
        p.P11b = {0.755};
        p.extensionFlag = 1;
        p.P12 = {21, 22};
        p.P13 = 23;
        p.buildDurationUs = 2000;
        p.executeDurationUs = 5000;
        p.pollIntervalUs = 300;
        p.pollTimeoutUs = 60000;
        tx.xptVolterra = Volterra();
        tx.xptRgiBias.rgis = {10};
        tx.xptRgiBias.biases = {1, 2};
        tx.xptRgiBias.buildDurationUs = 1000;
        tx.xptRgiBias.executeDurationUs = 1500;
        params.currentTx = &tx;
        params.sweepType = 2001;
        params.bands.resize(1);
        ctx.segmentKind = 1;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.channelIndex = 0;
        ctx.frequencyIndex = 0;
        ctx.builderIndex = 1;
        ctx.channel = 18300;
        ctx.frequencyKHz = 1747500;
        ctx.paths[0].deviceId = 0;
        sw.sweepNumber = 5;
    }
};

} // namespace

TEST(XptCharBuilders, SegmentModeRunsPinAndVolterraOnly)
{
    const long live = LiveBlocks();
    {
        CharFixture f;
        CSequenceBuilderXptChar b;
        for (int32_t fi = 0; fi < 3; ++fi) {
            f.ctx.frequencyIndex = fi;
            f.ctx.frequencyKHz = 1747500 + 100 * fi;
            f.tx.enableVolterraChar = fi == 0 ? 1 : 0;
            b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        }
        EXPECT_TRUE(f.errors.empty());
        // Pin: build, A, exec, B; Volterra: build, A, 5 execs, B; then one Pin exec per frequency.
        ASSERT_EQ(f.sw.segments.size(), 4u + 8u + 2u);
        ImageDecoder dec;
        dec.Add("segment", f.sw.segments[0].bytes.data(), 171);
        dec.Add("charbuild", f.sw.segments[0].charBuild->bytes, 1485);
        dec.Add("polling", f.sw.segments[1].polling.get(), 32);
        dec.Add("segment", f.sw.segments[2].bytes.data(), 171);
        dec.Add("charexec", f.sw.segments[2].charExec->bytes, 24);
        dec.Add("charbuild", f.sw.segments[4].charBuild->bytes, 1485);
        dec.Add("charexec", f.sw.segments[7].charExec->bytes, 24);
        dec.Add("charexec", f.sw.segments[12].charExec->bytes, 24);
        dec.Add("charexec", f.sw.segments[13].charExec->bytes, 24);
        auto d = dec.Decode();
        ASSERT_EQ(d.size(), 9u);
        ExpectFields(d[0], {{"content", 1}, {"duration", 2000}, {"build_header", 256}, {"build_code", 8}, {"build_id", 30},
                            {"build_parallel", 0}}, "Pin build");
        ExpectFields(d[1], {{"rgibias_flag", 0}, {"rb_one", 0}, {"pin_flag", 1}, {"pin_one", 1}, {"pin_p0", 7},
                            {"pin_p1_count", 2}, {"pin_p1_0", 1}, {"pin_n", 1}, {"pin_p2_0", 3}, {"pin_p3_0", 4},
                            {"pin_p4_0", 5}, {"pin_p6_0", 6}, {"pin_p7_0", 234}, {"pin_p5_0", -12}, {"pin_p8", 9},
                            {"pin_override", 0}, {"pin_p9a", 0}, {"pin_limit", 1}, {"pin_p10", 1}, {"pin_limit_n", 1},
                            {"pin_p11a_0", -50}, {"pin_p11b_0", 75}, {"pin_ext", 1}, {"pin_p12_count", 2},
                            {"pin_p12_0", 21}, {"pin_p13", 23}, {"volterra_flag", 0}}, "Pin block");
        ExpectFields(d[2], {{"timeout_us", 60000}, {"condition", 8}, {"build_code", 8}, {"build_id", 30}}, "Pin polling A");
        ExpectFields(d[3], {{"content", 1}, {"duration", 5000}, {"exec_header", 256}, {"exec_code", 8}, {"exec_id", 30},
                            {"exec_parallel", 0}}, "Pin exec");
        ExpectFields(d[4], {{"pin_a", 1}, {"pin_b", 1}, {"pin_value", 1747500}, {"rb_a", 0}, {"vk_a", 0}}, "Pin exec block");
        ExpectFields(d[5], {{"volterra_flag", 1}, {"pin_flag", 0}, {"vk_one", 1}, {"vk_entries", 2}, {"vk_pa0", 2},
                            {"vk_pa1", 3}, {"vk_pa7", 0xFF}, {"vk_mode0", 1}, {"vk_mode1", 2}, {"vk_mode7", 0xFF},
                            {"vk_rgicount0", 2}, {"vk_rgicount1", 3}, {"vk_e0_rgi0", 40}, {"vk_e0_rgi9", 0xFFFF},
                            {"vk_e1_rgi0", 50}, {"vk_e0_bias0", 900}, {"vk_e1_bias1", 801}, {"vk_v0", 11}, {"vk_v1", 12},
                            {"vk_v3", 14}, {"vk_et", 1}, {"vk_et_count", 2}, {"vk_et0", 7}, {"vk_v2", 13},
                            {"vk_override", 1}, {"vk_v4a", 1}, {"vk_v5a", 2}, {"vk_v5c", 6}, {"vk_delay", 1},
                            {"vk_v6", 5}}, "Volterra block");
        ExpectFields(d[6], {{"vk_a", 1}, {"vk_b", 1}, {"vk_code", 2001}, {"vk_entry", 0}, {"vk_rgi", 1}}, "Volterra exec");
        ExpectFields(d[7], {{"pin_value", 1747600}}, "second frequency");
        ExpectFields(d[8], {{"pin_value", 1747700}}, "third frequency");
        for (size_t i : {size_t(12), size_t(13)})
            EXPECT_EQ(f.sw.segments[i].Get<int32_t>(SweepSlot::kSegExecId), 30);
        EXPECT_EQ(f.sw.testerSteps.size(), f.sw.segments.size());
    }
    EXPECT_EQ(LiveBlocks(), live);
}

TEST(XptCharBuilders, RecordModePinVolterraAndUnconnectedRgiBias)
{
    CharFixture f;
    f.params.sweepType = 1001;
    CSequenceBuilderXptChar b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    // RGI-bias: build + 2 execs; Pin: build + exec; Volterra: build + 5 execs.
    ASSERT_EQ(f.sw.records.size(), 3u + 2u + 6u);
    EXPECT_EQ(f.info.header[6], 0);
    EXPECT_EQ(f.info.header[7], 1);  // 256 from the Volterra builder
    const int32_t rb = f.sw.records[0].Get<int32_t>(SweepSlot::kRecBuildId);
    EXPECT_EQ(rb, 10);
    EXPECT_EQ(f.sw.records[3].Get<int32_t>(SweepSlot::kRecBuildId), 20);
    EXPECT_EQ(CSequenceBuilderXptPin::SharedSegmentNumber(), 20);
    ImageDecoder dec;
    dec.Add("record", f.sw.records[2].bytes.data(), f.sw.records[2].bytes.size());
    dec.Add("charexec", f.sw.records[2].bytes.data() + XptCharBlock::kRecExec, 24);
    dec.Add("record", f.sw.records[4].bytes.data(), f.sw.records[4].bytes.size());
    dec.Add("charexec", f.sw.records[4].bytes.data() + XptCharBlock::kRecExec, 24);
    dec.Add("charexec", f.sw.records[10].bytes.data() + XptCharBlock::kRecExec, 24);
    dec.Add("charbuild", f.sw.records[0].bytes.data() + XptCharBlock::kRecBuild, 1485);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 6u);
    ExpectFields(d[0], {{"duration", 1500}, {"exec_header", 256}, {"exec_code", 8}, {"exec_id", 10}, {"exec_parallel", 0},
                        {"te_measures", 1}, {"in_use", 1}, {"sweep_number", 0}}, "RGI-bias exec record");
    ExpectFields(d[1], {{"rb_a", 1}, {"rb_b", 1}, {"rb_code", 1001}, {"rb_rgi", 0}, {"rb_bias", 1}}, "RGI-bias exec block");
    ExpectFields(d[2], {{"exec_id", 20}, {"sweep_number", 5}}, "Pin exec record");
    ExpectFields(d[3], {{"pin_value", 18300}}, "Pin exec block: the channel");
    ExpectFields(d[4], {{"vk_code", 1001}, {"vk_entry", 1}, {"vk_rgi", 2}}, "Volterra exec block");
    ExpectFields(d[5], {{"rgibias_flag", 1}, {"rb_one", 1}, {"rb_rgis", 1}, {"rb_rgi0", 10}, {"rb_biases", 2},
                        {"rb_bias0", 1}, {"pin_flag", 0}}, "RGI-bias block");

    // The next channel: Pin adds only an execute with the channel-0 number.
    f.ctx.channelIndex = 1;
    f.ctx.channel = 18400;
    f.tx.enableRgiBiasChar = 0;
    f.tx.enableVolterraChar = 0;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_EQ(f.sw.records.size(), 12u);
    EXPECT_EQ(f.sw.records[11].Get<int32_t>(SweepSlot::kRecExecId), 20);
    EXPECT_EQ(f.sw.records[11].Get<int32_t>(SweepSlot::kRecBuildId), -1);
}

TEST(XptCharBuilders, ConnectedRgiBiasPowers)
{
    CharFixture f;
    f.params.sweepType = 1000;
    f.params.rxOptions.XptCharEnabled = 1;
    RZCXptRgiBiasSection& s = f.params.bands[0].xptRgiBias;
    s.enabled = 1;
    s.segmentDurationUs = 2000;
    s.testerMeasures = 1;
    s.params.rgis = {10, 20};
    s.params.biases = {1, 2, 3};
    s.params.expectedPowers = {25.0, 27.0};
    CSequenceBuilderXptChar b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    ASSERT_EQ(f.sw.records.size(), 1u + 6u);
    ASSERT_EQ(f.sw.testerSteps.size(), 1u + 6u);
    std::vector<double> powers;
    for (const TesterStepRecord& t : f.sw.testerSteps)
        powers.push_back(t.expectedUplinkDbm);
    EXPECT_EQ(powers, (std::vector<double>{30, 25, 26, 27, 27, 27, 27}));
    EXPECT_EQ(f.sw.testerSteps[0].execute, 0);
    EXPECT_EQ(f.sw.testerSteps[1].execute, 1);
    EXPECT_DOUBLE_EQ(f.sw.testerSteps[1].durationMs, 2.0);
    EXPECT_EQ(f.sw.testerSteps[1].bandwidthTypeA, 1);
    EXPECT_EQ(f.sw.records[6].bytes[XptCharBlock::kRecExec + 2], 0xE8);  // code 1000
    EXPECT_EQ(f.ctx.extra[CSequenceBuilderXptRgiBiasDeter::kExecuteCountIndex], 6);

    CharFixture g;
    g.params.sweepType = 1000;
    g.params.rxOptions.XptCharEnabled = 1;
    g.ctx.bandIndex = 2;
    CSequenceBuilderXptChar c;
    c.AppendSquenceActivities(g.ctx, g.params, g.sw, g.info, g.errors);
    EXPECT_EQ(g.errors, std::vector<std::string>{
                            "Invalid Band Index: 2 passed.CSequenceBuilderXptChar::CSeqXptCharImpl::AddXPTCharSequence48"});
}

TEST(XptCharBuilders, RefusalsAndOtherSweepTypes)
{
    CharFixture f;
    f.tx.xptVolterra.biases[1].pop_back();
    f.tx.enablePinChar = 0;
    CSequenceBuilderXptChar b;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    EXPECT_EQ(f.errors, std::vector<std::string>{"RGI & Bias List must have same size for PA 3\n"});
    EXPECT_TRUE(f.sw.segments.empty());

    CharFixture g;
    g.params.sweepType = 1002;
    CSequenceBuilderXptChar c;
    c.AppendSquenceActivities(g.ctx, g.params, g.sw, g.info, g.errors);
    c.AppendSegments(g.ctx, g.params, g.sw, g.errors);
    EXPECT_TRUE(g.errors.empty());
    EXPECT_TRUE(g.sw.records.empty());
    EXPECT_TRUE(g.sw.segments.empty());

    CharFixture h;
    h.tx.xptPin.P1.assign(17, 1);
    CSequenceBuilderXptChar d;
    d.AppendSegments(h.ctx, h.params, h.sw, h.errors);
    ASSERT_FALSE(h.errors.empty());
    EXPECT_EQ(h.errors[0], "Pin P1 list holds 17 values (at most 16). CSequenceBuilderXptPin::AppendSegments");
}

TEST(XptCharBuilders, VolterraKernelResultKeyOrdering)
{
    VolterraKernelResultKey a;
    a.path.signalPath = 1;
    a.path.rfmDevice = 9;
    VolterraKernelResultKey b;
    b.path.signalPath = 2;
    b.path.rfmDevice = 0;
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    VolterraKernelResultKey c = a;
    c.fullKernelMask = 0xFFFF;
    EXPECT_FALSE(a < c);
    EXPECT_FALSE(c < a);
    std::map<VolterraKernelResultKey, int> results;
    results[a] = 1;
    results[c] = 2;
    EXPECT_EQ(results.size(), 1u);
    VolterraKernelResultKey d = a;
    d.tapX1Delay = 1;
    EXPECT_TRUE(a < d);
    VolterraKernelResultKey e = a;
    e.path.reserved = 1;
    e.kernelMaskVersion = 0;
    d.path.pllId = 0;
    EXPECT_TRUE(a < e);
}
