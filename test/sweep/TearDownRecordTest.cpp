#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "base/CApplicationException.h"
#include "sweep/CSequenceBuilderTearDown.h"

namespace {

struct Fixture {
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    Fixture()
    {
        params.sweepType = 1000;
        params.bands.resize(1);
        params.bands[0].common.Config_Seg_Duration_us = 25000;
        params.bands[0].common.Meas_Seg_Duration_us = 1000;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.channel = 19575;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.channelIndex = 0;
        ctx.builderIndex = 3;
        ctx.segmentKind = 8;
        ctx.segmentNumber = 50;
        sw.sweepNumber = 2;
    }
};

} // namespace

TEST(TearDownRecord, ListModeRecordDecodes)
{
    Fixture f;
    CSequenceBuilderTearDown b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    ASSERT_EQ(f.sw.records.size(), 1u);
    EXPECT_EQ(f.sw.testerSteps.size(), 25u);
    EXPECT_EQ(f.sw.testerSteps[0].bandwidthTypeA, 3);
    EXPECT_EQ(f.sw.testerSteps[0].stepId, -1);
    ImageDecoder dec;
    dec.Add("record", f.sw.records[0].bytes.data(), f.sw.records[0].bytes.size());
    dec.Add("radiosetup", f.sw.records[0].bytes.data() + 20445, 4854);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 2u);
    ExpectFields(d[0],
                 {{"duration", 25000}, {"build_header", 256}, {"build_code", 1}, {"build_id", 80}, {"build_parallel", 0},
                  {"in_use", 1}, {"sweep_number", 2}},
                 "tear-down record");
    ExpectFields(d[1], {{"format", 0}, {"type", 0}, {"technology", 10}, {"operation", 1}, {"count", 0}}, "tear-down area");
    EXPECT_EQ(f.ctx.segmentNumber, 81);
}

TEST(TearDownRecord, ListModeKindsAndGsm)
{
    {
        Fixture f;
        f.ctx.segmentKind = 7;
        CSequenceBuilderTearDown b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_TRUE(f.sw.records.empty());
        EXPECT_EQ(b.m_context.segmentKind, 7);  // stored all the same
    }
    {
        Fixture f;
        f.ctx.technology = 2;
        CSequenceBuilderTearDown b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_EQ(f.sw.records.size(), 1u);
        EXPECT_TRUE(f.sw.testerSteps.empty());
    }
    {
        Fixture f;
        f.ctx.fashion = 3;
        CSequenceBuilderTearDown b;
        try {
            b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
            ADD_FAILURE() << "no exception";
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(),
                      " Invalid Sweep Fashion : 3 encountered by the builder.CSequenceBuilderTearDown::AppendSquenceActivities49");
        }
    }
}

TEST(TearDownRecord, MatrixModeGroupsWithTheirRemainder)
{
    struct Case {
        const char* name;
        int32_t config;
        std::vector<size_t> steps;
        std::vector<uint8_t> filler;
        int32_t finalKey;
    } cases[] = {
        {"25000 us", 25000, {10, 10, 5, 10}, {0, 1, 1, 1}, 4},
        // 25500 is not a multiple of the step: it grows by its remainder to
        // 26000 (the Part's rule), giving 6 steps in the third group.
        {"25500 us", 25500, {10, 10, 6, 10}, {0, 1, 1, 1}, 4},
        {"8000 us in one group, padded", 8000, {8 + 2}, {0}, 1},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.params.bands[0].common.Config_Seg_Duration_us = c.config;
        f.ctx.fashion = 0;
        f.ctx.stepsPerGroup = 10;
        f.ctx.recordGroupKey = 0;
        CSequenceBuilderTearDown b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_TRUE(f.errors.empty()) << c.name;
        for (size_t g = 0; g < c.steps.size(); ++g) {
            const int32_t key = int32_t(g) + 1;
            ASSERT_FALSE(f.sw.keyedRecords[key].empty()) << c.name << " group " << key;
            EXPECT_EQ(f.sw.keyedTesterSteps[key].size(), c.steps[g]) << c.name << " group " << key;
            EXPECT_EQ(f.sw.keyedRecords[key][0].bytes[4], c.filler[g]) << c.name << " group " << key;
            EXPECT_EQ(SumRecordDurations(f.sw.keyedRecords[key]), 10000u) << c.name << " group " << key;
        }
        EXPECT_EQ(f.ctx.recordGroupKey, c.finalKey) << c.name;
    }
}
