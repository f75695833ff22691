// Building a 2000-segment segment-mode sweep (1000 XO build and polling
// pairs, each with its pooled payload blocks) and moving it into a sweep.
#include <benchmark/benchmark.h>

#include <utility>

#include "sweep/CSequenceBuilderXOCal.h"

namespace {

void BM_Build2000SegmentSweep(benchmark::State& state)
{
    ESCSweepParams params;
    params.bands.resize(1);
    params.bands[0].common.Meas_Seg_Duration_us = 1000;
    params.bands[0].xoCal.Poll_Interval_us = {2000};
    CSequenceBuilderXOCal builder;
    std::vector<std::string> errors;
    for (auto _ : state) {
        SweepContext ctx;
        ctx.segmentKind = 6;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.channelIndex = 0;
        ctx.builderIndex = 0;
        sweep local;
        for (int k = 0; k < 1000; ++k)
            builder.AppendSegments(ctx, params, local, errors);
        sweep target;
        target.segments = std::move(local.segments);
        benchmark::DoNotOptimize(target.segments.data());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Build2000SegmentSweep)->Unit(benchmark::kMillisecond);

} // namespace
