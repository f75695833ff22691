// Additional FBRx gain records generated from ESC sweep records by either
// technique, with the output order, the pass-through records and the
// destination capacity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phonelib/caldata/DlixFbrxApi.h"
#include "phonelib/caldata/FbrxAdditionalGainJob.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

namespace {

using txlin_record::Get;
using txlin_record::Put;
constexpr size_t kRecord = 58158;

struct Records {
    std::vector<uint8_t> bytes;
    size_t Count() const { return bytes.size() / kRecord; }
    uint8_t* At(size_t i) { return bytes.data() + i * kRecord; }
    // An FBRx gain record (or, with gainBit false, another measurement).
    void Add(uint8_t mode, uint16_t channel, uint8_t gainState, double power, uint16_t gain, bool gainBit = true)
    {
        bytes.resize(bytes.size() + kRecord, 0);
        uint8_t* r = At(Count() - 1);
        r[22] = 1; // active Tx entry 1
        Put<uint16_t>(r, 34, channel);
        r[792] = gainBit ? 8 : 2;
        r[799 + 19] = gainState;
        Put<double>(r, 944, power);
        r[1465] = mode;
        Put<uint16_t>(r, 1467, gain);
        r[58144] = 1;
    }
    EscRecordArray Array()
    {
        return EscRecordArray{static_cast<uint16_t>(Count()), reinterpret_cast<ESCSweepRecord*>(bytes.data())};
    }
};

struct Output {
    explicit Output(size_t capacity) : bytes(capacity * kRecord, 0), array{static_cast<uint16_t>(capacity), nullptr}
    {
        array.records = reinterpret_cast<ESCSweepRecord*>(bytes.data());
    }
    const uint8_t* At(size_t i) const { return bytes.data() + i * kRecord; }
    uint8_t Mode(size_t i) const { return At(i)[1465]; }
    uint16_t Channel(size_t i) const { return Get<uint16_t>(At(i), 34); }
    uint16_t Gain(size_t i) const { return Get<uint16_t>(At(i), 1467); }
    double Power(size_t i) const { return Get<double>(At(i), 944); }
    std::vector<uint8_t> bytes;
    EscRecordArray array;
};

std::string Failure(Output& out, Records& in, FBRxGainRecordParams params)
{
    EscRecordArray source = in.Array();
    try {
        DLIX_DEVUD_Generate_FBRx_Additional_Gain_Records(&out.array, &source, &params);
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        const TRUX_CalDataManager_Exception& e = *owned;
        return e.what();
    }
    return "";
}

TEST(FbrxAdditionalGain, ReferenceChannelDelta)
{
    Records in;
    in.Add(0, 500, 0, 5.0, 1, false); // passes through
    for (uint16_t ch : {40, 10, 30, 20})
        in.Add(3, ch, 0, 10.0 + ch / 10.0, static_cast<uint16_t>(1000 + ch));
    // The generate mode measured all four channels; the middle is 30.
    for (uint16_t ch : {10, 20, 30, 40})
        in.Add(1, ch, 0, 4.0, 2000);
    Output out(2 * in.Count());
    EscRecordArray source = in.Array();
    const FBRxGainRecordParams params{0, 1, 3, 0.0};
    ASSERT_EQ(DLIX_DEVUD_Generate_FBRx_Additional_Gain_Records(&out.array, &source, &params), 1);
    ASSERT_EQ(out.array.count, 9);
    for (size_t k = 0; k < 4; ++k) {
        const uint16_t ch = static_cast<uint16_t>(10 * (k + 1));
        EXPECT_EQ(out.Mode(2 * k), 3);
        EXPECT_EQ(out.Channel(2 * k), ch);
        EXPECT_EQ(out.Mode(2 * k + 1), 1);
        EXPECT_EQ(out.Channel(2 * k + 1), ch);
        // P_ref(C) - P_ref(30) + P_gen(30); G_ref(C) x G_gen(30) / G_ref(30).
        EXPECT_DOUBLE_EQ(out.Power(2 * k + 1), 10.0 + ch / 10.0 - 13.0 + 4.0);
        EXPECT_EQ(out.Gain(2 * k + 1), static_cast<uint16_t>((1000 + ch) * 2000.0 / 1030.0));
    }
    EXPECT_EQ(out.Channel(8), 500);
}

TEST(FbrxAdditionalGain, FixedOffsetAndFallbacks)
{
    Records in;
    in.Add(3, 10, 2, 1.0, 1000);
    Output out(4);
    EscRecordArray source = in.Array();
    const FBRxGainRecordParams offset{1, 1, 3, 6.0};
    ASSERT_EQ(DLIX_DEVUD_Generate_FBRx_Additional_Gain_Records(&out.array, &source, &offset), 1);
    ASSERT_EQ(out.array.count, 2);
    EXPECT_EQ(out.Gain(1), 1995);
    EXPECT_EQ(out.Power(1), 1.0);

    // Technique 0 without the generate mode: the records as they were.
    Output same(4);
    const FBRxGainRecordParams delta{0, 1, 3, 0.0};
    ASSERT_EQ(DLIX_DEVUD_Generate_FBRx_Additional_Gain_Records(&same.array, &source, &delta), 1);
    ASSERT_EQ(same.array.count, 1);
    EXPECT_EQ(same.Mode(0), 3);

    EXPECT_EQ(DLIX_DEVUD_Generate_FBRx_Additional_Gain_Records(nullptr, &source, &delta), 0);
    EXPECT_EQ(DLIX_DEVUD_Generate_FBRx_Additional_Gain_Records(&same.array, &source, nullptr), 0);
}

TEST(FbrxAdditionalGain, Failures)
{
    Records none;
    none.Add(3, 10, 0, 1.0, 1000, false);
    Output out(4);
    EXPECT_EQ(Failure(out, none, {1, 1, 3, 6.0}),
              "Input records are empty. Make sure we have valid records to process");

    Records in;
    in.Add(3, 10, 0, 1.0, 1000);
    in.Add(3, 20, 0, 1.0, 1000);
    EXPECT_EQ(Failure(out, in, {2, 1, 3, 0.0}), "Invalid Technique used to generate FBRx Gain Records");

    // Room for the source count only: two records are written, then full.
    Output small(2);
    EXPECT_EQ(Failure(small, in, {1, 1, 3, 6.0}),
              "Destination Records buffer full.Please increase the size of destination records to be twice as "
              "source/input records");
    EXPECT_EQ(small.array.count, 2);

    // The generate mode lacks the gain state of the middle channel.
    Records gap;
    gap.Add(3, 10, 0, 1.0, 1000);
    gap.Add(1, 10, 1, 1.0, 1000);
    EXPECT_EQ(Failure(out, gap, {0, 1, 3, 0.0}), "Requesting Data for GainState that is not available");
    Records zero;
    zero.Add(3, 10, 0, 1.0, 0);
    zero.Add(1, 10, 0, 1.0, 1000);
    EXPECT_EQ(Failure(out, zero, {0, 1, 3, 0.0}),
              "Denominator(gain value) for gain ratio computation is 0. Check Calibration procedure");

    EscRecordArray missing{1, nullptr};
    FBRxGainRecordParams params{1, 1, 3, 0.0};
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_Generate_FBRx_Additional_Gain_Records(&out.array, &missing, &params); }));
}

} // namespace
