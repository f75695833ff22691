// The HDET, limit-versus-frequency, XPT delay, pin-calibration and FBRx
// items of an ESC Tx NV run on a handle connected to the emulated phone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "CalExceptionCapture.h"
#include "escsweep/EscSweepBuilder.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/EscTxNvApi.h"
#include "phonelib/caldata/EscTxNvRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

namespace {

using escsweep::TxSegment;
namespace hp = esc_tx_nv::hdet_params;
namespace hr = esc_tx_nv::hdet_result;

constexpr uint16_t kItemsMode = 34;

template <typename T>
T At(const std::vector<uint8_t>& b, size_t offset)
{
    T v;
    std::memcpy(&v, b.data() + offset, sizeof(T));
    return v;
}

template <typename T>
void Put(std::vector<uint8_t>& b, size_t offset, T value)
{
    std::memcpy(b.data() + offset, &value, sizeof(T));
}

TxSegment FreqComp(int32_t channel)
{
    TxSegment s;
    s.sweepType = 4;
    s.txConfig = 4;
    s.channels = {channel};
    s.paState = 0;
    s.rgi = 20;
    s.power = 200.0;
    return s;
}

// One measured linearizer row of PA state 0: power in dB10, HDET and LPM
// HDET readings.
TxSegment HdetRow(int powerDb10, uint16_t hdet, uint16_t lpm = 0)
{
    TxSegment s;
    s.sweepType = 1;
    s.txConfig = 0;
    s.channels = {18300};
    s.paState = 0;
    s.rgi = static_cast<uint8_t>(powerDb10 / 4);
    s.power = powerDb10;
    s.hdet = hdet;
    s.lpmHdet = lpm;
    return s;
}

class EscTxItemsTest : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        m = Dlix_ResourceManager::GetCalDataManager(handle);
        ASSERT_NE(m, nullptr);
        Dlix_ResourceManager::GetDiagFtm(handle, 1)->Log().SetComponentEnable(2, true);
        params.assign(hp::kSize, 0);
        hdetResult.assign(hr::kSize, 0);
        limResult.assign(esc_tx_nv::lim_result::kSize, 0);
        const struct {
            int id, count, type, mt;
        } items[] = {{30001, 16, 1, 7},  {30002, 16, 1, 8},   {30003, 41, 0, 12},  {30004, 16, 1, 18},
                     {30005, 225, 0, 234}, {30006, 97, 0, 235}, {30007, 256, 0, 237}, {30008, 70, 0, 243},
                     {30009, 512, 0, 236}, {30010, 129, 0, 239}};
        for (const auto& i : items)
            m->RegisterElement(i.id, "ITEM_" + std::to_string(i.mt), i.count, i.type, 1, i.mt, kItemsMode, 0);
    }

    void Run(const std::vector<TxSegment>& segments, int32_t reference)
    {
        records = escsweep::Build(segments);
        result.assign(esc_tx_nv::kResultSize, 0);
        EXPECT_EQ(DLIX_DEVUD_Generate_ESC_Tx_NV(handle, kItemsMode, 0, static_cast<uint16_t>(records.size()), reference,
                                                18599, params.data(), hdetResult.data(), limResult.data(),
                                                records.data(), result.data(), 1),
                  1);
    }
    uint16_t BlockId(const uint8_t* block) const
    {
        uint16_t id = 0;
        std::memcpy(&id, block, 2);
        return id;
    }

    TRUX_CalDataManager* m = nullptr;
    std::vector<uint8_t> params, hdetResult, limResult, result;
    std::vector<ESCSweepRecord> records;
};

// Measured points 1.6 dB apart, half a grid step off the HDET grid
// (6.8 + 1.6 k dBm): powers 31.6 down to 6.0 dBm, HDET 21 j + 100, LPM HDET
// 33 j + 1000. A rising first point and a point out of order are dropped.
std::vector<TxSegment> GridRun()
{
    std::vector<TxSegment> run{FreqComp(18300), HdetRow(100, 50)};
    for (int j = 16; j >= 0; --j) {
        run.push_back(HdetRow(60 + 16 * j, static_cast<uint16_t>(21 * j + 100), static_cast<uint16_t>(33 * j + 1000)));
        if (j == 9)
            run.push_back(HdetRow(210, 500, 5000));
    }
    return run;
}

