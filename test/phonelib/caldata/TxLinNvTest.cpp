// Tx linearizer calibration through its entry points on a handle connected
// to the emulated phone: record intake with the HDET saturation cut, the
// power-grid linearizer and HDET items, and the channel-range linearizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/DlixTxLinApi.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using txlin_record::Get;
using txlin_record::Put;
using Points = std::vector<std::pair<double, uint16_t>>; // power, PDM

// Builds measurement records of either layout.
struct MeasurementRecord {
    explicit MeasurementRecord(bool beta) : beta(beta), bytes(beta ? txlin_record::beta::kSize : txlin_record::lin::kSize)
    {
    }
    size_t At(size_t linOffset, size_t betaOffset) const { return beta ? betaOffset : linOffset; }
    void Slot(size_t slot, uint16_t gainState, const Points& points)
    {
        for (size_t j = 0; j < points.size(); ++j) {
            Put<double>(bytes.data(), txlin_record::kPower + 8 * (slot * 512 + j), points[j].first);
            Put<uint16_t>(bytes.data(), txlin_record::kPdm + 2 * (slot * 512 + j), points[j].second);
        }
        Put<uint16_t>(bytes.data(), At(txlin_record::lin::kCounts, txlin_record::beta::kCounts) + 2 * slot,
                      static_cast<uint16_t>(points.size()));
        Put<uint16_t>(bytes.data(), At(txlin_record::lin::kGainStates, txlin_record::beta::kGainStates) + 2 * slot,
                      gainState);
        Put<uint32_t>(bytes.data(), At(txlin_record::lin::kSlotCount, txlin_record::beta::kSlotCount),
                      static_cast<uint32_t>(slot + 1));
    }
    void Hdet(uint16_t slot, const std::vector<uint16_t>& readings)
    {
        Put<uint16_t>(bytes.data(), At(txlin_record::lin::kHdetSlot, txlin_record::beta::kHdetSlot), slot);
        for (size_t j = 0; j < readings.size(); ++j)
            Put<uint16_t>(bytes.data(), At(txlin_record::lin::kHdet, txlin_record::beta::kHdet) + 2 * j, readings[j]);
    }
    bool beta;
    Bytes bytes;
};

std::vector<uint16_t> U16s(const Bytes& b, size_t at, size_t n)
{
    std::vector<uint16_t> v;
    for (size_t i = 0; i < n; ++i)
        v.push_back(Get<uint16_t>(b.data(), at + 2 * i));
    return v;
}

class TxLinNvTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager& Manager()
    {
        TRUX_CalDataManager* m = Dlix_ResourceManager::GetCalDataManager(handle);
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Items of the HDET offset and span (not in the catalogue of this build).
    void RegisterHdetItems(int nvModeId)
    {
        Manager().RegisterElement(60013, "TEST_HDET_OFF", 1, 0, 1, 13, nvModeId, 0);
        Manager().RegisterElement(60014, "TEST_HDET_SPN", 1, 0, 1, 14, nvModeId, 0);
    }
    void EnableTableLog() { Client()->Log().SetComponentEnable(2, true); }
};

// Straight lines through three measured points, chosen so no value on the
// grids lands on an integer: PDM = 180.75 + 1.25 * power, and
// PDM = 250.5 + 2.5 * power.
const Points kLine = {{99.4, 305}, {19.4, 205}, {-100.6, 55}};
const Points kSteep = {{99.8, 500}, {19.8, 300}, {-100.2, 0}};
// HDET rising 2 counts per dB from 100 at 0 dBm.
const Points kHdetPoints = {{30.0, 300}, {10.0, 200}, {0.0, 100}};
const std::vector<uint16_t> kHdet = {160, 120, 100};

