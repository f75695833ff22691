// The base agent's record utilities: inserted records, sweep split and
// attach, flagged-record split and the corrections of fetched results.
#include <gtest/gtest.h>

#include "AgentTestSupport.h"
#include "sweep/agents/CESCSweepAgent.h"
#include "sweep/agents/CreateESCSweepAgent.h"
#include "sweep/agents/EscRecordRoles.h"

using namespace agent_test;

namespace {

// An agent of a chosen sweep fashion that fills a sweep with two no-op
// records of a recognisable interval.
class FillingAgent : public CESCSweepAgent {
public:
    explicit FillingAgent(int32_t fashion) { m_sweepFashion.value = fashion; }
    std::string GetAgentName() override { return "FillingAgent"; }
    void CreateSweepRecordList(CESCParams&, sweep& entry, ESCSweepInfo& info, uint16_t, ErrorList&) override
    {
        entry.records = {sweeptest::NoOp(777), sweeptest::NoOp(778)};
        entry.testerSteps = {Timing(0.777, true), Timing(0.778, false)};
        info.txSetupPaBias = 4321;
    }
};

// A record known by its interval.
ESCSweepRecord Rec(uint16_t interval)
{
    ESCSweepRecord r = sweeptest::TxMeas(1, 3);
    r.Set<uint16_t>(EscRole::kInterval, interval);
    r.Set<uint8_t>(EscRole::kMasterDev, 1);
    return r;
}

std::vector<uint16_t> Intervals(const std::vector<ESCSweepRecord>& records)
{
    std::vector<uint16_t> out;
    for (const ESCSweepRecord& r : records)
        out.push_back(r.U16(EscRole::kInterval));
    return out;
}

class RecordUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { SetCallProcessor(nullptr, nullptr); }
    test_support::StreamCapture streams;
};

} // namespace

TEST_F(RecordUtilitiesTest, InsertedRecordsAndTheirTimings)
{
    CurrentPhone phone;  // repeated records take the current phone's handle
    auto agent = std::make_shared<CESCSweepAgent>();
    std::vector<ESCSweepRecord> records = {Rec(1), Rec(2), Rec(3)};
    std::vector<ESCSegmentTiming> timings = {Timing(1, true), Timing(2, true), Timing(3, false)};
    auto r = records.begin() + 1;
    auto t = timings.begin() + 1;
    agent->InsertRepeatedRecords(records, r, timings, t, 250, 3);
    EXPECT_EQ(Intervals(records), (std::vector<uint16_t>{1, 2, 250, 250, 250, 3}));
    EXPECT_EQ(r - records.begin(), 4);
    EXPECT_EQ(t - timings.begin(), 4);
    ASSERT_EQ(timings.size(), 6u);
    for (size_t k = 2; k <= 4; ++k) {
        EXPECT_EQ(records[k].U8(EscRole::kNoOp), 1);
        EXPECT_EQ(records[k].U64(EscRole::kOpcodeMask), 0u);  // a no-operation segment
        EXPECT_EQ(timings[k].expectedUplinkDbm, 28.0);
        EXPECT_EQ(timings[k].downlinkDbm, -115.0);
        EXPECT_EQ(timings[k].execute, 1);  // copied
    }
    agent->InsertRepeatedRecords(records, r, timings, t, 250, 0);
    EXPECT_EQ(records.size(), 6u);

    // An idle record goes in front of the current one (here the first).
    r = records.begin();
    t = timings.begin();
    agent->InsertIdleRecord(records, r, timings, t);
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(r, records.begin());
    EXPECT_EQ(records[0].U16(EscRole::kInterval), 1);
    EXPECT_EQ(records[0].U8(EscRole::kNoOp), 1);
    EXPECT_EQ(records[0].U8(EscRole::kResultExpected), 0);
    EXPECT_EQ(records[0].U8(EscRole::PaState(1)), 255);
    EXPECT_EQ(records[0].U16(EscRole::kRxCalAction), 0xFFFF);
    EXPECT_EQ(timings[0].execute, 0);
    EXPECT_EQ(timings[0].insertedRecord, 1);

    // A Tx set-up record copies the one in front and leaves the positions on
    // the record that was current.
    CESCParams params;
    params.sweepInfos.resize(1);
    params.sweepInfos[0].txSetupPaBias = 1234;
    r = records.begin() + 3;
    t = timings.begin() + 3;
    agent->InsertTxSetupRecord(records, r, timings, t, params.sweepInfos.begin());
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(r - records.begin(), 4);
    EXPECT_EQ(r->U16(EscRole::kInterval), 250);
    const ESCSweepRecord& setup = records[3];
    EXPECT_EQ(setup.U16(EscRole::kInterval), 2);
    EXPECT_EQ(setup.U8(EscRole::kTxFlag), 1u << 1);
    EXPECT_EQ(setup.U8(EscRole::TxOverrideKind(1)), 1);
    EXPECT_EQ(setup.U32(EscRole::TxOverrideCode(1)), 39u);
    EXPECT_EQ(setup.U8(EscRole::PaState(1)), 0);
    EXPECT_EQ(setup.Get<int32_t>(EscRole::PaBias(1)), 1234);
    EXPECT_EQ(setup.U16(EscRole::TxMeasFlags(1)), 0);
    EXPECT_EQ(setup.U16(EscRole::kRxCalAction), 0xFFFF);
    EXPECT_EQ(setup.U8(EscRole::kResultExpected), 0);
    EXPECT_EQ(setup.U64(EscRole::kOpcodeMask) & 0x8000, 0u);  // no Tx measurement
    EXPECT_EQ(timings[3].execute, 0);
    EXPECT_EQ(timings[3].insertedRecord, 1);
}

