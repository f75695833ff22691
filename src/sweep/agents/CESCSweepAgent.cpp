#include "sweep/agents/CESCSweepAgent.h"

#include <algorithm>
#include <cstdint>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/IRFLinkManager.h"
#include "logging/CTimeProfiler.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "sweep/ESCHelperFunctions.h"

namespace detail_CESCSweepAgent {
constexpr uint32_t kProfileCategory = 4;
constexpr int kDefaultWaitMs = 10000;

bool ResultsDue(const sweep& s)
{
    for (const ESCSweepRecord& r : s.records)
        if (r.U8(EscRec::kExpectResults) != 0)
            return true;
    for (const CalSeqSegment& seg : s.segments)
        if (seg.bytes[0] != 0)
            return true;
    return false;
}
} // namespace detail_CESCSweepAgent

CESCSweepAgent::CESCSweepAgent()
{
    try {
        m_uiManager = GetUIManager();
        m_linkManager = CRFLinkManagerFactory::getObject();
        m_measurementManager = CRFCalCleanMeasurementManagerFactory::getObject();
        m_measurementManager->Get_TE_Capabilities(m_capabilities);
    } catch (CApplicationException& e) {
        e.Report();
    } catch (const std::exception& e) {
        WriteError(std::string("Sweep agent without tester managers: ") + e.what());
    } catch (...) {
        WriteError("Sweep agent without tester managers: unknown failure");
    }
}

CESCSweepAgent::~CESCSweepAgent() = default;

void CESCSweepAgent::WriteDebug(const std::string& text)
{
    if (IUIManager* ui = m_uiManager != nullptr ? m_uiManager : GetUIManager())
        ui->WriteDebug(text, true);
}

void CESCSweepAgent::WriteError(const std::string& text)
{
    if (IUIManager* ui = m_uiManager != nullptr ? m_uiManager : GetUIManager())
        ui->WriteError(text, true);
}

void CESCSweepAgent::NotImplemented(const char* operation, int line)
{
    WriteDebug(std::string("Not Implemented Function ") + operation + " Line " + std::to_string(line));
}

void CESCSweepAgent::NotAvailable(const char* operation, int line)
{
    throw CApplicationException("GENERAL_EXCEPTION", "Implementation Not available", operation, line, "");
}

void CESCSweepAgent::Fail(const std::string& text)
{
    m_logStream.str(std::string());
    m_logStream.clear();
    m_logStream << text;
    throw CApplicationException("GENERAL_EXCEPTION", m_logStream.str(), "", -1, "");
}

IRFCalCleanMeasurementManager& CESCSweepAgent::RequireMeasurementManager(const char* operation)
{
    if (m_measurementManager == nullptr)
        Fail(std::string("no measurement manager") + operation);
    return *m_measurementManager;
}

IRFLinkManager& CESCSweepAgent::RequireLinkManager(const char* operation)
{
    if (m_linkManager == nullptr)
        Fail(std::string("no measurement manager") + operation);
    return *m_linkManager;
}

std::string CESCSweepAgent::GetAgentName()
{
    return std::string();
}

void CESCSweepAgent::PrepareSweepParams(CESCParams&, uint16_t, std::vector<uint8_t>, std::vector<ESCSweepParams>&)
{
    NotImplemented("CESCSweepAgent::PrepareSweepParams", __LINE__);
}

void CESCSweepAgent::PrepareSweepParamsV2(CESCParams&, uint16_t, std::vector<uint8_t>, std::vector<ESCSweepParams>&)
{
    NotImplemented("CESCSweepAgent::PrepareSweepParamsV2", __LINE__);
}

void CESCSweepAgent::Build_Sweep(CESCParams&, uint16_t&)
{
    NotImplemented("CESCSweepAgent::Build_Sweep", __LINE__);
}

void CESCSweepAgent::Pre_Sweep_Compute(CESCParams&, uint16_t)
{
    NotAvailable("CESCSweepAgent::Pre_Sweep_Compute", __LINE__);
}

void CESCSweepAgent::CreateSweepRecordList(CESCParams&, sweep&, ESCSweepInfo&, uint16_t, ErrorList&)
{
    NotImplemented("CESCSweepAgent::CreateSweepRecordList", __LINE__);
}

