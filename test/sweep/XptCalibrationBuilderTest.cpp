#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "sweep/CSequenceBuilderFormation.h"
#include "sweep/CSequenceBuilderXPTCalibration.h"
#include "sweep/XptSequenceRecords.h"

namespace {

XptStateParams CalState(uint8_t pa, uint8_t action)
{
    XptStateParams s;
    s.XPT_Seq_Action = action;
    s.PA_State = pa;
    s.RgiList = {30, 31, 32};
    s.BiasList = {700, 950};
    s.IqOffsetList = {4};
    s.Exp_Pwrs = {12.37, -3.45};
    s.Meas_Pwr_List = {20.0, 18.555};
    s.Calc_Pwr_List = {21.5};
    s.bandwidthKeys = {{2, 0xFFFF}, {3, 0xFFFF}};
    s.icq = {11, 17};
    s.compressionPoint = {100, 250};
    s.mlineFitType = {1, 2};
    s.maxPaSupply = {3000, 3800};
    s.vmin = {800, 900};
    return s;
}

std::vector<uint16_t> CalTable(uint16_t first)
{
    std::vector<uint16_t> t(128);
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = uint16_t(first + i);
    return t;
}

XptStateParams CalEtState(uint8_t pa)
{
    XptStateParams s = CalState(pa, 7);
    s.detroughTables = {{}, {CalTable(100), CalTable(300)}};
    s.etVminUnity = {{}, {650, 700}};
    s.etVmaxUnity = {{}, {3400, 3500}};
    return s;
}

struct XptCalFixture {
    RZCTxSweepParams tx;
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    XptCalFixture()
    {
        tx.common.Channel_List = {18000, 18300};
        tx.txLin.Upper_Bound_Channel = "18100,18400";
        tx.common.Data_Seg_Duration_us = 10000;
        tx.txOptions.Enable_Tx_XPT_Calibration = 1;
        tx.txOptions.Enable_Timer = 1;
        RZCXptCalParams& x = tx.xptCal;
        x.XPT_Mode_List = {1, 2};
        x.Seq_Bld_Seg_Dur = 3000;
        x.Seq_Exec_Seg_Dur = 9000;
        x.Poll_Interval = 500;
        x.Poll_Timeout = 70000;
        x.EPT_Params = {CalState(2, 1), CalState(3, 1)};
        x.ET_Params = {CalEtState(1)};
        params.currentTx = &tx;
        params.bands.resize(1);
        ctx.segmentKind = 7;
        ctx.technology = 1;
        ctx.rfMode = 9;
        ctx.channel = 18300;
        ctx.channelIndex = 1;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.builderIndex = 2;
        ctx.bandwidthType = 3;
        ctx.paths[0].deviceId = 1;
        sw.sweepNumber = 5;
    }
};

// The activity of a record: 'B' build, 'E' execute, 'A'/'P' polling on the
// build/execute, 'D' anything else (data exchange).
char CalRecordKind(const ESCSweepRecord& r)
{
    if (r.Get<uint16_t>(SweepSlot::kRecBuildCode) == 7)
        return 'B';
    if (r.Get<uint16_t>(SweepSlot::kRecExecCode) == 7)
        return 'E';
    if (r.Get<uint32_t>(SweepSlot::kRecPolling) == 256)
        return r.Get<uint32_t>(SweepSlot::kRecPolling + 8) == 8 ? 'A' : 'P';
    return 'D';
}

std::string CalPattern(const sweep& sw)
{
    std::string p;
    for (const ESCSweepRecord& r : sw.records) {
        const char k = CalRecordKind(r);
        if (k != 'D' || p.empty() || p.back() != 'D')
            p += k;
    }
    return p;
}

} // namespace

