#include "sweep/agents/CESCSweepAgentSeqCalIP2.h"

#include "base/CApplicationException.h"
#include "logging/CTimeProfiler.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "platform/Clock.h"
#include "sweep/CSequenceBuilderFormation.h"
#include "sweep/SweepContext.h"

namespace detail_CESCSweepAgentSeqCalIP2 {

constexpr uint32_t kProfileLevel = 4;

std::string Op(const char* operation) { return std::string("CESCSweepAgentSeqCalIP2::") + operation; }

} // namespace detail_CESCSweepAgentSeqCalIP2

std::string CESCSweepAgentSeqCalIP2::GetAgentName()
{
    return "CESCSweepAgentSeqCalIP2";
}

void CESCSweepAgentSeqCalIP2::Build_Sweep(CESCParams&, uint16_t&)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalIP2::Op("Build_Sweep"), 4);
}

void CESCSweepAgentSeqCalIP2::TE_Configure_Sweep(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalIP2::Op("TE_Configure_Sweep"), 4);
}

void CESCSweepAgentSeqCalIP2::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalIP2::Op("TE_Execute_Sweep"), 4);
}

void CESCSweepAgentSeqCalIP2::TE_Fetch_Sweep_Results(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalIP2::Op("TE_Fetch_Sweep_Results"), 4);
}

void CESCSweepAgentSeqCalIP2::Wait_For_Sweep_To_Complete(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalIP2::Op("Wait_For_Sweep_To_Complete"), 4);
}

void CESCSweepAgentSeqCalIP2::Wait_For_UE_Sweep_To_Complete(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalIP2::Op("Wait_For_UE_Sweep_To_Complete"), 4);
    platform::SleepMs(m_totalSegmentDurationUs / 1000);
}

void CESCSweepAgentSeqCalIP2::UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalIP2::Op("UUT_Fetch_Sweep_Results"), 4);
    CESCSweepAgentSeqCal::UUT_Fetch_Sweep_Results(params, i);
}

void CESCSweepAgentSeqCalIP2::Cfg_And_Execute_Measurements(CESCParams& params, uint16_t i)
{
    TE_Configure_Sweep(params, i);
    TE_Execute_Sweep(params, i);
    UUT_Cfg_And_Execute_Sweep(params, i);
}

void CESCSweepAgentSeqCalIP2::Log_Sweep_Results(CDataSetCollectionList& resultLog, CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalIP2::Op("Log_Sweep_Results"), 4);
    if (size_t(i) >= params.paramBlock.sweeps.size())
        Fail("Invalid Sweep Index: " + std::to_string(i) + "passed. Maximum allowed Index is: " +
             std::to_string(int64_t(params.paramBlock.sweeps.size()) - 1) +
             detail_CESCSweepAgentSeqCalIP2::Op("Log_Sweep_Results"));
    const ESCSweepParams& p = params.paramBlock.sweeps[i];
    m_dataHandleMgr.DispatchSweepResults(resultLog, params.paramBlock.rfMode, p, p.pathParams);
}

