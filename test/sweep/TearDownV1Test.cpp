#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "base/CApplicationException.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/CSequenceBuilderTearDownV01.h"
#include "sweep/CSequenceBuilderTearDownV1.h"
#include "sweep/SegmentLengthDiscovery.h"

namespace {

struct TearDownFixture {
    ESCSweepParams params;
    SweepContext ctx;
    sweep sw;
    TearDownFixture()
    {
        params.sweepType = 2000;
        params.bands.resize(1);
        params.bands[0].common.Config_Seg_Duration_us = 150000;
        params.bands[0].common.Meas_Seg_Duration_us = 1000;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.rfMode = CBandHelper::BandNumberToRFMode(3, 10);
        ctx.channel = 19575;
        ctx.channelIndex = 0;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.builderIndex = 2;
        ctx.segmentNumber = 100;
        CalSeqSegment earlier;
        CalSeqSegment_Init(&earlier);
        sw.AppendSegment(earlier);
    }
};

class TearDownDiscovery : public ISegmentLengthDiscoverySource {
public:
    TearDownDiscoveryData data;
    bool GetRadioSetupData(RadioSetupDiscoveryData&) override { return false; }
    bool GetTearDownData(TearDownDiscoveryData& out) override
    {
        out = data;
        return true;
    }
};

} // namespace

TEST(TearDownV1, LongTearDownIsSplitWithFillers)
{
    TearDownFixture f;
    CSequenceBuilderTearDownV1 b;
    std::vector<std::string> errors;
    b.AppendSegments(f.ctx, f.params, f.sw, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(f.sw.segments.size(), 4u);
    EXPECT_EQ(f.sw.testerSteps.size(), 150u);
    EXPECT_DOUBLE_EQ(f.sw.testerSteps[0].durationMs, 1.0);
    EXPECT_EQ(f.sw.testerSteps[0].bandwidthTypeA, 3);
    EXPECT_EQ(f.sw.testerSteps[0].stepId, -1);
    EXPECT_EQ(f.sw.testerSteps[0].channel, 19575);
    ImageDecoder dec;
    dec.Add("segment", f.sw.segments[1].bytes.data(), 171);
    dec.Add("radiosetup", f.sw.segments[1].radioSetup->bytes.data(), 4854);
    dec.Add("segment", f.sw.segments[2].bytes.data(), 171);
    dec.Add("segment", f.sw.segments[3].bytes.data(), 171);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 4u);
    ExpectFields(d[0],
                 {{"content", 1}, {"filler", 0}, {"duration", 65000}, {"build_header", 256}, {"build_code", 1},
                  {"build_id", 120}, {"build_parallel", 0}, {"exec_id", -1}},
                 "tear-down segment");
    ExpectFields(d[1], {{"format", 1}, {"type", 0}, {"technology", 10}, {"operation", 1}, {"count", 0}}, "tear-down block");
    ExpectFields(d[2], {{"content", 0}, {"filler", 1}, {"duration", 65000}, {"build_code", 0}}, "filler 1");
    ExpectFields(d[3], {{"content", 0}, {"filler", 1}, {"duration", 20000}, {"build_code", 0}}, "filler 2");
    EXPECT_EQ(f.ctx.segmentNumber, 121);
    EXPECT_EQ(b.m_context.segmentNumber, 121);
}

TEST(TearDownV1, DiscoveredLengths)
{
    EXPECT_EQ(CSequenceBuilderTearDownV1::RoundDiscoveredTearDown(3400, 1000), 5000u);
    EXPECT_EQ(CSequenceBuilderTearDownV1::RoundDiscoveredTearDown(3400, 3000), 6000u);
    EXPECT_EQ(CSequenceBuilderTearDownV1::RoundDiscoveredTearDown(7000, 1000), 8000u + 1000u);

    TearDownDiscovery source;
    ISegmentLengthDiscoverySource* previous = SetSegmentLengthDiscoverySource(&source);
    struct Case {
        const char* name;
        uint32_t discovered;
        uint16_t sweepType;
        int32_t path;
        uint16_t duration;
        size_t steps;
        size_t errors;
    } cases[] = {
        {"3400 us", 3400, 2000, 0, 5000, 5, 0},
        {"sweep type 2001 on a later path", 3400, 2001, 2, 9000, 9, 0},
        // Beyond 16 bits: reported and bounded, never the low 16 bits.
        {"65500 us", 65500, 2000, 0, 65000, 65, 1},
    };
    for (const Case& c : cases) {
        source.data = {{10, c.discovered}};
        TearDownFixture f;
        f.params.sweepType = c.sweepType;
        if (c.sweepType == 2001) {
            static RZCTxSweepParams tx;
            f.params.currentTx = &tx;
        }
        f.ctx.rfPathIndex = c.path;
        CSequenceBuilderTearDownV1 b;
        std::vector<std::string> errors;
        b.AppendSegments(f.ctx, f.params, f.sw, errors);
        EXPECT_EQ(errors.size(), c.errors) << c.name;
        ASSERT_EQ(f.sw.segments.size(), 2u) << c.name;
        EXPECT_EQ(f.sw.segments[1].Get<uint16_t>(14), c.duration) << c.name;
        EXPECT_EQ(f.sw.testerSteps.size(), c.steps) << c.name;
    }
    SetSegmentLengthDiscoverySource(previous);
}