TEST_F(TxLinNvTest, CdmaLinearizerOnTheDescendingGrid)
{
    EnableTableLog();
    RegisterHdetItems(5);
    MeasurementRecord rec(false);
    rec.Slot(0, 0, kLine);
    rec.Slot(1, 1, kHdetPoints);
    rec.Hdet(1, kHdet);
    rec.bytes[txlin_record::lin::kHdetFlag] = 1;
    Put<double>(rec.bytes.data(), txlin_record::lin::kHdetOffsetPower, 5.0);
    Put<double>(rec.bytes.data(), txlin_record::lin::kHdetSpanPower, 20.0);
    Bytes out(txlin_record::lin_nv::kSize, 0xCC);
    ASSERT_EQ(DLIX_DEVUD_CDMA_Tx_LinCal_Results(handle, 5, rec.bytes.data(), out.data(), 1), 1);

    // Top 115 - 73 + 6.4 = 48.4 dBm, 37 points 3.2 dB apart: PDM 241 - 4k.
    const uint8_t* block = out.data();
    EXPECT_NEAR(Get<double>(block, 38), 48.4, 1e-9);
    EXPECT_NEAR(Get<double>(block, 38 + 8 * 36), 48.4 - 36 * 3.2, 1e-9);
    std::vector<uint16_t> pdm;
    for (int k = 0; k < 37; ++k)
        pdm.push_back(static_cast<uint16_t>(241 - 4 * k));
    EXPECT_EQ(U16s(out, 334, 37), pdm);
    EXPECT_EQ(Get<uint16_t>(block, 0), 241);
    for (int k = 0; k < 36; ++k)
        EXPECT_EQ(block[2 + k], 0xFC) << k; // -4 as a byte
    EXPECT_EQ(Get<int32_t>(block, 4393), 1);
    // The staged master item: 16-bit first value, then one byte per step.
    const uint8_t* item = block + 408;
    EXPECT_EQ(Get<uint16_t>(item, 0), 367);
    EXPECT_STREQ(reinterpret_cast<const char*>(item + 2), "NV_CDMA_TX_LIN_MASTER0_I");
    EXPECT_EQ(Get<uint16_t>(item, 52), 241);
    EXPECT_EQ(item[54], 0xFC);
    EXPECT_EQ(item[180], 38);
    const TRUX_CalSpecElement& master = Manager().GetElementSpecByMeasurementType(5, 1, 0);
    EXPECT_TRUE(master.HoldsData());
    EXPECT_EQ(master.Values()[0], 241);
    // Slot 1's curve (gain state 1) goes into the second block.
    EXPECT_EQ(Get<int32_t>(out.data() + 4397, 4393), 1);
    EXPECT_EQ(Get<int32_t>(out.data() + 2 * 4397, 4393), 0);

    // HDET grid: 16 points 1.6 dB apart ending one step below g[2] = 42.0.
    EXPECT_NEAR(Get<double>(out.data(), 17620), 42.0 - 16 * 1.6, 1e-9);
    EXPECT_NEAR(Get<double>(out.data(), 17620 + 8 * 15), 42.0 - 1.6, 1e-9);
    // HDET = 100 + 2 * power: 132.8 at 16.4 dBm; 40.4 dBm extrapolates
    // along the two highest points to 180.8.
    EXPECT_EQ(Get<uint16_t>(out.data(), 17588), 132);
    EXPECT_EQ(Get<uint16_t>(out.data(), 17588 + 30), 180);
    EXPECT_EQ(Get<uint16_t>(out.data(), 17748), 139);
    // Offset at 5 dBm: 110; span at 20 dBm: 140 - 110.
    EXPECT_EQ(Get<uint16_t>(out.data(), 25878), 110);
    EXPECT_EQ(Get<uint16_t>(out.data(), 29865), 30);
    EXPECT_EQ(Get<uint16_t>(out.data(), 25880), 60013);
    EXPECT_EQ(Manager().GetElementSpecByMeasurementType(5, 14, 0).Values(), std::vector<int32_t>{30});
    // The result record was cleared first.
    EXPECT_EQ(out[21733], 0);
    EXPECT_TRUE(Logged("Tx_Gain_State_0_Measurement_Data::PDM_vs_Power(dBm)"));
    EXPECT_TRUE(Logged("Tx_Gain_State_0_Interpolation_Result::Power(dBm)_vs_PDM"));
    EXPECT_TRUE(Logged("HDET_offset_power 5 HDET_offset_value: 110"));
    EXPECT_TRUE(Logged("HDET_span 30"));
    EXPECT_TRUE(Logged("48.40   241 "));
}

