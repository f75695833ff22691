#include "sweep/agents/CESCSweepAgentSeqCal.h"

#include "base/CApplicationException.h"
#include "cleancal/WaitForFTMMode.h"
#include "logging/CTimeProfiler.h"
#include "phone/SUITE_PhoneHandleManager.h"

CESCSweepAgentSeqCal::CESCSweepAgentSeqCal() = default;

CESCSweepAgentSeqCal::~CESCSweepAgentSeqCal() = default;

void CESCSweepAgentSeqCal::CheckSweepIndex(const CESCParams& params, uint16_t i, const char* operation)
{
    if (size_t(i) < params.sweeps.size())
        return;
    Fail("Invalid Sweep Index: " + std::to_string(i) + "passed. Maximum allowed Index is: " +
         std::to_string(int64_t(params.sweeps.size()) - 1) + operation);
}

void CESCSweepAgentSeqCal::Pre_Sweep_Compute(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgentSeqCal::Pre_Sweep_Compute", 4);
}

void CESCSweepAgentSeqCal::UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    Alloc_Mem_For_Data_Res(params, i);
    try {
        CESCSweepAgent::UUT_Fetch_Sweep_Results(params, i);
    } catch (const CApplicationException&) {
        Dealloc_Mem_For_Data_Res(params, i);
        throw;
    }
}

void CESCSweepAgentSeqCal::Handle_Sweep_Results(CESCParams& params, uint16_t i)
{
    CheckSweepIndex(params, i, "CESCSweepAgentSeqCal::Handle_Sweep_Results");
}

void CESCSweepAgentSeqCal::Log_Sweep_Results(CESCParams&, uint16_t)
{
    NotAvailable("CESCSweepAgentSeqCal::Log_Sweep_Results", __LINE__);
}

void CESCSweepAgentSeqCal::Clean_Up(CESCParams& params, uint16_t i)
{
    Dealloc_Mem_For_Data_Req(params, i);
    Dealloc_Mem_For_Data_Res(params, i);
}

size_t CESCSweepAgentSeqCal::GetFirstTesterMeasuredIndex(const std::vector<ESCSegmentTiming>& timings)
{
    for (size_t k = 0; k < timings.size(); ++k)
        if (timings[k].execute != 0) {
            if (k + 1 == timings.size())
                Fail("No \"TE Action\" specified.");
            return k;
        }
    return 0;
}

size_t CESCSweepAgentSeqCal::CountTrailingUnmeasured(const std::vector<ESCSegmentTiming>& timings)
{
    size_t n = 0;
    for (size_t k = timings.size(); k-- > 0 && timings[k].execute == 0;)
        ++n;
    return n;
}

size_t CESCSweepAgentSeqCal::CountUnmeasuredAfterFirstRun(const std::vector<ESCSegmentTiming>& timings, size_t start)
{
    size_t k = start;
    while (k < timings.size() && timings[k].execute != 0)
        ++k;
    size_t n = 0;
    for (; k < timings.size(); ++k) {
        if (timings[k].execute != 0)
            return n;
        ++n;
    }
    return 0;
}

void CESCSweepAgentSeqCal::RegisterResultHandlers(const ESCSweepParams&)
{
    m_dataHandleMgr.ReleaseChain();
}

void CESCSweepAgentSeqCal::Alloc_Mem_For_Data_Res(CESCParams& params, uint16_t i)
{
    CheckSweepIndex(params, i, "CESCSweepAgentSeqCal::Alloc_Mem_For_Data_Res");
}

void CESCSweepAgentSeqCal::Dealloc_Mem_For_Data_Res(CESCParams& params, uint16_t i)
{
    CheckSweepIndex(params, i, "CESCSweepAgentSeqCal::Dealloc_Mem_For_Data_Res");
}

void CESCSweepAgentSeqCal::Dealloc_Mem_For_Data_Req(CESCParams& params, uint16_t i)
{
    CheckSweepIndex(params, i, "CESCSweepAgentSeqCal::Dealloc_Mem_For_Data_Req");
}

void CESCSweepAgentSeqCal::Set_Rx_Path(int32_t, int32_t, int32_t)
{
    NotImplemented("CESCSweepAgentSeqCal::Set_Rx_Path", __LINE__);
}

bool CESCSweepAgentSeqCal::MergePathSweep(const sweep& pathSweep, sweep& target)
{
    bool sequence = false;
    for (const ESCSweepRecord& r : pathSweep.records)
        if (r.U16(EscRec::kSeqBldType) > 1 || r.U16(EscRec::kSeqExecType) > 1)
            sequence = true;
    if (!sequence)
        return false;
    target.records.insert(target.records.end(), pathSweep.records.begin(), pathSweep.records.end());
    target.testerSteps.insert(target.testerSteps.end(), pathSweep.testerSteps.begin(), pathSweep.testerSteps.end());
    return true;
}

void CESCSweepAgentSeqCal::QueryRffeAndAptTable(int32_t, int32_t, int32_t, int32_t, const uint32_t[4], const uint32_t[4],
                                                CAptTableInfo&, DLIX_HANDLE)
{
    NotImplemented("CESCSweepAgentSeqCal::QueryRffeAndAptTable", __LINE__);
}

DLIX_HANDLE CESCSweepAgentSeqCal::GetFtmPhoneHandle()
{
    if (m_phoneHandle != nullptr)
        return m_phoneHandle;
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    constexpr uint32_t kFtmTimeoutMs = 120000;
    if (!WaitForFTMMode(handle, kFtmTimeoutMs))
        Fail("Operation mode did not change to FTM Mode within the specified timeout " + std::to_string(kFtmTimeoutMs));
    m_phoneHandle = handle;
    return m_phoneHandle;
}
