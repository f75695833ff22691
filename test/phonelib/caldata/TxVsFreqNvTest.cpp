// Tx linearizer and Tx limit versus frequency NV through their entry points
// on an emulator-connected handle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

// Sweep records of the complete builds: Tx record (98 bytes) and its
// measurement record (422 bytes).
struct SweepRec {
    uint16_t type;
    uint8_t pa;
    uint16_t channel;
    uint8_t key;
    int32_t value;
    int16_t power;
    uint8_t extension = 0;  // fills bytes 390..421 of the measurement
};

void BuildSweep(const std::vector<SweepRec>& recs, Bytes& tx, Bytes& meas)
{
    tx.assign(recs.size() * 98, 0);
    meas.assign(recs.size() * 422, 0);
    for (size_t r = 0; r < recs.size(); ++r) {
        Put<uint16_t>(tx.data() + 98 * r, 10, recs[r].channel);
        Put<uint16_t>(tx.data() + 98 * r, 17, recs[r].type);
        tx[98 * r + 22] = recs[r].pa;
        tx[98 * r + 23] = recs[r].key;
        Put<int32_t>(tx.data() + 98 * r, 24, recs[r].value);
        Put<int16_t>(meas.data() + 422 * r, 388, recs[r].power);
        std::fill(meas.begin() + static_cast<long>(422 * r + 390), meas.begin() + static_cast<long>(422 * r + 422), recs[r].extension);
    }
}

// Calibration configuration: reference channel 100 for every PA index,
// channels 100, 200, 300; PA 1 expects keys 30 and 20 (entry keys 50 and
// 40), PA 0 key 30 (entry key 60); PA 1's type-1 list 100, 200 with upper
// bounds 150, 250, its type-3 list 300 with upper bound 350; default bound 999.
std::vector<uint16_t> Config()
{
    std::vector<uint16_t> w(628, 0xFFFF);
    for (size_t p = 0; p < 4; ++p)
        w[p] = 100;
    w[4] = 100;
    w[5] = 200;
    w[6] = 300;
    w[20 + 8 * 1 + 0] = 30;
    w[20 + 8 * 1 + 1] = 20;
    w[84 + 8 * 1 + 0] = 50;
    w[84 + 8 * 1 + 1] = 40;
    w[20] = 30;
    w[84] = 60;
    w[116 + 64 + 0] = 150;
    w[116 + 64 + 1] = 250;
    w[116 + 64 + 32] = 350;
    w[116 + 64 + 33] = 450;
    w[116 + 64 + 48] = 999;
    w[372 + 64 + 0] = 100;
    w[372 + 64 + 1] = 200;
    w[372 + 64 + 32] = 300;
    return w;
}

