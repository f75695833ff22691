// The run steps of the handler that need no tester: the waits by sweep
// type on the replaceable clock, the light handler's hand-over of a sweep's
// steps to its agent, and the Tx/HDET record merge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../agents/AgentTestSupport.h"
#include "platform/Clock.h"
#include "sweep/ESCHelperFunctions.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/CESCSweepAgent.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace {
namespace detail_HandlerRunTest {

// An agent that records which of its steps the handler called.
class RecordingAgent : public CESCSweepAgent {
public:
    void Build_Sweep(CESCParams&, uint16_t& i) override { calls.push_back("Build_Sweep " + std::to_string(i)); }
    void TE_Fetch_Sweep_Results(CESCParams&, uint16_t i) override { calls.push_back("TE_Fetch " + std::to_string(i)); }
    void Wait_For_Sweep_To_Complete(CESCParams&, uint16_t i) override
    {
        calls.push_back("Wait_TE " + std::to_string(i));
    }
    void Wait_For_UE_Sweep_To_Complete(CESCParams&, uint16_t i) override
    {
        calls.push_back("Wait_UE " + std::to_string(i));
    }
    void UUT_Fetch_Sweep_Results(CESCParams&, uint16_t i) override
    {
        calls.push_back("UUT_Fetch " + std::to_string(i));
    }
    void Cfg_And_Execute_Measurements(CESCParams&, uint16_t i) override
    {
        calls.push_back("Cfg " + std::to_string(i));
    }
    std::vector<std::string> calls;
};

// The light handler without tester managers; the base steps it would run
// are recorded instead of reaching a tester.
class BaseRecordingHandler : public CESCMeasHandlerLite {
public:
    BaseRecordingHandler() : CESCMeasHandlerLite(nullptr, nullptr) {}
    void Serial_ESC_Rx_Measurements(CESCParams&, uint16_t i) override
    {
        calls.push_back("Serial_ESC_Rx " + std::to_string(i));
    }
    void TE_Configure_Sweep(CESCParams&, uint16_t i) override { calls.push_back("TE_Configure " + std::to_string(i)); }
    void TE_Execute_Sweep(CESCParams&, uint16_t i) override { calls.push_back("TE_Execute " + std::to_string(i)); }
    void UUT_Cfg_And_Execute_Sweep(CESCParams&, uint16_t i) override
    {
        calls.push_back("UUT_Cfg " + std::to_string(i));
    }
    std::vector<std::string> calls;
};

ESCSweepRecord Record(uint16_t lengthUs)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscRec::kInterval, lengthUs);
    return r;
}

CESCParams OneSweep(uint16_t type, size_t records, uint16_t lengthUs, uint8_t testerAction, uint8_t ueAction)
{
    CESCParams params;
    sweep s;
    s.sweepNumber = type;
    s.records.assign(records, Record(lengthUs));
    s.testerSteps.assign(records, agent_test::Timing(lengthUs / 1000.0, false));
    params.sweeps.push_back(s);
    ESCSweepInfo info;
    info.testerActionByAgent = testerAction;
    info.ueActionByAgent = ueAction;
    params.sweepInfos.push_back(info);
    return params;
}

} // namespace detail_HandlerRunTest
} // namespace

using detail_HandlerRunTest::BaseRecordingHandler;
using detail_HandlerRunTest::OneSweep;
using detail_HandlerRunTest::RecordingAgent;

