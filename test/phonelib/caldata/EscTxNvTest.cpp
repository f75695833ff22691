// ESC Tx calibration NV generation on a handle connected to the emulated
// phone: builder-made sweep records become the multi-linearizer item of the
// result record and the staged element.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <zlib.h>

#include "../diag/FamilyFixture.h"
#include "CalExceptionCapture.h"
#include "escsweep/EscSweepBuilder.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/EscTxNvApi.h"
#include "phonelib/caldata/EscTxNvRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

namespace {

using escsweep::TxSegment;

constexpr uint16_t kLteB1 = 34;  // catalogue: item 24226 under (34, 230, 0)
constexpr int32_t kUpper = 18599;

struct Variant {
    uint16_t id;
    const uint8_t* p;
    template <typename T>
    T At(size_t offset) const
    {
        T v;
        std::memcpy(&v, p + offset, sizeof(T));
        return v;
    }
};

// The variants of a multi-linearizer image, by the sizes of their ids.
std::vector<Variant> Variants(const uint8_t* area)
{
    static const std::map<uint16_t, size_t> sizes = {{100, 66}, {101, 22}, {102, 1042}, {119, 1554},
                                                     {104, 132}, {105, 196}, {111, 4},   {204, 28}};
    uint16_t count = 0;
    std::memcpy(&count, area + 2, 2);
    std::vector<Variant> out;
    size_t at = 4;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t id = 0;
        std::memcpy(&id, area + at, 2);
        auto size = sizes.find(id);
        if (size == sizes.end()) {
            ADD_FAILURE() << "unknown variant id " << id << " at " << at;
            break;
        }
        out.push_back({id, area + at});
        at += size->second;
    }
    return out;
}

std::vector<uint16_t> Ids(const std::vector<Variant>& variants)
{
    std::vector<uint16_t> ids;
    for (const auto& v : variants)
        ids.push_back(v.id);
    return ids;
}

// Frequency-compensation records of one run: per channel, one record per
// (PA state, RGI, row key, power).
struct FcEntry {
    uint8_t pa;
    uint8_t rgi;
    uint16_t rowKey;
    std::vector<double> powers;  // one per channel
};

void AddFreqComp(std::vector<TxSegment>& out, const std::vector<int32_t>& channels,
                 const std::vector<FcEntry>& entries)
{
    for (size_t c = 0; c < channels.size(); ++c)
        for (const FcEntry& e : entries) {
            TxSegment s;
            s.sweepType = 4;
            s.txConfig = 4;
            s.channels = {channels[c]};
            s.paState = e.pa;
            s.rgi = e.rgi;
            s.rowKey = e.rowKey;
            s.power = e.powers[c];
            out.push_back(s);
        }
}

TxSegment AptRow(uint8_t pa, int32_t channel, uint8_t rgi, double power, int32_t bias)
{
    TxSegment s;
    s.sweepType = 1;
    s.txConfig = 0;
    s.channels = {channel};
    s.paState = pa;
    s.rgi = rgi;
    s.power = power;
    s.bias = bias;
    s.fourth = 5;
    return s;
}

class EscTxNvTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager* Manager() { return Dlix_ResourceManager::GetCalDataManager(handle); }

    // Runs the first (or the V2) entry point over the records.
    void Run(const std::vector<TxSegment>& segments, int32_t reference, bool v2 = false, uint16_t nvMode = kLteB1)
    {
        records = escsweep::Build(segments);
        result.assign(esc_tx_nv::kResultSize, 0);
        std::vector<uint8_t> hdetParams(esc_tx_nv::hdet_params::kSize, 0);
        std::vector<uint8_t> hdetResult(8192, 0), limResult(4096, 0);
        auto entry = v2 ? DLIX_DEVUD_Generate_ESC_Tx_NV_V2 : DLIX_DEVUD_Generate_ESC_Tx_NV;
        EXPECT_EQ(entry(handle, nvMode, 0, static_cast<uint16_t>(records.size()), reference, kUpper,
                        hdetParams.data(), hdetResult.data(), limResult.data(), records.data(), result.data(), 1),
                  1);
    }
    std::string Error(const std::vector<TxSegment>& segments, int32_t reference)
    {
        return CalExceptionText([&] { Run(segments, reference); });
    }

    std::vector<ESCSweepRecord> records;
    std::vector<uint8_t> result;
};