TEST(XptCalibrationBuilder, RecordModeStatesPollingAndDataExchange)
{
    XptCalFixture f;
    CSequenceBuilderXPTCalibration b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    // Data exchange after the first EPT state only; none after the ET state, the last of its list.
    EXPECT_EQ(CalPattern(f.sw), "BAEPDBAEPBAEP");
    EXPECT_EQ(f.ctx.segmentKind, 7);
    const int32_t first = 2 * 10 + 1 * 100;  // builder index x 10 + channel index x 100
    // One per state, one more taken by the data exchange.
    EXPECT_EQ(f.ctx.segmentNumber, first + 4);
    EXPECT_EQ(b.m_context.segmentNumber, first + 4);

    ImageDecoder dec;
    const ESCSweepRecord& build = f.sw.records[0];
    dec.Add("record", build.bytes.data(), build.bytes.size());
    dec.Add("record", f.sw.records[1].bytes.data(), f.sw.records[1].bytes.size());
    dec.Add("record", f.sw.records[2].bytes.data(), f.sw.records[2].bytes.size());
    dec.Add("record", f.sw.records[3].bytes.data(), f.sw.records[3].bytes.size());
    dec.Add("xptarea", build.bytes.data(), build.bytes.size());
    const ESCSweepRecord& etBuild = f.sw.records[f.sw.records.size() - 4];
    dec.Add("xptarea", etBuild.bytes.data(), etBuild.bytes.size());
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 6u);
    ExpectFields(d[0], {{"duration", 3000}, {"build_header", 256}, {"build_code", 7}, {"build_id", first},
                        {"build_parallel", 0}, {"in_use", 1}, {"sweep_number", 5}}, "build");
    ExpectFields(d[1], {{"duration", 500}, {"poll_header", 256}, {"poll_timeout_us", 70000}, {"poll_condition", 8},
                        {"poll_reserved", 0}, {"poll_build_code", 7}, {"poll_build_id", first}, {"in_use", 1},
                        {"sweep_number", 5}}, "polling A");
    ExpectFields(d[2], {{"duration", 9000}, {"exec_header", 256}, {"exec_code", 7}, {"exec_id", first},
                        {"exec_parallel", 0}, {"in_use", 1}}, "execute");
    ExpectFields(d[3], {{"poll_condition", 16}, {"poll_exec_code", 7}, {"poll_exec_id", first}, {"poll_build_code", 0}},
                 "polling B");
    ExpectFields(d[4], {{"blk.one0", 1}, {"blk.one1", 1}, {"blk.action", 1}, {"blk.dbg_flag", 0}, {"blk.one8", 1},
                        {"blk.mode", 1}, {"blk.pa_state", 2}, {"blk.icq", 17}, {"blk.box_meas", 0},
                        {"blk.frequency_mode", 0}, {"blk.upper_bound", 18400}, {"blk.sss_flag", 0}, {"blk.hdr_flag", 0},
                        {"blk.points_flag", 1}, {"blk.points_mod256", 6}, {"blk.rgis", 3}, {"blk.rgi2", 32},
                        {"blk.biases", 2}, {"blk.bias1", 950}, {"blk.power0", 123}, {"blk.power1", -34}, {"blk.iqs", 1},
                        {"blk.iq0", 4}, {"blk.tail_flag", 1}, {"blk.tail_pa", 2}, {"blk.tail_icq", 17},
                        {"blk.one2047", 1}, {"blk.compression", 250}, {"blk.fit_type", 2}, {"blk.max_supply", 3800},
                        {"blk.vmin", 900}, {"blk.meas_count", 2}, {"blk.meas0", 2000}, {"blk.meas1", 1855},
                        {"blk.calc_count", 1}, {"blk.calc0", 2150}, {"blk.et16", 0}, {"blk.et_tables", 0},
                        {"blk.opt_flag", 0}, {"blk.autopin_flag", 0}, {"blk.pre_sweep", 0}},
                 "EPT block");
    ExpectFields(d[5], {{"blk.mode", 2}, {"blk.pa_state", 1}, {"blk.action", 7}, {"blk.vmin", 700}, {"blk.et16", 1},
                        {"blk.et_tables", 2}, {"blk.et_vmin0", 650}, {"blk.et_vmax1", 3500}, {"blk.table0_first", 100},
                        {"blk.table0_last", 227}, {"blk.table1_first", 300}, {"blk.table2_first", 0}},
                 "ET block");
    // Build, polling and execute activities are each followed by one blank tester step.
    ASSERT_FALSE(f.sw.testerSteps.empty());
    EXPECT_EQ(f.sw.testerSteps[0].execute, 0);
    EXPECT_EQ(f.sw.testerSteps[0].rfMode, 255);
}

