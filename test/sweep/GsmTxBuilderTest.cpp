#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "PoolCounts.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "sweep/CSequenceBuilderGSMTxCal.h"

namespace {

struct GsmFixture {
    RZCTxSweepParams tx;
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    GsmFixture()
    {
        tx.txOptions.Enable_GSM_DACal = 1;
        tx.common.En_Box_Meas = 1;
        tx.common.Expected_Power_Option = 1;
        tx.common.Channel_List = {10, 62, 124};
        RZCGsmTxParams& g = tx.gsm;
        g.Seq_Bld_Seg_Dur = 2000;
        g.Seq_Exec_Seg_Dur = 10000;
        g.Poll_Interval = 500;
        g.Poll_Timeout = 70000;
        g.RGI_Step_Dur = 13;  // 48 us per step
        g.PA_State_List = "0,1";
        g.RGI_List = "0,4,8;SSS(10,2,-4)";
        g.Mod_Type = "0,1";
        g.Exp_Start_Power_List = "30.0,20.0";
        g.Exp_Delta_Power_List = "1.5,-2.25";
        g.Dpd_PA_State = 2;
        g.Exp_DpdCal_Pwr = 27.35;
        g.Dpd_Cal_RGI = 255;
        params.currentTx = &tx;
        ctx.technology = 2;
        ctx.band = 900;
        ctx.rfMode = 10;
        ctx.channel = 62;
        ctx.channelIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.bandIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.builderIndex = 1;
        ctx.segmentKind = 2;
        ctx.paths[0].deviceId = 0;
        sw.sweepNumber = 3;
    }
};

} // namespace

TEST(GsmTxBuilder, ValidationMessages)
{
    struct Case {
        const char* name;
        void (*setup)(GsmFixture&);
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"power option 4", [](GsmFixture& f) { f.tx.common.Expected_Power_Option = 4; },
         {"Incorrect \"Expected Power\" option provided."}},
        {"seven PA states",
         [](GsmFixture& f) {
             f.tx.gsm.PA_State_List = "0,1,2,3,0,1,2";
             f.tx.gsm.RGI_List = "1;2;3;4;5;6;7";
             f.tx.gsm.Exp_Start_Power_List = "1,1,1,1,1,1,1";
             f.tx.gsm.Exp_Delta_Power_List = "1,1,1,1,1,1,1";
         },
         {"Max allowable number of PA states for GSM are 6. Provided 7"}},
        {"no PA state", [](GsmFixture& f) { f.tx.gsm.PA_State_List = ""; },
         {"PA state list should have atleast one valid PA state"}},
        {"no RGI list", [](GsmFixture& f) { f.tx.gsm.RGI_List = ""; }, {"Valid RGI list should be provided"}},
        {"RGI groups", [](GsmFixture& f) { f.tx.gsm.RGI_List = "1,2"; },
         {"RGI List does not match the number of PA states listed"}},
        {"start powers", [](GsmFixture& f) { f.tx.gsm.Exp_Start_Power_List = "30"; },
         {"An expected start power in dBm should be provided for each listed PA state"}},
        {"no delta powers", [](GsmFixture& f) { f.tx.gsm.Exp_Delta_Power_List = ""; },
         {"Expected delta Power list not provided"}},
        {"three modulations", [](GsmFixture& f) { f.tx.gsm.Mod_Type = "0,1,0"; },
         {"Modulation index list should have atleast one valid Mod index or a maximum of 2 index entries"}},
        {"min limits", [](GsmFixture& f) { f.tx.gsm.Min_Lin_power_List = "4"; },
         {"Min power limit in dBm should be provided for each listed PA state"}},
        {"band index -1", [](GsmFixture& f) { f.ctx.bandIndex = -1; },
         {"Invalid Band Index: -1 passed.CSequenceBuilderGSMTxCal::AppendSquenceActivities299"}},
        {"exec duration 0", [](GsmFixture& f) { f.tx.gsm.Seq_Exec_Seg_Dur = 0; },
         {"Invalid Seq_Exec_Seg_Dur: 0 passed.CSequenceBuilderGSMTxCal::AppendSquenceActivities"}},
    };
    for (const Case& c : cases) {
        GsmFixture f;
        c.setup(f);
        CSequenceBuilderGSMTxCal b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        EXPECT_EQ(f.errors, c.errors) << c.name;
        EXPECT_TRUE(f.sw.records.empty()) << c.name;
    }
}

