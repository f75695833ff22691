#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, SteadyClockMovesForwardAndSleeps)
{
    int64_t a = platform::NowMs();
    platform::SleepMs(20);
    int64_t b = platform::NowMs();
    EXPECT_GE(b - a, 20);
}

TEST(Clock, ManualClockReplacesTheProcessClockAndRestores)
{
    platform::IClock* before = &platform::GetClock();
    {
        platform::ManualClock manual(1000);
        platform::ScopedClock scope(manual);
        EXPECT_EQ(platform::NowMs(), 1000);
        platform::SleepMs(250);  // returns at once, time moves
        EXPECT_EQ(platform::NowMs(), 1250);
        manual.Advance(50);
        EXPECT_EQ(platform::GetTickCount(), 1300u);
        EXPECT_EQ(manual.TotalSlept(), 250);
    }
    EXPECT_EQ(&platform::GetClock(), before);
}

} // namespace
