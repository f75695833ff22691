// A connected V2 sweep built by the agent over an LTE band's RF path tables
// and run in sweep mode against both emulators on one RF bench: the phone
// emulator's sweep engine reports its Tx states into the bench, the
// emulated ZSCPI list-mode tester measures them with its power list.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../cleancal/ZscpiManagerTestSupport.h"
#include "AgentTestSupport.h"
#include "SeqCalOnBenchSupport.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "rfbench/FbrxGainBench.h"
#include "rfbench/RxGainBench.h"
#include "rzc/FbrxGainResultsRepository.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/Clock.h"
#include "rfbench/SweepBench.h"
#include "support/RfPathTablesFixture.h"
#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "sweep/ESCHelperFunctions.h"
#include "sweep/agents/CreateESCSweepAgent.h"
#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2.h"

namespace {
namespace detail_ConnectedV2OnBenchTest {

using TesterAgent = seqcal_bench::OnTester<CESCSweepAgentSeqCalConnected_V2>;

class ConnectedV2OnBench : public seqcal_bench::SeqCalOnBench {
protected:
    // A type-2000 entry for LTE band 3: FBRx gain on one channel.
    static ESCSweepParams Entry()
    {
        ESCSweepParams p;
        p.sweepType = 2000;
        p.rzc = true;
        RZCRxCommonOptions& o = p.rxOptions;
        o.Enable_FBRx_Gain = 1;
        o.Enable_Sweep_Mode = 1;
        o.Enable_Rx_FullPath_Cal = 1;
        p.bands.resize(1);
        RZCSweepParamBlock& b = p.bands[0];
        b.band = 3;
        b.common.Meas_Seg_Duration_us = 2000;
        b.common.bandwidthType = 3;
        b.common.Channel_List = {19575};
        b.common.Frequency_List = {1747500};
        RZCFBRxGainParams f;
        f.Gain_State_List = {1, 2};
        f.Tx_Power_dBm_List = {10, 0};
        f.PA_State_List = {3, 2};
        f.RGI_List = {50, 40};
        f.Bias_List = {800, 700};
        f.Icq_List = {11, 12};
        f.Number_Of_Captures = 1;
        b.fbrxGainByPath.Insert(ESCLookupKey::Wildcard(), f);
        return p;
    }

