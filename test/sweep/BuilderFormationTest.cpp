#include <gtest/gtest.h>

#include <functional>

#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CSequenceBuilderFormation.h"

namespace {

using Names = std::vector<std::string>;

// Names the selected builders by the member they point at.
Names SelectedNames(const CSequenceBuilderFormation& f, const CSequenceBuilderMultiRxMatrixModeV1* matrix = nullptr)
{
    const std::vector<std::pair<const CSequenceBuilder*, std::string>> members = {
        {&f.m_radioSetup, "RadioSetup"},       {&f.m_radioSetupV01, "RadioSetupV01"},
        {&f.m_radioSetupV1, "RadioSetupV1"},   {&f.m_fbrxGain, "FBRxGain"},
        {&f.m_multiRxV1, "MultiRxV1"},         {&f.m_rxTrigger, "RxTrigger"},
        {&f.m_rxTriggerV1, "RxTriggerV1"},     {&f.m_tearDown, "TearDown"},
        {&f.m_tearDownV01, "TearDownV01"},     {&f.m_tearDownV1, "TearDownV1"},
        {&f.m_fullBiasLin, "FullBiasLin"},     {&f.m_aptLin, "AptLin"},
        {&f.m_aptFcomp, "AptFcomp"},           {&f.m_xptLin, "XPTLin"},
        {&f.m_xptFcomp, "XPTFcomp"},           {&f.m_dataExchange, "DataExchange"},
        {&f.m_fdRxRsb, "FDRxRSB"},             {&f.m_xoCal, "XOCal"},
        {&f.m_gsmTxCal, "GSMTxCal"},           {&f.m_txXptDelayCal, "TxXptDelayCal"},
        {&f.m_xptChar, "XptChar"},             {&f.m_ip2, "IP2"},
        {&f.m_xptCalibration, "XPTCalibration"}, {matrix, "MultiRxMatrix"},
    };
    Names out;
    for (const CSequenceBuilder* b : f.Selected()) {
        std::string name = "?";
        for (const auto& [p, n] : members)
            if (p == b)
                name = n;
        out.push_back(name);
    }
    return out;
}

std::string ThrownText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        std::string file;
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        EXPECT_TRUE(file.empty());
        EXPECT_EQ(line, -1);
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        return e.GetMessageText();
    }
    return "(nothing thrown)";
}

ESCSweepParams Connected(const std::function<void(RZCRxCommonOptions&)>& set)
{
    ESCSweepParams p;
    p.rzc = true;
    set(p.rxOptions);
    return p;
}

} // namespace

TEST(BuilderFormation, ConnectedRulesSelectInOrder)
{
    struct Case {
        const char* what;
        std::function<void(RZCRxCommonOptions&)> set;
        Names expected;
    };
    const std::vector<Case> cases = {
        {"rx trigger, version 1, linearizers and multi-Rx",
         [](RZCRxCommonOptions& r) {
             r.Radio_Setup_Version = 1;
             r.Enable_Rx_Trigger_Cal = 1;
             r.Enable_Sweep_Mode = 1;  // the trigger wins over the FBRx gain builder
             r.Enable_Full_Bias_Linearizers = 1;
             r.Enable_APT_Linearizers = 1;
             r.Enable_APT_FComp = 1;
             r.Enable_DRx_Gain = 1;
         },
         {"RadioSetupV1", "RxTriggerV1", "FullBiasLin", "AptLin", "AptFcomp", "MultiRxV1", "TearDownV1",
          "DataExchange"}},
        {"rx trigger, version 999",
         [](RZCRxCommonOptions& r) {
             r.Radio_Setup_Version = 999;
             r.Enable_Rx_Trigger_Cal = 1;
         },
         {"RadioSetupV01", "RxTrigger", "TearDownV01", "DataExchange"}},
        {"sweep mode with characterization: no FBRx gain",
         [](RZCRxCommonOptions& r) {
             r.Enable_Sweep_Mode = 1;
             r.XptCharEnabled = 1;
         },
         {"RadioSetup", "XptChar", "TearDown", "DataExchange"}},
        {"RSB rule",
         [](RZCRxCommonOptions& r) {
             r.Enable_DRx_RSB = 1;
             r.Enable_XO_Cal = 1;  // RSB is looked at first
         },
         {"RadioSetup", "FDRxRSB", "DataExchange", "TearDown"}},
        {"XO rule with skipped set-up",
         [](RZCRxCommonOptions& r) {
             r.Enable_XO_Cal = 1;
             r.Skip_Radio_Setup = 1;
         },
         {"XOCal", "DataExchange", "TearDown"}},
    };
    for (const Case& c : cases) {
        CSequenceBuilderFormation f;
        ESCSweepParams p = Connected(c.set);
        f.SelectBuilders(p);
        EXPECT_EQ(SelectedNames(f), c.expected) << c.what;
    }
}

