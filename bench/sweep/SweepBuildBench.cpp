// Building a 2000-segment segment-mode sweep (1000 XO build and polling
// pairs, each with its pooled payload blocks) and moving it into a sweep.
#include <benchmark/benchmark.h>

#include <utility>

#include "sweep/CSequenceBuilderFormation.h"
#include "sweep/CSequenceBuilderXOCal.h"

namespace {

void BM_Build2000SegmentSweep(benchmark::State& state)
{
    ESCSweepParams params;
    params.bands.resize(1);
    params.bands[0].common.Meas_Seg_Duration_us = 1000;
    params.bands[0].xoCal.Poll_Interval_us = {2000};
    CSequenceBuilderXOCal builder;
    std::vector<std::string> errors;
    for (auto _ : state) {
        SweepContext ctx;
        ctx.segmentKind = 6;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.channelIndex = 0;
        ctx.builderIndex = 0;
        sweep local;
        for (int k = 0; k < 1000; ++k)
            builder.AppendSegments(ctx, params, local, errors);
        sweep target;
        target.segments = std::move(local.segments);
        benchmark::DoNotOptimize(target.segments.data());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Build2000SegmentSweep)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A formation-driven record-mode sweep of the default rule: per channel the
// XPT calibration steps (two EPT and one ET state with polling), the data
// step and, at the end, the radio tear-down.
XptStateParams BenchXptState(uint8_t pa)
{
    XptStateParams s;
    s.PA_State = pa;
    s.RgiList = {30, 31, 32, 33};
    s.BiasList = {700, 800, 900};
    s.IqOffsetList = {0};
    s.Exp_Pwrs = {20.0, 18.0, 16.0};
    s.Meas_Pwr_List = {20.0};
    s.bandwidthKeys = {{3, 0xFFFF}};
    s.icq = {10};
    s.compressionPoint = {200};
    s.mlineFitType = {1};
    s.maxPaSupply = {3700};
    s.vmin = {800};
    s.detroughTables = {{std::vector<uint16_t>(128, 5)}};
    s.etVminUnity = {{600}};
    s.etVmaxUnity = {{3400}};
    return s;
}

void BM_FormationXptSweep(benchmark::State& state)
{
    RZCTxSweepParams tx;
    tx.txOptions.Enable_Tx_XPT_Calibration = 1;
    tx.txOptions.Enable_Timer = 1;
    tx.txOptions.Skip_Radio_Setup = 1;
    tx.txOptions.Radio_Setup_Version = 1;
    tx.common.Data_Seg_Duration_us = 10000;
    tx.common.Channel_List = {18000, 18100, 18200, 18300, 18400, 18500, 18600, 18700};
    tx.txLin.Upper_Bound_Channel = "18050,18150,18250,18350,18450,18550,18650,18750";
    RZCXptCalParams& x = tx.xptCal;
    x.XPT_Mode_List = {1, 2};
    x.Seq_Bld_Seg_Dur = 3000;
    x.Seq_Exec_Seg_Dur = 9000;
    x.Poll_Interval = 500;
    x.Poll_Timeout = 70000;
    x.EPT_Params = {BenchXptState(2), BenchXptState(3)};
    x.ET_Params = {BenchXptState(1)};
    ESCSweepParams params;
    params.currentTx = &tx;
    params.bands.resize(1);
    std::vector<std::string> errors;
    for (auto _ : state) {
        CSequenceBuilderFormation formation;
        formation.ClearBuilders();
        formation.SelectBuilders(params);
        sweep sw;
        ESCSweepInfo info;
        ESCSweepInfo_Init(info);
        SweepContext ctx;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.bandwidthIndex = 0;
        ctx.bandwidthType = 3;
        ctx.paths[0].deviceId = 1;
        sw.testerSteps.push_back(BlankTesterStep());
        for (int c = 0; c < 8; ++c) {
            ctx.channelIndex = c;
            ctx.channel = tx.common.Channel_List[size_t(c)];
            ctx.segmentKind = 7;
            formation.AppendBuilderActivities(ctx, params, sw, info, errors);
            ctx.segmentKind = 8;
            formation.AppendBuilderActivities(ctx, params, sw, info, errors);
        }
        ctx.segmentKind = 0xFFFF;
        formation.AppendBuilderActivities(ctx, params, sw, info, errors);
        benchmark::DoNotOptimize(sw.records.data());
        if (!errors.empty()) {
            static std::string first;
            first = errors[0];
            state.SkipWithError(first.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_FormationXptSweep)->Unit(benchmark::kMillisecond);

} // namespace
