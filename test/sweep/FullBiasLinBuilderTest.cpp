#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CSequenceBuilderFullBiasLin.h"

namespace {

// Two PA states with their own bias and ICQ, expected-power option 1, a
// channel plan of three channels (the step is on the second).
class FullBiasBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        tx.common.Channel_List = {19200, 19575, 19900};
        tx.common.En_Box_Meas = 1;
        tx.common.Tx_Override_Seg_Duration_us = 2000;
        tx.common.Expected_Power_Option = 1;
        RZCTxLinParams& l = tx.txLin;
        l.Upper_Bound_Channel = "19300,19700,19949";
        l.PA_State_List = "0,2";
        l.RGI_List = "10,20,30;SSS(5,7,1)";
        l.Bias_List = "3400,2000";
        l.Icq_List = "100,120";
        l.Exp_Start_Power_List = "20.0,-30.0";
        l.Exp_Delta_Power_List = "1.5,0.25";
        params.currentTx = &tx;
        params.bands.resize(1);
        ctx.segmentKind = 7;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.rfMode = 33;
        ctx.bandIndex = 0;
        ctx.channel = 19575;
        ctx.channelIndex = 1;
        ctx.bandwidthType = 3;
        ctx.bandwidthList = {10};
        ctx.paths[0].deviceId = 0;
        sw.sweepNumber = 9;
        CAptTableInfo::GetInstance().Clear();
    }
    void TearDown() override { CAptTableInfo::GetInstance().Clear(); }

    std::map<std::string, long long> DecodeBlock(const uint8_t* block)
    {
        ImageDecoder dec;
        dec.Add("aptblock", block, AptBlock::kSize);
        auto got = dec.Decode();
        return got.empty() ? std::map<std::string, long long>{} : got[0];
    }

    RZCTxSweepParams tx;
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
};

} // namespace

TEST_F(FullBiasBuilder, OptionOneRecordsAndTesterSteps)
{
    CSequenceBuilderFullBiasLin b;
    b.AppendSquenceActivities(ctx, params, sw, info, errors);
    EXPECT_TRUE(errors.empty());
    // An empty sweep gets the build record and a blank step first.
    ASSERT_EQ(sw.records.size(), 2u);
    ASSERT_EQ(sw.testerSteps.size(), 1u + 3u + 3u);
    const auto block = DecodeBlock(sw.records[0].bytes.data() + EscRec::kAptBlock);
    ExpectFields(block,
                 {{"kind", 0}, {"assist", 1}, {"full_mode", 0}, {"full_channel", 19700}, {"full_duration", 2000},
                  {"full_states", 2}, {"full0_pa", 0}, {"full0_bias", 3400}, {"full0_icq", 100}, {"full0_rgis", 3},
                  {"full0_rgi2", 30}, {"full0_option", 1}, {"full0_power0", 200}, {"full0_power1", 185},
                  {"full0_power2", 170}, {"full0_limits", 0}, {"full1_pa", 2}, {"full1_rgis", 3}, {"full1_rgi0", 5},
                  {"full1_rgi2", 7}, {"full1_power0", -300}, {"full1_power1", -302}, {"full2_nonzero", 0}},
                 "block");
    EXPECT_EQ(sw.records[0].Get<uint16_t>(58146), 9);
    EXPECT_EQ(sw.records[0].Get<uint16_t>(16), 8000);
    EXPECT_EQ(sw.records[0].Get<int32_t>(20441), 11);
    const double expected[] = {25.0, 23.5, 22.0, -20.0, -20.0, -20.0};
    for (size_t i = 0; i < 6; ++i) {
        const TesterStepRecord& s = sw.testerSteps[1 + i];
        EXPECT_DOUBLE_EQ(s.expectedUplinkDbm, expected[i]) << i;
        EXPECT_EQ(s.firstStep, i % 3 == 0 ? 1 : 0) << i;
        EXPECT_EQ(s.stepKind, 3);
        EXPECT_EQ(s.channel, 19575);
        EXPECT_DOUBLE_EQ(s.durationMs, 2.0);
        EXPECT_DOUBLE_EQ(s.downlinkDbm, -115.0);
        EXPECT_EQ(s.bandwidthTypeA, 3);
        EXPECT_EQ(s.rfMode, 33);
        EXPECT_EQ(s.execute, 1);
    }
    const ESCSweepRecord& exec = sw.records[1];
    EXPECT_EQ(exec.Get<uint16_t>(58058), 6);
    EXPECT_EQ(exec.Get<int32_t>(58060), 11);
    EXPECT_EQ(exec.bytes[58065], 1);
    EXPECT_EQ(exec.Get<uint16_t>(16), 1000);
}

