// The record lists of the APT frequency-compensation agents: records per
// channel for PA states and Rx steps on FDD and TDD bands (combined,
// staggered, FB-gain forms), the list-mode layout, the multi-carrier and
// SCell-only parts, and the parse and list-length errors.
#include <gtest/gtest.h>

#include "AgentTestSupport.h"
#include "AptFreqCompTestSupport.h"
#include "sweep/agents/CreateESCSweepAgent.h"

using namespace aptfc_test;

namespace {

class AptFreqCompRecords : public ::testing::Test {
protected:
    void SetUp() override { agent_test::SetCallProcessor(nullptr, nullptr); }

    // Builds sweep 0 (type 3) with the parser's groups.
    template <class A>
    sweep Build(On<A>& agent, std::vector<std::string>& errors)
    {
        params = CESCParams();
        params.technology = 10;
        ESCSweepParams entry;
        entry.sweepType = 3;
        params.paramBlock.sweeps = {entry};
        params.sweepInfos.resize(1);
        ESCSweepInfo_Init(params.sweepInfos[0]);
        sweep out;
        agent.CreateSweepRecordList(params, out, params.sweepInfos[0], 0, errors);
        return out;
    }

    // The station configuration (debug stream on) comes before the tester.
    bool root = (agent_test::InstallRoot(), true);
    test_support::StreamCapture streams;
    ScriptedTester tester;
    FreqCompParserScope scope;
    PreparedParser& parser = *scope.parser;
    CESCParams params;
};

struct Expect {
    uint8_t pa;
    uint16_t rxBit;
    double dl;
    double expected;
};

void CheckChannelGroups(const sweep& s, const std::vector<uint32_t>& channels, const std::vector<Expect>& perChannel,
                        size_t first = 0)
{
    ASSERT_EQ(s.records.size(), first + channels.size() * perChannel.size());
    ASSERT_EQ(s.testerSteps.size(), s.records.size());
    for (size_t c = 0; c < channels.size(); ++c)
        for (size_t j = 0; j < perChannel.size(); ++j) {
            const size_t k = first + c * perChannel.size() + j;
            const ESCSweepRecord& r = s.records[k];
            const ESCSegmentTiming& t = s.testerSteps[k];
            SCOPED_TRACE("record " + std::to_string(k));
            EXPECT_EQ(ChannelOf(r), channels[c]);
            EXPECT_EQ(t.channel, int32_t(channels[c]));
            EXPECT_EQ(PaState(r), perChannel[j].pa);
            EXPECT_EQ(RxBit(r), perChannel[j].rxBit);
            EXPECT_EQ(t.downlinkDbm, perChannel[j].dl);
            EXPECT_EQ(t.expectedUplinkDbm, perChannel[j].expected);
            EXPECT_EQ(t.execute, 1);
            EXPECT_EQ(t.durationMs, 2.0);
            EXPECT_EQ(r.U16(EscField::kSweepType), 3);
        }
}

} // namespace