    // Entry()'s sweep built and queued by the agent.
    static CESCParams BuiltParams(CESCSweepAgentSeqCalConnected_V2& agent, uint8_t sweepMode = 1)
    {
        CESCParams params;
        params.paramBlock.rfMode = 10;
        params.paramBlock.sweeps = {Entry()};
        params.paramBlock.sweeps[0].rxOptions.Enable_Sweep_Mode = sweepMode;
        sweep built;
        std::vector<std::string> errors;
        agent.CreateSweepSegmentList(params, built, 0, errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        EXPECT_EQ(params.sweeps.size(), 1u);
        params.sweepInfos.resize(params.sweeps.size());
        return params;
    }

};

} // namespace detail_ConnectedV2OnBenchTest
} // namespace

using detail_ConnectedV2OnBenchTest::ConnectedV2OnBench;
using detail_ConnectedV2OnBenchTest::TesterAgent;

TEST_F(ConnectedV2OnBench, SweepModeRunStoresTheTesterPowersInTheTimings)
{
    // The phone's LTE transmitter on the bench: PA state 3 at RGI 50 sends
    // 15.5 dBm, PA state 2 at RGI 40 5.5 dBm.
    rfbench::TxModel model;
    model.dbmAtGainZero = -10.0;
    model.dbPerGainIndex = 0.5;
    model.paStateOffsetDb = {{2, 0.5}, {3, 0.5}};
    bench->SetTxModel(0, 0, model);
    auto agent = std::make_shared<TesterAgent>(Manager(), *link);
    CESCParams params = BuiltParams(*agent);
    std::vector<ESCSegmentTiming>& timings = params.sweeps[0].testerSteps;
    size_t first = 0;
    while (first < timings.size() && timings[first].execute == 0)
        ++first;
    ASSERT_LT(first, timings.size());

    agent->Cfg_And_Execute_Measurements(params, 0);
    agent->Wait_For_Sweep_To_Complete(params, 0);
    agent->TE_Fetch_Sweep_Results(params, 0);
    EXPECT_EQ(agent_test::Thrown([&] { agent->UUT_Fetch_Sweep_Results(params, 0); }), "no exception");
    // The tester measured what the phone sent in the measured FBRx step.
    rfbench::TxState sent;
    for (const rfbench::TxState& s : bench->SweepStates())
        if (s.txOn) {
            sent = s;
            break;
        }
    EXPECT_EQ(sent.paState, 3);
    EXPECT_EQ(sent.gainIndex, 50);
    EXPECT_NEAR(timings[first].testerResult, bench->PhoneTxDbm(sent), 0.05);
    EXPECT_NEAR(timings[first].testerResult, 15.5, 0.05);
    for (size_t k = 0; k < first; ++k)
        EXPECT_EQ(timings[k].testerResult, 0.0) << k;
}

TEST_F(ConnectedV2OnBench, PhoneErrorWordNamesTheSegmentAndTheSweep)
{
    auto agent = std::make_shared<TesterAgent>(Manager(), *link);
    CESCParams params = BuiltParams(*agent);
    phone->engine.SetSegmentErrors({{3, 0x4}, {7, 0x1}});
    agent->UUT_Cfg_And_Execute_Sweep(params, 0);
    EXPECT_EQ(agent_test::Thrown([&] { agent->UUT_Fetch_Sweep_Results(params, 0); }),
              "Error Code from DLIX_FTM_GET_ESC_SWEEP_RESULTS API = " + ESC_SegmentErrorText(0x4) +
                  " for Segment number 3 in sweep 0.CESCSweepAgentSeqCalConnected_V2::UUT_Fetch_Sweep_Results");
}

TEST_F(ConnectedV2OnBench, SerialModeRunStepsTheGeneratorAndThePhoneGroupByGroup)
{
    auto agent = std::make_shared<TesterAgent>(Manager(), *link);
    CESCParams params = BuiltParams(*agent, 0);
    const size_t before = phone->engine.Packets().size();
    EXPECT_EQ(agent_test::Thrown([&] { agent->Cfg_And_Execute_Measurements(params, 0); }), "no exception");
    const sweep& s = params.sweeps[0];
    ASSERT_EQ(s.segments.size(), s.testerSteps.size());
    for (const ESCSegmentTiming& t : s.testerSteps)
        EXPECT_NE(t.cwOffsetKHz, 0);
    EXPECT_GT(phone->engine.Packets().size(), before);
    // The generator is switched off after the last group.
    EXPECT_EQ(emulator->StateValue("state"), "OFF");
}

// The factory's choices on a station whose list-mode tester (the emulated
// ZSCPI tester, with Rx trigger support) has been initialised.
TEST_F(ConnectedV2OnBench, FactoryChoosesTheListModeAgentsOfAnInitialisedListModeTester)
{
    owned.reset();
    IRFCalCleanMeasurementManager* object = CRFCalCleanMeasurementManagerFactory::getObject();
    manager = dynamic_cast<CRFCalCleanMeasurementManager_ZentrovaSCPI*>(object);
    ASSERT_NE(manager, nullptr) << object->ClassName();
    manager->SetLinkManager(link.get());
    object->TE_Get_Capabilities();
    TE_Capabilities caps;
    object->Get_TE_Capabilities(caps);
    ASSERT_NE(caps.listModeSupport, 0);
    ASSERT_NE(caps.rxTriggerCalSupport, 0);

    RZCRxCommonOptions sweepMode;
    sweepMode.Enable_Sweep_Mode = 1;
    RZCRxCommonOptions trigger = sweepMode;
    trigger.Enable_Rx_Trigger_Cal = 1;
    struct Case {
        uint32_t type;
        RZCRxCommonOptions options;
        const char* agent;
    };
    const Case cases[] = {
        {3, {}, "CESCSweepAgentAPTFreqCompListMode"},
        {8, {}, "CESCSweepAgentXPTFreqCompListMode"},
        {113, {}, "CESCSweepAgentSCellListMode"},
        // Without the connected-XPT flag the unconnected agent serves.
        {1003, {}, "CESCSweepAgentSeqCalUnconnected"},
        // A list-mode tester runs sweep mode without the matrix agents.
        {1000, sweepMode, "CESCSweepAgentSeqCalConnected"},
        {2000, sweepMode, "CESCSweepAgentSeqCalConnected_V2"},
        {1000, trigger, "CESCSweepAgentSeqCalRxTriggerConnected"},
        {2000, trigger, "CESCSweepAgentSeqCalRxTriggerConnected_V2"},
    };
    for (const Case& c : cases) {
        CESCParams params;
        params.paramBlock.sweeps.resize(1);
        params.paramBlock.sweeps[0].rxOptions = c.options;
        EXPECT_EQ(ESCSweepAgentClassFor(c.type, &params), c.agent) << c.type;
    }
}

// The FBRx gain results of a V2 sweep from the phone to the log: the agent
// builds a sweep over two uplink frequencies and two FBRx gain states, the
// emulated phone answers its DATA segment with FBRx gain results computed
// from what the sweep ran on the bench, the emulated tester measures the
// execute segments (corrected by the station's uplink losses), and the
// agent hands the fetched sweep to its handler chain. The logged powers are
// what the bench's phone sent, the FBRx path gains the bench's coupling.
TEST_F(ConnectedV2OnBench, LoggedFbrxGainMatchesTheBench)
{
    constexpr double kCouplingDb = -14.0;
    rfbench::TxModel model;
    model.dbmAtGainZero = -15.0;
    model.dbPerGainIndex = 0.5;
    model.paStateOffsetDb = {{2, 0.5}, {3, 0.5}};
    model.fbrxCouplingDb = kCouplingDb;
    bench->SetTxModel(0, 0, model);
    bench->SetThermistorAdc(1200);
    emu::FbrxGainPath pathFields;
    pathFields.nvContainer = 6;
    phone->engine.SetSweepResultSections({rfbench::FbrxGainFromSweep(*bench, 0, 0, pathFields)});
    FbrxGainResultsRepository::GetInstance().Reset();

    auto agent = std::make_shared<TesterAgent>(Manager(), *link);
    ESCSweepParams e = Entry();
    e.rxOptions.Radio_Setup_Version = 1;
    RZCSweepParamBlock& b = e.bands[0];
    b.rxOptions.Enable_FBRx_Gain = 1;  // every gain state of the build is measured
    b.common.Channel_List = {19575, 19300};
    b.common.Frequency_List = {1747500, 1720000};
    // The log's expectations: 10 dB of power margin around the FBRx gain
    // build's powers.
    RZCTxLinCharParams expected;
    expected.Gain_State_List = {1, 2};
    expected.Tx_Power_dBm_List = {10, 0};
    expected.PA_State_List = {3, 2};
    expected.RGI_List = {50, 40};
    expected.Meas_Tx_pwr_margin = 10.0;
    b.txLinChar.Set(ESCLookupKey::Wildcard(), expected);
    CESCParams params;
    params.paramBlock.rfMode = 10;
    params.paramBlock.sweeps = {e};
    sweep built;
    std::vector<std::string> errors;
    agent->CreateSweepSegmentList(params, built, 0, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(params.sweeps.size(), 1u);
    params.sweepInfos.resize(1);

    using Step = void (CESCSweepAgentInterface::*)(CESCParams&, uint16_t);
    for (Step step : {&CESCSweepAgentInterface::Cfg_And_Execute_Measurements,
                      &CESCSweepAgentInterface::Wait_For_Sweep_To_Complete,
                      &CESCSweepAgentInterface::TE_Fetch_Sweep_Results,
                      &CESCSweepAgentInterface::UUT_Fetch_Sweep_Results,
                      &CESCSweepAgentInterface::Handle_Sweep_Results})
        ASSERT_EQ(agent_test::Thrown([&] { ((*agent).*step)(params, 0); }), "no exception");
    CDataSetCollectionList log;
    uint16_t index = 0;
    ASSERT_EQ(agent_test::Thrown([&] { agent->Log_Sweep_Results(log, params, index); }), "no exception");

    // What the bench's phone sends per gain state (PA state, RGI), within
    // the tester's range around the build's powers.
    const std::map<int, rfbench::FbrxGainStep> steps = {{1, {1, 3, 50}}, {2, {2, 2, 40}}};
    auto sentDbm = [&](int gainState, uint32_t khz) {
        return bench->PhoneTxDbm(rfbench::FbrxGainStepState(0, 0, khz, steps.at(gainState)));
    };
    ASSERT_NE(bench->UplinkLossDb(1747.5), 0.0);
    RefPtr<CDataSetCollection> measured;
    for (const RefPtr<CDataSetCollection>& c : log.Collections())
        if (c->GetName() == " MEASUREMENTS: FBRx Gain")
            measured = c;
    ASSERT_TRUE(measured);
    std::map<std::pair<uint32_t, int>, int> seen;
    for (int n = 0; n < measured->Size(); ++n) {
        RefPtr<IDataSet> d = (*measured)[n];
        const uint32_t khz = uint32_t(std::stoul(d->GetParameterText(ParamKey("Frequency"))));
        const int gainState = std::stoi(d->GetParameterText(ParamKey("FBRx Gain State")));
        SCOPED_TRACE(testing::Message() << khz << " kHz, gain state " << gainState);
        ++seen[{khz, gainState}];
        double gain = 0.0, power = 0.0;
        d->GetResultValue(ParamKey("FBRx Path Gain"))->GetValueAs(gain);
        d->GetResultValue(ParamKey("MeasuredTxPwr"))->GetValueAs(power);
        EXPECT_NEAR(power, sentDbm(gainState, khz), 0.005);
        EXPECT_NEAR(gain, kCouplingDb, 0.01);
        EXPECT_EQ(d->GetParameterText(ParamKey("FBRx Mode")), "3");
        EXPECT_EQ(d->GetResultText(ParamKey("Measured FBRx Gain")),
                  std::to_string(std::lround(32768.0 * std::pow(10.0, kCouplingDb / 20.0))));
        double nominal = 0.0;
        d->GetResultValue(ParamKey("NominalTxPower"))->GetValueAs(nominal);
        EXPECT_NEAR(nominal, sentDbm(gainState, khz), 0.05);
        EXPECT_TRUE(d->EvaluateAllResults());
    }
    // One path: the tester's powers (keyed with the path's PLL id 0) and the
    // phone's results (keyed without a PLL id) met in one record.
    const std::vector<FbrxPathResults>& paths = FbrxGainResultsRepository::GetInstance().GetPathList(10, 3, 0);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].thermistorAdc, 1200);
    EXPECT_EQ(paths[0].nvContainerId, 6);
    EXPECT_EQ(seen, (std::map<std::pair<uint32_t, int>, int>{
                        {{1747500, 1}, 1}, {{1747500, 2}, 1}, {{1720000, 1}, 1}, {{1720000, 2}, 1}}));
    FbrxGainResultsRepository::GetInstance().Reset();
}

