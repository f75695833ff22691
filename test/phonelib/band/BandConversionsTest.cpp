#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BandTestSupport.h"
#include "phonelib/band/CBandHelper.h"

namespace {

using H = CBandHelper;

TEST(BandEnumerations, RFModeBandTypeAndTechnology)
{
    struct Case { int rfMode; int bandType; };
    const Case cases[] = {{34, 20000}, {42, 20003}, {1, 6}, {3, 700}, {10, 0}, {18, 4}, {9, 100}, {98, 21037},
                          {135, 1540}, {152, 1756}, {166, 20510}, {0, -1}, {81, -1}, {167, -1}, {-5, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(H::RFModeToNVMode(c.rfMode), c.bandType) << c.rfMode;
    }
    struct Back { int bandType; int rfMode; };
    const Back back[] = {{20000, 34}, {1, 255}, {1549, 255}, {101, 16}, {104, 22}, {105, 22}, {20038, 74},
                         {400, 30}, {401, 30}, {402, 30}, {403, 30}, {109, 255}, {202, 255}, {1000, 255},
                         {1533, 255}, {20043, 255}, {21037, 98}, {6, 1}};
    for (const Back& b : back) {
        EXPECT_EQ(H::NVModeToRFMode(b.bandType), b.rfMode) << b.bandType;
    }
    EXPECT_EQ(H::RFModeToNVMode(15), 101);
    // Every RF mode maps back to itself unless its band type has a preferred one.
    for (int rf = 0; rf < 256; ++rf) {
        const int b = H::RFModeToNVMode(rf);
        if (b != -1 && rf != 15 && rf != 23 && rf != 78) {
            EXPECT_EQ(H::NVModeToRFMode(b), rf) << rf;
        }
    }

    struct Tech { int bandType; int technology; };
    const Tech techs[] = {{0, 2}, {4, 2}, {5, -1}, {6, 6}, {118, 1}, {215, 0}, {300, 3}, {403, 4}, {611, 5},
                          {700, 7}, {801, 8}, {1010, 11}, {1101, 12}, {1200, 13}, {1303, 15}, {1400, -1},
                          {1594, 18}, {1595, -1}, {1760, 17}, {20510, 10}, {21037, -1}};
    for (const Tech& t : techs) {
        EXPECT_EQ(H::NVModeToTechnology(t.bandType), t.technology) << t.bandType;
    }
    EXPECT_EQ(H::RFModeToTechnology(98), -1);
    EXPECT_EQ(H::RFModeToTechnology(34), 10);
    EXPECT_EQ(H::RFModeToTechnology(0), -1);
}

TEST(BandEnumerations, TechnologyCodesAndTexts)
{
    EXPECT_EQ(H::FTMRFTechToTechFamily(3), 10);
    EXPECT_EQ(H::FTMRFTechToTechFamily(8), 10);
    EXPECT_EQ(H::FTMRFTechToTechFamily(5), 9);
    EXPECT_EQ(H::FTMRFTechToTechFamily(7), 18);
    EXPECT_EQ(H::FTMRFTechToTechFamily(1), 1);
    EXPECT_EQ(H::FTMRFTechToTechFamily(42), 42);

    EXPECT_EQ(H::NormalizeGSMBandNumber(0, 2), 4);
    EXPECT_EQ(H::NormalizeGSMBandNumber(1, 2), 0);
    EXPECT_EQ(H::NormalizeGSMBandNumber(3, 2), 3);
    EXPECT_EQ(H::NormalizeGSMBandNumber(0, 10), 0);

    EXPECT_EQ(H::TechnologyFromString("lte"), -1);
    EXPECT_EQ(H::TechnologyFromString("HDR"), 9);
    EXPECT_EQ(H::TechnologyFromString("TDSCDMA"), 11);
    EXPECT_EQ(H::TechnologyFromString("NR5G_SUB6"), 18);
    EXPECT_EQ(H::TechnologyFromString("NR5GMMW"), 17);
    EXPECT_EQ(H::TechnologyFromString("WIGIG"), -1);
    EXPECT_EQ(H::TechnologyFromString("LTE "), -1);
    // Every named technology reads back from its own name.
    for (int t = 0; t <= 18; ++t) {
        if (t != 16) {
            EXPECT_EQ(H::TechnologyFromString(H::TechnologyToString(t)), t) << t;
        }
    }

    EXPECT_EQ(H::NR5GBandwidthFromString("70"), 18);
    EXPECT_EQ(H::NR5GBandwidthFromString("90"), 17);
    EXPECT_EQ(H::NR5GBandwidthFromString("5"), 0);
    EXPECT_EQ(H::NR5GBandwidthFromString("1400"), 16);
    EXPECT_EQ(H::NR5GBandwidthFromString(""), 19);
    EXPECT_EQ(H::NR5GBandwidthFromString("100 "), 19);

    EXPECT_EQ(H::TechnologyToString(19), "UNK19");
    EXPECT_EQ(H::TechnologyToString(-1), "UNK-1");
    EXPECT_EQ(H::TechnologyToString(22), "UNK22");
    EXPECT_EQ(H::TechnologyToString(16), "WIGIG");
    EXPECT_EQ(H::TechnologyToString(21), "LTE_CV2X");
    EXPECT_EQ(H::XPTModeToString(2), "ET");
    EXPECT_EQ(H::XPTModeToString(3), "UNK3");

    EXPECT_EQ(H::TechFamilyToFTMRFTech(21), 8);
    EXPECT_EQ(H::TechFamilyToFTMRFTech(11), 4);
    EXPECT_EQ(ThrownMessage([] { H::TechFamilyToFTMRFTech(9); }), "No FTM RF tech for this technology family : 9");
    EXPECT_EQ(ThrownMessage([] { H::TechFamilyToFTMRFTech(-3); }),
              "No FTM RF tech for this technology family : -3");
}

TEST(BandEnumerations, BandNames)
{
    struct Case { int bandType; const char* name; };
    const Case cases[] = {
        {700, "GPS"}, {20000, "1"}, {100, "1"}, {118, "19"}, {20043, "UNKNOWN"}, {5, "UNKNOWN"}, {111, "UNKNOWN"},
        {212, "UNKNOWN"}, {1503, "UNKNOWN"}, {6, "FM"}, {4, "GSM850"}, {210, "SEC CDMA 800"},
        {600, "DVBH UHF_BW8_N=0"}, {604, "DVBH UHF_BW7_N=1"}, {611, "DVBH UHF_BW5_N=2"}, {1000, "B33"},
        {1010, "B43"}, {1101, "5GHz"}, {1400, "60GHz"}, {1303, "USER-DEFINED"}, {1500, "n1"}, {1594, "n95"},
        {1584, "UNKNOWN"}, {1760, "n261"}, {1758, "UNKNOWN"}, {20125, "126"}, {20510, "511"}, {21037, "38"},
        {20085, "86"}, {20086, "UNKNOWN"}, {801, "ISDB-T BW6 (BRAZIL)"}, {403, "JW L-BAND"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(H::BandNameFromNVMode(c.bandType), c.name) << c.bandType;
    }
}

TEST(BandConversions, NVModeIds)
{
    EXPECT_EQ(H::GetBandNamefromNVMode(34), "1");
    EXPECT_EQ(H::GetBandNamefromNVMode(165), "41C");
    EXPECT_EQ(H::GetBandNamefromNVMode(179), "86");
    EXPECT_EQ(ThrownMessage([] { H::GetBandNamefromNVMode(78); }),
              "CBandHelper::GetBandNamefromNVMode, NVMode to Band Name conversion is not defined");

    EXPECT_EQ(H::RFModeToNVModeIds(1), std::vector<int>{255});
    EXPECT_EQ(H::RFModeToNVModeIds(76), (std::vector<int>{80, 164, 165}));
    EXPECT_EQ(H::RFModeToNVModeIds(64), (std::vector<int>{67, 166}));
    EXPECT_EQ(H::RFModeToNVModeIds(44), std::vector<int>{47});
    EXPECT_EQ(H::RFModeToNVModeIds(63), std::vector<int>{66});
    EXPECT_EQ(H::RFModeToNVModeIds(74), std::vector<int>{77});
    EXPECT_EQ(H::RFModeToNVModeIds(75), std::vector<int>{22});
    EXPECT_EQ(H::RFModeToNVModeIds(38), std::vector<int>{38});
    EXPECT_TRUE(H::RFModeToNVModeIds(81).empty());
    EXPECT_TRUE(H::IsNVModeIdOfRFMode(76, 165));
    EXPECT_FALSE(H::IsNVModeIdOfRFMode(76, 166));
    for (int id = -1; id < 300; ++id) {
        EXPECT_FALSE(H::IsNVModeIdOfRFMode(81, id));
    }
}

TEST(BandConversions, Bandwidths)
{
    EXPECT_EQ(H::LTEBandwidthToString(7), "20+20");
    EXPECT_EQ(H::LTEBandwidthToString(128), "20+20");
    EXPECT_EQ(H::LTEBandwidthToString(0), "1.4");
    EXPECT_EQ(H::LTEBandwidthIndexToString(129), "15");
    EXPECT_EQ(H::LTEBandwidthToString(129), "UNK129");
    EXPECT_EQ(H::LTEBandwidthToString(-2), "UNK-2");
    EXPECT_EQ(H::LTEBandwidthToKHz(6), 40000);
    EXPECT_EQ(H::LTEBandwidthToKHz(7), 40000);
    EXPECT_EQ(H::LTEBandwidthToKHz(8), 35000);
    EXPECT_EQ(H::LTEBandwidthToKHz(0), 1400);
    EXPECT_EQ(H::LTEBandwidthToString(11), "100");
    EXPECT_EQ(ThrownMessage([] { H::LTEBandwidthToKHz(11); }), "Invalid RF Bandwidth for LTE = 11");
    EXPECT_EQ(ThrownMessage([] { H::LTEBandwidthToKHz(128); }), "Invalid RF Bandwidth for LTE = 128");
    EXPECT_EQ(H::SUB6BandwidthToKHz(10), 100000);
    EXPECT_EQ(H::SUB6BandwidthToString(18), "70");
    EXPECT_EQ(H::SUB6BandwidthToString(10), "100");
    EXPECT_EQ(ThrownMessage([] { H::SUB6BandwidthToKHz(19); }), "Invalid RF Bandwidth for SUB6 = 19");
    EXPECT_EQ(ThrownMessage([] { H::SUB6BandwidthToString(-1); }), "Invalid RF Bandwidth for SUB6 = -1");
    EXPECT_EQ(H::BandwidthToKHz(17, 9), 60000);
    EXPECT_EQ(H::BandwidthToKHz(18, 9), 80000);

    EXPECT_TRUE(H::IsLTEBandwidthSupported(34, 2));
    EXPECT_FALSE(H::IsLTEBandwidthSupported(34, 0));
    EXPECT_TRUE(H::IsLTEBandwidthSupported(255, 1));
    EXPECT_FALSE(H::IsLTEBandwidthSupported(52, 2));  // band 15 has no list
}

TEST(BandConversions, LTEUplinkChannelToBand)
{
    struct Case { std::uint32_t channel; int bandType; };
    const Case cases[] = {{18000, 20000}, {18599, 20000}, {18600, 20001}, {23010, 20011}, {46789, 20044},
                          {46790, 20045}, {131972, 20065}, {134191, 20085}, {262309, 20510}, {262474, 20510}};
    for (const Case& c : cases) {
        EXPECT_EQ(H::LTEULChannelToBand(c.channel), c.bandType) << c.channel;
    }
    EXPECT_EQ(ThrownMessage([] { H::LTEULChannelToBand(45600); }),
              "LTE Channel to band lookup failed for channel 45600. Ensure UL Channel has been specified correctly.");
    EXPECT_EQ(ThrownMessage([] { H::LTEULChannelToBand(static_cast<std::uint32_t>(-5)); }),
              "LTE Channel to band lookup failed for channel -5. Ensure UL Channel has been specified correctly.");
    EXPECT_EQ(ThrownMessage([] { H::LTEULChannelToBand(22960); }),
              "LTE Channel to band lookup failed for channel 22960. Ensure UL Channel has been specified correctly.");
}

TEST(BandConversions, BandNumberToBandTypeAndRFMode)
{
    struct Case { int number; int technology; int bandType; };
    const Case cases[] = {{250, 10, 20249}, {300, 10, 20299}, {1038, 10, 21037}, {85, 10, 20084}, {86, 10, 20085},
                          {7, 10, 20006}, {511, 10, 20510}, {0, 0, 200}, {15, 0, 215}, {19, 1, 118}, {4, 2, 4},
                          {33, 11, 1000}, {261, 17, 1760}, {95, 18, 1594}};
    for (const Case& c : cases) {
        EXPECT_EQ(H::BandNumberToBandType(c.number, c.technology), c.bandType) << c.number;
    }
    EXPECT_EQ(ThrownMessage([] { H::BandNumberToBandType(249, 10); }),
              "BandNumber: 249 for technology:\"LTE\", is invalid. Please check the correctness of the BandNumber.");
    EXPECT_EQ(ThrownMessage([] { H::BandNumberToBandType(16, 0); }),
              "BandNumber: 16 for technology:\"CDMA\", is invalid. Please check the correctness of the BandNumber.");
    EXPECT_EQ(ThrownMessage([] { H::BandNumberToBandType(1, 7); }),
              "BandNumber to BandType conversion is not defined since RFMode doesn't signify anything for this "
              "technology. Technology:\"GPS\".");
    EXPECT_EQ(ThrownMessage([] { H::BandNumberToBandType(1, 19); }),
              "BandNumber to BandType conversion is not defined since RFMode doesn't signify anything for this "
              "technology. Technology:\"UNK19\".");

    EXPECT_EQ(H::BandNumberToRFMode(1, 10), 34);
    EXPECT_EQ(H::BandNumberToRFMode(4, 2), 18);
    EXPECT_EQ(H::BandNumberToRFMode(78, 18), 145);
    EXPECT_EQ(ThrownMessage([] { H::BandNumberToRFMode(249, 10); }),
              "CBandHelper::BandNumberToRFMode, Invalid Band Number:\"249\", for technology:\"LTE\". RF Mode Computed "
              "is:\"255\" which is not a valid one.");
    EXPECT_EQ(ThrownMessage([] { H::BandNumberToRFMode(512, 10); }),
              "BandNumber: 512 for technology:\"LTE\", is invalid. Please check the correctness of the BandNumber.");
    EXPECT_EQ(ThrownMessage([] { H::BandNumberToRFMode(1, 3); }),
              "CBandHelper::BandNumberToRFMode, BandNumber to RFMode conversion is not defined since RFMode doesn't "
              "signify anything for this technology. Technology:\"BT\".");
}

TEST(BandConversions, RFModeToBandNumber)
{
    EXPECT_EQ(H::RFModeToBandNumber(35), 7);
    EXPECT_EQ(H::RFModeToBandNumber(18), 0);
    EXPECT_EQ(H::RFModeToBandNumberGSMByMHz(18), 850);
    EXPECT_EQ(H::RFModeToBandNumberGSMByMHz(10), 900);
    EXPECT_EQ(H::RFModeToBandNumber(10), 1);
    EXPECT_EQ(H::RFModeToBandNumber(5), 0);
    EXPECT_EQ(H::RFModeToBandNumber(32), 15);
    EXPECT_EQ(H::RFModeToBandNumber(75), 19);
    EXPECT_EQ(H::RFModeToBandNumber(90), 34);
    EXPECT_EQ(H::RFModeToBandNumber(145), 78);
    EXPECT_EQ(H::RFModeToBandNumber(152), 257);
    EXPECT_EQ(H::RFModeToBandNumberGSMByMHz(152), 257);
}

TEST(BandConversions, RFModeToBandNumberFailures)
{
    EXPECT_EQ(ThrownMessage([] { H::RFModeToBandNumber(98); }),
              "CBandHelper::RFModeToBandNumber, RFMode to BandNumber conversion is not defined since band number "
              "doesn't signify anything for this technology. Technology:\"UNK-1\".");
    EXPECT_EQ(ThrownMessage([] { H::RFModeToBandNumber(3); }),
              "CBandHelper::RFModeToBandNumber, RFMode to BandNumber conversion is not defined since band number "
              "doesn't signify anything for this technology. Technology:\"GPS\".");
    EXPECT_EQ(ThrownMessage([] { H::RFModeToBandNumberGSMByMHz(0); }),
              "CBandHelper::RFModeToBandNumber, RFMode to BandNumber conversion is not defined since band number "
              "doesn't signify anything for this technology. Technology:\"UNK-1\".");
}

TEST(BandConversions, BandNameToBandType)
{
    struct Case { const char* name; int technology; int bandType; };
    const Case cases[] = {
        {"CDMA 800", 0, 200}, {"cdma 800", 0, -1}, {"CDMA AWS", 0, 215}, {"CDMA 800", 2, -1}, {"PCS", 2, 3},
        {"n257", 17, 1756}, {"n259", 17, -1}, {"n78", 18, 1577}, {"n4", 18, -1}, {"n257", 18, -1},
        {"38_K", 10, 21037}, {"7", 10, 20006}, {"0", 10, -1}, {"512", 10, -1}, {"511", 10, 20510},
        {" 7abc", 10, 20006}, {"+3", 10, 20002}, {"abc", 10, -1}, {"99999999999999999999", 10, -1},
        {"1", 1, 100}, {"19", 1, 118}, {"20", 1, -1}, {"EGSM", 3, -1}, {"", 2, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(H::BandNameToBandType(c.name, c.technology), c.bandType) << c.name << " / " << c.technology;
    }
}

} // namespace