TEST_F(RecordUtilitiesTest, SplitSweepMovesTheRestIntoANewSweepOfTheSameAgent)
{
    auto agent = std::make_shared<CESCSweepAgent>();
    CESCParams params = ParamsWith({{Rec(9)}, {Rec(1), Rec(2), Rec(3), Rec(4)}, {Rec(8)}});
    params.sweeps[1].sweepNumber = 3;
    params.sweepInfos[1].txSetupPaBias = 77;
    auto sweepPos = params.sweeps.begin() + 1;
    auto infoPos = params.sweepInfos.begin() + 1;
    auto r = sweepPos->records.begin() + 2;
    auto t = sweepPos->testerSteps.begin() + 2;
    agent->SplitSweep(sweepPos->records, r, sweepPos->testerSteps, t, sweepPos, infoPos, params);
    EXPECT_NE(streams.Debug().find("Splitting Sweep"), std::string::npos);
    ASSERT_EQ(params.sweeps.size(), 4u);
    ASSERT_EQ(params.sweepInfos.size(), 4u);
    EXPECT_EQ(sweepPos - params.sweeps.begin(), 1);
    EXPECT_EQ(infoPos - params.sweepInfos.begin(), 1);
    EXPECT_EQ(Intervals(params.sweeps[1].records), (std::vector<uint16_t>{1, 2, 2}));  // ends with the Tx set-up
    EXPECT_EQ(params.sweeps[1].records[2].Get<int32_t>(EscRole::PaBias(1)), 77);
    EXPECT_EQ(params.sweeps[1].testerSteps.size(), 3u);
    EXPECT_EQ(Intervals(params.sweeps[2].records), (std::vector<uint16_t>{3, 4}));
    EXPECT_EQ(params.sweeps[2].testerSteps.size(), 2u);
    EXPECT_EQ(params.sweeps[2].sweepNumber, 3);
    EXPECT_EQ(params.sweeps[2].agent.get(), agent.get());
    EXPECT_EQ(params.sweepInfos[2].txSetupPaBias, 77);
    EXPECT_EQ(Intervals(params.sweeps[3].records), (std::vector<uint16_t>{8}));
    EXPECT_EQ(r - params.sweeps[1].records.begin(), 2);
    EXPECT_EQ(t - params.sweeps[1].testerSteps.begin(), 2);
}