TEST_F(EscTxNvTest, AptLinearizerAndFrequencyCompensation)
{
    std::vector<TxSegment> run;
    AddFreqComp(run, {18000, 18300, 18600},
                {{0, 20, 0x0102, {200.0, 210.0, 195.5}}, {1, 40, 0x0003, {100.0, 90.0, 300.0}}});
    run.push_back(AptRow(0, 18300, 10, 100.7, 1000));
    run.push_back(AptRow(0, 18300, 20, 150.2, 1100));
    run.push_back(AptRow(0, 18300, 30, -20.9, 1200));
    TRUX_CalDataManager* m = Manager();
    ASSERT_NE(m, nullptr);
    m->SetTxDynamicRange(85.3, 28.3);
    Run(run, 18300);
    EXPECT_TRUE(Logged("DLIX_DEVUD_Generate_ESC_Tx_NV"));
    EXPECT_EQ(m->TxDynamicRange(), 102.4);
    EXPECT_EQ(m->TxMaxPower(), 32.4);

    const auto v = Variants(result.data());
    ASSERT_EQ(Ids(v), (std::vector<uint16_t>{100, 102, 101, 101, 101, 101}));
    // Channel list: three channels, then -1.
    EXPECT_EQ(v[0].At<int32_t>(2), 18000);
    EXPECT_EQ(v[0].At<int32_t>(6), 18300);
    EXPECT_EQ(v[0].At<int32_t>(10), 18600);
    EXPECT_EQ(v[0].At<int32_t>(14), -1);
    EXPECT_EQ(v[0].At<int32_t>(62), -1);

    const Variant& lin = v[1];
    namespace L = esc_tx_nv::lin;
    EXPECT_EQ(lin.At<uint8_t>(L::kPaState), 0);
    EXPECT_EQ(lin.At<uint8_t>(L::kWaveform), 0);
    EXPECT_EQ(lin.At<int32_t>(L::kChannel), 18300);
    EXPECT_EQ(lin.At<int32_t>(L::kUpperChannel), kUpper);
    const int16_t rgi[] = {10, 20, 30, -1};
    const int16_t power[] = {100, 150, -20, 0x7FFF};
    const int32_t bias[] = {1000, 1100, 1200, -1};
    const int16_t fourth[] = {5, 5, 5, -1};
    const int16_t last[] = {0, 0, 0, -1};
    for (size_t row = 0; row < 4; ++row) {
        EXPECT_EQ(lin.At<int16_t>(L::kRgi + 2 * row), rgi[row]) << row;
        EXPECT_EQ(lin.At<int16_t>(L::kPower + 2 * row), power[row]) << row;
        EXPECT_EQ(lin.At<int32_t>(L::kBias + 4 * row), bias[row]) << row;
        EXPECT_EQ(lin.At<int16_t>(L::kFourth + 2 * row), fourth[row]) << row;
        EXPECT_EQ(lin.At<int16_t>(L::kFifth + 2 * row), 0) << row;
        EXPECT_EQ(lin.At<int16_t>(L::kDpdIndex + 2 * row), -1) << row;
        EXPECT_EQ(lin.At<int16_t>(L::kLast + 2 * row), last[row]) << row;
    }
    EXPECT_EQ(lin.At<int16_t>(L::kRgi + 2 * 63), -1);
    EXPECT_EQ(lin.At<uint8_t>(L::kDpdType), 0);
    EXPECT_EQ(lin.At<uint8_t>(L::kLinFlag), 1);
    EXPECT_EQ(lin.At<int16_t>(L::kCountValue), 1);  // one ordinary row of PA state 0

    // Frequency compensation relative to the reference channel (position
    // 1), truncated to int8: 210 wraps to -46; each key twice (flags 1, 0).
    struct Expect {
        uint8_t pa, flag;
        uint16_t row;
        int8_t values[3];
    };
    const Expect expect[] = {{0, 1, 2, {-10, 0, -14}}, {0, 0, 2, {-10, 0, -14}},
                             {1, 1, 3, {10, 0, -46}},  {1, 0, 3, {10, 0, -46}}};
    for (size_t k = 0; k < 4; ++k) {
        const Variant& fc = v[2 + k];
        EXPECT_EQ(fc.At<uint8_t>(2), expect[k].pa) << k;
        EXPECT_EQ(fc.At<uint8_t>(3), expect[k].flag) << k;
        EXPECT_EQ(fc.At<uint16_t>(4), expect[k].row) << k;
        for (size_t c = 0; c < 3; ++c)
            EXPECT_EQ(fc.At<int8_t>(6 + c), expect[k].values[c]) << k << "," << c;
        EXPECT_EQ(fc.At<int8_t>(9), 0) << k;
    }

    // The staged element and its result block carry the same bytes.
    const size_t length = 4 + 66 + 1042 + 4 * 22;
    const uint8_t* block = result.data() + esc_tx_nv::kMultiLinBlock;
    uint16_t nvId = 0;
    uint32_t blockLength = 0;
    std::memcpy(&nvId, block, 2);
    std::memcpy(&blockLength, block + cal_nv_item_record::kPayloadLengthOffset, 4);
    EXPECT_EQ(nvId, 24226);
    // The item is a compressed table: the block holds its zlib form.
    std::vector<uint8_t> inflated(length + 16, 0);
    uLongf inflatedLength = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &inflatedLength, block + cal_nv_item_record::kPayloadDataOffset,
                         blockLength),
              Z_OK);
    EXPECT_EQ(inflatedLength, length);
    EXPECT_EQ(0, std::memcmp(inflated.data(), result.data(), length));
    std::vector<uint8_t> staged(length + 16, 0);
    uint32_t stagedLength = static_cast<uint32_t>(staged.size());
    ASSERT_TRUE(m->GetElementBlob(staged.data(), &stagedLength, kLteB1, 230, 0));
    EXPECT_EQ(stagedLength, length);
    EXPECT_EQ(0, std::memcmp(staged.data(), result.data(), length));
    // Pin compensation starts unset.
    int16_t pin = 0;
    std::memcpy(&pin, result.data() + esc_tx_nv::kPinComp + 254, 2);
    EXPECT_EQ(pin, 0x7FFF);
}

