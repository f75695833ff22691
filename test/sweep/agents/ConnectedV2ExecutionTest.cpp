// Running connected V2 sweeps: the dispatch by sweep mode, the serial
// rebuild of segments and timings, the downlink-level completion, and the
// phone's configure-and-execute flags against the emulated phone.
#include <gtest/gtest.h>

#include "AgentTestSupport.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "platform/Clock.h"
#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2.h"

using namespace agent_test;

namespace {

// A segment of `us` microseconds with the given first and second activity.
CalSeqSegment Segment(uint16_t us, uint16_t first, uint16_t second, uint8_t results = 0)
{
    CalSeqSegment s;
    CalSeqSegmentHeader_Init(s);
    s.Set<uint16_t>(CalSeq::kInterval, us);
    s.Set<uint16_t>(CalSeq::kBuildType, first);
    s.Set<uint16_t>(CalSeq::kExecType, second);
    uint64_t flags = (first != 0 ? 0x40000u : 0u) | (second != 0 ? 0x80000u : 0u);
    s.Set<uint64_t>(CalSeq::kOpcode, flags);
    s.bytes[CalSeq::kResultsFlag] = results;
    return s;
}

ESCSegmentTiming At(int32_t channel, double level, int32_t id, double ms = 1.0, int32_t offset = 0)
{
    ESCSegmentTiming t = Timing(ms, true);
    t.channel = channel;
    t.downlinkDbm = level;
    t.stepId = id;
    t.cwOffsetKHz = offset;
    return t;
}

CESCParams V2Params(std::vector<CalSeqSegment> segments, std::vector<ESCSegmentTiming> timings,
                    RZCRxCommonOptions options = {})
{
    CESCParams params;
    ESCSweepParams entry;
    entry.sweepType = 2000;
    entry.rxOptions = options;
    params.paramBlock.sweeps.push_back(entry);
    sweep s;
    s.sweepNumber = 2000;
    for (CalSeqSegment& seg : segments)
        s.AppendSegment(seg);
    s.testerSteps = std::move(timings);
    params.sweeps.push_back(std::move(s));
    params.sweepInfos.resize(1);
    return params;
}

// A no-operation segment with its opcode, as the phone takes it.
CalSeqSegment Idle(uint16_t us)
{
    CalSeqSegment s;
    CalSeqSegmentHeader_Init(s);
    s.Set<uint16_t>(CalSeq::kInterval, us);
    s.bytes[CalSeq::kNoOp] = 1;
    DLIX_FTM_GENERATE_RZC_OPCODE(nullptr, &s);
    return s;
}

std::vector<int32_t> Ids(const std::vector<ESCSegmentTiming>& timings)
{
    std::vector<int32_t> out;
    for (const ESCSegmentTiming& t : timings)
        out.push_back(t.stepId);
    return out;
}

class ConnectedV2ExecutionTest : public ::testing::Test {
protected:
    void SetUp() override { SetCallProcessor(nullptr, nullptr); }
    test_support::StreamCapture streams;
};

} // namespace

TEST_F(ConnectedV2ExecutionTest, SerialRebuildGivesEverySegmentOneTiming)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalConnected_V2>();
    std::vector<ESCSegmentTiming> timings;
    for (int32_t k = 0; k < 7; ++k)
        timings.push_back(At(100, -60.0, k));
    CESCParams params = V2Params(
        {
            Segment(1000, 1, 0),  // radio: timing 0
            Segment(3000, 1, 0),  // 3 ms with a 1 ms step: timing 1, two more passed over
            Segment(1000, 9, 0),  // FBRx only: dropped, its timing passed over
            Segment(1000, 2, 9),  // Rx with FBRx: FBRx removed, paired with the timing after the cursor
            Segment(1000, 2, 2),  // two Rx activities: two segments, the second with the last timing again
            Segment(1000, 0, 0),  // after the timings ran out: kept without a timing
        },
        timings);
    params.sweeps[0].testerSteps[6].cwOffsetKHz = 250;
    agent->Build_Serial_Rx_RecordList(params, 0);
    const sweep& s = params.sweeps[0];
    ASSERT_EQ(s.segments.size(), 6u);
    EXPECT_EQ(Ids(s.testerSteps), (std::vector<int32_t>{0, 1, 6, 6, 6}));
    EXPECT_EQ(s.segments[2].Get<uint16_t>(CalSeq::kBuildType), 2);
    EXPECT_EQ(s.segments[2].Get<uint16_t>(CalSeq::kExecType), 0);
    EXPECT_EQ(s.segments[2].Get<uint64_t>(CalSeq::kOpcode) & 0x80000, 0u);
    EXPECT_EQ(s.segments[3].Get<uint16_t>(CalSeq::kBuildType), 0);
    EXPECT_EQ(s.segments[3].Get<uint16_t>(CalSeq::kExecType), 2);
    EXPECT_EQ(s.segments[4].Get<uint16_t>(CalSeq::kBuildType), 2);
    EXPECT_EQ(s.segments[4].Get<uint16_t>(CalSeq::kExecType), 0);
    // Every downlink offset 0 becomes 500 kHz.
    for (const ESCSegmentTiming& t : s.testerSteps)
        EXPECT_EQ(t.cwOffsetKHz, t.stepId == 6 ? 250 : 500) << t.stepId;
}