TEST_F(EscTxItemsTest, HdetAndLpmTablesOffsetsAndSpans)
{
    params[hp::kHdetEnabled] = 1;
    params[hp::kHdetPaState] = 0;
    params[hp::kLpmEnabled] = 1;
    params[hp::kLpmExtended] = 1;
    Put<double>(params, hp::kHdetOffsetPower, 15.0);
    Put<double>(params, hp::kHdetSpanPower, 25.0);
    Put<double>(params, hp::kLpmOffsetPower, 6.0);
    Put<double>(params, hp::kLpmSpanPower, 7.6);
    Put<double>(params, hp::kLpmReferencePower, 12.5);
    Put<double>(params, hp::kLpmStartPower, 3.5);
    Put<int32_t>(params, hp::kHdetLimit, 4095);
    Run(GridRun(), 18300);

    // HDET grid 6.8 .. 30.8 dBm (range 102.4 dB, top 32.4 dBm).
    for (size_t k = 0; k < 16; ++k) {
        EXPECT_EQ(At<int16_t>(hdetResult, hr::kHdetValues + 2 * k), 21 * static_cast<int>(k) + 110) << k;
        EXPECT_NEAR(At<double>(hdetResult, hr::kHdetPowers + 8 * k), 6.8 + 1.6 * static_cast<double>(k), 1e-9);
        // LPM grid -3.1 .. 20.9 dBm, extrapolated below 6.0 dBm.
        EXPECT_EQ(At<int16_t>(hdetResult, hr::kExtValues + 2 * k), 33 * static_cast<int>(k) + 812) << k;
        EXPECT_NEAR(At<double>(hdetResult, hr::kExtPowers + 8 * k), -3.1 + 1.6 * static_cast<double>(k), 1e-9);
    }
    EXPECT_EQ(At<int16_t>(hdetResult, hr::kOffset), 218);
    EXPECT_EQ(At<int16_t>(hdetResult, hr::kSpan), 349 - 218);
    EXPECT_EQ(At<int16_t>(hdetResult, hr::kLteOffset), 218);
    EXPECT_EQ(At<int16_t>(hdetResult, hr::kLteSpan), 349 - 218);
    EXPECT_EQ(hdetResult[hr::kExt], 1);
    EXPECT_EQ(At<int16_t>(hdetResult, hr::kExtOffset), 1000);
    EXPECT_EQ(At<int16_t>(hdetResult, hr::kExtSpan), 33);
    EXPECT_EQ(At<int16_t>(hdetResult, hr::kExtReference), 12);
    // The plain LPM section stays untouched with the extended item.
    EXPECT_EQ(At<int16_t>(hdetResult, hr::kLpmValues), 0);

    EXPECT_EQ(BlockId(hdetResult.data() + hr::kHdetBlock), 30001);
    EXPECT_EQ(BlockId(hdetResult.data() + hr::kExtBlock), 30003);
    const auto& ext = m->GetElementSpecByMeasurementType(kItemsMode, 12, 0).Values();
    const std::vector<int32_t> head = {1, 1000 & 0xFF, 1000 >> 8, 33, 1, 125, 1, 35, 1, 812 & 0xFF, 812 >> 8};
    ASSERT_GE(ext.size(), head.size());
    for (size_t k = 0; k < head.size(); ++k)
        EXPECT_EQ(ext[k], head[k]) << k;  // zero bytes are raised to 1 by the store
    EXPECT_TRUE(Logged("Measurement Data::Power vs HDET"));
    EXPECT_TRUE(Logged("HDET_offset_power 15 HDET_offset_value: 218"));
    EXPECT_TRUE(Logged("HDET_span 131"));
    EXPECT_TRUE(Logged("LPM_HDET_span 33"));
    EXPECT_FALSE(Logged("WARNING :: Skipped"));
}

TEST_F(EscTxItemsTest, HdetLimitClamps)
{
    params[hp::kHdetEnabled] = 1;
    struct Case {
        int32_t limit;
        int expectFirst, expectLast;
    } const cases[] = {{255, 110, 255}, {-300, 0, 0}};
    for (const Case& c : cases) {
        Put<int32_t>(params, hp::kHdetLimit, c.limit);
        Run(GridRun(), 18300);
        EXPECT_EQ(At<int16_t>(hdetResult, hr::kHdetValues), c.expectFirst) << c.limit;
        EXPECT_EQ(At<int16_t>(hdetResult, hr::kHdetValues + 30), c.expectLast) << c.limit;
    }
}

