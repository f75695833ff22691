// Segment lists of the connected Tx linearizer agent over the RF path tables
// of an LTE band, with the emulated phone as the current phone: the step
// point of a path set, the per-RGI FBRx gain steps with their expected
// powers, the result handler it adds, and errors that keep a sweep from
// being generated and queued.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "phonelib/ftm/RadioSetupPayload.h"
#include "rzc/RZCDataHandleMgr.h"
#include "rzc/RZCFBRxGainDatahandler.h"
#include "support/RfPathTablesFixture.h"
#include "sweep/BuilderShared.h"
#include "sweep/CSequenceBuilderFBRxGain_v1.h"
#include "sweep/agents/CESCSweepAgentSeqCalConnected_Tx_Linearizer.h"
#include "sweep/agents/CreateESCSweepAgent.h"

namespace {
namespace detail_ConnectedTxLinearizerTest {

using TxLinAgent = CESCSweepAgentSeqCalConnected_Tx_Linearizer;

// One letter per segment: R radio set-up, T tear-down, B FBRx gain build,
// E FBRx gain execute, ? anything else.
std::string SegmentKinds(const sweep& sw)
{
    std::string s;
    for (const CalSeqSegment& seg : sw.segments) {
        const uint16_t build = seg.Get<uint16_t>(SweepSlot::kSegBuildCode);
        const uint16_t exec = seg.Get<uint16_t>(SweepSlot::kSegExecCode);
        if (build == 1 && seg.radioSetup && seg.radioSetup->bytes[RadioSetup::kTearDown] == 1)
            s += 'T';
        else if (build == 1 || exec == 1)
            s += 'R';
        else if (build == 9)
            s += 'B';
        else if (exec == 9)
            s += 'E';
        else
            s += '?';
    }
    return s;
}

// A step of the flattened list, as the FBRx gain builder will read it.
struct TxLinStep {
    uint16_t pa;
    uint16_t rgi;
    int16_t power;
    std::vector<uint16_t> bias;
    std::vector<uint16_t> icq;
    uint16_t gain;
    bool operator==(const TxLinStep&) const = default;
};

std::ostream& operator<<(std::ostream& o, const TxLinStep& s)
{
    return o << "{pa " << s.pa << " rgi " << s.rgi << " power " << s.power << " bias " << s.bias.size() << " icq "
             << s.icq.size() << " gain " << s.gain << "}";
}

// Tx linearizer parameters of a band: the PA states with their RGI lists and
// expected powers.
RZCFBRxGainParams TxLinParams(std::vector<uint16_t> pa, std::vector<std::vector<uint16_t>> rgis,
                              std::vector<int16_t> expected)
{
    RZCFBRxGainParams f;
    f.PA_State_List = std::move(pa);
    f.RGI_List_SSS = std::move(rgis);
    f.Exp_Start_Power_List_dBm = std::move(expected);
    f.Gain_State_List = {1, 2, 3};
    f.Bias_List = {800, 700, 600};
    f.Icq_List = {11, 12, 13};
    return f;
}

class ConnectedTxLinearizer : public ::testing::Test {
protected:
    void SetUp() override
    {
        rfpath_fixture::StoreTwoTxFourRxBand(10, 3, 0);
        phone = std::make_unique<agent_test::CurrentPhone>();
        phone->model.SetPhoneMode(1);
    }
    void TearDown() override { phone.reset(); }

    // A type-2005 entry for LTE band 3 with two PA states: three RGIs of PA
    // state 3 and two of PA state 2.
    static ESCSweepParams Entry()
    {
        ESCSweepParams p;
        p.sweepType = 2005;
        p.rzc = true;
        p.rxOptions.Enable_Tx_Lin_Char = 1;
        p.rxOptions.Radio_Setup_Version = 1;
        p.bands.resize(1);
        RZCSweepParamBlock& b = p.bands[0];
        b.band = 3;
        b.common.Meas_Seg_Duration_us = 1000;
        b.common.bandwidthType = 3;
        b.common.Channel_List = {19575, 19300};
        b.common.Frequency_List = {1747500, 1720000, 1760000, 1710000};
        b.fbrxGainByPath.Insert(ESCLookupKey::Wildcard(), TxLinParams({3, 2}, {{30, 70, 71}, {20, 25}}, {10, 0}));
        return p;
    }

