#include <gtest/gtest.h>

#include <stdexcept>

#include "ImageDecoder.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CSequenceBuilderXPTRGIDelta.h"
#include "sweep/CSequenceBuilderXPTSTG0.h"
#include "sweep/CSequenceBuilderXPTSplitLin.h"
#include "sweep/XptSequenceRecords.h"

namespace {

std::vector<uint16_t> RecTable(uint16_t first)
{
    std::vector<uint16_t> t(128);
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = uint16_t(first + i);
    return t;
}

XptStateParams RecState(uint8_t pa)
{
    XptStateParams s;
    s.XPT_Seq_Action = 11;
    s.Get_Addn_XPT_Dbg_Info = 1;
    s.Enable_Memory_Kernel_Cal = 1;
    s.PA_State = pa;
    s.RgiList = {40, 41, 42};
    s.BiasList = {800, 900};
    s.IqOffsetList = {3};
    s.Exp_Pwrs = {21.37, 18.9};
    s.Rgi_Delta_SSS = {10, 20, 2};
    s.Meas_Pwr_List = {22.5, 20.0};
    s.Calc_Pwr_List = {23.255};
    s.Fcomp_meas_pwr_index_list = {1.0, 2.7};
    s.icq = {12, 13};
    s.compressionPoint = {300, 310};
    s.mlineFitType = {1, 2};
    s.maxPaSupply = {3600, 3700};
    s.vminList = {{500, 510}, {600, 610}};
    return s;
}

XptStateParams RecEtState(uint8_t pa)
{
    XptStateParams s = RecState(pa);
    s.detroughTable = {RecTable(1), RecTable(500)};
    s.detroughTables = {{}, {RecTable(1000), RecTable(2000)}};
    s.numDetroughTables = 2;
    s.PreScale = 0;
    return s;
}

struct XptRecFixture {
    RZCTxSweepParams tx;
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    XptRecFixture()
    {
        for (int m = 0; m < 2; ++m)
            GetGlobalRepository()->RemoveValue(XptSequence::HandleKey(size_t(m)));
        tx.common.Channel_List = {18000, 18300};
        tx.common.Data_Seg_Duration_us = 10000;
        tx.common.Tx_Override_Seg_Duration_us = 0;
        tx.txLin.Upper_Bound_Channel = "18100,18400";
        tx.txOptions.Enable_Tx_XPT = 1;
        tx.txOptions.Enable_XPT0 = 1;
        RZCXptCalParams& x = tx.xptCal;
        x.XPT_Mode_List = {1, 2};
        x.Seq_Bld_Seg_Dur = 3000;
        x.Seq_Exec_Seg_Dur = 9000;
        x.Poll_Interval = 500;
        x.Poll_Timeout = 70000;
        x.EPT_Params = {RecState(2)};
        x.ET_Params = {RecEtState(1)};
        params.currentTx = &tx;
        ctx.segmentKind = 7;
        ctx.technology = 0;
        ctx.rfMode = 9;
        ctx.channel = 18300;
        ctx.channelIndex = 1;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.builderIndex = 3;
        ctx.segmentNumber = 500;
        ctx.paths[0].deviceId = 1;
        sw.sweepNumber = 6;
    }
    ~XptRecFixture()
    {
        for (int m = 0; m < 2; ++m)
            GetGlobalRepository()->RemoveValue(XptSequence::HandleKey(size_t(m)));
    }
};

// 'B' build, 'A' polling on the build, 'E' execute, 'P' polling on the execute, 'D' other records.
std::string RecPattern(const std::vector<ESCSweepRecord>& records, size_t from = 0)
{
    std::string p;
    for (size_t i = from; i < records.size(); ++i) {
        const ESCSweepRecord& r = records[i];
        char k = 'D';
        if (r.Get<uint16_t>(SweepSlot::kRecBuildCode) == 7)
            k = 'B';
        else if (r.Get<uint32_t>(SweepSlot::kRecPolling) == 256)
            k = r.Get<uint32_t>(SweepSlot::kRecPolling + 8) == 8 ? 'A' : 'P';
        else if (r.Get<uint16_t>(SweepSlot::kRecExecCode) == 7)
            k = 'E';
        p += k;
    }
    return p;
}

} // namespace

