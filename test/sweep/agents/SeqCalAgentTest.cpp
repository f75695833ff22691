// The self-calibration agent base: the queries over segment timings, the
// sweep-index check, the handler kinds per sweep options, the fetch that
// releases the result payloads on failure, and the cached FTM phone handle.
#include <gtest/gtest.h>

#include "AgentTestSupport.h"
#include "rzc/RZCFBRxGainDatahandler.h"
#include "rzc/RZCRxGainDataHandler.h"
#include "sweep/agents/CESCSweepAgentSeqCal.h"

using namespace agent_test;

namespace {

class SeqCalAgentTest : public ::testing::Test {
protected:
    void SetUp() override { SetCallProcessor(nullptr, nullptr); }
    test_support::StreamCapture streams;
};

std::vector<ESCSegmentTiming> Flags(std::initializer_list<int> measured)
{
    std::vector<ESCSegmentTiming> out;
    for (int m : measured)
        out.push_back(Timing(1.0, m != 0));
    return out;
}

size_t ChainLength(const RZCDataHandleMgr& mgr)
{
    size_t n = 0;
    for (std::shared_ptr<RZCDatahandler> h = mgr.Head(); h; h = h->Next())
        ++n;
    return n;
}

} // namespace

TEST_F(SeqCalAgentTest, TimingQueries)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    struct Case {
        std::vector<ESCSegmentTiming> timings;
        size_t first, trailing, gapFrom0, gapFrom2;
    };
    const Case cases[] = {
        {Flags({1, 1, 0, 0, 1}), 0, 0, 2, 2},
        {Flags({0, 1, 0, 0}), 1, 2, 1, 0},  // no measured timing after the gap: 0
        {Flags({1, 0, 0}), 0, 2, 0, 0},
        {Flags({0, 0}), 0, 2, 0, 0},
        {Flags({0, 1, 0, 1, 1}), 1, 0, 1, 1},
        {{}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(agent->GetFirstTesterMeasuredIndex(c.timings), c.first) << c.timings.size();
        EXPECT_EQ(agent->CountTrailingUnmeasured(c.timings), c.trailing) << c.timings.size();
        EXPECT_EQ(agent->CountUnmeasuredAfterFirstRun(c.timings, 0), c.gapFrom0) << c.timings.size();
        EXPECT_EQ(agent->CountUnmeasuredAfterFirstRun(c.timings, 2), c.gapFrom2) << c.timings.size();
    }
    EXPECT_EQ(agent->CountUnmeasuredAfterFirstRun(Flags({1, 0, 1}), 3), 0u);
    // The first measured timing is the last one: nothing for the tester to run.
    EXPECT_EQ(Thrown([&] { agent->GetFirstTesterMeasuredIndex(Flags({0, 0, 1})); }), "No \"TE Action\" specified.");
}

TEST_F(SeqCalAgentTest, SweepIndexBeyondTheListIsRefusedWithTheOperationName)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    CESCParams params = ParamsWith({{sweeptest::NoOp()}, {sweeptest::NoOp()}, {sweeptest::NoOp()}});
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"Handle_Sweep_Results", [&] { agent->Handle_Sweep_Results(params, 3); }},
        {"Alloc_Mem_For_Data_Res", [&] { agent->Alloc_Mem_For_Data_Res(params, 3); }},
        {"Dealloc_Mem_For_Data_Res", [&] { agent->Dealloc_Mem_For_Data_Res(params, 3); }},
        {"Dealloc_Mem_For_Data_Req", [&] { agent->Dealloc_Mem_For_Data_Req(params, 3); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(Thrown(call), std::string("Invalid Sweep Index: 3passed. Maximum allowed Index is: 2"
                                            "CESCSweepAgentSeqCal::") +
                                    name);
    EXPECT_EQ(Thrown([&] { agent->Log_Sweep_Results(params, 0); }), "Implementation Not available");
}

TEST_F(SeqCalAgentTest, ResultHandlersFollowTheSweepOptions)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    ESCSweepParams params;
    params.rxOptions.Enable_FBRx_Gain = 1;
    params.rxOptions.Enable_PRx_Gain = 1;
    agent->RegisterResultHandlers(params);
    ASSERT_EQ(ChainLength(agent->DataHandleMgr()), 2u);
    EXPECT_NE(dynamic_cast<RZCFBRxGainDatahandler*>(agent->DataHandleMgr().Head().get()), nullptr);
    EXPECT_NE(dynamic_cast<RZCRxGainDataHandler*>(agent->DataHandleMgr().Head()->Next().get()), nullptr);

    // The chain is released before each registration.
    params.rxOptions = RZCRxCommonOptions{};
    params.rxOptions.Enable_DRx_Gain = 1;
    agent->RegisterResultHandlers(params);
    ASSERT_EQ(ChainLength(agent->DataHandleMgr()), 1u);
    EXPECT_NE(dynamic_cast<RZCRxGainDataHandler*>(agent->DataHandleMgr().Head().get()), nullptr);
    agent->RegisterResultHandlers(ESCSweepParams{});
    EXPECT_EQ(ChainLength(agent->DataHandleMgr()), 0u);
}

TEST_F(SeqCalAgentTest, FailedFetchReleasesTheResponseBlocksAndRaisesAgain)
{
    CurrentPhone phone;
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    CESCParams params = ParamsWith({{sweeptest::Radio(1, 100), sweeptest::TxMeas(0, 3)}});
    agent->UUT_Cfg_And_Execute_Sweep(params, 0);
    params.sweeps[0].records[1].rxCharRecords = std::make_shared<const std::vector<uint8_t>>(4, 1);
    phone.engine.SetErrorReport(1, 1);
    EXPECT_NE(Thrown([&] { agent->UUT_Fetch_Sweep_Results(params, 0); }).find("for Segment number 1 in sweep 0."),
              std::string::npos);
    EXPECT_FALSE(params.sweeps[0].records[1].rxCharRecords);  // the request payload went with the allocation
    EXPECT_FALSE(params.sweeps[0].records[1].dataResponseBuffers);
}

TEST_F(SeqCalAgentTest, FtmPhoneHandleIsAskedForOnce)
{
    CurrentPhone phone;
    phone.model.SetPhoneMode(1);
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    DLIX_HANDLE first = agent->GetFtmPhoneHandle();
    ASSERT_NE(first, nullptr);
    const int queries = phone.model.ModeQueries();
    EXPECT_GE(queries, 1);
    EXPECT_EQ(agent->GetFtmPhoneHandle(), first);
    EXPECT_EQ(phone.model.ModeQueries(), queries);
}