TEST_F(EscTxItemsTest, SkipsWithoutEligibleRecords)
{
    params[hp::kHdetEnabled] = 1;
    params[hp::kLpmEnabled] = 1;
    params[hp::kHdetPaState] = 3;  // no record of PA state 3
    Run(GridRun(), 18300);
    for (const char* line : {"WARNING :: Skipped HDET vs. AGC NV Generation",
                             "WARNING :: Skipped LPM HDET vs. AGC NV Generation",
                             "WARNING :: Skipped HDET Offset NV Generation", "WARNING :: Skipped HDET Span NV Generation",
                             "WARNING :: Skipped LPM HDET Offset NV Generation",
                             "WARNING :: Skipped LPM HDET Span NV Generation"})
        EXPECT_TRUE(Logged(line)) << line;
    // The HDET item is still stored, empty.
    EXPECT_EQ(BlockId(hdetResult.data() + hr::kHdetBlock), 30001);
    EXPECT_EQ(At<int16_t>(hdetResult, hr::kHdetValues), 0);
}

TEST_F(EscTxItemsTest, LimitVersusFrequencyRoundsHalvesAwayFromZero)
{
    params[hp::kHdetEnabled] = 1;
    Put<int32_t>(params, hp::kHdetLimit, 4095);
    // HDET 4 P + 20 over 30 .. 4 dBm: one count is 0.25 dB.
    std::vector<TxSegment> run{FreqComp(18000), FreqComp(18300), FreqComp(18600), FreqComp(18900)};
    for (int p = 30; p >= 4; p -= 2)
        run.push_back(HdetRow(10 * p, static_cast<uint16_t>(4 * p + 20)));
    auto limit = [](int32_t channel, uint16_t hdet) {
        TxSegment s = HdetRow(140, hdet);
        s.txConfig = 5;
        s.channels = {channel};
        s.paState = 1;
        return s;
    };
    run.push_back(limit(18000, 77));    // 14.25 dBm read, 14.0 measured: +2.5 -> 3
    run.push_back(limit(18300, 10));    // replaced by the next record of the channel
    run.push_back(limit(18300, 76));    // reference: 0
    run.push_back(limit(18600, 75));    // -2.5 -> -3
    run.push_back(limit(18900, 156));   // 34 dBm read: +200 -> int8 -56
    Run(run, 18300);
    const int8_t expect[] = {3, 0, -3, -56};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<int8_t>(limResult[i]), expect[i]) << i;
    EXPECT_EQ(limResult[4], 0);
    EXPECT_EQ(BlockId(limResult.data() + esc_tx_nv::lim_result::kBlock), 30004);
    EXPECT_EQ(m->GetElementSpecByMeasurementType(kItemsMode, 18, 0).Values()[3], 200);
}

TEST_F(EscTxItemsTest, LteXptDelayCountFlags)
{
    auto delay = [](int32_t code, uint16_t channel, int32_t base) {
        TxSegment s;
        s.sweepType = 9;
        s.segmentKind = 6;
        s.results = 0;  // collected whatever the result byte
        s.bandwidthCode = code;
        s.delay.channel = channel;
        s.delay.base = base;
        s.delay.offsets[0] = 1;
        s.delay.offsets[1] = 2;
        s.delay.offsets[2] = 3;
        return s;
    };
    // Slot 0 of each run: both codes share it; the code-5 record keeps the
    // second delay of the code-3 record and writes its own third.
    struct Case {
        std::vector<int32_t> codes;
        uint8_t countByte;
        int32_t first, second, third;
    } const cases[] = {{{3, 3}, 0x82, 201, 202, 203}, {{3, 5}, 0x41, 301, 202, 303}, {{5}, 0x01, 201, 202, 203}};
    for (const Case& c : cases) {
        std::vector<TxSegment> run{FreqComp(18300)};
        int32_t base = 100;
        for (int32_t code : c.codes)
            run.push_back(delay(code, 18300, base += 100));
        Run(run, 18300);
        const size_t p = esc_tx_nv::kLteDelay;
        EXPECT_EQ(result[p], c.countByte) << c.codes.size();
        EXPECT_EQ(At<uint16_t>(result, p + 1), 18300);
        EXPECT_EQ(At<int32_t>(result, p + 33), c.first);
        EXPECT_EQ(At<int32_t>(result, p + 97), c.second);
        EXPECT_EQ(At<int32_t>(result, p + 161), c.third);
        EXPECT_EQ(BlockId(result.data() + esc_tx_nv::kLteDelayBlock), 30005);
    }
}

