// The calibration-time collector: records per context, the counters' and
// lengths' guards, and the initial context.
#include <gtest/gtest.h>

#include "logging/CalTimeDetailsCollector.h"

TEST(CalTimeDetailsCollector, CountsAndLengthsLandInTheCurrentContext)
{
    CalTimeDetailsCollector c;
    EXPECT_EQ(c.GetTechnology(), -1);
    EXPECT_EQ(c.GetBand(), (CalTimeBandKey{-1, 255}));
    EXPECT_EQ(c.GetCalType(), 10);
    EXPECT_EQ(c.GetSegmentType(), 7);

    c.SetCalType(1);
    c.SetContext(10, {3, 1}, 2);
    c.CountSegment(0);
    c.CountSegment(1);
    c.CountSegment(1);
    c.CountSegment(2);  // no such kind
    for (uint32_t level : {0u, 1u, 2u, 3u, 5u, 6u, 99u})
        c.CountPathAggregation(level);
    c.CountRadioSetupSegment(5, 1);
    c.CountRadioSetupSegment(6, 0);  // no such level
    c.CountRadioSetupSegment(1, 2);  // no such kind
    c.SetRadioSetupSegmentLength(0, 700, 0);
    c.SetRadioSetupSegmentLength(0, 500, 1);  // execute: not the full build length
    c.SetRadioSetupSegmentLength(3, 300, 0);
    c.SetRadioSetupSegmentLength(6, 900, 0);

    const CalTimeDetailsRecord* r = c.Find(10, {3, 1}, 1, 2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->buildSegments, 1u);
    EXPECT_EQ(r->executeSegments, 2u);
    EXPECT_EQ(r->pathAggregations, 3u);
    CalTimeDetailsRecord expected;
    expected.radioSetupSegments[5][1] = 1;
    EXPECT_EQ(r->radioSetupSegments, expected.radioSetupSegments);
    expected.radioSetupLengths[0] = {700, 500};
    expected.radioSetupLengths[3][0] = 300;
    EXPECT_EQ(r->radioSetupLengths, expected.radioSetupLengths);
    EXPECT_EQ(r->lastFullBuildLength, 700u);

    // Another cal type or segment type is another record; the cal type
    // survives a context change.
    c.SetCalType(8);
    c.SetContext(18, {78, 0}, 5);
    EXPECT_EQ(c.GetCalType(), 8);
    c.CurrentRecord().segmentLengthTotal = 42;
    EXPECT_EQ(c.Find(18, {78, 0}, 8, 5)->segmentLengthTotal, 42u);
    EXPECT_EQ(c.Find(18, {78, 0}, 1, 5), nullptr);
    EXPECT_EQ(c.Records().size(), 2u);

    c.Reset();
    EXPECT_TRUE(c.Records().empty());
    EXPECT_EQ(c.GetCalType(), 10);
    EXPECT_EQ(c.GetTechnology(), -1);
}
