// Repository access costs: typed reads of own values, reads that fall back
// to a cached shared-memory chunk, misses, and shared writes.
#include "repository/CGlobalRepositoryV1_0.h"

#include <benchmark/benchmark.h>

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

void BM_SetSharedString(benchmark::State& state)
{
    CGlobalRepositoryV1_0 repo;
    const std::string value(static_cast<std::size_t>(state.range(0)), 'v');
    for (auto _ : state)
        repo.SetSharedString("Bench_Shared_Text", value);
}
BENCHMARK(BM_SetSharedString)->Arg(8)->Arg(2500);

} // namespace
