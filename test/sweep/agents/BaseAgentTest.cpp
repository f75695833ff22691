// The base sweep agent: its defaults, the waits, and the phone's ESC sweep
// configure-and-execute and result fetch against the emulated phone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AgentTestSupport.h"
#include "platform/Clock.h"
#include "sweep/ESCHelperFunctions.h"
#include "sweep/agents/CESCSweepAgent.h"

using namespace agent_test;

namespace {

// Steady time; every sleep is recorded (and taken, it is short).
class RecordingClock : public platform::IClock {
public:
    int64_t NowMs() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void SleepMs(int64_t ms) override
    {
        sleeps.push_back(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    std::vector<int64_t> sleeps;
};

class BaseAgentTest : public ::testing::Test {
protected:
    void SetUp() override { SetCallProcessor(nullptr, nullptr); }  // a station without a call processor
    void TearDown() override { GetGlobalRepository()->RemoveValue("EscResultFetchAddtionalDelay_ms"); }

    std::shared_ptr<CESCSweepAgent> MakeAgent() { return std::make_shared<CESCSweepAgent>(); }

    test_support::StreamCapture streams;
};

} // namespace

TEST_F(BaseAgentTest, OperationsWithoutAnOverrideWriteTheirDebugLineOrThrow)
{
    auto agent = MakeAgent();
    CESCParams params = ParamsWith({{sweeptest::NoOp()}});
    uint16_t index = 0;
    sweep entry;
    ESCSweepInfo info;
    std::vector<std::string> errors;
    std::vector<ESCSweepParams> prepared;
    const std::pair<const char*, std::function<void()>> debugDefaults[] = {
        {"PrepareSweepParams", [&] { agent->PrepareSweepParams(params, 0, {1}, prepared); }},
        {"PrepareSweepParamsV2", [&] { agent->PrepareSweepParamsV2(params, 0, {1}, prepared); }},
        {"Build_Sweep", [&] { agent->Build_Sweep(params, index); }},
        {"CreateSweepRecordList", [&] { agent->CreateSweepRecordList(params, entry, info, 0, errors); }},
        {"CreateSweepSegmentList", [&] { agent->CreateSweepSegmentList(params, entry, 0, errors); }},
        {"TE_Configure_Sweep", [&] { agent->TE_Configure_Sweep(params, 0); }},
        {"TE_Execute_Sweep", [&] { agent->TE_Execute_Sweep(params, 0); }},
        {"TE_Fetch_Sweep_Results", [&] { agent->TE_Fetch_Sweep_Results(params, 0); }},
        {"Clean_Up", [&] { agent->Clean_Up(params, 0); }},
    };
    for (const auto& [name, call] : debugDefaults) {
        streams.Clear();
        call();
        EXPECT_NE(streams.Debug().find(std::string("Not Implemented Function CESCSweepAgent::") + name + " Line "),
                  std::string::npos)
            << name << ": " << streams.Debug();
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(prepared.empty());

    const std::pair<const char*, std::function<void()>> exceptionDefaults[] = {
        {"Pre_Sweep_Compute", [&] { agent->Pre_Sweep_Compute(params, 0); }},
        {"Handle_Sweep_Results", [&] { agent->Handle_Sweep_Results(params, 0); }},
        {"Log_Sweep_Results", [&] { agent->Log_Sweep_Results(params, 0); }},
    };
    for (const auto& [name, call] : exceptionDefaults) {
        try {
            call();
            ADD_FAILURE() << name << " did not throw";
        } catch (const CApplicationException& e) {
            std::string file;
            int32_t line = -1;
            e.GetSourceLocation(file, line);
            EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
            EXPECT_EQ(e.GetMessageText(), "Implementation Not available");
            EXPECT_EQ(file, std::string("CESCSweepAgent::") + name);
            EXPECT_GT(line, 0);
        }
    }

    EXPECT_EQ(agent->GetAgentName(), "");
    bool registered = true;
    agent->IsSweepRegistered(0, registered);
    EXPECT_FALSE(registered);
    agent->Post_SweepExecution(params, 0);
    EXPECT_EQ(agent->SweepFashionValue(), 0);
}

TEST_F(BaseAgentTest, WaitsFollowTheTesterMeasuredTimings)
{
    struct Case {
        std::vector<ESCSegmentTiming> timings;
        int64_t testerTimeoutMs;
        int64_t phoneWaitMs;
    };
    const Case cases[] = {
        {{}, 10000, 0},
        {{Timing(3.7, false), Timing(2.2, false)}, 10000, 5},  // nothing measured: the phone waits for all
        // The last timing measured: 2.9 ms truncated to 2 before the product.
        {std::vector<ESCSegmentTiming>(10, Timing(2.9, true)), 10020, 0},
        // The last measured timing decides; the trailing unmeasured ones are the phone's.
        {{Timing(1.0, true), Timing(7.5, true), Timing(4.9, false), Timing(3.2, false)}, 10028, 7},
        {{Timing(9.0, false), Timing(1.5, true), Timing(2.0, false)}, 10003, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CESCSweepAgent::TesterWaitTimeoutMs(c.timings), c.testerTimeoutMs) << c.timings.size();
        EXPECT_EQ(CESCSweepAgent::PhoneWaitMs(c.timings), c.phoneWaitMs) << c.timings.size();
    }

    // The phone wait sleeps through the replaceable clock.
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    auto agent = MakeAgent();
    CESCParams params = ParamsWith({{sweeptest::NoOp(), sweeptest::NoOp(), sweeptest::NoOp()}});
    params.sweeps[0].testerSteps = {Timing(5.0, true), Timing(12.7, false), Timing(30.2, false)};
    agent->Wait_For_UE_Sweep_To_Complete(params, 0);
    EXPECT_EQ(clock.TotalSlept(), 42);
    // The station's tester takes the wait (a station without a call processor waits for nothing).
    agent->Wait_For_Sweep_To_Complete(params, 0);
}

TEST_F(BaseAgentTest, AManagerFactoryFailureIsReportedAndTheOperationsThatNeedTheTesterRefuse)
{
    SetCallProcessor("unknown box", "gpib_other");  // a language list the selection cannot serve
    GetGlobalRepository()->SetBool("suppressModalDlg", true, 3);
    auto agent = MakeAgent();
    EXPECT_EQ(agent->LinkManager(), nullptr);
    EXPECT_EQ(agent->MeasurementManager(), nullptr);
    EXPECT_FALSE(streams.Error().empty());

    CESCParams params = ParamsWith({{sweeptest::NoOp()}});
    params.sweeps[0].testerSteps = {Timing(2.0, true)};
    EXPECT_EQ(Thrown([&] { agent->Wait_For_Sweep_To_Complete(params, 0); }),
              "no measurement managerCESCSweepAgent::Wait_For_Sweep_To_Complete");
    // The phone side does not need the tester.
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    agent->Wait_For_UE_Sweep_To_Complete(params, 0);
    GetGlobalRepository()->RemoveValue("suppressModalDlg");
}

TEST_F(BaseAgentTest, PhoneSweepIsFlaggedLastUnlessKeptOpenAndFailuresNameTheCall)
{
    CurrentPhone phone;
    auto agent = MakeAgent();
    CESCParams params = ParamsWith({{sweeptest::Radio(1, 100), sweeptest::TxMeas(0, 3), sweeptest::NoOp()},
                                    {sweeptest::Radio(1, 100), sweeptest::RxMeas(0, 3)}});
    struct Case {
        uint16_t sweep;
        uint8_t keepOpen;
        uint8_t compressed;
        uint8_t lastFlag;
    };
    const Case cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 0}, {1, 0, 1, 1}, {0, 1, 1, 0}};
    for (const Case& c : cases) {
        params.SetKeepOpen(c.keepOpen);
        params.sweepInfos[c.sweep].compressedRequest = c.compressed;
        params.sweepInfos[c.sweep].requestOption = 1;
        const size_t before = phone.engine.Packets().size();
        agent->UUT_Cfg_And_Execute_Sweep(params, c.sweep);
        const auto packets = phone.engine.Packets();
        ASSERT_GT(packets.size(), before) << c.sweep << int(c.keepOpen);
        EXPECT_EQ(packets.back().sweepListFlag, c.lastFlag) << c.sweep << int(c.keepOpen);
        EXPECT_EQ(packets.back().command, c.compressed ? 635 : 608);
        params.sweepInfos[c.sweep].compressedRequest = 0;
    }