TEST_F(TxLinNvTest, WcdmaAndLteGridsAndWhereTheHdetValuesGo)
{
    Manager().SetTxDynamicRange(102.4, 32.4);
    for (int mode : {9, 34}) {
        Manager().RegisterElement(60001, "TEST_TX_LIN_MASTER_0", 37, 1, 1, 1, mode, 0);
        Manager().RegisterElement(60007, "TEST_EXP_HDET_VS_AGC", 16, 1, 1, 7, mode, 0);
    }
    RegisterHdetItems(9);
    MeasurementRecord rec(false);
    rec.Slot(0, 0, kSteep);
    rec.Hdet(0, {900, 500, 0});
    rec.bytes[txlin_record::lin::kHdetFlag] = 1;
    Put<double>(rec.bytes.data(), txlin_record::lin::kHdetOffsetPower, 200.0);
    Put<double>(rec.bytes.data(), txlin_record::lin::kHdetSpanPower, 200.0);

    Bytes wcdma(txlin_record::lin_nv::kSize);
    ASSERT_EQ(DLIX_DEVUD_CDMA_Tx_LinCal_Results(handle, 9, rec.bytes.data(), wcdma.data(), 0), 1);
    // Bottom -70 dBm: grid -76.4 .. 38.8 dBm ascending; PDM 59.5 + 8k.
    const uint8_t* block = wcdma.data() + 37841;
    EXPECT_NEAR(Get<double>(block, 74), -76.4, 1e-9);
    EXPECT_NEAR(Get<double>(block, 74 + 8 * 36), 38.8, 1e-9);
    EXPECT_EQ(Get<uint16_t>(block, 0), 59);
    EXPECT_EQ(Get<uint16_t>(block, 2 * 36), 347);
    EXPECT_EQ(Get<int32_t>(block, 4355), 1);
    EXPECT_EQ(Get<uint16_t>(block, 370), 60001);
    EXPECT_FALSE(Manager().GetElementSpecByMeasurementType(9, 1, 0).HoldsData());
    // HDET grid 6.8 .. 30.8 dBm; the offset power lies above every HDET
    // point: extrapolated along the two highest points, then clamped.
    EXPECT_NEAR(Get<double>(wcdma.data(), 17620), 6.8, 1e-9);
    EXPECT_NEAR(Get<double>(wcdma.data(), 17620 + 8 * 15), 30.8, 1e-9);
    EXPECT_EQ(Get<uint16_t>(wcdma.data(), 25878), 255);
    EXPECT_EQ(Get<uint16_t>(wcdma.data(), 29865), 0);

    // LTE: offset and span land in their own fields and are not staged.
    Bytes lte(txlin_record::lin_nv::kSize);
    ASSERT_EQ(DLIX_DEVUD_CDMA_Tx_LinCal_Results(handle, 34, rec.bytes.data(), lte.data(), 1), 1);
    EXPECT_EQ(Get<uint16_t>(lte.data(), 33852), 255);
    EXPECT_EQ(Get<uint16_t>(lte.data(), 25878), 0);
    EXPECT_EQ(Get<uint16_t>(lte.data(), 25880), 0);
    EXPECT_TRUE(Manager().GetElementSpecByMeasurementType(34, 7, 0).HoldsData());
}

TEST_F(TxLinNvTest, WithoutTheHdetFlagNoLinearizerIsMade)
{
    EnableTableLog();
    RegisterHdetItems(5);
    MeasurementRecord rec(false);
    rec.Slot(0, 0, kLine);
    rec.Hdet(0, kHdet);
    Bytes out(txlin_record::lin_nv::kSize);
    ASSERT_EQ(DLIX_DEVUD_CDMA_Tx_LinCal_Results(handle, 5, rec.bytes.data(), out.data(), 1), 1);
    EXPECT_EQ(Manager().HdetColumn().values.size(), 3u);
    EXPECT_TRUE(Manager().TxLinGainStates().values.empty());
    EXPECT_EQ(Get<int32_t>(out.data(), 4393), 0);
    EXPECT_FALSE(Manager().GetElementSpecByMeasurementType(5, 1, 0).HoldsData());
    EXPECT_TRUE(Manager().GetElementSpecByMeasurementType(5, 7, 0).HoldsData());
    EXPECT_TRUE(Logged("Tx_Gain_State_0_Measurement_Data::PDM_vs_Power(dBm)"));
    EXPECT_FALSE(Logged("HDET_vs_AGC_Measurement_Data::Power(dBm)_vs_HDET"));
}

