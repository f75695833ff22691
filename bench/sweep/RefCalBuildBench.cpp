// The reference-calibration agent on a full sweep: 5 FB gain bandwidths x
// 16 Tx channels x 4 PA states x 20 RGIs (6400 measured records): making
// the record list, and its build (every opcode, the set-up and wait
// records at each channel and bandwidth change, the closing record).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "sweep/agents/CESCSweepAgentRefCal.h"
#include "sweep/agents/ESCFreqCompParser.h"
#include "sweep/agents/ESCTestParser.h"

namespace refcal_bench {

// Hands out the groups of the benchmark's sweep.
class Parser : public IESCTestParser, public IESCFreqCompParser {
public:
    using ErrorList = std::vector<std::string>;
    Parser()
    {
        g.Common.RfMode = 34;
        g.Common.Technology = 10;
        g.Common.Band = 3;
        g.Common.TuningSegmentLength = 4000;
        g.Common.ConfigSegmentLength = 6000;
        g.Devices.MasterDevice = 0;
        g.Devices.FeedbackDevice = 2;
        g.Waveform.TxBW = 3;
        g.Waveform.RxBW = 3;
        ESCRefCalParams& rc = g.RefCal;
        rc.FBRxCalMode = 0;
        for (uint32_t c = 0; c < 16; ++c)
            rc.TxChannelList.push_back(19210 + 45 * c);
        rc.RefChannel = rc.TxChannelList[8];
        for (uint32_t p = 0; p < 4; ++p) {
            rc.PaStateList.push_back(p);
            std::vector<uint32_t> rgis;
            for (uint32_t r = 0; r < 20; ++r)
                rgis.push_back(20 + 2 * r);
            rc.RgiList.push_back(rgis);
            rc.BiasList.push_back(std::vector<uint32_t>(20, 800));
            rc.SegmentLengthList.push_back(std::vector<uint32_t>(20, 1000));
            rc.FBStateList.push_back(p);
            rc.IcqList.push_back(60);
            rc.MaxExpectedPowerList.push_back(20.0 - 8.0 * p);
        }
        ESCFBGainCalParams& fb = g.FBGainCal;
        fb.Mode = 1;
        fb.XptModeList = {0, 0, 0, 0};
        fb.GainStateList = {0, 1, 2, 3};
        fb.UBiasList = {0, 0, 0, 0};
        fb.RxScaleList = {100, 100, 100, 100};
        fb.BWList = {1, 2, 3, 4, 5};
        fb.NumRBList = {6, 15, 25, 50, 75};
        fb.StartRBList = {0, 0, 0, 0, 0};
        fb.ReductionMethod = 65535;
    }
    void ValidateAndParseCommonParams(ESCParamBlock&, ESCCommonParams& o, uint16_t, ErrorList&) override { o = g.Common; }
    void ValidateAndParseDeviceParams(ESCParamBlock&, ESCDeviceParams& o, uint16_t, ErrorList&) override { o = g.Devices; }
    void ValidateAndParseWfmParams(ESCParamBlock&, ESCWaveformParams& o, uint16_t, ErrorList&) override { o = g.Waveform; }
    void ValidateAndParseLinSweepParams(ESCParamBlock&, ESCLinSweepParams&, uint16_t, ErrorList&) override {}
    void ValidateAndParseComputeParams(ESCParamBlock&, ESCComputeParams&, uint16_t, ErrorList&) override {}
    void ValidateAndParseXPTSwp1Params(ESCParamBlock&, ESCXptSwp1Params&, uint16_t, ErrorList&) override {}
    void ValidateAndParseXPTSwp2Params(ESCParamBlock&, ESCXptSwp2Params&, uint16_t, ErrorList&) override {}
    void ValidateAndParseXPTSwp3Params(ESCParamBlock&, ESCXptSwp3Params&, uint16_t, ErrorList&) override {}
    void ValidateAndParseMLineResParams(ESCParamBlock&, ESCMLineResParams&, uint16_t, ErrorList&) override {}
    void GetPaParamsForRfMode(int32_t, uint8_t, ESCPaParamsRecord&, ErrorList&) override {}
    void RefreshSweepXptSettings(ESCParamBlock&, uint16_t, ErrorList&) override {}
    void OverrideXptParamsFromCharData(ESCParamBlock&, uint16_t) override {}
    void AppendTxRsbCalRecords(ESCParamBlock&, sweep&, ESCSweepInfo&, uint16_t, ErrorList&) override {}
    void ValidateAndParseExecutionFlags(ESCParamBlock&, ESCExecutionFlags& o, uint16_t, ErrorList&) override
    {
        o = g.Execution;
    }
    void ValidateAndParseTxFCompSweepParams(ESCParamBlock&, ESCTxFCompParams&, uint16_t, ErrorList&) override {}
    void ValidateAndParseRxFCompSweepParams(ESCParamBlock&, ESCRxFCompParams&, uint16_t, ErrorList&) override {}
    void ValidateAndParseAptTxFCompSweepParams(ESCParamBlock&, ESCTxFCompParams&, uint16_t, ErrorList&) override {}
    void ValidateAndParseFBGainCalParams(ESCParamBlock&, ESCFBGainCalParams& o, uint16_t, ErrorList&) override
    {
        o = g.FBGainCal;
    }
    void ValidateAndParseRefCalParams(ESCParamBlock&, ESCRefCalParams& o, uint16_t, ErrorList&) override
    {
        o = g.RefCal;
    }
    void ValidateAndParseEnhIntCalParams(ESCParamBlock&, ESCEnhIntCalParams& o, uint16_t, ErrorList&) override
    {
        o = g.EnhIntCal;
    }

    ESCSweepParamGroups g;
};

struct Setup {
    Setup() : parser(std::make_shared<Parser>()), agent(std::make_shared<CESCSweepAgentRefCal>())
    {
        SetESCTestParser(parser);
        SetESCFreqCompParser(parser.get());
        ESCSweepParams entry;
        entry.sweepType = 100;
        params.paramBlock.sweeps = {entry};
        params.sweeps.resize(1);
        params.sweepInfos.resize(1);
    }
    ~Setup()
    {
        SetESCFreqCompParser(nullptr);
        SetESCTestParser(nullptr);
    }
    void MakeList()
    {
        std::vector<std::string> errors;
        agent->CreateSweepRecordList(params, params.sweeps[0], params.sweepInfos[0], 0, errors);
    }
    std::shared_ptr<Parser> parser;
    std::shared_ptr<CESCSweepAgentRefCal> agent;
    CESCParams params;
};

void RefCalRecordList(benchmark::State& state)
{
    Setup s;
    for (auto _ : state) {
        s.MakeList();
        benchmark::DoNotOptimize(s.params.sweeps[0].records.data());
    }
    state.counters["records"] = double(s.params.sweeps[0].records.size());
}
BENCHMARK(RefCalRecordList)->Unit(benchmark::kMillisecond)->Iterations(3);

void RefCalBuildSweep(benchmark::State& state)
{
    Setup s;
    for (auto _ : state) {
        state.PauseTiming();
        s.MakeList();
        state.ResumeTiming();
        uint16_t i = 0;
        s.agent->Build_Sweep(s.params, i);
        benchmark::DoNotOptimize(s.params.sweeps[0].records.data());
    }
    state.counters["records"] = double(s.params.sweeps[0].records.size());
}
BENCHMARK(RefCalBuildSweep)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace refcal_bench