TEST(XptStg0Builder, OneChunkPointOrderAndRecords)
{
    XptRecFixture f;
    f.tx.xptCal.XPT_Mode_List = {1};
    CSequenceBuilderXPTSTG0 b;
    b.m_counter = 77;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    EXPECT_EQ(RecPattern(f.sw.records), "BAEP");  // the only state: no data exchange
    EXPECT_TRUE(f.sw.testerSteps.empty());
    EXPECT_EQ(f.ctx.segmentNumber, 501);
    EXPECT_EQ(b.m_context.segmentNumber, 501);
    EXPECT_EQ(GetGlobalRepository()->GetInt("XPT_handles0"), 77);
    ImageDecoder dec;
    for (const ESCSweepRecord& r : f.sw.records)
        dec.Add("record", r.bytes.data(), r.bytes.size());
    dec.Add("xptarea", f.sw.records[0].bytes.data(), f.sw.records[0].bytes.size());
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 5u);
    ExpectFields(d[0], {{"duration", 3000}, {"build_header", 256}, {"build_code", 7}, {"build_id", 77},
                        {"build_parallel", 0}, {"in_use", 1}, {"sweep_number", 6}}, "build");
    ExpectFields(d[1], {{"duration", 500}, {"poll_header", 256}, {"poll_timeout_us", 70000}, {"poll_condition", 8},
                        {"poll_build_code", 7}, {"poll_build_id", 77}, {"in_use", 0}, {"sweep_number", 6}}, "polling A");
    ExpectFields(d[2], {{"duration", 9000}, {"exec_header", 256}, {"exec_code", 7}, {"exec_id", 77}, {"in_use", 1}},
                 "execute");
    ExpectFields(d[3], {{"poll_condition", 16}, {"poll_exec_code", 7}, {"poll_exec_id", 77}, {"exec_id", 77},
                        {"exec_parallel", 0}, {"exec_code", 0}}, "polling B");
    ExpectFields(d[4], {{"action", 11}, {"dbg_flag", 1}, {"exp_flag", 1}, {"override", 0xFFFF}, {"mem_kernel", 1},
                        {"seven", 7}, {"stg_mode", 1}, {"stg_pa", 2}, {"stg_points", 6}, {"stg_icq", 12},
                        {"stg_rgi0", 40}, {"stg_bias0", 800}, {"stg_rgi1", 41}, {"stg_rgi2", 42}, {"stg_bias2", 800},
                        {"stg_rgi3", 40}, {"stg_bias3", 900}, {"stg_iq5", 3}, {"stg_power0", 213},
                        {"stg_power3", 189}, {"stg_zero_nonzero", 0}},
                 "points");
}