TEST_F(TxLinNvTest, RecordsOutsideTheirArraysOrModesAreRefused)
{
    Bytes out(txlin_record::lin_nv::kSize, 0xCC);
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        size_t width;
        uint16_t mode;
    };
    const Case cases[] = {
        {"five slots", txlin_record::lin::kSlotCount, 5, 4, 5},
        {"513 measurements", txlin_record::lin::kCounts, 513, 2, 5},
        {"HDET slot past the slots", txlin_record::lin::kHdetSlot, 1, 2, 5},
        {"GSM mode has no grid", txlin_record::lin::kHdetSlot, 0, 2, 10},
    };
    for (const Case& c : cases) {
        MeasurementRecord rec(false);
        rec.Slot(0, 0, kLine);
        rec.Hdet(0, kHdet);
        rec.bytes[txlin_record::lin::kHdetFlag] = 1;
        if (c.width == 4)
            Put<uint32_t>(rec.bytes.data(), c.offset, c.value);
        else
            Put<uint16_t>(rec.bytes.data(), c.offset, static_cast<uint16_t>(c.value));
        EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_CDMA_Tx_LinCal_Results(handle, c.mode, rec.bytes.data(), out.data(), 1); }))
            << c.what;
        EXPECT_EQ(out[0], 0xCC) << c.what;
    }
    // Mode 6 has no HDET items in the catalogue of this build.
    MeasurementRecord rec(false);
    rec.Slot(0, 0, kLine);
    rec.Hdet(0, kHdet);
    EXPECT_THROW(DLIX_DEVUD_CDMA_Tx_LinCal_Results(handle, 6, rec.bytes.data(), out.data(), 1), CTRUX_Exception);
    DLIX_HANDLE unknown = reinterpret_cast<DLIX_HANDLE>(static_cast<uintptr_t>(0x5A5A));
    EXPECT_EQ(DLIX_DEVUD_CDMA_Tx_LinCal_Results(unknown, 5, rec.bytes.data(), out.data(), 1), 0);
    EXPECT_EQ(DLIX_DEVUD_WCDMA_TxLinCal_Other_ChanRange(unknown, 9, 1, rec.bytes.data(), out.data(), 1), 0);
}

TEST_F(TxLinNvTest, HdetSaturationCut)
{
    struct Case {
        Points points;
        std::vector<uint16_t> hdet;
        std::vector<long long> kept;
    };
    const Case cases[] = {
        {{{30.0, 0}, {20.0, 0}, {10.0, 0}}, {120, 110, 100}, {120, 110, 100}},
        {{{30.0, 0}, {20.0, 0}, {10.0, 0}}, {105, 110, 100}, {110, 100}},
        // Exactly 24 dBm counts as reached; equal readings do not rise.
        {{{24.0, 0}, {20.0, 0}}, {110, 110}, {110}},
        {{{23.9, 0}, {20.0, 0}}, {110, 110}, {110, 110}},
    };
    for (const Case& c : cases) {
        MeasurementRecord rec(true);
        rec.Slot(0, 2, c.points);
        rec.Hdet(0, c.hdet);
        // A GSM mode is loaded and logged but gets no computation.
        ASSERT_EQ(DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results(handle, 10, rec.bytes.data(), nullptr, 0), 1);
        EXPECT_EQ(Manager().HdetColumn().values, c.kept);
        EXPECT_TRUE(Manager().LpmHdetColumn().values.empty());
        EXPECT_EQ(Manager().TxLinGainStates().values, std::vector<long long>{2});
    }
}

TEST_F(TxLinNvTest, BetaScalingEntriesSetTheScale)
{
    Manager().RegisterElement(60007, "TEST_EXP_HDET_VS_AGC", 16, 1, 1, 7, 90, 0);
    MeasurementRecord rec(true);
    rec.Slot(0, 0, kLine);
    rec.Hdet(0, {3, 2, 1});
    rec.bytes[txlin_record::beta::kNoLinearizerNv] = 1;
    Put<uint16_t>(rec.bytes.data(), txlin_record::beta::kPdmStep, 20);
    Put<uint16_t>(rec.bytes.data(), txlin_record::beta::kPdmLowStep, 10);
    Put<int32_t>(rec.bytes.data(), txlin_record::beta::kCountsPerDb, 10);
    Bytes out(txlin_record::beta_nv::kSize);
    ASSERT_EQ(DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results(handle, 90, rec.bytes.data(), out.data(), 0), 1);
    EXPECT_EQ(Manager().TxDynamicRange(), 102.4);
    Put<int32_t>(rec.bytes.data(), txlin_record::beta::kCountsPerDb, 12);
    // The second form leaves TD-SCDMA modes alone; other modes keep the
    // scale in both forms.
    ASSERT_EQ(DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results_V2(handle, 90, rec.bytes.data(), out.data(), 0, 0), 1);
    EXPECT_EQ(Manager().TxDynamicRange(), 102.4);
    ASSERT_EQ(DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results(handle, 41, rec.bytes.data(), out.data(), 0), 1);
    EXPECT_EQ(Manager().TxDynamicRange(), 102.4);
    ASSERT_EQ(DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results(handle, 90, rec.bytes.data(), out.data(), 0), 1);
    EXPECT_EQ(Manager().TxDynamicRange(), 85.3);
    EXPECT_EQ(Manager().TxMaxPower(), 28.3);
    // Compute only: the block is filled, no linearizer item is staged.
    EXPECT_EQ(Get<int32_t>(out.data(), 32920 + 8226), 1);
}