TEST_F(ConnectedV2ExecutionTest, SerialStepIsKeptWholeAndAnEmptyStepIsRefused)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalConnected_V2>();
    // A first timing of 65.536 ms: the step does not wrap to 0.
    CESCParams longStep = V2Params({Segment(65535, 1, 0), Segment(1000, 1, 0)},
                                   {At(1, -60, 0, 65.536), At(1, -60, 1), At(1, -60, 2)});
    agent->Build_Serial_Rx_RecordList(longStep, 0);
    EXPECT_EQ(Ids(longStep.sweeps[0].testerSteps), (std::vector<int32_t>{0, 1}));

    const std::string empty = "Sweep Record is empty. It would related with RFC setting. Please confirm RFC status."
                              "CESCSweepAgentSeqCalConnected_V2::Build_Serial_Rx_RecordList";
    CESCParams zero = V2Params({Segment(1000, 1, 0)}, {At(1, -60, 0, 0.0)});
    EXPECT_EQ(Thrown([&] { agent->Build_Serial_Rx_RecordList(zero, 0); }), empty);
    CESCParams tiny = V2Params({Segment(1000, 1, 0)}, {At(1, -60, 0, 0.0004)});  // under a microsecond
    EXPECT_EQ(Thrown([&] { agent->Build_Serial_Rx_RecordList(tiny, 0); }), empty);

    CESCParams nothing = V2Params({}, {At(1, -60, 0)});
    agent->Build_Serial_Rx_RecordList(nothing, 0);
    EXPECT_NE(streams.Error().find("Cal Sweep/TE Records Empty."), std::string::npos);
}

TEST_F(ConnectedV2ExecutionTest, UnsetDownlinkLevelsTakeTheLevelOfTheirChannelRun)
{
    auto agent = std::make_shared<CESCSweepAgentSeqCalConnected_V2>();
    CESCParams params = V2Params({}, {At(100, -115, 0), At(100, -115, 1), At(100, -70, 2, 1.0, 30), At(100, -115, 3),
                                      At(200, -115, 4), At(200, -80, 5, 1.0, 40), At(300, -115, 6)});
    agent->FillUnsetDownlinkLevels(params, 0);
    const auto& t = params.sweeps[0].testerSteps;
    // A run's first timing (in the direction of the walk) is never a source:
    // timing 4 finds no level, timing 0 gets its level on the backward walk.
    const double levels[] = {-70, -70, -70, -70, -115, -80, -115};
    const int32_t offsets[] = {30, 30, 30, 30, 0, 40, 0};
    for (size_t k = 0; k < t.size(); ++k) {
        EXPECT_EQ(t[k].downlinkDbm, levels[k]) << k;
        EXPECT_EQ(t[k].cwOffsetKHz, offsets[k]) << k;
    }
}

TEST_F(ConnectedV2ExecutionTest, WithoutSweepModeOrWithDelayedResponseTheWaitsAndFetchesDoNothing)
{
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    auto agent = std::make_shared<CESCSweepAgentSeqCalConnected_V2>();
    RZCRxCommonOptions serial;
    RZCRxCommonOptions delayed;
    delayed.Enable_Sweep_Mode = 1;
    delayed.Enable_Delayed_Response = 1;
    for (const RZCRxCommonOptions& options : {serial, delayed}) {
        CESCParams params = V2Params({Segment(5000, 2, 0, 1)}, {At(1, -60, 0)}, options);
        agent->Wait_For_Sweep_To_Complete(params, 0);
        agent->Wait_For_UE_Sweep_To_Complete(params, 0);
        agent->UUT_Fetch_Sweep_Results(params, 0);
        agent->TE_Fetch_Sweep_Results(params, 0);
        if (options.Enable_Sweep_Mode == 0)
            agent->TE_Execute_Sweep(params, 0);
        EXPECT_EQ(clock.TotalSlept(), 0);
        EXPECT_EQ(params.sweeps[0].testerSteps[0].testerResult, 0.0);
    }
}

TEST_F(ConnectedV2ExecutionTest, PhoneRunsTheWholeSegmentListFlaggedLastUnlessDeInitIsSkipped)
{
    CurrentPhone phone;
    phone.model.SetPhoneMode(1);
    auto agent = std::make_shared<CESCSweepAgentSeqCalConnected_V2>();
    RZCRxCommonOptions options;
    options.Enable_Sweep_Mode = 1;
    struct Case {
        uint8_t skipDeInit;
        bool lastSweep;
        uint8_t flag;
    };
    const Case cases[] = {{0, true, 1}, {1, true, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        options.Skip_DeInit = c.skipDeInit;
        CESCParams params = V2Params({Idle(1000), Idle(1000)}, {At(1, -60, 0)}, options);
        if (!c.lastSweep) {
            params.sweeps.push_back(params.sweeps[0]);
            params.sweepInfos.resize(2);
        }
        const size_t before = phone.engine.Packets().size();
        agent->UUT_Cfg_And_Execute_Sweep(params, 0);
        const auto packets = phone.engine.Packets();
        ASSERT_GT(packets.size(), before);
        EXPECT_EQ(packets.back().sweepListFlag, c.flag) << int(c.skipDeInit) << c.lastSweep;
    }
    phone.engine.SetImmediateStatuses({-1, -1});
    CESCParams params = V2Params({Idle(1000)}, {At(1, -60, 0)}, options);
    EXPECT_EQ(Thrown([&] { agent->UUT_Cfg_And_Execute_Sweep(params, 0); }),
              "DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2 API failed.CESCSweepAgentSeqCalConnected_V2::UUT_Cfg_And_Execute_Sweep");
}