TEST_F(RecordUtilitiesTest, AttachAppendsInListModeOrQueuesASweepOfTheOtherAgent)
{
    // Type 3 on a tester without list mode is served by the APT frequency
    // compensation agent; this test stands in for it.
    const auto previous = RegisterESCSweepAgentClass("CESCSweepAgentAPTFreqComp",
                                                     [] { return std::make_shared<FillingAgent>(1); });
    auto agent = std::make_shared<FillingAgent>(1);
    CESCParams params = ParamsWith({{Rec(1), Rec(2)}});
    std::vector<std::string> errors;

    // Both list mode and records present: one record list for both types.
    agent->AttachSweepAgent(3, params.sweeps[0], params.sweepInfos[0], params, 0, errors);
    EXPECT_EQ(Intervals(params.sweeps[0].records), (std::vector<uint16_t>{1, 2, 777, 778}));
    EXPECT_EQ(params.sweeps[0].testerSteps.size(), 4u);
    EXPECT_EQ(params.sweepInfos[0].attached, 1);
    EXPECT_TRUE(agent->OwnSweeps().empty());

    // Without records: a sweep of its own, moved behind by MoveSweepsToParams.
    sweep empty;
    ESCSweepInfo info;
    info.testerActionByAgent = 0;
    agent->AttachSweepAgent(3, empty, info, params, 0, errors);
    ASSERT_EQ(agent->OwnSweeps().size(), 1u);
    EXPECT_EQ(agent->OwnSweeps()[0].sweepNumber, 3);
    EXPECT_EQ(agent->OwnSweeps()[0].agent->GetAgentName(), "FillingAgent");
    EXPECT_NE(agent->OwnSweeps()[0].agent.get(), agent.get());
    EXPECT_EQ(agent->OwnSweepInfos()[0].testerActionByAgent, 0u);
    EXPECT_EQ(agent->OwnSweepInfos()[0].attached, 0);
    EXPECT_EQ(agent->OwnSweepInfos()[0].txSetupPaBias, 4321);
    agent->MoveSweepsToParams(params);
    ASSERT_EQ(params.sweeps.size(), 2u);
    ASSERT_EQ(params.sweepInfos.size(), 2u);
    EXPECT_EQ(Intervals(params.sweeps[1].records), (std::vector<uint16_t>{777, 778}));
    EXPECT_TRUE(agent->OwnSweeps().empty());

    // A plain agent with a list-mode one: separate sweep too.
    auto plain = std::make_shared<FillingAgent>(0);
    plain->AttachSweepAgent(3, params.sweeps[0], params.sweepInfos[0], params, 0, errors);
    EXPECT_EQ(plain->OwnSweeps().size(), 1u);
    EXPECT_TRUE(errors.empty());

    // A type without an agent.
    agent->AttachSweepAgent(5, params.sweeps[0], params.sweepInfos[0], params, 0, errors);
    EXPECT_EQ(errors, std::vector<std::string>{"No sweep agent for sweep to be attached."});
    RegisterESCSweepAgentClass("CESCSweepAgentAPTFreqComp", previous);
}

