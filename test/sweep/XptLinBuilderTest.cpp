#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CSequenceBuilderXPTFcomp.h"
#include "sweep/CSequenceBuilderXPTLin.h"

namespace {

// Fills the agent's values of one bandwidth (the sweep has one).
void SetBandwidthRow(XptStateParams& s, uint16_t icq, size_t tables)
{
    s.bandwidthKeys = {{3, 0xFFFF}};
    s.icq = {icq};
    s.compressionPoint = {250};
    s.mlineFitType = {2};
    s.maxPaSupply = {3700};
    s.vmin = {0};
    s.vminList = {{900, 950}};
    s.detroughTable = {std::vector<uint16_t>(128, 7)};
    s.detroughTables = {{}};
    for (size_t j = 0; j < tables; ++j)
        s.detroughTables[0].push_back(std::vector<uint16_t>(128, uint16_t(100 + j)));
}

// An XPT sweep on LTE band 3 with two EPT states and one ET state; the step
// is on the second channel.
class XptLinBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        tx.common.Channel_List = {19200, 19575, 19900};
        tx.common.Expected_Power_Option = 1;
        tx.txLin.Upper_Bound_Channel = "19300,19700,19949";
        tx.txOptions.Enable_XPT_FComp = 1;
        tx.txOptions.Enable_Tx_XPT = 1;
        RZCXptCalParams& x = tx.xptCal;
        x.XPT_Mode_List = {1, 2};
        x.Seq_Bld_Seg_Dur = 300;
        x.Seq_Exec_Seg_Dur = 2000;
        x.Poll_Interval = 500;
        x.Poll_Timeout = 100000;
        x.DPD_Const_Total_RB = {50};
        x.DPD_Const_Start_RB = {3};
        tx.bwList = {3};
        XptStateParams ept;
        ept.XPT_Seq_Action = 4;
        ept.PA_State = 0;
        ept.RgiList = {40, 41};
        ept.BiasList = {3000, 3100};
        ept.Exp_Pwrs = {20.25, -3.45};
        ept.Rgi_Delta_SSS = {10, 60, 2};
        ept.Meas_Pwr_List = {18.5, 20.125};
        ept.Calc_Pwr_List = {19.0};
        ept.Fcomp_meas_pwr_index_list = {0, 1};
        SetBandwidthRow(ept, 120, 0);
        x.EPT_Params = {ept, ept};
        x.EPT_Params[1].PA_State = 1;
        XptStateParams et = ept;
        et.PA_State = 2;
        et.PreScale = 0;
        et.numDetroughTables = 2;
        et.Fcomp_meas_pwr_index_list.clear();
        SetBandwidthRow(et, 130, 2);
        x.ET_Params = {et};
        params.currentTx = &tx;
        params.bands.resize(1);
        ctx.segmentKind = 7;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.channel = 19575;
        ctx.channelIndex = 1;
        ctx.bandwidthList = {3};
        ctx.bandwidthIndex = 0;
        ctx.builderIndex = 2;
        ctx.segmentNumber = 1000;
        ctx.paths[0].deviceId = 0;
        sw.sweepNumber = 4;
        Forget();
    }
    void TearDown() override { Forget(); }
    static void Forget()
    {
        GetGlobalRepository()->RemoveValue("XPT_handles0");
        GetGlobalRepository()->RemoveValue("XPT_handles1");
    }
    std::vector<size_t> XptBuilds() const
    {
        std::vector<size_t> out;
        for (size_t i = 0; i < sw.records.size(); ++i)
            if (sw.records[i].Get<uint16_t>(20439) == 7)
                out.push_back(i);
        return out;
    }

    RZCTxSweepParams tx;
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
};

} // namespace

