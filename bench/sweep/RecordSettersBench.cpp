// Filling a 2000-record sweep: each record reset, then its radio, Tx,
// FBRx and Rx sections written by the section setters.
#include <benchmark/benchmark.h>

#include <vector>

#include "sweep/ESCRecordSetters.h"

namespace {

void BM_FillSweepWithSetters(benchmark::State& state)
{
    const size_t n = size_t(state.range(0));
    std::vector<ESCSweepRecord> records(n);
    const uint16_t gains[4] = {0, 1, 2, 3};
    for (auto _ : state) {
        for (size_t k = 0; k < n; ++k) {
            ESCSweepRecord& r = records[k];
            ESC_ResetSweepRecord(&r);
            ESC_SetSweepRecordRadioConfig(r, 0, 0, 10, 3, 1, 2, 0, 0, 3, 10, 10, 50, 0, 0, 1, 18300 + uint32_t(k % 50),
                                          1000, 0, 0);
            ESC_SetSweepRecordTxConfig(r, uint8_t(k % 4), uint8_t(k % 80), 800, 0, 0, 60, 0, 0, 20.0, 0, 2, 0, 1, 5,
                                       0, 63, 1, 1, 0, 0, 0, 0, 0, 0, 0);
            ESC_SetSweepRecordFBRxMeas(r, 1, 0, 0, 2, 0, 0, 0, 0);
            ESC_SetSweepRecordRxConfig(r, 2, 1, 0, uint16_t(-500), 0, gains, 4, 0);
        }
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_FillSweepWithSetters)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
