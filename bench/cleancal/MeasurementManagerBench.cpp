// Step-matrix composition at the phone's limits (16 channels, 19 steps) and
// the gain lookup over a 256-point power table.
#include <benchmark/benchmark.h>

#include <map>

#include "cleancal/PowerTableLookup.h"
#include "cleancal/StubMeasurementManagers.h"

namespace {

const StubManagerTexts kBenchTexts = {"BenchManager", "", "", "", "", ""};

class BenchManager : public StubMeasurementManager {
public:
    BenchManager() : StubMeasurementManager(kBenchTexts) {}
};

void BM_ComposeRxTxVsFreqMatrix(benchmark::State& state) {
    BenchManager manager;
    CTE_RxTx_Vs_Freq_Cfg_Params tester;
    CUUT_RxTx_Vs_Freq_Cfg_Params phone;
    for (int c = 0; c < 16; ++c) {
        tester.Channel_List.push_back(9612 + 25 * c);
        phone.Channel_List.push_back(9612 + 25 * c);
    }
    for (int s = 0; s < 19; ++s) {
        tester.DL_Level_List.push_back(-60.0 - (s / 4) * 10.0);
        tester.UL_Level_List.push_back(20.0 - s);
        phone.Rx_Action_List.push_back(s % 2 ? 255 : 1);
        phone.Rx_AGC_List.push_back(100 + s);
        phone.Tx_PDM_List.push_back(200 - 5 * s);
        phone.PA_Range_List.push_back(s < 10 ? 0 : 1);
        phone.HDET_Action_List.push_back(1);
    }
    phone.Rx_Power_Mode_List = {0};
    for (auto _ : state) {
        CTE_RxTx_Vs_Freq_Cfg_Params t = tester;
        CUUT_RxTx_Vs_Freq_Cfg_Params u = phone;
        manager.Compose_RxTx_Vs_Freq_Matrix(t, u, false);
        benchmark::DoNotOptimize(u.Tx_PDM_List.data());
    }
}
BENCHMARK(BM_ComposeRxTxVsFreqMatrix);

void BM_PowerTableLookup256(benchmark::State& state) {
    std::map<double, int32_t> table;
    for (int i = 0; i < 256; ++i) table[-40.0 + i * 0.25] = i;
    double target = -39.9;
    for (auto _ : state) {
        int32_t pdm = 0;
        PowerTable_LookupGain(table, target, pdm, 0, 255);
        benchmark::DoNotOptimize(pdm);
        target = target > 23.0 ? -39.9 : target + 0.37;
    }
}
BENCHMARK(BM_PowerTableLookup256);

}  // namespace
