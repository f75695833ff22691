#include "logging/RfTestResults.h"
#include "logging/UutIds.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <sstream>

TEST(GenerateUUTIds, NumberedIdsShareTheirSuffix)
{
    platform::ManualClock clock(78211);
    platform::ScopedClock use(clock);
    char a[512], b[512], c[8];
    std::memset(c, 'x', sizeof c);
    char* out[] = {a, b, c};
    EXPECT_TRUE(GenerateUUTIds(nullptr, out, 2, nullptr, nullptr));
    std::smatch m1, m2;
    std::string s1 = a, s2 = b;
    ASSERT_TRUE(std::regex_match(s1, m1, std::regex("UUTID1(_[0-9]+_[0-9]+_78211)")));
    ASSERT_TRUE(std::regex_match(s2, m2, std::regex("UUTID2(_[0-9]+_[0-9]+_78211)")));
    EXPECT_EQ(m1[1], m2[1]);
    EXPECT_EQ(c[0], 'x');  // only `count` buffers are written

    // Small buffers are never overrun.
    GenerateUUTIds(nullptr, out, 3, nullptr, nullptr, sizeof c);
    EXPECT_EQ(std::strlen(c), sizeof c - 1);
    EXPECT_EQ(std::string(c), "UUTID3_");
    EXPECT_TRUE(GenerateUUTIds(nullptr, nullptr, 0, nullptr, nullptr));
    EXPECT_TRUE(GenerateUUTIds(nullptr, out, -1, nullptr, nullptr));
}

TEST(StreamOperators, Forms)
{
    struct Opaque {};
    std::ostringstream s;
    WriteNameValuePair(s, {"ch", "5"});
    EXPECT_EQ(s.str(), "ch:5");
    s.str("");
    WriteStreamingNotSupported(s, Opaque{});
    EXPECT_EQ(s.str(), "Streaming not supported");
    s.str("");
    WriteStreamingNotSupported(s, std::vector<Opaque>(3));
    EXPECT_EQ(s.str(), "Streaming not supported Streaming not supported Streaming not supported");
}

TEST(RfTestResults, Defaults)
{
    RfTestResults r;
    std::memset(&r, 0x5A, sizeof r);
    r.RfTestTechnology = 3;
    r.Band = 41;
    r.FreqAdjust = -7;
    RfTestResults_SetDefaults(r);
    const uint16_t* tx = &r.Tx.Device;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tx[i], 999) << i;
        EXPECT_EQ((&r.Tx1.Device)[i], 999) << i;
    }
    for (int chain = 0; chain < 4; ++chain) {
        for (const uint16_t* a : {r.Rx.Device, r.Rx.SigPath, r.Rx.AntPath, r.Rx.PLLID, r.Rx.NBID, r.Rx.LaneID, r.Rx.AntNum})
            EXPECT_EQ(a[chain], 999);
    }
    EXPECT_EQ(r.RxAntennaCount, 2u);
    EXPECT_EQ(r.GsmSetting2, 1);
    EXPECT_EQ(r.NrOption, -1);
    EXPECT_EQ(r.Bandwidth, 0u);
    EXPECT_EQ(r.CarrierIndex, 0u);
    EXPECT_EQ(r.LteOption, 0);
    EXPECT_EQ(r.PathID, 0u);
    EXPECT_EQ(r.GsmSetting1, 0);
    for (bool flag : {r.SingleRx, r.RxOnly, r.FourRx, r.SecondTx, r.FreqAdjustEnabled, r.FreqAdjustFlag, r.ExtraFlag})
        EXPECT_FALSE(flag);
    // Left as they were.
    EXPECT_EQ(r.RfTestTechnology, 3u);
    EXPECT_EQ(r.Band, 41);
    EXPECT_EQ(r.FreqAdjust, -7);
    EXPECT_EQ(r.UlChannel, 0x5A5A5A5Au);

    RfTestResults again = r;
    RfTestResults_SetDefaults(again);
    EXPECT_EQ(std::memcmp(&again, &r, sizeof r), 0);
}

TEST(IsUpdateEvent, OnlyTheTwoUpdateEvents)
{
    enum Event : int32_t { AllEvents = -1, InternalEventCsmMmUpdate = 4, RFSwitchPathUpdate = 5 };
    EXPECT_TRUE(IsUpdateEvent(InternalEventCsmMmUpdate));
    EXPECT_TRUE(IsUpdateEvent(RFSwitchPathUpdate));
    EXPECT_FALSE(IsUpdateEvent(AllEvents));
    for (int32_t code : {0, 3, 6, 7, 8, -1})
        EXPECT_FALSE(IsUpdateEvent(code)) << code;
}
