#include <gtest/gtest.h>

#include <array>

#include "ImageDecoder.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CSequenceBuilderAptLin.h"

namespace {

// An LTE band 3 Tx sweep (uplink channel N at 1710 + (N - 19200) / 10 MHz)
// with a loaded characterization cache for PA states 0 and 1.
class AptLinBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        tx.common.Channel_List = {19200, 19575, 19900};
        tx.common.Ref_Channel = 19575;
        tx.common.Frequency_List = {1710000, 1747500, 1780000};
        tx.common.Ref_Frequency = 1747500;
        tx.txLin.Upper_Bound_Channel = "19300,19700,19949";
        tx.txLin.Upper_Bound_Frequency = "1720000,1760000,1785000";
        tx.txLin.PA_State_List = "0,1";
        params.currentTx = &tx;
        params.bands.resize(1);
        ctx.segmentKind = 7;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.rfMode = 33;
        ctx.bandIndex = 0;
        ctx.channel = 19575;
        ctx.bandwidthList = {10};
        ctx.paths[0].deviceId = 0;
        CAptTableInfo& t = CAptTableInfo::GetInstance();
        t.Clear();
        t.loaded = 1;
        t.Add(1, 19575, 0, {{20.5f, 3000, 100}, {10.0f, 2000, 90}});
        t.Add(1, 19575, 1, {{5.0f, 1000, 80}});
    }
    void TearDown() override { CAptTableInfo::GetInstance().Clear(); }

    std::vector<std::string> Validate()
    {
        CSequenceBuilderAptLin b;
        std::vector<std::string> e;
        b.ValidateAndLoadParams(ctx, params, e);
        return e;
    }

    RZCTxSweepParams tx;
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(AptLinBuilder, ChannelPlanChecksCompareUplinkFrequencies)
{
    struct Case {
        const char* what;
        std::vector<int32_t> channels;
        const char* bounds;
        int32_t ref;
        Texts expected;
    };
    const std::vector<int32_t> plan = {19200, 19575, 19900};
    const Case cases[] = {
        {"valid", plan, "19300,19700,19949", 19575, {}},
        {"count", plan, "19300,19700", 19575,
         {"Parameter Error. Expected upper bound channel list to be equal to number of channels list in RF Cal "
          "parameter file."}},
        {"invalid bound", plan, "19300,99999,19949", 19575,
         {"Parameter Error. <Upper_Bound_Channel> is not in ascending sorted order.",
          "Parameter Error. <Upper_Bound_Channel>[1] must be greater than <Channel_List>[1].",
          "Parameter Error. Check <Upper_Bound_Channel>. DLIX_Band_Helper_CalculateULFrequency failed. "}},
        {"invalid reference", {19200, 5, 19900}, "19300,19700,19949", 5,
         {"Parameter Error. <Channel_List> is not in ascending sorted order.",
          "Parameter Error. Check <Ref_Channel>. DLIX_Band_Helper_CalculateULFrequency failed. "}},
        {"reference missing", plan, "19300,19700,19949", 19000,
         {"Parameter Error. <Ref_Channel> [19000 <Ref_Channel> is not part of <Channel_List> input parameter. "}},
        {"reference above its bound", plan, "19300,19500,19949", 19575,
         {"Parameter Error. <Upper_Bound_Channel>[1] must be greater than <Channel_List>[1].",
          "Parameter Error. <Ref_Channel> [19575, 1747.5 MHz] is greater than <Upper_Bound_Channel> [19500, 1740 MHz] "
          "in frequency. "}},
        {"bound past the next channel", plan, "19300,19920,19949", 19575,
         {"Parameter Error. <Upper_Bound_Channel>[1] is greater than <Channel_List>[2]"}},
    };
    for (const Case& c : cases) {
        tx.common.Channel_List = c.channels;
        tx.txLin.Upper_Bound_Channel = c.bounds;
        tx.common.Ref_Channel = c.ref;
        EXPECT_EQ(Validate(), c.expected) << c.what;
    }
}

