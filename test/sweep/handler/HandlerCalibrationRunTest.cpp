// A small calibration run through the light handler in the calibration
// algorithm's order against the emulated phone and ZSCPI tester on one
// bench: a linearizer sweep measured by the tester, a frequency-compensation
// sweep over three channels whose RGIs come from the linearizer's measured
// powers, and a self-calibration sweep handed to its (recording) agent; and
// the same frequency-compensation sweep split into Tx and Rx sweeps on a
// tester that cannot measure both in one sweep.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HandlerBench.h"
#include "sweep/agents/CESCSweepAgent.h"

using handler_test::HandlerOnBench;
using handler_test::Step;
using handler_test::TxStep;

namespace {
namespace detail_HandlerCalibrationRunTest {

// A self-calibration agent that records the steps it was given.
class RecordingSelfCalAgent : public CESCSweepAgent {
public:
    void Build_Sweep(CESCParams&, uint16_t& i) override { calls.push_back("Build " + std::to_string(i)); }
    void Cfg_And_Execute_Measurements(CESCParams&, uint16_t i) override
    {
        calls.push_back("Cfg " + std::to_string(i));
    }
    void Wait_For_Sweep_To_Complete(CESCParams&, uint16_t i) override
    {
        calls.push_back("WaitTE " + std::to_string(i));
    }
    void TE_Fetch_Sweep_Results(CESCParams&, uint16_t i) override
    {
        calls.push_back("FetchTE " + std::to_string(i));
    }
    void Wait_For_UE_Sweep_To_Complete(CESCParams&, uint16_t i) override
    {
        calls.push_back("WaitUE " + std::to_string(i));
    }
    void UUT_Fetch_Sweep_Results(CESCParams&, uint16_t i) override
    {
        calls.push_back("FetchUE " + std::to_string(i));
    }
    std::vector<std::string> calls;
};

constexpr uint16_t kLinearizerParam = 0;
constexpr uint16_t kFreqCompParam = 1;
const std::vector<uint32_t> kChannels = {19300, 19575, 19850};

// PA state 2 at RGIs 20..40 and PA state 3 at 40..60 in steps of 2: rising
// powers, each segment's expected level the bench's power.
template <class Bench>
void AddLinearizer(CESCParams& params, Bench&& benchDbm)
{
    std::vector<Step> steps;
    for (uint8_t pa : {uint8_t(2), uint8_t(3)})
        for (int rgi = pa == 2 ? 20 : 40; rgi <= (pa == 2 ? 40 : 60); rgi += 2)
            steps.push_back(TxStep(pa, uint8_t(rgi), true, handler_test::kChannel, handler_test::kLengthUs,
                                   benchDbm(pa, rgi)));
    ESCSweepInfo info = handler_test::TxInfo();
    info.groups.Compute.ParamIndex = kLinearizerParam;
    info.groups.Compute.PreSweepComputeList = {0};
    info.groups.Compute.ComputeFromSweepList = {0};
    handler_test::Append(params, 1, steps, info);
}

// The frequency-compensation sweep: per channel a PA state 3 step at
// 20.3 dBm and a PA state 2 step at 6.9 dBm, their RGIs computed (code 3)
// from the linearizer's parameter index.
void AddFreqComp(CESCParams& params, uint8_t measRx)
{
    std::vector<Step> steps;
    for (uint32_t channel : kChannels) {
        steps.push_back(TxStep(3, 0, true, channel, handler_test::kLengthUs, 20.3));
        steps.push_back(TxStep(2, 0, true, channel, handler_test::kLengthUs, 6.9));
    }
    for (Step& s : steps)
        s.record.Set<uint16_t>(EscRec::kTxLevelKey, 4);
    ESCSweepInfo info = handler_test::TxInfo();
    info.MeasRx = measRx;
    info.groups.Compute.ParamIndex = kFreqCompParam;
    info.groups.Compute.PreSweepComputeList = {3};
    info.groups.Compute.ComputeFromSweepList = {kLinearizerParam};
    ESCTxFCompParams& f = info.groups.TxFComp;
    f.TxChannelList = kChannels;
    f.PaStateList = {3, 2};
    f.PowerList = {20.3, 6.9};
    f.RgiList = {0, 0};
    f.UseRgiPwrList = {0, 0};
    f.UseBiasList = {1, 1};
    f.BiasList = {800, 800};
    f.PaQuiescentCurrentList = {60, 60};
    f.PurposeList = {4, 4};
    f.AptFreqcompOffsetList = {0.0, 0.0};
    info.MeasStepsPerChannel.assign(2, 0.0);
    handler_test::Append(params, 4, steps, info);
}

uint8_t RgiOf(const ESCSweepRecord& r) { return r.U8(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kRgi); }
uint8_t PaOf(const ESCSweepRecord& r) { return r.U8(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kPaState); }

} // namespace detail_HandlerCalibrationRunTest
} // namespace

namespace dcr = detail_HandlerCalibrationRunTest;