void CESCSweepAgent::CreateSweepSegmentList(CESCParams&, sweep&, uint16_t, ErrorList&)
{
    NotImplemented("CESCSweepAgent::CreateSweepSegmentList", __LINE__);
}

void CESCSweepAgent::TE_Configure_Sweep(CESCParams&, uint16_t)
{
    NotImplemented("CESCSweepAgent::TE_Configure_Sweep", __LINE__);
}

void CESCSweepAgent::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    NotImplemented("CESCSweepAgent::TE_Execute_Sweep", __LINE__);
}

void CESCSweepAgent::TE_Fetch_Sweep_Results(CESCParams&, uint16_t)
{
    NotImplemented("CESCSweepAgent::TE_Fetch_Sweep_Results", __LINE__);
}

void CESCSweepAgent::UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgent::UUT_Cfg_And_Execute_Sweep", detail_CESCSweepAgent::kProfileCategory);
    const bool lastSweep = params.KeepOpen() != 1 && size_t(i) + 1 == params.sweeps.size();
    sweep& s = params.sweeps.at(i);
    const ESCSweepInfo& info = params.sweepInfos.at(i);
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    const uint32_t n = uint32_t(s.records.size());
    const uint8_t option = info.requestOption != 0 ? 1 : 0;
    const bool compressed = info.compressedRequest != 0;
    const unsigned char ok =
        compressed ? DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED(handle, s.records.data(), n, lastSweep ? 1 : 0, option)
                   : DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, s.records.data(), n, lastSweep ? 1 : 0, option);
    if (!ok)
        Fail(std::string(compressed ? "DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED API failed."
                                    : "DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP API failed.") +
             "CESCSweepAgent::UUT_Cfg_And_Execute_Sweep");
}

int64_t CESCSweepAgent::TesterWaitTimeoutMs(const std::vector<ESCSegmentTiming>& timings)
{
    for (size_t k = timings.size(); k-- > 0;)
        if (timings[k].execute != 0)
            return int64_t(timings[k].durationMs) * int64_t(timings.size()) + detail_CESCSweepAgent::kDefaultWaitMs;
    return detail_CESCSweepAgent::kDefaultWaitMs;
}

int64_t CESCSweepAgent::PhoneWaitMs(const std::vector<ESCSegmentTiming>& timings)
{
    int64_t totalMs = 0;
    for (size_t k = timings.size(); k-- > 0 && timings[k].execute == 0;)
        totalMs += int64_t(timings[k].durationMs);
    return totalMs;
}

void CESCSweepAgent::Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgent::Wait_For_Sweep_To_Complete", detail_CESCSweepAgent::kProfileCategory);
    const int64_t timeoutMs = TesterWaitTimeoutMs(params.sweeps.at(i).testerSteps);
    RequireMeasurementManager("CESCSweepAgent::Wait_For_Sweep_To_Complete")
        .TE_Wait_For_Tx_Sweep_To_Complete(int32_t(std::min<int64_t>(timeoutMs, INT32_MAX)));
}

void CESCSweepAgent::Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgent::Wait_For_UE_Sweep_To_Complete", detail_CESCSweepAgent::kProfileCategory);
    platform::SleepMs(PhoneWaitMs(params.sweeps.at(i).testerSteps));
}