TEST(BuilderFormation, ReceiveOnlyFbrxModeIsSetAndKept)
{
    CSequenceBuilderFormation f;
    EXPECT_EQ(f.m_fbrxGain.m_listMode, 1);
    ESCSweepParams p = Connected([](RZCRxCommonOptions& r) { r.Enable_Sweep_Mode = 1; });
    f.SelectBuilders(p);
    EXPECT_EQ(SelectedNames(f), (Names{"RadioSetup", "FBRxGain", "TearDown", "DataExchange"}));
    EXPECT_EQ(f.m_fbrxGain.m_mode, 1);

    // A later selection with FBRx gain on keeps the receive-only mode.
    f.ClearBuilders();
    p.rxOptions.Enable_FBRx_Gain = 1;
    f.SelectBuilders(p);
    EXPECT_EQ(SelectedNames(f), (Names{"RadioSetup", "FBRxGain", "TearDown", "DataExchange"}));
    EXPECT_EQ(f.m_fbrxGain.m_mode, 1);

    // A fresh formation with FBRx gain on stays in mode 0.
    CSequenceBuilderFormation g;
    g.SelectBuilders(p);
    EXPECT_EQ(g.m_fbrxGain.m_mode, 0);
}

TEST(BuilderFormation, SelectionAppendsUntilCleared)
{
    CSequenceBuilderFormation f;
    ESCSweepParams p = Connected([](RZCRxCommonOptions& r) {
        r.Skip_Radio_Setup = 1;
        r.Skip_Radio_TearDown = 1;
    });
    f.SelectBuilders(p);
    f.SelectBuilders(p);
    EXPECT_EQ(SelectedNames(f), (Names{"DataExchange", "DataExchange"}));
    f.ClearBuilders();
    EXPECT_TRUE(f.Selected().empty());
}

TEST(BuilderFormation, DefaultRulesFromTheCurrentTxEntry)
{
    struct Case {
        const char* what;
        std::function<void(RZCTxCommonOptions&)> set;
        Names expected;
    };
    const std::vector<Case> cases = {
        {"everything but the XPT pair",
         [](RZCTxCommonOptions& t) {
             t.Enable_Tx_Delay = 1;
             t.Enable_Full_Bias_Linearizers = 1;
             t.Enable_APT_Linearizers = 1;
             t.Enable_APT_FComp = 1;
             t.Enable_Tx_XPT = 1;
             t.Enable_GSM_DPDCal = 1;
             t.Enable_XPT_FComp = 1;
         },
         {"RadioSetup", "TxXptDelayCal", "FullBiasLin", "AptLin", "AptFcomp", "XPTLin", "GSMTxCal", "XPTFcomp",
          "DataExchange", "TearDown"}},
        {"XPT calibration alone",
         [](RZCTxCommonOptions& t) { t.Enable_Tx_XPT_Calibration = 1; },
         {"RadioSetup", "XPTCalibration", "DataExchange", "TearDown"}},
        {"both XPT flags: neither builder; both characterization flags: XptChar twice",
         [](RZCTxCommonOptions& t) {
             t.Enable_Tx_XPT = 1;
             t.Enable_Tx_XPT_Calibration = 1;
             t.XptCharEnabled = 1;
             t.Enable_XPT_MultiChannel_DPD = 1;
         },
         {"RadioSetup", "XptChar", "XptChar", "DataExchange", "TearDown"}},
        {"IP2 rule, version 1",
         [](RZCTxCommonOptions& t) {
             t.Radio_Setup_Version = 1;
             t.Enable_PRx_IP2Cal = 1;
             t.Enable_APT_Linearizers = 1;  // not part of the IP2 rule
         },
         {"RadioSetupV1", "IP2", "DataExchange", "TearDownV1"}},
    };
    for (const Case& c : cases) {
        RZCTxSweepParams tx;
        c.set(tx.txOptions);
        ESCSweepParams p;
        p.currentTx = &tx;
        CSequenceBuilderFormation f;
        f.SelectBuilders(p);
        EXPECT_EQ(SelectedNames(f), c.expected) << c.what;
    }

    ESCSweepParams none;
    CSequenceBuilderFormation f;
    EXPECT_NE(ThrownText([&] { f.SelectBuilders(none); }).find("no current lookup entry"), std::string::npos);
}

