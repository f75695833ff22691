// Frequency-compensation RGIs end to end on the simulated RF bench: a
// linearizer sweep measured by the emulated tester from the emulated
// phone, the RGIs of the frequency-compensation steps computed from its
// measured powers, and the frequency-compensation sweep run with them: the
// bench delivers the target powers within half a linearizer step.
#include <cmath>

#include "HandlerBench.h"
#include "phonelib/ftm/EscSegmentPacker.h"

using handler_test::HandlerOnBench;
using handler_test::Step;
using handler_test::TxStep;

namespace {
namespace detail_ComputeOnBenchTest {

constexpr uint8_t kPa = 2;

// Linearizer points of PA state 2 every 2 RGIs (1 dB apart on the bench).
template <class Bench>
std::vector<Step> Linearizer(Bench&& benchDbm)
{
    std::vector<Step> steps;
    for (uint8_t rgi = 20; rgi <= 60; rgi += 2)
        steps.push_back(
            TxStep(kPa, rgi, true, handler_test::kChannel, handler_test::kLengthUs, benchDbm(kPa, rgi)));
    return steps;
}

} // namespace detail_ComputeOnBenchTest
} // namespace

TEST_F(HandlerOnBench, FrequencyCompensationRgisFromTheLinearizerDeliverTheTargetPowers)
{
    using namespace detail_ComputeOnBenchTest;
    auto benchDbm = [&](int pa, int rgi) { return BenchDbm(pa, rgi); };
    CESCParams params;
    params.rfMode = uint8_t(handler_test::Band3RfMode());
    handler_test::Append(params, 1, Linearizer(benchDbm), handler_test::TxInfo());
    params.sweepInfos[0].groups.Compute.ParamIndex = 0;
    ASSERT_EQ(agent_test::Thrown([&] { handler->Build_Sweep(params); }), "no exception");
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 0); }), "no exception");

    // The frequency-compensation sweep: on three channels two steps of PA
    // state 2 given as powers; its RGIs are placeholders until computed.
    const std::vector<uint32_t> channels = {19300, 19575, 19850};
    const std::vector<double> targets = {4.3, 12.0};
    std::vector<Step> steps;
    for (uint32_t channel : channels)
        for (double target : targets)
            steps.push_back(TxStep(kPa, 0, true, channel, handler_test::kLengthUs, target));
    ESCSweepInfo info = handler_test::TxInfo();
    info.RetuneWaitTime = 0;
    info.groups.TxFComp.TxChannelList = channels;
    info.groups.Compute.ParamIndex = 1;
    info.groups.Compute.PreSweepComputeList = {3};
    info.groups.Compute.ComputeFromSweepList = {0};
    auto& fcomp = info.groups.TxFComp;
    fcomp.PaStateList = {kPa, kPa};
    fcomp.PowerList = targets;
    fcomp.RgiList = {0, 0};
    fcomp.UseRgiPwrList = {0, 0};
    fcomp.UseBiasList = {0, 0};
    fcomp.BiasList = {0, 0};
    fcomp.PaQuiescentCurrentList = {0, 0};
    fcomp.PurposeList = {4, 4};
    fcomp.AptFreqcompOffsetList = {0.0, 0.0};
    info.MeasStepsPerChannel = {0.0, 0.0};
    handler_test::Append(params, 4, steps, info);

    ASSERT_EQ(agent_test::Thrown([&] { handler->PreSweepCompute(params, 1); }), "no exception");
    sweep& s = params.sweeps[1];
    for (ESCSweepRecord& r : s.records)
        GenerateEscOpcode(&r);
    ASSERT_EQ(agent_test::Thrown([&] { RunSweep(params, 1); }), "no exception");
    ASSERT_EQ(s.records.size(), channels.size() * targets.size());
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        const double target = targets[k % targets.size()];
        const double measured = ESC_GetMeasuredTxPowerDb10(r) / 10.0;
        // Half a linearizer step plus the tester's tenth-of-a-dB truncation.
        EXPECT_NEAR(measured, target, 0.5 + 0.15) << "record " << k << " RGI " << int(r.U8(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kRgi));
        // The APT sweep took each step's bias from the linearizer at its power.
        EXPECT_EQ(r.U32(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kPaBias), 800u) << k;
    }
    // 12.0 dBm lies between 11.5 (RGI 40) and 12.5 (RGI 42): the lower wins.
    EXPECT_EQ(s.records[1].U8(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kRgi), 40);
}
