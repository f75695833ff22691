// A matrix-mode V2 sweep on an emulated MT8820 (a tester without list mode
// that takes matrix-mode sweeps) and the emulated phone on one RF bench: the
// factory chooses the matrix-mode agent, the agent puts the FBRx
// measurements on whole frames, the tester measures every frame's steps
// from the bench and its results land, frame by frame, in the timings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../cleancal/Manager8820TestSupport.h"
#include "AgentTestSupport.h"
#include "SeqCalOnBenchSupport.h"
#include "sweep/CMatrixModeSequence.h"
#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2_MatrixMode.h"
#include "sweep/agents/CreateESCSweepAgent.h"

namespace {
namespace detail_MatrixModeV2OnBenchTest {

using MatrixAgent = seqcal_bench::OnTester<CESCSweepAgentSeqCalConnected_V2_MatrixMode>;

class MatrixModeOnMt8820 : public seqcal_bench::SeqCalOnStation<manager8820_test::Manager8820Fixture> {
protected:
    void StartStation() override { ASSERT_EQ(cleancal_test::ThrownText([&] { Start(10); }), ""); }

    // A type-2000 entry for LTE band 3: FBRx gain on two channels, in two
    // band entries (the second one's first FBRx measurement follows a full
    // radio set-up and is moved onto a frame).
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
        b.common.Channel_List = {19575, 19300};
        b.common.Frequency_List = {1747500, 1720000};
        RZCFBRxGainParams f;
        f.Gain_State_List = {1, 2};
        f.Tx_Power_dBm_List = {10, 0};
        f.PA_State_List = {3, 2};
        f.RGI_List = {50, 40};
        f.Bias_List = {800, 700};
        f.Icq_List = {11, 12};
        f.Number_Of_Captures = 1;
        b.fbrxGainByPath.Insert(ESCLookupKey::Wildcard(), f);
        p.bands.push_back(p.bands[0]);
        return p;
    }
};

} // namespace detail_MatrixModeV2OnBenchTest
} // namespace

using detail_MatrixModeV2OnBenchTest::MatrixAgent;
using detail_MatrixModeV2OnBenchTest::MatrixModeOnMt8820;

TEST_F(MatrixModeOnMt8820, FactoryChoosesTheMatrixAgentsOfTheInitialisedTester)
{
    Manager().TE_Get_Capabilities();
    TE_Capabilities caps;
    Manager().Get_TE_Capabilities(caps);
    ASSERT_EQ(caps.listModeSupport, 0);
    for (const auto& [type, agent] : {std::pair<uint32_t, const char*>{2000, "CESCSweepAgentSeqCalConnected_V2_MatrixMode"},
                                      {1000, "CESCSweepAgentSeqCalConnectedMatrixMode"}}) {
        CESCParams params;
        params.paramBlock.sweeps.resize(1);
        params.paramBlock.sweeps[0].rxOptions.Enable_Sweep_Mode = 1;
        EXPECT_EQ(ESCSweepAgentClassFor(type, &params), agent) << type;
        // Without sweep mode the connected agents serve.
        params.paramBlock.sweeps[0].rxOptions.Enable_Sweep_Mode = 0;
        EXPECT_EQ(ESCSweepAgentClassFor(type, &params).find("MatrixMode"), std::string::npos) << type;
    }
}

TEST_F(MatrixModeOnMt8820, SweepRunsWithFrameAlignedFbrxGapsAndStoresTheTesterPowersPerFrame)
{
    // The phone's LTE transmitter on the bench: PA state 3 at RGI 50 sends
    // 15.5 dBm, PA state 2 at RGI 40 5.5 dBm.
    rfbench::TxModel model;
    model.dbmAtGainZero = -10.0;
    model.dbPerGainIndex = 0.5;
    model.paStateOffsetDb = {{2, 0.5}, {3, 0.5}};
    bench->SetTxModel(0, 0, model);
    auto agent = std::make_shared<MatrixAgent>(Manager(), *link);
    CESCParams params;
    params.paramBlock.rfMode = 10;
    params.paramBlock.sweeps = {Entry()};
    sweep built;
    std::vector<std::string> errors;
    agent->CreateSweepSegmentList(params, built, 0, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(params.sweeps.size(), 1u);
    params.sweepInfos.resize(1);
    sweep& sw = params.sweeps[0];

    // Every FBRx measurement starts a whole number of frame periods after
    // the previous one.
    CMatrixModeSequence probe;
    ASSERT_TRUE(probe.FindPeriod(sw));
    const uint32_t period = uint32_t(probe.framePeriod);
    ASSERT_GT(period, 0u);
    int32_t pos = probe.startPosition;
    for (int32_t next; (next = probe.FindNextMeasurement(sw, pos + 1)) >= 0; pos = next)
        EXPECT_EQ(probe.SumDurations(sw, pos, next) % period, 0u) << next;
    ASSERT_FALSE(sw.keyedTesterSteps.empty());
    const size_t perFrame = period / probe.step;
    const size_t frames = sw.keyedTesterSteps.size();

    for (const char* step : {"Cfg_And_Execute_Measurements", "Wait_For_Sweep_To_Complete", "TE_Fetch_Sweep_Results",
                             "UUT_Fetch_Sweep_Results"}) {
        const std::string s = step;
        const std::string thrown = agent_test::Thrown([&] {
            if (s == "Cfg_And_Execute_Measurements")
                agent->Cfg_And_Execute_Measurements(params, 0);
            else if (s == "Wait_For_Sweep_To_Complete")
                agent->Wait_For_Sweep_To_Complete(params, 0);
            else if (s == "TE_Fetch_Sweep_Results")
                agent->TE_Fetch_Sweep_Results(params, 0);
            else
                agent->UUT_Fetch_Sweep_Results(params, 0);
        });
        ASSERT_EQ(thrown, "no exception") << step;
    }
    // The tester ran one frame per channel: the frame's steps after its
    // first, on every frame's first channel.
    EXPECT_EQ(emulator->StateValue("txrx_armed"), std::to_string(perFrame) + "," + std::to_string(frames));
    EXPECT_EQ(Manager().GetCalSweepChannelChanges(), int32_t(frames) - 1);

    // The measured timings hold what the bench's phone sent in them: the
    // FBRx gain state the tester measures, PA state 3 at RGI 50, 15.5 dBm.
    const std::vector<ESCSegmentTiming>& timings = sw.testerSteps;
    size_t measured = 0;
    for (size_t n = 0; n < timings.size(); ++n) {
        if (timings[n].execute == 0)
            continue;
        ++measured;
        EXPECT_NEAR(timings[n].testerResult, 15.5, 0.05) << n;
    }
    EXPECT_GE(measured, 4u);
    // Every frame's steps after its first hold the tester's values; the
    // first timing of each frame is not measured.
    size_t walk = 0;
    while (walk < timings.size() && timings[walk].execute == 0)
        ++walk;
    ASSERT_GT(walk, 0u);
    --walk;
    for (size_t f = 0; f < frames; ++f)
        for (size_t k = 0; k < perFrame; ++k) {
            const size_t n = walk + f * perFrame + k;
            ASSERT_LT(n, timings.size());
            if (k == 0)
                EXPECT_EQ(timings[n].testerResult, 0.0) << n;
            else
                EXPECT_NEAR(timings[n].testerResult, 15.5, 0.05) << n;
        }
    // Nothing is stored past the last whole frame.
    for (size_t n = walk + frames * perFrame; n < timings.size(); ++n)
        EXPECT_EQ(timings[n].testerResult, 0.0) << n;
}