TEST(XptStg0Builder, ChunksOfThirtyTwoWithDataExchangeAndBoxSteps)
{
    XptRecFixture f;
    f.tx.xptCal.XPT_Mode_List = {1};
    XptStateParams& s = f.tx.xptCal.EPT_Params[0];
    s.RgiList.clear();
    for (uint16_t r = 0; r < 7; ++r)
        s.RgiList.push_back(uint16_t(30 + r));
    s.IqOffsetList = {0, 1, 2, 3, 4};
    // 7 x 2 x 5 = 70 points: chunks of 32, 32 and 6.
    f.sw.testerSteps.push_back(BlankTesterStep());  // an earlier step of the sweep (the data records follow it)
    CSequenceBuilderXPTSTG0 b;
    b.m_counter = 40;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    EXPECT_EQ(RecPattern(f.sw.records), "BAEPDBAEPDBAEP");
    const ESCSweepRecord& third = f.sw.records[10];
    EXPECT_EQ(third.bytes[27515], 6);
    // Point 64: IQ 64 % 5 = 4, RGI (64 / 5) % 7 = 5, bias 64 / 35 = 1.
    EXPECT_EQ(third.Get<uint16_t>(27774), 4);
    EXPECT_EQ(third.Get<uint16_t>(27518), 35);
    EXPECT_EQ(third.Get<uint16_t>(27646), 900);
    EXPECT_EQ(f.sw.records[5].bytes[27515], 32);

    // With box measurements: one kind-4 step per point and an FBRx gain activity per chunk.
    XptRecFixture g;
    g.tx.xptCal.XPT_Mode_List = {1};
    g.tx.xptCal.EPT_Params[0].Exp_Pwrs.clear();
    g.tx.common.En_Box_Meas = 1;
    CSequenceBuilderXPTSTG0 b2;
    b2.AppendSquenceActivities(g.ctx, g.params, g.sw, g.info, g.errors);
    ASSERT_TRUE(g.errors.empty()) << g.errors[0];
    ASSERT_GE(g.sw.testerSteps.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(g.sw.testerSteps[k].stepKind, 4);
        EXPECT_DOUBLE_EQ(g.sw.testerSteps[k].expectedUplinkDbm, 5.0);  // no expected powers: 0 + 5 dBm
        EXPECT_EQ(g.sw.testerSteps[k].firstStep, k == 0 ? 1 : 0);
        EXPECT_DOUBLE_EQ(g.sw.testerSteps[k].durationMs, 0.417);
    }
    EXPECT_EQ(g.sw.records[0].bytes[25310], 0);
    EXPECT_EQ(g.sw.records[0].Get<int16_t>(28414), 0);
    EXPECT_EQ(g.ctx.builderIndex, 4);
    ASSERT_GT(g.sw.records.size(), 4u);
    EXPECT_EQ(RecPattern(g.sw.records).substr(0, 4), "BAEP");
}

TEST(XptStg0Builder, EmptyStatesStillAdvanceTheModeAndThreeModesRefused)
{
    XptRecFixture f;
    f.tx.xptCal.EPT_Params[0].IqOffsetList.clear();
    f.tx.xptCal.ET_Params.clear();
    CSequenceBuilderXPTSTG0 b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.errors.empty());
    EXPECT_TRUE(f.sw.records.empty());
    EXPECT_EQ(f.ctx.segmentNumber, 502);

    XptRecFixture g;
    g.tx.xptCal.XPT_Mode_List = {1, 2, 1};
    CSequenceBuilderXPTSTG0 b2;
    b2.AppendSquenceActivities(g.ctx, g.params, g.sw, g.info, g.errors);
    ASSERT_EQ(g.errors.size(), 1u);
    EXPECT_EQ(g.errors[0], "Too many XPT state :3in CSequenceBuilderXPTSTG0::AppendSquenceActivities");
    EXPECT_TRUE(g.sw.records.empty());
}

