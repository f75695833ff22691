// The ESC measurement handler's sweep build in rebuild mode (the tester
// keeps level changes in one sweep): ten linearizer sweeps of 1500 records
// each, every record on its own level, so that each gets its opcode and a
// gap segment, and each sweep a configuration and a closing record.
#include <benchmark/benchmark.h>

#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace handler_bench {

CESCParams TenSweeps()
{
    CESCParams params;
    for (int i = 0; i < 10; ++i) {
        sweep s;
        s.sweepNumber = 1;
        s.records.resize(1500);
        s.testerSteps.resize(1500);
        for (size_t k = 0; k < s.records.size(); ++k) {
            ESCSweepRecord& r = s.records[k];
            ESC_ResetSweepRecord(&r);
            ESC_SetSweepRecordRadioConfig(r, 0, 0, 10, 3, 0, 1, 0, 0, 0, 3, 3, 0, 0, 0, 1, 19575, 2000, 0, 0);
            ESC_SetSweepRecordTxConfig(r, uint8_t(k % 4), uint8_t(k % 80), 800, 0, 0, 60, 0, 0, 0.0, 0, 0, 0, 0b1,
                                       0xFFFF, 0, 63, 1, 1, 0, 0, 0, 0, 0, 0, 0);
            r.Set<uint16_t>(EscRec::kSweepNumber, 1);
            r.Set<uint8_t>(EscRec::kResultsValid, 1);
            ESC_InitSegmentTiming(s.testerSteps[k], 19575, -10.0 + 0.25 * double(k % 80), 2000.0, -115.0, 0, 3, 3, 1,
                                  0, -1);
        }
        params.sweeps.push_back(std::move(s));
        ESCSweepInfo info;
        info.SetupWaitTime = 2000;
        info.RetuneWaitTime = 2000;
        params.sweepInfos.push_back(std::move(info));
    }
    return params;
}

void BuildTenSweepsInRebuildMode(benchmark::State& state)
{
    CESCMeasHandlerLite handler(nullptr, nullptr);
    TE_Capabilities caps;
    caps.featureFlags1to4[0] = 1;
    caps.featureFlags1to4[1] = 1;
    caps.featureFlags1to4[2] = 1;  // level changes stay in the sweep: rebuild
    caps.value1 = 1000000;
    handler.SetTesterCapabilities(caps);
    const CESCParams prepared = TenSweeps();
    size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CESCParams params = prepared;
        state.ResumeTiming();
        handler.Build_Sweep(params);
        state.PauseTiming();
        records = 0;
        for (const sweep& s : params.sweeps)
            records += s.records.size();
        params = CESCParams();
        state.ResumeTiming();
    }
    state.counters["records_after_build"] = double(records);
}
BENCHMARK(BuildTenSweepsInRebuildMode)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace handler_bench
