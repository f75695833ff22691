// The Tx NV step of an ESC run on a 2,000-record linearizer sweep (8 PA
// states x 250 RGIs, HDET on the highest PA state): gathering the records,
// the HDET settings and the container, with a phone library that accepts the
// records without generating (the library's own generation is benchmarked
// with the calibration data manager).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "sweep/CESCParams.h"
#include "sweep/alg/CESCAlg.h"

namespace esc_tx_nv_bench {

class AcceptingHandler final : public IESCSweepHandler {
public:
    void Init_Sweep(int32_t, int32_t) override {}
    bool IsRfModeUnsupported(int32_t) override { return false; }
    void Build_Sweep(CESCParams&) override {}
    void PreSweepCompute(CESCParams&, uint16_t) override {}
    void Cfg_And_Execute_Measurements(CESCParams&, uint16_t) override {}
    void Wait_For_Sweep_To_Complete(CESCParams&, uint16_t) override {}
    void TE_Fetch_Sweep_Results(CESCParams&, uint16_t) override {}
    void Wait_For_UE_Sweep_To_Complete(CESCParams&, uint16_t) override {}
    void UUT_Fetch_Sweep_Results(CESCParams&, uint16_t) override {}
    void PostSweepCompute(CESCParams&, uint16_t) override {}
    uint8_t GetSweepFlag() override { return 0; }
    void Log_Rx_Offset_Char_Data(sweep&, ESCSweepInfo&) override {}
};

class AcceptingStation final : public IESCStation {
public:
    void SetCalibrationState(uint8_t, int32_t, int32_t) override {}
    void ExecuteEscSweep(std::vector<ESCSweepRecord>&, uint8_t, uint8_t) override {}
    bool SwitchPath(int32_t, const std::vector<std::pair<bool, int>>&, int32_t) override { return false; }
    void SetPathSwitched(bool) override {}
    void SetRxPath(int32_t, int32_t, bool) override {}
    DLIX_HANDLE PhoneHandle() override { return nullptr; }
    void SaveFBRxDebugCaptures(const std::string&) override {}
};

class AcceptingLibrary final : public IESCNvLibrary {
public:
    uint64_t seen = 0;
    bool Take(uint16_t count, const ESCSweepRecord* records)
    {
        seen += count + (records != nullptr ? records[count - 1].Get<uint8_t>(453) : 0);
        return true;
    }
    bool GenerateTxNV(DLIX_HANDLE, uint16_t, uint16_t, uint16_t count, int32_t, int32_t, const uint8_t*, uint8_t*,
                      uint8_t*, const ESCSweepRecord* records, uint8_t*, bool) override
    {
        return Take(count, records);
    }
    bool GenerateTxNV_V2(DLIX_HANDLE, uint16_t, uint16_t, uint16_t count, int32_t, int32_t, const uint8_t*, uint8_t*,
                         uint8_t*, const ESCSweepRecord* records, uint8_t*, bool) override
    {
        return Take(count, records);
    }
    bool GenerateTxAndProtoCalNV(DLIX_HANDLE, uint16_t, uint16_t, uint16_t count, int32_t, int32_t, const uint8_t*,
                                 uint8_t*, uint8_t*, const ESCSweepRecord* records, const ProtoCalTables*, uint8_t*,
                                 bool) override
    {
        return Take(count, records);
    }
    bool GenerateRxNV(DLIX_HANDLE, uint16_t, uint16_t, int32_t, uint16_t, const ESCSweepRecord*, uint8_t*, uint16_t*,
                      bool) override
    {
        return true;
    }
    bool GenerateRxNVWithChainMap(DLIX_HANDLE, uint16_t, uint16_t, uint16_t, int32_t, uint16_t, const ESCSweepRecord*,
                                  uint8_t*, uint16_t*, bool) override
    {
        return true;
    }
    bool EnhGenerateRxNV(DLIX_HANDLE, uint16_t, uint16_t, int32_t, uint16_t, const ESCSweepRecord*, uint8_t*, uint8_t*,
                         uint16_t*, bool) override
    {
        return true;
    }
    bool GenerateUnifiedRxNV(DLIX_HANDLE, uint16_t, uint8_t, int32_t, const uint16_t*, const uint16_t*, uint16_t,
                             const ESCSweepRecord*, uint16_t*, bool) override
    {
        return true;
    }
    bool GenerateFBRxGainFreqNV(DLIX_HANDLE, uint16_t, uint16_t, int32_t, int32_t, const uint32_t*, const uint8_t*,
                                uint8_t*, bool) override
    {
        return true;
    }
    bool GenerateConsolidatedRxNV(DLIX_HANDLE, uint16_t, const ESCSweepRecord*, int32_t, RxNvContainer*,
                                  const RxNVGenParameter*, bool) override
    {
        return true;
    }
};

CESCParams LinearizerRun()
{
    CESCParams p;
    p.name = "bench";
    p.paramBlock.run.Device = 0;
    p.paramBlock.run.NV_Mode = 100;
    p.paramBlock.run.NV_Write_Action_Flag = 1;
    sweep s;
    s.sweepNumber = 1;
    s.records.resize(2000);
    for (size_t k = 0; k < s.records.size(); ++k) {
        ESCSweepRecord& r = s.records[k];
        r.Set<uint32_t>(34, 9612);
        r.Set<uint8_t>(453, uint8_t(k / 250));
        r.Set<uint8_t>(454, uint8_t(250 - k % 250));
        r.Set<uint8_t>(58144, 1);
    }
    p.sweeps.push_back(std::move(s));
    ESCSweepInfo info;
    info.run.DeviceToChainMap = {{0, 0}};
    for (uint8_t pa = 0; pa < 8; ++pa) {
        info.groups.LinSweep.PaStateList.push_back(pa);
        info.groups.LinSweep.HdetAvgsList.push_back(pa == 7 ? 4 : 0);
        info.groups.LinSweep.LpmHdetAvgsList.push_back(0);
    }
    info.groups.LinSweep.RefChannel = 9612;
    p.sweepInfos.push_back(std::move(info));
    return p;
}

void BM_ProcessEscTxNv_2000Records(benchmark::State& state)
{
    AcceptingHandler handler;
    AcceptingStation station;
    AcceptingLibrary library;
    CESCAlg alg(handler, station, library);
    CESCParams params = LinearizerRun();
    auto result = std::make_unique<ESCTxNVResult>();
    auto hdet = std::make_unique<CHDETNvParams>();
    auto lim = std::make_unique<CLimVsFreqNv>();
    for (auto _ : state) {
        alg.Process_ESC_Tx_NV(params, result.get(), hdet.get(), lim.get());
        benchmark::DoNotOptimize(library.seen);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ProcessEscTxNv_2000Records)->Unit(benchmark::kMillisecond);

} // namespace esc_tx_nv_bench
