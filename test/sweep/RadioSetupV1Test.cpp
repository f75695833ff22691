#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "base/CApplicationException.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/CSequenceBuilderRadioSetupV1.h"
#include "sweep/SegmentLengthDiscovery.h"

namespace {

using V1 = CSequenceBuilderRadioSetupV1;

RadioPathEntryV1 Path(int32_t signalPath, uint16_t device, uint16_t antennaPath, int32_t antennaNumber)
{
    RadioPathEntryV1 p;
    p.selected = 1;
    p.signalPath = signalPath;
    p.rfmDevice = device;
    p.antennaPath = antennaPath;
    p.pllId = 0;
    p.antennaNumber = antennaNumber;
    return p;
}

// LTE band 3, one 10 MHz bandwidth, two receive paths and one transmit path.
struct LteFixture {
    ESCSweepParams params;
    SweepContext ctx;
    LteFixture()
    {
        params.sweepType = 2000;
        params.bands.resize(1);
        RZCCommonParams& c = params.bands[0].common;
        c.Config_Seg_Duration_us = 60000;
        c.Tuning_Seg_Duration_us = 36000;
        c.Meas_Seg_Duration_us = 1000;
        c.Tx_Waveform_Type = 2;
        c.LTE_Num_RBs = 100;
        c.LTE_Start_RB = 0;
        c.SCS = 15;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.subBand = 0;
        ctx.rfMode = CBandHelper::BandNumberToRFMode(3, 10);
        ctx.bandwidthList = {3};
        ctx.bandwidthType = 3;
        ctx.bandwidthIndex = 0;
        ctx.channel = 19575;
        ctx.channelIndex = 0;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.builderIndex = 1;
        ctx.pathMap[1] = {Path(10, 1, 0, 4), Path(11, 2, 1, 5)};
        ctx.pathMap[0] = {Path(20, 0, 0, 7)};
    }
};

std::vector<std::pair<std::string, long long>> Entry(int i, int channel, int device, int signalPath, int antennaPath,
                                                     int direction)
{
    std::string e = "e" + std::to_string(i) + "_";
    return {{e + "band", 3},         {e + "sub_band", 0},     {e + "bandwidth", 3},       {e + "freq_mode4", 0},
            {e + "freq_mode5", 0},   {e + "frequency_khz", 0}, {e + "channel_mode", 1},  {e + "channel", channel},
            {e + "rfm_device", device}, {e + "signal_path", signalPath}, {e + "antenna_path", antennaPath},
            {e + "key_extra", 0xFFFF}, {e + "pll_id", 0},    {e + "direction", direction}, {e + "waveform", 2},
            {e + "zero83", 0},       {e + "rb_count", 100},   {e + "rb_start", 0},        {e + "scs", 15},
            {e + "aux", 0xFFFF}};
}

class FixedDiscovery : public ISegmentLengthDiscoverySource {
public:
    RadioSetupDiscoveryData setup;
    bool GetRadioSetupData(RadioSetupDiscoveryData& out) override
    {
        out = setup;
        return true;
    }
    bool GetTearDownData(TearDownDiscoveryData&) override { return false; }
};

} // namespace

