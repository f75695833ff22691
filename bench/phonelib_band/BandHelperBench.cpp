// Cost of the band operations called from the calibration inner loops, once
// the tables are built.

#include <benchmark/benchmark.h>

#include "phonelib/band/CBandHelper.h"

namespace {

void BM_CalculateULFrequency(benchmark::State& state)
{
    CBandHelper::BuildChannelTables();
    static const int kCases[][2] = {{0, 62}, {100, 9750}, {20000, 18300}, {20006, 21100}, {1577, 636666},
                                    {1500, 390000}, {201, 600}, {1756, 2079165}};
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& c = kCases[i++ % std::size(kCases)];
        benchmark::DoNotOptimize(CBandHelper::CalculateULFrequency(c[0], c[1], false));
    }
}
BENCHMARK(BM_CalculateULFrequency);

void BM_IsValidChannel(benchmark::State& state)
{
    CBandHelper::BuildChannelTables();
    CBandHelper::BuildNR5GRasterTable();
    static const int kCases[][2] = {{20000, 18300}, {101, 12}, {1540, 509202}, {1500, 390000}, {0, 1000},
                                    {20065, 132000}, {4, 300}};
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& c = kCases[i++ % std::size(kCases)];
        benchmark::DoNotOptimize(CBandHelper::IsValidChannel(c[0], c[1]));
    }
}
BENCHMARK(BM_IsValidChannel);

void BM_RFModeToNVMode(benchmark::State& state)
{
    int rfMode = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CBandHelper::RFModeToNVMode(rfMode));
        rfMode = (rfMode + 7) % 170;
    }
}
BENCHMARK(BM_RFModeToNVMode);

} // namespace