// CDMA beta scaling: 40 measurements from 20 dBm down to -40 dBm, PDM
// falling with power.
class CdmaBetaTest : public TxLinNvTest {
protected:
    MeasurementRecord Record(uint16_t entries)
    {
        Points points;
        for (int j = 0; j < 40; ++j) {
            const double power = 20.0 - j * 60.0 / 39.0;
            points.emplace_back(power, static_cast<uint16_t>(std::lround(600 + 10 * power)));
        }
        MeasurementRecord rec(true);
        rec.Slot(0, 1, points);
        rec.Hdet(0, std::vector<uint16_t>(40, 0));
        for (size_t j = 0; j < 40; ++j)
            Put<uint16_t>(rec.bytes.data(), txlin_record::beta::kHdet + 2 * j, static_cast<uint16_t>(200 - j * 4));
        uint8_t* b = rec.bytes.data();
        Put<uint16_t>(b, txlin_record::beta::kCdmaNvEntries, entries);
        Put<int32_t>(b, txlin_record::beta::kCountsPerDb, 10);
        Put<int32_t>(b, txlin_record::beta::kMaxValidHdet, 255);
        return rec;
    }
    void RegisterItems()
    {
        Manager().RegisterElement(60021, "TEST_BC0_TX_PDM_1", 64, 1, 1, 21, 5, 1);
        Manager().RegisterElement(60022, "TEST_BC0_TX_LIN_1", 64, 1, 1, 22, 5, 1);
        RegisterHdetItems(5);
    }
    static std::vector<int16_t> Powers(const Bytes& out, size_t n)
    {
        std::vector<int16_t> v;
        for (size_t k = 0; k < n; ++k)
            v.push_back(Get<int16_t>(out.data(), 4113 + 2 * k));
        return v;
    }
};

TEST_F(CdmaBetaTest, ExtrapolatesAboveAndBelowTheSweep)
{
    RegisterItems();
    MeasurementRecord rec = Record(64);
    uint8_t* b = rec.bytes.data();
    Put<double>(b, txlin_record::beta::kMaxExtrapLevel, 25.0);
    Put<double>(b, txlin_record::beta::kMinExtrapLevel, -60.0);
    b[txlin_record::beta::kMaxExtrapOn] = 1;
    b[txlin_record::beta::kMinExtrapOn] = 1;
    Bytes out(txlin_record::beta_nv::kSize);
    ASSERT_EQ(DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results(handle, 5, rec.bytes.data(), out.data(), 1), 1);
    // Descending by power: 25, 24, 23, 22, 21 above the sweep, the 40
    // measured powers, then 19 keys from -60 dBm in steps of 20/19 dB.
    const std::vector<int16_t> powers = Powers(out, 64);
    EXPECT_EQ((std::vector<int16_t>(powers.begin(), powers.begin() + 6)), (std::vector<int16_t>{25, 24, 23, 22, 21, 20}));
    EXPECT_EQ(powers[44], -40);
    EXPECT_EQ(powers[45], -41); // -41.05 dBm, truncated
    EXPECT_EQ(powers[63], -60);
    const std::vector<int32_t> staged = Manager().GetElementSpecByMeasurementType(5, 22, 1).Values();
    ASSERT_EQ(staged.size(), 64u);
    EXPECT_EQ(staged[0], 250);
    EXPECT_EQ(staged[63], static_cast<uint16_t>(-600));
    // PDM extrapolated along the two extreme measurements of each end
    // (9.75 PDM per dB there): 848.75 and 5.0, rounded.
    EXPECT_EQ(Get<uint16_t>(out.data(), 0), 849);
    EXPECT_EQ(Get<uint16_t>(out.data(), 2 * 63), 5);
    EXPECT_EQ(Get<int32_t>(out.data(), 8226), 1);
}

TEST_F(CdmaBetaTest, PadsWithoutExtrapolationAndRefusesBadInput)
{
    RegisterItems();
    MeasurementRecord rec = Record(48);
    Put<int32_t>(rec.bytes.data(), txlin_record::beta::kCdmaDirection, 1);
    Bytes out(txlin_record::beta_nv::kSize);
    ASSERT_EQ(DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results(handle, 5, rec.bytes.data(), out.data(), 1), 1);
    const std::vector<int16_t> powers = Powers(out, 48);
    EXPECT_EQ(powers[0], -40);
    EXPECT_EQ(powers[39], 20);
    EXPECT_EQ(powers[40], -3276);
    EXPECT_EQ(powers[47], -3276);
    EXPECT_EQ(Get<uint16_t>(out.data(), 2 * 47), 32767);

    for (auto [offset, value] : {std::pair<size_t, int32_t>{txlin_record::beta::kCdmaNvEntries, 50},
                                 {txlin_record::beta::kCdmaOrderKey, 2}, {txlin_record::beta::kCountsPerDb, 0}}) {
        MeasurementRecord bad = Record(48);
        if (offset == txlin_record::beta::kCdmaNvEntries)
            Put<uint16_t>(bad.bytes.data(), offset, static_cast<uint16_t>(value));
        else
            Put<int32_t>(bad.bytes.data(), offset, value);
        EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results(handle, 5, bad.bytes.data(), out.data(), 1); }))
            << offset;
    }
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results_V2(handle, 5, rec.bytes.data(), out.data(), 1, 1); }));
}