TEST_F(EscTxItemsTest, PinCompensationAndPeakCompression)
{
    auto pin = [](uint8_t pa, uint8_t mask, int32_t channel, uint16_t value, int32_t peak) {
        TxSegment s;
        s.sweepType = 15;
        s.segmentKind = 9;
        s.pin = {pa, mask, channel, value, peak, 18300};
        return s;
    };
    std::vector<TxSegment> run{FreqComp(18300),           pin(1, 0, 18000, 500, 0), pin(1, 0, 18300, 520, 0),
                               pin(1, 0, 18600, 530, 0),  pin(2, 3, 18600, 600, 7), pin(2, 3, 18300, 610, 9)};
    Run(run, 18300);
    auto cell = [&](size_t row, size_t column) {
        return At<int16_t>(result, esc_tx_nv::kPinComp + 2 * (16 * row + column));
    };
    EXPECT_EQ(cell(1, 0), 20);
    EXPECT_EQ(cell(1, 1), 0);
    EXPECT_EQ(cell(1, 2), -10);
    EXPECT_EQ(cell(1, 3), 0x7FFF);
    EXPECT_EQ(cell(2, 0), 10);
    EXPECT_EQ(cell(2, 1), 0);
    EXPECT_EQ(cell(0, 0), 0x7FFF);
    EXPECT_EQ(At<int32_t>(result, esc_tx_nv::kPinFlags), 3);
    EXPECT_EQ(At<int32_t>(result, esc_tx_nv::kPinChannelCount), 3);
    EXPECT_EQ(At<uint16_t>(result, esc_tx_nv::kPinChannels), 18000);
    EXPECT_EQ(At<uint16_t>(result, esc_tx_nv::kPinChannels + 4), 18600);
    const size_t peak = esc_tx_nv::kPeakComp;
    EXPECT_EQ(At<int32_t>(result, peak + 2), 7405569);
    EXPECT_EQ(At<int32_t>(result, peak + 6), 9);  // 18300 first in channel order
    EXPECT_EQ(At<int32_t>(result, peak + 10), 7);
    EXPECT_EQ(At<int32_t>(result, peak + 14), 1000);
    EXPECT_EQ(At<int32_t>(result, peak + 66), 1000);
    EXPECT_EQ(BlockId(result.data() + esc_tx_nv::kPinCompBlock), 30007);
    EXPECT_EQ(BlockId(result.data() + esc_tx_nv::kPeakCompBlock), 30008);

    // A PA state without a row and a seventeenth value are refused.
    EXPECT_EQ(CalExceptionText([&] { Run({FreqComp(18300), pin(8, 0, 18300, 1, 0)}, 18300); }),
              "Pin calibration PA state 8 has no row in the 8-row pin compensation item.");
    std::vector<TxSegment> many{FreqComp(18300)};
    for (int i = 0; i < 17; ++i)
        many.push_back(pin(0, 0, 18300, 1, 0));
    EXPECT_EQ(CalExceptionText([&] { Run(many, 18300); }),
              "Pin calibration values of PA state 0 exceed the 16 columns of the pin compensation item.");
}

