// The ESC sweep-data logs on 2,000-record sweeps: an APT linearizer sweep of
// 8 PA states x 250 RGIs with HDET readings and the per-PA summary (its
// logger alone: the dispatch runs the RFIC log first, not in this build), and
// an APT frequency-compensation sweep of 25 channels x 8 PA states x 10 RGIs
// with the Rx offsets of 4 devices per segment, through Log_Sweep_Data.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CESCParams.h"
#include "sweep/Cstaticinfo.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/Sweep.h"
#include "sweep/alg/CESCAlg.h"

namespace esc_logs_bench {

CDataSetCollectionList RunInfoList()
{
    RefPtr<IDataSet> runInfo = RefPtr<IDataSet>::MakeNew();
    runInfo->SetParameter(ParamKey("Switchpoint Data"), Cstaticinfo());
    RefPtr<CDataSetCollection> first = RefPtr<CDataSetCollection>::MakeNew();
    first->Add(runInfo);
    CDataSetCollectionList list;
    list.Add(first);
    return list;
}

sweep LinearizerSweep(ESCSweepInfo& info)
{
    sweep s;
    s.sweepNumber = 1;
    s.records.resize(2000);
    for (size_t k = 0; k < s.records.size(); ++k) {
        ESCSweepRecord& r = s.records[k];
        const uint8_t pa = uint8_t(k / 250), rgi = uint8_t(250 - k % 250);
        r.Set<uint32_t>(34, 18300);
        r.Set<uint8_t>(453, pa);
        r.Set<uint8_t>(454, rgi);
        r.Set<uint32_t>(455, 800);
        r.Set<uint8_t>(794, 1);
        r.Set<uint16_t>(952, uint16_t(4000 - 10 * (k % 250)));
        ESC_SetMeasuredTxPower(r, 250.0 - double(k % 250));
        r.Set<uint8_t>(58144, 1);
    }
    info.Logs.LimitsEnabled = 1;
    info.Logs.DeltaPwrLowerLimit = 0.0;
    info.Logs.DeltaPwrLimitPerRgiStep = 2.0;
    for (uint8_t pa = 0; pa < 8; ++pa) {
        info.groups.LinSweep.PaStateList.push_back(pa);
        info.groups.LinSweep.MaxExpectedPowerList.push_back(26.0);
        info.Logs.MinStartPwrList.push_back(20.0);
        info.Logs.LowestEndPwrList.push_back(0.0);
    }
    return s;
}

sweep FreqCompSweep(ESCSweepInfo& info)
{
    sweep s;
    s.sweepNumber = 4;
    s.records.resize(2000);
    ESCTxFCompParams& tx = info.groups.TxFComp;
    tx.MeasTx = 1;
    for (uint32_t c = 0; c < 25; ++c)
        tx.TxChannelList.push_back(18000 + 20 * c);
    for (uint32_t e = 0; e < 80; ++e) {
        tx.PaStateList.push_back(e / 10);
        tx.RgiList.push_back(60 - e % 10);
        tx.BiasList.push_back(800);
        tx.PaQuiescentCurrentList.push_back(30);
        tx.MinFreqCompPwrList.push_back(-60.0);
        tx.MaxFreqCompPwrList.push_back(30.0);
        tx.SegmentLengthList.push_back(2000);
        tx.PurposeList.push_back(4 + e % 3);
    }
    info.groups.Devices.RxDeviceMask = 0x0F;
    info.groups.RxFComp.RxPMList = {0};
    info.groups.RxFComp.DLLevelList = {-50, -60, -70, -80};
    for (auto& l : info.Logs.RxOffsetLowerLimits)
        l.assign(4, -1000);
    for (auto& l : info.Logs.RxOffsetUpperLimits)
        l.assign(4, 1000);
    for (size_t k = 0; k < s.records.size(); ++k) {
        ESCSweepRecord& r = s.records[k];
        const size_t entry = k % 80, channel = k / 80;
        r.Set<uint32_t>(34, tx.TxChannelList[channel]);
        r.Set<uint8_t>(453, uint8_t(tx.PaStateList[entry]));
        r.Set<uint8_t>(454, uint8_t(tx.RgiList[entry]));
        r.Set<uint32_t>(455, 800);
        r.Set<uint32_t>(469, 30);
        ESC_SetMeasuredTxPower(r, 100.0 - double(entry));
        r.Set<uint8_t>(58144, 1);
        r.Set<uint16_t>(1680, uint16_t(1u << (k % 4)));
        r.Set<uint8_t>(1685, 0x0F);
        for (unsigned d = 0; d < 4; ++d)
            r.Set<int16_t>(1699 + 64 * d, int16_t(k % 50));
    }
    return s;
}

void LinearizerLog2000Records(benchmark::State& state)
{
    GetGlobalRepository()->SetString("UUTID", "BENCH", 2);
    CESCAlg alg;
    ESCSweepInfo info;
    sweep s = LinearizerSweep(info);
    int runId = 1, segId = 2;
    for (auto _ : state) {
        CDataSetCollectionList list = RunInfoList();
        bool failed = false;
        alg.Log_Lin_Sweep_Data(&runId, &segId, list, s, info, 1, &failed);
        benchmark::DoNotOptimize(failed);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.records.size()));
}
BENCHMARK(LinearizerLog2000Records)->Unit(benchmark::kMillisecond);

// Through the sweep-type dispatch: an APT frequency-compensation sweep that
// also measured Rx logs its Tx and Rx tables.
void FreqCompSweepData2000Records(benchmark::State& state)
{
    CESCAlg alg;
    CESCParams params;
    params.sweeps.emplace_back();
    params.sweepInfos.emplace_back();
    params.sweeps[0] = FreqCompSweep(params.sweepInfos[0]);
    params.sweepInfos[0].MeasRx = 1;
    int runId = 1, segId = 2;
    for (auto _ : state) {
        CDataSetCollectionList list = RunInfoList();
        bool failed = false;
        alg.Log_Sweep_Data(&runId, &segId, list, params, 0, 1, &failed);
        benchmark::DoNotOptimize(failed);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(params.sweeps[0].records.size()));
}
BENCHMARK(FreqCompSweepData2000Records)->Unit(benchmark::kMillisecond);

} // namespace esc_logs_bench