TEST_F(AptLinBuilder, FrequencyPlanChecks)
{
    tx.txLin.Upper_Bound_Channel = "";
    struct Case {
        const char* what;
        void (*set)(RZCTxSweepParams&, SweepContext&);
        Texts expected;
    };
    const Case cases[] = {
        {"valid", [](RZCTxSweepParams&, SweepContext&) {}, {}},
        {"no group", [](RZCTxSweepParams& t, SweepContext&) { t.txLin.Upper_Bound_Frequency = ""; },
         {"[DEVud Parameter Validation Failure]: Upper Bound Frequency not present for 10M in RF Cal parameter file.",
          "Parameter Error. Expected upper bound frequency list to be equal to number of frequencies in the frequency "
          "list in RF Cal parameter file."}},
        {"40 MHz without its group",
         [](RZCTxSweepParams& t, SweepContext& c) {
             c.bandwidthList = {10, 30};
             t.common.Frequency_List2 = t.common.Frequency_List;
         },
         {"[DEVud Parameter Validation Failure]: Upper Bound Frequency not present for 40M in RF Cal parameter "
          "file."}},
        {"40 MHz group used",
         [](RZCTxSweepParams& t, SweepContext& c) {
             c.bandwidthList = {10, 30};
             t.common.Frequency_List2 = {1720000, 1747500};
             t.txLin.Upper_Bound_Frequency = "1,2,3;1730000,1700000";
         },
         {"Parameter Error. <Upper_Bound_Frequency> is not in ascending sorted order.",
          "Parameter Error. <Upper_Bound_Frequency>[1] must be greater than <Frequency_List>[1]."}},
        {"order and pairs",
         [](RZCTxSweepParams& t, SweepContext&) {
             t.common.Frequency_List = {1710000, 1700000, 1780000};
             t.txLin.Upper_Bound_Frequency = "1720000,1790000,1785000";
         },
         {"Parameter Error. <Frequency_List> is not in ascending sorted order.",
          "Parameter Error. <Upper_Bound_Frequency> is not in ascending sorted order.",
          "Parameter Error. <Upper_Bound_Frequency>[1] is greater than <Frequency_List>[2]",
          "Parameter Error. <Ref_Frequency> [1747500 <Ref_Frequency> is not part of <Frequency_List> input "
          "parameter. "}},
        {"APT lists",
         [](RZCTxSweepParams& t, SweepContext&) {
             t.txLin.Frequency_List_APT_Present = 1;
             t.txLin.Frequency_List_APT[0] = {1747500};
             t.txLin.Upper_Bound_Frequency_APT[0] = {1740000, 1750000};
         },
         {"Parameter Error. Expected upper bound frequency list to be equal to number of frequencies in the frequency "
          "list in RF Cal parameter file.",
          "Parameter Error. <Upper_Bound_Frequency>[0] must be greater than <Frequency_List>[0]."}},
    };
    for (const Case& c : cases) {
        RZCTxSweepParams saved = tx;
        SweepContext savedCtx = ctx;
        c.set(tx, ctx);
        EXPECT_EQ(Validate(), c.expected) << c.what;
        tx = saved;
        ctx = savedCtx;
    }
}