TEST_F(RecordUtilitiesTest, FlaggedRecordsSplitIntoATxAndAnRxPart)
{
    struct Case {
        uint16_t interval;
        uint64_t mask;
        std::vector<uint16_t> intervals;
        std::vector<uint64_t> masks;
    };
    const Case cases[] = {
        {2500, 0x4020 | 0x200, {1500, 1000}, {0x200, 0x4020}},
        {999, 0x4020 | 0x8000, {999, 0}, {0x8000, 0x4020}},
        {4000, 0x4020, {2000, 2000}, {0, 0x4020}},
        {3000, 0x20 | (uint64_t(1) << 62), {2000, 1000}, {uint64_t(1) << 62, (uint64_t(1) << 62) | 0x4020}},
        {1200, 0x8000, {1200}, {0x8000}},  // neither Rx bit: copied unchanged
    };
    auto agent = std::make_shared<CESCSweepAgent>();
    for (const Case& c : cases) {
        ESCSweepRecord r = Rec(c.interval);
        r.Set<uint64_t>(EscRole::kOpcodeMask, c.mask);
        r.Set<uint8_t>(EscRole::kTesterMeasured, 0);
        r.Set<uint8_t>(EscRole::kResultExpected, 1);
        r.Set<uint8_t>(EscRole::kRxDeviceMask, 2);
        CESCParams params = ParamsWith({{r}});
        const size_t timings = params.sweeps[0].testerSteps.size();
        uint16_t index = 0;
        agent->SplitFlaggedRecords(params, index);
        const std::vector<ESCSweepRecord>& out = params.sweeps[0].records;
        EXPECT_EQ(Intervals(out), c.intervals) << c.interval;
        ASSERT_EQ(out.size(), c.masks.size());
        for (size_t k = 0; k < out.size(); ++k)
            EXPECT_EQ(out[k].U64(EscRole::kOpcodeMask), c.masks[k]) << c.interval << " " << k;
        EXPECT_EQ(params.sweeps[0].testerSteps.size(), timings);
        if (out.size() == 1)
            continue;
        const ESCSweepRecord& tx = out[0];
        const ESCSweepRecord& rx = out[1];
        const bool txEmpty = c.masks[0] == 0;
        EXPECT_EQ(tx.U8(EscRole::kNoOp), txEmpty ? 1 : 0);
        EXPECT_EQ(tx.U8(EscRole::kResultExpected), (c.masks[0] & 0x8000) != 0 ? 1 : 0);
        EXPECT_EQ(tx.U16(EscRole::kRxCalAction), 0xFFFF);
        EXPECT_EQ(tx.U8(EscRole::kRxDeviceMask), 0);
        EXPECT_EQ(rx.U8(EscRole::kTesterMeasured), 1);
        EXPECT_EQ(rx.U16(EscRole::kAuxTx), 255);
        EXPECT_EQ(rx.U8(EscRole::kRxDeviceMask), 2);
        for (unsigned d = 0; d < 8; ++d) {
            EXPECT_EQ(rx.U8(EscRole::PaState(d)), 255);
            EXPECT_EQ(rx.U16(EscRole::TxMeasFlags(d)), 0);
            EXPECT_EQ(rx.U8(EscRole::HdetAvg(d)), 0);
        }
    }
}

TEST_F(RecordUtilitiesTest, RxPathLossDeltasGoToTheDevicesInFirstSeenOrder)
{
    auto rxRecord = [](unsigned device) {
        ESCSweepRecord r = sweeptest::RxMeas(device, 3);  // gain states 0 and 1
        r.bytes[EscRec::kTechnology] = 0;
        r.Set<int16_t>(EscRec::RxOffset(device, 0), 100);
        r.Set<int16_t>(EscRec::RxOffset(device, 1), 200);
        return r;
    };
    struct Case {
        std::vector<double> offsets;
        int16_t device2, device0;
        bool mismatch;
    };
    const Case cases[] = {{{1.5, -0.5}, 15, -5, false}, {{1.0}, 10, 10, true}, {{0.26, 0.0, 9.0}, 2, 0, true}};
    auto agent = std::make_shared<CESCSweepAgent>();
    for (const Case& c : cases) {
        streams.Clear();
        CESCParams params = ParamsWith({{sweeptest::NoOp(), rxRecord(2), rxRecord(0), rxRecord(2)}});
        params.sweepInfos[0].rxOffsetsDb = c.offsets;
        agent->ApplyRxPathLossDeltas(params.sweeps[0], params.sweepInfos[0]);
        const auto& out = params.sweeps[0].records;
        EXPECT_EQ(out[1].Get<int16_t>(EscRec::RxOffset(2, 0)), 100 + c.device2) << c.offsets.size();
        EXPECT_EQ(out[1].Get<int16_t>(EscRec::RxOffset(2, 1)), 200 + c.device2);
        EXPECT_EQ(out[3].Get<int16_t>(EscRec::RxOffset(2, 0)), 100 + c.device2);
        EXPECT_EQ(out[2].Get<int16_t>(EscRec::RxOffset(0, 1)), 200 + c.device0);
        EXPECT_EQ(streams.Debug().find("has been populated with the incorrect number of offsets.") != std::string::npos,
                  c.mismatch);
    }
    CESCParams noRx = ParamsWith({{sweeptest::NoOp(), sweeptest::TxMeas(0, 3)}});
    noRx.sweepInfos[0].rxOffsetsDb = {1.0};
    agent->ApplyRxPathLossDeltas(noRx.sweeps[0], noRx.sweepInfos[0]);
    EXPECT_NE(streams.Debug().find("No Rx Devices for Cal"), std::string::npos);
}

