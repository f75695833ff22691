#include <gtest/gtest.h>

#include "sweep/CAptTableInfo.h"

TEST(AptTableCache, FindsByPurposeChannelAndPaStateAndFallsToTheLowerChannel)
{
    CAptTableInfo& t = CAptTableInfo::GetInstance();
    EXPECT_EQ(&t, &CAptTableInfo::GetInstance());
    t.Reset();
    t.Add({1, 100, 0, {{10.0, 5}}});
    t.Add({1, 300, 0, {{12.5, 7}}});
    t.Add({1, 200, 1, {}});  // another PA state only
    t.Add({2, 150, 0, {}});
    t.loaded = 1;

    ASSERT_NE(t.Find(1, 300, 0), nullptr);
    EXPECT_EQ(t.Find(1, 300, 0)->points.at(12.5), 7);
    EXPECT_EQ(t.Find(1, 200, 0), nullptr);  // entries differing only in PA state are apart
    EXPECT_NE(t.Find(1, 200, 1), nullptr);

    struct Case {
        uint32_t purpose, channel;
        uint16_t pa;
        int64_t expected;  // -1: none
    } cases[] = {
        {1, 300, 0, 300}, {1, 250, 0, 100}, {1, 999, 0, 300}, {1, 50, 0, -1},
        {1, 250, 1, 200}, {2, 151, 0, 150}, {3, 100, 0, -1},
    };
    for (const Case& c : cases) {
        const CAptTableInfo::Entry* e = t.FindNearestChannel(c.purpose, c.channel, c.pa);
        EXPECT_EQ(e == nullptr ? -1 : int64_t(e->channel), c.expected) << c.purpose << "/" << c.channel;
    }

    t.Reset();
    EXPECT_EQ(t.loaded, 0);
    EXPECT_EQ(t.Find(1, 300, 0), nullptr);
    EXPECT_TRUE(t.ChannelsFor(1, 0).empty());
}