    static CESCParams Params(const ESCSweepParams& entry)
    {
        CESCParams params;
        params.paramBlock.rfMode = 10;
        params.paramBlock.sweeps = {entry};
        return params;
    }

    std::unique_ptr<agent_test::CurrentPhone> phone;
};

// The steps of a flattened list for a path set with one Tx path.
std::vector<TxLinStep> Flatten(TxLinAgent& agent, const RZCFBRxGainParams& params, std::vector<std::string>& errors)
{
    RZCCalPathGroup pathSet;
    RZCCalPathEntry tx;
    tx.selected = 1;
    tx.rfmPath = ESCLookupKey::ForPathKey(0x10, 2, 1, 0xFFFF, 0xFFFF);
    pathSet[0] = {tx};
    SweepContext context;
    context.technology = 10;
    context.pathMap[0].push_back(RadioPathEntryV1{1, 0x10, 2, 1});
    ESCLookupMap<RZCFBRxGainParams> deviceParams;
    deviceParams.Insert(ESCLookupKey::Wildcard(), params);
    std::vector<TxLinStep> steps;
    for (ESCLookupMap<RZCFBRxGainParams>& m : agent.flattenFBRxGainParamsperRGI(deviceParams, pathSet, context, errors)) {
        EXPECT_EQ(m.Entries().size(), 1u);
        const RZCFBRxGainParams* r = m.FindExact(tx.rfmPath);
        if (r == nullptr || r->PA_State_List.size() != 1 || r->RGI_List.size() != 1 ||
            r->Tx_Power_dBm_List.size() != 1 || r->Gain_State_List.size() != 1) {
            ADD_FAILURE() << "a step is not one PA state, RGI, power and gain state under the path's key";
            continue;
        }
        steps.push_back(
            {r->PA_State_List[0], r->RGI_List[0], r->Tx_Power_dBm_List[0], r->Bias_List, r->Icq_List, r->Gain_State_List[0]});
    }
    return steps;
}

} // namespace detail_ConnectedTxLinearizerTest
} // namespace

using detail_ConnectedTxLinearizerTest::ConnectedTxLinearizer;
using detail_ConnectedTxLinearizerTest::SegmentKinds;
using detail_ConnectedTxLinearizerTest::TxLinAgent;
using detail_ConnectedTxLinearizerTest::TxLinParams;
using detail_ConnectedTxLinearizerTest::TxLinStep;

TEST(ConnectedTxLinearizerSteps, OneStepPerPaStateAndRgiWithItsExpectedPower)
{
    agent_test::InstallRoot();  // before the first agent settles the installation
    const std::string mismatch =
        "Params( PA state , RGI List or Expected power list ) are not of the same length, please check RF Cal param "
        "file. CESCSweepAgentSeqCalConnected_Tx_Linearizer::flattenFBRxGainParamsperRGI237";
    struct Case {
        const char* what;
        RZCFBRxGainParams params;
        std::vector<TxLinStep> steps;
        std::string error;
    };
    RZCFBRxGainParams shortLists = TxLinParams({0, 1, 2}, {{10}, {20}, {30}}, {5, 6, 7});
    shortLists.Bias_List = {800, 700};
    shortLists.Icq_List = {11, 12};
    shortLists.Gain_State_List = {4, 5};
    const std::vector<Case> cases = {
        {"40 above the first keeps the power, 41 above drops it by 20; PA-state major",
         TxLinParams({3, 2}, {{30, 70, 71}, {20, 25}}, {10, 0}),
         {{3, 30, 10, {800}, {11}, 1}, {3, 70, 10, {800}, {11}, 1}, {3, 71, -10, {800}, {11}, 1},
          {2, 20, 0, {700}, {12}, 2}, {2, 25, 0, {700}, {12}, 2}},
         ""},
        {"RGIs below the first never drop the power",
         TxLinParams({1}, {{100, 40, 0, 141}}, {-3}),
         {{1, 100, -3, {800}, {11}, 1}, {1, 40, -3, {800}, {11}, 1}, {1, 0, -3, {800}, {11}, 1},
          {1, 141, -23, {800}, {11}, 1}},
         ""},
        {"the third PA state has no bias, ICQ or gain state of its own", shortLists,
         {{0, 10, 5, {800}, {11}, 4}, {1, 20, 6, {700}, {12}, 5}, {2, 30, 7, {}, {}, 0}}, ""},
        {"empty lists give no step and no error", TxLinParams({}, {}, {}), {}, ""},
        {"an RGI list missing", TxLinParams({3, 2}, {{30}}, {10, 0}), {}, mismatch},
        {"an expected power missing", TxLinParams({3, 2}, {{30}, {20}}, {10}), {}, mismatch},
    };
    for (const Case& c : cases) {
        TxLinAgent agent;
        std::vector<std::string> errors;
        EXPECT_EQ(detail_ConnectedTxLinearizerTest::Flatten(agent, c.params, errors), c.steps) << c.what;
        if (c.error.empty())
            EXPECT_TRUE(errors.empty()) << c.what << ": " << errors.front();
        else
            EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.what;
    }
}

