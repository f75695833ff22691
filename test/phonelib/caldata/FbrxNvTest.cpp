// FBRx calibration NV through its entry points on an emulator-connected
// handle, and the byte helpers of the Tx NV generators.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixFbrxApi.h"
#include "phonelib/caldata/FbrxNV.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using txlin_record::Get;
using txlin_record::Put;

class FbrxNvTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    Bytes Payload(int nvModeId, int type, int state)
    {
        Bytes b(4000);
        uint32_t length = static_cast<uint32_t>(b.size());
        EXPECT_TRUE(Manager().GetElementPayload(b.data(), &length, nvModeId, type, state));
        b.resize(length);
        return b;
    }
};

TEST_F(FbrxNvTest, DroopForms)
{
    Manager().RegisterElement(56242, "TEST_FBRX_DROOP_V2", 1100, 0, 1, 242, 34, 0);
    Bytes input(1 + 2 * 134, 0);
    input[0] = 2;
    input[1] = 7;          // a
    input[1 + 4] = 9;      // b
    input[1 + 5] = 2;      // n
    Put<int32_t>(input.data(), 1 + 6, -5);
    Put<int32_t>(input.data(), 1 + 10, 6);
    input[1 + 134 + 5] = 0;
    Bytes out(1076 + 3985, 0xCC);
    ASSERT_EQ(DLIX_DEVUD_Generate_FBRX_DROOP_NV_V2(handle, 34, 0, 1, input.data(), out.data()), 1);
    const Bytes v2 = Payload(34, 242, 0);
    ASSERT_EQ(v2.size(), 4u + 2 * 134);
    EXPECT_EQ(Get<uint16_t>(v2.data(), 2), 2);
    EXPECT_EQ(Get<uint16_t>(v2.data(), 4), 123);
    EXPECT_EQ(v2[6], 7);
    EXPECT_EQ(v2[8], 9);
    EXPECT_EQ(Get<int32_t>(v2.data(), 10), -5);
    EXPECT_EQ(Get<int32_t>(v2.data(), 18), 0);
    EXPECT_EQ(Get<uint16_t>(out.data(), 1076), 56242);
    input[0] = 0;
    ASSERT_EQ(DLIX_DEVUD_Generate_FBRX_DROOP_NV_V2(handle, 34, 0, 1, input.data(), out.data()), 1);
    EXPECT_EQ(Payload(34, 242, 0), (Bytes{0, 0, 0, 0}));
    input[0] = 9;
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_Generate_FBRX_DROOP_NV_V2(handle, 34, 0, 0, input.data(), out.data()); }));

    // First form: the catalogue's CDMA droop item (state 6).
    Bytes first(134, 0);
    first[4] = 3;
    first[5] = 1;
    Put<int32_t>(first.data(), 6, 77);
    Bytes out1(131 + 3985, 0xCC);
    ASSERT_EQ(DLIX_DEVUD_Generate_FBRX_DROOP_NV(handle, 255, 0, 0, first.data(), out1.data(), 6), 1);
    const Bytes droop = Payload(255, 240, 6);
    ASSERT_EQ(droop.size(), 131u);
    EXPECT_EQ(droop[1], 3);
    EXPECT_EQ(Get<int32_t>(droop.data(), 3), 77);
    EXPECT_EQ(Get<int32_t>(droop.data(), 7), 0);
    EXPECT_TRUE(Manager().GetElementSpecByMeasurementType(255, 240, 6).HoldsData());
}

TEST_F(FbrxNvTest, DcValuesByGainStateAndEntryIndex)
{
    Manager().RegisterElement(56239, "TEST_FBRX_DC", 129, 0, 1, 239, 9, 1);
    Bytes input(8 + 8 * 4, 0);
    Put<int32_t>(input.data(), 0, 2);
    const uint8_t index[4] = {3, 0, 7, 0};
    for (size_t j = 0; j < 4; ++j) {
        input[4 + j] = index[j];
        Put<int32_t>(input.data(), 8 + 8 * j, static_cast<int32_t>(10 * (j + 1)));
        Put<int32_t>(input.data(), 12 + 8 * j, -static_cast<int32_t>(j + 1));
    }
    Bytes out(129 + 3985, 0xEE);
    ASSERT_EQ(DLIX_DEVUD_Generate_FBRX_DC_NV(handle, 9, 1, 4, 3, 0, input.data(), out.data()), 1);
    // Mode 3: gain state 2 and gain state 1 get the same entries; entry 0
    // is the first input with index 0, entry 3 the one with index 3.
    for (int g : {1, 2}) {
        EXPECT_EQ(Get<int32_t>(out.data(), 1 + 32 * static_cast<size_t>(g)), 20) << g;
        EXPECT_EQ(Get<int32_t>(out.data(), 1 + 32 * static_cast<size_t>(g) + 4), -2) << g;
        EXPECT_EQ(Get<int32_t>(out.data(), 1 + 32 * static_cast<size_t>(g) + 24), 10) << g;
    }
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0xEE); // gain state 0 keeps the caller's bytes
    EXPECT_EQ(Payload(9, 239, 1).size(), 129u);
}