TEST(BuilderFormation, InvalidVersionThrowsOnlyWhenUsed)
{
    const std::string teardownText = "Invalid Radio Setup Version: 5CSequenceBuilderFormation::GetRadioTeardownBuilder";
    const std::string setupText = "Invalid Radio Setup Version: 5CSequenceBuilderFormation::GetRadioSetupBuilder";
    {
        CSequenceBuilderFormation f;
        ESCSweepParams p = Connected([](RZCRxCommonOptions& r) {
            r.Radio_Setup_Version = 5;
            r.Skip_Radio_Setup = 1;
            r.Skip_Radio_TearDown = 1;
            r.Enable_APT_Linearizers = 1;
        });
        f.SelectBuilders(p);
        EXPECT_EQ(SelectedNames(f), (Names{"AptLin", "DataExchange"}));
    }
    {
        // Only the set-up skipped: the tear-down throws; what came before stays.
        CSequenceBuilderFormation f;
        ESCSweepParams p = Connected([](RZCRxCommonOptions& r) {
            r.Radio_Setup_Version = 5;
            r.Skip_Radio_Setup = 1;
            r.Enable_APT_Linearizers = 1;
        });
        EXPECT_EQ(ThrownText([&] { f.SelectBuilders(p); }), teardownText);
        EXPECT_EQ(SelectedNames(f), (Names{"AptLin"}));
    }
    {
        RZCTxSweepParams tx;
        tx.txOptions.Radio_Setup_Version = 5;
        ESCSweepParams p;
        p.currentTx = &tx;
        CSequenceBuilderFormation f;
        EXPECT_EQ(ThrownText([&] { f.SelectBuilders(p); }), setupText);
        EXPECT_TRUE(f.Selected().empty());
    }
    CSequenceBuilderFormation f;
    for (int32_t v : {-1, 2, 998, 1000})
        EXPECT_NE(ThrownText([&] { f.GetRadioSetupBuilder(v); }).find("Invalid Radio Setup Version: "),
                  std::string::npos);
}

TEST(BuilderFormation, MatrixModeRule)
{
    struct Case {
        const char* what;
        std::function<void(RZCRxCommonOptions&)> set;
        Names expected;
        int32_t fbrxMode;
    };
    const std::vector<Case> cases = {
        {"FBRx gain and multi-Rx, version 1",
         [](RZCRxCommonOptions& r) {
             r.Enable_FBRx_Gain = 1;
             r.Enable_PRx_Gain = 1;
             r.Radio_Setup_Version = 1;
         },
         {"FBRxGain", "MultiRxMatrix", "RadioSetupV1", "DataExchange", "TearDownV1"}, 0},
        {"receive-only FBRx", [](RZCRxCommonOptions&) {}, {"FBRxGain", "RadioSetup", "DataExchange", "TearDown"}, 1},
        {"characterization only", [](RZCRxCommonOptions& r) { r.XptCharEnabled = 1; },
         {"RadioSetup", "DataExchange", "TearDown"}, 0},
    };
    for (const Case& c : cases) {
        CSequenceBuilderFormationMatrixMode f;
        EXPECT_EQ(f.m_fbrxGain.m_listMode, 0);
        ESCSweepParams p = Connected(c.set);
        f.SelectBuilders(p);
        EXPECT_EQ(SelectedNames(f, &f.m_multiRxMatrix), c.expected) << c.what;
        EXPECT_EQ(f.m_fbrxGain.m_mode, c.fbrxMode) << c.what;
    }
    // Without RZC flags the default rule runs (no IP2 rule in matrix mode).
    RZCTxSweepParams tx;
    tx.txOptions.Enable_PRx_IP2Cal = 1;
    tx.txOptions.Enable_APT_FComp = 1;
    ESCSweepParams p;
    p.currentTx = &tx;
    CSequenceBuilderFormationMatrixMode f;
    f.SelectBuilders(p);
    EXPECT_EQ(SelectedNames(f), (Names{"RadioSetup", "AptFcomp", "DataExchange", "TearDown"}));
}

