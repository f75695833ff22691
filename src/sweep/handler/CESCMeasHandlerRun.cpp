// The run of one sweep: set-up, the combined tester and phone start, the
// two waits, the phone-only execution of a record range, the Tx/HDET record
// merge, and the light handler's hand-over of a sweep's steps to its agent.
#include <algorithm>
#include <cstdint>

#include "cleancal/IRFLinkManager.h"
#include "logging/CTimeProfiler.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "sweep/agents/CESCSweepAgentInterface.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

using esc_handler::kProfileCategory;

namespace detail_CESCMeasHandlerRun {

bool IsInternalCalWaitType(uint16_t type)
{
    return type == 101 || type == 102 || type == 103 || type == 104 || type == 106 || type == 108 || type == 109;
}

void Sleep(int64_t ms)
{
    if (ms > 0)
        platform::SleepMs(ms);
}

} // namespace detail_CESCMeasHandlerRun

void CESCMeasHandler::Init_Sweep(int32_t rfMode, int32_t)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::Init_Sweep", kProfileCategory);
    bool skip = false;
    IGlobalRepository* repo = GetGlobalRepository();
    if (repo != nullptr && repo->HasKey("SkipCPInit"))
        skip = repo->GetBool("SkipCPInit");
    int32_t nvMode = CBandHelper::RFModeToNVMode(rfMode);
    RequireLinkManager("CESCMeasHandler::Init_Sweep").TE_Set_Band(nvMode, 19, skip);
    RequireMeasurementManager("CESCMeasHandler::Init_Sweep").TE_Set_Band(nvMode, 19, skip);
}

void CESCMeasHandler::Cfg_And_Execute_Measurements(CESCParams& params, uint16_t index)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::Cfg_And_Execute_Measurements", kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const uint16_t type = params.sweeps[index].sweepNumber;
    const ESCSweepInfo& info = params.sweepInfos[index];
    if (type == 13) {
        Serial_Rx_Measurements(params, index);
        return;
    }
    if (esc_handler::TesterAction(info) == 0 && esc_handler::UEAction(info) == 0) {
        Serial_ESC_Rx_Measurements(params, index);
        return;
    }
    if (type != 16) {
        TE_Configure_Sweep(params, index);
        TE_Execute_Sweep(params, index);
    }
    UUT_Cfg_And_Execute_Sweep(params, index);
}

void CESCMeasHandler::Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t index)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::Wait_For_Sweep_To_Complete", kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const sweep& s = params.sweeps[index];
    const ESCSweepInfo& info = params.sweepInfos[index];
    if (esc_handler::TesterAction(info) == 0 && esc_handler::UEAction(info) == 0)
        return;
    const uint16_t type = s.sweepNumber;
    const uint32_t n = uint32_t(s.records.size());
    const uint32_t firstLength = s.records.empty() ? 0u : s.records.front().U16(EscRec::kInterval);
    using detail_CESCMeasHandlerRun::Sleep;
    if (detail_CESCMeasHandlerRun::IsInternalCalWaitType(type)) {
        Sleep(int64_t(info.TxIntCal.InternalCalDuration / 1000) + 50);
    } else if (type == 6 || type == 107) {
        Sleep(int64_t(uint32_t(n * uint32_t(info.XptSwp2SegmentLength)) / 1000u) + 100);
    } else if (type == 16) {
        Sleep(int64_t(uint32_t(n * firstLength) / 1000u) + 100);
    } else if (type == 112 && info.SignalSourceSTG == 1) {
        // Without records there is nothing to wait for ((0 - 1) x L1 would
        // wrap to days).
        if (n == 0) {
            WriteDebug("Wait_For_Sweep_To_Complete: no records in sweep " + std::to_string(index) + ", no wait.");
            return;
        }
        Sleep(int64_t(uint32_t((n - 1) * firstLength) / 1000u) + 100);
    } else if (type == 9 || type == 13 || type == 15) {
        return;
    } else {
        RequireMeasurementManager("CESCMeasHandler::Wait_For_Sweep_To_Complete").TE_Wait_For_Tx_Sweep_To_Complete(20000);
    }
}