TEST_F(EscTxNvTest, CdmaModeKeepsTheScale)
{
    // Item 138's mode has no multi-linearizer element: an empty run of the
    // CDMA mode fails on the reference channel and leaves the scale alone.
    TRUX_CalDataManager* m = Manager();
    ASSERT_NE(m, nullptr);
    m->SetTxDynamicRange(85.3, 28.3);
    EXPECT_EQ(CalExceptionText([&] { Run({}, 1000, false, 5); }), "Reference Channel not found in measured channels!");
    EXPECT_EQ(m->TxDynamicRange(), 85.3);
    EXPECT_EQ(m->TxMaxPower(), 28.3);
}

TEST_F(EscTxNvTest, MaxBiasCopiesOnlyInTheFirstMember)
{
    std::vector<TxSegment> run;
    AddFreqComp(run, {18300}, {{0, 20, 0, {200.0}}});
    TxSegment maxBias = AptRow(2, 18300, 50, 230.0, 900);
    maxBias.sweepType = 0;
    maxBias.txConfig = 3;
    run.push_back(maxBias);

    Run(run, 18300);
    auto v = Variants(result.data());
    ASSERT_EQ(Ids(v), (std::vector<uint16_t>{100, 102, 102, 101, 101}));
    // LTE: the waveform-3 table is copied as waveform 1 with the flag set.
    EXPECT_EQ(v[1].At<uint8_t>(3), 3);
    EXPECT_EQ(v[1].At<uint8_t>(911), 0);
    EXPECT_EQ(v[2].At<uint8_t>(3), 1);
    EXPECT_EQ(v[2].At<uint8_t>(911), 1);
    EXPECT_EQ(0, std::memcmp(v[1].p + 4, v[2].p + 4, 907));

    Run(run, 18300, true);
    EXPECT_EQ(Ids(Variants(result.data())), (std::vector<uint16_t>{100, 102, 101, 101}));

    // With an APT partner later in the run there is no copy either.
    run.push_back(AptRow(2, 18300, 50, 230.0, 900));
    Run(run, 18300);
    EXPECT_EQ(Ids(Variants(result.data())), (std::vector<uint16_t>{100, 102, 102, 101, 101}));
    EXPECT_EQ(Variants(result.data())[1].At<uint8_t>(3), 3);
    EXPECT_EQ(Variants(result.data())[2].At<uint8_t>(3), 0);
}

