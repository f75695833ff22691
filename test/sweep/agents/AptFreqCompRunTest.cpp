// The APT frequency-compensation segment list, tester operations and
// carrier-aggregation adjustments on built sweeps: transitions at channel
// changes, the closing record, the tester's step count and first measured
// segment, the per-channel and per-record result mapping with the channel
// compensation, and the segment-group alignment.
#include <gtest/gtest.h>

#include "AgentTestSupport.h"
#include "AptFreqCompTestSupport.h"
#include "sweep/agents/EscWaitRecords.h"

using namespace aptfc_test;

namespace {

class AptFreqCompRun : public ::testing::Test {
protected:
    void SetUp() override { agent_test::SetCallProcessor(nullptr, nullptr); }

    // Sweep 0 built from the parser's groups and turned into its segment
    // list; the agent keeps the given list limit.
    template <class A>
    std::shared_ptr<On<A>> Built(uint32_t listSteps = 2000)
    {
        TE_Capabilities caps;
        caps.value2 = int32_t(listSteps);
        tester.SetCapabilities(caps);
        auto agent = std::make_shared<On<A>>(tester);
        params = CESCParams();
        params.technology = 10;
        ESCSweepParams entry;
        entry.sweepType = 3;
        params.paramBlock.sweeps = {entry};
        params.sweepInfos.resize(1);
        ESCSweepInfo_Init(params.sweepInfos[0]);
        params.sweeps.resize(1);
        std::vector<std::string> errors;
        agent->CreateSweepRecordList(params, params.sweeps[0], params.sweepInfos[0], 0, errors);
        EXPECT_TRUE(errors.empty());
        uint16_t i = 0;
        agent->Build_Sweep(params, i);
        EXPECT_EQ(i, 0);
        return agent;
    }

    // The station configuration (debug stream on) comes before the tester.
    bool root = (agent_test::InstallRoot(), true);
    test_support::StreamCapture streams;
    ScriptedTester tester;
    FreqCompParserScope scope;
    PreparedParser& parser = *scope.parser;
    CESCParams params;
};

} // namespace

// Three channels, three PA states, no Rx: a configuration segment opens the
// sweep, each later channel gets a tuning configuration stretched over the
// tuning length, and a closing record ends it; only the channel records are
// measured by the tester.
TEST_F(AptFreqCompRun, SegmentListHasTransitionsAtChannelChangesAndAClosingRecord)
{
    parser.groups = LteGroups(false);
    parser.groups.RxFComp.MeasRx = 0;
    Built<CESCSweepAgentAPTFreqComp>();
    const sweep& s = params.sweeps[0];
    const std::vector<uint32_t>& ch = parser.groups.TxFComp.TxChannelList;
    struct Row {
        uint32_t channel;
        uint64_t opcode;
        uint8_t execute;
        uint8_t device2;
    };
    // 0x100: radio configuration (a tuning wait is a no-op without opcode);
    // 0x200: Tx override.
    const std::vector<Row> rows = {
        {ch[0], 0x100, 0, 3}, {ch[0], 0x200, 1, 0}, {ch[0], 0x200, 1, 0}, {ch[0], 0x200, 1, 0},
        {ch[1], 0x100, 0, 4}, {ch[1], 0x000, 0, 4}, {ch[1], 0x200, 1, 0}, {ch[1], 0x200, 1, 0},
        {ch[1], 0x200, 1, 0}, {ch[2], 0x100, 0, 4}, {ch[2], 0x000, 0, 4}, {ch[2], 0x200, 1, 0},
        {ch[2], 0x200, 1, 0}, {ch[2], 0x200, 1, 0}, {ch[2], 0x200, 0, 0},
    };
    ASSERT_EQ(s.records.size(), rows.size());
    ASSERT_EQ(s.testerSteps.size(), rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        EXPECT_EQ(ChannelOf(s.records[k]), rows[k].channel);
        EXPECT_EQ(Opcode(s.records[k]) & 0xFFFF, rows[k].opcode);
        EXPECT_EQ(s.testerSteps[k].execute, rows[k].execute);
        EXPECT_EQ(s.records[k].U8(EscField::RadioDevice(2)), rows[k].device2);
    }
    // The closing record sets PA state 0 and expects no tester measurement.
    EXPECT_EQ(PaState(s.records.back()), 0);
    EXPECT_EQ(s.records.back().U8(EscField::kExpectsTEMeasurement), 0);
}