void CESCMeasHandler::Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t index)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::Wait_For_UE_Sweep_To_Complete", kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const sweep& s = params.sweeps[index];
    const ESCSweepInfo& info = params.sweepInfos[index];
    const uint16_t type = s.sweepNumber;
    if (type == 112 && esc_handler::TesterAction(info) == 0)
        return;
    int64_t totalMs = 0;
    if (type == 9 || type == 15) {
        for (const ESCSegmentTiming& seg : s.testerSteps)
            totalMs += int64_t(seg.durationMs);
        detail_CESCMeasHandlerRun::Sleep(totalMs + 100);
        return;
    }
    for (size_t k = s.testerSteps.size(); k-- > 0 && s.testerSteps[k].execute == 0;)
        totalMs += int64_t(s.testerSteps[k].durationMs);
    detail_CESCMeasHandlerRun::Sleep(totalMs);
}

bool CESCMeasHandler::Cfg_And_Execute_Measurements_And_Fetch_Sweep_Result(CESCParams& params, uint16_t index,
                                                                          void* phoneHandle, uint16_t first,
                                                                          uint16_t last, uint32_t requestWord)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::Cfg_And_Execute_Measurements_And_Fetch_Sweep_Result",
                                 kProfileCategory);
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    const ESCSweepInfo& info = params.sweepInfos[index];
    if (last < first || size_t(last) >= s.records.size()) {
        WriteError("Record range " + std::to_string(first) + " to " + std::to_string(last) + " is outside sweep " +
                   std::to_string(index) + ".");
        return false;
    }
    const uint32_t count = uint32_t(last) - first + 1u;
    ESCSweepRecord* records = &s.records[first];
    const uint8_t word = uint8_t(requestWord);
    bool ok = false;
    if (info.compressedRequest != 0 && count > 4) {
        ok = DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED(phoneHandle, records, count, word, 1) != 0;
        platform::SleepMs(30);
    } else {
        ok = DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(phoneHandle, records, count, word, 1) != 0;
    }
    if (!ok)
        return false;
    uint32_t sumUs = 0;
    bool resultExpected = false;
    for (uint32_t k = 0; k < count; ++k) {
        sumUs += records[k].U16(EscRec::kInterval);
        resultExpected = resultExpected || records[k].U8(EscRec::kExpectResults) != 0;
    }
    platform::SleepMs(int64_t(sumUs / 1000u) + 10);
    if (!resultExpected)
        return ok;
    uint64_t errorWord = 0;
    uint16_t segment = 0;
    if (info.compressedResults != 0 && count > 4)
        return DLIX_FTM_GET_ESC_SWEEP_RESULTS_COMPRESSED(phoneHandle, records, count, &errorWord, &segment) != 0;
    return DLIX_FTM_GET_ESC_SWEEP_RESULTS(phoneHandle, records, count, &errorWord, &segment) != 0;
}

void CESCMeasHandler::Merge_Tx_And_HDET_Segments(RecordList& records)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::Merge_Tx_And_HDET_Segments", kProfileCategory);
    for (size_t k = 0; k < records.size(); ++k) {
        ESCSweepRecord& r = records[k];
        const unsigned d = r.U8(EscRec::kMasterDevice);
        if (d >= 8)
            continue;
        const uint16_t flags = r.U16(EscRec::TxMeasEntry(d) + EscRec::TxMeas::kAction);
        if ((flags & 0x3u) == 0)
            continue;
        if (k == 0) {
            // Nothing before the first record to take the Tx settings from.
            WriteDebug("Merge_Tx_And_HDET_Segments: the first record asks for an HDET reading; left unchanged.");
            continue;
        }
        const ESCSweepRecord& prev = records[k - 1];
        const size_t e = EscRec::TxOverrideEntry(d);
        using namespace EscRec::TxOv;
        r.Set<uint8_t>(e + kPaState, prev.U8(e + kPaState));
        r.Set<uint8_t>(e + kRgi, prev.U8(e + kRgi));
        r.Set<uint32_t>(e + kPaBias, prev.U32(e + kPaBias));
        r.Set<uint32_t>(e + kIqGain, prev.U32(e + kIqGain));
        r.Set<uint32_t>(e + kEnvScale, prev.U32(e + kEnvScale));
        r.Set<uint32_t>(e + kPaCurrent, prev.U32(e + kPaCurrent));
    }
}