TEST_F(EscTxNvTest, EptAndEtDpdTables)
{
    std::vector<TxSegment> run;
    AddFreqComp(run, {18300}, {{0, 20, 0, {200.0}}});
    auto xpt = [](uint8_t mode, uint16_t rowKey, bool measured, uint16_t seed) {
        TxSegment s;
        s.sweepType = 7;
        s.segmentKind = 4;
        s.txConfig = 1;
        s.channels = {18300};
        s.xptMode = mode;
        s.paState = 1;
        s.rgi = static_cast<uint8_t>(rowKey * 2);
        s.rowKey = rowKey;
        s.power = 150.0 + rowKey;
        s.measuredDpd = measured;
        for (uint16_t k = 0; k < 16; ++k) {
            s.amam[k] = static_cast<uint16_t>(seed + k);
            s.ampm[k] = static_cast<uint16_t>(0xFFF0 + k);
            s.etThird[k] = static_cast<uint16_t>(seed * 2 + k);
        }
        return s;
    };
    // EPT: measured key 5, calculated 3 (takes 5, the next larger) and 9
    // (takes the largest measured, 5), measured key 7.
    run.push_back(xpt(1, 5, true, 100));
    run.push_back(xpt(1, 3, false, 0));
    run.push_back(xpt(1, 9, false, 0));
    run.push_back(xpt(1, 7, true, 200));
    Run(run, 18300);
    auto v = Variants(result.data());
    ASSERT_EQ(Ids(v), (std::vector<uint16_t>{100, 102, 104, 104, 101, 101}));
    namespace L = esc_tx_nv::lin;
    EXPECT_EQ(v[1].At<uint8_t>(L::kDpdType), 2);
    EXPECT_EQ(v[1].At<uint16_t>(L::kDpdCount), 2);
    const int16_t dpd[] = {0, 0, 0, 1, -1};
    for (size_t row = 0; row < 5; ++row)
        EXPECT_EQ(v[1].At<int16_t>(L::kDpdIndex + 2 * row), dpd[row]) << row;
    EXPECT_EQ(v[2].At<uint16_t>(2), 0);
    EXPECT_EQ(v[2].At<int32_t>(4), 100);
    EXPECT_EQ(v[2].At<int32_t>(68 + 60), 0xFFFF);  // widened without sign
    EXPECT_EQ(v[3].At<uint16_t>(2), 1);
    EXPECT_EQ(v[3].At<int32_t>(4 + 4 * 15), 215);

    // ET: every row brings its own table with the third column.
    run.resize(1);
    run.push_back(xpt(2, 4, false, 10));
    run.push_back(xpt(2, 6, false, 20));
    Run(run, 18300);
    v = Variants(result.data());
    ASSERT_EQ(Ids(v), (std::vector<uint16_t>{100, 102, 105, 105, 101, 101}));
    EXPECT_EQ(v[1].At<uint8_t>(L::kDpdType), 3);
    EXPECT_EQ(v[1].At<int16_t>(L::kDpdIndex + 2), 1);
    EXPECT_EQ(v[3].At<uint16_t>(2), 1);
    EXPECT_EQ(v[3].At<int32_t>(132), 40);

    // A calculated EPT row before any measured one is refused.
    run.resize(1);
    run.push_back(xpt(1, 3, false, 0));
    EXPECT_EQ(Error(run, 18300), "First EPT DPD datatype showed up of type calculated. This is not supported");
}

