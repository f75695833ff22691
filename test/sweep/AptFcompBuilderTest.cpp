#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "sweep/CSequenceBuilderAptFcomp.h"

namespace {

struct AptFcompFixture {
    RZCTxSweepParams tx;
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    std::vector<std::string> errors;
    AptFcompFixture()
    {
        tx.common.Channel_List = {19200, 19575, 19900};
        RZCAptFcompParams& f = tx.aptFcomp;
        f.PA_State_List = "0,1";
        f.RGI_Threshold_List = "50,60";
        f.RGI_Power_Selection_List = "1,0";
        f.Power_List = "10.5,12.0";
        params.currentTx = &tx;
        ctx.segmentKind = 1;
        ctx.channelIndex = 1;
        ctx.paths[0].deviceId = 0;
    }
};

std::map<std::string, long long> DecodeBlock(const uint8_t* block)
{
    ImageDecoder dec;
    dec.Add("aptblock", block, AptBlock::kSize);
    auto got = dec.Decode();
    return got.empty() ? std::map<std::string, long long>{} : got[0];
}

} // namespace

TEST(AptFcompBuilder, SecondChannelCarriesTheBuild)
{
    AptFcompFixture f;
    f.tx.aptFcomp.Max_FComp_Power_dB_List = "1.25,2";
    f.tx.aptFcomp.Min_FComp_Power_dB_List = "-1.25,-2";
    f.tx.aptFcomp.Seq_Bld_Seg_Dur = 3000;
    sweep sw;
    CSequenceBuilderAptFcomp b;
    b.AppendSquenceActivities(f.ctx, f.params, sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    ASSERT_EQ(sw.records.size(), 2u);
    ASSERT_EQ(sw.testerSteps.size(), 2u);
    EXPECT_EQ(sw.testerSteps[0].execute, 0);
    ImageDecoder dec;
    dec.Add("record", sw.records[0].bytes.data(), sw.records[0].bytes.size());
    dec.Add("aptblock", sw.records[0].bytes.data() + EscRec::kAptBlock, AptBlock::kSize);
    dec.Add("record", sw.records[1].bytes.data(), sw.records[1].bytes.size());
    const auto got = dec.Decode();
    ASSERT_EQ(got.size(), 3u);
    ExpectFields(got[0], {{"duration", 3000}, {"build_code", 6}, {"build_id", 11}, {"in_use", 1}}, "build");
    ExpectFields(got[1],
                 {{"kind", 2}, {"kind16", 2}, {"fc_channels", 3}, {"fc_states", 2}, {"fc_limits", 1}, {"fc0_pa", 0},
                  {"fc1_pa", 1}, {"fc0_threshold", 50}, {"fc1_selection", 0}, {"fc0_selection", 1}, {"fc0_power", 105},
                  {"fc1_power", 120}, {"fc0_offset", 0}, {"fc1_rgi", 0}, {"fc0_max", 12}, {"fc1_min", -20}},
                 "block");
    ExpectFields(got[2], {{"duration", 1000}, {"exec_code", 6}, {"exec_id", 11}, {"exec_word64", 2}, {"in_use", 1}},
                 "execute");
}

TEST(AptFcompBuilder, ChannelsAndListCases)
{
    struct Case {
        const char* what;
        void (*set)(AptFcompFixture&);
        size_t records;  // 0 with an error
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"first channel: execute only", [](AptFcompFixture& f) { f.ctx.channelIndex = 0; }, 1, {}},
        {"segment kind 7", [](AptFcompFixture& f) { f.ctx.segmentKind = 7; }, 0, {}},
        {"channel index past the list", [](AptFcompFixture& f) { f.ctx.channelIndex = 3; }, 0,
         {"Invalid Channel Index: 3 passed.CSequenceBuilderAptFcomp::AppendSquenceActivities113"}},
        {"no powers and no RGIs", [](AptFcompFixture& f) { f.tx.aptFcomp.Power_List = ""; }, 2,
         {"Tx_Freq_Comp: \"Power_List\" and \"RGI_List\" both cannot be empty",
          "Tx_Freq_Comp: PA state 0 (entry 0) has no value in every list; its entry stays "
          "empty.CSequenceBuilderAptFcomp::AppendSquenceActivities",
          "Tx_Freq_Comp: PA state 1 (entry 1) has no value in every list; its entry stays "
          "empty.CSequenceBuilderAptFcomp::AppendSquenceActivities"}},
        {"short threshold list", [](AptFcompFixture& f) { f.tx.aptFcomp.RGI_Threshold_List = "50"; }, 2,
         {"Tx_Freq_Comp: PA state 1 (entry 1) has no value in every list; its entry stays "
          "empty.CSequenceBuilderAptFcomp::AppendSquenceActivities"}},
    };
    for (const Case& c : cases) {
        AptFcompFixture f;
        c.set(f);
        sweep sw;
        CSequenceBuilderAptFcomp b;
        b.AppendSquenceActivities(f.ctx, f.params, sw, f.info, f.errors);
        EXPECT_EQ(f.errors, c.errors) << c.what;
        EXPECT_EQ(sw.records.size(), c.records) << c.what;
        EXPECT_EQ(sw.testerSteps.size(), c.records == 0 ? 0u : 2u) << c.what;
    }

    // RGIs without powers: power entries 0.
    AptFcompFixture f;
    f.tx.aptFcomp.Power_List = "";
    f.tx.aptFcomp.RGI_List = "40,42";
    sweep sw;
    CSequenceBuilderAptFcomp b;
    b.AppendSquenceActivities(f.ctx, f.params, sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    ASSERT_EQ(sw.records.size(), 2u);
    ExpectFields(DecodeBlock(sw.records[0].bytes.data() + EscRec::kAptBlock),
                 {{"fc0_rgi", 40}, {"fc1_rgi", 42}, {"fc0_power", 0}, {"fc1_power", 0}, {"fc_limits", 0}}, "RGIs");
}

TEST(AptFcompBuilder, SegmentMode)
{
    AptFcompFixture f;
    sweep sw;
    CalSeqSegment first;
    CalSeqSegment_Init(&first);
    sw.AppendSegment(first);
    CSequenceBuilderAptFcomp b;
    b.AppendSquenceActivities(f.ctx, f.params, sw, f.info, f.errors);
    ASSERT_EQ(sw.segments.size(), 3u);
    EXPECT_TRUE(sw.records.empty());
    ASSERT_NE(sw.segments[1].apt, nullptr);
    ImageDecoder dec;
    dec.Add("segment", sw.segments[1].bytes.data(), sw.segments[1].bytes.size());
    dec.Add("aptblock", sw.segments[1].apt->bytes.data(), AptBlock::kSize);
    dec.Add("segment", sw.segments[2].bytes.data(), sw.segments[2].bytes.size());
    const auto got = dec.Decode();
    ASSERT_EQ(got.size(), 3u);
    ExpectFields(got[0], {{"content", 1}, {"duration", 8000}, {"build_code", 6}, {"build_id", 11}}, "build");
    ExpectFields(got[1], {{"kind16", 2}, {"fc_states", 2}, {"fc1_power", 120}}, "block");
    ExpectFields(got[2], {{"content", 0}, {"exec_code", 6}, {"exec_id", 11}, {"marker105", 2}}, "execute");
    EXPECT_EQ(sw.testerSteps.size(), 2u);
}
