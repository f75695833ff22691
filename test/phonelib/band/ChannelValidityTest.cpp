#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BandTestSupport.h"
#include "phonelib/band/CBandHelper.h"

namespace {

using H = CBandHelper;

TEST(ChannelValidity, RangesAndDefinitions)
{
    EXPECT_TRUE(H::IsChannelInBandRanges(0, 1000));
    EXPECT_FALSE(H::IsChannelInBandRanges(0, 125));
    EXPECT_FALSE(H::IsChannelInBandRanges(9999, 0));
    EXPECT_TRUE(H::IsChannelInBandRanges(101, 300));  // band II uplink additional span
    EXPECT_TRUE(H::IsChannelInBandRanges(700, 2147483647));

    struct Case { int bandType; int channel; bool valid; };
    const Case cases[] = {
        {20000, 18000, true}, {20000, 18599, true}, {20000, 17999, false}, {20000, 18600, false},
        {20000, 0, false},  // a downlink channel is not an uplink channel
        {20028, 9660, true}, {20066, 67336, true}, {20066, 67335, false}, {101, 12, true}, {101, 13, false}, {101, 9262, true},
        {105, 812, true}, {105, 4357, false}, {1540, 499203, true}, {1540, 499201, false}, {1540, 537999, true},
        {1577, 620001, true}, {1577, 653333, true}, {1577, 653334, false}, {1500, 384020, true},
        {1500, 384010, false}, {1500, 396000, true}, {1549, 286420, true}, {1579, 342020, true},
        {1528, 143400, false}, {1756, 2054167, true}, {700, 1, false}, {9999, 1, false}, {0, 975, true},
        {1, 0, false}, {211, 1536, true}, {211, 1792, false}, {1001, 10054, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(H::IsValidChannel(c.bandType, c.channel), c.valid) << c.bandType << " " << c.channel;
    }
    EXPECT_TRUE(H::IsValidDLChannel(101, 412));
    EXPECT_TRUE(H::IsValidDLChannel(101, 9662));
    EXPECT_FALSE(H::IsValidDLChannel(101, 413));
    EXPECT_TRUE(H::IsValidDLChannel(1565, 430000));
    EXPECT_FALSE(H::IsValidDLChannel(1579, 342000));
    EXPECT_FALSE(H::IsValidDLChannel(700, 1));
}

TEST(ChannelValidity, RangeGetters)
{
    int lo = -1;
    int hi = -1;
    EXPECT_TRUE(H::GetBandChannelRange(0, 1, lo, hi));
    EXPECT_EQ(lo, 975);
    EXPECT_EQ(hi, 1023);
    lo = hi = -1;
    EXPECT_FALSE(H::GetBandChannelRange(0, 2, lo, hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
    lo = hi = -1;
    EXPECT_FALSE(H::GetBandChannelRange(1, 1, lo, hi));  // PGSM has one range
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
    lo = hi = -1;
    EXPECT_FALSE(H::GetBandChannelRange(9999, 0, lo, hi));
    EXPECT_EQ(lo + hi, 0);

    int mid = -1;
    EXPECT_TRUE(H::GetMidChannel(0, 0, mid));
    EXPECT_EQ(mid, 62);
    EXPECT_TRUE(H::GetMidChannel(0, 1, mid));
    EXPECT_EQ(mid, 999);
    EXPECT_TRUE(H::GetMidChannel(20000, 1, mid));
    EXPECT_EQ(mid, 18300);
    EXPECT_TRUE(H::GetMidChannel(700, 0, mid));
    EXPECT_EQ(mid, 1073741824);
    EXPECT_FALSE(H::GetMidChannel(9999, 0, mid));
    EXPECT_EQ(mid, 0);

    lo = hi = -1;
    EXPECT_TRUE(H::GetFirstULRange(101, lo, hi));
    EXPECT_EQ(lo, 9262);
    EXPECT_EQ(hi, 9538);
    lo = hi = -1;
    EXPECT_FALSE(H::GetFirstULRange(1528, lo, hi));
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, -1);

    EXPECT_EQ(H::WCDMAULChannelToBandType(9612), 100);
    EXPECT_EQ(H::WCDMAULChannelToBandType(4132), 104);
    EXPECT_EQ(H::WCDMAULChannelToBandType(312), 118);
    EXPECT_EQ(H::WCDMAULChannelToBandType(12), 119);
    EXPECT_EQ(H::WCDMAULChannelToBandType(-1), 119);
}

TEST(ChannelMapping, DownlinkAndUplinkChannels)
{
    struct Case { int bandType; int ul; int dl; };
    const Case cases[] = {
        {20000, 18000, 0}, {100, 9612, 10562}, {101, 12, 412}, {0, 975, 975}, {1001, 10055, 10055},
        {1565, 356000, 436000}, {1565, 342000, 422000}, {20065, 131972, 66436}, {1512, 155400, 149200},
        {1756, 2054166, 2054166}, {20510, 262309, 262144}, {21037, 38000, 38000}, {1400, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(H::CalculateDLChan(c.bandType, c.ul), c.dl) << c.bandType << " " << c.ul;
        EXPECT_EQ(H::CalculateULChan(c.bandType, c.dl), c.ul) << c.bandType << " " << c.dl;
    }
    EXPECT_EQ(H::CalculateDLChan(20000, 5), 5 - 18000);
    EXPECT_EQ(H::CalculateDLChan(1565, 430000), 430000);
    EXPECT_EQ(H::CalculateDLChan(20065, 66436), 66436 - 65536);  // at most 356000: offset applied
    EXPECT_EQ(H::CalculateULChan(1565, 356001 + 80000), 356001 + 80000);
    EXPECT_EQ(H::CalculateULChan(20065, 67300), 67300);  // a downlink-only channel stays
    EXPECT_EQ(ThrownMessage([] { H::CalculateDLChan(1565, 500000); }),
              "CBandHelper::CalculateDLChan \"1565: Channel\"500000\" not yet supported.");
    EXPECT_EQ(ThrownMessage([] { H::CalculateDLChan(20043, 1); }),
              "CBandHelper::CalculateDLChan Band \"20043\" not yet supported.");
    EXPECT_EQ(ThrownMessage([] { H::CalculateULChan(111, 1); }),
              "CBandHelper::CalculateULChan Band \"111\" not yet supported.");
    EXPECT_EQ(ThrownMessage([] { H::CalculateULChan(-4, 1); }),
              "CBandHelper::CalculateULChan Band \"-4\" not yet supported.");

    EXPECT_EQ(H::CalculateNVDLChan(20065, 131972), 0);
    EXPECT_EQ(H::CalculateNVDLChan(20000, 18000), 0);
    EXPECT_EQ(H::CalculateNVDLChan(20000, 18100), 100);
    EXPECT_EQ(H::CalculateNVDLChan(20070, 133200), 78);
    EXPECT_EQ(H::CalculateNVDLChan(20249, 253700), 56);
}

} // namespace

namespace {

TEST(ChannelMapping, ExtremeChannelsGiveInvalidChannelsNotUndefinedResults)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    for (int channel : {kMin, kMax}) {
        for (int band : {100, 20000, 1500, 20510, 21037}) {
            const int dl = H::CalculateDLChan(band, channel);
            EXPECT_EQ(H::CalculateULChan(band, dl), channel) << band;
        }
        EXPECT_NO_THROW(H::CalculateNVDLChan(20249, channel));
        EXPECT_NO_THROW(H::LTEULChannelOffsetForRFMode(83, channel));
        EXPECT_NO_THROW(H::LTEULChannelOffsetForNVModeId(174, channel));
        EXPECT_FALSE(H::IsValidChannel(1540, channel));
        for (int band : {1, 2, 3, 4, 1400, 1000, 1500, 1577, 1756, 20000}) {
            EXPECT_TRUE(std::isfinite(H::CalculateULFrequency(band, channel, true))) << band;
        }
        EXPECT_EQ(H::CalculateULFrequency(2, channel, false), -999.0);
    }
}

} // namespace
