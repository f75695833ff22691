// The Rx trigger connected agent: its segment lists over the RF path tables
// of an LTE band with the emulated phone in FTM mode, the channel selection,
// the tester's start delay after the phone's trigger segment and the waits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AgentTestSupport.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/Clock.h"
#include "support/RfPathTablesFixture.h"
#include "sweep/agents/CESCSweepAgentSeqCalRxTriggerConnected_V2.h"

using namespace agent_test;

namespace {

// One letter per segment: R radio set-up or tear-down, G Rx trigger, X Rx
// gain, D data exchange, ? anything else.
std::string TriggerLetters(const sweep& sw)
{
    std::string s;
    for (const CalSeqSegment& seg : sw.segments) {
        const uint16_t build = seg.Get<uint16_t>(SweepSlot::kSegBuildCode);
        const uint16_t exec = seg.Get<uint16_t>(SweepSlot::kSegExecCode);
        if (seg.dataRequest)
            s += 'D';
        else if (build == 1 || exec == 1)
            s += 'R';
        else if (build == 13 || exec == 13)
            s += 'G';
        else if (build == 2 || exec == 2)
            s += 'X';
        else
            s += '?';
    }
    return s;
}

class RxTriggerV2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCallProcessor(nullptr, nullptr);
        rfpath_fixture::StoreTwoTxFourRxBand(10, 3, 0);
        phone.model.SetPhoneMode(1);  // FTM
    }
    // A type-2000 entry for LTE band 3: Rx trigger and Rx gain on two channels.
    static ESCSweepParams Entry()
    {
        ESCSweepParams p;
        p.sweepType = 2000;
        p.rzc = true;
        RZCRxCommonOptions& o = p.rxOptions;
        o.Enable_Rx_Trigger_Cal = 1;
        o.Enable_Rx_Gain = 1;
        o.Enable_Sweep_Mode = 1;
        o.Enable_Rx_FullPath_Cal = 1;
        o.Radio_Setup_Version = 1;  // the builders that make segments
        p.bands.resize(1);
        RZCSweepParamBlock& b = p.bands[0];
        b.band = 3;
        b.common.Meas_Seg_Duration_us = 1000;
        b.common.bandwidthType = 3;
        b.common.Channel_List = {19575, 19300};
        b.common.Frequency_List = {1747500, 1720000};
        // The Tx path tuned with the Rx paths carries its PA settings.
        RZCFBRxGainParams f;
        f.Gain_State_List = {1};
        f.Tx_Power_dBm_List = {10};
        f.PA_State_List = {3};
        f.RGI_List = {50};
        f.Bias_List = {800};
        f.Icq_List = {11};
        f.Number_Of_Captures = 1;
        b.fbrxGainByPath.Insert(ESCLookupKey::Wildcard(), f);
        RZCRxGainParams& r = b.rxGainResolved;
        r.Channel_List = b.common.Channel_List;
        r.Frequency_List = b.common.Frequency_List;  // the steps run over the frequencies
        r.Gain_States = {0, 1};
        r.DL_Powers = {-60, -50};
        r.Gain_Limit_Max = {10, 11};
        r.Gain_Limit_Min = {-10, -11};
        r.Num_Gain_States_Per_Segment = 2;
        b.rxGain = r;
        return p;
    }
    static CESCParams Params(const ESCSweepParams& entry)
    {
        CESCParams params;
        params.paramBlock.rfMode = 10;
        params.paramBlock.sweeps = {entry};
        return params;
    }
    test_support::StreamCapture streams;
    CurrentPhone phone;
};

} // namespace

TEST_F(RxTriggerV2, SegmentListHasTriggerAndGainPerStepThenDataExchangeAndTearDown)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalRxTriggerConnected_V2>();
    EXPECT_EQ(agent->GetAgentName(), "CESCSweepAgentSeqCalRxTriggerConnected_V2_V2");
    CESCParams params = Params(Entry());
    sweep s;
    std::vector<std::string> errors;
    agent->CreateSweepSegmentList(params, s, 0, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(params.sweeps.size(), 1u);
    const std::string letters = TriggerLetters(params.sweeps[0]);
    EXPECT_NE(letters.find('G'), std::string::npos) << letters;
    EXPECT_NE(letters.find('X'), std::string::npos) << letters;
    EXPECT_LT(letters.find('G'), letters.find('X')) << letters;
    ASSERT_GE(letters.size(), 2u);
    EXPECT_EQ(letters.substr(letters.size() - 2), "DR") << letters;
    EXPECT_EQ(params.sweeps[0].agent.get(), agent.get());
}

TEST_F(RxTriggerV2, BuildFaultsEndTheConstructionWithTheirText)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalRxTriggerConnected_V2>();
    const std::string where = "CESCSweepAgentSeqCalRxTriggerConnected_V2::CreateSweepSegmentList_Impl";
    struct Case {
        std::function<void(RZCRxCommonOptions&)> set;
        std::string error;
    };
    const Case cases[] = {
        {[](RZCRxCommonOptions& o) { o.Radio_Setup_Version = 2; },
         "Error instantiating Radio Setup Builder Object. " + where},
        {[](RZCRxCommonOptions& o) {
             o.Radio_Setup_Version = 2;
             o.Skip_Radio_Setup = 1;
         },
         "Error instantiating Radio Teardown Builder Object. " + where},
        {[](RZCRxCommonOptions& o) {
             o.Radio_Setup_Version = 2;
             o.Skip_Radio_Setup = 1;
             o.Skip_Radio_TearDown = 1;
         },
         "Error instantiating Rx trigger Builder Object. " + where},
        {[](RZCRxCommonOptions& o) { o.Enable_Sweep_Mode = 0; }, "Please Enable_Sweep_Mode in parameter file. " + where},
    };
    for (const Case& c : cases) {
        ESCSweepParams entry = Entry();
        c.set(entry.rxOptions);
        CESCParams params = Params(entry);
        sweep s;
        std::vector<std::string> errors;
        agent->CreateSweepSegmentList(params, s, 0, errors);
        ASSERT_EQ(errors.size(), 1u) << c.error;
        EXPECT_EQ(errors[0], c.error);
        EXPECT_TRUE(params.sweeps.empty());
    }
}