    phone.engine.SetImmediateStatuses({-1, -1});
    EXPECT_EQ(Thrown([&] { agent->UUT_Cfg_And_Execute_Sweep(params, 0); }),
              "DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP API failed.CESCSweepAgent::UUT_Cfg_And_Execute_Sweep");
    params.sweepInfos[0].compressedRequest = 1;
    EXPECT_EQ(Thrown([&] { agent->UUT_Cfg_And_Execute_Sweep(params, 0); }),
              "DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED API failed.CESCSweepAgent::UUT_Cfg_And_Execute_Sweep");
}

TEST_F(BaseAgentTest, FetchWritesThePhoneResultsIntoTheRecordsAndReportsSegmentErrors)
{
    CurrentPhone phone;
    phone.engine.SetBandResults(1, {10, 1001, 500, 2000, 300});
    auto agent = MakeAgent();
    CESCParams params = ParamsWith({{sweeptest::Radio(1, 100), sweeptest::TxMeas(0, 3), sweeptest::RxMeas(1, 3)}});
    params.sweepInfos[0].finalFetchDelayUs = 2500;
    RecordingClock clock;
    platform::ScopedClock scoped(clock);

    agent->UUT_Cfg_And_Execute_Sweep(params, 0);
    agent->UUT_Fetch_Sweep_Results(params, 0);
    const std::vector<ESCSweepRecord>& records = params.sweeps[0].records;
    EXPECT_EQ(records[1].U16(EscRec::TxMeasRes(0)), phone.engine.Hdet(1, 1));
    EXPECT_EQ(records[2].Get<int16_t>(EscRec::RxOffset(1, 0)), phone.engine.RxOffset(1, 2, 1, 0));
    ASSERT_FALSE(clock.sleeps.empty());
    EXPECT_EQ(clock.sleeps.front(), 2 + 10);  // the last sweep: the final delay in ms, plus 10 ms

    // A per-segment error word names its lowest bit, the segment and the sweep.
    GetGlobalRepository()->SetInt("EscResultFetchAddtionalDelay_ms", 5, 3);
    params.sweeps.push_back(params.sweeps[0]);
    params.sweepInfos.push_back(params.sweepInfos[0]);
    agent->UUT_Cfg_And_Execute_Sweep(params, 0);
    phone.engine.SetErrorReport(0x6, 2);
    clock.sleeps.clear();
    EXPECT_EQ(Thrown([&] { agent->UUT_Fetch_Sweep_Results(params, 0); }),
              "Error Code from DLIX_FTM_GET_ESC_SWEEP_RESULTS API = " + ESC_SegmentErrorText(2) +
                  " for Segment number 2 in sweep 0.CESCSweepAgent::UUT_Fetch_Sweep_Results");
    ASSERT_FALSE(clock.sleeps.empty());
    EXPECT_EQ(clock.sleeps.front(), 5 + 10);  // not the last sweep: no final delay
}

TEST_F(BaseAgentTest, FetchWithoutExpectedResultsAsksNothingButStillCorrectsTheRecords)
{
    CurrentPhone phone;
    auto agent = MakeAgent();
    ESCSweepRecord rx = sweeptest::RxMeas(2, 3);
    rx.bytes[EscRec::kExpectResults] = 0;
    rx.Set<int16_t>(EscRec::RxOffset(2, 0), 100);
    CESCParams params = ParamsWith({{sweeptest::NoOp(), rx}});
    params.sweepInfos[0].rxOffsetsDb = {1.5, -0.5};  // two offsets for one Rx device
    agent->UUT_Fetch_Sweep_Results(params, 0);
    EXPECT_NE(streams.Debug().find("No Results from phone expected for current sweep."), std::string::npos);
    EXPECT_EQ(phone.engine.ResultRequests(), 0);
    // The Rx offsets ran (the count mismatch is said); a record that expects
    // no result keeps its values.
    EXPECT_NE(streams.Debug().find("incorrect number of offsets.Number of offsets in parameters:2. Expected :1"),
              std::string::npos);
    EXPECT_EQ(params.sweeps[0].records[1].Get<int16_t>(EscRec::RxOffset(2, 0)), 100);
}
