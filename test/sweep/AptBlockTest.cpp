#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "ImageDecoder.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/AptBlockWriter.h"
#include "sweep/CRZCSegmentHandler.h"

TEST(AptBlock, X10TruncatesTowardZero)
{
    const std::vector<std::pair<double, int16_t>> cases = {
        {12.37, 123}, {-3.45, -34}, {0.09, 0}, {-0.09, 0}, {27.0, 270}, {1e6, 32767}, {-1e6, -32768},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(AptX10(in), out) << in;
}

TEST(AptBlock, KindsLinearizerAndFullBiasDecode)
{
    ImageDecoder dec;
    std::vector<std::string> errors;

    // 0: a fresh segment block is all zero.
    CalSeqSegment seg;
    CRZCSegmentHandler::AllocMemoryAPTBldSeq(seg);
    ASSERT_NE(seg.apt, nullptr);
    dec.Add("aptblock", seg.apt->bytes.data(), AptBlock::kSize);

    // 1: frequency compensation kind over a dirty byte 1.
    std::array<uint8_t, AptBlock::kSize> fc{};
    fc[1] = 7;
    AptBlockWriter(fc.data()).SetKind(2);
    dec.Add("aptblock", fc.data(), fc.size());

    // 2: APT linearizer, two PA states, the second after the first's points.
    std::array<uint8_t, AptBlock::kSize> lin{};
    AptBlockWriter w(lin.data());
    w.SetKind(1);
    w.SetMeasurementAssist(true);
    w.SetLinearizerDuration(-300);
    const double delta = -3.45;
    EXPECT_TRUE(w.AddLinearizerState(3, {{12.37f, 3400, 70}, {8.0f, 2000, 71}}, nullptr, "L", errors));
    EXPECT_TRUE(w.AddLinearizerState(1, {{-5.55f, 900, 60}}, &delta, "L", errors));
    dec.Add("aptblock", lin.data(), lin.size());

    // 3: full bias, three states with the three power options.
    std::array<uint8_t, AptBlock::kSize> full{};
    AptBlockWriter fw(full.data());
    fw.SetKind(0);
    AptFullBiasState a;
    a.paState = 2;
    a.bias = 3700;
    a.icq = 127;
    a.rgis = {40, 41, 42};
    a.powerOption = 1;
    a.startPowerDbm = 20.0;
    a.stepDb = 1.25;
    a.limits = true;
    a.maxPowerDbm = 27.5;
    a.minPowerDbm = -10.05;
    a.minDeltaDb = 0.3;
    AptFullBiasState b = a;
    b.paState = 1;
    b.powerOption = 2;
    b.paGainDb = 15.67;
    b.limits = false;
    AptFullBiasState c = a;
    c.paState = 0;
    c.powerOption = 3;
    c.startPowerDbm = 5.0;
    c.limits = false;
    for (const AptFullBiasState* s : {&a, &b, &c})
        EXPECT_TRUE(fw.AddFullBiasState(*s, "F", errors));
    dec.Add("aptblock", full.data(), full.size());
    EXPECT_TRUE(errors.empty());

    const auto got = dec.Decode();
    ASSERT_EQ(got.size(), 4u);
    ExpectFields(got[0], {{"nonzero_bytes", 0}}, "fresh");
    ExpectFields(got[1], {{"kind", 2}, {"assist", 0}, {"kind16", 2}, {"nonzero_bytes", 1}}, "fcomp kind");
    ExpectFields(got[2],
                 {{"kind", 1}, {"assist", 1}, {"lin_duration", -300}, {"lin_states", 2}, {"lin_pa0", 3},
                  {"lin_count0", 2}, {"lin_pa1", 1}, {"lin_count1", 1}, {"lin_p0_power", 123}, {"lin_p0_bias", 3400},
                  {"lin_p0_icq", 70}, {"lin_p1_power", 80}, {"lin_p1_icq", 71}, {"lin_p2_power", -55},
                  {"lin_p2_bias", 900}, {"lin_p2_icq", 60}, {"lin_delta_flag", 1}, {"lin_p0_delta", 0},
                  {"lin_p2_delta", -34}},
                 "linearizer");
    ExpectFields(got[3],
                 {{"kind", 0}, {"full_states", 3}, {"full0_pa", 2}, {"full0_bias", 3700}, {"full0_icq", 127},
                  {"full0_rgis", 3}, {"full0_rgi2", 42}, {"full0_option", 1}, {"full0_power0", 200},
                  {"full0_power1", 187}, {"full0_power2", 175}, {"full0_limits", 1}, {"full0_max", 275},
                  {"full0_min", -100}, {"full0_min_delta", 3}, {"full1_pa", 1}, {"full1_option", 2},
                  {"full1_power0", 0}, {"full1_pa_gain", 156}, {"full1_limits", 0}, {"full1_max", 0},
                  {"full2_option", 3}, {"full2_power0", 50}, {"full2_power1", 0}, {"full3_nonzero", 0},
                  {"full7_nonzero", 0}},
                 "full bias");
    CalSeqSegment_Release(&seg);
}

TEST(AptBlock, OverfullListsGiveErrorsAndWriteNothing)
{
    std::array<uint8_t, AptBlock::kSize> block{};
    AptBlockWriter w(block.data());
    std::vector<std::string> errors;

    std::vector<AptCharPoint> many(200, AptCharPoint{1.0f, 1, 1});
    EXPECT_TRUE(w.AddLinearizerState(0, many, nullptr, "X::Y", errors));
    std::vector<AptCharPoint> more(57, AptCharPoint{2.0f, 2, 2});  // 257 in all
    const auto before = block;
    EXPECT_FALSE(w.AddLinearizerState(1, more, nullptr, "X::Y", errors));
    EXPECT_EQ(block, before);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "APT points of PA state 1 (57) exceed the 256 point slots of the block (200 used).X::Y");
    more.resize(56);  // exactly 256
    EXPECT_TRUE(w.AddLinearizerState(1, more, nullptr, "X::Y", errors));
    EXPECT_EQ(block[AptBlock::kLinPointCounts + 1], 56);

    std::array<uint8_t, AptBlock::kSize> lone{};
    errors.clear();
    EXPECT_FALSE(AptBlockWriter(lone.data()).AddLinearizerState(0, std::vector<AptCharPoint>(256), nullptr, "Z", errors));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(lone, (std::array<uint8_t, AptBlock::kSize>{}));

    std::array<uint8_t, AptBlock::kSize> full{};
    AptBlockWriter fw(full.data());
    AptFullBiasState s;
    s.rgis.assign(65, 1);
    errors.clear();
    EXPECT_FALSE(fw.AddFullBiasState(s, "F", errors));
    EXPECT_EQ(full, (std::array<uint8_t, AptBlock::kSize>{}));
    s.rgis.assign(64, 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(fw.AddFullBiasState(s, "F", errors));
    const auto eight = full;
    EXPECT_FALSE(fw.AddFullBiasState(s, "F", errors));
    EXPECT_EQ(full, eight);
    EXPECT_EQ(errors.size(), 2u);
}

TEST(AptBlock, AaptKindsStartFromTheirInitialState)
{
    ImageDecoder dec;
    AptV8GroupList groups;
    // In a sweep record, at the record's block offset.
    ESCSweepRecord record;
    ESC_ResetSweepRecord(&record);
    AptBlockWriter r7(record.bytes.data() + EscRec::kAptBlock);
    r7.SetKind(7);
    r7.InitAaptRegion(7, groups);
    dec.Add("aptblock", record.bytes.data() + EscRec::kAptBlock, AptBlock::kSize);

    std::array<uint8_t, AptBlock::kSize> b8{};
    AptBlockWriter w8(b8.data());
    w8.SetKind(8);
    w8.InitAaptRegion(8, groups);
    dec.Add("aptblock", b8.data(), b8.size());

    const auto got = dec.Decode();
    ASSERT_EQ(got.size(), 2u);
    ExpectFields(got[0],
                 {{"kind", 7}, {"aapt7_duration", 4000}, {"aapt7_states", 0}, {"aapt7_0_bias", 3400},
                  {"aapt7_0_icq", 32639}, {"aapt7_0_rgi0", 1}, {"aapt7_0_rgi63", 64}, {"aapt7_0_option", 3},
                  {"aapt7_0_power0", 10}, {"aapt7_7_max", 200}, {"aapt7_7_min", 0}, {"aapt7_7_min_delta", 5},
                  {"aapt7_7_rgi63", 64}, {"aapt8_nonzero", 0}, {"aapt9_nonzero", 0}},
                 "kind 7");
    ExpectFields(got[1],
                 {{"kind", 8}, {"aapt8_backoff", 90}, {"aapt8_margin", 15}, {"aapt7_0_nonzero", 0},
                  {"aapt7_7_nonzero", 0}, {"aapt9_nonzero", 0}},
                 "kind 8");
}