TEST(XptRgiDeltaBuilder, LastPointWithStartStopStepAndFbrxActivity)
{
    XptRecFixture f;
    f.tx.common.En_Box_Meas = 1;
    f.ctx.extra[XptSequence::kStateIndexSlot] = 0;
    CSequenceBuilderXPTRGIDelta b;
    b.m_counter = 90;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    // Per mode: build, polling, execute, polling, then the FBRx gain activity's records.
    const std::string p = RecPattern(f.sw.records);
    ASSERT_EQ(p.substr(0, 4), "BAEP");
    EXPECT_EQ(GetGlobalRepository()->GetInt("XPT_handles0"), 90);
    EXPECT_EQ(GetGlobalRepository()->GetInt("XPT_handles1"), 90);
    EXPECT_EQ(f.ctx.builderIndex, 5);
    // Kind-5 steps: (20 - 10) / 2 + 1 = 6, the last expecting the last expected power - 1 dBm.
    ASSERT_GE(f.sw.testerSteps.size(), 6u);
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(f.sw.testerSteps[j].stepKind, 5);
        EXPECT_DOUBLE_EQ(f.sw.testerSteps[j].expectedUplinkDbm, 18.9 - 6 + j);
    }
    ImageDecoder dec;
    dec.Add("xptarea", f.sw.records[0].bytes.data(), f.sw.records[0].bytes.size());
    dec.Add("record", f.sw.records[2].bytes.data(), f.sw.records[2].bytes.size());
    dec.Add("record", f.sw.records[3].bytes.data(), f.sw.records[3].bytes.size());
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 3u);
    ExpectFields(d[0], {{"action", 1}, {"dbg_flag", 1}, {"mem_kernel", 1}, {"mode", 1}, {"pa", 2},
                        {"upper_bound", 18400}, {"icq", 12}, {"sss_flag", 1}, {"sss_start", 10}, {"sss_stop", 20},
                        {"sss_step", 2}, {"points32", 1}, {"exp_flag", 1}, {"zero27380", 0}, {"last_rgi", 42},
                        {"last_bias", 900}, {"last_power", 189}},
                 "RGI delta");
    // The execute takes the running segment number; its polling record also carries the build's id.
    ExpectFields(d[1], {{"exec_id", 500}}, "execute");
    ExpectFields(d[2], {{"poll_exec_id", 500}, {"exec_id", 90}}, "polling B");
}

TEST(XptRgiDeltaBuilder, UlcaListsAndRefusals)
{
    XptRecFixture f;
    f.ctx.bandwidthList = {3, 3};
    f.tx.xptCal.XPT_Mode_List = {2};
    XptStateParams& s = f.tx.xptCal.ET_Params[0];
    s.Rgi_Delta_SSS_ULCA = {5, 25, 5};
    s.BiasList_ULCA = {1000};
    s.Exp_Pwrs_ULCA = {11.0};
    CSequenceBuilderXPTRGIDelta b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    const ESCSweepRecord& r = f.sw.records[0];
    EXPECT_EQ(r.bytes[25302], 5);
    EXPECT_EQ(r.bytes[25304], 5);
    // "RgiList_ULCA" empty: the non-ULCA last values.
    EXPECT_EQ(r.Get<uint16_t>(27125), 42);
    EXPECT_EQ(r.Get<uint16_t>(27127), 900);
    EXPECT_EQ(r.Get<uint16_t>(27123), 13);  // row 1

    struct Case {
        const char* name;
        void (*change)(XptRecFixture&);
        const char* message;
    };
    const Case cases[] = {
        {"upper bound count", [](XptRecFixture& g) { g.tx.txLin.Upper_Bound_Channel = "1"; },
         "Parameter Error. Expected upper bound channel list to be equal to number of channels list in RF Cal parameter "
         "file."},
        {"empty lists", [](XptRecFixture& g) { g.tx.xptCal.ET_Params[0].Exp_Pwrs.clear(); },
         "RGI list/Bias List/Exp Power list is empty.CSequenceBuilderXPTRGIDelta::AppendSquenceActivities130"},
        {"step 0",
         [](XptRecFixture& g) {
             g.tx.common.En_Box_Meas = 1;
             g.tx.xptCal.ET_Params[0].Rgi_Delta_SSS = {10, 20, 0};
         },
         "Rgi_Delta_SSS step of 0 gives no RGI-delta step count. Nothing built for PA state 1. "
         "CSequenceBuilderXPTRGIDelta::AppendSquenceActivities"},
        {"two SSS values", [](XptRecFixture& g) { g.tx.xptCal.ET_Params[0].Rgi_Delta_SSS = {10, 20}; },
         "Rgi_Delta_SSS needs start, stop and step. Nothing built for PA state 1. "
         "CSequenceBuilderXPTRGIDelta::AppendSquenceActivities"},
        {"no ICQ row", [](XptRecFixture& g) { g.tx.xptCal.ET_Params[0].icq = {1}; },
         "No ICQ for bandwidth row 1. Nothing built for PA state 1. CSequenceBuilderXPTRGIDelta::AppendSquenceActivities"},
    };
    for (const Case& c : cases) {
        XptRecFixture g;
        g.ctx.bandwidthList = {3, 3};
        g.tx.xptCal.XPT_Mode_List = {2};
        c.change(g);
        CSequenceBuilderXPTRGIDelta b2;
        b2.AppendSquenceActivities(g.ctx, g.params, g.sw, g.info, g.errors);
        ASSERT_EQ(g.errors.size(), 1u) << c.name;
        EXPECT_EQ(g.errors[0], c.message) << c.name;
        EXPECT_TRUE(g.sw.records.empty()) << c.name;
    }
    XptRecFixture h;
    h.ctx.extra[XptSequence::kStateIndexSlot] = 1;
    CSequenceBuilderXPTRGIDelta b3;
    EXPECT_THROW(b3.AppendSquenceActivities(h.ctx, h.params, h.sw, h.info, h.errors), std::out_of_range);
}