void CESCSweepAgentSeqCalIP2::CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                                                    ErrorList& errors)
{
    using detail_CESCSweepAgentSeqCalIP2::Op;
    CTimeProfiler::CTimestamp ts(Op("CreateSweepRecordList"), detail_CESCSweepAgentSeqCalIP2::kProfileLevel);
    const std::string where = Op("CreateSweepRecordList");
    if (size_t(i) >= params.paramBlock.sweeps.size()) {
        errors.push_back("No parameters for sweep " + std::to_string(i) + ". " + where);
        return;
    }
    ESCSweepParams& w = params.paramBlock.sweeps[i];
    entry.agent = shared_from_this();
    RZCTxSweepParams* r = w.pathParams.Current();
    if (r == nullptr) {
        errors.push_back("No IP2 calibration parameters found for band " + std::to_string(w.pathParams.band) + ". " +
                         where);
        return;
    }
    w.currentTx = r;
    // Bit 0 PRx, bit 1 DRx IP2 calibration, from the entry's own flags (the
    // stored mask is narrowed per path by the build below).
    const uint32_t mask = (r->txOptions.Enable_PRx_IP2Cal != 0 ? 1u : 0u) | (r->txOptions.Enable_DRx_IP2Cal != 0 ? 2u : 0u);
    const bool both = (mask & 1) != 0 && (mask & 2) != 0;

    SweepContext ctx;
    info.finalFetchDelayUs = 500;
    info.compressedRequest = r->common.En_Compress_Esc_Req;
    params.paramBlock.rzcCompressedRequest = r->common.En_Compress_Esc_Req;
    info.compressedResults = r->common.En_Compress_Esc_Res;
    params.paramBlock.rzcCompressedResults = r->common.En_Compress_Esc_Res;
    info.requestOption = 1;
    if (!errors.empty())
        return;

    entry.records.clear();
    CSequenceBuilderFormation formation(1);
    formation.SelectBuilders(w);
    RegisterResultHandlers(w);

    const int32_t technology = params.paramBlock.rfMode;
    const int32_t band = w.pathParams.band;
    const uint8_t subBand = w.pathParams.subBand;
    ctx.technology = technology;
    ctx.band = band;
    ctx.subBand = subBand;
    ctx.rfMode = CBandHelper::BandNumberToRFMode(band, technology);
    if (r->common.Channel_List.empty()) {
        errors.push_back("No channel given for band " + std::to_string(band) + ". " + where);
        return;
    }
    ctx.channel = r->common.Channel_List.front();

    std::vector<int32_t> rxPaths;
    std::vector<std::vector<int32_t>> bwLists;
    std::vector<uint8_t> modes;
    QueryIP2RfPathFromRfc(technology, band, subBand, (mask & 1) != 0, (mask & 2) != 0, {1}, rxPaths, bwLists, modes);
    // The path's channels come from the sweep's own common section.
    RZCSweepParamBlock pathBand;
    pathBand.band = band;
    pathBand.subBand = subBand;
    pathBand.common = r->common;
    for (size_t k = 0; k < rxPaths.size(); ++k) {
        if (bwLists[k].empty())
            Fail("IP2 Cal BW List is Empty in MSS for Band: " + std::to_string(band) + where);
        ctx.SetCalPath(int32_t(k), rxPaths[k], both ? 1 : 0, pathBand);
        ctx.bandwidthType = uint8_t(bwLists[k].front() & 0xFF);
        ctx.bandwidthList = {bwLists[k].front()};
        r->ip2.devices = bwLists[k];
        r->ip2.rxChainMask = modes[k] & mask;
        for (int32_t stage : {1, 8}) {
            ctx.segmentKind = stage;
            formation.AppendBuilderActivities(ctx, w, entry, info, errors);
        }
    }
    ctx.segmentKind = 11;
    formation.AppendBuilderActivities(ctx, w, entry, info, errors);

    m_totalSegmentDurationUs = 0;
    for (ESCSweepRecord& record : entry.records) {
        CTimeProfiler::CTimestamp opcode("DLIX_FTM_GENERATE_ESC_OPCODE", 1);
        DLIX_FTM_GENERATE_ESC_OPCODE(nullptr, &record);
        m_totalSegmentDurationUs += record.Get<uint16_t>(EscRec::kInterval);
    }
}

void CESCSweepAgentSeqCalIP2::UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t i)
{
    using detail_CESCSweepAgentSeqCalIP2::Op;
    CTimeProfiler::CTimestamp ts(Op("UUT_Cfg_And_Execute_Sweep"), detail_CESCSweepAgentSeqCalIP2::kProfileLevel);
    CheckSweepIndex(params, i, "CESCSweepAgentSeqCalIP2::UUT_Cfg_And_Execute_Sweep");
    bool skipDeInit = false;
    if (size_t(i) < params.paramBlock.sweeps.size()) {
        ESCLookupMap<RZCTxSweepParams>& lookup = params.paramBlock.sweeps[i].pathParams;
        lookup.FindMatching(ESCLookupKey::Wildcard());
        if (const RZCTxSweepParams* r = lookup.Current())
            skipDeInit = r->txOptions.Skip_DeInit != 0;
    }
    const uint8_t last = size_t(i) + 1 == params.sweeps.size() && !skipDeInit ? 1 : 0;
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    sweep& s = params.sweeps[i];
    const ESCSweepInfo info = size_t(i) < params.sweepInfos.size() ? params.sweepInfos[i] : ESCSweepInfo{};
    const bool ok = DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP(handle, s.records.data(), uint32_t(s.records.size()), last,
                                                    info.requestOption != 0, info.compressedRequest != 0) != 0;
    Dealloc_Mem_For_Data_Req(params, i);
    if (!ok)
        Fail("DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP API failed." + Op("UUT_Cfg_And_Execute_Sweep"));
}