TEST(RadioSetupV1, LteSegmentModeSetUpThenRetuneThenUnchanged)
{
    LteFixture f;
    V1 builder;
    sweep sw;
    std::vector<std::string> errors;
    builder.AppendSegments(f.ctx, f.params, sw, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(sw.segments.size(), 2u);
    ASSERT_EQ(sw.testerSteps.size(), 120u);
    for (size_t k = 0; k < 120; ++k) {
        const TesterStepRecord& t = sw.testerSteps[k];
        EXPECT_EQ(t.stepId, k < 60 ? 7 : -1) << k;  // the transmit path's antenna on the build steps
        EXPECT_EQ(t.channel, 19575);
        EXPECT_DOUBLE_EQ(t.durationMs, 1.0);
        EXPECT_DOUBLE_EQ(t.expectedUplinkDbm, 25.0);
        EXPECT_DOUBLE_EQ(t.downlinkDbm, -115.0);
        EXPECT_EQ(t.execute, 0);
        EXPECT_EQ(t.bandwidthTypeA, 3);
        EXPECT_EQ(t.bandwidthTypeB, 3);
    }
    const CalSeqSegment& build = sw.segments[0];
    const CalSeqSegment& exec = sw.segments[1];
    ASSERT_TRUE(build.radioSetup);
    ASSERT_TRUE(exec.radioSetup);

    ImageDecoder dec;
    dec.Add("segment", build.bytes.data(), build.bytes.size());
    dec.Add("radiosetup", build.radioSetup->bytes.data(), sizeof(ftm_cal_seq_bld_radio_setup_params));
    dec.Add("segment", exec.bytes.data(), exec.bytes.size());
    dec.Add("radiosetup", exec.radioSetup->bytes.data(), sizeof(ftm_cal_seq_bld_radio_setup_params));
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 4u);
    ExpectFields(d[0],
                 {{"content", 1}, {"filler", 0}, {"duration", 60000}, {"build_header", 256}, {"build_code", 1},
                  {"build_id", 10}, {"build_parallel", 0}, {"exec_id", -1}, {"marker105", 255}},
                 "build segment");
    ExpectFields(d[1], {{"format", 1}, {"type", 0}, {"technology", 10}, {"operation", 0}, {"count", 3}}, "set-up block");
    // Band 3: the downlink channel is the uplink channel less 18000.
    ExpectFields(d[1], Entry(0, 1575, 1, 10, 0, 1), "rx entry 0");
    ExpectFields(d[1], Entry(1, 1575, 2, 11, 1, 1), "rx entry 1");
    ExpectFields(d[1], Entry(2, 19575, 0, 20, 0, 0), "tx entry");
    ExpectFields(d[2],
                 {{"content", 1}, {"duration", 60000}, {"build_id", -1}, {"exec_header", 256}, {"exec_code", 1},
                  {"exec_id", 10}, {"exec_parallel", 0}},
                 "execute segment");
    EXPECT_EQ(exec.bytes[100], 1);
    ExpectFields(d[3], {{"format", 0}, {"type", 0}, {"technology", 0}, {"count", 0}}, "execute block (zeroed)");
    EXPECT_EQ(f.ctx.segmentNumber, 11);

    // Retune: only the channel changed.
    f.ctx.channel = 19600;
    builder.AppendSegments(f.ctx, f.params, sw, errors);
    ASSERT_EQ(sw.segments.size(), 4u);
    EXPECT_EQ(sw.testerSteps.size(), 120u + 72u);
    EXPECT_EQ(sw.segments[2].radioSetup->bytes[1], 3);
    EXPECT_EQ(sw.segments[2].Get<uint16_t>(14), 36000);
    EXPECT_EQ(sw.segments[2].Get<int32_t>(36), 21);

    // Unchanged: nothing appended.
    builder.AppendSegments(f.ctx, f.params, sw, errors);
    EXPECT_EQ(sw.segments.size(), 4u);
    EXPECT_TRUE(errors.empty());
}

TEST(RadioSetupV1, LongSetUpIsSplitIntoFillersOrPolled)
{
    struct Case {
        const char* name;
        bool polling;
        std::vector<uint16_t> durations;
        std::vector<uint8_t> fillers;
        size_t steps;
    } cases[] = {
        {"fillers", false, {65000, 65000, 20000, 65000, 65000, 20000}, {0, 1, 1, 0, 1, 1}, 300},
        {"polling", true, {65000, 5000, 65000, 5000}, {0, 0, 0, 0}, 65 + 1 + 65 + 1},
    };
    for (const Case& c : cases) {
        LteFixture f;
        RZCCommonParams& common = f.params.bands[0].common;
        common.Config_Seg_Duration_us = 150000;
        if (c.polling) {
            common.radioSetupPolling = 1;
            common.Radio_Setup_Polling_Timeout_us = 2000000;
            common.Radio_Setup_Polling_Interval_us = 5000;
            f.params.rxOptions.Enable_Timer = 1;
            f.ctx.pollingAllowed = 1;
        }
        V1 builder;
        sweep sw;
        std::vector<std::string> errors;
        builder.AppendSegments(f.ctx, f.params, sw, errors);
        ASSERT_EQ(sw.segments.size(), c.durations.size()) << c.name;
        for (size_t k = 0; k < c.durations.size(); ++k) {
            EXPECT_EQ(sw.segments[k].Get<uint16_t>(14), c.durations[k]) << c.name << " " << k;
            EXPECT_EQ(sw.segments[k].bytes[1], c.fillers[k]) << c.name << " " << k;
        }
        EXPECT_EQ(sw.testerSteps.size(), c.steps) << c.name;
        if (c.polling) {
            ImageDecoder dec;
            dec.Add("polling", sw.segments[1].polling.get(), 32);
            dec.Add("polling", sw.segments[3].polling.get(), 32);
            auto d = dec.Decode();
            ASSERT_EQ(d.size(), 2u);
            ExpectFields(d[0],
                         {{"enable", 1}, {"timeout_us", 2000000}, {"condition", 8}, {"build_code", 1}, {"build_id", 10},
                          {"exec_code", 0}, {"exec_id", 0}},
                         "build polling");
            ExpectFields(d[1],
                         {{"enable", 1}, {"timeout_us", 2000000}, {"condition", 16}, {"build_code", 0}, {"build_id", 0},
                          {"exec_code", 1}, {"exec_id", 10}},
                         "execute polling");
            EXPECT_DOUBLE_EQ(sw.testerSteps[65].durationMs, 1.0);
        }
    }
}