TEST_F(XptLinBuilder, ModesStatesPollingAndHandles)
{
    CSequenceBuilderXPTLin b;
    b.AppendSquenceActivities(ctx, params, sw, info, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    const std::vector<size_t> builds = XptBuilds();
    ASSERT_EQ(builds.size(), 3u);
    // Four records per state; the data exchange only between the two EPT states.
    EXPECT_EQ(builds[0], 0u);
    EXPECT_GT(builds[1], 4u);
    EXPECT_EQ(builds[2], builds[1] + 4);
    EXPECT_EQ(sw.records.size(), builds[2] + 4);
    EXPECT_EQ(sw.records.size(), 13u);  // 12 and the data record
    EXPECT_EQ(sw.records[4].Get<uint16_t>(58142), 255);
    EXPECT_EQ(sw.testerSteps.size(), 12u);
    // 1000 + channel index 1 x 100 + builder index 2 x 10, then one per
    // state (and the one the data exchange takes).
    EXPECT_EQ(sw.records[builds[0]].Get<int32_t>(20441), 1120);
    EXPECT_EQ(sw.records[builds[1]].Get<int32_t>(20441), 1122);
    EXPECT_EQ(sw.records[builds[2]].Get<int32_t>(20441), 1123);
    EXPECT_EQ(ctx.segmentNumber, 1124);
    EXPECT_EQ(ctx.segmentKind, 7);
    // The second EPT build's number for mode 0.
    EXPECT_EQ(GetGlobalRepository()->GetInt("XPT_handles0"), 1122);
    EXPECT_EQ(GetGlobalRepository()->GetInt("XPT_handles1"), 1123);

    ImageDecoder dec;
    dec.Add("xptlinrecord", sw.records[0].bytes.data(), sw.records[0].bytes.size());
    dec.Add("record", sw.records[0].bytes.data(), sw.records[0].bytes.size());
    dec.Add("record", sw.records[1].bytes.data(), sw.records[1].bytes.size());
    dec.Add("record", sw.records[2].bytes.data(), sw.records[2].bytes.size());
    dec.Add("record", sw.records[3].bytes.data(), sw.records[3].bytes.size());
    dec.Add("xptlinrecord", sw.records[builds[2]].bytes.data(), sw.records[builds[2]].bytes.size());
    const auto got = dec.Decode();
    ASSERT_EQ(got.size(), 6u);
    ExpectFields(got[0],
                 {{"seq_action", 4}, {"sss_flag", 1}, {"sss_start", 10}, {"sss_stop", 60}, {"sss_step", 2},
                  {"rgi_count", 2}, {"mode", 1}, {"exp_flag", 1}, {"prescale_flag", 0}, {"tables", 0},
                  {"pa_state", 0}, {"upper_bound", 19700}, {"icq", 120}, {"rgi0", 40}, {"bias0", 3000}, {"rgi1", 41},
                  {"bias1", 3100}, {"power0", 202}, {"power1", -34}, {"compression", 250}, {"mline", 2},
                  {"max_supply", 3700}, {"vmin0", 0}, {"meas_count", 2}, {"calc_count", 1}, {"meas0", 1850},
                  {"meas1", 2012}, {"calc0", 1900}, {"minus1", -1}, {"fcomp_count", 2}, {"fcomp_channels", 3},
                  {"fcomp1", 1}, {"override", 0xFFFF}, {"power_option", 1}, {"dpd_total_rb", 50},
                  {"dpd_start_rb", 3}},
                 "EPT build");
    ExpectFields(got[1],
                 {{"duration", 300}, {"build_header", 256}, {"build_code", 7}, {"build_id", 1120}, {"in_use", 1},
                  {"sweep_number", 4}},
                 "build record");
    ExpectFields(got[2],
                 {{"duration", 500}, {"poll_header", 256}, {"poll_timeout_us", 100000}, {"poll_condition", 8},
                  {"poll_build_code", 7}, {"poll_build_id", 1120}, {"poll_exec_code", 0}, {"in_use", 0},
                  {"sweep_number", 4}},
                 "build polling");
    ExpectFields(got[3],
                 {{"duration", 2000}, {"exec_header", 256}, {"exec_code", 7}, {"exec_id", 1120}, {"in_use", 1}},
                 "execute");
    ExpectFields(got[4],
                 {{"poll_condition", 16}, {"poll_build_code", 0}, {"poll_build_id", 0}, {"poll_exec_code", 7},
                  {"poll_exec_id", 1120}},
                 "execute polling");
    ExpectFields(got[5],
                 {{"mode", 2}, {"pa_state", 2}, {"icq", 130}, {"prescale_flag", 0}, {"tables", 2}, {"table0_0", 100},
                  {"table1_0", 101}, {"table1_127", 101}, {"vmin0", 900}, {"vmin1", 950}, {"fcomp_count", 0}},
                 "ET build");
}

TEST_F(XptLinBuilder, NothingBuiltCases)
{
    struct Case {
        const char* what;
        void (*set)(RZCTxSweepParams&, SweepContext&, std::vector<std::string>&);
        std::vector<std::string> errors;
        size_t records;
    };
    const Case cases[] = {
        {"EPT at 40 MHz without its enable",
         [](RZCTxSweepParams&, SweepContext& c, std::vector<std::string>&) { c.bandwidthList = {3, 3}; }, {}, 0},
        {"segment kind 2", [](RZCTxSweepParams&, SweepContext& c, std::vector<std::string>&) { c.segmentKind = 2; },
         {}, 0},
        {"an earlier builder's error",
         [](RZCTxSweepParams&, SweepContext&, std::vector<std::string>& e) { e.push_back("earlier"); }, {"earlier"},
         0},
        {"three modes",
         [](RZCTxSweepParams& t, SweepContext&, std::vector<std::string>&) { t.xptCal.XPT_Mode_List = {1, 2, 1}; },
         {"Too many XPT state :3in CSequenceBuilderXPTLin::AppendSquenceActivities"}, 0},
        {"channel index",
         [](RZCTxSweepParams&, SweepContext& c, std::vector<std::string>&) { c.channelIndex = 3; },
         {"Invalid Channel Index: 3 passed.CSequenceBuilderXPTLin::AppendSquenceActivities128"}, 0},
        {"arbitrary RB count",
         [](RZCTxSweepParams& t, SweepContext&, std::vector<std::string>&) { t.xptCal.DPD_Const_Start_RB = {1, 2}; },
         {"Parameter Error. Expected Arbitrary RB configuration to be equal to number of BW list in RF Cal parameter "
          "file."},
         0},
        {"too few detrough tables: the EPT states stay",
         [](RZCTxSweepParams& t, SweepContext&, std::vector<std::string>&) {
             t.xptCal.ET_Params[0].numDetroughTables = 1;
         },
         {"Num of Detrough Tables : 1 has to be equal of greater than num of target measure powers "
          ":2CSequenceBuilderXPTLin::AppendSquenceActivities"},
         8},
        {"too many RGIs for the record",
         [](RZCTxSweepParams& t, SweepContext&, std::vector<std::string>&) {
             t.xptCal.ET_Params[0].RgiList.assign(33, 1);
         },
         {"XPT state of PA state 2: more than 32 RGIs, biases or expected "
          "powers.CSequenceBuilderXPTLin::AppendSquenceActivities"},
         8},
    };
    for (const Case& c : cases) {
        RZCTxSweepParams t = tx;
        SweepContext k = ctx;
        std::vector<std::string> e;
        c.set(t, k, e);
        params.currentTx = &t;
        sweep s;
        CSequenceBuilderXPTLin b;
        b.AppendSquenceActivities(k, params, s, info, e);
        EXPECT_EQ(e, c.errors) << c.what;
        size_t xpt = 0;
        for (const ESCSweepRecord& r : s.records)
            xpt += r.Get<uint16_t>(20439) == 7 || r.Get<uint32_t>(58110) == 256 || r.Get<uint16_t>(58058) == 7 ? 1 : 0;
        EXPECT_EQ(xpt, c.records) << c.what;
    }
    params.currentTx = &tx;
}

TEST_F(XptLinBuilder, FrequencyCompensationReadsTheHandles)
{
    tx.xptCal.ET_Params[0].Fcomp_meas_pwr_index_list = {0};
    tx.xptCal.Fcomp_Exec_Seg_Dur = 900;
    tx.txOptions.Enable_Offset_Calibration = 1;
    CSequenceBuilderXPTLin lin;
    lin.AppendSquenceActivities(ctx, params, sw, info, errors);
    ASSERT_TRUE(errors.empty());
    GetGlobalRepository()->RemoveValue("XPT_handles1");

    SweepContext c = ctx;
    c.segmentKind = 1;
    sweep fc;
    fc.sweepNumber = 4;
    CSequenceBuilderXPTFcomp b;
    b.AppendSquenceActivities(c, params, fc, info, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(fc.records.size(), 3u);
    ASSERT_EQ(fc.testerSteps.size(), 3u);
    EXPECT_EQ(fc.testerSteps[0].execute, 0);
    ImageDecoder dec;
    for (const ESCSweepRecord& r : fc.records)
        dec.Add("record", r.bytes.data(), r.bytes.size());
    const auto got = dec.Decode();
    ASSERT_EQ(got.size(), 3u);
    const long long handles[] = {1122, 1122, -1};  // mode 0's last build; no key for mode 1
    for (size_t i = 0; i < 3; ++i)
        ExpectFields(got[i],
                     {{"duration", 900}, {"exec_header", 256}, {"exec_code", 7}, {"exec_id", handles[i]},
                      {"fcomp_offset_cal", 1}, {"in_use", 1}, {"sweep_number", 4}, {"build_id", -1}},
                     "fcomp " + std::to_string(i));

    // Segment kind 7 and a channel index past the list.
    sweep none;
    c.segmentKind = 7;
    b.AppendSquenceActivities(c, params, none, info, errors);
    EXPECT_TRUE(none.records.empty());
    c.segmentKind = 1;
    c.channelIndex = -1;
    b.AppendSquenceActivities(c, params, none, info, errors);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Invalid Channel Index: -1 passed.CSequenceBuilderXPTFcomp::AppendSquenceActivities39"}));
}
