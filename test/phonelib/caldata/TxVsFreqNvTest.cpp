// Tx linearizer and Tx limit versus frequency NV through their entry points
// on an emulator-connected handle.
#include <gtest/gtest.h>

#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixTxVsFreqApi.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using txlin_record::Get;
using txlin_record::Put;

Bytes ChannelRecord(std::vector<uint16_t> channels, uint16_t reference)
{
    Bytes r(38, 0);
    for (size_t i = 0; i < channels.size(); ++i)
        Put<uint16_t>(r.data(), 2 * i, channels[i]);
    Put<int32_t>(r.data(), 32, static_cast<int32_t>(channels.size()));
    Put<uint16_t>(r.data(), 36, reference);
    return r;
}

class TxVsFreqNvTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    std::vector<int32_t> Staged(int nvModeId, int type, int state)
    {
        return Manager().GetElementSpecByMeasurementType(nvModeId, type, state).Values();
    }
    // Reference sweep 30, 25, 20, 15 dBm with HDET 200, 150, 100, 50 (10 per dB).
    static Bytes LimitRecord()
    {
        Bytes m(14788, 0);
        for (size_t k = 0; k < 4; ++k) {
            Put<int32_t>(m.data(), 4544 + 4 * k, static_cast<int32_t>(200 - 50 * k));
            Put<double>(m.data(), 6592 + 8 * k, 30.0 - 5.0 * static_cast<double>(k));
        }
        Put<int32_t>(m.data(), 14784, 4);
        // Channel j: points at 26 and 23.8 dBm; HDET 130, 140, 152 at 23.8.
        const uint32_t hdet[3] = {130, 140, 152};
        for (size_t j = 0; j < 3; ++j) {
            Put<int32_t>(m.data(), 4480 + 4 * j, 2);
            Put<double>(m.data(), 640 + 160 * j, 26.0);
            Put<double>(m.data(), 640 + 160 * j + 8, 23.8);
            Put<uint32_t>(m.data(), 3200 + 80 * j, 999);
            Put<uint32_t>(m.data(), 3200 + 80 * j + 4, hdet[j]);
            Put<int16_t>(m.data(), 40 * j + 2, static_cast<int16_t>(300 + j));
        }
        return m;
    }
};

TEST_F(TxVsFreqNvTest, LimitOffsetsFromTheReferenceSweep)
{
    Client()->Log().SetComponentEnable(2, true);
    const Bytes channels = ChannelRecord({100, 400, 700}, 400);
    const std::vector<uint16_t> nv = {100, 400, 700, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes result(4193, 0xCC);
    ASSERT_EQ(DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results(handle, 5, 24.0, LimitRecord().data(), channels.data(), nv.data(),
                                                   result.data(), 1),
              1);
    // HDET at 24 dBm: reference 140; channels 132, 142, 154; 10 counts per
    // dB and 10 HDET per dB: offsets -8, 2, 14, less the reference channel's.
    EXPECT_EQ(static_cast<int8_t>(result[0]), -10);
    EXPECT_EQ(static_cast<int8_t>(result[1]), 0);
    EXPECT_EQ(static_cast<int8_t>(result[2]), 12);
    EXPECT_DOUBLE_EQ(Get<double>(result.data(), 16), 23.8);
    EXPECT_EQ(Get<uint16_t>(result.data(), 144 + 4), 302);
    EXPECT_EQ(Get<uint16_t>(result.data(), 176 + 4), 154);
    EXPECT_EQ(Get<uint16_t>(result.data(), 208), 138);
    EXPECT_EQ(Staged(5, 18, 0)[2], 12);
    EXPECT_TRUE(Logged("Desired Max Power (dBm) 24.000 Ref Ch HDET at max power 140.000"));
    // The measurements are filed into the limit stores, the PDMs logged as integers.
    TRUX_CalDataManager& m = *Dlix_ResourceManager::GetCalDataManager(handle);
    EXPECT_EQ(m.TxLimVsFreqStore(1).values, (std::vector<double>{100, 400, 700}));
    EXPECT_EQ(m.TxLimVsFreqStore(2).values.size(), 3u);
    EXPECT_TRUE(Logged("100_PDM 100_Power 100_HDET 400_PDM"));
    EXPECT_TRUE(Logged("  300 23.80 130.00 "));

    // No bracket of the maximum power: logged, nothing computed.
    Bytes empty(4193, 0xCC);
    ASSERT_EQ(DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results(handle, 5, 40.0, LimitRecord().data(), channels.data(), nv.data(),
                                                   empty.data(), 1),
              1);
    EXPECT_EQ(empty, Bytes(4193, 0));
    EXPECT_TRUE(Logged("Max power can't be found in ref ch measurement.  No NV values will be generated."));
    // A flat bracket has no slope.
    Bytes flat = LimitRecord();
    Put<int32_t>(flat.data(), 4544 + 8, 150);
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results(handle, 5, 24.0, flat.data(), channels.data(), nv.data(),
                                                      result.data(), 1); }));
}

