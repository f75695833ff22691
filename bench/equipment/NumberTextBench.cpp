// Formatting of command parameters: every number every driver sends.
#include <benchmark/benchmark.h>

#include <vector>

#include "equipment/NumberText.h"

namespace {

void BM_ToStringDouble(benchmark::State& state)
{
    // Levels, frequencies in Hz and MHz, attenuations, tiny and huge values,
    // negative zero: the mix the drivers format.
    const std::vector<double> values = {-23.5, 1950.0,  1.95e9,   10.5,  0.001,     -0.0,     3.1415926535e10,
                                        1e-5,  100.0,   1.0 / 3, -2.25, 98765.4321, 2500000.0, 4.2};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToStringDouble(values[i]));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_ToStringDouble);

} // namespace