TEST(XptCalibrationBuilder, SecondaryBandwidthKeySkipsEptStates)
{
    XptCalFixture f;
    f.ctx.secondaryBandwidthKey = 4;
    for (auto& k : f.tx.xptCal.ET_Params[0].bandwidthKeys)
        k.second = 4;
    CSequenceBuilderXPTCalibration b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    EXPECT_EQ(CalPattern(f.sw), "BAEP");
    EXPECT_EQ(f.sw.records[0].bytes[XptSequence::kRecordBuildBlock + 10], 1);  // the ET state's PA state
}

TEST(XptCalibrationBuilder, SegmentModeNumbersFromThirtyWithoutDataExchange)
{
    XptCalFixture f;
    f.tx.txOptions.Enable_Timer = 0;
    f.ctx.segmentKind = 3;  // segment mode does not look at the kind
    CSequenceBuilderXPTCalibration b;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    ASSERT_EQ(f.sw.segments.size(), 6u);  // build and execute per state
    ASSERT_EQ(f.sw.testerSteps.size(), 6u);
    EXPECT_EQ(f.ctx.segmentNumber, 33);
    ImageDecoder dec;
    for (const CalSeqSegment& s : f.sw.segments)
        dec.Add("segment", s.bytes.data(), 171);
    ASSERT_TRUE(f.sw.segments[0].xptBuild);
    dec.Add("xptblock", f.sw.segments[0].xptBuild->bytes, 4206);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 7u);
    for (int i = 0; i < 3; ++i) {
        ExpectFields(d[2 * i], {{"content", 1}, {"duration", 3000}, {"build_header", 256}, {"build_code", 7},
                                {"build_id", 30 + i}, {"build_parallel", 0}, {"exec_id", -1}}, "build segment");
        // The execute segment runs for the build duration, not the execute duration.
        ExpectFields(d[2 * i + 1], {{"content", 1}, {"duration", 3000}, {"exec_header", 256}, {"exec_code", 7},
                                    {"exec_id", 30 + i}, {"exec_parallel", 0}, {"build_id", -1}}, "execute segment");
    }
    ExpectFields(d[6], {{"pa_state", 2}, {"upper_bound", 18400}, {"rgis", 3}}, "block");
}

TEST(XptCalibrationBuilder, SegmentModePollingBlocks)
{
    XptCalFixture f;
    f.tx.xptCal.XPT_Mode_List = {2};
    CSequenceBuilderXPTCalibration b;
    b.AppendSegments(f.ctx, f.params, f.sw, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    ASSERT_EQ(f.sw.segments.size(), 4u);
    ASSERT_TRUE(f.sw.segments[1].polling && f.sw.segments[3].polling);
    ImageDecoder dec;
    dec.Add("segment", f.sw.segments[1].bytes.data(), 171);
    dec.Add("polling", f.sw.segments[1].polling.get(), 32);
    dec.Add("polling", f.sw.segments[3].polling.get(), 32);
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 3u);
    ExpectFields(d[0], {{"content", 1}, {"duration", 500}}, "polling segment");
    ExpectFields(d[1], {{"head0", 0}, {"enable", 1}, {"timeout_us", 70000}, {"condition", 8}, {"build_code", 7},
                        {"build_id", 30}, {"exec_code", 0}}, "polling A");
    ExpectFields(d[2], {{"condition", 16}, {"build_code", 0}, {"exec_code", 7}, {"exec_id", 30}}, "polling B");
}