TEST_F(TxVsFreqNvTest, CompleteTxRxCalTablesRangesAndFrequencyCompensation)
{
    Manager().RegisterElement(40222, "TEST_TX_MULTI_LIN_DATA", 3000, 0, 1, 222, 9, 2);
    const std::vector<SweepRec> recs{
        {1, 1, 100, 10, 1000, 150}, {1, 1, 100, 5, 500, 100}, {1, 1, 200, 7, 700, 120}, {1, 1, 999, 1, 1, 1},
        {3, 1, 300, 9, 900, 90},    {1, 0xFF, 100, 2, 2, 2},  {4, 1, 100, 30, 0, 200},  {4, 1, 200, 30, 0, 230},
        {4, 1, 300, 30, 0, 175},    {4, 1, 200, 20, 0, 215},  {4, 0, 100, 30, 0, 100},  {4, 0, 200, 30, 0, 125},
        {6, 1, 200, 0, 40, 0},      {6, 0, 200, 0, 70, 0}};
    Bytes tx, meas;
    BuildSweep(recs, tx, meas);
    const std::vector<uint16_t> config = Config();
    Bytes buffer(99880 + 3985, 0xAA);
    int16_t status = -1;
    ASSERT_EQ(DLIX_DEVUD_Complete_TxRxCal(handle, 9, tx.data(), meas.data(), buffer.data(), static_cast<int32_t>(recs.size()),
                                          config.data(), &status, 2, 1),
              1)
        << LogText();
    EXPECT_EQ(status, 3);
    Bytes staged(4000);
    uint32_t length = static_cast<uint32_t>(staged.size());
    ASSERT_TRUE(Manager().GetElementPayload(staged.data(), &length, 9, 222, 2));
    EXPECT_EQ(length, 1192u + 3 * 514);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 8 + 2), 200);
    // Tables in order of first sight: PA 1 at 100 (sorted by key), at 200, its type-3 table at 300.
    const uint8_t* t0 = buffer.data() + 1192;
    EXPECT_EQ(Get<uint16_t>(t0, 0), 100);
    EXPECT_EQ(Get<uint16_t>(t0, 2), 5);
    EXPECT_EQ(Get<uint16_t>(t0, 4), 10);
    EXPECT_EQ(Get<uint16_t>(t0, 130 + 2), 150);
    EXPECT_EQ(Get<int32_t>(t0, 258), 500);
    EXPECT_EQ(Get<uint16_t>(t0, 6), 0xFFFF);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 1192 + 514 * 2), 300);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 1192 + 514 * 3), 0xFFFF);
    const uint8_t* pa1 = buffer.data() + 40 + 288;
    EXPECT_EQ(Get<uint16_t>(pa1, 144), 150);
    EXPECT_EQ(pa1[144 + 2], 0);
    EXPECT_EQ(Get<uint16_t>(pa1, 144 + 3), 250);
    EXPECT_EQ(pa1[144 + 3 + 2], 1);
    EXPECT_EQ(Get<uint16_t>(pa1, 240), 350);
    EXPECT_EQ(pa1[240 + 2], 2);
    EXPECT_EQ(pa1[192 + 2], 0xFF);  // no type-2 record
    // PA 1's entries in key order: 40 (offset 21 - 40/10 = 17 at 200), then
    // 50 (0, 3 - 4 = -1, -25/10 = -2, then -200/10 = -20).
    EXPECT_EQ(Get<uint16_t>(pa1, 16), 40);
    EXPECT_EQ(static_cast<int8_t>(pa1[1]), 17);
    EXPECT_EQ(Get<uint16_t>(pa1, 18 + 16), 50);
    EXPECT_EQ((std::vector<int8_t>{static_cast<int8_t>(pa1[18]), static_cast<int8_t>(pa1[19]), static_cast<int8_t>(pa1[20]),
                                   static_cast<int8_t>(pa1[21])}),
              (std::vector<int8_t>{0, -1, -2, -20}));
    EXPECT_EQ(Get<uint16_t>(pa1, 36 + 16), 0xFFFF);
    // PA 0: no correction (its correction records change nothing).
    const uint8_t* pa0 = buffer.data() + 40;
    EXPECT_EQ(Get<uint16_t>(pa0, 16), 60);
    EXPECT_EQ(static_cast<int8_t>(pa0[1]), 2);
    EXPECT_EQ(static_cast<int8_t>(pa0[2]), -10);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 99880), 40222);

    // A reference channel outside the channel list is refused.
    std::vector<uint16_t> bad = config;
    bad[1] = 777;
    EXPECT_NE(CalExceptionText([&] {
                  Manager().CompleteTxRxCal(9, tx.data(), meas.data(), buffer.data(), static_cast<int>(recs.size()), bad.data(), &status,
                                            2, true);
              }).find("reference channel 777 of PA index 1 is not in the channel list"),
              std::string::npos);
}

