#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BandTestSupport.h"
#include "phonelib/band/CBandHelper.h"

namespace {

using H = CBandHelper;

constexpr double kTol = 1e-6;

std::int64_t Hz(double mhz)
{
    return std::llround(mhz * 1000000.0);
}

// One channel per band family, with the uplink/downlink frequencies of the
// public channel-numbering standards (45.005, 25.101, 36.101, 38.101-1/-2,
// 3GPP2 C.S0057 and the TD-SCDMA UARFCN).
struct StandardChannel
{
    int bandType;
    int technology;
    int ulChannel;
    double ulMHz;
    int dlChannel;
    double dlMHz;
};

const StandardChannel kStandardChannels[] = {
    {0, 2, 0, 890.0, 0, 935.0},                 // E-GSM 900
    {0, 2, 975, 880.2, 975, 925.2},
    {0, 2, 124, 914.8, 124, 959.8},
    {2, 2, 885, 1784.8, 885, 1879.8},           // DCS 1800
    {3, 2, 810, 1909.8, 810, 1989.8},           // PCS 1900
    {4, 2, 128, 824.2, 128, 869.2},             // GSM 850
    {4, 2, 251, 848.8, 251, 893.8},
    {100, 1, 9612, 1922.4, 10562, 2112.4},      // WCDMA band I
    {101, 1, 12, 1852.5, 412, 1932.5},          // band II additional channel
    {101, 1, 9400, 1880.0, 9800, 1960.0},
    {103, 1, 1662, 1712.5, 1887, 2112.5},       // band IV additional channel
    {104, 1, 4132, 826.4, 4357, 871.4},         // band V
    {107, 1, 2712, 882.4, 2937, 927.4},         // band VIII
    {118, 1, 312, 832.4, 712, 877.4},           // band XIX
    {200, 0, 1, 825.03, 1, 870.03},             // CDMA band class 0
    {200, 0, 1023, 825.0, 1023, 870.0},
    {201, 0, 600, 1880.0, 600, 1960.0},         // band class 1
    {1001, 11, 10055, 2011.0, 10055, 2011.0},   // TD-SCDMA band 34
    {1007, 11, 11600, 2320.0, 11600, 2320.0},   // TD-SCDMA band 40
    {20000, 10, 18300, 1950.0, 300, 2140.0},    // LTE band 1
    {20006, 10, 21100, 2535.0, 3100, 2655.0},   // band 7
    {20011, 10, 23095, 707.5, 5095, 737.5},     // band 12
    {20019, 10, 24300, 847.0, 6300, 806.0},     // band 20 (reverse duplex)
    {20065, 10, 132322, 1745.0, 66786, 2145.0}, // band 66
    {20037, 10, 38000, 2595.0, 38000, 2595.0},  // band 38 (TDD)
    {20040, 10, 40620, 2593.0, 40620, 2593.0},  // band 41 (TDD)
    {20041, 10, 42590, 3500.0, 42590, 3500.0},  // band 42 (TDD)
    {1500, 18, 390000, 1950.0, 428000, 2140.0}, // NR n1
    {1527, 18, 145600, 728.0, 156600, 783.0},   // n28
    {1570, 18, 136100, 680.5, 126900, 634.5},   // n71
    {1540, 18, 509202, 2546.01, 509202, 2546.01}, // n41
    {1577, 18, 636666, 3549.99, 636666, 3549.99}, // n78
    {1756, 17, 2079165, 27999.96, 2079165, 27999.96}, // n257
    {1760, 17, 2070833, 27500.04, 2070833, 27500.04}, // n261
};

TEST(BandFrequencies, StandardChannelsBothWays)
{
    for (const StandardChannel& c : kStandardChannels) {
        SCOPED_TRACE(testing::Message() << "band type " << c.bandType << " channel " << c.ulChannel);
        EXPECT_TRUE(H::IsValidChannel(c.bandType, c.ulChannel));
        EXPECT_NEAR(H::CalculateULFrequency(c.bandType, c.ulChannel, false), c.ulMHz, kTol);
        EXPECT_EQ(H::CalculateDLChan(c.bandType, c.ulChannel), c.dlChannel);
        EXPECT_EQ(H::CalculateULChan(c.bandType, c.dlChannel), c.ulChannel);
        EXPECT_NEAR(H::CalculateDLFrequency(c.bandType, c.ulChannel, false), c.dlMHz, kTol);
        if (c.technology != 17) {  // no Hz duplex rule for the mmW bands
            EXPECT_EQ(H::ULFrequencyToDLFrequency(c.bandType, static_cast<std::uint64_t>(Hz(c.ulMHz))),
                      static_cast<std::uint64_t>(Hz(c.dlMHz)));
        }

        int channel = -7;
        EXPECT_TRUE(H::FrequencyToChannel(channel, c.technology, Hz(c.ulMHz), c.bandType, true));
        EXPECT_EQ(channel, c.ulChannel);
        channel = -7;
        EXPECT_TRUE(H::FrequencyToChannel(channel, c.technology, Hz(c.dlMHz), c.bandType, false));
        EXPECT_EQ(channel, c.dlChannel);
    }
}

TEST(BandFrequencies, EveryGSMChannelRoundTrips)
{
    // Frequencies of channels come out a hair off their exact value; the
    // conversion back must give the same channel, not its neighbour.
    for (int band : {0, 2, 3, 4}) {
        int lo = 0;
        int hi = 0;
        for (int element = 0; H::GetBandChannelRange(band, element, lo, hi); ++element) {
            for (int n = lo; n <= hi; ++n) {
                const double ul = H::CalculateULFrequency(band, n, false);
                const double dl = H::CalculateDLFrequency(band, n, false);
                ASSERT_EQ(H::GSMFrequencyToChannel(ul, band, true), n) << band << " " << n;
                ASSERT_EQ(H::GSMFrequencyToChannel(dl, band, false), n) << band << " " << n;
            }
        }
    }
}

TEST(BandFrequencies, ChannelToFrequency)
{
    struct Case { int bandType; int channel; bool skipCheck; double mhz; };
    const Case cases[] = {
        {0, 0, false, 890.0}, {0, 1023, false, 889.8}, {0, 500, false, -999.0}, {2, 512, true, 1710.2},
        {4, 128, true, 824.2}, {1, 124, true, 914.8}, {200, 1023, true, 825.0}, {200, 991, true, 824.04},
        {200, 1024, true, 815.04}, {205, 1792, true, 479.0}, {205, 2016, true, 483.48}, {205, 1039, true, 451.31},
        {202, 1329, true, 872.0125}, {203, 1600, true, 898.0}, {211, 539, true, 411.675}, {207, 5, true, 0.0},
        {210, 720, true, 896.0}, {1000, 10055, true, 2011.0}, {1001, 10054, false, 2010.8}, {1400, 1, true, 58.32}, {1400, 2, true, 60.48},
        {700, 5, true, 1575.42}, {300, 78, true, 2480.0}, {402, 7, true, 0.0}, {1300, 881, true, 881.0},
        {1100, 6, true, 2437.0}, {1101, 36, true, 5180.0},
        {1500, 384000, true, 1920.0}, {1577, 620000, true, 3300.0}, {1756, 2016667, true, 24250.08},
        {1756, 2054166, true, 26500.02}, {6, 3, true, -999.0}, {212, 3, true, -999.0}, {1503, 3, true, -999.0},
        {20000, 17999, false, -999.0}, {20000, 18599, false, 1979.9}, {9999, 1, true, -999.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(H::CalculateULFrequency(c.bandType, c.channel, c.skipCheck), c.mhz, kTol)
            << c.bandType << " " << c.channel;
    }
    EXPECT_EQ(ThrownMessage([] { H::CalculateULFrequency(0, 500, true); }),
              "CBandHelper::CalculateULFrequency Invalid frequency band \"EGSM\" or channel \"500\"");
    EXPECT_EQ(ThrownMessage([] { H::CalculateULFrequency(200, 0, true); }),
              "CBandHelper::CalculateULFrequency Invalid frequency band \"CDMA 800\" or channel \"0\"");
    EXPECT_EQ(ThrownMessage([] { H::CalculateULFrequency(210, -1, true); }),
              "CBandHelper::CalculateULFrequency Invalid frequency band \"SEC CDMA 800\" or channel \"-1\"");
    EXPECT_EQ(ThrownMessage([] { H::CalculateULFrequency(1100, 15, true); }),
              "CBandHelper::CalculateULFrequency Invalid frequency band \"2.4GHz\" or channel \"15\"");

    struct DL { int bandType; int channel; double mhz; };
    const DL dl[] = {
        {0, 0, 935.0}, {210, 719, 868.975}, {210, 720, 935.0}, {208, 0, 1805.0}, {207, 9, 0.0}, {203, 1, 860.0125},
        {204, 0, 1840.0}, {300, 0, 2402.0}, {700, 1, 1575.42}, {1400, 1, 58.32}, {1000, 10055, 2011.0},
        {400, 0, 470.0}, {400, 1000000, 50.0}, {401, 7, 191.143}, {401, 12, 219.143}, {401, 20, 0.001},
        {403, 23, 1490.624}, {403, 100, 475.0}, {600, 21, 474.0}, {601, 21, 474.0 + 1.0 / 6.0},
        {605, 28, 529.5 + 1.0 / 3.0}, {609, 14, 473.0}, {800, 13, 473.143}, {800, 7, 191.143}, {801, 14, 473.143},
        {801, 13, 213.143}, {1565, 430000, 2150.0}, {1565, 342000, 2110.0}, {20065, 66436, 2110.0},
        {20065, 131972, 2110.0}, {1756, 2016667, 24250.08},
    };
    for (const DL& c : dl) {
        EXPECT_NEAR(H::CalculateDLFrequency(c.bandType, c.channel, true), c.mhz, kTol) << c.bandType << " " << c.channel;
    }
    EXPECT_EQ(H::CalculateDLFrequency(0, 500, false), -999.0);
    EXPECT_EQ(ThrownMessage([] { H::CalculateDLFrequency(1565, 500000, true); }),
              "CBandHelper::CalculateDLFrequency \"1565: Channel\"500000\" not yet supported.");
    EXPECT_EQ(ThrownMessage([] { H::CalculateDLFrequency(111, 5, true); }),
              "Invalid/unsupported band enumeration: 111");
    EXPECT_EQ(ThrownMessage([] { H::CalculateDLFrequency(20065, 200000, true); }),
              "CBandHelper::LTE_CalculateFrequency \"20065: Channel\"200000\" not yet supported.");
}

TEST(BandFrequencies, LTEFrequencyOfChannel)
{
    struct Case { int bandType; int earfcn; bool uplink; double mhz; };
    const Case cases[] = {
        {20000, 0, false, 2110.0}, {20000, 18000, true, 1920.0}, {20011, 23010, true, 699.0},
        {20011, 5010, false, 729.0}, {20124, 64840, false, 5179.8}, {20124, 64841, false, 5179.9},
        {20124, 64841, true, 5179.9}, {20126, 64975, true, 5744.8},
        // Below the first channel the grid step is floored, the remainder truncated.
        {20124, 64834, false, 5139.7}, {20126, 64969, true, 5704.7},
        {20065, 66436, true, 1780.0}, {20065, 132671, true, 1779.9}, {20125, 100, true, 10.0},
        {20510, 262309, true, 1610.0}, {20510, 262144, false, 2483.5}, {20044, 46590, true, 1447.0},
        {21037, 38000, true, 2595.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(H::LTE_CalculateFrequency(c.bandType, c.earfcn, c.uplink), c.mhz, kTol)
            << c.bandType << " " << c.earfcn;
    }
}

TEST(BandFrequencies, UplinkToDownlinkInHz)
{
    EXPECT_EQ(H::ULFrequencyToDLFrequency(210, 823999999), 868999999u);
    EXPECT_EQ(H::ULFrequencyToDLFrequency(210, 824000000), 863000000u);
    EXPECT_EQ(H::ULFrequencyToDLFrequency(1000, 2011000000), 2011000000u);
    EXPECT_EQ(H::ULFrequencyToDLFrequency(20023, 1626500000), 1525000000u);
    EXPECT_EQ(H::ULFrequencyToDLFrequency(20510, 1610000000), 2483500000u);
    EXPECT_EQ(H::ULFrequencyToDLFrequency(1528, 717000000), 717000000u);
    EXPECT_EQ(H::ULFrequencyToDLFrequency(1513, 788000000), 758000000u);
    EXPECT_EQ(ThrownMessage([] { H::ULFrequencyToDLFrequency(1756, 26500000000ULL); }),
              "Invalid/unsupported band enumeration: 1756");
    EXPECT_EQ(ThrownMessage([] { H::ULFrequencyToDLFrequency(1100, 1); }),
              "Invalid/unsupported band enumeration: 1100");
}

TEST(BandFrequencies, AddFrequencyToULChannel)
{
    EXPECT_EQ(H::AddFrequencyToULChannel(34, 18000, 1.0), 18010);
    EXPECT_EQ(H::AddFrequencyToULChannel(34, 18010, -1.0), 18000);
    // Truncating 20752.9999... would give the neighbouring channel.
    EXPECT_EQ(H::AddFrequencyToULChannel(35, 20751, 0.2), 20753);
    for (int n = 20750; n <= 21400; n += 7) {
        for (int k = -5; k <= 40; ++k) {
            if (n + k >= 20750 && n + k <= 21449) {
                ASSERT_EQ(H::AddFrequencyToULChannel(35, n, k / 10.0), n + k) << n << " " << k;
            }
        }
    }
    EXPECT_EQ(ThrownMessage([] { H::AddFrequencyToULChannel(34, 18590, 1.0); }),
              "CBandHelper::AddFrequencyToULChannel, UL Channel is not valid. Technology:\"LTE\".");
    EXPECT_EQ(ThrownMessage([] { H::AddFrequencyToULChannel(34, 18000, std::nan("")); }),
              "CBandHelper::AddFrequencyToULChannel, UL Channel is not valid. Technology:\"LTE\".");
}

TEST(BandFrequencies, BandFrequencyRange)
{
    double lo = -1.0;
    double hi = -1.0;
    ASSERT_TRUE(H::GetBandFrequencyRange(20000, true, lo, hi));
    EXPECT_NEAR(lo, 1920.0, kTol);
    EXPECT_NEAR(hi, 1979.9, kTol);
    ASSERT_TRUE(H::GetBandFrequencyRange(20000, false, lo, hi));
    EXPECT_NEAR(lo, 2110.0, kTol);
    EXPECT_NEAR(hi, 2169.9, kTol);
    // The additional channels widen band II's uplink range.
    ASSERT_TRUE(H::GetBandFrequencyRange(101, true, lo, hi));
    EXPECT_NEAR(lo, 1852.4, kTol);
    EXPECT_NEAR(hi, 1907.6, kTol);
    ASSERT_TRUE(H::GetBandFrequencyRange(0, false, lo, hi));
    EXPECT_NEAR(lo, 925.2, kTol);
    EXPECT_NEAR(hi, 959.8, kTol);

    lo = hi = 42.0;
    EXPECT_FALSE(H::GetBandFrequencyRange(700, true, lo, hi));
    EXPECT_FALSE(H::GetBandFrequencyRange(1579, false, lo, hi));
    EXPECT_EQ(lo, 42.0);
    EXPECT_EQ(hi, 42.0);
}

TEST(BandConstants, LTEParametersAndOffsets)
{
    const H::LTEBandParameters b1 = H::GetLTEBandParameters(20000);
    EXPECT_EQ(b1.FDLLow, 2110.0);
    EXPECT_EQ(b1.NOffsDL, 0.0);
    EXPECT_EQ(b1.FULLow, 1920.0);
    EXPECT_EQ(b1.NOffsUL, 18000.0);
    const H::LTEBandParameters b44 = H::GetLTEBandParameters(20043);
    EXPECT_EQ(b44.FDLLow + b44.NOffsDL + b44.FULLow + b44.NOffsUL, 0.0);
    const H::LTEBandParameters b45 = H::GetLTEBandParameters(20044);
    EXPECT_EQ(b45.FDLLow, 1447.0);  // 36.101 band 45: 1447-1467 MHz
    EXPECT_EQ(b45.NOffsUL, 46590.0);
    const H::LTEBandParameters b12 = H::GetLTEBandParameters(20011);
    EXPECT_EQ(b12.FDLLow, 728.0);
    EXPECT_EQ(b12.NOffsDL, 5000.0);

    // The uplink offset is the downlink offset less the channel offset.
    for (int b = 20000; b <= 21037; ++b) {
        const H::LTEBandParameters p = H::GetLTEBandParameters(b);
        EXPECT_EQ(p.NOffsUL, p.NOffsDL - H::LTEDLULChannelOffset(b)) << b;
    }

    EXPECT_EQ(H::LTEDuplexHz(20071), 10000000);
    EXPECT_EQ(H::LTEDuplexHz(20084), 30000000);
    EXPECT_EQ(H::LTEDuplexHz(20023), -101500000);
    EXPECT_EQ(H::LTEDuplexHz(20510), 873500000);
    EXPECT_EQ(H::LTEDuplexMHz(20028), 0.0);
    EXPECT_EQ(H::LTEDuplexMHz(20085), -30.0);
    EXPECT_EQ(H::NR5GDuplexMHz(1593), 552);
    EXPECT_EQ(H::NR5GDuplexMHz(1533), 0);
    EXPECT_EQ(H::WCDMADuplexMHz(109), 400.0);
    EXPECT_EQ(H::WCDMADuplexHz(110), 48000000);
    EXPECT_EQ(H::WCDMADuplexHz(111), 0);

    struct Offset { int bandType; int offset; };
    const Offset offsets[] = {{0, 99999}, {1757, 0}, {100, 950}, {101, 400}, {105, 225}, {108, 475}, {109, 225},
                              {113, 0}, {118, 400}, {119, 99999}, {207, 0}, {1001, 0}, {1500, 38000},
                              {1512, -6200}, {1570, -9200}, {1593, 110400}, {1577, 0}, {1595, 99999},
                              {20000, -18000}, {20011, -18000}, {20014, 0}, {20029, -17890}, {20065, -65536},
                              {20067, -65136}, {20073, -64536}, {20085, -63636}, {20510, -165}, {20511, 99999},
                              {21037, 0}};
    for (const Offset& o : offsets) {
        EXPECT_EQ(H::DLULChannelOffset(o.bandType), o.offset) << o.bandType;
    }
}

TEST(BandConstants, TimeDivisionBands)
{
    struct Case { int bandType; bool td; };
    const Case cases[] = {{0, true},     {4, true},      {100, false},  {1000, true},  {20037, true},
                          {20000, false}, {20028, true},  {20014, true}, {1500, false}, {1528, true},
                          {1503, true},  {1595, false},  {1755, false}, {1756, true},  {1565, false},
                          {200, false},  {21037, true},  {20511, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(H::IsTimeDivisionBand(c.bandType), c.td) << c.bandType;
    }
    EXPECT_TRUE(H::IsTimeDivisionRFMode(10));
    EXPECT_FALSE(H::IsTimeDivisionRFMode(34));
    EXPECT_FALSE(H::IsTimeDivisionRFMode(0));
}

TEST(BandConstants, FrequencyToChannelHelpers)
{
    struct LTE { double mhz; int bandType; bool uplink; int channel; };
    const LTE lte[] = {
        {2110.0, 20000, false, 0}, {1920.0, 20000, true, 18000}, {875.0, 20005, false, 2650},
        {830.0, 20005, true, 20650}, {1447.0, 20044, true, 46590}, {703.0, 20043, true, 45590},
        {729.0, 20011, false, 5010}, {699.0, 20011, true, 23010}, {2595.0, 21037, false, 38000},
        {1950.0, 20014, true, 0}, {1950.0, 9, true, 0},
    };
    for (const LTE& c : lte) {
        EXPECT_EQ(H::LTEFrequencyToChannel(c.mhz, c.bandType, c.uplink), c.channel) << c.mhz << " " << c.bandType;
    }
    EXPECT_EQ(H::NR5GFrequencyToChannel(3500.0, 1577), 633333);
    EXPECT_EQ(H::NR5GFrequencyToChannel(1920.0, 1500), 384000);
    EXPECT_EQ(H::NR5GFrequencyToChannel(26500.0, 1756), 2054166);
    EXPECT_EQ(H::NR5GFrequencyToChannel(1920.0, 1503), 0);
    EXPECT_EQ(H::NR5GFrequencyToChannel(1920.0, 1565), 384000);

    struct GSM { double mhz; int bandType; bool uplink; int channel; };
    const GSM gsm[] = {
        {880.2, 0, true, 975}, {925.2, 0, false, 975}, {914.8, 0, true, 124}, {890.2, 1, true, -1},
        {1805.2, 2, false, 512}, {869.2, 4, false, 128}, {1930.2, 3, false, 512}, {890.0, 0, true, 0},
        {889.8, 0, true, 1023}, {1805.2, 5, false, -1},
    };
    for (const GSM& c : gsm) {
        EXPECT_EQ(H::GSMFrequencyToChannel(c.mhz, c.bandType, c.uplink), c.channel) << c.mhz << " " << c.bandType;
    }
    // Not a frequency at all: no channel, no crash.
    EXPECT_EQ(H::GSMFrequencyToChannel(std::nan(""), 2, true), -1);
    EXPECT_EQ(H::LTEFrequencyToChannel(std::numeric_limits<double>::infinity(), 20000, true), -1);
    EXPECT_EQ(H::NR5GFrequencyToChannel(1.0e300, 1500), -1);

    EXPECT_NEAR(H::WCDMAULFrequency(103, 1312), 1712.4, kTol);
    EXPECT_NEAR(H::WCDMAULFrequency(103, 1662), 1712.5, kTol);
    EXPECT_NEAR(H::WCDMAULFrequency(118, 312), 832.4, kTol);
    EXPECT_NEAR(H::WCDMAULFrequency(118, 387), 832.5, kTol);
    EXPECT_NEAR(H::WCDMAULFrequency(101, 12), 1852.5, kTol);
    EXPECT_NEAR(H::WCDMAULFrequency(101, 9262), 1852.4, kTol);
    EXPECT_NEAR(H::WCDMAULFrequency(106, 2362), 2502.5, kTol);
    EXPECT_NEAR(H::WCDMAULFrequency(109, 3187), 1712.5, kTol);
    EXPECT_NEAR(H::WCDMAULFrequency(105, 812), 832.5, kTol);

    struct WLAN { int channel; int mhz; };
    const WLAN wlan[] = {{1, 2412}, {13, 2472}, {14, 2484}, {36, 5180}, {37, -1}, {140, 5700}, {149, 5745},
                         {165, 5825}, {166, -1}, {184, 5920}, {186, -1}, {0, -1}, {-2, -1}};
    for (const WLAN& c : wlan) {
        EXPECT_EQ(H::WLANChannelToFrequency(c.channel), c.mhz) << c.channel;
    }
    EXPECT_EQ(H::LTEULChannelOffsetForNVModeId(174, 133200), 78);
    EXPECT_EQ(H::LTEULChannelOffsetForNVModeId(172, 131972), 0);
    EXPECT_EQ(H::LTEULChannelOffsetForNVModeId(34, 18000), 18000);
    EXPECT_EQ(H::LTEULChannelOffsetForRFMode(34, 18000), 18000);
    EXPECT_EQ(H::LTEULChannelOffsetForRFMode(83, 132000), 28);
}

TEST(FrequencyToChannel, CDMA)
{
    struct Case { double mhz; int bandType; bool uplink; int channel; };
    const Case cases[] = {
        {825.0, 200, true, 1023}, {825.03, 200, true, 1}, {824.04, 200, true, 991}, {815.04, 200, true, 1024},
        {870.0, 200, false, 1023}, {843.0, 203, false, 1600}, {843.0125, 203, false, 801},
        {1850.024, 201, true, 0}, {1850.026, 201, true, 1}, {1910.0, 201, true, 1200}, {880.0, 209, true, 0},
        {896.0, 210, true, 720}, {479.0, 211, true, 1536}, {1750.0, 204, true, 0}, {2110.0, 215, false, 0},
        {776.0, 207, true, 0}, {871.9875, 202, true, 1328},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(H::CDMAFrequencyToChannel(c.mhz, c.bandType, c.uplink), c.channel) << c.mhz << " " << c.bandType;
    }
    EXPECT_EQ(ThrownMessage([] { H::CDMAFrequencyToChannel(849.0, 200, true); }),
              "CBandHelper::CDMAFrequencyToChannel Invalid band \"CDMA 800\" or Frequency \"849\"");
    EXPECT_EQ(ThrownMessage([] { H::CDMAFrequencyToChannel(1234.5678, 201, false); }),
              "CBandHelper::CDMAFrequencyToChannel Invalid band \"CDMA 1900\" or Frequency \"1234.57\"");
    EXPECT_EQ(ThrownMessage([] { H::CDMAFrequencyToChannel(452.0, 205, true); }),
              "CBandHelper::CDMAFrequencyToChannel Invalid band \"CDMA 450\"");
    EXPECT_EQ(ThrownMessage([] { H::CDMAFrequencyToChannel(452.0, 212, true); }),
              "CBandHelper::CDMAFrequencyToChannel Invalid band \"UNKNOWN\"");
    EXPECT_EQ(ThrownMessage([] { H::CDMAFrequencyToChannel(1922.4, 100, true); }),
              "CBandHelper::CDMAFrequencyToChannel Invalid band \"1\"");
    EXPECT_EQ(ThrownMessage([] { H::CDMAFrequencyToChannel(std::nan(""), 200, true); }).rfind(
                  "CBandHelper::CDMAFrequencyToChannel Invalid band \"CDMA 800\" or Frequency \"", 0),
              0u);

    int channel = 5;
    EXPECT_EQ(ThrownMessage([&] { H::FrequencyToChannel(channel, 0, 849000000, 200, true); }),
              "CBandHelper::CDMAFrequencyToChannel Invalid band \"CDMA 800\" or Frequency \"849\"");
    EXPECT_EQ(channel, 5);
}

TEST(FrequencyToChannel, WCDMA)
{
    struct Case { double mhz; int bandType; bool uplink; int channel; };
    const Case cases[] = {
        {1922.4, 100, true, 9612}, {1852.5, 101, true, 12}, {1852.6, 101, true, 9263}, {1800.0, 101, true, 0},
        {871.5, 104, false, 1007}, {1932.5, 101, false, 412}, {2112.5, 103, false, 1887}, {1712.4, 103, true, 1312},
        {2622.5, 106, false, 2587}, {877.5, 118, false, 787}, {832.5, 118, true, 387}, {826.5, 105, true, 782},
        {1767.5, 109, true, 0},  // band X additional channels are not in the channel tables
        {1784.0, 102, true, 1295}, {900.0, 107, true, 2800},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(H::WCDMAFrequencyToChannel(c.mhz, c.bandType, c.uplink), c.channel) << c.mhz << " " << c.bandType;
    }
}

TEST(FrequencyToChannel, DispatchAndTDSCDMA)
{
    int channel = -1;
    EXPECT_TRUE(H::FrequencyToChannel(channel, 11, 2012000000, 20000, true));
    EXPECT_EQ(channel, 10060);
    channel = 77;
    EXPECT_FALSE(H::FrequencyToChannel(channel, 11, 2010000000, 1001, false));
    EXPECT_EQ(channel, 77);
    EXPECT_TRUE(H::FrequencyToChannel(channel, 11, 1900000000, 0, false));
    EXPECT_EQ(channel, 9500);
    channel = 77;
    EXPECT_FALSE(H::FrequencyToChannel(channel, 3, 2412000000, 300, true));
    EXPECT_FALSE(H::FrequencyToChannel(channel, 11, std::numeric_limits<std::int64_t>::max(), 1001, true));
    EXPECT_FALSE(H::FrequencyToChannel(channel, 11, -2012000000, 1001, true));
    EXPECT_EQ(channel, 77);

    // Out-of-band frequencies give a channel but report it invalid.
    EXPECT_FALSE(H::FrequencyToChannel(channel, 10, 1900000000, 20000, true));
    EXPECT_EQ(channel, 17800);
    EXPECT_FALSE(H::FrequencyToChannel(channel, 2, 100000000, 0, true));
    EXPECT_FALSE(H::FrequencyToChannel(channel, 18, 3500000000LL, 1503, true));
    EXPECT_EQ(channel, 0);
}

TEST(FrequencyToChannel, LTEWithReference)
{
    EXPECT_EQ(H::LTEFrequencyToChannelWithReference(18000, 1920.0, 20000, true), 18000);
    EXPECT_EQ(H::LTEFrequencyToChannelWithReference(700, 1920.0, 20000, true), 0);
    EXPECT_EQ(H::LTEFrequencyToChannelWithReference(18600, 1850.0, 20001, true), 18600);
    EXPECT_EQ(H::LTEFrequencyToChannelWithReference(3800, 1844.9, 20008, false), 3800);
    EXPECT_EQ(H::LTEFrequencyToChannelWithReference(18003, 1920.3, 20000, true), 18003);
    EXPECT_EQ(H::LTEFrequencyToChannelWithReference(2650, 875.0, 20005, false), 0);
    EXPECT_EQ(H::LTEFrequencyToChannelWithReference(46590, 1447.0, 20044, true), 0);
    EXPECT_EQ(H::LTEFrequencyToChannelWithReference(18000, std::nan(""), 20000, true), 0);
}

} // namespace
