// The XO self-calibration agent: record and segment lists over the one-band
// RF configuration fixture, and whole sweeps against the emulated phone and
// an emulated ZSCPI tester holding the downlink.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AgentTestSupport.h"
#include "ZscpiStation.h"
#include "platform/Clock.h"
#include "keys/rfpath/BandPathRecord.h"
#include "support/RfConfigFixture.h"
#include "support/RfPathTablesFixture.h"
#include "sweep/ESCHelperFunctions.h"
#include "sweep/agents/CESCSweepAgentSeqCalXO.h"
#include "sweep/agents/CreateESCSweepAgent.h"

using namespace agent_test;

namespace {

// The agent with the station's managers handed in (the factories' process-
// wide managers stay untouched).
class XOAgent : public CESCSweepAgentSeqCalXO {
public:
    void Use(IRFLinkManager* link, IRFCalCleanMeasurementManager* tester)
    {
        m_linkManager = link;
        m_measurementManager = tester;
    }
};

// An XO entry of the given type for LTE band 41 of the fixture.
CESCParams XOParams(uint16_t type)
{
    CESCParams params;
    params.paramBlock.rfMode = 10;
    ESCSweepParams p;
    ESCSweepParams_InitFresh(p);
    p.sweepType = type;
    p.rzc = true;
    p.rxOptions.Enable_XO_Cal = 1;
    p.rxOptions.Radio_Setup_Version = 0;
    p.bands.resize(1);
    RZCSweepParamBlock& b = p.bands[0];
    b.band = 41;
    b.common.bandwidthType = 3;
    b.common.Tx_Rx_BW_Type = {{3}};
    b.common.Channel_List = {40620};
    b.common.Frequency_List = {2593000};  // uplink kHz, walked by the radio set-up
    b.common.DL_CW_Offset_KHz = 200;
    b.xoCal.XO_Action = 1;
    b.xoCal.DL_Level_dBm = -55.5;
    b.xoCal.Poll_Interval_us = {2000};
    params.paramBlock.sweeps.push_back(p);
    return params;
}

sweep BuildSegmentForm(const std::shared_ptr<CESCSweepAgentSeqCalXO>& agent, CESCParams& params,
                       std::vector<std::string>& errors)
{
    sweep s;
    agent->CreateSweepSegmentList(params, s, 0, errors);
    return s;
}

bool HasBuildCode(const sweep& s, uint16_t code)
{
    for (const CalSeqSegment& seg : s.segments)
        if (seg.Get<uint16_t>(SweepSlot::kSegBuildCode) == code || seg.Get<uint16_t>(SweepSlot::kSegExecCode) == code)
            return true;
    return false;
}

class XOAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCallProcessor(nullptr, nullptr);
        band = test_support::LoadRfConfigFixture(test_support::RfConfigFixturePath("one_band_paths.txt"));
        rfpath_fixture::StoreTwoTxFourRxBand(10, 41, 0);
        // The radio set-up of the record form also reads the NV container.
        for (int32_t k = 0; k < 5; ++k)
            if (BandPathRecord* r = band.table->GetPath(k))
                r->items[RfPathRecordKeys::kNVContainer] = CParameter(new CGenericData<uint32_t>(0));
    }
    test_support::RfConfigBand band;
    test_support::StreamCapture streams;
};

// The agent on a station with an emulated ZSCPI tester.
class XOAgentOnStation : public XOAgentTest {
protected:
    void SetUp() override
    {
        XOAgentTest::SetUp();
        // Made before the station has a tester: it takes the station's
        // managers only as handed in.
        agent = std::make_shared<XOAgent>();
        station.Start();
        agent->Use(station.link.get(), station.tester.get());
    }
    void TearDown() override { station.Stop(); }
    std::shared_ptr<XOAgent> Agent() { return agent; }
    std::shared_ptr<XOAgent> agent;
    std::vector<std::string> Sent(const std::string& head) { return station.Sent(head); }
    ZscpiStation station;
};

} // namespace

TEST_F(XOAgentTest, FactoryServesBothFormsWithTheXOAgent)
{
    for (uint32_t type : {1004u, 2004u}) {
        std::shared_ptr<CESCSweepAgentInterface> agent;
        CreateESCSweepAgent(agent, type, nullptr, nullptr);
        ASSERT_TRUE(agent) << type;
        EXPECT_EQ(agent->GetAgentName(), "CESCSweepAgentSeqCalXO");
    }
}