TEST_F(CdmaBetaTest, SecondChainWithThePackedLpmItem)
{
    Manager().RegisterElement(60090, "TEST_C2_TX_LIN_1", 64, 1, 1, 90, 5, 1);
    Manager().RegisterElement(60091, "TEST_C2_TX_PDM_1", 64, 1, 1, 91, 5, 1);
    for (int type : {93, 94, 95})
        Manager().RegisterElement(60000 + type, "TEST_C2_HDET", type == 93 ? 16 : 1, 1, 1, type, 5, 0);
    Manager().RegisterElement(60012, "TEST_EXP_LPM_HDET", 41, 0, 1, 12, 5, 0);
    MeasurementRecord rec = Record(48);
    uint8_t* b = rec.bytes.data();
    b[txlin_record::beta::kLpmHdetPresent] = 1;
    b[txlin_record::beta::kLpmHdetPacked] = 1;
    b[txlin_record::beta::kHdetV2] = 1; // no effect on the second chain
    for (size_t j = 0; j < 40; ++j)
        Put<uint16_t>(b, txlin_record::beta::kLpmHdet + 2 * j, static_cast<uint16_t>(100 - 2 * j));
    Put<double>(b, txlin_record::beta::kLpmHdetStartPower, -10.0);
    Put<double>(b, txlin_record::beta::kLpmHdetSecondLevel, 3.25);
    Bytes out(txlin_record::beta_nv::kSize);
    ASSERT_EQ(DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results_V2(handle, 5, rec.bytes.data(), out.data(), 1, 2), 1);
    EXPECT_TRUE(Manager().GetElementSpecByMeasurementType(5, 90, 1).HoldsData());
    EXPECT_TRUE(Manager().GetElementSpecByMeasurementType(5, 93, 0).HoldsData());
    EXPECT_TRUE(Manager().GetElementSpecByMeasurementType(5, 95, 0).HoldsData());
    EXPECT_EQ(out[111197], 1);
    EXPECT_EQ(Get<uint16_t>(out.data(), 111202), 32);
    // Packed item: 1, offset, span, second level x 10, start x 10, values.
    const std::vector<int32_t> packed = Manager().GetElementSpecByMeasurementType(5, 12, 0).Values();
    ASSERT_EQ(packed.size(), 41u);
    EXPECT_EQ(packed[0], 1);
    // (The store keeps no byte below 1, so zero high bytes read 1.)
    EXPECT_EQ(packed[5], 32);
    EXPECT_EQ(packed[7], 0x9C); // -100 as 16 bits
    EXPECT_EQ(packed[8], 0xFF);
    EXPECT_EQ(packed[9], out[111204]);
}

TEST_F(TxLinNvTest, WcdmaBetaScalingEnhancedStateAndMonotonicHdet)
{
    Manager().RegisterElement(60048, "TEST_TX_LIN_MASTER_0_ENH", 64, 1, 1, 48, 9, 0);
    Manager().RegisterElement(60049, "TEST_TX_PDM_LIN_0_ENH", 64, 1, 1, 49, 9, 0);
    Manager().RegisterElement(60007, "TEST_EXP_HDET_VS_AGC", 16, 1, 1, 7, 9, 0);
    RegisterHdetItems(9);
    MeasurementRecord rec(true);
    rec.Slot(0, 0, {{20.0, 400}, {18.0, 300}, {17.0, 250}, {15.0, 100}});
    rec.Hdet(0, {200, 190, 195, 170});
    uint8_t* b = rec.bytes.data();
    b[txlin_record::beta::kEnhanced] = 1;
    Put<uint16_t>(b, txlin_record::beta::kPdmSpan, 300);
    Put<uint16_t>(b, txlin_record::beta::kHighestPdm, 511);
    Put<uint16_t>(b, txlin_record::beta::kPdmStep, 20);
    Put<uint16_t>(b, txlin_record::beta::kPdmLowStep, 2);
    Put<int32_t>(b, txlin_record::beta::kCountsPerDb, 10);
    Put<int32_t>(b, txlin_record::beta::kMaxValidHdet, 255);
    Put<double>(b, txlin_record::beta::kHdetOffsetPower, 17.0);
    Put<double>(b, txlin_record::beta::kHdetSpanPower, 30.0);
    Bytes out(txlin_record::beta_nv::kSize);
    ASSERT_EQ(DLIX_DEVUD_CDMA_TxLinCal_BetaScaling_Results(handle, 9, rec.bytes.data(), out.data(), 1), 1);
    EXPECT_EQ(Manager().GetElementSpecByMeasurementType(9, 48, 0).Values().size(), 64u);
    EXPECT_TRUE(Manager().GetElementSpecByMeasurementType(9, 49, 0).HoldsData());
    // (17 dBm, 195) does not fall below (18 dBm, 190) and is dropped: the
    // offset at 17 dBm lies on the line from (15, 170) to (18, 190).
    EXPECT_EQ(Get<uint16_t>(out.data(), 115349), 183);
    // The span power extrapolates along the two strongest kept points: 250.
    EXPECT_EQ(Get<uint16_t>(out.data(), 119336), 250 - 183);
    EXPECT_EQ(Manager().GetElementSpecByMeasurementType(9, 13, 0).Values(), std::vector<int32_t>{183});
}

