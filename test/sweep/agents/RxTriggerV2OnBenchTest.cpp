// The Rx trigger connected agent run on one RF bench with both emulators:
// the phone decodes the whole segment list (radio set-up, trigger, multi-Rx
// gain builds, data exchange, tear-down), the emulated ZSCPI tester starts
// its Rx list 100 ms after the phone's trigger segment (on a manual clock),
// and the trigger result the phone answers reaches the result handler log.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../cleancal/ZscpiManagerTestSupport.h"
#include "AgentTestSupport.h"
#include "base/CDataSetCollection.h"
#include "phone_emulator/RzcResultSections.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DataOpcodePayload.h"
#include "platform/Clock.h"
#include "rfbench/RxTriggerBench.h"
#include "rfbench/SweepBench.h"
#include "SeqCalOnBenchSupport.h"
#include "support/RfPathTablesFixture.h"
#include "sweep/agents/CESCSweepAgentSeqCalRxTriggerConnected_V2.h"

namespace {
namespace detail_RxTriggerV2OnBenchTest {

using TriggerTesterAgent = seqcal_bench::OnTester<CESCSweepAgentSeqCalRxTriggerConnected_V2>;

class RxTriggerV2OnBench : public seqcal_bench::SeqCalOnBench {
protected:
    // A type-2000 entry for LTE band 3: Rx trigger and Rx gain on one channel.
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
        o.Radio_Setup_Version = 1;
        p.bands.resize(1);
        RZCSweepParamBlock& b = p.bands[0];
        b.band = 3;
        b.common.Meas_Seg_Duration_us = 1000;
        b.common.bandwidthType = 3;
        b.common.Channel_List = {19575};
        b.common.Frequency_List = {1747500};
        b.rxTrigger.Trigger_DL_Level_dBm = -50.0;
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
        r.Frequency_List = b.common.Frequency_List;
        r.Gain_States = {0, 1};
        r.DL_Powers = {-60, -50};
        r.Gain_Limit_Max = {10, 11};
        r.Gain_Limit_Min = {-10, -11};
        r.Num_Gain_States_Per_Segment = 2;
        b.rxGain = r;
        return p;
    }
};

} // namespace detail_RxTriggerV2OnBenchTest
} // namespace

using detail_RxTriggerV2OnBenchTest::RxTriggerV2OnBench;
using detail_RxTriggerV2OnBenchTest::TriggerTesterAgent;

TEST_F(RxTriggerV2OnBench, TesterStartsAfterTheTriggerAndTheTriggerResultReachesTheLog)
{
    // The phone answers the data exchange with the trigger the bench sees at -50 dBm.
    phone->engine.SetResultSections({emu::RxTriggerSection(
        [this] { return std::vector<emu::RxTriggerEntry>{rfbench::RxTriggerFromBench(*bench, 1842.5, -50.0, 9)}; },
        [](const emu::SweepEngine::Segment& s, unsigned) { return s.dataAction == DATA_ACT_CAL_FLAGS; })});
    platform::ManualClock clock(1000000);
    platform::ScopedClock scoped(clock);
    int64_t phoneStartMs = -1;
    phone->engine.SetSweepListener([&](const std::vector<emu::SweepEngine::Segment>&) { phoneStartMs = platform::NowMs(); });

    auto agent = std::make_shared<TriggerTesterAgent>(Manager(), *link);
    CESCParams params;
    params.paramBlock.rfMode = 10;
    params.paramBlock.sweeps = {Entry()};
    sweep built;
    std::vector<std::string> errors;
    agent->CreateSweepSegmentList(params, built, 0, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(params.sweeps.size(), 1u);
    params.sweepInfos.resize(1);
    const sweep& s = params.sweeps[0];
    int64_t untilTriggerUs = 0;
    bool trigger = false;
    for (const CalSeqSegment& g : s.segments) {
        if (!trigger)
            untilTriggerUs += g.Get<uint16_t>(CalSeq::kInterval);
        trigger = trigger || g.Get<uint16_t>(CalSeq::kBuildType) == 13;
    }
    ASSERT_TRUE(trigger);

    emulator->ClearLog();
    agent->Cfg_And_Execute_Measurements(params, 0);
    // Every segment reached the phone and decoded, the Rx gain builds with
    // their elements.
    for (const auto& p : phone->engine.Packets())
        EXPECT_TRUE(p.decodeOk);
    const auto decoded = phone->engine.Segments();
    ASSERT_EQ(decoded.size(), s.segments.size());
    unsigned gainBuilds = 0;
    for (const auto& d : decoded)
        if (d.seqBuildType == 2) {
            ++gainBuilds;
            EXPECT_FALSE(d.buildElements.empty());
        }
    EXPECT_GT(gainBuilds, 0u);

    // The tester's Rx list starts 100 ms after the phone reached its trigger segment.
    ASSERT_GE(phoneStartMs, 0);
    int64_t testerStartMs = -1;
    for (const auto& [ms, command] : emulator->TimedCommandLog())
        if (command == "ZNTV:SOURce:LIST:INITiate")
            testerStartMs = ms;
    ASSERT_GE(testerStartMs, 0);
    EXPECT_EQ(testerStartMs - phoneStartMs, (untilTriggerUs + 100000) / 1000);

    agent->Wait_For_Sweep_To_Complete(params, 0);
    agent->TE_Fetch_Sweep_Results(params, 0);
    EXPECT_EQ(agent_test::Thrown([&] { agent->UUT_Fetch_Sweep_Results(params, 0); }), "no exception");
    agent->Handle_Sweep_Results(params, 0);
    CDataSetCollectionList log;
    uint16_t index = 0;
    agent->Log_Sweep_Results(log, params, index);
    std::vector<std::string> names;
    for (const auto& c : log.Collections())
        names.push_back(c->GetName());
    EXPECT_NE(std::find(names.begin(), names.end(), " PARAMETERS: Rx Trigger Information"), names.end());
}