TEST_F(TxVsFreqNvTest, CompleteTxRxCalRev2TablesPerChannelAndExtensions)
{
    Manager().RegisterElement(40223, "TEST_TX_MULTI_LIN_V2_DATA", 3000, 0, 1, 223, 9, 0);
    const std::vector<SweepRec> recs{{1, 1, 100, 10, 1000, 150, 0x11}, {1, 1, 100, 5, 500, 100, 0x22}, {1, 1, 200, 7, 700, 120, 0x33},
                                     {3, 1, 300, 9, 900, 90, 0x44},    {1, 0, 100, 1, 1, 1, 0x55}};
    Bytes tx, meas;
    BuildSweep(recs, tx, meas);
    const std::vector<uint16_t> config = Config();
    Bytes buffer(166440 + 3985, 0xAA);
    int16_t status = -1, second = -1;
    ASSERT_EQ(DLIX_DEVUD_Complete_TxRxCal_Rev2(handle, 9, tx.data(), meas.data(), buffer.data(), static_cast<int32_t>(recs.size()),
                                               config.data(), &status, &second, 0, 1),
              1)
        << LogText();
    EXPECT_EQ(status, 2);
    EXPECT_EQ(second, 0);
    // Points in arrival order, the next key 0xFFFF.
    const uint8_t* t0 = buffer.data() + 2216;
    EXPECT_EQ(Get<uint16_t>(t0, 0), 100);
    EXPECT_EQ(Get<uint16_t>(t0, 2), 10);
    EXPECT_EQ(Get<uint16_t>(t0, 4), 5);
    EXPECT_EQ(Get<uint16_t>(t0, 6), 0xFFFF);
    EXPECT_EQ(Get<uint16_t>(t0, 130 + 2), 100);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 2216 + 514), 200);
    EXPECT_EQ(buffer[100904 + 31], 0x11);
    EXPECT_EQ(buffer[100904 + 32], 0x22);
    EXPECT_EQ(buffer[100904 + 2048], 0x33);
    const uint8_t* pa1 = buffer.data() + 40 + 544;
    EXPECT_EQ(Get<uint16_t>(pa1, 288 + 4), 250);
    EXPECT_EQ(pa1[288 + 4 + 2], 1);
    EXPECT_EQ(Get<uint16_t>(pa1, 416), 350);
    EXPECT_EQ(pa1[416 + 2], 0);
    EXPECT_EQ(Get<uint16_t>(pa1, 416 + 4), 450);
    EXPECT_EQ(Get<uint16_t>(pa1, 480), 999);
    EXPECT_EQ(pa1[480 + 2], 0);  // the first table seen keeps the default entry
    EXPECT_EQ(Get<uint16_t>(pa1, 16), 0xFFFF);
    Bytes record(3985);
    std::memcpy(record.data(), buffer.data() + 166440, record.size());
    EXPECT_EQ(Get<uint16_t>(record.data(), 0), 40223);
}

TEST_F(TxVsFreqNvTest, CompleteTxRxCalRev2RefusesMoreTablesThanTheExtensionAreaHolds)
{
    std::vector<uint16_t> config(628, 0xFFFF);
    std::vector<SweepRec> recs;
    for (uint16_t p = 0; p < 3; ++p)
        for (uint16_t i = 0; i < 16; ++i) {
            config[372 + 64 * p + i] = static_cast<uint16_t>(1000 + i);
            recs.push_back({1, static_cast<uint8_t>(p), static_cast<uint16_t>(1000 + i), 1, 1, 1});
        }
    Bytes tx, meas;
    BuildSweep(recs, tx, meas);
    Bytes buffer(166440 + 3985, 0xAA);
    int16_t status = -1, second = -1;
    EXPECT_TRUE(RaisesCalException([&] {
        Manager().CompleteTxRxCalRev2(9, tx.data(), meas.data(), buffer.data(), static_cast<int>(recs.size()), config.data(), &status,
                                      &second, 0, true);
    }));
    EXPECT_EQ(buffer[8], 0xAA);  // nothing was written
}

} // namespace