TEST(XptSplitLinBuilder, MlineDetroughAndPowerLists)
{
    XptRecFixture f;
    f.ctx.bandwidthList = {3, 3};
    f.tx.bwList = {3, 3};
    f.tx.txOptions.Enable_XPT_FComp = 1;
    f.tx.common.En_Box_Meas = 1;
    f.tx.xptCal.DPD_Const_Total_RB = {0, 50};
    f.tx.xptCal.DPD_Const_Start_RB = {0, 12};
    CSequenceBuilderXPTSplitLin b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    EXPECT_EQ(RecPattern(f.sw.records), "BAEPBAEP");
    EXPECT_EQ(f.ctx.segmentNumber, 502);
    EXPECT_EQ(GetGlobalRepository()->GetInt("XPT_handles0"), 500);
    EXPECT_EQ(GetGlobalRepository()->GetInt("XPT_handles1"), 501);
    // Per mode: kind-6 steps then the held kind-7 steps, then four blank steps.
    ASSERT_EQ(f.sw.testerSteps.size(), 2u * (4u + 4u));
    const int kinds[] = {6, 6, 7, 7, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f.sw.testerSteps[size_t(i)].stepKind, kinds[i]) << i;
    EXPECT_DOUBLE_EQ(f.sw.testerSteps[2].expectedUplinkDbm, 22.5);
    EXPECT_EQ(f.sw.testerSteps[2].firstStep, 1);
    EXPECT_EQ(f.sw.testerSteps[3].firstStep, 0);
    ImageDecoder dec;
    dec.Add("xptarea", f.sw.records[0].bytes.data(), f.sw.records[0].bytes.size());
    dec.Add("xptarea", f.sw.records[4].bytes.data(), f.sw.records[4].bytes.size());
    dec.Add("record", f.sw.records[2].bytes.data(), f.sw.records[2].bytes.size());
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 3u);
    const std::vector<std::pair<std::string, long long>> common = {
        {"action", 12}, {"dbg_flag", 1}, {"mem_kernel", 0}, {"sss_flag", 0}, {"upper_bound", 18400},
        {"zero27317", 0}, {"compression", 310}, {"fit_type", 2}, {"max_supply", 3700}, {"meas_count", 2},
        {"calc_count", 1}, {"meas0", 2250}, {"meas1", 2000}, {"calc0", 2325}, {"minus1", -1}, {"fcomp_count", 2},
        {"fcomp_channels", 2}, {"fcomp0", 1}, {"fcomp1", 2}, {"override", 0xFFFF}, {"dpd_flag", 0},
        {"dpd_total", 50}, {"dpd_start", 12}};
    ExpectFields(d[0], common, "EPT");
    ExpectFields(d[0], {{"mode", 1}, {"pa", 2}, {"vmin0", 0}, {"table_count", 0}, {"prescale_flag", 0}}, "EPT only");
    ExpectFields(d[1], common, "ET");
    ExpectFields(d[1], {{"mode", 2}, {"pa", 1}, {"vmin0", 600}, {"vmin1", 610}, {"table_count", 2},
                        {"table0_first", 1000}, {"table0_last", 1127}, {"table1_first", 2000}, {"table2_first", 0},
                        {"prescale_flag", 0}},
                 "ET only");
    ExpectFields(d[2], {{"exec_id", 500}, {"duration", 9000}}, "execute");
}

