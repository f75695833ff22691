#include <gtest/gtest.h>

#include "sweep/SweepContext.h"

TEST(SweepContext, NewContextStartsUnset)
{
    const SweepContext c;
    EXPECT_EQ(c.segmentKind, 0xFFFF);
    EXPECT_EQ(c.technology, -1);
    EXPECT_EQ(c.rfMode, 255);
    EXPECT_EQ(c.band, -1);
    EXPECT_EQ(c.bandIndex, -1);
    EXPECT_EQ(c.secondaryBandwidthKey, 0xFFFF);
    EXPECT_EQ(c.channel, -1);
    EXPECT_EQ(c.builderIndex, -1);
    EXPECT_EQ(c.segmentNumber, 0);
    EXPECT_EQ(c.rfPathIndex, -1);
    EXPECT_EQ(c.fashion, 1);
    EXPECT_EQ(c.recordGroupKey, -1);
    EXPECT_EQ(c.fbrxPushSelector, 0xFFFF);
    EXPECT_TRUE(c.bandwidthList.empty());
    EXPECT_TRUE(c.pathMap.empty());
    for (const SweepPathEntry& p : c.paths) {
        EXPECT_TRUE(p.channels.empty());
        EXPECT_TRUE(p.frequencies.empty());
        EXPECT_EQ(p.primaryRecord, nullptr);
        EXPECT_EQ(p.associatedRecord, nullptr);
    }
    for (int32_t v : c.extra)
        EXPECT_EQ(v, 0);
}

TEST(SweepContext, SegmentIdAddsThePositionsToTheStoredId)
{
    SweepContext c;
    c.bandIndex = 1;
    c.rfPathIndex = 2;
    c.bandwidthIndex = 0;
    c.channelIndex = 3;
    c.builderIndex = 4;
    c.segmentKind = 1;
    const int32_t sum = 500000 + 40000 + 300 + 40;
    EXPECT_EQ(c.ComputeSegmentId(), sum);
    EXPECT_EQ(c.ComputeSegmentId(), 2 * sum);  // the stored id is added in
    EXPECT_EQ(c.segmentNumber, 2 * sum);

    SweepContext f = c;  // FBRx-side walk, path-start activity
    f.segmentNumber = 0;
    f.frequencyMode = 1;
    f.frequencyIndex = 7;
    f.segmentKind = 6;
    EXPECT_EQ(f.ComputeSegmentId(), 500000 + 40000 + 700 + 40 + 10000);
}

namespace {
struct CountingContext : SweepContext {
    int32_t ComputeSegmentId() override { return segmentNumber += 1; }
};
} // namespace

TEST(SweepContext, BuildersReachTheDerivedSegmentId)
{
    CountingContext d;
    SweepContext& base = d;
    EXPECT_EQ(base.AdvanceSegmentNumber(), 1);
    EXPECT_EQ(base.AdvanceSegmentNumber(), 2);
}

TEST(SweepContext, CopiesOwnTheirListsAndShareRecordReferences)
{
    SweepContext src;
    src.bandwidthList = {3};
    src.paths[0].deviceId = 4;
    src.paths[0].channels = {100, 200};
    src.paths[0].primaryRecord = reinterpret_cast<const BandPathRecord*>(&src);  // only compared, never read
    src.pathMap[1].push_back(RadioPathEntryV1{});
    src.extra[9] = 77;

    SweepContext copy(src);
    SweepContext assigned;
    assigned.pathMap[0].resize(3);
    assigned = src;
    for (SweepContext* c : {&copy, &assigned}) {
        EXPECT_EQ(c->bandwidthList, src.bandwidthList);
        EXPECT_EQ(c->paths[0].channels, src.paths[0].channels);
        EXPECT_EQ(c->paths[0].primaryRecord, src.paths[0].primaryRecord);
        EXPECT_EQ(c->extra[9], 77);
        ASSERT_EQ(c->pathMap.size(), 1u);  // the target's own map is replaced
        c->bandwidthList.push_back(5);
        c->paths[0].channels.clear();
        c->pathMap[1].clear();
    }
    EXPECT_EQ(src.bandwidthList, std::vector<int32_t>{3});
    EXPECT_EQ(src.paths[0].channels, (std::vector<int32_t>{100, 200}));
    EXPECT_EQ(src.pathMap[1].size(), 1u);

    SweepContext& self = src;
    src = self;
    EXPECT_EQ(src.pathMap[1].size(), 1u);
}