TEST_F(AptFreqCompRun, TesterIsConfiguredFromTheFirstMeasuredSegment)
{
    parser.groups = LteGroups(false);
    parser.groups.RxFComp.MeasRx = 0;
    parser.groups.Execution.ForceSCellTune = 0;
    auto agent = Built<CESCSweepAgentAPTFreqComp>();
    agent->TE_Configure_Sweep(params, 0);
    agent->TE_Execute_Sweep(params, 0);
    // ceil(4000 / 2000) tuning steps; index 1 is the first measured one.
    EXPECT_EQ(tester.configFirst, 1);
    EXPECT_EQ(tester.configSteps, 2);
    EXPECT_TRUE(tester.configForce);
    EXPECT_EQ(tester.configWaveform, 0);  // LTE without the modulated downlink
    EXPECT_FALSE(tester.configRetrigger);
    ASSERT_EQ(tester.configured.size(), params.sweeps[0].testerSteps.size());
    EXPECT_EQ(tester.configured[1].frequencyOffsetKHz, 500);
    EXPECT_EQ(tester.started, std::vector<bool>{true});

    // A first measured segment of no duration counts no tuning steps.
    for (ESCSegmentTiming& t : params.sweeps[0].testerSteps)
        t.durationMs = 0.0;
    streams.Clear();
    agent->TE_Configure_Sweep(params, 0);
    EXPECT_EQ(tester.configSteps, 0);
    EXPECT_NE(streams.Debug().find("Segment duration 0"), std::string::npos) << streams.Debug();

    for (ESCSegmentTiming& t : params.sweeps[0].testerSteps)
        t.execute = 0;
    EXPECT_EQ(agent_test::Thrown([&] { agent->TE_Configure_Sweep(params, 0); }),
              "No \"TE Action\" specified for Sweep Index 0.CESCSweepAgentAPTFreqComp::TE_Configure_Sweep");
}

// Each channel's list fills that channel's measured records in order: the
// reading in tenths of a dB as its 16-bit pattern, plus the compensation of
// the record's PA state and purpose for its channel.
TEST_F(AptFreqCompRun, ResultsAreMappedPerChannelWithTheChannelCompensation)
{
    parser.groups = LteGroups(false);
    parser.groups.RxFComp.MeasRx = 0;
    parser.groups.TxFComp.CompPwrPerState[{3, 1}] = {0.5, 0.0, -1.25};
    auto agent = Built<CESCSweepAgentAPTFreqComp>();
    tester.results = {{-20.5, 10.04, 0.0}, {19.96, 9.9, -0.1}, {20.0, 10.0, 1.0}};
    agent->TE_Fetch_Sweep_Results(params, 0);
    EXPECT_EQ(tester.fetchArgs, (std::vector<int32_t>{0, 2, 0, 0, 1}));
    std::vector<double> measured;
    for (const ESCSweepRecord& r : params.sweeps[0].records)
        if (r.U8(EscField::kExpectsTEMeasurement) == 1)
            measured.push_back(ESC_GetMeasuredTxPowerRaw(r));
    EXPECT_EQ(measured, (std::vector<double>{65331.5, 100, 0, 199, 99, 65535, 198.75, 100, 10}));

    tester.results.resize(2);
    EXPECT_EQ(agent_test::Thrown([&] { agent->TE_Fetch_Sweep_Results(params, 0); }),
              "TE Results does not have results for all channels. It has results for only 2."
              "CESCSweepAgentAPTFreqComp::TE_Fetch_Sweep_Results");
    // A list shorter than its channel's measured records is refused.
    tester.results = {{1.0, 2.0, 3.0}, {1.0}, {1.0, 2.0, 3.0}};
    EXPECT_EQ(agent_test::Thrown([&] { agent->TE_Fetch_Sweep_Results(params, 0); }),
              "TE Results hold no value for record 7 (list 1, index 1).CESCSweepAgentAPTFreqComp::TE_Fetch_Sweep_Results");
}

