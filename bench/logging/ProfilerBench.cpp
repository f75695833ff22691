// Start/stop pairs of profiler timestamps with profiling off (the default)
// and on, for a profiled category and for one outside the mask.
#include "logging/CTimeProfiler.h"
#include "logging/streams/MessageCallback.h"

#include <benchmark/benchmark.h>

namespace {

CTimeProfiler& Profiler(bool enabled)
{
    static CTimeProfiler* off = [] {
        CTimeProfiler::Settings s;
        s.enabled = false;
        s.sequenceWindowMask = 0;
        return new CTimeProfiler(s);
    }();
    static CTimeProfiler* on = [] {
        CTimeProfiler::Settings s;
        s.enabled = true;
        s.sequenceWindowMask = 0;
        return new CTimeProfiler(s);
    }();
    return enabled ? *on : *off;
}

void BM_StartStop(benchmark::State& state)
{
    const bool enabled = state.range(0) != 0;
    const uint32_t category = state.range(1) != 0 ? PROFILE_ALG : PROFILE_IEEE488_RD;
    CTimeProfiler& p = Profiler(enabled);
    SetDataLoggerVersion(0);
    p.BeginProfileLog();
    p.BeginTest("bench", "bench");
    int64_t pairs = 0;
    for (auto _ : state) {
        CTimeProfiler::CTimestamp ts("CBench::run", category);
        p.Start(ts);
        p.Stop(ts);
        // Keep the record list of one test node bounded.
        if (++pairs % 10000 == 0) {
            state.PauseTiming();
            p.EndTest();
            p.BeginProfileLog();
            p.BeginTest("bench", "bench");
            state.ResumeTiming();
        }
    }
    p.EndTest();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StartStop)
    ->ArgNames({"enabled", "profiled"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0});

} // namespace