void CESCSweepAgent::UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgent::UUT_Fetch_Sweep_Results", detail_CESCSweepAgent::kProfileCategory);
    sweep& s = params.sweeps.at(i);
    ESCSweepInfo& info = params.sweepInfos.at(i);
    if (!detail_CESCSweepAgent::ResultsDue(s)) {
        m_logStream.str(std::string());
        m_logStream << "No Results from phone expected for current sweep.";
        WriteDebug(m_logStream.str());
    } else {
        int64_t delayMs = 0;
        IGlobalRepository* repo = GetGlobalRepository();
        if (repo != nullptr && repo->HasKey("EscResultFetchAddtionalDelay_ms"))
            delayMs = repo->GetInt("EscResultFetchAddtionalDelay_ms");
        if (size_t(i) + 1 == params.sweeps.size() && s.segments.empty())
            delayMs += info.finalFetchDelayUs / 1000u;
        platform::SleepMs(delayMs + 10);

        DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
        uint64_t errorWord = 0;
        uint16_t segment = 0;
        bool ok = false;
        if (!s.segments.empty())
            ok = DLIX_FTM_GET_RZC_SWEEP_RESULTS(handle, s.segments.data(), uint32_t(s.segments.size()), &errorWord,
                                                &segment) != 0;
        if (!s.records.empty())
            ok = (info.compressedResults != 0
                      ? DLIX_FTM_GET_ESC_SWEEP_RESULTS_COMPRESSED(handle, s.records.data(), uint32_t(s.records.size()),
                                                                  &errorWord, &segment)
                      : DLIX_FTM_GET_ESC_SWEEP_RESULTS(handle, s.records.data(), uint32_t(s.records.size()), &errorWord,
                                                       &segment)) != 0;
        if (!ok)
            Fail("DLIX_FTM_GET_ESC_SWEEP_RESULTS API failed.CESCSweepAgent::UUT_Fetch_Sweep_Results");
        if (errorWord != 0)
            Fail("Error Code from DLIX_FTM_GET_ESC_SWEEP_RESULTS API = " + ESC_SegmentErrorText(errorWord) +
                 " for Segment number " + std::to_string(segment) + " in sweep " + std::to_string(i) + "." +
                 "CESCSweepAgent::UUT_Fetch_Sweep_Results");
    }
    if (!info.rxOffsetsDb.empty())
        ApplyRxPathLossDeltas(s, info);
    if (info.fbrxGainOffsetMode == 2)
        ApplyFBRxGainOffsetDeltas(params, i);
}

void CESCSweepAgent::Cfg_And_Execute_Measurements(CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgent::Cfg_And_Execute_Measurements", detail_CESCSweepAgent::kProfileCategory);
    TE_Configure_Sweep(params, i);
    TE_Execute_Sweep(params, i);
    UUT_Cfg_And_Execute_Sweep(params, i);
}

void CESCSweepAgent::Handle_Sweep_Results(CESCParams&, uint16_t)
{
    NotAvailable("CESCSweepAgent::Handle_Sweep_Results", __LINE__);
}

void CESCSweepAgent::Log_Sweep_Results(CESCParams&, uint16_t)
{
    NotAvailable("CESCSweepAgent::Log_Sweep_Results", __LINE__);
}

void CESCSweepAgent::Post_SweepExecution(CESCParams&, uint16_t) {}

void CESCSweepAgent::Clean_Up(CESCParams&, uint16_t)
{
    NotImplemented("CESCSweepAgent::Clean_Up", __LINE__);
}

void CESCSweepAgent::IsSweepRegistered(uint16_t, bool& registered)
{
    registered = false;
}

void CESCSweepAgent::MoveSweepsToParams(CESCParams& params)
{
    for (sweep& s : m_ownSweeps)
        params.sweeps.push_back(std::move(s));
    for (ESCSweepInfo& info : m_ownSweepInfos)
        params.sweepInfos.push_back(std::move(info));
    m_ownSweeps.clear();
    m_ownSweepInfos.clear();
}

void CESCSweepAgent::Generate_ESC_Opcodes(RecordList& records, size_t first, size_t last)
{
    last = std::min(last, records.size());
    for (size_t k = first; k < last; ++k) {
        CTimeProfiler::CTimestamp point("DLIX_FTM_GENERATE_ESC_OPCODE", 1);
        DLIX_FTM_GENERATE_ESC_OPCODE(nullptr, &records[k]);
    }
}

TE_Segment CESCSweepAgent::ToTesterSegment(const ESCSegmentTiming& t)
{
    TE_Segment s;
    s.channel = t.channel;
    s.segmentLengthMs = t.durationMs;
    s.testerAction = t.execute;
    s.expectedUlPowerDbm = t.expectedUplinkDbm;
    s.dlLevelDbm = t.downlinkDbm;
    s.bandwidth = t.bandwidthTypeA;
    s.rfMode = t.rfMode;
    s.frequencyOffsetKHz = t.cwOffsetKHz;
    return s;
}

void CESCSweepAgent::RefreshCapabilities()
{
    if (m_measurementManager != nullptr)
        m_measurementManager->Get_TE_Capabilities(m_capabilities);
}