// A list-limited tester (400 steps) in sweep mode: every record with a Tx
// override takes the next value of its channel's list; no compensation.
TEST_F(AptFreqCompRun, ListLimitedTesterMapsResultsPerTxRecord)
{
    parser.groups = LteGroups(false);
    parser.groups.RxFComp.MeasRx = 0;
    parser.groups.TxFComp.CompPwrPerState[{3, 1}] = {0.5, 0.5, 0.5};
    auto agent = Built<CESCSweepAgentAPTFreqCompListMode>(400);
    tester.results = {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, 9.0, 10.0}};
    agent->TE_Fetch_Sweep_Results(params, 0);
    std::vector<double> measured;
    for (const ESCSweepRecord& r : params.sweeps[0].records)
        if ((Opcode(r) & 0x200) != 0)
            measured.push_back(ESC_GetMeasuredTxPowerRaw(r));
    // The closing record's Tx override takes the last channel's fourth value.
    EXPECT_EQ(measured, (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST_F(AptFreqCompRun, LastGroupCountAndGroupAlignment)
{
    parser.groups = LteGroups(false);
    parser.groups.RxFComp.MeasRx = 0;
    auto agent = Built<CESCSweepAgentAPTFreqComp>();
    sweep s = params.sweeps[0];
    // The last group: configuration, wait, three records and the closing
    // record, less one for the closing Tx override.
    EXPECT_EQ(agent->CountRecordsInLastGroup(s), 5u);
    // The first group (configuration and three records) is one short of the
    // last group's size: a default segment follows its configuration.
    auto r = s.records.begin();
    auto t = s.testerSteps.begin();
    agent->AlignChannelGroup(s, r, t);
    ASSERT_EQ(s.records.size(), 16u);
    EXPECT_EQ(r, s.records.begin());
    EXPECT_EQ(s.records[1].U8(EscField::kNoOpSegment), 1);
    EXPECT_EQ(s.testerSteps[1].expectedUplinkDbm, 28.0);
    EXPECT_EQ(s.testerSteps[1].downlinkDbm, -115.0);
    EXPECT_EQ(ChannelOf(s.records[5]), parser.groups.TxFComp.TxChannelList[1]);
    // A group longer than the last one loses its tail up to the next
    // configuration segment.
    s.records.erase(s.records.begin() + 12);  // one record of the last group
    s.testerSteps.erase(s.testerSteps.begin() + 12);
    EXPECT_EQ(agent->CountRecordsInLastGroup(s), 4u);
    r = s.records.begin() + 5;
    t = s.testerSteps.begin() + 5;
    agent->AlignChannelGroup(s, r, t);
    ASSERT_EQ(s.records.size(), 14u);
    EXPECT_EQ(Opcode(s.records[9]) & 0xFFFF, 0x100u);
    EXPECT_EQ(ChannelOf(s.records[9]), parser.groups.TxFComp.TxChannelList[2]);
    // No later configuration segment: unchanged.
    r = s.records.begin() + 9;
    t = s.testerSteps.begin() + 9;
    agent->AlignChannelGroup(s, r, t);
    EXPECT_EQ(s.records.size(), 14u);
    // Not at a configuration segment: said and unchanged.
    r = s.records.begin() + 2;
    t = s.testerSteps.begin() + 2;
    streams.Clear();
    agent->AlignChannelGroup(s, r, t);
    EXPECT_EQ(s.records.size(), 14u);
    EXPECT_NE(streams.Debug().find("First segment in sweep not config segment."), std::string::npos)
        << streams.Debug();
}

TEST_F(AptFreqCompRun, CarrierAggregationSweepPreparation)
{
    parser.groups = LteGroups(false);
    parser.groups.RxFComp.MeasRx = 0;
    parser.groups.RxFComp.CAPCellPAState = 2;
    parser.groups.Common.TuningSegmentLength = 20000;
    auto agent = Built<CESCSweepAgentAPTFreqComp>();
    sweep s = params.sweeps[0];
    ESCSweepInfo info = params.sweepInfos[0];
    const size_t before = s.records.size();
    agent->PrepareCASweep(10, s, info);
    // 9 default segments after the first (2000 us over 20000 us) and the
    // PCell reference record; groups aligned to the last group's size.
    EXPECT_GE(s.records.size(), before);
    EXPECT_EQ(s.records.front().U16(EscField::kSegmentLength), 2000);
    EXPECT_EQ(info.groups.TxFComp.MeasTx, 0);
    EXPECT_EQ(info.groups.TxFComp.PurposeList, (std::vector<uint32_t>{255, 255, 255}));
    bool pcell = false;
    for (size_t k = 0; k < s.records.size(); ++k)
        if (PaState(s.records[k]) == 2 && Rgi(s.records[k]) == 61 && s.testerSteps[k].execute == 1)
            pcell = true;
    EXPECT_TRUE(pcell);

    // Every record on one channel and no Tx measurement last: the group is
    // the whole sweep.
    sweep one = params.sweeps[0];
    for (ESCSweepRecord& r : one.records)
        r.Set<uint32_t>(EscField::Channel(0), 19575);
    one.records.back().Set<uint64_t>(EscRec::kOpcode, 0);
    EXPECT_EQ(agent_test::Thrown([&] { agent->PrepareCASweep(10, one, info); }),
              "The number of segments for 1 Channel cannot be bigger than the sweep size"
              "CESCSweepAgentAPTFreqComp::PrepareCASweep");
}

TEST_F(AptFreqCompRun, RepeatedTxMeasurementsAreTrimmedOnStaggeredBands)
{
    parser.groups = LteGroups(true);
    parser.groups.RxFComp.MeasRx = 0;
    auto agent = Built<CESCSweepAgentAPTFreqComp>();
    sweep s = params.sweeps[0];
    auto r = s.records.begin();
    auto t = s.testerSteps.begin();
    ESCSweepInfo info = params.sweepInfos[0];
    agent->TrimRepeatedTxMeasSegments(s, r, t, info);
    // Per channel only the first plain Tx-measured record stays.
    size_t measured = 0;
    for (size_t k = 0; k < s.records.size(); ++k) {
        EXPECT_EQ(Purpose(s.records[k]), 0xFFFF);
        measured += s.testerSteps[k].execute;
    }
    EXPECT_EQ(measured, 3u);
    EXPECT_EQ(r, s.records.end());

    // FDD without forced staggering: only the purposes change.
    parser.groups = LteGroups(false);
    parser.groups.RxFComp.MeasRx = 0;
    agent = Built<CESCSweepAgentAPTFreqComp>();
    s = params.sweeps[0];
    r = s.records.begin();
    t = s.testerSteps.begin();
    agent->TrimRepeatedTxMeasSegments(s, r, t, info);
    EXPECT_EQ(s.records.size(), params.sweeps[0].records.size());
    EXPECT_EQ(Purpose(s.records[1]), 0xFFFF);
}

// On a 400-step tester in sweep mode the records that carry both a Tx and
// an Rx step are split into a Tx record and an Rx record marked 0x4020.
TEST_F(AptFreqCompRun, ListLimitSplitSeparatesTxAndRxSteps)
{
    parser.groups = LteGroups(false);
    Built<CESCSweepAgentAPTFreqComp>(2000);
    const size_t unsplit = params.sweeps[0].records.size();
    Built<CESCSweepAgentAPTFreqComp>(400);
    const sweep& s = params.sweeps[0];
    // Every channel record carries an Rx step: 9 more records.
    ASSERT_EQ(s.records.size(), unsplit + 9);
    size_t rx = 0;
    for (const ESCSweepRecord& r : s.records)
        if ((Opcode(r) & 0xFFFF) == 0x4020) {
            ++rx;
            EXPECT_EQ(PaState(r), 255);
        }
    EXPECT_EQ(rx, 9u);
}

// The transitions the segment list gets in front of a record: the first
// record's configuration (with diversity K2 = 2), the SCell configuration
// when "Force_SCell_Tune" is set, a channel change (K2 = 4 with diversity)
// and a device change (K1 = 3, tuning length).
TEST_F(AptFreqCompRun, TransitionsForSCellTuneDiversityAndDeviceChange)
{
    parser.groups = LteGroups(false);
    ESCSweepParamGroups& g = parser.groups;
    g.RxFComp.MeasRx = 0;
    g.Devices.RxDeviceMask = 0x02;  // a diversity device on LTE
    g.Execution.ForceSCellTune = 1;
    g.RxFComp.CASCellBand = 7;
    g.RxFComp.CASCellChannel = 21100;
    g.Devices.ScellMasterDevice = 4;
    g.Devices.ScellSlaveDevice = 5;
    TE_Capabilities caps;
    caps.value2 = 2000;
    tester.SetCapabilities(caps);
    auto agent = std::make_shared<On<CESCSweepAgentAPTFreqComp>>(tester);
    params = CESCParams();
    ESCSweepParams entry;
    entry.sweepType = 3;
    params.paramBlock.sweeps = {entry};
    params.sweeps.resize(1);
    params.sweepInfos.resize(1);
    ESCSweepInfo_Init(params.sweepInfos[0]);
    std::vector<std::string> errors;
    agent->CreateSweepRecordList(params, params.sweeps[0], params.sweepInfos[0], 0, errors);
    ASSERT_TRUE(errors.empty());
    // The last channel's records move to device 2.
    for (size_t k = 6; k < 9; ++k)
        params.sweeps[0].records[k].Set<uint8_t>(EscField::RadioDevice(0), 2);
    uint16_t i = 0;
    agent->Build_Sweep(params, i);
    const sweep& s = params.sweeps[0];
    struct Row {
        uint16_t band;
        uint32_t channel;
        uint8_t device0, device2, device3;
        bool config;
    };
    const uint32_t c0 = g.TxFComp.TxChannelList[0], c1 = g.TxFComp.TxChannelList[1], c2 = g.TxFComp.TxChannelList[2];
    const std::vector<Row> rows = {
        // First record: its configuration (K1 3, K2 2) is turned into the
        // SCell one, and an SCell configuration (K 2, 2) modelled on it
        // goes in front.
        {7, 21100, 4, 2, 2, true}, {7, 21100, 4, 3, 2, true}, {3, c0, 0, 0, 0, false}, {3, c0, 0, 0, 0, false},
        {3, c0, 0, 0, 0, false},
        // Channel change: tuning configuration and wait (K 4, 4); the wait
        // becomes the SCell record with its SCell configuration in front.
        {3, c1, 0, 4, 4, true}, {7, 21100, 4, 2, 2, true}, {7, 21100, 4, 4, 4, true}, {3, c1, 0, 0, 0, false},
        {3, c1, 0, 0, 0, false}, {3, c1, 0, 0, 0, false},
        // Device change: K1 3, K2 2 over the tuning length, no SCell step;
        // the closing record last.
        {3, c2, 2, 3, 2, true}, {3, c2, 2, 3, 2, true}, {3, c2, 2, 0, 0, false}, {3, c2, 2, 0, 0, false},
        {3, c2, 2, 0, 0, false}, {3, c2, 2, 0, 0, false},
    };
    ASSERT_EQ(s.records.size(), rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        const ESCSweepRecord& r = s.records[k];
        EXPECT_EQ(r.U16(EscField::kBand), rows[k].band);
        EXPECT_EQ(ChannelOf(r), rows[k].channel);
        EXPECT_EQ(r.U8(EscField::RadioDevice(0)), rows[k].device0);
        EXPECT_EQ(r.U8(EscField::RadioDevice(2)), rows[k].device2);
        EXPECT_EQ(r.U8(EscField::RadioDevice(3)), rows[k].device3);
        EXPECT_EQ(r.U8(EscField::kConfigRadio), rows[k].config ? 1 : 0);
    }
}
