// Record lists of the classic Tx agents (linearizer, XPT sweeps 1 to 3)
// built from parameter groups that a stand-in for the ESC test hands out.
#include <gtest/gtest.h>

#include "AgentTestSupport.h"
#include "ClassicTxSupport.h"
#include "platform/Clock.h"
#include "sweep/agents/CESCSweepAgentLinearizer.h"
#include "sweep/agents/CESCSweepAgentXPT1.h"
#include "sweep/agents/CESCSweepAgentXPT2.h"
#include "sweep/agents/CESCSweepAgentXPT3.h"
#include "sweep/agents/CreateESCSweepAgent.h"

using namespace classic_test;
using Texts_t = std::vector<std::string>;

namespace {

class ClassicRecordList : public ::testing::Test {
protected:
    void SetUp() override
    {
        agent_test::SetCallProcessor(nullptr, nullptr);
        scope.parser->groups = LinearizerGroups();
    }

    // Builds sweep 0 with the agent; the error list is returned through `errors`.
    template <class Agent>
    sweep Build(CESCParams& params, std::vector<std::string>& errors, ESCSweepInfo* infoOut = nullptr)
    {
        auto agent = std::make_shared<Agent>();
        sweep out;
        ESCSweepInfo info;
        agent->CreateSweepRecordList(params, out, info, 0, errors);
        if (infoOut)
            *infoOut = info;
        EXPECT_EQ(out.records.size(), out.testerSteps.size());
        return out;
    }
    template <class Agent>
    sweep Build(CESCParams& params)
    {
        std::vector<std::string> errors;
        sweep out = Build<Agent>(params, errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        return out;
    }

    test_support::StreamCapture streams;
    ParserScope scope;
};

} // namespace

TEST_F(ClassicRecordList, LinearizerListsByTypeAndSettings)
{
    struct Case {
        const char* name;
        uint16_t type;
        std::string aptChannels, upperChannels;
        std::vector<uint8_t> hdet;
        uint32_t txBw;
        bool characterized;
        bool nbIot;
        Texts_t expected;
    };
    const Case cases[] = {
        {"max bias",
         0, "", "", {0, 0}, 3, false, false,
         {"9750 M3/60", "9750 M3/55", "9750 M3/50", "9750 W", "9750 M2/40", "9750 M2/35", "9750 W", "9750 F"}},
        {"max bias, characterized RGIs and HDET on PA state 2",
         0, "", "", {0, 4}, 3, true, false,
         {"9750 M3/61", "9750 W", "9750 M2/41-", "9750 H", "9750 W", "9750 F"}},
        {"max bias with the NB-IoT lead-in",
         0, "", "", {0, 0}, 3, false, true,
         {"9750 M3/50-", "9750 M3/60", "9750 M3/55", "9750 M3/50", "9750 W", "9750 M2/40", "9750 M2/35", "9750 W",
          "9750 F"}},
        {"APT without channel list, HDET on PA state 3",
         1, "", "", {4, 0}, 3, true, false,
         {"9750 M3/60-", "9750 H", "9750 M3/55-", "9750 H", "9750 M3/50-", "9750 H", "9750 W", "9750 M2/40",
          "9750 M2/35", "9750 W", "9750 F"}},
        {"APT over two channels: no HDET records, HDET states not measured",
         1, "9700,9800", "9710,9810", {4, 0}, 3, false, false,
         {"9700 M3/60-", "9700 M3/55-", "9700 M3/50-", "9700 W", "9700 M2/40", "9700 M2/35", "9700 W",
          "9800 M3/60-", "9800 M3/55-", "9800 M3/50-", "9800 W", "9800 M2/40", "9800 M2/35", "9800 W", "9750 F"}},
        {"APT with Tx BW 7 has no final record",
         1, "", "", {0, 0}, 7, false, false,
         {"9750 M3/60", "9750 M3/55", "9750 M3/50", "9750 W", "9750 M2/40", "9750 M2/35", "9750 W"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ESCSweepParamGroups& g = scope.parser->groups;
        g = LinearizerGroups();
        g.LinSweep.HdetAvgsList = c.hdet;
        g.Waveform.TxBW = c.txBw;
        if (c.characterized)
            g.LinSweep.CharMeasRgiList = {{61}, {41}};
        if (c.nbIot) {
            g.Common.En_NBIoT_Cal = 1;
            g.LinSweep.BiasList[0] = {500, 510, 520, 0, 0, 0, 0, 0, 0, 0, 777};
            g.LinSweep.IcqList[0] = {11, 12, 13, 0, 0, 0, 0, 0, 0, 0, 99};
        }
        CESCParams params = ParamsFor(c.type);
        params.paramBlock.sweeps[0].classicChecks.APT_Channel_List = c.aptChannels;
        params.paramBlock.sweeps[0].classicChecks.Upper_Bound_Channel_List = c.upperChannels;
        ESCSweepInfo info;
        std::vector<std::string> errors;
        const sweep s = Build<CESCSweepAgentLinearizer>(params, errors, &info);
        ASSERT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(Texts(s), c.expected);
        EXPECT_EQ(s.sweepNumber, c.type);
        EXPECT_EQ(info.groups.LinSweep.PaStateList, g.LinSweep.PaStateList);
        for (size_t k = 0; k < s.records.size(); ++k) {
            EXPECT_EQ(s.records[k].U16(EscField::kSweepType), c.type);
            EXPECT_EQ(s.testerSteps[k].downlinkDbm, -115.0);
            EXPECT_EQ(s.testerSteps[k].rfMode, 9);
        }
        if (c.nbIot) {
            // The lead-in takes position 10 of the first PA state's lists.
            const size_t tx = EscField::TxEntry(0);
            EXPECT_EQ(s.records[0].U32(tx + EscField::Tx::kBias), 777u);
            EXPECT_EQ(s.records[0].U32(tx + EscField::Tx::kPaQuiescentCurrent), 99u);
        }
    }
}

TEST_F(ClassicRecordList, LinearizerRecordFields)
{
    CESCParams params = ParamsFor(1);
    params.paramBlock.sweeps[0].classicChecks.APT_Channel_List = "9700,9800";
    params.paramBlock.sweeps[0].classicChecks.Upper_Bound_Channel_List = "9710,9810";
    const sweep s = Build<CESCSweepAgentLinearizer>(params);
    ASSERT_GE(s.records.size(), 9u);
    using namespace EscField;
    const ESCSweepRecord& m = s.records[8];  // second channel, PA state 3, RGI 55
    const size_t tx = TxEntry(0);
    EXPECT_EQ(m.U8(tx + Tx::kRgi), 55);
    EXPECT_EQ(m.U32(tx + Tx::kBias), 510u);
    EXPECT_EQ(m.U32(tx + Tx::kPaQuiescentCurrent), 12u);
    EXPECT_EQ(m.U32(tx + Tx::kParamMask), 63u);
    EXPECT_EQ(m.U16(kTxPurpose), 1);
    EXPECT_EQ(m.U8(kUpperChannelCount), 2);
    EXPECT_EQ(m.U32(UpperChannel(0)), 9810u);
    EXPECT_EQ(m.U32(UpperTxBandwidth(0)), 3u);
    EXPECT_EQ(m.U8(RadioDevice(1)), 1);
    EXPECT_EQ(s.testerSteps[8].expectedUplinkDbm, 20.0);
    EXPECT_EQ(s.testerSteps[8].durationMs, 1.0);
    // The final record closes the Tx path and asks for the phone's result.
    const ESCSweepRecord& f = s.records.back();
    EXPECT_EQ(f.U16(kSubMode), 5);
    EXPECT_EQ(f.U16(TxMeasEntry(0) + TxMeas::kFlags) & 0x04, 0x04);
    EXPECT_EQ(f.U8(kExpectsUEResult), 1);
    EXPECT_EQ(s.testerSteps.back().expectedUplinkDbm, 5.0);  // the last expected power
}

TEST_F(ClassicRecordList, ParameterProblemsBuildNoRecords)
{
    struct Case {
        const char* name;
        std::function<void(ESCSweepParamGroups&, CESCParams&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"a parse step reports", [this](ESCSweepParamGroups&, CESCParams&) { scope.parser->failIn = "waveform"; },
         "\"waveform\" for the sweep is invalid. "},
        {"short PA-state list", [](ESCSweepParamGroups& g, CESCParams&) { g.LinSweep.MaxExpectedPowerList = {20.0}; },
         "\"Max Expected Power List\" for Linearizer sweep has 1 entries for 2 PA states."},
        {"short bias list", [](ESCSweepParamGroups& g, CESCParams&) { g.LinSweep.BiasList[1] = {400}; },
         "\"Bias List\" of PA state 2 for Linearizer sweep has 1 entries for 2 RGIs."},
        {"NB-IoT lead-in without position 10",
         [](ESCSweepParamGroups& g, CESCParams&) { g.Common.IsIoTFE = 1; },
         "\"Bias List\" and \"PA Quiescent Current List\" of the first PA state for Linearizer sweep need at least 11 "
         "entries for the NB-IoT lead-in record; they have 3 and 3."},
        {"channel text without a number",
         [](ESCSweepParamGroups&, CESCParams& p) {
             p.paramBlock.sweeps[0].sweepType = 1;
             p.paramBlock.sweeps[0].classicChecks.APT_Channel_List = "9700,x";
             p.paramBlock.sweeps[0].classicChecks.Upper_Bound_Channel_List = "1,2";
         },
         "invalid stoi argument: \"x\""},
        {"channel text out of range",
         [](ESCSweepParamGroups&, CESCParams& p) {
             p.paramBlock.sweeps[0].sweepType = 1;
             p.paramBlock.sweeps[0].classicChecks.APT_Channel_List = "99999999999";
         },
         "stoi argument out of range: \"99999999999\""},
        {"fewer upper-bound channels",
         [](ESCSweepParamGroups&, CESCParams& p) {
             p.paramBlock.sweeps[0].sweepType = 1;
             p.paramBlock.sweeps[0].classicChecks.APT_Channel_List = "9700,9800";
             p.paramBlock.sweeps[0].classicChecks.Upper_Bound_Channel_List = "9710";
         },
         "\"Upper_Bound_Channel_List\" for Linearizer sweep has 1 channels for 2 \"APT_Channel_List\" channels."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scope.parser->failIn.clear();
        scope.parser->groups = LinearizerGroups();
        CESCParams params = ParamsFor(0);
        c.change(scope.parser->groups, params);
        std::vector<std::string> errors;
        const sweep s = Build<CESCSweepAgentLinearizer>(params, errors);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), c.message);
        EXPECT_TRUE(s.records.empty());
        EXPECT_TRUE(s.agent != nullptr);  // the sweep keeps its agent
    }

    // Without the ESC test's parsing nothing is built either.
    SetESCTestParser(nullptr);
    CESCParams params = ParamsFor(0);
    std::vector<std::string> errors;
    EXPECT_TRUE(Build<CESCSweepAgentLinearizer>(params, errors).records.empty());
    EXPECT_EQ(errors, Texts_t{"The ESC test's parameter parsing is not available. "});
    SetESCTestParser(scope.parser);
}

TEST_F(ClassicRecordList, AgentsAskTheTestInTheirOrder)
{
    struct Case {
        uint16_t type;
        Texts_t calls;
    };
    scope.parser->groups.XptSwp1.RefChannelList = {9750};
    scope.parser->groups.XptSwp1.BiasList = {1, 2};
    scope.parser->groups.XptSwp1.RgiList = {1, 2};
    scope.parser->groups.XptSwp1.RgiDeltaRgiList = {3};
    scope.parser->groups.XptSwp2.RefChannelList = {9750};
    scope.parser->groups.XptSwp2.CaptureSegmentLength = 1000;
    scope.parser->groups.XptSwp3.RefChannelList = {9750};
    const Case cases[] = {
        {0, {"common", "device", "waveform", "linearizer", "compute"}},
        {2, {"common", "device", "override", "pa", "refresh", "waveform", "linearizer", "xpt1", "compute"}},
        {6, {"common", "device", "pa", "refresh", "waveform", "xpt2", "mline", "compute"}},
        {7, {"common", "device", "pa", "refresh", "waveform", "linearizer", "xpt3", "compute", "rsb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        scope.parser->calls.clear();
        std::shared_ptr<CESCSweepAgentInterface> agent;
        CESCParams params = ParamsFor(c.type);
        CreateESCSweepAgent(agent, c.type, nullptr, &params);
        ASSERT_TRUE(agent);
        sweep out;
        ESCSweepInfo info;
        std::vector<std::string> errors;
        agent->CreateSweepRecordList(params, out, info, 0, errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        EXPECT_EQ(scope.parser->calls, c.calls);
        EXPECT_EQ(out.agent, agent);
    }
}

TEST_F(ClassicRecordList, FactoryNamesTheClassicAgents)
{
    const std::pair<uint32_t, const char*> cases[] = {{0, "CESCSweepAgentLinearizer"}, {1, "CESCSweepAgentLinearizer"},
                                                      {2, "CESCSweepAgentXPT1"},       {6, "CESCSweepAgentXPT2"},
                                                      {107, "CESCSweepAgentXPT2"},     {7, "CESCSweepAgentXPT3"}};
    for (auto [type, name] : cases) {
        std::shared_ptr<CESCSweepAgentInterface> agent;
        CreateESCSweepAgent(agent, type, nullptr, nullptr);
        ASSERT_TRUE(agent) << type;
        EXPECT_EQ(agent->GetAgentName(), name);
    }
}

namespace {

ESCSweepParamGroups Xpt1Groups()
{
    ESCSweepParamGroups g = LinearizerGroups();
    g.LinSweep.PaStateList = {3};
    g.LinSweep.RgiList = {{60}};
    for (auto* l : {&g.LinSweep.HdetAvgsList, &g.LinSweep.LpmHdetAvgsList})
        l->resize(1);
    g.LinSweep.MaxExpectedPowerList.resize(1);
    g.LinSweep.PurposeList.resize(1);
    g.LinSweep.BiasList = {{500}};
    g.LinSweep.IcqList = {{11}};
    g.LinSweep.SegmentLengthList = {{1000}};
    ESCXptSwp1Params& x = g.XptSwp1;
    x.RefChannelList = {9760};
    x.PaState = 1;
    x.PaStateEpt = 4;
    x.PaStateEt = 5;
    x.RgiList = {70, 71};
    x.BiasList = {600, 601};
    x.RgiListEpt = {80, 81};
    x.BiasListEpt = {700, 701};
    x.RgiListEt = {90};
    x.BiasListEt = {800};
    x.RgiDeltaRgiList = {10};
    x.RgiDeltaRgiListEpt = {20, 21};
    x.RgiDeltaRgiListEt = {30};
    x.IcqDefault = 1;
    x.IcqEpt = 2;
    x.IcqEt = 3;
    x.NumIqSamples = 4096;
    x.CaptureSegmentLength = 2500;  // 3 segments of 1 ms: 2 wait records
    x.ExpectedPower = 23.0;
    return g;
}

} // namespace

TEST_F(ClassicRecordList, XptSweep1Runs)
{
    struct Case {
        const char* name;
        uint8_t dual;
        uint8_t selector;
        int32_t tech;
        uint32_t waveformChange;
        Texts_t expected;
        std::vector<uint32_t> captureIcqs;
    };
    const Case cases[] = {
        {"dual mode, selector set",
         1, 1, 1, 0,
         {"9750 M3/60", "9750 W", "9760 X", "9760 D", "9760 D", "9760 M4/0",
          "9760 M4/80", "9760 X", "9760 W", "9760 W", "9760 M4/81", "9760 X", "9760 W", "9760 W",
          "9760 M5/90", "9760 X", "9760 W", "9760 W",
          "9760 M4/20", "9760 M4/20", "9760 M4/21", "9760 M5/30"},
         {2, 2, 3}},
        {"single mode, selector 0, WCDMA",
         0, 0, 1, 0,
         {"9750 M3/60", "9750 W", "9760 X", "9760 D", "9760 D", "9760 M1/0",
          "9760 M1/70", "9760 X", "9760 W", "9760 W", "9760 M1/71", "9760 X", "9760 W", "9760 W",
          "9760 M1/10", "9760 M1/10"},
         {3, 3}},
        {"TD-SCDMA: waveform change after both start records",
         0, 0, 11, 2000,
         {"9750 M3/60", "9750 W", "9760 X", "9760 D", "9760 D", "9760 M1/0", "9760 C0", "9760 W",
          "9760 M1/70", "9760 X", "9760 W", "9760 W", "9760 M1/71", "9760 X", "9760 W", "9760 W",
          "9760 M1/10", "9760 C0", "9760 W", "9760 M1/10"},
         {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scope.parser->groups = Xpt1Groups();
        scope.parser->groups.Common.Technology = c.tech;
        scope.parser->groups.Common.WaveformChangeSegmentLength = c.waveformChange;
        for (uint16_t k = 0; k < 128; ++k)
            scope.parser->pa.Table[k] = uint16_t(k * 3);
        CESCParams params = ParamsFor(2);
        params.paramBlock.xptDualMode = c.dual;
        params.paramBlock.xptPaStateSelector = c.selector;
        const sweep s = Build<CESCSweepAgentXPT1>(params);
        ASSERT_EQ(Texts(s), c.expected);
        // Measured capture-run records with their quiescent currents, and the
        // capture flags: first only after the first RGI, last after the last.
        std::vector<uint32_t> icqs;
        std::vector<std::pair<int, int>> flags;
        for (size_t k = 0; k < s.records.size(); ++k) {
            const ESCSweepRecord& r = s.records[k];
            if (r.U16(EscField::kSubMode) == 1)
                icqs.push_back(r.U32(EscField::TxEntry(0) + EscField::Tx::kPaQuiescentCurrent));
            if (r.U32(EscField::kXptActionMask) == 2)
                flags.push_back({r.U8(EscField::kXptBlock2 + 5), r.U8(EscField::kXptBlock2 + 6)});
        }
        EXPECT_EQ(icqs, c.captureIcqs);
        ASSERT_GE(flags.size(), 2u);
        EXPECT_EQ(flags.front(), (std::pair<int, int>{1, 0}));
        EXPECT_EQ(flags.back(), (std::pair<int, int>{0, 1}));
        for (size_t k = 1; k + 1 < flags.size(); ++k)
            EXPECT_EQ(flags[k], (std::pair<int, int>{0, 0})) << k;
        // The second table exchange carries the PA parameter record's table.
        for (const ESCSweepRecord& r : s.records)
            EXPECT_EQ(r.U16(EscField::kSweepType), 2);
    }
}

namespace {

ESCSweepParamGroups Xpt2Groups()
{
    ESCSweepParamGroups g = LinearizerGroups();
    ESCXptSwp2Params& x = g.XptSwp2;
    x.RefChannelList = {9760, 9800};
    x.EptPaState = 4;
    x.EtPaState = 5;
    x.EptMeasPowerList = {20.0, 18.0};
    x.EptCalcPowerList = {19.0};
    x.EtMeasPowerList = {25.0};
    x.EtCalcPowerList = {24.0};
    x.NumIqSamples = 2048;
    x.CaptureSegmentLength = 2000;
    x.MLineCalcSegmentLength = 4000;
    x.IqProcessingSegmentLength = 5000;  // 3 pieces: 2 wait records
    x.EptCompressionPoint = 0xFFFF;
    x.EtCompressionPoint = 3;
    x.AlignmentSwpIndex = {1, 2};
    x.DpdTableIndex = {3, 4};
    x.LutStepSize = {5, 6};
    x.PinMisalignMin = {7, 8};
    x.PinMisalignMax = {9, 300};
    return g;
}

} // namespace

TEST_F(ClassicRecordList, XptSweep2RecordsAndWait)
{
    struct Case {
        const char* name;
        bool ept, et;
        uint8_t dual, alignment;
        Texts_t expected;
        std::vector<int> captureModes;  // 0 EPT, 1 ET
    };
    const Case cases[] = {
        {"both modes, dual, alignment", true, true, 1, 1,
         {"9760 X", "9760 D", "9760 D", "9760 D", "9760 D", "9760 D", "9760 D",
          "9760 P20", "9760 P20", "9760 X", "9760 P18", "9760 X", "9760 P25", "9760 P25", "9760 X",
          "9760 W", "9760 W", "9760 D", "9760 D", "9760 D"},
         {0, 0, 1}},
        {"EPT only, single", true, false, 0, 0,
         {"9760 X", "9760 D", "9760 D", "9760 D", "9760 P20", "9760 P20", "9760 X", "9760 P18", "9760 X",
          "9760 W", "9760 W", "9760 D"},
         {0, 0}},
        {"ET only, single, alignment asked without EPT", false, true, 0, 1,
         {"9760 X", "9760 D", "9760 D", "9760 D", "9760 P25", "9760 P25", "9760 X", "9760 W", "9760 W",
          "9760 D"},
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scope.parser->groups = Xpt2Groups();
        if (!c.ept)
            scope.parser->groups.XptSwp2.EptMeasPowerList.clear();
        if (!c.et)
            scope.parser->groups.XptSwp2.EtMeasPowerList.clear();
        scope.parser->pa.Reals.assign(28, 0.0);
        CESCParams params = ParamsFor(6);
        params.paramBlock.xptDualMode = c.dual;
        params.paramBlock.xptAlignment = c.alignment;
        ESCSweepInfo info;
        std::vector<std::string> errors;
        sweep s = Build<CESCSweepAgentXPT2>(params, errors, &info);
        ASSERT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(Texts(s), c.expected);
        // Every segment expects 28 dBm; the capture flags.
        std::vector<std::pair<int, int>> flags;
        std::vector<int> modes;
        for (size_t k = 0; k < s.records.size(); ++k) {
            EXPECT_EQ(s.testerSteps[k].expectedUplinkDbm, 28.0);
            const ESCSweepRecord& r = s.records[k];
            if (r.U32(EscField::kXptActionMask) == 2) {
                flags.push_back({r.U8(EscField::kXptBlock2 + 5), r.U8(EscField::kXptBlock2 + 6)});
                modes.push_back(r.U8(EscField::kXptBlock2 + 2));
            }
        }
        EXPECT_EQ(modes, c.captureModes);
        ASSERT_FALSE(flags.empty());
        EXPECT_EQ(flags.front().first, 1);
        EXPECT_EQ(flags.back().second, 1);

        // The wait: records x capture length / 1000 + 100 ms, on the manual clock.
        params.sweeps = {s};
        params.sweepInfos = {info};
        auto agent = std::make_shared<CESCSweepAgentXPT2>();
        platform::ManualClock clock;
        platform::ScopedClock use(clock);
        agent->Wait_For_Sweep_To_Complete(params, 0);
        EXPECT_EQ(clock.TotalSlept(), int64_t(s.records.size() * 2000 / 1000 + 100));
        // Build_Sweep closes the list in place and never splits.
        uint16_t i = 0;
        agent->Build_Sweep(params, i);
        EXPECT_EQ(i, 0);
        EXPECT_EQ(params.sweeps[0].records.size(), s.records.size() + 1);
    }
}

namespace {

ESCSweepParamGroups Xpt3Groups()
{
    ESCSweepParamGroups g = LinearizerGroups();
    g.LinSweep.RgiList = {{60}, {40}};
    g.LinSweep.BiasList = {{500}, {400}};
    g.LinSweep.IcqList = {{11}, {21}};
    g.LinSweep.SegmentLengthList = {{1000}, {1000}};
    ESCXptSwp3Params& x = g.XptSwp3;
    x.RefChannelList = {9760};
    x.EptMeasPowerList = {21.0, 19.0};
    x.EptCalcPowerList = {17.0};
    x.EtMeasPowerList = {26.0};
    x.SegmentLength = 1000;
    x.ExpectedPower = 27.0;
    x.TxConfigOption = 6;
    return g;
}

} // namespace

TEST_F(ClassicRecordList, XptSweep3Groups)
{
    struct Case {
        const char* name;
        bool eptMeas, et;
        int32_t tech;
        uint8_t selector;
        Texts_t expected;
        std::vector<uint32_t> icqs;  // of the power records
    };
    const Case cases[] = {
        {"EPT and ET, LTE lead-ins, selector set", true, true, 10, 1,
         {"9760 ?", "9760 W", "9750 M3/60", "9760 W", "9750 M2/40", "9760 W", "9760 D", "9760 P21-", "9760 P21",
          "9760 P19", "9760 P17", "9760 D", "9760 P26-", "9760 P26", "9760 F"},
         {101, 101, 101, 102}},
        {"no EPT measurement list, no ET, selector 0", false, false, 1, 0,
         {"9750 M3/60", "9760 W", "9750 M2/40", "9760 W", "9760 P17", "9760 F"},
         {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scope.parser->groups = Xpt3Groups();
        scope.parser->groups.Common.Technology = c.tech;
        if (!c.eptMeas)
            scope.parser->groups.XptSwp3.EptMeasPowerList.clear();
        if (!c.et)
            scope.parser->groups.XptSwp3.EtMeasPowerList.clear();
        scope.parser->pa.Icq = {100, 101, 102};
        scope.parser->pa.Reals.assign(28, 0.0);
        scope.parser->pa.Reals[27] = 2.5;
        CESCParams params = ParamsFor(7);
        params.paramBlock.xptPaStateSelector = c.selector;
        const sweep s = Build<CESCSweepAgentXPT3>(params);
        EXPECT_EQ(Texts(s), c.expected);
        std::vector<uint32_t> icqs;
        for (const ESCSweepRecord& r : s.records)
            if (r.U16(EscField::kSubMode) == 4) {
                icqs.push_back(r.U32(EscField::TxEntry(0) + EscField::Tx::kPaQuiescentCurrent));
                EXPECT_EQ(r.U16(EscField::kTxConfigOption), 6);
                EXPECT_EQ(r.U16(EscField::kTxPurpose), c.tech == 10 ? 1 : 0);
            }
        EXPECT_EQ(icqs, c.icqs);
        // The wait records after each PA state use the XPT channel and the
        // first expected power; the Tx RSB records come after the list.
        EXPECT_EQ(s.testerSteps[c.tech == 10 ? 3 : 1].expectedUplinkDbm, 20.0);
        EXPECT_EQ(s.testerSteps[c.tech == 10 ? 5 : 3].expectedUplinkDbm, 20.0);
        EXPECT_EQ(scope.parser->rsbAppendedAfter, s.records.size());
        if (c.tech == 10) {
            EXPECT_EQ(s.records[0].U16(EscField::kAuxActionType), 0);
            EXPECT_EQ(s.records[0].U16(EscField::kSubMode), 0xFFFF);
        }
    }
}