// A = 3 PA states, B = 2 Rx steps on an FDD band: three records a channel,
// the third repeating the last Rx step (plain form) or carrying none (FB-gain
// form); on a TDD band the Tx records come first, then the Rx-only records.
TEST_F(AptFreqCompRecords, ClassicRecordsPerChannelOnFddAndTddBands)
{
    struct Case {
        const char* name;
        bool tdd;
        bool fbGain;
        uint8_t keepsLongSweeps;
        std::vector<Expect> perChannel;
        size_t leading;
    };
    const Case cases[] = {
        {"FDD plain", false, false, 0, {{3, 1, -60, 20}, {2, 2, -70, 10}, {1, 2, -70, 0}}, 0},
        {"FDD FB-gain", false, true, 0, {{3, 1, -60, 20}, {2, 2, -70, 10}, {1, 0xFFFF, -70, 0}}, 1},
        {"TDD long sweeps kept",
         true,
         false,
         1,
         {{3, 0xFFFF, -115, 20}, {2, 0xFFFF, -115, 10}, {1, 0xFFFF, -115, 0}, {255, 1, -60, 20}, {255, 2, -70, 20}},
         0},
        {"TDD",
         true,
         false,
         0,
         {{3, 0xFFFF, -60, 20}, {2, 0xFFFF, -60, 10}, {1, 0xFFFF, -60, 0}, {255, 1, -60, 20}, {255, 2, -70, 20}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parser.groups = LteGroups(c.tdd);
        if (c.fbGain) {
            parser.groups.Execution.ForceFBRxStagger = 1;
            parser.groups.FBGainCal.Mode = 1;
            parser.groups.FBGainCal.EnableList = {0, 0, 0};
        }
        TE_Capabilities caps;
        caps.featureFlags1to4[2] = c.keepsLongSweeps;  // keeps long sweeps
        tester.SetCapabilities(caps);
        auto held = std::make_shared<On<CESCSweepAgentAPTFreqComp>>(tester);
        auto& agent = *held;
        std::vector<std::string> errors;
        const sweep s = Build(agent, errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        CheckChannelGroups(s, parser.groups.TxFComp.TxChannelList, c.perChannel, c.leading);
        EXPECT_EQ(s.agent.get(), &agent);
        EXPECT_EQ(parser.fbGainAsked, 1);
        parser.fbGainAsked = 0;
        // The information record keeps the groups as parsed, not lengthened.
        EXPECT_EQ(params.sweepInfos[0].groups.TxFComp.PaStateList.size(), 3u);
        EXPECT_EQ(params.sweepInfos[0].groups.RxFComp.RxActionsList.size(), 2u);
    }
}

TEST_F(AptFreqCompRecords, MoreRxStepsThanPaStatesAddTxRecordsWithoutPaState)
{
    parser.groups = LteGroups(false);
    parser.groups.RxFComp.RxActionsList = {0, 1, 2, 3};
    parser.groups.RxFComp.RxPMList = {0, 0, 1, 1};
    parser.groups.RxFComp.DLLevelList = {-60, -70, -80, -90};
    parser.groups.RxFComp.ExpectedAgcList = {5, 4, 3, 2};
    auto held = std::make_shared<On<CESCSweepAgentAPTFreqComp>>(tester);
    auto& agent = *held;
    std::vector<std::string> errors;
    const sweep s = Build(agent, errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(s.records.size(), 12u);
    for (size_t k = 3; k < 4; ++k) {
        EXPECT_EQ(PaState(s.records[k]), 255);
        EXPECT_EQ(Purpose(s.records[k]), 0);
        EXPECT_EQ(RxBit(s.records[k]), 1u << 3);
        EXPECT_EQ(s.testerSteps[k].expectedUplinkDbm, 0.0);  // the last power repeated
    }
}

// The FB-gain staggering moves the trailing FB-gain entry (enable 1, purpose
// 255) out of the PA-state records into one FB-gain record after each
// channel; with FB gain on, a leading FB-gain measurement opens the sweep.
TEST_F(AptFreqCompRecords, FBGainStaggeringMeasuresTheMovedEntryAfterEachChannel)
{
    parser.groups = LteGroups(false);
    ESCSweepParamGroups& g = parser.groups;
    g.RxFComp.MeasRx = 0;
    g.Execution.ForceFBRxStagger = 1;
    g.TxFComp.PurposeList = {1, 1, 255};
    g.FBGainCal.Mode = 1;
    g.FBGainCal.EnableList = {0, 0, 1};
    g.FBGainCal.GainStateList = {0, 0, 2};
    g.FBGainCal.XptModeList = {0, 0, 1};
    g.FBGainCal.UBiasList = {0, 0, 3};
    g.FBGainCal.RxScaleList = {0, 0, 4};
    auto held = std::make_shared<On<CESCSweepAgentAPTFreqComp>>(tester);
    auto& agent = *held;
    std::vector<std::string> errors;
    const sweep s = Build(agent, errors);
    ASSERT_TRUE(errors.empty());
    // Leading record, then per channel: the two remaining PA states (the
    // lists were lengthened to the two Rx steps) and the FB-gain record.
    ASSERT_EQ(s.records.size(), 1u + 3u * 3u);
    EXPECT_EQ(s.records[0].U16(EscField::kMeasActionType), 4);
    EXPECT_EQ(s.records[0].U8(EscField::kExpectsTEMeasurement), 0);
    EXPECT_EQ(ChannelOf(s.records[0]), g.RxFComp.RefChannel);
    EXPECT_EQ(s.testerSteps[0].channel, int32_t(g.TxFComp.TxChannelList[0]));
    EXPECT_EQ(s.testerSteps[0].execute, 0);
    for (size_t c = 0; c < 3; ++c) {
        const ESCSweepRecord& fb = s.records[1 + 3 * c + 2];
        EXPECT_EQ(PaState(s.records[1 + 3 * c]), 3);
        EXPECT_EQ(PaState(s.records[1 + 3 * c + 1]), 2);
        EXPECT_EQ(PaState(fb), 1);
        EXPECT_EQ(Purpose(fb), 255);
        EXPECT_EQ(fb.U8(EscField::kExpectsTEMeasurement), 1);
        EXPECT_EQ(fb.U8(EscField::TxMeasEntry(0) + EscField::TxMeas::kFBRxGainState), 2);
        EXPECT_NE(fb.U16(EscField::TxMeasEntry(0) + EscField::TxMeas::kFlags) & 0x08, 0);
        EXPECT_EQ(RxBit(fb), 0xFFFF);
    }
}

TEST_F(AptFreqCompRecords, MultiCarrierAndSCellOnlyParts)
{
    auto held = std::make_shared<On<CESCSweepAgentAPTFreqComp>>(tester);
    auto& agent = *held;
    // Dual carrier on r and r + 25, three carriers on r, r + 25, r + 50.
    parser.groups = LteGroups(false);
    parser.groups.RxFComp.MeasureDC = 1;
    parser.groups.RxFComp.Measure3C = 1;
    std::vector<std::string> errors;
    sweep s = Build(agent, errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(s.records.size(), 9u + 3u + 3u);
    const uint32_t r = parser.groups.RxFComp.RefChannel;
    for (size_t k = 9; k < 15; ++k) {
        const bool dual = k < 12;
        EXPECT_EQ(s.records[k].U8(EscField::kChannelCount), dual ? 2 : 3) << k;
        EXPECT_EQ(s.records[k].U32(EscField::Channel(1)), r + 25) << k;
        EXPECT_EQ(agent.CarrierCount(s.testerSteps[k]), dual ? 2 : 3) << k;
        EXPECT_EQ(s.testerSteps[k].expectedUplinkDbm, 28.0);
        EXPECT_EQ(s.testerSteps[k].channel, int32_t(r));
    }
    EXPECT_EQ(s.records[14].U32(EscField::Channel(2)), r + 50);

    // SCell only: no channel and dual-carrier records; the three carriers stay.
    parser.groups.RxFComp.EnableSCellOnlyCal = 1;
    s = Build(agent, errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(s.records.size(), 3u);
    EXPECT_EQ(s.records[0].U8(EscField::kChannelCount), 3);

    // A reference channel whose second carrier leaves the band.
    parser.groups.RxFComp.EnableSCellOnlyCal = 0;
    parser.groups.RxFComp.Measure3C = 0;
    parser.groups.RxFComp.RefChannel = 19940;
    EXPECT_EQ(agent_test::Thrown([&] { Build(agent, errors); }),
              "With reference Channel :19940, Channel for Second carrier: 19965 goes out of the valid channel range of "
              "the band. Please choose different reference channel for DC calibration.\n");
}

TEST_F(AptFreqCompRecords, ParseAndListErrorsBuildNothing)
{
    auto held = std::make_shared<On<CESCSweepAgentAPTFreqComp>>(tester);
    auto& agent = *held;
    parser.groups = LteGroups(false);
    parser.failIn = "common";
    std::vector<std::string> errors;
    sweep s = Build(agent, errors);
    EXPECT_EQ(errors, std::vector<std::string>{"\"common\" for the sweep is invalid. "});
    EXPECT_TRUE(s.records.empty());

    parser.failIn.clear();
    parser.groups.TxFComp.BiasList = {900};
    parser.groups.RxFComp.DLLevelList = {-60};
    errors.clear();
    s = Build(agent, errors);
    EXPECT_EQ(errors, (std::vector<std::string>{"\"Bias List\" has 1 entries; \"PA State List\" has 3.",
                                                "\"DL_Level_List\" has 1 entries; \"Rx_Actions_List\" has 2."}));
    EXPECT_TRUE(s.records.empty());

    // Without a parser the build reports it.
    SetESCFreqCompParser(nullptr);
    errors.clear();
    s = Build(agent, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("No ESC parameter parser is available", 0), 0u) << errors[0];
}

// List mode: A = 2 PA states, B = 3 Rx steps. Combined on FDD (the first two
// Rx steps ride on the Tx records), separate on TDD; with "Meas_Rx" clear
// only the Tx records.
TEST_F(AptFreqCompRecords, ListModeRecordsPerChannel)
{
    struct Case {
        const char* name;
        bool tdd;
        uint8_t measRx;
        std::vector<Expect> perChannel;
    };
    const Case cases[] = {
        {"FDD", false, 1, {{3, 1, -60, 20}, {2, 2, -70, 10}, {255, 4, -80, 10}}},
        {"TDD", true, 1, {{3, 0xFFFF, -115, 20}, {2, 0xFFFF, -115, 10}, {255, 1, -60, 10}, {255, 2, -70, 10},
                          {255, 4, -80, 10}}},
        {"no Rx", false, 0, {{3, 0xFFFF, -115, 20}, {2, 0xFFFF, -115, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parser.groups = LteGroups(c.tdd);
        ESCSweepParamGroups& g = parser.groups;
        g.TxFComp.PaStateList = {3, 2};
        g.RxFComp.MeasRx = c.measRx;
        g.RxFComp.RxActionsList = {0, 1, 2};
        g.RxFComp.RxPMList = {0, 0, 0};
        g.RxFComp.DLLevelList = {-60, -70, -80};
        g.RxFComp.ExpectedAgcList = {5, 4, 3};
        g.RxFComp.MeasureDC = 1;
        g.RxFComp.Measure3C = 1;
        auto held = std::make_shared<On<CESCSweepAgentAPTFreqCompListMode>>(tester);
        auto& agent = *held;
        std::vector<std::string> errors;
        const sweep s = Build(agent, errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        // Dual- and three-carrier records run over the Rx steps.
        const size_t multi = c.measRx != 0 ? 6 : 0;
        ASSERT_EQ(s.records.size(), 3 * c.perChannel.size() + multi);
        sweep channels = s;
        channels.records.resize(s.records.size() - multi);
        channels.testerSteps.resize(s.records.size() - multi);
        CheckChannelGroups(channels, g.TxFComp.TxChannelList, c.perChannel);
        // The Rx-only records carry the first RGI and bias.
        for (size_t k = 0; k < channels.records.size(); ++k)
            if (PaState(channels.records[k]) == 255)
                EXPECT_EQ(Rgi(channels.records[k]), 60) << k;
        EXPECT_EQ(parser.fbGainAsked, 0);
        EXPECT_EQ(agent.SweepFashionValue(), 1);
    }
}

// Carrier-aggregation sweeps attach the SCell agent's records; without an
// agent for type 113 in this build the attachment says so.
TEST_F(AptFreqCompRecords, CarrierAggregationAttachesTheSCellSweep)
{
    auto held = std::make_shared<On<CESCSweepAgentAPTFreqComp>>(tester);
    parser.groups = LteGroups(false);
    parser.groups.RxFComp.MeasureCA = 1;
    std::vector<std::string> errors;
    const sweep s = Build(*held, errors);
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(s.records.size(), 9u);  // the channel records stay
    // The plain SCell agent builds its own sweep, held for the hand-over.
    ASSERT_EQ(held->OwnSweeps().size(), 1u);
    EXPECT_EQ(held->OwnSweeps().front().sweepNumber, 113u);
    EXPECT_EQ(held->OwnSweeps().front().agent->GetAgentName(), "CESCSweepAgentSCell");
}

// Types 3, 4 and 10 on a station whose tester has no list mode get the
// classic agent.
TEST_F(AptFreqCompRecords, FactoryServesTheFrequencyCompensationTypes)
{
    for (uint32_t type : {3u, 4u, 10u}) {
        CESCParams factoryParams;
        std::shared_ptr<CESCSweepAgentInterface> made;
        CreateESCSweepAgent(made, type, nullptr, &factoryParams);
        ASSERT_TRUE(made) << type;
        EXPECT_EQ(made->GetAgentName(), "CESCSweepAgentAPTFreqComp") << type;
        EXPECT_NE(dynamic_cast<CESCSweepAgentAPTFreqComp*>(made.get()), nullptr);
    }
    EXPECT_EQ(std::make_shared<CESCSweepAgentAPTFreqCompListMode>()->GetAgentName(),
              "CESCSweepAgentAPTFreqCompListMode");
}