TEST_F(ConnectedTxLinearizer, PathSetIsBuiltAtItsMiddlePointWithOneGainStepPerRgi)
{
    struct Case {
        const char* what;
        std::vector<int32_t> channels;
        std::vector<int32_t> frequencies;
        int32_t point;  // the channel, or frequency (kHz), of the path set's steps
    };
    // Channels go by uplink frequency (19300 is the lowest), frequencies
    // ascending.
    const std::vector<Case> cases = {
        {"one channel", {19575}, {}, 19575},
        {"three channels: the second", {19575, 19300, 19400}, {}, 19400},
        {"four channels: the third", {19575, 19300, 19400, 19500}, {}, 19500},
        {"four frequencies: the third", {19575}, {1760000, 1710000, 1747500, 1720000}, 1747500},
        {"three frequencies: the second", {}, {1760000, 1710000, 1720000}, 1720000},
    };
    for (const Case& c : cases) {
        auto agent = std::make_shared<TxLinAgent>();
        ESCSweepParams entry = Entry();
        entry.bands[0].common.Channel_List = c.channels;
        entry.bands[0].common.Frequency_List = c.frequencies;
        CESCParams params = Params(entry);
        sweep sw;
        std::vector<std::string> errors;
        agent->CreateSweepSegmentList(params, sw, 0, errors);
        ASSERT_TRUE(errors.empty()) << c.what << ": " << errors.front();
        ASSERT_EQ(params.sweeps.size(), 1u) << c.what;
        const sweep& built = params.sweeps[0];
        EXPECT_EQ(built.agent.get(), agent.get());
        EXPECT_EQ(built.sweepNumber, 2005);
        // The band's one fully calibrated Tx path: radio set-up (build and
        // execute), five steps of a build and an execute segment each, one
        // tear-down.
        EXPECT_EQ(SegmentKinds(built), "RRBEBEBEBEBET") << c.what;
        for (const CalSeqSegment& s : built.segments)
            EXPECT_NE(s.Get<uint16_t>(CalSeq::kOpcodeSize), 0) << c.what;
        // The gain steps' tester records: the step's channel (a frequency
        // converted by the radio set-up), the expected power + 5 dB, 20 dB
        // less for RGI 71 (41 above RGI 30).
        int channel = c.point;
        if (c.frequencies.size() > 0) {
            SweepContext step;
            step.technology = 10;
            step.band = 3;
            step.frequencyMode = 1;
            step.frequencyKHz = c.point;
            ASSERT_TRUE(StepFrequencyToChannel(step, channel));
        }
        std::vector<double> powers;
        for (const ESCSegmentTiming& t : built.testerSteps)
            if (t.execute == 1) {
                EXPECT_EQ(t.channel, channel) << c.what;
                powers.push_back(t.expectedUplinkDbm);
            }
        EXPECT_EQ(powers, std::vector<double>({15, 15, -5, 5, 5})) << c.what;
    }
}