TEST_F(TxVsFreqNvTest, LinearizerOffsetsWithTheSecondMeasurement)
{
    Manager().RegisterElement(40003, "TEST_TX_COMP0", 16, 0, 1, 3, 9, 0);
    Manager().RegisterElement(40005, "TEST_TX_COMP_SECONDARY0", 16, 0, 1, 5, 9, 0);
    Manager().RegisterElement(40006, "TEST_TX_COMP_SEC_PDM_LIST", 4, 1, 1, 6, 9, 0);
    Bytes m(1565, 0);
    const double powers[3] = {20.5, 20.0, 19.2};
    const double second[3] = {10.0, 10.0, 10.0};
    const double next[3] = {11.0, 11.2, 11.0};
    for (size_t i = 0; i < 3; ++i) {
        Put<double>(m.data(), 8 * i, powers[i]);
        Put<double>(m.data(), 540 + 8 * i, second[i]);
        Put<double>(m.data(), 1052 + 8 * i, next[i]);
    }
    Put<uint16_t>(m.data(), 520, 1);
    Put<uint16_t>(m.data(), 522, 1);
    Put<uint16_t>(m.data(), 524, 1);
    Put<uint16_t>(m.data(), 532, 333);
    const Bytes channels = ChannelRecord({9612, 9750, 9888}, 9750);
    std::vector<uint16_t> nv = {9612, 9750, 9888, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    Bytes result(40142, 0xCC);
    ASSERT_EQ(DLIX_DEVUD_CDMA_Tx_LinVsFreq_Results(handle, 9, m.data(), channels.data(), nv.data(), 10, 0,
                                                   result.data(), 0, 1),
                  1);
    EXPECT_EQ(m[1564], 1);
    EXPECT_EQ(nv[3], 0);
    // (P - P_ref) x 10: 5, 0, -8; with the correction (D_ref 1.2 less the
    // channel's next - second): 5 + 2, 0, -8 + 2.
    EXPECT_EQ(static_cast<int8_t>(result[0]), 5);
    EXPECT_EQ(static_cast<int8_t>(result[2]), -8);
    EXPECT_EQ(static_cast<int8_t>(result[16020]), 7);
    EXPECT_EQ(static_cast<int8_t>(result[16020 + 2]), -6);
    EXPECT_EQ(Get<int32_t>(result.data(), 16), 1);
    EXPECT_EQ(Staged(9, 3, 0)[0], 5);
    EXPECT_EQ(Staged(9, 6, 0), (std::vector<int32_t>{333, 1, 1, 1}));

    // A GSM mode stages zeros (kept as 1 by the store).
    Manager().RegisterElement(40010, "TEST_GSM_TX_COMP", 16, 0, 1, 3, 10, 0);
    Put<uint16_t>(m.data(), 522, 0);
    ASSERT_EQ(DLIX_DEVUD_CDMA_Tx_LinVsFreq_Results(handle, 10, m.data(), channels.data(), nv.data(), 10, 0,
                                                   result.data(), 0, 1),
              1);
    EXPECT_EQ(result[0], 0);
    EXPECT_EQ(Staged(10, 3, 0), std::vector<int32_t>(16, 1));
}

TEST_F(TxVsFreqNvTest, MultiLinearizerTablesSortedByKey)
{
    Manager().RegisterElement(40222, "TEST_TX_MULTI_LIN_DATA", 3000, 0, 1, 222, 9, 0);
    struct Rec {
        uint16_t type;
        uint8_t pa, key;
        int32_t value;
        uint16_t power;
    };
    const Rec recs[] = {{1, 0, 5, 50, 500}, {1, 0, 3, 30, 300}, {1, 0, 5, 55, 550}, {2, 1, 0, 0, 0},
                        {7, 3, 1, 1, 1},    {1, 2, 1, 10, 100}};
    Bytes tx(sizeof(recs) / sizeof(recs[0]) * 98, 0);
    Bytes meas(sizeof(recs) / sizeof(recs[0]) * 422, 0);
    for (size_t r = 0; r < sizeof(recs) / sizeof(recs[0]); ++r) {
        Put<uint16_t>(tx.data() + 98 * r, 10, 9750);
        Put<uint16_t>(tx.data() + 98 * r, 17, recs[r].type);
        tx[98 * r + 22] = recs[r].pa;
        tx[98 * r + 23] = recs[r].key;
        Put<int32_t>(tx.data() + 98 * r, 24, recs[r].value);
        Put<uint16_t>(meas.data() + 422 * r, 388, recs[r].power);
    }
    std::vector<int32_t> values(16, -2);
    std::vector<int32_t> channels(16, 0);
    channels[0] = 0x10000 + 9750;
    Bytes buffer(99880 + 3985, 0xAA);
    ASSERT_EQ(DLIX_DEVUD_Complete_V2_V3_TxRxCal(handle, 9, tx.data(), meas.data(), buffer.data(), 6, values.data(),
                                                channels.data(), 1, 0),
              1);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 8), 9750);
    // Three tables: PA 0's, PA 1's (from its type-2 record, no points), PA 2's.
    Bytes staged(4000);
    uint32_t length = static_cast<uint32_t>(staged.size());
    ASSERT_TRUE(Manager().GetElementPayload(staged.data(), &length, 9, 222, 0));
    EXPECT_EQ(length, 2734u);
    const uint8_t* table0 = buffer.data() + 1192;
    EXPECT_EQ(Get<uint16_t>(table0, 2), 3);
    EXPECT_EQ(Get<uint16_t>(table0, 4), 5);
    EXPECT_EQ(Get<uint16_t>(table0, 130 + 2), 550);
    EXPECT_EQ(Get<int32_t>(table0, 258 + 4), 55);
    EXPECT_EQ(Get<uint16_t>(table0, 6), 0xFFFF);
    EXPECT_EQ(Get<uint16_t>(table0, 130 + 4), 0x7FFF);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 1192 + 3 * 514), 0xFFFF);
    // PA 0: ranges of table 0 up to channel 30000; PA 1's range has no
    // linearizer table; PA 2 uses table 2. PA 0's compensation entry holds
    // the given values with key 0x0080.
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 40 + 144), 30000);
    EXPECT_EQ(buffer[40 + 144 + 2], 0);
    EXPECT_EQ(buffer[40 + 288 + 144 + 2], 0xFF);
    EXPECT_EQ(buffer[40 + 2 * 288 + 192 + 2], 2);
    EXPECT_EQ(buffer[40], 0xFE);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 40 + 16), 0x0080);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 40 + 288 + 16), 0xFFFF);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 99880), 40222);
}

} // namespace