TEST(HandlerRun, TesterWaitByTypeUsesIntegerDivisions)
{
    struct Case {
        uint16_t type;
        size_t records;
        uint16_t lengthUs;
        int32_t internalCalUs;
        uint16_t swp2LengthUs;
        uint8_t stg;
        int64_t sleptMs;
    };
    const Case cases[] = {
        {101, 3, 1000, 12999, 0, 0, 12 + 50},       // internal-cal duration / 1000 + 50
        {109, 3, 1000, 999, 0, 0, 0 + 50},
        {6, 7, 1000, 0, 1500, 0, 7 * 1500 / 1000 + 100},  // 10 + 100
        {107, 3, 1000, 0, 333, 0, 0 + 100},
        {16, 5, 1999, 0, 0, 0, 5 * 1999 / 1000 + 100},    // 9 + 100
        {112, 4, 2500, 0, 0, 1, 3 * 2500 / 1000 + 100},   // (N - 1) x L1
        {112, 0, 2500, 0, 0, 1, 0},                       // no records: no wait
        {9, 4, 1000, 0, 0, 0, 0},
        {13, 4, 1000, 0, 0, 0, 0},
        {15, 4, 1000, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        platform::ManualClock clock;
        platform::ScopedClock scoped(clock);
        CESCParams params = OneSweep(c.type, c.records, c.lengthUs, 1, 1);
        params.sweepInfos[0].TxIntCal.InternalCalDuration = c.internalCalUs;
        params.sweepInfos[0].XptSwp2SegmentLength = c.swp2LengthUs;
        params.sweepInfos[0].SignalSourceSTG = c.stg;
        CESCMeasHandler handler(nullptr, nullptr);
        handler.Wait_For_Sweep_To_Complete(params, 0);
        EXPECT_EQ(clock.TotalSlept(), c.sleptMs) << c.type << " with " << c.records << " records";
    }
}

TEST(HandlerRun, TesterWaitOfOtherTypesIsTheTestersAndNothingWithoutActions)
{
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    CESCMeasHandler handler(nullptr, nullptr);
    // Both actions 0: nothing is waited and no tester is asked.
    CESCParams idle = OneSweep(1, 3, 1000, 0, 0);
    EXPECT_EQ(agent_test::Thrown([&] { handler.Wait_For_Sweep_To_Complete(idle, 0); }), "no exception");
    EXPECT_EQ(clock.TotalSlept(), 0);
    // A linearizer sweep (and type 112 without the signal-source flag)
    // waits through the tester, which this handler does not have.
    for (uint16_t type : {uint16_t(1), uint16_t(112)}) {
        CESCParams params = OneSweep(type, 3, 1000, 1, 1);
        EXPECT_EQ(agent_test::Thrown([&] { handler.Wait_For_Sweep_To_Complete(params, 0); }),
                  "no measurement manager CESCMeasHandler::Wait_For_Sweep_To_Complete")
            << type;
    }
}

TEST(HandlerRun, PhoneWaitCoversTheTrailingUnmeasuredSegments)
{
    struct Case {
        uint16_t type;
        std::vector<std::pair<double, bool>> segments;  // duration ms, tester-measured
        uint8_t testerAction;
        int64_t sleptMs;
    };
    const Case cases[] = {
        {1, {{2.5, false}, {3.9, true}, {1.7, false}, {2.2, false}}, 1, 1 + 2},
        {1, {{2.5, false}, {3.9, false}, {1.0, true}}, 1, 0},
        {1, {{2.5, false}, {3.9, false}, {1.7, false}}, 1, 2 + 3 + 1},  // none measured: all, no margin
        {9, {{2.5, false}, {3.9, true}, {1.7, false}}, 1, 2 + 3 + 1 + 100},
        {15, {{2.5, true}}, 1, 2 + 100},
        {112, {{2.5, false}, {3.9, false}}, 0, 0},
        {112, {{2.5, false}, {3.9, false}}, 1, 2 + 3},
    };
    for (const Case& c : cases) {
        platform::ManualClock clock;
        platform::ScopedClock scoped(clock);
        CESCParams params = OneSweep(c.type, c.segments.size(), 1000, c.testerAction, 1);
        for (size_t k = 0; k < c.segments.size(); ++k)
            params.sweeps[0].testerSteps[k] = agent_test::Timing(c.segments[k].first, c.segments[k].second);
        CESCMeasHandler handler(nullptr, nullptr);
        handler.Wait_For_UE_Sweep_To_Complete(params, 0);
        EXPECT_EQ(clock.TotalSlept(), c.sleptMs) << c.type;
    }
}

TEST(HandlerRun, LightHandlerHandsTheStepsToTheSweepsAgent)
{
    struct Case {
        uint8_t testerAction;
        uint8_t ueAction;
        std::vector<std::string> agentCalls;
        std::vector<std::string> handlerCalls;
    };
    const Case cases[] = {
        {1, 0, {"Cfg 0", "Wait_TE 0", "TE_Fetch 0", "Wait_UE 0", "UUT_Fetch 0"}, {}},
        {0, 1, {"Cfg 0", "Wait_TE 0", "TE_Fetch 0", "Wait_UE 0", "UUT_Fetch 0"}, {}},
        // Action 2: the base configure-and-execute, the agent's waits and fetches.
        {2, 0, {"Wait_TE 0", "TE_Fetch 0", "Wait_UE 0", "UUT_Fetch 0"}, {"TE_Configure 0", "TE_Execute 0", "UUT_Cfg 0"}},
        // No action: the serial Rx path measures; nothing is waited or fetched.
        {0, 0, {}, {"Serial_ESC_Rx 0"}},
    };
    for (const Case& c : cases) {
        CESCParams params = OneSweep(2001, 2, 1000, c.testerAction, c.ueAction);
        auto agent = std::make_shared<RecordingAgent>();
        params.sweeps[0].agent = agent;
        BaseRecordingHandler handler;
        handler.Cfg_And_Execute_Measurements(params, 0);
        handler.Wait_For_Sweep_To_Complete(params, 0);
        handler.TE_Fetch_Sweep_Results(params, 0);
        handler.Wait_For_UE_Sweep_To_Complete(params, 0);
        handler.UUT_Fetch_Sweep_Results(params, 0);
        EXPECT_EQ(agent->calls, c.agentCalls) << int(c.testerAction) << "/" << int(c.ueAction);
        EXPECT_EQ(handler.calls, c.handlerCalls) << int(c.testerAction) << "/" << int(c.ueAction);
    }
}

TEST(HandlerRun, TypeSixteenStartsOnlyThePhoneAndTheBaseStartsTheTesterFirst)
{
    for (uint16_t type : {uint16_t(16), uint16_t(1)}) {
        CESCParams params = OneSweep(type, 2, 1000, 1, 1);
        BaseRecordingHandler handler;
        handler.Cfg_And_Execute_Measurements(params, 0);
        const std::vector<std::string> expected =
            type == 16 ? std::vector<std::string>{"UUT_Cfg 0"}
                       : std::vector<std::string>{"TE_Configure 0", "TE_Execute 0", "UUT_Cfg 0"};
        EXPECT_EQ(handler.calls, expected) << type;
    }
}

TEST(HandlerRun, BadSweepIndexIsReported)
{
    CESCParams params = OneSweep(1, 2, 1000, 1, 1);
    BaseRecordingHandler handler;
    EXPECT_EQ(agent_test::Thrown([&] { handler.Wait_For_UE_Sweep_To_Complete(params, 1); }), "Invalid Sweep Index 1");
    EXPECT_EQ(agent_test::Thrown([&] { handler.Cfg_And_Execute_Measurements(params, 3); }), "Invalid Sweep Index 3");
}

TEST(HandlerRun, HdetRecordsTakeTheTxSettingsOfTheRecordBefore)
{
    using namespace EscRec::TxOv;
    auto txRecord = [](uint8_t device, uint8_t pa, uint8_t rgi, uint32_t bias, uint32_t iq, uint32_t env,
                       uint32_t icq, uint16_t measFlags) {
        ESCSweepRecord r;
        ESC_ResetSweepRecord(&r);
        r.Set<uint8_t>(EscRec::kMasterDevice, device);
        const size_t e = EscRec::TxOverrideEntry(device);
        r.Set<uint8_t>(e + kPaState, pa);
        r.Set<uint8_t>(e + kRgi, rgi);
        r.Set<uint32_t>(e + kPaBias, bias);
        r.Set<uint8_t>(e + kIqGainType, 7);
        r.Set<uint32_t>(e + kIqGain, iq);
        r.Set<uint32_t>(e + kEnvScale, env);
        r.Set<uint32_t>(e + kPaCurrent, icq);
        r.Set<uint16_t>(EscRec::TxMeasEntry(device) + EscRec::TxMeas::kAction, measFlags);
        return r;
    };
    std::vector<ESCSweepRecord> records = {
        txRecord(1, 3, 50, 800, 11, 12, 60, 0x1),  // first record with HDET: unchanged
        txRecord(1, 2, 40, 700, 21, 22, 50, 0),
        txRecord(1, 255, 0, 0, 0, 0, 0, 0x1),  // HDET
        txRecord(1, 255, 0, 0, 0, 0, 0, 0x2),  // low-power HDET, from the merged record before
        txRecord(1, 1, 30, 600, 31, 32, 40, 0x4),  // another measurement: unchanged
    };
    CESCMeasHandler handler(nullptr, nullptr);
    handler.Merge_Tx_And_HDET_Segments(records);
    const size_t e = EscRec::TxOverrideEntry(1);
    struct Want {
        uint8_t pa, rgi;
        uint32_t bias, iq, env, icq;
    };
    const Want want[] = {{3, 50, 800, 11, 12, 60}, {2, 40, 700, 21, 22, 50}, {2, 40, 700, 21, 22, 50},
                         {2, 40, 700, 21, 22, 50}, {1, 30, 600, 31, 32, 40}};
    for (size_t k = 0; k < records.size(); ++k) {
        const ESCSweepRecord& r = records[k];
        EXPECT_EQ(r.U8(e + kPaState), want[k].pa) << k;
        EXPECT_EQ(r.U8(e + kRgi), want[k].rgi) << k;
        EXPECT_EQ(r.U32(e + kPaBias), want[k].bias) << k;
        EXPECT_EQ(r.U32(e + kIqGain), want[k].iq) << k;
        EXPECT_EQ(r.U32(e + kEnvScale), want[k].env) << k;
        EXPECT_EQ(r.U32(e + kPaCurrent), want[k].icq) << k;
        EXPECT_EQ(r.U8(e + kIqGainType), 7) << k;  // value-type codes stay
    }
}

namespace {
namespace detail_HandlerRunTest {

// A handler without a tester that keeps its debug lines.
class DebugHandler : public CESCMeasHandler {
public:
    DebugHandler() : CESCMeasHandler(nullptr, nullptr) {}
    void WriteDebug(const std::string& text) override { debug.push_back(text); }
    std::vector<std::string> debug;
};

} // namespace detail_HandlerRunTest
} // namespace

TEST(HandlerRun, SweepsWithoutTesterWorkSayWhyOnTheDebugStream)
{
    struct Case {
        uint16_t type;
        uint8_t stg;
        std::vector<std::string> lines;
    };
    const std::string rsb = ESC_SweepTypeName(112);
    const std::string xpt2 = ESC_SweepTypeName(6);
    const Case cases[] = {
        {112, 1,
         {"TE_Configure_Sweep:Signal Source is STG: No Box configure is  needed for Sweep Index 0: " + rsb,
          "TE_Execute_Sweep: Signal Source is STG: No Box Sweep Execute needed for Sweep Index 0: " + rsb,
          "TE_Fetch_Sweep_Results:Signal Source is STG: No Box Results needed for Sweep Index 0: " + rsb}},
        {6, 0,
         {"No Box Sweep Execute needed for Sweep Index 0: " + xpt2,
          "No measurements from box for Sweep Index 0: " + xpt2}},
    };
    for (const Case& c : cases) {
        CESCParams params = OneSweep(c.type, 2, 1000, 1, 1);
        params.sweepInfos[0].SignalSourceSTG = c.stg;
        detail_HandlerRunTest::DebugHandler handler;
        EXPECT_EQ(agent_test::Thrown([&] {
                      handler.TE_Configure_Sweep(params, 0);
                      handler.TE_Execute_Sweep(params, 0);
                      handler.TE_Fetch_Sweep_Results(params, 0);
                  }),
                  "no exception")
            << c.type;
        EXPECT_EQ(handler.debug, c.lines) << c.type;
    }
}
