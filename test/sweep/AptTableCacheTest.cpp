#include <gtest/gtest.h>

#include "sweep/CAptTableInfo.h"

TEST(AptTableCache, FindsByPurposeChannelAndPaStateAndFallsToTheLowerChannel)
{
    CAptTableInfo& t = CAptTableInfo::GetInstance();
    EXPECT_EQ(&t, &CAptTableInfo::GetInstance());
    t.Reset();
    t.Add(1, 100, 0, {AptCharPoint{10.0f, 5, 0}});
    t.Add(1, 300, 0, {AptCharPoint{12.5f, 7, 0}});
    t.Add(1, 200, 1, {});  // another PA state only
    t.Add(2, 150, 0, {});
    t.loaded = 1;

    ASSERT_NE(t.FindEntry(1, 300, 0), t.entries.end());
    EXPECT_EQ(t.FindEntry(1, 300, 0)->second.at(0).bias, 7u);
    EXPECT_EQ(t.FindEntry(1, 200, 0), t.entries.end());  // entries differing only in PA state are apart
    EXPECT_NE(t.FindEntry(1, 200, 1), t.entries.end());

    struct Case {
        int32_t purpose, channel, pa;
        int64_t expected;  // -1: none
    } cases[] = {
        {1, 300, 0, 300}, {1, 250, 0, 100}, {1, 999, 0, 300}, {1, 50, 0, -1},
        {1, 250, 1, 200}, {2, 151, 0, 150}, {3, 100, 0, -1},
    };
    for (const Case& c : cases) {
        const auto e = t.FindNearestLowerChannelEntry(c.purpose, c.channel, c.pa);
        EXPECT_EQ(e == t.entries.end() ? -1 : int64_t(std::get<1>(e->first)), c.expected)
            << c.purpose << "/" << c.channel;
    }

    t.manufactureId = 3;
    t.Reset();
    EXPECT_EQ(t.loaded, 0);
    EXPECT_EQ(t.manufactureId, 0);
    EXPECT_EQ(t.FindEntry(1, 300, 0), t.entries.end());
    EXPECT_TRUE(t.ChannelsFor(1, 0).empty());
}