TEST(BuilderFormation, ActivitiesRunInOrderWithTheirIndex)
{
    // A small APT + XPT sweep on LTE band 3: full-bias and APT linearizers,
    // one EPT state, XPT frequency compensation.
    RZCTxSweepParams tx;
    tx.txOptions.Skip_Radio_Setup = 1;
    tx.txOptions.Skip_Radio_TearDown = 1;
    tx.txOptions.Enable_Full_Bias_Linearizers = 1;
    tx.txOptions.Enable_APT_Linearizers = 1;
    tx.txOptions.Enable_Tx_XPT = 1;
    tx.txOptions.Enable_XPT_FComp = 1;
    tx.common.Channel_List = {19200, 19575};
    tx.common.Ref_Channel = 19575;
    tx.txLin.Upper_Bound_Channel = "19300,19700";
    tx.txLin.PA_State_List = "0";
    tx.txLin.RGI_List = "10,11";
    tx.txLin.Bias_List = "3000";
    tx.txLin.Icq_List = "90";
    tx.txLin.Exp_Start_Power_List = "20";
    tx.txLin.Exp_Delta_Power_List = "1";
    XptStateParams ept;
    ept.PA_State = 0;
    ept.RgiList = {40};
    ept.BiasList = {3000};
    ept.Fcomp_meas_pwr_index_list = {0};
    ept.icq = {0};  // the agent's values of the sweep's one bandwidth
    ept.compressionPoint = {0};
    ept.mlineFitType = {0};
    ept.maxPaSupply = {0};
    tx.xptCal.XPT_Mode_List = {1};
    tx.xptCal.EPT_Params = {ept};
    tx.xptCal.Fcomp_Exec_Seg_Dur = 777;
    ESCSweepParams p;
    p.currentTx = &tx;
    p.bands.resize(1);
    CAptTableInfo& table = CAptTableInfo::GetInstance();
    table.Clear();
    table.loaded = 1;
    table.Add(1, 19575, 0, {{20.0f, 3000, 90}});
    GetGlobalRepository()->RemoveValue("XPT_handles0");

    CSequenceBuilderFormation f;
    f.SelectBuilders(p);
    ASSERT_EQ(SelectedNames(f), (Names{"FullBiasLin", "AptLin", "XPTLin", "XPTFcomp", "DataExchange"}));

    SweepContext ctx;
    ctx.segmentKind = 7;
    ctx.technology = 10;
    ctx.band = 3;
    ctx.bandIndex = 0;
    ctx.rfPathIndex = 0;
    ctx.channel = 19575;
    ctx.channelIndex = 1;
    ctx.bandwidthList = {3};
    ctx.bandwidthIndex = 0;
    ctx.paths[0].deviceId = 0;
    sweep sw;
    ESCSweepInfo info;
    std::vector<std::string> errors;
    f.AppendBuilderActivities(ctx, p, sw, info, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(ctx.builderIndex, 4);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(f.Selected()[size_t(i)]->m_context.builderIndex, i);
    // Full-bias build and execute, APT build and execute, the XPT state's four.
    ASSERT_EQ(sw.records.size(), 8u);
    EXPECT_EQ(sw.records[0].bytes[EscRec::kAptBlock], 0);
    EXPECT_EQ(sw.records[2].bytes[EscRec::kAptBlock], 1);
    const int32_t handle = sw.records[4].Get<int32_t>(20441);
    EXPECT_EQ(handle, 100 + 2 * 10);

    // The next step measures the channel: the XPT frequency compensation
    // refers to the handle the XPT linearizer published.
    ctx.segmentKind = 1;
    sweep next;
    f.AppendBuilderActivities(ctx, p, next, info, errors);
    EXPECT_TRUE(errors.empty());
    size_t fcomp = 0;
    for (const ESCSweepRecord& r : next.records)
        if (r.Get<uint16_t>(58058) == 7 && r.Get<uint16_t>(16) == 777) {
            ++fcomp;
            EXPECT_EQ(r.Get<int32_t>(58060), GetGlobalRepository()->GetInt("XPT_handles0"));
        }
    EXPECT_EQ(fcomp, 1u);

    // Segment mode: the linearizers' build and execute segments.
    ctx.segmentKind = 7;
    sweep segments;
    f.AppendBuilderSegments(ctx, p, segments, errors);
    EXPECT_TRUE(errors.empty());
    size_t withBlock = 0;
    for (const CalSeqSegment& g : segments.segments)
        withBlock += g.apt != nullptr ? 1 : 0;
    EXPECT_EQ(withBlock, 2u);
    EXPECT_GE(segments.segments.size(), 4u);
    table.Clear();
    GetGlobalRepository()->RemoveValue("XPT_handles0");
}

TEST(BuilderFormation, VersionFactories)
{
    EXPECT_NE(dynamic_cast<CSequenceBuilderRadioSetupV01*>(CreateRadioSetupBuilderByVersion(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<CSequenceBuilderRadioSetupV1*>(CreateRadioSetupBuilderByVersion(1).get()), nullptr);
    EXPECT_EQ(CreateRadioSetupBuilderByVersion(999), nullptr);
    EXPECT_NE(dynamic_cast<CSequenceBuilderTearDownV01*>(CreateRadioTeardownBuilderByVersion(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<CSequenceBuilderTearDownV1*>(CreateRadioTeardownBuilderByVersion(1).get()), nullptr);
    EXPECT_EQ(CreateRadioTeardownBuilderByVersion(999), nullptr);
    EXPECT_NE(dynamic_cast<CSequenceBuilderRxTrigger*>(CreateRxTriggerBuilderByVersion(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<CSequenceBuilderRxTriggerV1*>(CreateRxTriggerBuilderByVersion(1).get()), nullptr);
    EXPECT_EQ(CreateRxTriggerBuilderByVersion(2), nullptr);
}
