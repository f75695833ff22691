#include <gtest/gtest.h>

#include <array>

#include "ImageDecoder.h"
#include "repository/IGlobalRepository.h"
#include "sweep/AptBlockWriter.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CSequenceBuilderAptLin.h"

namespace {

// The cache filled for one PA (ids 17/33/2) and the repository keys removed
// again afterwards.
class AptCharFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CAptTableInfo& t = CAptTableInfo::GetInstance();
        t.Clear();
        t.manufactureId = 17;
        t.productId = 33;
        t.revisionId = 2;
    }
    void TearDown() override
    {
        CAptTableInfo::GetInstance().Clear();
        GetGlobalRepository()->RemoveValue("AptCharTblV3Present");
        GetGlobalRepository()->RemoveValue("AptCharTblV3_1Present");
    }
    static SweepContext Context(int32_t technology, size_t bandwidths)
    {
        SweepContext c;
        c.technology = technology;
        c.rfMode = 33;
        c.band = 3;
        c.channel = 19575;
        c.bandwidthList.assign(bandwidths, 10);
        return c;
    }
    std::array<uint8_t, AptBlock::kSize> block{};
    std::vector<std::string> errors;
};

} // namespace

TEST_F(AptCharFixture, NoTableMeansNoActivityAndNoMessage)
{
    CSequenceBuilderAptLin b;
    b.m_paStates = {0};
    CAptTableInfo::GetInstance().Add(1, 19575, 0, {{20.0f, 3000, 100}});
    block[AptBlock::kLinStateCount] = 5;  // left from an earlier use
    EXPECT_FALSE(b.updateAptCharData(Context(10, 1), block.data(), errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(block[AptBlock::kLinStateCount], 0);

    // The repository key alone lets the lookup run.
    GetGlobalRepository()->SetInt("AptCharTblV3Present", 1, 3);
    EXPECT_TRUE(b.updateAptCharData(Context(10, 1), block.data(), errors));
    EXPECT_EQ(block[AptBlock::kLinStateCount], 1);
}

TEST_F(AptCharFixture, PointsOfTheFirstEightPaStatesShareTheSlots)
{
    CAptTableInfo& t = CAptTableInfo::GetInstance();
    t.loaded = 1;
    for (int pa = 0; pa < 10; ++pa)
        t.Add(1, 19575, pa, {{float(20 - pa) + 0.37f, uint32_t(3000 + pa), uint32_t(0x10000 + pa)}, {1.0f, 500, 50}});
    t.Add(1, 19576, 0, {{-99.0f, 1, 1}});  // another channel
    CSequenceBuilderAptLin b;
    b.m_paStates = {3, 0, 1, 2, 4, 5, 6, 7, 8, 9};
    b.m_aptPaGainDelta = {-3.45, 0.5, 0, 0, 0, 0, 0, 1.26};
    EXPECT_TRUE(b.updateAptCharData(Context(10, 1), block.data(), errors));
    EXPECT_TRUE(errors.empty());

    ImageDecoder dec;
    dec.Add("aptblock", block.data(), block.size());
    const auto got = dec.Decode();
    ASSERT_EQ(got.size(), 1u);
    ExpectFields(got[0],
                 {{"lin_states", 8}, {"lin_pa0", 3}, {"lin_pa1", 0}, {"lin_pa7", 7}, {"lin_count0", 2},
                  {"lin_count7", 2}, {"lin_delta_flag", 1}, {"lin_p0_power", 173}, {"lin_p0_bias", 3003},
                  {"lin_p0_icq", 3}, {"lin_p0_delta", -34}, {"lin_p1_power", 10}, {"lin_p1_bias", 500},
                  {"lin_p1_delta", -34}, {"lin_p2_power", 203}, {"lin_p2_delta", 5}, {"lin_p14_power", 133},
                  {"lin_p15_delta", 12}},
                 "eight PA states");
    EXPECT_EQ(got[0].count("lin_p16_power"), 0u);
}

TEST_F(AptCharFixture, MissingEntriesByTxPurpose)
{
    CAptTableInfo& t = CAptTableInfo::GetInstance();
    t.loaded = 1;
    t.Add(0, 19575, 0, {{10.0f, 1, 1}});
    t.Add(1, 19575, 1, {{11.0f, 2, 2}});
    t.Add(5, 19575, 2, {{12.0f, 3, 3}});
    const std::string head = "APT Char data not found for RFMode: 33 Band: 3 Channel: 19575 PA State: ";
    const std::string tail = " Manufacture ID: 17 Product ID: 33 ";

    // LTE, one bandwidth: purpose 1, no fallback; a missing state fails the
    // lookup and later found states are not written.
    CSequenceBuilderAptLin lte;
    lte.m_paStates = {0, 1};
    EXPECT_FALSE(lte.updateAptCharData(Context(10, 1), block.data(), errors));
    EXPECT_EQ(errors, (std::vector<std::string>{head + "0 Tx Purpose: 1" + tail +
                                                "PA revision: 2 CSequenceBuilderAptLin::updateAptCharData\t387"}));
    EXPECT_EQ(block[AptBlock::kLinStateCount], 0);

    // LTE, two bandwidths: purpose 5.
    errors.clear();
    lte.m_paStates = {2};
    EXPECT_TRUE(lte.updateAptCharData(Context(10, 2), block.data(), errors));

    // WCDMA: purpose 0 for state 0; state 2 has neither a purpose-0 nor a
    // purpose-1 entry.
    errors.clear();
    std::array<uint8_t, AptBlock::kSize> other{};
    CSequenceBuilderAptLin w;
    w.m_paStates = {0, 2};
    EXPECT_FALSE(w.updateAptCharData(Context(1, 1), other.data(), errors));
    EXPECT_EQ(errors, (std::vector<std::string>{head + "2 Tx Purpose: 1" + tail +
                                                "Rev ID: 2 CSequenceBuilderAptLin::updateAptCharData\t424"}));
    EXPECT_EQ(other[AptBlock::kLinStateCount], 1);
    EXPECT_EQ(other[AptBlock::kLinStates], 0);

    // State 1 falls back to purpose 1, which then holds for state 0 too.
    errors.clear();
    w.m_paStates = {1, 0};
    EXPECT_FALSE(w.updateAptCharData(Context(1, 1), other.data(), errors));
    EXPECT_EQ(errors, (std::vector<std::string>{head + "0 Tx Purpose: 1" + tail +
                                                "PA revision: 2 CSequenceBuilderAptLin::updateAptCharData\t387"}));
    EXPECT_EQ(other[AptBlock::kLinStateCount], 1);
    EXPECT_EQ(other[AptBlock::kLinStates], 1);
}

TEST_F(AptCharFixture, ShortGainDeltaListAndTooManyPointsFail)
{
    CAptTableInfo& t = CAptTableInfo::GetInstance();
    t.loaded = 1;
    t.Add(1, 19575, 0, std::vector<AptCharPoint>(200, AptCharPoint{5.0f, 1, 1}));
    t.Add(1, 19575, 1, std::vector<AptCharPoint>(100, AptCharPoint{5.0f, 1, 1}));
    CSequenceBuilderAptLin b;
    b.m_paStates = {0, 1};
    b.m_aptPaGainDelta = {1.0};
    EXPECT_FALSE(b.updateAptCharData(Context(10, 1), block.data(), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("APT_PA_Gain_Delta_List has 1 values"), std::string::npos);

    errors.clear();
    b.m_aptPaGainDelta.clear();
    std::array<uint8_t, AptBlock::kSize> fresh{};
    EXPECT_FALSE(b.updateAptCharData(Context(10, 1), fresh.data(), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("exceed the 256 point slots"), std::string::npos);
    EXPECT_EQ(fresh[AptBlock::kLinStateCount], 1);
    EXPECT_EQ(fresh[AptBlock::kLinPower + 2 * 200], 0);
}

TEST_F(AptCharFixture, VersionThreeOneTableByBandwidth)
{
    GetGlobalRepository()->SetInt("AptCharTblV3_1Present", 1, 3);
    CAptTableInfo& t = CAptTableInfo::GetInstance();
    t.loaded = 1;
    t.Add(40, 19575, 0, {{21.0f, 4000, 40}});      // exact bandwidth and channel
    t.Add(40, 1747500, 1, {{22.0f, 4100, 41}});    // by frequency
    t.Add(10, 19575, 2, {{23.0f, 4200, 42}});      // the 10 MHz fallback
    t.Add(40, 19570, 3, {{24.0f, 4300, 43}});      // nearest lower channel
    t.Add(40, 19581, 3, {{25.0f, 4400, 44}});      // farther above
    struct Case {
        const char* what;
        uint16_t pa;
        bool nearest;
        int bias;  // -1: not found
    };
    const Case cases[] = {
        {"exact", 0, false, 4000},  {"frequency", 1, false, 4100}, {"10 MHz", 2, false, 4200},
        {"no search", 3, false, -1}, {"nearest", 3, true, 4300},    {"missing", 4, true, -1},
    };
    for (const Case& k : cases) {
        SweepContext c = Context(10, 2);
        c.frequencyKHz = 1747500;
        if (k.nearest)
            c.pathMap[0].push_back(RadioPathEntryV1{});
        if (k.nearest)
            c.pathMap[0][0].auxValue = 1;
        CSequenceBuilderAptLin b;
        b.m_paStates = {k.pa};
        std::array<uint8_t, AptBlock::kSize> out{};
        errors.clear();
        const bool ok = b.updateAptCharData(c, out.data(), errors);
        EXPECT_EQ(ok, k.bias >= 0) << k.what;
        if (k.bias >= 0) {
            EXPECT_TRUE(errors.empty()) << k.what;
            EXPECT_EQ(out[AptBlock::kLinBias] | (out[AptBlock::kLinBias + 1] << 8), k.bias) << k.what;
        } else {
            EXPECT_EQ(errors, (std::vector<std::string>{
                                  "APT Char data not found for RFMode: 33 Band: 3 Channel: 19575 PA State: " +
                                  std::to_string(k.pa) +
                                  " Bandwidth: 40 Manufacture ID: 17 Product ID: 33 Rev ID: 2 "
                                  "CSequenceBuilderAptLin::updateAptCharData_1\t591"}))
                << k.what;
        }
    }
    // NR5G SUB6 keys its entries by the bandwidth type's MHz.
    const std::pair<uint8_t, int32_t> nr[] = {{3, 20}, {5, 30}, {6, 40}, {7, 50}, {8, 60}, {9, 80}, {10, 100}, {18, 70}, {4, 10}};
    for (auto [type, mhz] : nr) {
        SweepContext c = Context(18, 1);
        c.bandwidthType = type;
        EXPECT_EQ(AptCharBandwidthMHz(c), mhz) << int(type);
    }
    EXPECT_EQ(AptCharBandwidthMHz(Context(1, 1)), 0);
}