// The Rx gain builds of a type-2000 sweep reach the phone with their gain
// states and paths, and the phone's Rx gain results reach the log: one row
// per receive path and gain state, under the build's limits, each with the
// bench's Rx model at the level the tester's generator list sends in that
// gain state's step.
TEST_F(ConnectedV2OnBench, LoggedRxGainHasARowPerPathAndGainState)
{
    // The phone's Rx AGC on the bench: 10 units per dB around -60 dBm at its
    // antenna, 100 there; its Tx within the tester's range for the FBRx steps.
    rfbench::RxModel rx;
    rx.referenceDbm = -60.0;
    rx.agcAtReference = 100;
    rx.agcPerDb = 10.0;
    bench->SetRxModel(0, 0, rx);
    rfbench::TxModel tx;
    tx.dbmAtGainZero = -15.0;
    tx.dbPerGainIndex = 0.5;
    tx.paStateOffsetDb = {{2, 0.5}, {3, 0.5}};
    bench->SetTxModel(0, 0, tx);
    emu::RxGainPath pathFields;
    pathFields.pllId = 0;  // the band's receive paths use PLL 0
    phone->engine.SetSweepResultSections({rfbench::RxGainFromSweep(*bench, 0, 0, pathFields)});

    auto agent = std::make_shared<TesterAgent>(Manager(), *link);
    ESCSweepParams e = Entry();
    e.rxOptions.Radio_Setup_Version = 1;
    e.rxOptions.Enable_Rx_Gain = 1;
    RZCSweepParamBlock& b = e.bands[0];
    RZCRxGainParams gain;
    gain.Channel_List = {19575};
    gain.Frequency_List = {1747500};
    gain.Gain_States = {0, 1, 2};
    // A level per gain state, one of them shared: the states of one level
    // are measured in one step.
    const std::map<int, int> dlDbm = {{0, -50}, {1, -65}, {2, -65}};
    gain.DL_Powers = {dlDbm.at(0), dlDbm.at(1), dlDbm.at(2)};
    gain.Gain_Limit_Max = {300, 300, 300};
    gain.Gain_Limit_Min = {-300, -300, -300};
    gain.Power_Mode = {0, 0, 0};
    b.rxGain = gain;
    CESCParams params;
    params.paramBlock.rfMode = 10;
    params.paramBlock.sweeps = {e};
    sweep built;
    std::vector<std::string> errors;
    agent->CreateSweepSegmentList(params, built, 0, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(params.sweeps.size(), 1u);
    params.sweepInfos.resize(1);

    using Step = void (CESCSweepAgentInterface::*)(CESCParams&, uint16_t);
    for (Step step : {&CESCSweepAgentInterface::Cfg_And_Execute_Measurements,
                      &CESCSweepAgentInterface::Wait_For_Sweep_To_Complete,
                      &CESCSweepAgentInterface::TE_Fetch_Sweep_Results,
                      &CESCSweepAgentInterface::UUT_Fetch_Sweep_Results,
                      &CESCSweepAgentInterface::Handle_Sweep_Results})
        ASSERT_EQ(agent_test::Thrown([&] { ((*agent).*step)(params, 0); }), "no exception");
    CDataSetCollectionList log;
    uint16_t index = 0;
    ASSERT_EQ(agent_test::Thrown([&] { agent->Log_Sweep_Results(log, params, index); }), "no exception");

    std::map<int, int> states;  // LNA state -> rows
    size_t collections = 0;
    for (const RefPtr<CDataSetCollection>& c : log.Collections()) {
        if (c->GetName() != " MEASUREMENTS: Rx Gain Calibration Results ")
            continue;
        ++collections;
        for (int n = 0; n < c->Size(); ++n) {
            RefPtr<IDataSet> d = (*c)[n];
            const int state = std::stoi(d->GetParameterText(ParamKey("LNA State")));
            SCOPED_TRACE(testing::Message() << "path " << collections << ", LNA state " << state);
            // The build's downlink level and the limits of its gain states
            // reach the phone's rows.
            EXPECT_EQ(d->GetParameterText(ParamKey("DL Power")), std::to_string(dlDbm.at(state)));
            // The bench's Rx model at that level: 10 units per dB from 100 at -60 dBm.
            ASSERT_NE(d->GetResultValue(ParamKey("AGC Offset")), nullptr);
            EXPECT_EQ(d->GetResultText(ParamKey("AGC Offset")), std::to_string(100 + 10 * (dlDbm.at(state) + 60)));
            ++states[state];
        }
    }
    EXPECT_GE(collections, 1u);
    EXPECT_EQ(states, (std::map<int, int>{{0, int(collections)}, {1, int(collections)}, {2, int(collections)}}));
}
