// Calibration data manager computations: the Rx ICI algorithm on one
// capture, and the CDMA and WCDMA Tx linearizer NV of a four-slot sweep.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <vector>

#include "phonelib/caldata/RxIciRecord.h"
#include "phonelib/caldata/RxIciSignal.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"

namespace {

using txlin_record::Put;

std::vector<uint8_t> IciCapture()
{
    std::vector<IciComplex> r(kIciReferenceLength);
    IciReferenceFrame(r.data());
    std::vector<uint8_t> record(rx_ici_record::kSize, 0);
    for (size_t k = 0; k < kIciCaptureLength; ++k) {
        // The reference 4000 samples on, through a short channel.
        const IciComplex v = 40.0 * (r[k + 4000] + IciComplex(0.3, -0.2) * r[k + 3999]);
        record[2 * k] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(v.real())));
        record[2 * k + 1] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(v.imag())));
    }
    Put<int32_t>(record.data(), rx_ici_record::kTapCount, 16);
    return record;
}

void BM_RxIciAlgorithm(benchmark::State& state)
{
    const std::vector<uint8_t> input = IciCapture();
    TRUX_CalDataManager manager;
    for (auto _ : state) {
        std::vector<uint8_t> record = input;
        manager.Rx_ICI_Calibration_Algorithm(record.data());
        benchmark::DoNotOptimize(record.data());
    }
}
BENCHMARK(BM_RxIciAlgorithm)->Unit(benchmark::kMillisecond);

// Four slots of 200 measurements each, one of them with HDET readings.
std::vector<uint8_t> TxLinSweep()
{
    namespace f = txlin_record::lin;
    std::vector<uint8_t> record(f::kSize, 0);
    for (size_t slot = 0; slot < 4; ++slot) {
        for (size_t j = 0; j < 200; ++j) {
            const double power = 40.0 - 0.5 * static_cast<double>(j) - 5.0 * static_cast<double>(slot);
            Put<double>(record.data(), txlin_record::kPower + 8 * (slot * 512 + j), power);
            Put<uint16_t>(record.data(), txlin_record::kPdm + 2 * (slot * 512 + j), static_cast<uint16_t>(500 - 2 * j));
            if (slot == 0)
                Put<uint16_t>(record.data(), f::kHdet + 2 * j, static_cast<uint16_t>(250 - j));
        }
        Put<uint16_t>(record.data(), f::kCounts + 2 * slot, 200);
        Put<uint16_t>(record.data(), f::kGainStates + 2 * slot, static_cast<uint16_t>(slot));
    }
    Put<uint32_t>(record.data(), f::kSlotCount, 4);
    record[f::kHdetFlag] = 1;
    Put<double>(record.data(), f::kHdetOffsetPower, 10.0);
    Put<double>(record.data(), f::kHdetSpanPower, 25.0);
    return record;
}

void RunTxLin(benchmark::State& state, int nvModeId)
{
    const std::vector<uint8_t> sweep = TxLinSweep();
    std::vector<uint8_t> results(txlin_record::lin_nv::kSize);
    TRUX_CalDataManager manager;
    for (int gainState = 0; gainState < 4; ++gainState)
        if (!manager.HasElementSpec(nvModeId, 1, gainState))
            manager.RegisterElement(60001 + gainState, "BENCH_TX_LIN_MASTER", 37, 1, 1, 1, nvModeId, gainState);
    if (!manager.HasElementSpec(nvModeId, 7, 0))
        manager.RegisterElement(60007, "BENCH_EXP_HDET_VS_AGC", 16, 1, 1, 7, nvModeId, 0);
    manager.RegisterElement(60013, "BENCH_HDET_OFF", 1, 0, 1, 13, nvModeId, 0);
    manager.RegisterElement(60014, "BENCH_HDET_SPN", 1, 0, 1, 14, nvModeId, 0);
    for (auto _ : state) {
        manager.CDMA_Tx_LinCal_Results(nvModeId, sweep.data(), results.data(), true);
        benchmark::DoNotOptimize(results.data());
    }
}

void BM_CdmaTxLinearizerNv(benchmark::State& state)
{
    RunTxLin(state, 5);
}
BENCHMARK(BM_CdmaTxLinearizerNv);

void BM_WcdmaTxLinearizerNv(benchmark::State& state)
{
    RunTxLin(state, 9);
}
BENCHMARK(BM_WcdmaTxLinearizerNv);

} // namespace
