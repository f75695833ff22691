// Interpolating a calibrated band's FBRx gain results to the channels of a
// common-cal band: 16 calibrated channels, 8 gain states, 4 FBRx modes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "rzc/FbrxGainResultsRepository.h"

namespace {

std::vector<FbrxModeResults> CalibratedModes()
{
    std::vector<FbrxModeResults> modes;
    for (uint8_t m = 1; m <= 4; ++m) {
        FbrxModeResults mode{m, {}};
        for (uint32_t c = 0; c < 16; ++c) {
            FbrxChannelResults ch;
            ch.channel = 1920000 + 4000 * c;
            for (uint16_t g = 0; g < 8; ++g) {
                FbrxGainStateResult s;
                s.gainState = g;
                s.fbrxMode = m;
                s.nominalTxPower = int32_t(230 - 30 * g + c);
                s.expectedPathGain = -120 - int32_t(c);
                s.measuredFbrxGain = uint16_t(12000 + 100 * g + c);
                s.referenceTxPower = int16_t(200 - 10 * g);
                s.measuredTxPower = 23.0 - 3.0 * g + 0.01 * c;
                s.dcI = int16_t(-50 + g);
                s.dcQ = int16_t(40 - g);
                ch.gainStates.push_back(s);
            }
            mode.channels.push_back(ch);
        }
        modes.push_back(mode);
    }
    return modes;
}

// Every mode interpolated to 16 target frequencies between and beside the
// calibrated channels.
void BM_InterpolateCommonCalBand(benchmark::State& state)
{
    const std::vector<FbrxModeResults> modes = CalibratedModes();
    for (auto _ : state) {
        for (const FbrxModeResults& mode : modes)
            for (uint32_t t = 0; t < 16; ++t)
                benchmark::DoNotOptimize(
                    FbrxGainResultsRepository::InterpolateFbrxChannelResults(mode.channels, 1921000 + 4000 * t, 1));
    }
    state.SetItemsProcessed(state.iterations() * 4 * 16);
}
BENCHMARK(BM_InterpolateCommonCalBand);

} // namespace