// Channel range: first PDM 100, span 300, highest 350, step 40, low step 10.
class ChanRangeTest : public TxLinNvTest {
protected:
    MeasurementRecord Record(uint16_t gainState, const Points& points)
    {
        MeasurementRecord rec(true);
        rec.Slot(0, gainState, points);
        uint8_t* b = rec.bytes.data();
        Put<uint16_t>(b, txlin_record::beta::kPdmSpan, 300);
        Put<uint16_t>(b, txlin_record::beta::kHighestPdm, 350);
        Put<uint16_t>(b, txlin_record::beta::kPdmStep, 40);
        Put<uint16_t>(b, txlin_record::beta::kPdmLowStep, 10);
        Put<int32_t>(b, txlin_record::beta::kCountsPerDb, 10);
        return rec;
    }
    void Register(int powerType, int state, int count)
    {
        Manager().RegisterElement(61000 + powerType, "TEST_CHAN_RANGE_POWER", count, 1, 1, powerType, 9, state);
        Manager().RegisterElement(61001 + powerType, "TEST_CHAN_RANGE_PDM", count, 1, 1, powerType + 1, 9, state);
    }
    std::vector<int32_t> Staged(int type, int state)
    {
        return Manager().GetElementSpecByMeasurementType(9, type, state).Values();
    }
};

// Powers: -40 dBm at PDM 100, -10 at 200, 10 at 300, 25 at 400.
const Points kRange = {{-40.0, 100}, {-10.0, 200}, {10.0, 300}, {25.0, 400}};

TEST_F(ChanRangeTest, PdmGridAndAgcValues)
{
    Register(214, 3, 32);
    MeasurementRecord rec = Record(3, kRange);
    Bytes out(txlin_record::beta_nv::kSize);
    ASSERT_EQ(DLIX_DEVUD_WCDMA_TxLinCal_Other_ChanRange(handle, 9, 1, rec.bytes.data(), out.data(), 1), 1);
    // The tenth-dB scale (bottom -70 dBm) was set from the record.
    EXPECT_EQ(Manager().TxMaxPower(), 32.4);
    // Keys 350, 310, ..., 110, then 100 down to -140; those at or below 0
    // become PDM 0. 32 keys, 18 distinct PDMs: 14 zeros pad the front.
    std::vector<int32_t> pdm(14, 0);
    std::vector<int32_t> agc(14, 0);
    for (int y = 0; y <= 100; y += 10) {
        pdm.push_back(y);
        agc.push_back(3 * y);
    }
    for (auto [y, a] : {std::pair{110, 330}, {150, 450}, {190, 570}, {230, 660}, {270, 740}, {310, 815}, {350, 875}}) {
        pdm.push_back(y);
        agc.push_back(a);
    }
    // The store keeps no value below 1.
    auto raised = [](std::vector<int32_t> v) {
        for (auto& x : v)
            x = x < 1 ? 1 : x;
        return v;
    };
    EXPECT_EQ(Staged(214, 3), raised(agc));
    EXPECT_EQ(Staged(215, 3), raised(pdm));
    // The result block lists the accepted pairs from position 0.
    const uint8_t* block = out.data() + 32920;
    EXPECT_EQ(U16s(out, 32920 + 4113, 3), (std::vector<uint16_t>{0, 30, 60}));
    EXPECT_EQ(Get<uint16_t>(block, 2 * 17), 350);
    EXPECT_EQ(Get<uint16_t>(block, 4113 + 2 * 17), 875);
    EXPECT_EQ(Get<int32_t>(block, 8226), 1);
    EXPECT_EQ(Get<uint16_t>(block, 4241), 61214);
    EXPECT_EQ(Get<uint16_t>(block, 128), 61215);
    EXPECT_TRUE(Manager().HdetColumn().values.empty());
}