TEST_F(EscTxNvTest, ThermistorDeltaGainAndRowLimit)
{
    std::vector<TxSegment> run;
    AddFreqComp(run, {18300}, {{0, 20, 0, {200.0}}});
    TxSegment therm = AptRow(0, 18300, 0, 0, 0);
    therm.segmentKind = 5;
    therm.therm = -321;
    run.push_back(therm);
    // 70 rows of one table: the first 64 are kept.
    for (int i = 0; i < 70; ++i)
        run.push_back(AptRow(1, 18300, static_cast<uint8_t>(i), 10.0 * i, i));
    TxSegment gains;
    gains.sweepType = 1;
    gains.segmentKind = 18;
    gains.results = 0;  // taken whatever the result byte
    gains.deltaGain = {{7, {{1, 2, 3}, {4, 5, 6}}}, {9, {}}};
    run.push_back(gains);
    Run(run, 18300);
    auto v = Variants(result.data());
    ASSERT_EQ(Ids(v), (std::vector<uint16_t>{100, 111, 102, 101, 101, 204, 204}));
    EXPECT_EQ(v[1].At<int16_t>(2), -321);
    EXPECT_EQ(v[2].At<int16_t>(esc_tx_nv::lin::kRgi + 2 * 63), 63);
    EXPECT_EQ(v[2].At<int16_t>(esc_tx_nv::lin::kPower + 2 * 63), 630);
    const uint8_t first[] = {7, 2, 1, 4, 0, 0, 0, 0, 0, 0, 2, 5, 0, 0, 0, 0, 0, 0, 3, 6};
    for (size_t k = 0; k < sizeof first; ++k) {
        const size_t at = k < 2 ? 2 + k : k < 10 ? 4 + (k - 2) : k < 18 ? 12 + (k - 10) : 20 + (k - 18);
        EXPECT_EQ(v[5].At<uint8_t>(at), first[k]) << k;
    }
    EXPECT_EQ(v[6].At<uint8_t>(2), 9);
    EXPECT_EQ(v[6].At<uint8_t>(3), 0);
}

TEST_F(EscTxNvTest, Refusals)
{
    std::vector<TxSegment> seventeen;
    for (int c = 0; c < 17; ++c)
        AddFreqComp(seventeen, {18000 + 10 * c}, {{0, 20, 0, {200.0}}});
    std::vector<TxSegment> sixteen(seventeen.begin(), seventeen.end() - 1);

    std::vector<TxSegment> noRefPower;
    AddFreqComp(noRefPower, {18000, 18300}, {{0, 20, 0, {200.0, 201.0}}});
    TxSegment secondary;
    secondary.sweepType = 4;
    secondary.txConfig = 6;
    secondary.channels = {18600};
    secondary.paState = 0;
    noRefPower.push_back(secondary);

    std::vector<TxSegment> wideGroup;
    AddFreqComp(wideGroup, {18300}, {{0, 20, 0, {200.0}}});
    TxSegment gains;
    gains.segmentKind = 18;
    gains.deltaGain = {{1, std::vector<std::array<uint8_t, 3>>(9)}};
    wideGroup.push_back(gains);

    // More tables than the variant area holds: 420 one-row tables of
    // 1,042 bytes.
    std::vector<TxSegment> tooMany;
    AddFreqComp(tooMany, {18300}, {{0, 20, 0, {200.0}}});
    for (int c = 0; c < 420; ++c)
        tooMany.push_back(AptRow(1, 20000 + c, 10, 100.0, 0));

    struct Case {
        const char* name;
        std::vector<TxSegment> run;
        int32_t reference;
        std::string error;
    };
    const Case cases[] = {
        {"no records", {}, 18300, "Reference Channel not found in measured channels!"},
        {"reference not measured", sixteen, 17000, "Reference Channel not found in measured channels!"},
        {"sixteen channels", sixteen, 18000, "(no exception)"},
        {"seventeen channels", seventeen, 18000, "Number of Uplink Channels is larger than expected."},
        {"no reference power", noRefPower, 18600,
         "Power measurement at PA State 0 does not include reference channel data."},
        {"delta-gain group of nine", wideGroup, 18300, "Delta gain group holds 9 entries; at most 8 fit."},
        {"variant area full", tooMany, 18300,
         "Multi-linearizer item does not fit its 435462-byte variant area."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Error(c.run, c.reference), c.error) << c.name;
        // A refused run stages nothing: the item's result block stays zero.
        if (c.error != "(no exception)")
            for (size_t k = 0; k < cal_nv_item_record::kSize; ++k)
                ASSERT_EQ(result[esc_tx_nv::kMultiLinBlock + k], 0) << c.name << " at " << k;
    }
    // Sixteen channels fill the channel list completely.
    Run(sixteen, 18000);
    const auto v = Variants(result.data());
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].At<int32_t>(2 + 4 * 15), 18150);
}

} // namespace