TEST(GsmTxBuilder, DaRecordsWithRisingAndFallingPowers)
{
    GsmFixture f;
    ESCSweepRecord setup;
    ESC_ResetSweepRecord(&setup);
    f.sw.records.push_back(setup);  // the radio set-up's record: its build slot is free
    CSequenceBuilderGSMTxCal b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    EXPECT_EQ(b.Impl().rgiLists, (std::vector<std::vector<int16_t>>{{0, 4, 8}, {10, 6, 2}}));
    EXPECT_EQ(b.Impl().rgiOrder, 1);  // the second group decides: falling
    ASSERT_EQ(f.sw.records.size(), 4u);
    // Option 1 with the tester measuring: one step per RGI and modulation.
    ASSERT_EQ(f.sw.testerSteps.size(), 2u * 3u * 2u);
    EXPECT_EQ(f.sw.testerSteps[0].firstStep, 0);  // path 0, channel index 0
    EXPECT_DOUBLE_EQ(f.sw.testerSteps[2].expectedUplinkDbm, 28.0);  // 285 / 10
    EXPECT_DOUBLE_EQ(f.sw.testerSteps[0].durationMs, 0.048);
    EXPECT_EQ(f.sw.testerSteps[0].execute, 1);
    EXPECT_EQ(f.sw.testerSteps[0].bandwidthTypeA, 1);
    ImageDecoder dec;
    for (const ESCSweepRecord& r : f.sw.records)
        dec.Add("record", r.bytes.data(), r.bytes.size());
    dec.Add("gsmtx", f.sw.records[0].bytes.data() + EscRec::kGsmTxBlock, GsmTx::kSize);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 5u);
    ExpectFields(d[0], {{"duration", 2000}, {"build_header", 256}, {"build_code", 10}, {"build_id", 10},
                        {"build_parallel", 0}, {"in_use", 1}}, "build record");
    ExpectFields(d[1], {{"duration", 500}, {"poll_header", 256}, {"poll_timeout_us", 70000}, {"poll_condition", 8},
                        {"poll_reserved", 0}, {"poll_build_code", 10}, {"poll_build_id", 10}, {"sweep_number", 3}},
                 "build polling");
    ExpectFields(d[2], {{"duration", 10000}, {"exec_header", 256}, {"exec_code", 10}, {"exec_id", 10},
                        {"exec_parallel", 0}, {"te_measures", 1}, {"in_use", 1}}, "exec record");
    ExpectFields(d[3], {{"poll_condition", 16}, {"poll_exec_code", 10}, {"poll_exec_id", 10}, {"poll_build_code", 0}},
                 "exec polling");
    ExpectFields(d[4], {{"mode", 0}, {"states", 2}, {"step_duration", 13}, {"e0_pa_state", 0}, {"e0_mod_mask", 3},
                        {"e0_rgi_count", 3}, {"e0_rgi0", 0}, {"e0_rgi2", 8}, {"e0_option", 1}, {"e0_power0", 300},
                        {"e0_power1", 285}, {"e0_power2", 270}, {"e0_limits_given", 1}, {"e0_max", 320}, {"e0_min", 40},
                        {"e0_min_delta", 5}, {"e1_pa_state", 1}, {"e1_rgi0", 10}, {"e1_rgi2", 2}, {"e1_power0", 200},
                        {"e1_power1", 222}, {"dpd_included", 0}}, "block");

    // Rising RGIs: powers rise by the delta.
    GsmFixture r;
    r.tx.gsm.PA_State_List = "0";
    r.tx.gsm.RGI_List = "SSS(1,5,2)";
    r.tx.gsm.Exp_Start_Power_List = "30";
    r.tx.gsm.Exp_Delta_Power_List = "1.5";
    r.tx.common.En_Box_Meas = 0;
    CSequenceBuilderGSMTxCal rising;
    rising.AppendSquenceActivities(r.ctx, r.params, r.sw, r.info, r.errors);
    ASSERT_EQ(r.sw.records.size(), 4u);
    EXPECT_TRUE(r.sw.testerSteps.empty());
    const uint8_t* blk = r.sw.records[0].bytes.data() + EscRec::kGsmTxBlock;
    int16_t p1 = 0;
    std::memcpy(&p1, blk + GsmTx::kStates + GsmTx::State::kPowers + 2, 2);
    EXPECT_EQ(p1, 315);
}