// The light handler's hand-over: the sweep's agent runs the step when the
// sweep's tester or phone action is set; the base handler runs it when
// there is no agent; nothing runs when both actions are 0.
namespace detail_CESCMeasHandlerRun {

std::shared_ptr<CESCSweepAgentInterface> AgentOf(CESCParams& params, uint16_t index)
{
    esc_handler::CheckIndex(params, index);
    return params.sweeps[index].agent;
}

bool AnyAction(const CESCParams& params, uint16_t index)
{
    const ESCSweepInfo& info = params.sweepInfos[index];
    return esc_handler::TesterAction(info) != 0 || esc_handler::UEAction(info) != 0;
}

} // namespace detail_CESCMeasHandlerRun

void CESCMeasHandlerLite::TE_Fetch_Sweep_Results(CESCParams& params, uint16_t index)
{
    std::shared_ptr<CESCSweepAgentInterface> agent = detail_CESCMeasHandlerRun::AgentOf(params, index);
    if (!detail_CESCMeasHandlerRun::AnyAction(params, index))
        return;
    if (agent)
        agent->TE_Fetch_Sweep_Results(params, index);
    else
        CESCMeasHandler::TE_Fetch_Sweep_Results(params, index);
}

void CESCMeasHandlerLite::Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t index)
{
    std::shared_ptr<CESCSweepAgentInterface> agent = detail_CESCMeasHandlerRun::AgentOf(params, index);
    if (!detail_CESCMeasHandlerRun::AnyAction(params, index))
        return;
    if (agent)
        agent->Wait_For_Sweep_To_Complete(params, index);
    else
        CESCMeasHandler::Wait_For_Sweep_To_Complete(params, index);
}

void CESCMeasHandlerLite::Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t index)
{
    std::shared_ptr<CESCSweepAgentInterface> agent = detail_CESCMeasHandlerRun::AgentOf(params, index);
    if (!detail_CESCMeasHandlerRun::AnyAction(params, index))
        return;
    if (agent)
        agent->Wait_For_UE_Sweep_To_Complete(params, index);
    else
        CESCMeasHandler::Wait_For_UE_Sweep_To_Complete(params, index);
}

void CESCMeasHandlerLite::UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t index)
{
    std::shared_ptr<CESCSweepAgentInterface> agent = detail_CESCMeasHandlerRun::AgentOf(params, index);
    if (!detail_CESCMeasHandlerRun::AnyAction(params, index))
        return;
    if (agent)
        agent->UUT_Fetch_Sweep_Results(params, index);
    else
        CESCMeasHandler::UUT_Fetch_Sweep_Results(params, index);
}

void CESCMeasHandlerLite::Cfg_And_Execute_Measurements(CESCParams& params, uint16_t index)
{
    std::shared_ptr<CESCSweepAgentInterface> agent = detail_CESCMeasHandlerRun::AgentOf(params, index);
    const ESCSweepInfo& info = params.sweepInfos[index];
    if (agent && (esc_handler::TesterAction(info) == 1 || esc_handler::UEAction(info) == 1))
        agent->Cfg_And_Execute_Measurements(params, index);
    else
        CESCMeasHandler::Cfg_And_Execute_Measurements(params, index);
}

CESCMeasHandlerLite::CESCMeasHandlerLite() = default;

CESCMeasHandlerLite::CESCMeasHandlerLite(IRFLinkManager* link, IRFCalCleanMeasurementManager* tester)
    : CESCMeasHandler(link, tester)
{
}

CESCMeasHandlerLite::~CESCMeasHandlerLite() = default;

CESCMeasHandlerLite& CESCMeasHandlerLite::GetInstance()
{
    static CESCMeasHandlerLite instance;
    return instance;
}
