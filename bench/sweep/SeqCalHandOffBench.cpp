// The self-calibration base handing a finished sequence sweep to its
// handler chains: 2000 segments matched against 500 tester-measured
// timings (one search pass over the timings).
#include <benchmark/benchmark.h>

#include <memory>

#include "sweep/CESCParams.h"
#include "sweep/Sweep.h"
#include "sweep/agents/CESCSweepAgentSeqCal.h"

namespace {

void BM_HandleSweepResults(benchmark::State& state)
{
    CESCParams params;
    sweep s;
    for (int k = 0; k < 2000; ++k) {
        CalSeqSegment segment;
        CalSeqSegmentHeader_Init(segment);
        s.AppendSegment(segment);
    }
    for (int t = 0; t < 500; ++t) {
        ESCSegmentTiming timing;
        timing.execute = 1;
        timing.segmentIndex = t * 4;
        s.testerSteps.push_back(timing);
    }
    params.sweeps.push_back(std::move(s));
    params.sweepInfos.resize(1);
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    ESCSweepParams sweepParams;
    sweepParams.rxOptions.Enable_FBRx_Gain = 1;
    sweepParams.rxOptions.Enable_PRx_Gain = 1;
    agent->RegisterResultHandlers(sweepParams);
    for (auto _ : state)
        agent->Handle_Sweep_Results(params, 0);
    state.SetItemsProcessed(int64_t(state.iterations()) * 2000);
}
BENCHMARK(BM_HandleSweepResults)->Unit(benchmark::kMillisecond);

} // namespace