TEST_F(FullBiasBuilder, BuildGoesIntoAFreeLastRecord)
{
    sw.AppendResetRecord().Set<uint16_t>(16, 77);  // free build slot
    sw.testerSteps.push_back(BlankTesterStep());
    CSequenceBuilderFullBiasLin b;
    b.AppendSquenceActivities(ctx, params, sw, info, errors);
    ASSERT_EQ(sw.records.size(), 2u);
    EXPECT_EQ(sw.records[0].Get<uint16_t>(20439), 6);

    // A taken slot: a new record and a blank step for the build.
    sweep taken;
    taken.AppendResetRecord().Set<int32_t>(20441, 5);
    taken.testerSteps.push_back(BlankTesterStep());
    b.AppendSquenceActivities(ctx, params, taken, info, errors);
    ASSERT_EQ(taken.records.size(), 3u);
    EXPECT_EQ(taken.records[1].Get<int32_t>(20441), 11);
    EXPECT_EQ(taken.testerSteps.size(), 2u + 6u);
}

TEST_F(FullBiasBuilder, ParameterCases)
{
    struct Case {
        const char* what;
        void (*set)(RZCTxSweepParams&);
        const char* thrown;  // nullptr: no exception
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"option 2 without gains", [](RZCTxSweepParams& t) { t.common.Expected_Power_Option = 2; },
         "[DEVud Parameter Validation Failure]: Expected power option is set to 2 in RF Cal parameter file, but "
         "PA_Gain_List parameter is not present.",
         {}},
        {"option 1 without deltas", [](RZCTxSweepParams& t) { t.txLin.Exp_Delta_Power_List = ""; },
         "[DEVud Parameter Validation Failure]: Expected power option is set to (defaults to) 1 in RF Cal parameter "
         "file, but Exp_Start_Power_List or Exp_Delta_Power_List (or both) parameter(s) is not present.",
         {}},
        {"option 3 without starts",
         [](RZCTxSweepParams& t) {
             t.common.Expected_Power_Option = 3;
             t.txLin.Exp_Start_Power_List = "";
         },
         "[DEVud Parameter Validation Failure]: Expected power option is set to 3 in RF Cal parameter file, but "
         "Exp_Start_Power_List parameter is not present.",
         {}},
        {"channel counts", [](RZCTxSweepParams& t) { t.txLin.Upper_Bound_Channel = "19300"; }, nullptr,
         {"[DEVud Parameter Validation Failure]: Expected upper bound channel list to be equal to number of channels "
          "list in RF Cal parameter file."}},
        {"short bias list", [](RZCTxSweepParams& t) { t.txLin.Bias_List = "3400"; }, nullptr,
         {"PA state 2 (entry 1) has no bias, ICQ, expected-power or limit value in the Tx_Linearizer "
          "lists.CSequenceBuilderFullBiasLin::FillPaStateRecord"}},
        {"RGIs over 64", [](RZCTxSweepParams& t) { t.txLin.RGI_List = "1;SSS(0,64,1)"; }, nullptr,
         {"RGI list of PA state 2 has 65 entries; the block holds 64.CSequenceBuilderFullBiasLin::FillPaStateRecord"}},
    };
    for (const Case& c : cases) {
        RZCTxSweepParams saved = tx;
        c.set(tx);
        sweep s;
        std::vector<std::string> e;
        CSequenceBuilderFullBiasLin b;
        if (c.thrown != nullptr) {
            try {
                b.AppendSquenceActivities(ctx, params, s, info, e);
                ADD_FAILURE() << c.what << ": no exception";
            } catch (const CApplicationException& ex) {
                EXPECT_EQ(ex.GetMessageText(), c.thrown) << c.what;
            }
            EXPECT_TRUE(s.records.empty()) << c.what;
        } else {
            b.AppendSquenceActivities(ctx, params, s, info, e);
            EXPECT_EQ(e, c.errors) << c.what;
            EXPECT_EQ(s.records.size(), 2u) << c.what;
        }
        tx = saved;
    }
}