TEST(XptSplitLinBuilder, PrescaleKindAndDetroughRefusals)
{
    XptRecFixture f;
    f.ctx.segmentKind = 1;
    CSequenceBuilderXPTSplitLin b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    EXPECT_TRUE(f.sw.records.empty());
    EXPECT_TRUE(f.errors.empty());

    XptRecFixture g;
    g.tx.xptCal.XPT_Mode_List = {2};
    g.tx.xptCal.ET_Params[0].PreScale = 1;
    g.tx.common.Tx_Override_Seg_Duration_us = 700;
    CSequenceBuilderXPTSplitLin b2;
    b2.AppendSquenceActivities(g.ctx, g.params, g.sw, g.info, g.errors);
    ASSERT_TRUE(g.errors.empty()) << g.errors[0];
    const ESCSweepRecord& r = g.sw.records[0];
    EXPECT_EQ(r.bytes[25567], 1);
    EXPECT_EQ(r.Get<uint16_t>(25311), 1);  // row 0's table
    EXPECT_EQ(r.Get<uint16_t>(25311 + 254), 128);
    EXPECT_EQ(r.bytes[25568], 0);
    EXPECT_EQ(r.Get<uint16_t>(27509), 700);
    EXPECT_EQ(r.bytes[27366], 0);  // no frequency compensation

    XptRecFixture h;
    h.tx.xptCal.ET_Params[0].numDetroughTables = 1;
    CSequenceBuilderXPTSplitLin b3;
    b3.AppendSquenceActivities(h.ctx, h.params, h.sw, h.info, h.errors);
    ASSERT_EQ(h.errors.size(), 1u);
    EXPECT_EQ(h.errors[0], "Num of Detrough Tables : 1 has to be equal of greater than num of target measure powers :2"
                           "CSequenceBuilderXPTSplitLin::AppendSquenceActivities");
    EXPECT_EQ(RecPattern(h.sw.records), "BAEP");  // the EPT mode's records stay
    EXPECT_EQ(GetGlobalRepository()->GetInt("XPT_handles1"), 501);
    EXPECT_EQ(b3.m_context.segmentNumber, 0);  // the context is not saved

    XptRecFixture k;
    k.tx.xptCal.DPD_Const_Start_RB = {1};
    k.tx.bwList = {3, 3};
    CSequenceBuilderXPTSplitLin b4;
    b4.AppendSquenceActivities(k.ctx, k.params, k.sw, k.info, k.errors);
    ASSERT_EQ(k.errors.size(), 1u);
    EXPECT_EQ(k.errors[0], "Parameter Error. Expected Arbitrary RB configuration to be equal to number of BW list in RF "
                           "Cal parameter file.");
    EXPECT_TRUE(k.sw.records.empty());

    XptRecFixture s;
    s.tx.xptCal.ET_Params[0].detroughTables[0] = {RecTable(1), std::vector<uint16_t>(100)};
    s.tx.xptCal.XPT_Mode_List = {2};
    CSequenceBuilderXPTSplitLin b5;
    b5.AppendSquenceActivities(s.ctx, s.params, s.sw, s.info, s.errors);
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0], "Detrough table of 100 entries; 128 needed. Nothing built for PA state 1. "
                           "CSequenceBuilderXPTSplitLin::AppendSquenceActivities");
    EXPECT_TRUE(s.sw.records.empty());
}
