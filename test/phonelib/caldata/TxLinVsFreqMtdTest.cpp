// The MTD Tx-versus-frequency compensation NV through its entry point on a
// handle connected to the emulated phone.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinVsFreqMtd.h"

namespace {

namespace lvf = tx_lin_vs_freq;

template <typename T>
void Poke(std::vector<uint8_t>& b, size_t offset, T value)
{
    std::memcpy(b.data() + offset, &value, sizeof(T));
}

template <typename T>
T Peek(const std::vector<uint8_t>& b, size_t offset)
{
    T v;
    std::memcpy(&v, b.data() + offset, sizeof(T));
    return v;
}

class TxLinVsFreqMtdTest : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        m = Dlix_ResourceManager::GetCalDataManager(handle);
        ASSERT_NE(m, nullptr);
        Dlix_ResourceManager::GetDiagFtm(handle, 1)->Log().SetComponentEnable(2, true);
        measurement.assign(lvf::kMeasurementSize, 0);
        channels.assign(38, 0);
        output.assign(lvf::kOutputSize, 0xEE);
        channelList.assign(16, 999);
        // Three measured channels, reference 200; three PA-state slots.
        const uint16_t measured[] = {100, 200, 300};
        for (size_t i = 0; i < 3; ++i) {
            Poke<uint16_t>(channels, lvf::kChannelList + 2 * i, measured[i]);
            channelList[i] = measured[i];
        }
        Poke<uint32_t>(channels, lvf::kChannelCount, 3);
        Poke<uint16_t>(channels, lvf::kReferenceChannel, 200);
        Poke<uint16_t>(measurement, lvf::kSlotCount, 3);
        for (uint16_t p = 0; p < 3; ++p)
            Poke<uint16_t>(measurement, lvf::kPaStates + 2 * p, p);
        const double power[] = {0.25, 0.0, 20.0};
        for (size_t i = 0; i < 3; ++i)
            Poke<double>(measurement, lvf::kPower + 8 * (16 * 2 + i), power[i]);
        // A second measurement on slot 2 only.
        Poke<uint16_t>(measurement, lvf::kSecondFlag, 1);
        Poke<uint16_t>(measurement, lvf::kSlotFlags + 4, 1);
        const double second1[] = {1.0, 1.0, 1.0}, second2[] = {2.0, 1.25, 0.5};
        for (size_t i = 0; i < 3; ++i) {
            Poke<double>(measurement, lvf::kSecondTable1 + 8 * (16 * 2 + i), second1[i]);
            Poke<double>(measurement, lvf::kSecondTable2 + 8 * (16 * 2 + i), second2[i]);
        }
    }
    unsigned char Run(uint16_t nvMode, unsigned char channelListItem = 0)
    {
        return DLIX_DEVUD_CDMA_Tx_LinVsFreq_Results_MTD(handle, nvMode, measurement.data(), channels.data(),
                                                        channelList.data(), 10, 0, output.data(), channelListItem, 1);
    }

    TRUX_CalDataManager* m = nullptr;
    std::vector<uint8_t> measurement, channels, output;
    std::vector<uint16_t> channelList;
};

TEST_F(TxLinVsFreqMtdTest, CdmaSlotsFromTheThirdOn)
{
    m->RegisterElement(30301, "TX_VS_FREQ", 32, 1, 1, 89, 5, 2);
    m->RegisterElement(30302, "TX_VS_FREQ_2ND", 16, 1, 1, 5, 5, 2);
    ASSERT_EQ(Run(5), 1);
    // 2.5 -> 3, 0, 200 keeps its low byte; second measurement
    // (0.25 - (t2 - t1) + v) x 10: -5, 0, 207.5 -> 208.
    const size_t primary = lvf::kSlotSize * 2;
    const size_t second = lvf::kSecondSlots + lvf::kSlotSize * 2;
    const int8_t values[] = {3, 0, -56};
    const int8_t seconds[] = {-5, 0, static_cast<int8_t>(208 - 256)};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(static_cast<int8_t>(output[primary + i]), values[i]) << i;
        EXPECT_EQ(static_cast<int8_t>(output[second + i]), seconds[i]) << i;
    }
    EXPECT_EQ(output[primary + 3], 0);
    EXPECT_EQ(Peek<int32_t>(output, primary + lvf::kSlotValid), 1);
    EXPECT_EQ(Peek<int32_t>(output, second + lvf::kSlotValid), 1);
    EXPECT_EQ(Peek<uint16_t>(output, primary + lvf::kSlotBlock), 30301);
    EXPECT_EQ(Peek<uint16_t>(output, second + lvf::kSlotBlock), 30302);
    // Slots 0 and 1 stay zero.
    for (size_t k = 0; k < 2 * lvf::kSlotSize; ++k)
        ASSERT_EQ(output[k], 0) << k;
    // The element keeps 16 leading zeros (raised to 1 by the store) and the
    // full values.
    const auto& staged = m->GetElementSpecByMeasurementType(5, 89, 2).Values();
    EXPECT_EQ(staged[16], 3);
    EXPECT_EQ(staged[18], 200);
    // Channel-list entries past the count are cleared.
    EXPECT_EQ(channelList[2], 300);
    EXPECT_EQ(channelList[3], 0);
    EXPECT_EQ(channelList[15], 0);
    EXPECT_TRUE(Logged("Tx_Lin_Vs_Freq_NV_Result"));
    EXPECT_TRUE(Logged("NV_Channel Tx_0 Tx2nd_0 Tx_1 Tx2nd_1 Tx_2 Tx2nd_2 "));

    // The channel list staged as its item, its block at the end.
    m->RegisterElement(30304, "TX_CAL_CHAN_LIST", 16, 1, 1, 45, 5, 0);
    ASSERT_EQ(Run(5, 1), 1);
    EXPECT_EQ(Peek<uint16_t>(output, lvf::kChannelListBlock), 30304);
    const auto& list = m->GetElementSpecByMeasurementType(5, 45, 0).Values();
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list[0], 100);
    EXPECT_EQ(list[2], 300);

    // Two slots: nothing but the logged lists.
    Poke<uint16_t>(measurement, lvf::kSlotCount, 2);
    output.assign(lvf::kOutputSize, 0xEE);
    ASSERT_EQ(Run(5), 1);
    EXPECT_EQ(output, std::vector<uint8_t>(lvf::kOutputSize, 0));
}

TEST_F(TxLinVsFreqMtdTest, LteCollectsOneItemOfAllSlots)
{
    m->RegisterElement(30303, "LTE_TX_VS_FREQ", 64, 1, 1, 3, 34, 0);
    Poke<uint16_t>(measurement, lvf::kSecondFlag, 0);
    ASSERT_EQ(Run(34), 1);
    EXPECT_EQ(Peek<int32_t>(output, lvf::kLteValid), 1);
    EXPECT_EQ(Peek<uint16_t>(output, lvf::kLteBlock), 30303);
    const auto& staged = m->GetElementSpecByMeasurementType(34, 3, 0).Values();
    // Three slots of three channels; slot 2's values last.
    EXPECT_EQ(staged[6], 3);
    EXPECT_EQ(staged[8], 200);
    EXPECT_EQ(static_cast<int8_t>(output[lvf::kSlotSize * 2 + 2]), -56);
}

} // namespace
