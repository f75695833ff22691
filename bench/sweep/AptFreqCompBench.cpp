// The APT frequency-compensation agent building the record list of an LTE
// band with 16 channels, 8 PA states and 8 Rx steps (combined Tx and Rx
// records), and turning it into the phone's segment list (opcodes,
// transitions at every channel change, closing record).
#include <benchmark/benchmark.h>

#include <memory>

#include "phonelib/band/CBandHelper.h"
#include "sweep/agents/CESCSweepAgentAPTFreqComp.h"
#include "sweep/agents/ESCFreqCompParser.h"
#include "sweep/agents/ESCTestParser.h"

namespace {

// Hands out fixed groups for every parse step.
class FixedParser : public IESCTestParser, public IESCFreqCompParser {
public:
    using ErrorList = std::vector<std::string>;
    FixedParser()
    {
        ESCCommonParams& c = g.Common;
        c.RfMode = CBandHelper::BandNumberToRFMode(3, 10);
        c.Technology = 10;
        c.Band = 3;
        c.TuningSegmentLength = 4000;
        c.ConfigSegmentLength = 2000;
        g.Devices.MasterDevice = 0;
        g.Devices.SlaveDevice = 1;
        g.Devices.RxDeviceMask = 3;
        g.Waveform.TxBW = 3;
        g.Waveform.RxBW = 3;
        g.Execution.EnableSweepMode = 1;
        ESCTxFCompParams& tx = g.TxFComp;
        for (uint32_t k = 0; k < 16; ++k)
            tx.TxChannelList.push_back(19250 + 40 * k);
        for (uint32_t k = 0; k < 8; ++k) {
            tx.PaStateList.push_back(k % 4);
            tx.RgiList.push_back(70 - 5 * k);
            tx.RgiThresholdList.push_back(71 - 5 * k);
            tx.BiasList.push_back(900 - 20 * k);
            tx.PaQuiescentCurrentList.push_back(30);
            tx.HdetAvgsList.push_back(1);
            tx.LpmHdetAvgsList.push_back(0);
            tx.MaxFreqCompPwrList.push_back(23.0 - 3.0 * k);
            tx.SegmentLengthList.push_back(2000);
            tx.PurposeList.push_back(1);
        }
        ESCRxFCompParams& rx = g.RxFComp;
        rx.MeasRx = 1;
        rx.RefChannel = 19575;
        rx.RxCalType = 7;
        for (uint32_t k = 0; k < 8; ++k) {
            rx.RxActionsList.push_back(k % 4);
            rx.RxPMList.push_back(k / 4);
            rx.DLLevelList.push_back(-50.0 - 5.0 * k);
            rx.ExpectedAgcList.push_back(500 - 40 * k);
        }
    }
    void ValidateAndParseCommonParams(ESCParamBlock&, ESCCommonParams& out, uint16_t, ErrorList&) override
    {
        out = g.Common;
    }
    void ValidateAndParseDeviceParams(ESCParamBlock&, ESCDeviceParams& out, uint16_t, ErrorList&) override
    {
        out = g.Devices;
    }
    void ValidateAndParseWfmParams(ESCParamBlock&, ESCWaveformParams& out, uint16_t, ErrorList&) override
    {
        out = g.Waveform;
    }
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
    void ValidateAndParseExecutionFlags(ESCParamBlock&, ESCExecutionFlags& out, uint16_t, ErrorList&) override
    {
        out = g.Execution;
    }
    void ValidateAndParseTxFCompSweepParams(ESCParamBlock&, ESCTxFCompParams& out, uint16_t, ErrorList&) override
    {
        out = g.TxFComp;
    }
    void ValidateAndParseRxFCompSweepParams(ESCParamBlock&, ESCRxFCompParams& out, uint16_t, ErrorList&) override
    {
        out = g.RxFComp;
    }
    void ValidateAndParseAptTxFCompSweepParams(ESCParamBlock&, ESCTxFCompParams&, uint16_t, ErrorList&) override {}
    void ValidateAndParseFBGainCalParams(ESCParamBlock&, ESCFBGainCalParams&, uint16_t, ErrorList&) override {}

    ESCSweepParamGroups g;
};

CESCParams OneSweep()
{
    CESCParams params;
    ESCSweepParams entry;
    entry.sweepType = 3;
    params.paramBlock.sweeps = {entry};
    params.sweeps.resize(1);
    params.sweepInfos.resize(1);
    ESCSweepInfo_Init(params.sweepInfos[0]);
    return params;
}

struct Installed {
    Installed()
    {
        SetESCTestParser(parser);
        SetESCFreqCompParser(parser.get());
    }
    std::shared_ptr<FixedParser> parser = std::make_shared<FixedParser>();
};

void BM_AptFreqCompRecordList(benchmark::State& state)
{
    static Installed installed;
    auto agent = std::make_shared<CESCSweepAgentAPTFreqComp>();
    for (auto _ : state) {
        CESCParams params = OneSweep();
        std::vector<std::string> errors;
        agent->CreateSweepRecordList(params, params.sweeps[0], params.sweepInfos[0], 0, errors);
        benchmark::DoNotOptimize(params.sweeps[0].records.data());
        if (params.sweeps[0].records.size() != 16 * 8)
            state.SkipWithError("unexpected record count");
    }
}
BENCHMARK(BM_AptFreqCompRecordList)->Unit(benchmark::kMillisecond);

void BM_AptFreqCompBuildSweep(benchmark::State& state)
{
    static Installed installed;
    auto agent = std::make_shared<CESCSweepAgentAPTFreqComp>();
    CESCParams built = OneSweep();
    std::vector<std::string> errors;
    agent->CreateSweepRecordList(built, built.sweeps[0], built.sweepInfos[0], 0, errors);
    for (auto _ : state) {
        state.PauseTiming();
        CESCParams params = built;
        state.ResumeTiming();
        uint16_t i = 0;
        agent->Build_Sweep(params, i);
        benchmark::DoNotOptimize(params.sweeps[0].records.data());
    }
}
BENCHMARK(BM_AptFreqCompBuildSweep)->Unit(benchmark::kMillisecond);

} // namespace