TEST_F(RecordUtilitiesTest, FBRxGainOffsetsAddScaledCopiesPerBandwidthAfterTheLastSelectedRecord)
{
    auto fbrx = [](int16_t gain, uint8_t state, uint8_t bandwidth, bool measured) {
        ESCSweepRecord r = Rec(uint16_t(gain));
        r.Set<uint16_t>(EscRole::TxMeasFlags(1), 0x08);
        r.Set<int16_t>(EscRole::FbrxLinearGain(1), gain);
        r.Set<uint8_t>(EscRole::FbrxGainState(1), state);
        r.Set<uint8_t>(EscRole::FbrxBandwidth(1), bandwidth);
        r.Set<uint8_t>(EscRole::kTesterMeasured, measured ? 1 : 0);
        return r;
    };
    CESCParams params = ParamsWith(
        {{fbrx(1000, 2, 3, true), fbrx(2000, 1, 3, true), fbrx(3000, 2, 4, true), fbrx(4000, 2, 3, true),
          fbrx(5000, 2, 3, false), sweeptest::NoOp(9)}});
    ESCSweepInfo& info = params.sweepInfos[0];
    info.fbrxGainOffsetEnable = 1;
    info.fbrxGainOffsetMode = 2;
    info.fbrxGainOffsetDeltas[7] = {{2, -3.0}};
    info.fbrxGainOffsetDeltas[5] = {{2, 6.0}};  // state 1 absent: 0 dB
    auto agent = std::make_shared<CESCSweepAgent>();
    agent->ApplyFBRxGainOffsetDeltas(params, 0);
    const auto& out = params.sweeps[0].records;
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(Intervals(out), (std::vector<uint16_t>{1000, 2000, 3000, 4000, 1000, 2000, 4000, 1000, 2000, 4000,
                                                      5000, 9}));
    const std::pair<int16_t, uint8_t> expected[] = {{501, 1}, {2000, 1}, {2004, 1}, {1412, 2}, {2000, 2}, {5650, 2}};
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(out[4 + k].Get<int16_t>(EscRole::FbrxLinearGain(1)), expected[k].first) << k;
        EXPECT_EQ(out[4 + k].U8(EscRole::FbrxBandwidth(1)), expected[k].second) << k;
    }
    EXPECT_EQ(params.sweeps[0].testerSteps.size(), 6u);  // the timings stay

    // An unsupported bandwidth inserts nothing.
    params = ParamsWith({{fbrx(1000, 2, 3, true)}});
    params.sweepInfos[0].fbrxGainOffsetEnable = 1;
    params.sweepInfos[0].fbrxGainOffsetMode = 2;
    params.sweepInfos[0].fbrxGainOffsetDeltas[5] = {{2, 1.0}};
    params.sweepInfos[0].fbrxGainOffsetDeltas[6] = {{2, 1.0}};
    const std::string text = Thrown([&] { agent->ApplyFBRxGainOffsetDeltas(params, 0); });
    EXPECT_EQ(text.rfind("FBRx Gain Offset Delta Bandwidth = 6 Not Supported CESCSweepAgent::ApplyFBRxGainOffsetDeltas", 0),
              0u)
        << text;
    EXPECT_EQ(params.sweeps[0].records.size(), 1u);
}