TEST_F(FbrxNvTest, GainVersusFrequencyAndGsm)
{
    Manager().RegisterElement(56236, "TEST_FBRX_GAIN_FREQ", 200, 0, 1, 236, 172, 0);
    const uint16_t channels[2] = {300, 400};
    Bytes input = {1, 2, 0x10, 0x00};
    Bytes out(3985 + 200, 0);
    ASSERT_EQ(DLIX_DEVUD_Generate_FBRX_GAIN_FREQ_NV(handle, 172, 0, 1, 2, channels, input.data(), out.data(), 1), 1);
    const Bytes gain = Payload(172, 236, 0);
    ASSERT_EQ(gain.size(), 37u + 6);
    EXPECT_EQ(gain[0], 2);
    EXPECT_EQ(Get<uint16_t>(gain.data(), 1), static_cast<uint16_t>(CBandHelper::BandRelativeChannel(172, channels[0])));
    EXPECT_EQ(Get<uint16_t>(gain.data(), 35), 1);
    EXPECT_EQ(Get<uint16_t>(gain.data(), 37), 112);
    EXPECT_EQ(Get<int16_t>(gain.data(), 41), 16);
    EXPECT_EQ(Get<uint16_t>(out.data(), 0), 56236);
    EXPECT_EQ(CBandHelper::BandRelativeChannel(9, 10700), 10700);
    EXPECT_EQ(CBandHelper::BandRelativeChannel(172, 70000),
              70000 - static_cast<int>(CBandHelper::GetLTEBandParameters(20065).NOffsUL));
    EXPECT_EQ(CBandHelper::BandRelativeChannel(174, 70000),
              70000 - static_cast<int>(CBandHelper::GetLTEBandParameters(20070).NOffsUL));
    ASSERT_EQ(DLIX_DEVUD_Generate_FBRX_GAIN_FREQ_NV(handle, 172, 0, 0, 0, nullptr, nullptr, out.data(), 1), 1);
    EXPECT_EQ(Payload(172, 236, 0).size(), 37u);
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_Generate_FBRX_GAIN_FREQ_NV(handle, 172, 0, 0, 17, channels, nullptr, out.data(), 1); }));

    // GSM: a band argument outside 10, 11 and 18 selects mode 12.
    Manager().RegisterElement(56250, "TEST_GSM_FBRX", 200, 0, 1, 250, 12, 0);
    const int32_t gsmChannels[1] = {0x10080};
    Bytes entries(9, 0x5A);
    ASSERT_EQ(DLIX_DEVUD_Generate_GSM_FBRX_CAL_NV(handle, 250, 99, 1, gsmChannels, 1, entries.data()), 1);
    const Bytes gsm = Payload(12, 250, 0);
    ASSERT_EQ(gsm.size(), 37u + 9);
    EXPECT_EQ(Get<uint16_t>(gsm.data(), 1), 0x0080);
    EXPECT_EQ(Get<uint16_t>(gsm.data(), 33), 1);
    EXPECT_EQ(gsm[37], 0x5A);
}

TEST(FbrxHelpers, BitsRecordsAndChannelMatches)
{
    EXPECT_EQ(LowestSetBitIndex(0), 16);
    EXPECT_EQ(LowestSetBitIndex(0x0028), 3);
    std::vector<uint8_t> bytes;
    AppendU16LE(bytes, 0x1234);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x34, 0x12}));

    Bytes source(1042 + 512, 0);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i);
    Bytes out(8 + 1554, 0);
    TRUX_CalDataManager::BuildFBRxGainRecord(true, out.data(), source.data(), source.data());
    EXPECT_EQ(Get<int32_t>(out.data(), 0), 1554);
    EXPECT_EQ(Get<int32_t>(out.data(), 4), 119);
    EXPECT_EQ(Get<int16_t>(out.data(), 8), 119);
    EXPECT_EQ(out[8 + 1041], source[1041]);
    EXPECT_EQ(out[8 + 1042], source[1042]);
    TRUX_CalDataManager::BuildFBRxGainRecord(false, out.data(), source.data(), nullptr);
    EXPECT_EQ(Get<int32_t>(out.data(), 4), 102);
    EXPECT_EQ(out[8], source[0]);

    Bytes records(3 * 1692, 0);
    auto set = [&](size_t r, uint16_t count, uint16_t first, uint16_t value) {
        Put<uint16_t>(records.data() + r * 1692, 1103, count);
        Put<uint16_t>(records.data() + r * 1692, 1105, first);
        Put<uint16_t>(records.data() + r * 1692, 1107, value);
        Put<uint16_t>(records.data() + r * 1692, 1139, value);
    };
    set(0, 1, 1, 5);
    set(1, 1, 1, 7);
    set(2, 1, 1, 7);
    EXPECT_EQ(FindMatchingChannelRecord(records.data(), 2), 1);
    EXPECT_EQ(FindMatchingChannelRecord(records.data(), 1), -1);
    EXPECT_EQ(FindMatchingChannelRecord(records.data(), 0), -1);
}

} // namespace