TEST_F(RxTriggerV2, AtMostSixteenStepsInIncreasingUplinkFrequencyAndFrequenciesOverrideChannels)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalRxTriggerConnected_V2>();
    RZCSweepParamBlock band = Entry().bands[0];
    RZCCalPathGroup set;
    set[1].push_back(RZCCalPathEntry{});
    // 20 LTE band 3 channels, given in decreasing order, one repeated.
    band.rxGainResolved.Channel_List.clear();
    for (int32_t ch = 19649; ch >= 19630; --ch)
        band.rxGainResolved.Channel_List.push_back(ch);
    band.rxGainResolved.Channel_List.push_back(19640);
    band.rxGainResolved.Frequency_List.clear();
    uint8_t useFrequencies = 9;
    std::vector<int32_t> frequencies, channels;
    const int32_t rfMode = CBandHelper::BandNumberToRFMode(3, 10);
    agent->SelectChannelsOrFrequencies(set, band, rfMode, useFrequencies, frequencies, channels);
    EXPECT_EQ(useFrequencies, 0);
    std::vector<int32_t> expected;
    for (int32_t ch = 19630; ch < 19646; ++ch)
        expected.push_back(ch);
    EXPECT_EQ(channels, expected);

    band.rxGainResolved.Frequency_List = {1750000, 1710000, 1750000};
    agent->SelectChannelsOrFrequencies(set, band, rfMode, useFrequencies, frequencies, channels);
    EXPECT_EQ(useFrequencies, 1);
    EXPECT_EQ(frequencies, (std::vector<int32_t>{1710000, 1750000}));
}

TEST_F(RxTriggerV2, TesterStartDelayRunsToTheTriggerSegmentAndWaitsNeedSweepMode)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalRxTriggerConnected_V2>();
    CESCParams params = Params(Entry());
    sweep s;
    std::vector<std::string> errors;
    agent->CreateSweepSegmentList(params, s, 0, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const sweep& built = params.sweeps[0];
    int64_t untilTriggerUs = 0, allUs = 0;
    bool triggerSeen = false;
    for (const CalSeqSegment& seg : built.segments) {
        allUs += seg.Get<uint16_t>(CalSeq::kInterval);
        if (!triggerSeen)
            untilTriggerUs = allUs;
        triggerSeen = triggerSeen || seg.Get<uint16_t>(SweepSlot::kSegBuildCode) == 13;
    }
    ASSERT_TRUE(triggerSeen);
    EXPECT_LT(untilTriggerUs, allUs);
    EXPECT_EQ(CESCSweepAgentSeqCalRxTriggerConnected_V2::TesterStartDelayMs(built), (untilTriggerUs + 100000) / 1000);
    // Without a trigger segment: every segment, plus 100 ms.
    sweep noTrigger;
    for (const CalSeqSegment& seg : built.segments)
        if (seg.Get<uint16_t>(SweepSlot::kSegBuildCode) != 13) {
            CalSeqSegment copy;
            CalSeqSegmentHeader_Init(copy);
            copy.Set<uint16_t>(CalSeq::kInterval, seg.Get<uint16_t>(CalSeq::kInterval));
            noTrigger.AppendSegment(copy);
        }
    int64_t restUs = 0;
    for (const CalSeqSegment& seg : noTrigger.segments)
        restUs += seg.Get<uint16_t>(CalSeq::kInterval);
    EXPECT_EQ(CESCSweepAgentSeqCalRxTriggerConnected_V2::TesterStartDelayMs(noTrigger), (restUs + 100000) / 1000);

    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    agent->Wait_For_Sweep_To_Complete(params, 0);
    EXPECT_EQ(clock.TotalSlept(), allUs / 1000);
    // Without sweep mode the waits and the phone fetch do nothing.
    params.paramBlock.sweeps[0].rxOptions.Enable_Sweep_Mode = 0;
    const int64_t before = clock.TotalSlept();
    agent->Wait_For_Sweep_To_Complete(params, 0);
    agent->Wait_For_UE_Sweep_To_Complete(params, 0);
    agent->UUT_Fetch_Sweep_Results(params, 0);
    agent->TE_Execute_Sweep(params, 0);
    agent->TE_Fetch_Sweep_Results(params, 0);
    EXPECT_EQ(clock.TotalSlept(), before);
}

TEST_F(RxTriggerV2, EmptyTesterListIsRefused)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalRxTriggerConnected_V2>();
    CESCParams params = Params(Entry());
    sweep s;
    s.testerSteps = {Timing(1.0, false), Timing(1.0, false)};
    params.sweeps.push_back(s);
    // No tester-measured step at all: nothing is left after the trailing
    // unmeasured steps are dropped.
    EXPECT_EQ(Thrown([&] { agent->TE_Configure_Sweep(params, 0); }),
              "No TE action specified in connected calibration Sweep.");
}
