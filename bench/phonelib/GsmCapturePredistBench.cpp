// The captured-waveform GSM predistortion on one capture in swapped mode
// (5,500 reference points): de-rotation, alignment, point lists, fits,
// the 128-point tables and their elements.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

#include "phonelib/caldata/GsmCapturePredist.h"
#include "phonelib/caldata/GsmPredistReference.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

namespace {

void SetCaptureSample(GsmPredistCapture& c, size_t array, size_t n, float v)
{
    std::memcpy(reinterpret_cast<uint8_t*>(&c) + array + n * sizeof(float), &v, sizeof v);
}

void BM_GsmCapturePredistSwapped(benchmark::State& state)
{
    TRUX_CalDataManager manager;
    int id = 64000;
    for (int type : {168, 171})
        for (int index : {1, 2})
            manager.RegisterElement(id++, "GSM_PREDIST", 64, 3, 1, type, 10, index);
    manager.RegisterElement(id++, "GSM_REF_POWER", 2, 3, 1, 131, 10, 0);
    manager.RegisterElement(id++, "GSM_LIN_TX_GAIN", 1, 1, 1, 180, 10, 0);

    auto capture = std::make_unique<GsmPredistCapture>();
    std::memset(capture.get(), 0, sizeof(GsmPredistCapture));
    capture->captureCount = 1;
    capture->nvMapping[0] = 1;
    capture->derotationEnd = 12000;
    capture->sampleRate = 4 * 270833;
    capture->burstLength = 5000;
    capture->correlationLength = 4096;
    capture->burstOffset = 2000;
    capture->gain1 = 128;
    capture->gain2 = 4096;
    const size_t aligned = 2000 - 400 + 90;
    for (size_t n = 0; n < 12000; ++n) {
        double x = 40.0;
        if (n >= aligned && n - aligned < gsm_predist_reference::kTableASize) {
            const double t = (gsm_predist_reference::kTableA[n - aligned] - 1300.0) * 13683.0 / 12383.0;
            x = 20.0 * std::log10(t <= 0.0 ? 0.1 : t);
        }
        const double out = x >= 76.0 ? x - 50.0 - 0.05 * (x - 76.0) * (x - 76.0) : x - 50.0;
        SetCaptureSample(*capture, offsetof(GsmPredistCapture, level), n, static_cast<float>(out));
        SetCaptureSample(*capture, offsetof(GsmPredistCapture, phase), n,
                         static_cast<float>((x >= 76.0 ? 0.8 * (x - 76.0) : 0.0) + 0.01 * static_cast<double>(n)));
    }
    auto result = std::make_unique<GsmPredistResultBlock>();
    for (auto _ : state) {
        DEVUD_GSM_Tx_Linear_Process_PreDist_Cal_Results(manager, 10, *capture, *result, false, true);
        benchmark::DoNotOptimize(result.get());
    }
}
BENCHMARK(BM_GsmCapturePredistSwapped)->Unit(benchmark::kMillisecond);

} // namespace