TEST(RadioSetupV1, SplitSegmentDurations)
{
    struct Case {
        uint16_t m;
        uint32_t v;
        std::vector<uint32_t> chunks;
    } cases[] = {
        {1000, 60000, {60000}},       {1000, 65000, {65000}},        {1000, 65001, {65000, 1}},
        {1000, 150000, {65000, 65000, 20000}}, {3000, 130000, {63000, 63000, 4000}}, {3000, 63000, {63000}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> b{c.v}, x{c.v};
        V1::SplitSegmentDurations(c.m, b, x);
        EXPECT_EQ(b, c.chunks) << c.v << "/" << c.m;
        EXPECT_EQ(x, c.chunks) << c.v << "/" << c.m;
    }
}

TEST(RadioSetupV1, DiscoveredLengthsAreRoundedWithTheirMargin)
{
    EXPECT_EQ(V1::RoundDiscoveredLength(23400, 23000, 1000), 25000u);
    EXPECT_EQ(V1::RoundDiscoveredLength(23900, 24000, 1000), 26000u);
    EXPECT_EQ(V1::RoundDiscoveredLength(23400, 23000, 3000), 27000u);

    FixedDiscovery source;
    source.setup[10][0] = {23400, 23900};
    source.setup[18][0] = {10000, 10000};
    source.setup[18][1] = {30000, 40100};
    ISegmentLengthDiscoverySource* previous = SetSegmentLengthDiscoverySource(&source);
    struct Case {
        const char* name;
        int32_t technology;
        uint16_t sweepType;
        uint8_t enabled;
        size_t bandwidths;
        uint32_t build, execute;
    } cases[] = {
        {"LTE", 10, 2000, 1, 1, 25000, 26000},
        {"LTE, sweep type 2001, two bandwidths", 10, 2001, 1, 2, 27000 + 5000, 27000},
        {"not enabled", 10, 2000, 0, 1, 60000, 60000},
        {"sweep type 2002 never asks", 10, 2002, 1, 1, 60000, 60000},
        {"no entry for the technology", 1, 2000, 1, 1, 60000, 60000},
        // NR5G full set-up takes the larger type-1 lengths: the build value
        // before its rounding, the execute value after the millisecond
        // rounding (its margin still measured from the type-0 value).
        {"NR5G", 18, 2000, 1, 1, 32000, 41000},
    };
    for (const Case& c : cases) {
        ESCSweepParams params;
        params.sweepType = c.sweepType;
        params.rxOptions.Enable_Discovery_Sweep = c.enabled;
        RZCCommonParams common;
        RadioSetupLengths out;
        V1::ComputeRadioSetupSegmentLengths(c.technology, common, 0, out, params, c.bandwidths);
        EXPECT_EQ(out.buildUs, c.build) << c.name;
        EXPECT_EQ(out.executeUs, c.execute) << c.name;
        EXPECT_EQ(out.buildSteps, (c.build + 999) / 1000) << c.name;
        EXPECT_EQ(out.executeSteps, (c.execute + 999) / 1000) << c.name;
    }
    SetSegmentLengthDiscoverySource(previous);
}

TEST(RadioSetupV1, RadioSetupTypeAndLtePromotions)
{
    SweepContext s;
    s.technology = 10;
    s.band = 3;
    s.rfPathIndex = 0;
    s.bandwidthIndex = 0;
    s.bandwidthType = 3;
    s.channel = 100;
    s.frequencyKHz = 1000;
    s.bandwidthList = {3};
    struct Case {
        const char* name;
        void (*change)(SweepContext&);
        int32_t expected;
    } cases[] = {
        {"unchanged", [](SweepContext&) {}, 255},
        {"bandwidth type", [](SweepContext& c) { c.bandwidthType = 5; }, 4},
        {"bandwidth with more bandwidths (LTE)", [](SweepContext& c) { c.bandwidthIndex = 1; c.bandwidthList = {3, 5}; }, 1},
        {"bandwidth with more bandwidths (WCDMA)",
         [](SweepContext& c) { c.technology = 1; c.bandwidthIndex = 1; c.bandwidthList = {3, 5}; }, 0},
        {"path and bandwidth type with more bandwidths",
         [](SweepContext& c) { c.rfPathIndex = 1; c.bandwidthType = 5; c.bandwidthList = {3, 5}; }, 1},
        {"path only with more bandwidths", [](SweepContext& c) { c.rfPathIndex = 1; c.bandwidthList = {3, 5}; }, 2},
        {"frequency in frequency mode", [](SweepContext& c) { c.frequencyMode = 1; c.frequencyKHz = 2000; }, 3},
        {"channel in frequency mode", [](SweepContext& c) { c.frequencyMode = 1; c.channel = 7; }, 255},
        {"channel", [](SweepContext& c) { c.channel = 7; }, 3},
    };
    for (const Case& c : cases) {
        SweepContext x = s;
        c.change(x);
        int32_t t = -1;
        V1::DetermineRadioSetupType(x, s, t);
        EXPECT_EQ(t, c.expected) << c.name;
    }
}

TEST(RadioSetupV1, RefusedInputs)
{
    {
        LteFixture f;
        f.ctx.fashion = 0;
        V1 b;
        sweep sw;
        std::vector<std::string> errors;
        try {
            b.AppendSegments(f.ctx, f.params, sw, errors);
            ADD_FAILURE() << "no exception";
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(),
                      " Invalid Sweep Fashion : 0 encountered by the builder.CSequenceBuilderRadioSetupV1::AppendSegments42");
        }
    }
    {
        LteFixture f;
        f.ctx.pathMap[1].resize(1);
        V1 b;
        sweep sw;
        std::vector<std::string> errors;
        try {
            b.AppendSegments(f.ctx, f.params, sw, errors);
            ADD_FAILURE() << "no exception";
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(),
                      " Invalid RX_path : please check rfc .  Function: CSequenceBuilderRadioSetupV1::AppendSegments Line: 83");
        }
        EXPECT_TRUE(sw.segments.empty());
    }
    struct Case {
        const char* name;
        void (*change)(LteFixture&);
        const char* message;
    } cases[] = {
        {"zero step duration", [](LteFixture& f) { f.params.bands[0].common.Meas_Seg_Duration_us = 0; },
         "Invalid Meas_Seg_Duration_us: 0 passed.CSequenceBuilderRadioSetupV1::AppendSegments"},
        {"more entries than the block holds", [](LteFixture& f) { f.ctx.bandwidthList.assign(9, 3); },
         "Too many radio configuration entries: 27 (at most 24).CSequenceBuilderRadioSetupV1::AppendSegments"},
        {"band index outside the list", [](LteFixture& f) { f.ctx.bandIndex = 1; },
         "Invalid Band Index: 1 passed.CSequenceBuilderRadioSetupV1::AppendSegments"},
    };
    for (const Case& c : cases) {
        LteFixture f;
        c.change(f);
        V1 b;
        sweep sw;
        std::vector<std::string> errors;
        b.AppendSegments(f.ctx, f.params, sw, errors);
        EXPECT_EQ(errors, std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(sw.segments.empty()) << c.name;
        EXPECT_TRUE(sw.testerSteps.empty()) << c.name;
        EXPECT_EQ(b.m_context.technology, -1) << c.name;
    }
}

TEST(RadioSetupV1, NineEntriesCarry99ResourceBlocksOnTheLast)
{
    LteFixture f;
    f.ctx.bandwidthList = {3, 3, 3};  // 3 paths x 3 bandwidths
    V1 b;
    sweep sw;
    std::vector<std::string> errors;
    b.AppendSegments(f.ctx, f.params, sw, errors);
    ASSERT_FALSE(sw.segments.empty());
    const auto& blk = *sw.segments[0].radioSetup;
    EXPECT_EQ(blk.bytes[5], 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(blk.bytes[6 + 202 * i + 87], i == 8 ? 99 : 100) << i;
}