TEST(TearDownV1, WhatIsNotBuilt)
{
    {
        TearDownFixture f;
        f.sw.segments.clear();
        f.ctx.fashion = 0;  // not even looked at without segments
        CSequenceBuilderTearDownV1 b;
        std::vector<std::string> errors;
        b.AppendSegments(f.ctx, f.params, f.sw, errors);
        EXPECT_TRUE(f.sw.segments.empty());
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(b.m_context.technology, -1);
    }
    {
        TearDownFixture f;
        f.ctx.fashion = 0;
        CSequenceBuilderTearDownV1 b;
        std::vector<std::string> errors;
        try {
            b.AppendSegments(f.ctx, f.params, f.sw, errors);
            ADD_FAILURE() << "no exception";
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(),
                      " Invalid Sweep Fashion : 0 encountered by the builder.CSequenceBuilderTearDownV1::AppendSegments214");
        }
    }
    {
        TearDownFixture f;
        f.ctx.technology = 2;
        f.ctx.band = 900;
        CSequenceBuilderTearDownV1 b;
        std::vector<std::string> errors;
        b.AppendSegments(f.ctx, f.params, f.sw, errors);
        EXPECT_EQ(f.sw.segments.size(), 4u);
        EXPECT_TRUE(f.sw.testerSteps.empty());  // no tester steps for GSM
    }
    {
        TearDownFixture f;
        f.params.bands[0].common.Meas_Seg_Duration_us = 0;
        CSequenceBuilderTearDownV1 b;
        std::vector<std::string> errors;
        b.AppendSegments(f.ctx, f.params, f.sw, errors);
        EXPECT_EQ(errors, std::vector<std::string>{"Invalid Meas_Seg_Duration_us: 0 passed.CSequenceBuilderTearDownV1::AppendSegments"});
        EXPECT_EQ(f.sw.segments.size(), 1u);
    }
    {
        TearDownFixture f;
        f.ctx.frequencyMode = 1;
        f.ctx.frequencyKHz = 5000;
        CSequenceBuilderTearDownV1 b;
        std::vector<std::string> errors;
        b.AppendSegments(f.ctx, f.params, f.sw, errors);
        EXPECT_EQ(errors, std::vector<std::string>{"Invalid frequency 5. CSequenceBuilderTearDownV1::AppendSegments168"});
        EXPECT_EQ(f.sw.segments.size(), 1u);
        EXPECT_EQ(b.m_context.technology, -1);
    }
}

TEST(TearDownV01, OneSegmentOnTheConvertedChannel)
{
    TearDownFixture f;
    f.params.bands[0].common.Config_Seg_Duration_us = 30000;
    f.ctx.frequencyMode = 1;
    f.ctx.frequencyKHz = 1747500;  // band 3 uplink channel 19575
    f.ctx.frequencyIndex = 2;
    f.ctx.channel = -1;
    CSequenceBuilderTearDownV01 b;
    std::vector<std::string> errors;
    b.AppendSegments(f.ctx, f.params, f.sw, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(f.ctx.channel, 19575);
    EXPECT_EQ(f.ctx.channelIndex, 2);
    ASSERT_EQ(f.sw.segments.size(), 2u);
    EXPECT_EQ(f.sw.testerSteps.size(), 30u);
    EXPECT_EQ(f.sw.testerSteps[0].channel, 19575);
    ImageDecoder dec;
    dec.Add("segment", f.sw.segments[1].bytes.data(), 171);
    dec.Add("radiosetup", f.sw.segments[1].radioSetup->bytes.data(), 4854);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 2u);
    // Segment number: 100 + band 0 + path 0 + bandwidth 0 + frequency index 2 x 100 + builder 2 x 10.
    ExpectFields(d[0], {{"content", 1}, {"duration", 30000}, {"build_code", 1}, {"build_id", 320}}, "segment");
    ExpectFields(d[1], {{"format", 0}, {"operation", 1}, {"technology", 10}, {"count", 0}}, "block");

    f.ctx.frequencyKHz = 5;
    errors.clear();
    b.AppendSegments(f.ctx, f.params, f.sw, errors);
    EXPECT_EQ(errors, std::vector<std::string>{"Invalid frequency 5. CSequenceBuilderTearDownV01::AppendSegments45"});
    EXPECT_EQ(f.sw.segments.size(), 2u);
}
