// A formation-driven default-rule Tx sweep: per channel the APT linearizer
// and the XPT linearizer (two EPT states with a data exchange between them)
// on the Tx step, the XPT frequency compensation on the measuring step, and
// the tear-down; all in record mode.
#include <benchmark/benchmark.h>

#include "repository/IGlobalRepository.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CSequenceBuilderFormation.h"

namespace {

void BM_FormationAptXptSweep(benchmark::State& state)
{
    RZCTxSweepParams tx;
    tx.txOptions.Skip_Radio_Setup = 1;
    tx.txOptions.Enable_APT_Linearizers = 1;
    tx.txOptions.Enable_Tx_XPT = 1;
    tx.txOptions.Enable_XPT_FComp = 1;
    tx.common.Channel_List = {19200, 19400, 19575, 19700, 19900};
    tx.common.Ref_Channel = 19575;
    tx.txLin.Upper_Bound_Channel = "19300,19500,19650,19800,19949";
    tx.txLin.PA_State_List = "0,1,2,3";
    XptStateParams ept;
    ept.PA_State = 0;
    ept.RgiList = {40, 41, 42, 43};
    ept.BiasList = {3000, 3100, 3200, 3300};
    ept.Exp_Pwrs = {20, 19, 18, 17};
    ept.Meas_Pwr_List = {18.5, 20.0};
    ept.Fcomp_meas_pwr_index_list = {0, 1};
    ept.icq = {0};  // the agent's values of the sweep's one bandwidth
    ept.compressionPoint = {0};
    ept.mlineFitType = {0};
    ept.maxPaSupply = {0};
    tx.xptCal.XPT_Mode_List = {1};
    tx.xptCal.EPT_Params = {ept, ept};
    ESCSweepParams params;
    params.currentTx = &tx;
    params.bands.resize(1);
    CAptTableInfo& table = CAptTableInfo::GetInstance();
    table.Clear();
    table.loaded = 1;
    for (int32_t ch : tx.common.Channel_List)
        for (int32_t pa = 0; pa < 4; ++pa)
            table.Add(1, ch, pa, std::vector<AptCharPoint>(16, AptCharPoint{20.0f, 3000, 90}));
    CSequenceBuilderFormation formation;
    formation.SelectBuilders(params);
    for (auto _ : state) {
        sweep sw;
        ESCSweepInfo info;
        std::vector<std::string> errors;
        SweepContext ctx;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.bandIndex = 0;
        ctx.rfPathIndex = 0;
        ctx.bandwidthList = {3};
        ctx.bandwidthIndex = 0;
        ctx.paths[0].deviceId = 0;
        for (size_t k = 0; k < tx.common.Channel_List.size(); ++k) {
            ctx.channel = tx.common.Channel_List[k];
            ctx.channelIndex = int32_t(k);
            for (int32_t kind : {7, 1}) {
                ctx.segmentKind = kind;
                formation.AppendBuilderActivities(ctx, params, sw, info, errors);
            }
        }
        benchmark::DoNotOptimize(sw.records.data());
    }
    table.Clear();
    GetGlobalRepository()->RemoveValue("XPT_handles0");
}
BENCHMARK(BM_FormationAptXptSweep)->Unit(benchmark::kMillisecond);

} // namespace
