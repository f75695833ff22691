// WinFormat against plain snprintf for the conversions the system writes most.
#include "platform/WinFormat.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

namespace {

void BM_WinFormat_e(benchmark::State& state)
{
    double v = 1.2345678e-7;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::WinFormat("%e", v));
        v += 1e-12;
    }
}
BENCHMARK(BM_WinFormat_e);

void BM_WinFormat_g(benchmark::State& state)
{
    double v = 1.95e9;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::WinFormat("%g", v));
        v += 1.0;
    }
}
BENCHMARK(BM_WinFormat_g);

void BM_WinFormat_Line(benchmark::State& state)
{
    double v = -42.125;
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::WinFormat("Freq %I64d Hz: %12.4e dBm, limit %g (%s)", n++, v, 1e-5, "PASS"));
    }
}
BENCHMARK(BM_WinFormat_Line);

void BM_WinFormatDouble_g(benchmark::State& state)
{
    double v = 0.000123;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::WinFormatDouble("%g", v));
        v += 1e-9;
    }
}
BENCHMARK(BM_WinFormatDouble_g);

void BM_snprintf_e(benchmark::State& state)
{
    double v = 1.2345678e-7;
    char buf[64];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%e", v);
        benchmark::DoNotOptimize(buf);
        v += 1e-12;
    }
}
BENCHMARK(BM_snprintf_e);

void BM_snprintf_g(benchmark::State& state)
{
    double v = 1.95e9;
    char buf[64];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%g", v);
        benchmark::DoNotOptimize(buf);
        v += 1.0;
    }
}
BENCHMARK(BM_snprintf_g);

} // namespace