TEST_F(ChanRangeTest, LowPdmAndMonotonicRules)
{
    Register(214, 1, 32);
    MeasurementRecord rec = Record(1, kRange);
    rec.bytes[txlin_record::beta::kLowPdmPad] = 1;
    Bytes out(txlin_record::beta_nv::kSize);
    ASSERT_EQ(DLIX_DEVUD_WCDMA_TxLinCal_Other_ChanRange(handle, 9, 1, rec.bytes.data(), out.data(), 1), 1);
    // Nothing below the lowest measured PDM 100: padded with PDM 100 and
    // its AGC value 300.
    std::vector<int32_t> pdm(24, 100);
    std::vector<int32_t> agc(24, 300);
    for (auto [y, a] : {std::pair{100, 300}, {110, 330}, {150, 450}, {190, 570}, {230, 660}, {270, 740}, {310, 815},
                        {350, 875}}) {
        pdm.push_back(y);
        agc.push_back(a);
    }
    EXPECT_EQ(Staged(215, 1), pdm);
    EXPECT_EQ(Staged(214, 1), agc);
    // The first pair was refused: the block starts at position 1.
    EXPECT_EQ(Get<uint16_t>(out.data() + 32920, 0), 0);
    EXPECT_EQ(Get<uint16_t>(out.data() + 32920, 2), 100);

    // A dip at PDM 350 (5 dBm after 9 dBm at 310) is dropped by the
    // monotonic rule and replaced by one more pad entry.
    MeasurementRecord dip = Record(1, {{-40.0, 100}, {-10.0, 200}, {10.0, 300}, {5.0, 350}, {25.0, 400}});
    dip.bytes[txlin_record::beta::kMonotonic] = 1;
    ASSERT_EQ(DLIX_DEVUD_WCDMA_TxLinCal_Other_ChanRange(handle, 9, 1, dip.bytes.data(), out.data(), 1), 1);
    const std::vector<int32_t> staged = Staged(215, 1);
    EXPECT_EQ(staged.back(), 310);
    EXPECT_EQ(Staged(214, 1).back(), 790);
    // 15 pad entries and PDM 0, all raised to 1 by the store.
    EXPECT_EQ(std::count(staged.begin(), staged.end(), 1), 16);

    // Every power at the range bottom: no PDM qualifies for the padding.
    MeasurementRecord flat = Record(1, {{-80.0, 100}, {-90.0, 200}});
    flat.bytes[txlin_record::beta::kLowPdmPad] = 1;
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_WCDMA_TxLinCal_Other_ChanRange(handle, 9, 1, flat.bytes.data(), out.data(), 1); }));
}

TEST_F(ChanRangeTest, ItemsByRangeAndEnhancedState)
{
    struct Case {
        int range;
        uint16_t gainState;
        bool enhanced;
        int powerType; // 0: nothing staged
        int state;
        size_t count;
    };
    const Case cases[] = {
        {1, 0, true, 216, 0, 64}, {1, 2, true, 214, 2, 32}, {2, 0, true, 220, 0, 64},
        {2, 0, false, 218, 0, 32}, {2, 1, false, 218, 1, 32}, {3, 1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
        if (c.powerType != 0)
            Register(c.powerType, c.state, static_cast<int>(c.count));
        MeasurementRecord rec = Record(c.gainState, kRange);
        rec.bytes[txlin_record::beta::kEnhanced] = c.enhanced ? 1 : 0;
        Bytes out(txlin_record::beta_nv::kSize);
        ASSERT_EQ(DLIX_DEVUD_WCDMA_TxLinCal_Other_ChanRange(handle, 9, c.range, rec.bytes.data(), out.data(), 1), 1);
        EXPECT_EQ(Get<int32_t>(out.data() + 32920, 8226), 1);
        if (c.powerType == 0) {
            EXPECT_EQ(Get<uint16_t>(out.data() + 32920, 4241), 0);
            continue;
        }
        EXPECT_EQ(Staged(c.powerType, c.state).size(), c.count) << c.powerType;
        EXPECT_TRUE(Manager().GetElementSpecByMeasurementType(9, c.powerType + 1, c.state).HoldsData());
        EXPECT_EQ(Get<uint16_t>(out.data() + 32920, 4241), 61000 + c.powerType);
    }
}

} // namespace