TEST_F(XOAgentTest, SegmentFormBuildsSetUpXOCalibrationTearDownAndDataExchange)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalXO>();
    CESCParams params = XOParams(2004);
    params.paramBlock.rzcCompressedRequest = 1;
    std::vector<std::string> errors;
    BuildSegmentForm(agent, params, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(params.sweeps.size(), 1u);
    const sweep& s = params.sweeps[0];
    EXPECT_EQ(s.sweepNumber, 2004);
    EXPECT_EQ(s.agent.get(), agent.get());
    EXPECT_TRUE(HasBuildCode(s, 1));   // radio set-up and tear-down
    EXPECT_TRUE(HasBuildCode(s, 14));  // XO calibration
    ASSERT_FALSE(s.segments.empty());
    EXPECT_TRUE(s.segments.back().dataRequest);
    uint32_t total = 0;
    for (const CalSeqSegment& seg : s.segments)
        total += seg.Get<uint16_t>(CalSeq::kInterval);
    EXPECT_EQ(agent->TotalSegmentDurationUs(), total);
    EXPECT_GT(total, 0u);
    EXPECT_EQ(params.paramBlock.rzcCompressedRequest, 0);

    // Without the set-up and tear-down only the XO and data segments remain.
    CESCParams bare = XOParams(2004);
    bare.paramBlock.sweeps[0].rxOptions.Skip_Radio_Setup = 1;
    bare.paramBlock.sweeps[0].rxOptions.Skip_Radio_TearDown = 1;
    BuildSegmentForm(agent, bare, errors);
    ASSERT_EQ(bare.sweeps.size(), 1u);
    EXPECT_FALSE(HasBuildCode(bare.sweeps[0], 1));
    EXPECT_TRUE(HasBuildCode(bare.sweeps[0], 14));
}

TEST_F(XOAgentTest, SegmentFormFaultsGoToTheErrorList)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalXO>();
    const std::string where = " CESCSweepAgentSeqCalXO::CreateSweepSegmentList";
    struct Case {
        const char* name;
        std::function<void(CESCParams&)> change;
        std::string error;
        size_t sweeps;
    };
    const Case cases[] = {
        {"unknown set-up version", [](CESCParams& p) { p.paramBlock.sweeps[0].rxOptions.Radio_Setup_Version = 7; },
         "Error instantiating Radio Setup Builder Object." + where, 0},
        {"unknown tear-down version",
         [](CESCParams& p) {
             p.paramBlock.sweeps[0].rxOptions.Radio_Setup_Version = 7;
             p.paramBlock.sweeps[0].rxOptions.Skip_Radio_Setup = 1;
         },
         "Error instantiating Radio Teardown Builder Object." + where, 0},
        {"no channel and no frequency",
         [](CESCParams& p) {
             p.paramBlock.sweeps[0].bands[0].common.Channel_List.clear();
             p.paramBlock.sweeps[0].bands[0].common.Frequency_List.clear();
         },
         "No channel and no frequency given for band 41." + where, 0},
        {"no band entry", [](CESCParams& p) { p.paramBlock.sweeps[0].bands.clear(); },
         "No band entry in sweep 0." + where, 0},
    };
    for (const Case& c : cases) {
        CESCParams params = XOParams(2004);
        c.change(params);
        std::vector<std::string> errors;
        BuildSegmentForm(agent, params, errors);
        ASSERT_FALSE(errors.empty()) << c.name;
        EXPECT_EQ(errors.front(), c.error) << c.name;
        EXPECT_EQ(params.sweeps.size(), c.sweeps) << c.name;
    }
}

TEST_F(XOAgentTest, RecordFormFillsTheSweepInfoAndBuildsTheXORecord)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalXO>();
    CESCParams params = XOParams(1004);
    params.sweepInfos.resize(3);
    params.paramBlock.rzcCompressedResults = 1;
    sweep s;
    ESCSweepInfo info;
    std::vector<std::string> errors;
    agent->CreateSweepRecordList(params, s, info, 0, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(params.sweepInfos.size(), 1u);
    EXPECT_EQ(params.sweepInfos[0].requestOption, 1);
    EXPECT_EQ(params.sweepInfos[0].finalFetchDelayUs, 500u);
    EXPECT_EQ(params.paramBlock.rzcCompressedResults, 0);
    EXPECT_EQ(s.sweepNumber, 1004);
    ASSERT_FALSE(s.records.empty());
    bool xo = false;
    uint32_t total = 0;
    for (const ESCSweepRecord& r : s.records) {
        xo = xo || r.Get<uint16_t>(SweepSlot::kRecBuildCode) == 14;
        total += r.Get<uint16_t>(EscRec::kInterval);
    }
    EXPECT_TRUE(xo);
    EXPECT_EQ(agent->TotalSegmentDurationUs(), total);

    // An entry without channels or without bandwidth combinations is
    // reported instead of read past its end; an earlier error stops the build.
    struct Case {
        std::function<void(RZCSweepParamBlock&)> change;
        std::string error;
    };
    const std::string where = " CESCSweepAgentSeqCalXO::CreateSweepRecordList";
    const Case cases[] = {
        {[](RZCSweepParamBlock& b) { b.common.Channel_List.clear(); }, "No channel given for band 41." + where},
        {[](RZCSweepParamBlock& b) { b.common.Tx_Rx_BW_Type.clear(); },
         "No bandwidth combination given for band 41." + where},
    };
    for (const Case& c : cases) {
        CESCParams bad = XOParams(1004);
        c.change(bad.paramBlock.sweeps[0].bands[0]);
        sweep out;
        std::vector<std::string> list;
        agent->CreateSweepRecordList(bad, out, info, 0, list);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0], c.error);
        EXPECT_TRUE(out.records.empty());
    }
    std::vector<std::string> earlier{"earlier"};
    sweep untouched;
    agent->CreateSweepRecordList(params, untouched, info, 0, earlier);
    EXPECT_TRUE(untouched.records.empty());

    // No calibrated PRx path at all throws.
    CESCParams noPath = XOParams(1004);
    noPath.paramBlock.sweeps[0].bands[0].band = 7;
    std::vector<std::string> list;
    EXPECT_EQ(Thrown([&] { agent->CreateSweepRecordList(noPath, untouched, info, 0, list); }),
              "Rx path not found in RF Config Repository!");
}