TEST(XptCalibrationBuilder, PreSweepStateAndEmptyExpectedPowers)
{
    XptStateParams s = CalState(4, 0);
    s.XPT_Pre_Sweep = 1;
    s.RgiList.clear();
    s.BiasList = {600, 640, 680};
    s.Exp_Pwrs.clear();
    s.Autopin_FBRx_GS = 0x105;
    s.optionalValue = 77;
    s.Enable_Memory_Kernel_Cal = 1;
    s.Disable_Full_RB = 1;
    std::vector<std::string> errors;
    std::vector<uint8_t> pre(4206, 0xEE);
    ASSERT_TRUE(CSequenceBuilderXPTCalibration::FillXptBuildParams(pre.data(), s, 1, 1, 1, 512000, errors));
    // Without the pre-sweep, an empty expected-power list puts 0 for every bias.
    s.XPT_Pre_Sweep = 0;
    s.RgiList = {5};
    std::vector<uint8_t> zero(4206, 0xEE);
    ASSERT_TRUE(CSequenceBuilderXPTCalibration::FillXptBuildParams(zero.data(), s, 1, 1, 0, 18100, errors));
    ImageDecoder dec;
    dec.Add("xptblock", pre.data(), pre.size());
    dec.Add("xptblock", zero.data(), zero.size());
    auto d = dec.Decode();
    ASSERT_EQ(d.size(), 2u);
    ExpectFields(d[0], {{"frequency_mode", 1}, {"upper_bound", 512000}, {"hdr_flag", 1}, {"hdr_pa", 4},
                        {"hdr_max_bias", 680}, {"hdr_icq", 17}, {"points_flag", 0}, {"rgis", 0}, {"biases", 0},
                        {"tail_flag", 1}, {"tail_pa", 4}, {"pre_sweep", 1}, {"pre_biases", 3}, {"pre_bias0", 600},
                        {"pre_bias2", 680}, {"opt_flag", 1}, {"opt_value", 77}, {"autopin_flag", 1}, {"autopin", 5},
                        {"mem_kernel_a", 1}, {"mem_kernel_b", 1}, {"no_full_rb_a", 1}, {"no_full_rb_b", 1},
                        {"no64qam_a", 0}},
                 "pre-sweep block");
    ExpectFields(d[1], {{"points_flag", 1}, {"points_mod256", 3}, {"biases", 3}, {"power0", 0}, {"power1", 0},
                        {"power2", 0}, {"pre_sweep", 0}, {"pre_biases", 0}, {"hdr_flag", 0}},
                 "zero powers");
}

TEST(XptCalibrationBuilder, BoxMeasurementSteps)
{
    XptCalFixture f;
    XptStateParams s = CalState(2, 0);
    s.Enable_XPT_Box_Meas = 1;
    s.Rgi_Delta_SSS = {10, 30, 5};
    s.RgiList.clear();
    for (uint16_t r = 0; r < 20; ++r)
        s.RgiList.push_back(uint16_t(20 + r));
    s.IqOffsetList.clear();
    s.Exp_Pwrs = {18.0, 15.0};
    f.tx.xptCal.XPT_Mode_List = {1};
    f.tx.xptCal.EPT_Params = {s};
    f.tx.txOptions.Enable_Timer = 0;
    CSequenceBuilderXPTCalibration b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    const auto& t = f.sw.testerSteps;
    // 5 RGI-delta steps, 40 calibration points with one extra step after the 32nd, one summary, one blank (execute).
    ASSERT_EQ(t.size(), 5u + 41u + 1u + 1u);
    const double seg = 0.464;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t[i].stepKind, 5);
        EXPECT_DOUBLE_EQ(t[i].expectedUplinkDbm, 10.0 + i);
        EXPECT_EQ(t[i].firstStep, i == 0 ? 1 : 0);
        EXPECT_EQ(t[i].channel, 18300);
        EXPECT_EQ(t[i].rfMode, 9);
        EXPECT_DOUBLE_EQ(t[i].downlinkDbm, -115.0);
        EXPECT_DOUBLE_EQ(t[i].durationMs, seg);
        EXPECT_EQ(t[i].bandwidthTypeA, 3);
        EXPECT_EQ(t[i].execute, 1);
    }
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(t[5 + i].stepKind, 4);
        EXPECT_DOUBLE_EQ(t[5 + i].expectedUplinkDbm, i < 20 ? 18.0 : 15.0);
        EXPECT_EQ(t[5 + i].firstStep, i == 0 ? 1 : 0);
    }
    const TesterStepRecord& extra = t[5 + 32];
    EXPECT_EQ(extra.stepKind, 4);
    EXPECT_EQ(extra.execute, 0);
    EXPECT_EQ(extra.firstStep, 1);
    EXPECT_DOUBLE_EQ(extra.durationMs, 32 * seg);
    EXPECT_EQ(t[5 + 33].firstStep, 1);  // step 32 starts a new group
    EXPECT_EQ(t[5 + 40].stepKind, 4);
    EXPECT_EQ(t[5 + 40].execute, 1);  // no extra step after the 40th point
    const TesterStepRecord& summary = t[5 + 41];
    EXPECT_EQ(summary.stepKind, 6);
    EXPECT_DOUBLE_EQ(summary.expectedUplinkDbm, 20.0);
    EXPECT_EQ(summary.execute, 0);
    EXPECT_DOUBLE_EQ(summary.durationMs, 2 * seg);
    EXPECT_EQ(t.back().stepKind, 0);
}