TEST_F(ConnectedTxLinearizer, AnyErrorTextKeepsTheSweepFromBeingGeneratedAndQueued)
{
    // Band 8: a Tx path that is not fully calibrated, so no path set.
    rfpath_fixture::StorePaths(10, 8, 0, {{300, 1, 1, 0, 0, 0, 0, 1, 2}, {400, 2, 2, 0, 0, 0, 0, 0, 2}});
    rfpath_fixture::StoreTuneOrder(10, 8, 0, {{300, 400, 0}});
    const std::string where = "CESCSweepAgentSeqCalConnected_Tx_Linearizer::CreateSweepSegmentList";
    struct Case {
        const char* what;
        std::function<void(ESCSweepParams&)> set;
        std::vector<std::string> before;  // the error list on entry
        std::string error;
        std::string kinds;  // what was built all the same
    };
    const std::vector<Case> cases = {
        {"an error from before the call", [](ESCSweepParams&) {}, {"earlier"}, "earlier", "RRBEBEBEBEBET"},
        {"an entry without a path set, the other entry built",
         [](ESCSweepParams& p) {
             p.bands.push_back(p.bands[0]);
             p.bands[0].band = 8;
         },
         {},
         "No Opcode generated since there was no RFM paths to be calibrated.\n"
         "Please check RFPathInformation node was executed and its results for this band.",
         "RRBEBEBEBEBET"},
        {"PA state and RGI lists of different lengths: the radio set-up only",
         [](ESCSweepParams& p) {
             p.bands[0].fbrxGainByPath.Insert(ESCLookupKey::Wildcard(), TxLinParams({3, 2}, {{30}}, {10, 0}));
         },
         {},
         "Params( PA state , RGI List or Expected power list ) are not of the same length, please check RF Cal "
         "param file. CESCSweepAgentSeqCalConnected_Tx_Linearizer::flattenFBRxGainParamsperRGI237",
         "RRT"},
        {"no channel and no frequency: no middle point",
         [](ESCSweepParams& p) {
             p.bands[0].common.Channel_List.clear();
             p.bands[0].common.Frequency_List.clear();
         },
         {},
         "No channel and no frequency given for band 3. " + where,
         ""},
        {"a radio set-up version without builders", [](ESCSweepParams& p) { p.rxOptions.Radio_Setup_Version = 2; },
         {}, "Error instantiating Radio Setup Builder Object. " + where, ""},
    };
    for (const Case& c : cases) {
        auto agent = std::make_shared<TxLinAgent>();
        ESCSweepParams entry = Entry();
        c.set(entry);
        CESCParams params = Params(entry);
        sweep sw;
        std::vector<std::string> errors = c.before;
        agent->CreateSweepSegmentList(params, sw, 0, errors);
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_EQ(errors.front(), c.error) << c.what;
        EXPECT_EQ(errors.size(), 1u) << c.what << ": " << errors.back();
        EXPECT_TRUE(params.sweeps.empty()) << c.what;
        EXPECT_EQ(sw.agent.get(), agent.get()) << c.what;
        EXPECT_EQ(SegmentKinds(sw), c.kinds) << c.what;
        for (const CalSeqSegment& s : sw.segments)
            EXPECT_EQ(s.Get<uint16_t>(CalSeq::kOpcodeSize), 0) << c.what;
    }
}

TEST_F(ConnectedTxLinearizer, SweepWithoutBandEntriesIsQueuedEmptyOnlyWhenSweepsAreSplitPerAntenna)
{
    // Nothing is set up, so the tear-down has nothing to take down.
    for (const uint8_t split : {uint8_t(0), uint8_t(1)}) {
        auto agent = std::make_shared<TxLinAgent>();
        ESCSweepParams entry = Entry();
        entry.bands.clear();
        CESCParams params = Params(entry);
        params.splitSweepPerAntenna = split;
        sweep sw;
        std::vector<std::string> errors;
        agent->CreateSweepSegmentList(params, sw, 0, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_TRUE(sw.segments.empty());
        EXPECT_EQ(params.sweeps.size(), size_t(split));
    }
}

TEST_F(ConnectedTxLinearizer, EachBuildAddsOneRgiCharacterizationHandlerWhenAskedFor)
{
    for (const uint8_t characterize : {uint8_t(0), uint8_t(1)}) {
        auto agent = std::make_shared<TxLinAgent>();
        ESCSweepParams entry = Entry();
        entry.rxOptions.Enable_Tx_Lin_Char = characterize;
        CESCParams params = Params(entry);
        for (int build = 0; build < 2; ++build) {
            sweep sw;
            std::vector<std::string> errors;
            agent->CreateSweepSegmentList(params, sw, 0, errors);
            EXPECT_TRUE(errors.empty()) << errors.front();
        }
        size_t handlers = 0;
        for (RZCDatahandler* h = agent->DataHandleMgr().Head().get(); h != nullptr; h = h->Next().get()) {
            EXPECT_NE(dynamic_cast<RZCFBRxRGICharDatahandler*>(h), nullptr);
            ++handlers;
        }
        EXPECT_EQ(handlers, characterize ? 2u : 0u);
    }
}

TEST_F(ConnectedTxLinearizer, FactoryMakesTheAgentForItsSweepType)
{
    CESCParams params = Params(Entry());
    std::shared_ptr<CESCSweepAgentInterface> agent;
    CreateESCSweepAgent(agent, 2005, nullptr, &params);
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->GetAgentName(), "CESCSweepAgentSeqCalConnected_Tx_Linearizer");
    EXPECT_NE(dynamic_cast<CESCSweepAgentSeqCalConnected_Tx_Linearizer*>(agent.get()), nullptr);
}