TEST_F(XOAgentTest, AntennaNumbersOfCalibratedPathsSortedWithoutRepeats)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalXO>();
    CESCParams params = XOParams(2004);
    ESCSweepParams& p = params.paramBlock.sweeps[0];
    std::vector<int32_t> tx, rx;
    // The fixture's Tx paths are offset-calibrated: without offset
    // calibration no Tx antenna passes and the Tx list is {0}.
    agent->CollectAntennaNumbers(10, p, tx, rx);
    EXPECT_EQ(tx, (std::vector<int32_t>{0}));
    EXPECT_EQ(rx, (std::vector<int32_t>{0, 1}));
    p.rxOptions.Enable_Offset_Calibration = 1;
    p.bands.push_back(p.bands[0]);  // the same band twice: no repeats
    agent->CollectAntennaNumbers(10, p, tx, rx);
    EXPECT_EQ(tx, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(rx, (std::vector<int32_t>{0, 1}));
    // Without a multiplexer the switch reports failure and nothing is due.
    EXPECT_FALSE(agent->Switch_Multiplex_Antenna_Path(10, p));
    EXPECT_FALSE(agent->IsMultiplexPathSwitchDue());
}

TEST_F(XOAgentOnStation, SegmentSweepConfiguresTheDownlinkAndRunsOnThePhone)
{
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    CurrentPhone phone;
    phone.model.SetPhoneMode(1);
    auto agent = Agent();
    CESCParams params = XOParams(2004);
    params.paramBlock.sweeps[0].bands[0].common.Channel_List.clear();  // the frequency is converted to a channel
    std::vector<std::string> errors;
    BuildSegmentForm(agent, params, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    agent->Cfg_And_Execute_Measurements(params, 0);
    EXPECT_EQ(Sent("ZNTV:SOURce:POWer"), (std::vector<std::string>{"ZNTV:SOURce:POWer -55.5"}));
    EXPECT_EQ(Sent("ZNTV:SOURce:STATE"), (std::vector<std::string>{"ZNTV:SOURce:STATE ON"}));
    const auto packets = phone.engine.Packets();
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(packets.back().sweepListFlag, 1);  // the last sweep de-initialises
    bool xo = false;
    for (const auto& seg : phone.engine.Segments())
        xo = xo || !seg.buildElements.empty();
    EXPECT_TRUE(xo);

    const int64_t before = clock.TotalSlept();
    agent->Wait_For_UE_Sweep_To_Complete(params, 0);
    EXPECT_EQ(clock.TotalSlept() - before, int64_t(agent->TotalSegmentDurationUs() / 1000));

    // The results are fetched after the extra delay and the downlink is
    // switched off; the XO build segment's result block lands in it.
    const int requests = phone.engine.ResultRequests();
    const int64_t beforeFetch = clock.TotalSlept();
    agent->UUT_Fetch_Sweep_Results(params, 0);
    EXPECT_EQ(phone.engine.ResultRequests() - requests, 1);
    EXPECT_GE(clock.TotalSlept() - beforeFetch, 10);
    EXPECT_EQ(Sent("ZNTV:SOURce:STATE"), (std::vector<std::string>{"ZNTV:SOURce:STATE ON", "ZNTV:SOURce:STATE OFF"}));
    bool xoResult = false;
    for (const CalSeqSegment& g : params.sweeps[0].segments)
        xoResult = xoResult || (g.Get<uint16_t>(CalSeq::kBuildType) == 14 && g.segResult18[1] == 14 && g.segResult18[2] == 18);
    EXPECT_TRUE(xoResult);

    params.sweeps[0].sweepNumber = 7;
    EXPECT_EQ(Thrown([&] { agent->UUT_Cfg_And_Execute_Sweep(params, 0); }),
              "Wrong Sweep Type.CESCSweepAgentSeqCalXO::UUT_Cfg_And_Execute_Sweep");
}