TEST_F(HandlerOnBench, CalibrationRunInTheAlgorithmsOrder)
{
    CESCParams params;
    params.txDevice = 0;
    params.technology = 10;
    dcr::AddLinearizer(params, [&](int pa, int rgi) { return BenchDbm(pa, rgi); });
    dcr::AddFreqComp(params, 0);
    handler_test::Append(params, 2001, {TxStep(2, 30, false)}, handler_test::TxInfo());
    auto selfCal = std::make_shared<dcr::RecordingSelfCalAgent>();
    params.sweeps[2].agent = selfCal;

    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    ASSERT_EQ(params.sweeps.size(), 3u);
    for (uint16_t i = 0; i < params.sweeps.size(); ++i) {
        SCOPED_TRACE("sweep " + std::to_string(i));
        ASSERT_EQ(agent_test::Thrown([&] { handler->PreSweepCompute(params, i); }), "no exception");
        bench->ReportSweep({});
        if (i == 1) {
            // The tester measures the linearizer; the phone's states tell
            // what the frequency-compensation sweep sent.
            ASSERT_EQ(agent_test::Thrown([&] { handler->UUT_Cfg_And_Execute_Sweep(params, i); }), "no exception");
        } else {
            ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, i); }), "no exception");
        }
        ASSERT_EQ(agent_test::Thrown([&] { handler->PostSweepCompute(params, i); }), "no exception");
        if (i == 1) {
            // Every channel's PA state 3 and 2 steps reach their targets on
            // the bench within half a linearizer step (1 dB).
            size_t steps = 0;
            for (const ESCSweepRecord& r : params.sweeps[1].records) {
                if (r.U8(EscRec::kResultsValid) != 1)
                    continue;
                const double target = dcr::PaOf(r) == 3 ? 20.3 : 6.9;
                EXPECT_NEAR(BenchDbm(dcr::PaOf(r), dcr::RgiOf(r)), target, 0.5) << int(dcr::RgiOf(r));
                ++steps;
            }
            EXPECT_EQ(steps, 6u);
            // The phone ran those RGIs.
            std::vector<int> sentRgis;
            for (const rfbench::TxState& s : bench->SweepStates())
                if (s.txOn && (s.paState == 2 || s.paState == 3))
                    sentRgis.push_back(s.gainIndex);
            EXPECT_NE(std::find(sentRgis.begin(), sentRgis.end(), 52), sentRgis.end());  // 20 dBm at PA state 3
            EXPECT_NE(std::find(sentRgis.begin(), sentRgis.end(), 30), sentRgis.end());  // 6.5 dBm at PA state 2
        }
    }
    // The linearizer's measured powers are the bench's.
    size_t measured = 0;
    for (const ESCSweepRecord& r : params.sweeps[0].records)
        if (r.U8(EscRec::kResultsValid) == 1) {
            EXPECT_NEAR(ESC_GetMeasuredTxPowerDb10(r) / 10.0, BenchDbm(dcr::PaOf(r), dcr::RgiOf(r)), 0.15);
            ++measured;
        }
    EXPECT_EQ(measured, 22u);
    EXPECT_EQ(selfCal->calls, (std::vector<std::string>{"Build 2", "Cfg 2", "WaitTE 2", "FetchTE 2", "WaitUE 2",
                                                        "FetchUE 2"}));
}

TEST_F(HandlerOnBench, TesterWithoutTxRxSweepsRunsTheSplitSweeps)
{
    TE_Capabilities caps = handler->TesterCapabilities();
    caps.featureFlags1to4[0] = 0;  // no Tx and Rx in one sweep
    handler->SetTesterCapabilities(caps);
    CESCParams params;
    params.technology = 10;
    dcr::AddLinearizer(params, [&](int pa, int rgi) { return BenchDbm(pa, rgi); });
    dcr::AddFreqComp(params, 1);
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    // One Tx sweep per channel, then the Rx sweeps.
    std::vector<uint16_t> types;
    for (const sweep& s : params.sweeps)
        types.push_back(s.sweepNumber);
    ASSERT_GE(types.size(), 1u + 3u);
    EXPECT_EQ(types[0], 1);
    for (size_t k = 1; k <= 3; ++k)
        EXPECT_EQ(types[k], 12) << k;
    for (size_t k = 4; k < types.size(); ++k)
        EXPECT_NE(types[k], 12) << k;
    for (uint16_t i = 0; i < params.sweeps.size(); ++i) {
        SCOPED_TRACE("sweep " + std::to_string(i));
        ASSERT_EQ(agent_test::Thrown([&] { handler->PreSweepCompute(params, i); }), "no exception");
        if (params.sweeps[i].sweepNumber == 13) {
            // Rx sweeps of the split run serially.
            ASSERT_EQ(agent_test::Thrown([&] { handler->Cfg_And_Execute_Measurements(params, i); }), "no exception");
            continue;
        }
        if (params.sweeps[i].sweepNumber == 12) {
            ASSERT_EQ(agent_test::Thrown([&] { handler->UUT_Cfg_And_Execute_Sweep(params, i); }), "no exception");
            continue;
        }
        ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, i); }), "no exception");
    }
}