TEST(XptCalibrationBuilder, MeasurementPowerStepsForAction8)
{
    XptCalFixture f;
    XptStateParams s = CalState(2, 8);
    s.Enable_XPT_Box_Meas = 1;
    f.tx.xptCal.XPT_Mode_List = {1};
    f.tx.xptCal.EPT_Params = {s};
    f.tx.txOptions.Enable_Timer = 0;
    f.ctx.technology = 11;
    CSequenceBuilderXPTCalibration b;
    b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    const auto& t = f.sw.testerSteps;
    ASSERT_EQ(t.size(), 1u + 2u + 1u);  // summary, two measurement powers, execute blank
    EXPECT_EQ(t[0].stepKind, 6);
    EXPECT_DOUBLE_EQ(t[0].durationMs, 2 * 0.675);
    EXPECT_EQ(t[1].stepKind, 7);
    EXPECT_DOUBLE_EQ(t[1].expectedUplinkDbm, 20.0);
    EXPECT_EQ(t[1].firstStep, 1);
    EXPECT_DOUBLE_EQ(t[2].expectedUplinkDbm, 18.55);
    EXPECT_EQ(t[2].firstStep, 0);
}

TEST(XptCalibrationBuilder, RefusedParameters)
{
    struct Case {
        const char* name;
        void (*change)(XptCalFixture&);
        const char* message;  // the first error entry starts with it
        bool validation;      // followed by the validation-failed entry
    };
    const Case cases[] = {
        {"channel count", [](XptCalFixture& f) { f.tx.txLin.Upper_Bound_Channel = "18100"; },
         "Parameter Error: Number of channels in Upper Bound Channel List should be equal to number of channels in "
         "Channel List.",
         true},
        {"no 10M upper bound",
         [](XptCalFixture& f) {
             f.tx.txLin.Upper_Bound_Channel.clear();
             f.tx.common.Channel_List.clear();
         },
         "[DEVud Parameter Validation Failure]: Upper Bound Frequency not present for 10M in RF Cal parameter file.", true},
        {"no 40M upper bound",
         [](XptCalFixture& f) {
             f.tx.txLin.Upper_Bound_Channel.clear();
             f.tx.common.Channel_List.clear();
             f.tx.common.Frequency_List2 = {1};
             f.tx.txLin.Upper_Bound_Frequency = "5";
             f.ctx.bandwidthList = {3, 3};
         },
         "[DEVud Parameter Validation Failure]: Upper Bound Frequency not present for 40M in RF Cal parameter file.", true},
        {"frequency count",
         [](XptCalFixture& f) {
             f.tx.txLin.Upper_Bound_Channel.clear();
             f.tx.common.Channel_List.clear();
             f.tx.common.Frequency_List = {1, 2};
             f.tx.txLin.Upper_Bound_Frequency = "5";
         },
         "Parameter Error: Number of frequencies in Upper Bound Frequency List should be equal to number of frequncies "
         "in frequency List.",
         true},
        {"four modes", [](XptCalFixture& f) { f.tx.xptCal.XPT_Mode_List = {1, 2, 1, 2}; },
         "Too many XPT states: 4 in CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::ValidateParameters", true},
        {"empty RGI list", [](XptCalFixture& f) { f.tx.xptCal.ET_Params[0].RgiList.clear(); },
         "RGI List cannot be empty: CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::ValidateParameters", true},
        {"bias and powers", [](XptCalFixture& f) { f.tx.xptCal.EPT_Params[1].Exp_Pwrs = {1.0}; },
         "Expected Power List must be equal to Bias List: "
         "CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::ValidateParameters",
         true},
        {"detrough bandwidths", [](XptCalFixture& f) { f.tx.xptCal.ET_Params[0].etVmaxUnity.pop_back(); },
         "All BW info not found in PA Params: CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::ValidateParameters",
         true},
        {"detrough tables", [](XptCalFixture& f) { f.tx.xptCal.ET_Params[0].etVminUnity[1].pop_back(); },
         "BW info regarding detrough and et_Vmax_unity/et_Vmin_unity/ incorrect in PA Params: "
         "CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::ValidateParameters",
         true},
        {"frequency not listed",
         [](XptCalFixture& f) {
             f.tx.txLin.Upper_Bound_Channel.clear();
             f.tx.common.Channel_List.clear();
             f.tx.xptCal.frequencyListXptPresent = 1;
             f.tx.xptCal.Frequency_List_XPT = {{1900000, 1910000}};
             f.tx.xptCal.Upper_Bound_Frequency_XPT = {{1905000, 1915000}};
             f.ctx.bandwidthList = {3};
             f.ctx.frequencyMode = 1;
             f.ctx.frequencyKHz = 1920000;
         },
         "[DEVud Parameter Validation Failure]: Expected frequency is not present in the frequency list in RF Cal "
         "parameter file.",
         false},
        // Lists the block cannot hold: refused with an entry, nothing built for the state.
        {"two SSS values", [](XptCalFixture& f) { f.tx.xptCal.ET_Params[0].Rgi_Delta_SSS = {1, 2}; },
         "Rgi_Delta_SSS needs start, stop and step", false},
        {"SSS step 0",
         [](XptCalFixture& f) {
             f.tx.xptCal.ET_Params[0].Rgi_Delta_SSS = {1, 2, 0};
             f.tx.xptCal.ET_Params[0].Enable_XPT_Box_Meas = 1;
         },
         "Rgi_Delta_SSS step of 0", false},
        {"101 RGIs", [](XptCalFixture& f) { f.tx.xptCal.ET_Params[0].RgiList.assign(101, 3); },
         "RgiList, BiasList or IqOffsetList longer than 100", false},
        {"7 measurement powers", [](XptCalFixture& f) { f.tx.xptCal.ET_Params[0].Meas_Pwr_List.assign(7, 3.0); },
         "Meas_Pwr_List or Calc_Pwr_List longer than 6", false},
        {"short detrough table", [](XptCalFixture& f) { f.tx.xptCal.ET_Params[0].detroughTables[1][1].resize(127); },
         "Detrough table of 127 entries", false},
        {"no bandwidth row", [](XptCalFixture& f) { f.tx.xptCal.ET_Params[0].bandwidthKeys = {{2, 0xFFFF}}; },
         "XPT state of PA state 1 has no PA parameters for bandwidth row 1.", false},
    };
    for (const Case& c : cases) {
        XptCalFixture f;
        c.change(f);
        CSequenceBuilderXPTCalibration b;
        b.AppendSquenceActivities(f.ctx, f.params, f.sw, f.info, f.errors);
        ASSERT_FALSE(f.errors.empty()) << c.name;
        EXPECT_EQ(f.errors[0].rfind(c.message, 0), 0u) << c.name << ": " << f.errors[0];
        if (c.validation) {
            ASSERT_EQ(f.errors.size(), 2u) << c.name;
            EXPECT_EQ(f.errors[1], "XPT Parameters validation failed."
                                   "CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::AddXPTCalibrationSequence224")
                << c.name;
            EXPECT_TRUE(f.sw.records.empty()) << c.name;
        }
        // The refused ET state (the last) adds nothing; the EPT states stay built.
        for (const ESCSweepRecord& r : f.sw.records)
            if (CalRecordKind(r) == 'B')
                EXPECT_NE(r.bytes[XptSequence::kRecordBuildBlock + 9], 2) << c.name;
    }
}

TEST(XptCalibrationBuilder, FormationDefaultRuleRunsIt)
{
    XptCalFixture f;
    f.tx.txOptions.Skip_Radio_Setup = 1;
    f.tx.txOptions.Skip_Radio_TearDown = 1;
    f.tx.xptCal.XPT_Mode_List = {2};
    CSequenceBuilderFormation formation;
    formation.ClearBuilders();
    formation.SelectBuilders(f.params);
    formation.AppendBuilderActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    // The XPT calibration is builder 0; the data exchange (builder 1) waits for the data step.
    EXPECT_EQ(CalPattern(f.sw), "BAEP");
    EXPECT_EQ(f.sw.records[0].Get<int32_t>(SweepSlot::kRecBuildId), 100);  // channel index 1, builder index 0
    EXPECT_EQ(f.sw.records[0].bytes[XptSequence::kRecordBuildBlock + 9], 2);
    f.ctx.segmentKind = 8;
    formation.AppendBuilderActivities(f.ctx, f.params, f.sw, f.info, f.errors);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    EXPECT_EQ(CalPattern(f.sw), "BAEPD");
}