TEST_F(ConnectedTxLinearizer, PathSetsFollowTheSplitSweepsAntennasOrTheEntrysAntennaNumbers)
{
    // The band's fully calibrated Tx path is on antenna 0.
    struct Case {
        const char* what;
        uint8_t split;
        std::vector<int32_t> sweepTx;  // the split sweep's Tx antennas
        std::vector<int32_t> entry;    // the entry's antenna numbers
        bool built;
    };
    const std::vector<Case> cases = {
        {"split: the sweep's antenna", 1, {0}, {5}, true},
        {"split: another antenna", 1, {5}, {0}, false},
        {"not split: the entry's antenna", 0, {5}, {0}, true},
        {"not split: another antenna", 0, {0}, {5}, false},
    };
    for (const Case& c : cases) {
        auto agent = std::make_shared<TxLinAgent>();
        ESCSweepParams entry = Entry();
        entry.txAntennas = c.sweepTx;
        entry.rxAntennas = {0, 1, 2, 3};
        entry.bands[0].common.Antenna_Number_Inclusion_List = c.entry;
        CESCParams params = Params(entry);
        params.splitSweepPerAntenna = c.split;
        sweep sw;
        std::vector<std::string> errors;
        agent->CreateSweepSegmentList(params, sw, 0, errors);
        EXPECT_EQ(errors.empty(), c.built) << c.what;
        EXPECT_EQ(SegmentKinds(sw), c.built ? "RRBEBEBEBEBET" : "") << c.what;
    }
}

TEST_F(ConnectedTxLinearizer, PathWithItsOwnParametersIsCalibratedUnlessTheyMarkItSkipped)
{
    // Band 5: one fully calibrated Tx path (signal path 0x30, RFM device 1,
    // antenna path 0, PLL id 0) tuned with two Rx paths.
    rfpath_fixture::StorePaths(10, 5, 0,
                               {{500, 0x30, 1, 0, 0, 0, 0, 1, 1},
                                {600, 0x40, 3, 0, 0, 0, 0, 0, 1},
                                {601, 0x41, 3, 1, 0, 1, 0, 0, 1}});
    rfpath_fixture::StoreTuneOrder(10, 5, 0,
                                   {{500, 600, 0}, {500, 601, 0}, {600, 600, 0}, {600, 601, 0}, {600, 500, 1},
                                    {601, 600, 0}, {601, 601, 0}, {601, 500, 1}});
    const ESCLookupKey key = ESCLookupKey::ForPathKey(0x30, 1, 0, 0, 0xFFFF);
    for (const uint8_t skip : {uint8_t(0), uint8_t(1)}) {
        auto agent = std::make_shared<TxLinAgent>();
        ESCSweepParams entry = Entry();
        entry.bands[0].band = 5;
        entry.bands[0].common.Channel_List = {20525};
        entry.bands[0].common.Frequency_List.clear();
        RZCFBRxGainParams own = TxLinParams({1}, {{60}}, {3});
        own.Skip_Path = skip;
        entry.bands[0].fbrxGainByPath.Insert(key, own);
        CESCParams params = Params(entry);
        sweep sw;
        std::vector<std::string> errors;
        ASSERT_EQ(agent_test::Thrown([&] { agent->CreateSweepSegmentList(params, sw, 0, errors); }), "no exception");
        if (skip) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].substr(0, 45), "No Opcode generated since there was no RFM pa");
            EXPECT_EQ(SegmentKinds(sw), "");
        } else {
            EXPECT_TRUE(errors.empty()) << errors.front();
            // The path's own parameters: one step, PA state 1 at RGI 60.
            EXPECT_EQ(SegmentKinds(sw), "RRBET");
        }
    }
}