TEST_F(EscTxItemsTest, FbrxGainAndDc)
{
    TxSegment gain;
    gain.sweepType = 100;
    gain.channels = {18000};
    gain.actionFlags = 0x8;
    gain.power = 123.9;
    gain.fbrx.mode = 1;
    gain.fbrx.gainState = 2;
    gain.fbrx.gain = 1234;
    gain.fbrx.valueA = 5;
    gain.fbrx.valueB = -7;
    gain.fbrx.samples[4] = 900;
    gain.fbrx.samples[9] = 900;
    TxSegment therm = gain;
    therm.actionFlags = 0x4;
    therm.therm = -50;
    TxSegment state;
    state.sweepType = 8;
    state.channels = {18300};
    state.actionFlags = 0x20;
    state.fbrx.gsFlag = 1;
    state.fbrx.gsMode = 3;
    state.fbrx.gsGainState = 1;
    state.fbrx.gsGain = 777;
    state.fbrx.gsValueA = 9;
    state.fbrx.gsValueB = 11;
    state.fbrx.gsSelected = 6;
    TxSegment dc;
    dc.sweepType = 4;
    dc.actionFlags = 0;
    dc.dc = {true, 3, {0, 1}, {{10, -10}, {20, -20}}};
    // The reference channel is only in the FBRx list.
    ASSERT_EQ(CalExceptionText([&] { Run({FreqComp(18300), gain, therm, state, dc}, 18000); }), "(no exception)");

    const size_t g = esc_tx_nv::kFbrxGain;
    EXPECT_EQ(result[g], 1);
    EXPECT_EQ(At<uint16_t>(result, g + 1), 18000);
    EXPECT_EQ(At<int16_t>(result, g + 33), 1);
    EXPECT_EQ(At<uint16_t>(result, g + 35), 3);
    const std::vector<uint8_t> first = {117, 0, 0, 1, 2, 0xD2, 0x04, 0, 0, 123, 0, 5, 0xF9, 0xFF, 4, 0};
    const std::vector<uint8_t> second = {127, 0, 0xCE, 0xFF};
    const std::vector<uint8_t> third = {117, 0, 1, 3, 1, 0x09, 0x03, 0, 0, 0, 0, 9, 11, 0, 6, 0};
    EXPECT_EQ(std::vector<uint8_t>(result.begin() + g + 37, result.begin() + g + 53), first);
    EXPECT_EQ(std::vector<uint8_t>(result.begin() + g + 53, result.begin() + g + 57), second);
    EXPECT_EQ(std::vector<uint8_t>(result.begin() + g + 57, result.begin() + g + 73), third);
    EXPECT_EQ(BlockId(result.data() + esc_tx_nv::kFbrxGainBlock), 30009);

    // Mode 1 is used by a gain entry and has no DC data: mode 3's pairs.
    const size_t d = esc_tx_nv::kFbrxDc;
    auto pair = [&](size_t mode, size_t gainState) {
        const size_t at = d + 1 + 8 * (4 * mode + gainState);
        return std::make_pair(At<int32_t>(result, at), At<int32_t>(result, at + 4));
    };
    EXPECT_EQ(pair(3, 0), std::make_pair(10, -10));
    EXPECT_EQ(pair(3, 1), std::make_pair(20, -20));
    EXPECT_EQ(pair(1, 0), std::make_pair(10, -10));
    EXPECT_EQ(pair(1, 1), std::make_pair(20, -20));
    EXPECT_EQ(pair(0, 0), std::make_pair(0, 0));
    EXPECT_EQ(BlockId(result.data() + esc_tx_nv::kFbrxDcBlock), 30010);

    // Seventeen FBRx channels are refused.
    std::vector<TxSegment> many{FreqComp(18300)};
    for (int c = 0; c < 17; ++c) {
        TxSegment s = gain;
        s.channels = {19000 + c};
        many.push_back(s);
    }
    EXPECT_EQ(CalExceptionText([&] { Run(many, 18300); }),
              "The FBRx cal. channels exceeds the max allowed channel number (16) ");
    many.pop_back();
    EXPECT_EQ(CalExceptionText([&] { Run(many, 18300); }), "(no exception)");
}

TEST_F(EscTxItemsTest, ChannelConversionKeepsTheLow16Bits)
{
    // NV mode 172 counts its channels from 131972: 140000 becomes 8028 in
    // the FBRx list, and a reference channel found only there is accepted.
    constexpr uint16_t kMode172 = 172;
    m->RegisterElement(30401, "MULTI_LIN_172", 32, 1, 1, 230, kMode172, 0);
    m->RegisterElement(30402, "FBRX_GAIN_172", 512, 0, 1, 236, kMode172, 0);
    TxSegment gain;
    gain.sweepType = 100;
    gain.channels = {140000};
    gain.actionFlags = 0x8;
    TxSegment uplink = FreqComp(140100);
    records = escsweep::Build({uplink, gain});
    result.assign(esc_tx_nv::kResultSize, 0);
    EXPECT_EQ(CalExceptionText([&] {
                  DLIX_DEVUD_Generate_ESC_Tx_NV(handle, kMode172, 0, 2, 140000, 0, params.data(), hdetResult.data(),
                                                limResult.data(), records.data(), result.data(), 1);
              }),
              "(no exception)");
    EXPECT_EQ(At<uint16_t>(result, esc_tx_nv::kFbrxGain + 1), 8028);
    EXPECT_EQ(result[esc_tx_nv::kFbrxGain], 1);
    EXPECT_EQ(m->TxDynamicRange(), 102.4);
}

} // namespace