TEST_F(AptLinBuilder, RecordModeBuildAndExecute)
{
    tx.common.En_Box_Meas = 1;
    tx.txLin.APT_PA_Gain_Delta_List = "1.25,-0.5";
    TesterStepRecord measured;
    measured.stepKind = 3;
    measured.channel = 7;
    sw.testerSteps = {measured, BlankTesterStep()};
    CSequenceBuilderAptLin b;
    b.AppendSquenceActivities(ctx, params, sw, info, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(sw.records.size(), 2u);
    ASSERT_EQ(sw.testerSteps.size(), 3u);
    EXPECT_EQ(sw.testerSteps[2].stepKind, 1);
    EXPECT_EQ(sw.testerSteps[2].channel, 7);
    EXPECT_EQ(b.m_context.segmentKind, 7);

    ImageDecoder dec;
    dec.Add("record", sw.records[0].bytes.data(), sw.records[0].bytes.size());
    dec.Add("aptblock", sw.records[0].bytes.data() + EscRec::kAptBlock, AptBlock::kSize);
    dec.Add("record", sw.records[1].bytes.data(), sw.records[1].bytes.size());
    const auto got = dec.Decode();
    ASSERT_EQ(got.size(), 3u);
    ExpectFields(got[0],
                 {{"duration", 8000}, {"build_header", 256}, {"build_code", 6}, {"build_id", 11},
                  {"build_parallel", 0}, {"in_use", 1}, {"exec_id", -1}},
                 "build record");
    ExpectFields(got[1],
                 {{"kind", 1}, {"assist", 1}, {"lin_duration", 500}, {"lin_states", 2}, {"lin_pa0", 0},
                  {"lin_count0", 2}, {"lin_pa1", 1}, {"lin_count1", 1}, {"lin_p0_power", 205}, {"lin_p1_bias", 2000},
                  {"lin_p2_icq", 80}, {"lin_delta_flag", 1}, {"lin_p0_delta", 12}, {"lin_p2_delta", -5}},
                 "block");
    ExpectFields(got[2],
                 {{"duration", 1000}, {"exec_header", 256}, {"exec_code", 6}, {"exec_id", 11}, {"exec_byte64", 1},
                  {"exec_byte65", 1}, {"exec_parallel", 0}, {"in_use", 1}, {"build_id", -1}},
                 "execute record");

    // The RGI measurement length option: a 60 ms execute step; without box
    // measurement and the option, no assist and no override duration.
    tx.txOptions.Enable_TxCal_RGIMeasLen = 1;
    sweep sw2;
    b.AppendSquenceActivities(ctx, params, sw2, info, errors);
    ASSERT_EQ(sw2.records.size(), 2u);
    EXPECT_EQ(sw2.records[1].Get<uint16_t>(16), 60000);
    tx.txOptions.Enable_TxCal_RGIMeasLen = 0;
    tx.common.En_Box_Meas = 0;
    sweep sw3;
    b.AppendSquenceActivities(ctx, params, sw3, info, errors);
    ASSERT_EQ(sw3.records.size(), 2u);
    EXPECT_EQ(sw3.records[0].bytes[EscRec::kAptBlock + 1], 0);
    EXPECT_EQ(sw3.records[0].Get<int16_t>(EscRec::kAptBlock + 2), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AptLinBuilder, NothingBuiltWithoutItsStep)
{
    struct Case {
        const char* what;
        void (*set)(SweepContext&);
        Texts expected;
    };
    const Case cases[] = {
        {"segment kind 1", [](SweepContext& c) { c.segmentKind = 1; }, {}},
        {"no path", [](SweepContext& c) { c.paths[0].deviceId = -1; }, {}},
        {"band index -1", [](SweepContext& c) { c.bandIndex = -1; },
         {"Invalid Band Index: -1 passed.CSequenceBuilderAptLin::AppendSquenceActivities630"}},
        {"band index past the blocks", [](SweepContext& c) { c.bandIndex = 1; },
         {"Invalid Band Index: 1 passed.CSequenceBuilderAptLin::AppendSquenceActivities630"}},
        {"no table", [](SweepContext&) { CAptTableInfo::GetInstance().loaded = 0; }, {}},
    };
    for (const Case& c : cases) {
        SweepContext k = ctx;
        c.set(k);
        sweep s;
        std::vector<std::string> e;
        CSequenceBuilderAptLin b;
        b.AppendSquenceActivities(k, params, s, info, e);
        EXPECT_EQ(e, c.expected) << c.what;
        EXPECT_TRUE(s.records.empty()) << c.what;
        CAptTableInfo::GetInstance().loaded = 1;
    }
}

TEST_F(AptLinBuilder, SegmentModeBuildAndExecute)
{
    tx.txOptions.Enable_TxCal_RGIMeasLen = 1;
    tx.common.Tx_Override_Seg_Duration_us = 700;
    tx.txLin.Seq_Bld_Seg_Dur = 3000;
    ctx.segmentKind = 1;  // not tested in segment mode
    CSequenceBuilderAptLin b;
    b.AppendSegments(ctx, params, sw, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(sw.segments.size(), 2u);
    ASSERT_NE(sw.segments[0].apt, nullptr);
    EXPECT_EQ(sw.segments[1].apt, nullptr);
    ImageDecoder dec;
    dec.Add("segment", sw.segments[0].bytes.data(), sw.segments[0].bytes.size());
    dec.Add("aptblock", sw.segments[0].apt->bytes.data(), AptBlock::kSize);
    dec.Add("segment", sw.segments[1].bytes.data(), sw.segments[1].bytes.size());
    const auto got = dec.Decode();
    ASSERT_EQ(got.size(), 3u);
    ExpectFields(got[0],
                 {{"content", 1}, {"duration", 3000}, {"build_header", 256}, {"build_code", 6}, {"build_id", 11},
                  {"build_parallel", 0}, {"exec_id", -1}},
                 "build segment");
    ExpectFields(got[1], {{"kind", 1}, {"assist", 1}, {"lin_duration", 700}, {"lin_states", 2}}, "block");
    ExpectFields(got[2],
                 {{"content", 1}, {"duration", 60000}, {"exec_header", 256}, {"exec_code", 6}, {"exec_id", 11},
                  {"exec_parallel", 0}, {"marker105", 1}, {"byte106", 1}, {"build_id", -1}},
                 "execute segment");

    // Missing characterization data: the segment is released, nothing appended.
    CAptTableInfo::GetInstance().entries.clear();
    sweep none;
    errors.clear();
    b.AppendSegments(ctx, params, none, errors);
    EXPECT_TRUE(none.segments.empty());
    ASSERT_EQ(errors.size(), 2u);  // one per PA state
    EXPECT_NE(errors[1].find("PA State: 1 Tx Purpose: 1"), std::string::npos);
}
