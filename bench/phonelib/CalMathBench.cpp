// Spline smoothing of a 512-point curve, coarse/fine alignment of one
// 5,500-sample capture, and the tagged encoding of 10,000 records.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "phonelib/caldata/PredistortionAnalysis.h"
#include "phonelib/caldata/SplineSmoothing.h"
#include "phonelib/ftm/TaggedMessageWriter.h"

namespace {

void BM_SplineSmoothing512(benchmark::State& state)
{
    std::vector<float> x, y;
    for (int i = 0; i < 512; ++i) {
        x.push_back(static_cast<float>(i));
        y.push_back(static_cast<float>(30.0 * std::tanh(i / 200.0) + 0.2 * std::sin(i * 2.1)));
    }
    std::vector<float> out;
    for (auto _ : state) {
        SmoothCurve({x, y, &out, 1.0f, 0});
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SplineSmoothing512);

void BM_AlignCapture5500(benchmark::State& state)
{
    std::vector<float> reference, measured(5500, 0.0f);
    for (int i = 0; i < 5500; ++i)
        reference.push_back(static_cast<float>(100.0 + 40.0 * std::sin(i * 0.031) + 25.0 * std::sin(i * 0.173)));
    for (int i = 23; i < 5500; ++i)
        measured[static_cast<size_t>(i)] = reference[static_cast<size_t>(i - 23)];
    for (auto _ : state) {
        const int lag = EstimateCoarseDelay(measured.data(), reference.data(), 5500, 32768);
        benchmark::DoNotOptimize(SelectFineDelay(measured.data() + lag, reference.data(), 5500 - lag));
    }
}
BENCHMARK(BM_AlignCapture5500);

void BM_TaggedRecords10000(benchmark::State& state)
{
    for (auto _ : state) {
        TaggedMessageWriter w;
        w.WriteMessage(
            66,
            [](TaggedMessageWriter& m, const void*) {
                return m.WriteRecordArray(1, 10000, [](TaggedMessageWriter& r, size_t i) {
                    r.WriteUint16(1, static_cast<uint16_t>(i));
                    r.WriteSint16(2, static_cast<int16_t>(-static_cast<int>(i % 300)));
                    return r.WriteUint32(3, static_cast<uint32_t>(i * 977));
                });
            },
            nullptr);
        benchmark::DoNotOptimize(w.Bytes().data());
    }
}
BENCHMARK(BM_TaggedRecords10000);

} // namespace
