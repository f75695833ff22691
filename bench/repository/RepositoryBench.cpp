// Repository access costs: typed reads of own values, reads that fall back
// to a cached shared-memory chunk, misses, and shared writes.
#include "repository/CGlobalRepositoryV1_0.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_GetIntOwnValue(benchmark::State& state)
{
    CGlobalRepositoryV1_0 repo;
    repo.SetInt("Call_Processor1_Output_0_CalPathNumber", 4, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(repo.GetInt("Call_Processor1_Output_0_CalPathNumber"));
}
BENCHMARK(BM_GetIntOwnValue);

void BM_GetIntSharedCachedChunk(benchmark::State& state)
{
    CGlobalRepositoryV1_0 repo;
    repo.SetSharedInt("Bench_Shared_Index", 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(repo.GetInt("Bench_Shared_Index"));
}
BENCHMARK(BM_GetIntSharedCachedChunk);

void BM_GetIntWithDefaultMissing(benchmark::State& state)
{
    CGlobalRepositoryV1_0 repo;
    for (auto _ : state)
        benchmark::DoNotOptimize(repo.GetInt("Bench_Never_Set", 7));
}
BENCHMARK(BM_GetIntWithDefaultMissing);

// The same call (GetInt with a default) for a present and for a missing key,
// timed side by side in batches; miss_per_hit is the ratio of the two.
void BM_GetIntWithDefaultMissVersusHit(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 200;
    CGlobalRepositoryV1_0 repo;
    repo.SetInt("Call_Processor1_Output_0_CalPathNumber", 4, 3);
    Clock::duration hits{}, misses{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(repo.GetInt("Call_Processor1_Output_0_CalPathNumber", 7));
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(repo.GetInt("Bench_Never_Set", 7));
        const auto t2 = Clock::now();
        hits += t1 - t0;
        misses += t2 - t1;
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["hit_ns"] = std::chrono::duration<double, std::nano>(hits).count() / calls;
    state.counters["miss_ns"] = std::chrono::duration<double, std::nano>(misses).count() / calls;
    state.counters["miss_per_hit"] = hits.count() > 0 ? static_cast<double>(misses.count()) / static_cast<double>(hits.count()) : 0.0;
}
BENCHMARK(BM_GetIntWithDefaultMissVersusHit);

void BM_SetSharedString(benchmark::State& state)
{
    CGlobalRepositoryV1_0 repo;
    const std::string value(static_cast<std::size_t>(state.range(0)), 'v');
    for (auto _ : state)
        repo.SetSharedString("Bench_Shared_Text", value);
}
BENCHMARK(BM_SetSharedString)->Arg(8)->Arg(2500);

} // namespace
