// GSM Tx DA tables through DLIX_DEVUD_GSM_Tx_DA_Cal_Results_v2 on an
// emulator handle: table grouping, padding, units, the stored elements,
// and the AM-AM monotonicity check.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/GsmCalEntryPoints.h"
#include "phonelib/caldata/GsmTxDaCal.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/common/CTRUX_Exception.h"

namespace {

// Packed record fields are read by value (gtest binds references).
template <typename T>
T Packed(T value)
{
    return value;
}

class GsmTxDaCalTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager& Manager()
    {
        TRUX_CalDataManager* m = Dlix_ResourceManager::GetCalDataManager(handle);
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // RGI and power elements of mapping 1 for PA ranges 0..3, EDGE too,
    // and the channel list, all under the EGSM mode.
    void RegisterMapping1()
    {
        TRUX_CalDataManager& m = Manager();
        int nvId = 60000;
        for (int pa = 0; pa < 4; ++pa) {
            m.RegisterElement(nvId++, "GSM_RGI", 32, 0, 1, 157, 10, pa);
            m.RegisterElement(nvId++, "GSM_PMEAS", 32, 3, 1, 154, 10, pa);
            m.RegisterElement(nvId++, "EDGE_RGI", 32, 0, 1, 163, 10, pa);
            m.RegisterElement(nvId++, "EDGE_PMEAS", 32, 3, 1, 160, 10, pa);
        }
        m.RegisterElement(nvId, "GSM_CHANNELS", 3, 1, 1, 132, 10, 0);
    }
};

std::vector<GsmTxDaPoint> Points(uint16_t channel, uint16_t paRange, int count, double firstPower, int32_t mapping = 1)
{
    std::vector<GsmTxDaPoint> p;
    for (int i = 0; i < count; ++i)
        p.push_back({channel, mapping, paRange, static_cast<uint16_t>(10 + i), firstPower + i});
    return p;
}

void Append(std::vector<GsmTxDaPoint>& to, const std::vector<GsmTxDaPoint>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

TEST_F(GsmTxDaCalTest, TablesPaddedTruncatedAndStored)
{
    RegisterMapping1();
    std::vector<GsmTxDaPoint> gsm = Points(975, 0, 3, 0.0);
    gsm[0].power = -12.345;
    gsm[1].power = 7.899;
    Append(gsm, Points(975, 1, 2, 20.0));
    Append(gsm, Points(37, 0, 1, -3.5));
    std::vector<GsmTxDaPoint> edge = Points(975, 2, 2, 1.5);
    Append(edge, Points(37, 3, 1, 2.0));
    auto results = std::make_unique<GsmTxDaResults>();
    std::memset(results.get(), 0xCC, sizeof(GsmTxDaResults));
    ASSERT_EQ(DLIX_DEVUD_GSM_Tx_DA_Cal_Results_v2(handle, 10, static_cast<uint32_t>(gsm.size()), gsm.data(),
                                                  static_cast<uint32_t>(edge.size()), edge.data(), results.get(), 1),
              1);
    EXPECT_TRUE(Logged("DLIX_DEVUD_GSM_Tx_DA_Cal_Results_v2"));
    EXPECT_EQ(Packed(results->done), 1u);
    ASSERT_EQ(Packed(results->channelCount), 2);
    const GsmTxDaChannelBlock& first = results->channels[0];
    EXPECT_EQ(Packed(first.channel), 975);
    ASSERT_EQ(Packed(first.gsmTableCount), 2);
    ASSERT_EQ(Packed(first.edgeTableCount), 1);
    EXPECT_EQ(Packed(first.gsmTables[0].paRange), 0);
    EXPECT_EQ(Packed(first.gsmTables[0].power[0]), -1234);
    EXPECT_EQ(Packed(first.gsmTables[0].power[1]), 789);
    EXPECT_EQ(Packed(first.gsmTables[0].rgi[2]), 12);
    EXPECT_EQ(Packed(first.gsmTables[0].rgi[3]), 255);
    EXPECT_EQ(Packed(first.gsmTables[0].power[31]), 0);
    EXPECT_EQ(Packed(first.gsmTables[1].paRange), 1);
    EXPECT_EQ(Packed(first.gsmTables[1].power[1]), 2100);
    EXPECT_EQ(Packed(first.edgeTables[0].paRange), 2);
    EXPECT_EQ(Packed(first.edgeTables[0].power[0]), 150);
    EXPECT_EQ(Packed(results->channels[1].channel), 37);
    EXPECT_EQ(Packed(results->channels[1].edgeTables[0].paRange), 3);

    // The stored vectors hold the same 32 values; a later channel's table
    // of the same PA range replaces the element; the store masks a
    // negative 16-bit value and raises the zero padding to 1.
    TRUX_CalDataManager& m = Manager();
    const auto& rgis = m.GetElementSpecByMeasurementType(10, 157, 1).Values();
    ASSERT_EQ(rgis.size(), 32u);
    EXPECT_EQ(rgis[0], 10);
    EXPECT_EQ(rgis[1], 11);
    EXPECT_EQ(rgis[2], 255);
    EXPECT_EQ(rgis[31], 255);
    const auto& powers1 = m.GetElementSpecByMeasurementType(10, 154, 1).Values();
    EXPECT_EQ(std::vector<int32_t>(powers1.begin(), powers1.begin() + 3), (std::vector<int32_t>{2000, 2100, 1}));
    const auto& powers0 = m.GetElementSpecByMeasurementType(10, 154, 0).Values();
    EXPECT_EQ(powers0[0], static_cast<uint16_t>(-350));
    EXPECT_EQ(m.GetElementSpecByMeasurementType(10, 160, 3).Values()[0], 200);
    EXPECT_EQ(m.GetElementSpecByMeasurementType(10, 132, 0).Values(), (std::vector<int32_t>{975, 37, 1}));
    // The block's NV result names the stored item.
    EXPECT_STREQ(reinterpret_cast<const char*>(first.gsmTables[0].rgiNvResult + 2), "GSM_RGI");
}

TEST_F(GsmTxDaCalTest, TableLimitsAndIgnoredInput)
{
    // 33 points of one PA range: two tables; a fourth channel is ignored;
    // no EDGE points: nothing at all.
    std::vector<GsmTxDaPoint> gsm = Points(1, 0, 33, 0.0, 0);
    Append(gsm, Points(2, 0, 1, 0.0, 0));
    Append(gsm, Points(3, 0, 1, 0.0, 0));
    Append(gsm, Points(4, 0, 1, 0.0, 0));
    std::vector<GsmTxDaPoint> edge;
    for (uint16_t c : {1, 2, 3, 4})
        Append(edge, Points(c, 0, 1, 0.0));
    GsmTxDaResults* results = new GsmTxDaResults{};
    TRUX_GsmTxNvGenerator generator(Manager());
    generator.DEVUD_GSM_Tx_DA_Cal_Results_v2(10, static_cast<uint32_t>(gsm.size()), gsm.data(), 4, edge.data(),
                                             results, false, false);
    ASSERT_EQ(Packed(results->channelCount), 3);
    EXPECT_EQ(Packed(results->channels[0].gsmTableCount), 2);
    EXPECT_EQ(Packed(results->channels[0].gsmTables[1].rgi[0]), 42);
    EXPECT_EQ(Packed(results->channels[0].gsmTables[1].rgi[1]), 255);
    EXPECT_EQ(Packed(results->channels[2].channel), 3);

    results->done = 0;
    generator.DEVUD_GSM_Tx_DA_Cal_Results_v2(10, static_cast<uint32_t>(gsm.size()), gsm.data(), 0, nullptr, results,
                                             false, false);
    EXPECT_EQ(Packed(results->channelCount), 0);
    EXPECT_EQ(Packed(results->done), 1u);
    delete results;
}

std::vector<uint8_t> AmAmBlock(const std::vector<uint16_t>& points)
{
    std::vector<uint8_t> block(kGsmAmAmSecondHalfOffset + 128, 0);
    std::memcpy(block.data(), points.data(), 128);
    std::memcpy(block.data() + kGsmAmAmSecondHalfOffset, points.data() + 64, 128);
    return block;
}

TEST(GsmAmAmCheck, UnsignedMonotonicity)
{
    std::vector<uint16_t> rising(128);
    for (int i = 0; i < 128; ++i)
        rising[static_cast<size_t>(i)] = static_cast<uint16_t>(5 + i / 2); // 5, 5, 6, 6, ...
    EXPECT_TRUE(GSM_AMAM_Monotonicity_Check(AmAmBlock(rising).data(), 1, 0, true));
    for (size_t drop : {1u, 64u, 127u}) {
        std::vector<uint16_t> falling = rising;
        falling[drop] = static_cast<uint16_t>(falling[drop - 1] - 1);
        EXPECT_FALSE(GSM_AMAM_Monotonicity_Check(AmAmBlock(falling).data(), 1, 0, false)) << drop;
    }
    std::vector<uint16_t> wrap = rising;
    wrap[70] = 65535;
    wrap[71] = 0;
    try {
        GSM_AMAM_Monotonicity_Check(AmAmBlock(wrap).data(), 2, 1, true);
        FAIL() << "no exception";
    } catch (const CTRUX_Exception& e) {
        EXPECT_EQ(e.GetMessageText(),
                  "TRUX_CalDataManager::GSM_AMAM_Monotonicity_Check() - AMAM curve not monotonically increasing for -\n"
                  "band: 2\nchannel index: 1\nData Excerpt:\nDacIdx: 70   AMAM: 65535\nDacIdx: 71   AMAM: 0\n"
                  "Typically, this indicates that the predistortion waveform is lacking in dynamic range.\n");
    }
}

} // namespace