TEST(GsmTxBuilder, DpdAndNeitherBlocks)
{
    struct Case {
        const char* name;
        uint8_t da;
        uint8_t dpd;
        uint16_t rgi;
        std::vector<std::pair<std::string, long long>> fields;
    };
    const Case cases[] = {
        {"DPD alone, no RGI", 0, 1, 255,
         {{"mode", 1}, {"states", 0}, {"e0_pa_state", 0}, {"e0_rgi_count", 0}, {"dpd_channels", 3}, {"dpd_included", 0},
          {"dpd_pa_state", 2}, {"dpd_rgi_given", 0}, {"dpd_rgi", 0}, {"dpd_power", 273}}},
        {"DPD with an RGI", 0, 1, 40, {{"mode", 1}, {"dpd_rgi_given", 1}, {"dpd_rgi", 40}}},
        {"neither", 0, 0, 255, {{"mode", 2}, {"dpd_channels", 0}, {"dpd_power", 0}}},
        {"DA with DPD included", 1, 1, 40,
         {{"mode", 0}, {"states", 2}, {"dpd_included", 1}, {"dpd_pa_state", 2}, {"dpd_power", 273}, {"dpd_rgi_given", 0}}},
    };
    const long live = LiveBlocks();
    // One decoder run over the images of every case.
    ImageDecoder dec;
    for (const Case& c : cases) {
        GsmFixture f;
        f.tx.txOptions.Enable_GSM_DACal = c.da;
        f.tx.txOptions.Enable_GSM_DPDCal = c.dpd;
        f.tx.gsm.Dpd_Cal_RGI = c.rgi;
        f.tx.common.En_Box_Meas = 0;
        CSequenceBuilderGSMTxCal b;
        b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
        EXPECT_TRUE(f.errors.empty()) << c.name;
        ASSERT_EQ(f.sw.segments.size(), 4u) << c.name;
        dec.Add("gsmtx", f.sw.segments[0].gsmTx->bytes, GsmTx::kSize);
        dec.Add("segment", f.sw.segments[0].bytes.data(), 171);
        dec.Add("polling", f.sw.segments[1].polling.get(), 32);
        dec.Add("segment", f.sw.segments[2].bytes.data(), 171);
        dec.Add("polling", f.sw.segments[3].polling.get(), 32);
    }
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 5u * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ExpectFields(d[5 * i], c.fields, c.name);
        ExpectFields(d[5 * i + 1], {{"content", 1}, {"duration", 2000}, {"build_code", 10}, {"build_id", 11}}, c.name);
        ExpectFields(d[5 * i + 2], {{"enable", 1}, {"timeout_us", 70000}, {"condition", 8}, {"build_code", 10},
                                    {"build_id", 11}, {"exec_code", 0}}, c.name);
        ExpectFields(d[5 * i + 3], {{"content", 1}, {"duration", 10000}, {"exec_header", 256}, {"exec_code", 10},
                                    {"exec_id", 11}, {"exec_parallel", 0}}, c.name);
        ExpectFields(d[5 * i + 4], {{"condition", 16}, {"exec_code", 10}, {"exec_id", 11}, {"build_code", 0}}, c.name);
    }
    EXPECT_EQ(LiveBlocks(), live);
}

TEST(GsmTxBuilder, SegmentModeBuildsNothingBeyondTheBlock)
{
    GsmFixture f;
    f.tx.gsm.PA_State_List = "0,1,2,3,0,1,2";
    f.tx.gsm.RGI_List = "1;2;3;4;5;6;7";
    f.tx.gsm.Exp_Start_Power_List = "1,1,1,1,1,1,1";
    f.tx.gsm.Exp_Delta_Power_List = "1,1,1,1,1,1,1";
    CSequenceBuilderGSMTxCal b;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    EXPECT_TRUE(f.sw.segments.empty());
    ASSERT_EQ(f.errors.size(), 2u);
    EXPECT_EQ(f.errors[1], "More PA states than the GSM Tx block holds: 7 (at most 6). Nothing built. "
                           "CSequenceBuilderGSMTxCal::AppendSegments");
    GsmFixture g;
    g.tx.gsm.PA_State_List = "0";
    g.tx.gsm.RGI_List = "SSS(0,64,1)";
    g.tx.gsm.Exp_Start_Power_List = "1";
    g.tx.gsm.Exp_Delta_Power_List = "1";
    CSequenceBuilderGSMTxCal c;
    c.AppendSegments(g.ctx, g.params, g.sw, g.errors);
    EXPECT_TRUE(g.sw.segments.empty());
    EXPECT_EQ(g.errors, std::vector<std::string>{"More RGIs for PA state index 0 than the GSM Tx block holds: 65 (at most "
                                                 "64). Nothing built. CSequenceBuilderGSMTxCal::AppendSegments"});
}