TEST_F(FullBiasBuilder, OptionsTwoAndThreeLimitsAndMissingRgiGroups)
{
    tx.txLin.PA_State_List = "0,1,2,3";
    tx.txLin.RGI_List = "1,2;3";
    tx.txLin.Bias_List = "1,2,3,4";
    tx.txLin.Icq_List = "5,6,7,8";
    tx.txLin.PA_Gain_List = "12.37,-3.45,0,1";
    tx.txLin.Min_Delta_Power_List = "0.5,0.5,0.5,0.5";
    tx.txLin.Max_Lin_Power_List = "27.5,20,20,20";
    tx.txLin.Min_Lin_power_List = "-10.25,0,0,0";
    tx.common.Expected_Power_Option = 2;
    CSequenceBuilderFullBiasLin b;
    b.AppendSquenceActivities(ctx, params, sw, info, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(sw.testerSteps.size(), 1u);  // only the blank step
    auto block = DecodeBlock(sw.records[0].bytes.data() + EscRec::kAptBlock);
    ExpectFields(block,
                 {{"full_states", 4}, {"full0_option", 2}, {"full0_pa_gain", 123}, {"full1_pa_gain", -34},
                  {"full0_power0", 0}, {"full0_limits", 1}, {"full0_max", 275}, {"full0_min", -102},
                  {"full0_min_delta", 5}, {"full2_rgis", 0}, {"full3_rgis", 0}, {"full3_bias", 4}},
                 "option 2");

    tx.common.Expected_Power_Option = 3;
    tx.txLin.Exp_Start_Power_List = "18.3,1,1,1";
    sweep three;
    b.AppendSquenceActivities(ctx, params, three, info, errors);
    block = DecodeBlock(three.records[0].bytes.data() + EscRec::kAptBlock);
    ExpectFields(block, {{"full0_option", 3}, {"full0_power0", 183}, {"full0_power1", 0}, {"full0_pa_gain", 0}},
                 "option 3");
}

TEST_F(FullBiasBuilder, BiasAndIcqFromTheCharacterizationTable)
{
    tx.txLin.Bias_List = "";
    tx.txLin.Icq_List = "";
    CAptTableInfo& t = CAptTableInfo::GetInstance();
    t.loaded = 1;
    t.Add(1, 19575, 0, {{10.0f, 3000, 70}, {20.0f, 3500, 60}, {21.0f, 3500, 99}});
    t.Add(1, 19575, 2, {{10.0f, 2500, 50}});
    CSequenceBuilderFullBiasLin b;
    b.AppendSquenceActivities(ctx, params, sw, info, errors);
    EXPECT_TRUE(errors.empty());
    const auto block = DecodeBlock(sw.records[0].bytes.data() + EscRec::kAptBlock);
    // Version 3: the first point of the largest bias.
    ExpectFields(block, {{"full0_bias", 3500}, {"full0_icq", 60}, {"full1_bias", 2500}, {"full1_icq", 50}}, "v3");

    // Without data the lists stay as read (zeros where they were extended).
    t.entries.erase(CAptTableInfo::Key{1, 19575, 2});
    b.m_biases.clear();
    b.m_icqs.clear();
    EXPECT_FALSE(b.LoadBiasFromCharData(ctx));
    EXPECT_EQ(b.m_biases, (std::vector<uint16_t>{3500, 0}));
}

TEST_F(FullBiasBuilder, VersionThreeOneTablePicksLargestBiasThenIcq)
{
    GetGlobalRepository()->SetInt("AptCharTblV3_1Present", 1, 3);
    tx.txLin.Bias_List = "";
    tx.txLin.Icq_List = "";
    CAptTableInfo& t = CAptTableInfo::GetInstance();
    t.loaded = 1;
    t.Add(10, 19575, 0, {{10.0f, 3500, 70}, {20.0f, 3500, 99}, {21.0f, 3400, 120}});
    t.Add(10, 19560, 2, {{10.0f, 2500, 50}});  // found only by the nearest-channel search
    CSequenceBuilderFullBiasLin b;
    b.AppendSquenceActivities(ctx, params, sw, info, errors);
    EXPECT_EQ(b.m_biases, (std::vector<uint16_t>{3500, 0}));  // no search: state 2 stays 0
    EXPECT_EQ(b.m_icqs, (std::vector<uint16_t>{99, 0}));

    ctx.pathMap[0].push_back(RadioPathEntryV1{});
    ctx.pathMap[0][0].auxValue = 3;
    CSequenceBuilderFullBiasLin near;
    sweep other;
    near.AppendSquenceActivities(ctx, params, other, info, errors);
    EXPECT_EQ(near.m_biases, (std::vector<uint16_t>{3500, 2500}));
    GetGlobalRepository()->RemoveValue("AptCharTblV3_1Present");
}

TEST_F(FullBiasBuilder, SegmentModeUsesTheFrequencyForm)
{
    tx.txLin.Upper_Bound_Channel = "";
    tx.common.Frequency_List = {1710000, 1747500};
    tx.txLin.Upper_Bound_Frequency = "1720000,1760000";
    ctx.frequencyIndex = 1;
    tx.common.En_Box_Meas = 0;
    CSequenceBuilderFullBiasLin b;
    b.AppendSegments(ctx, params, sw, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(sw.segments.size(), 2u);
    ASSERT_NE(sw.segments[0].apt, nullptr);
    ImageDecoder dec;
    dec.Add("segment", sw.segments[0].bytes.data(), sw.segments[0].bytes.size());
    dec.Add("aptblock", sw.segments[0].apt->bytes.data(), AptBlock::kSize);
    dec.Add("segment", sw.segments[1].bytes.data(), sw.segments[1].bytes.size());
    const auto got = dec.Decode();
    ASSERT_EQ(got.size(), 3u);
    ExpectFields(got[0], {{"content", 1}, {"duration", 8000}, {"build_header", 256}, {"build_code", 6}, {"build_id", 11}},
                 "build");
    ExpectFields(got[1],
                 {{"kind", 0}, {"assist", 0}, {"full_mode", 1}, {"full_frequency", 1760000}, {"full_channel", 0},
                  {"full_duration", 0}, {"full_states", 2}},
                 "block");
    ExpectFields(got[2], {{"content", 1}, {"duration", 1000}, {"exec_code", 6}, {"exec_id", 11}, {"marker105", 0}},
                 "execute");
    // Option 1 steps carry the block's (unset) override duration.
    ASSERT_EQ(sw.testerSteps.size(), 6u);
    EXPECT_DOUBLE_EQ(sw.testerSteps[0].durationMs, 0.0);
}
