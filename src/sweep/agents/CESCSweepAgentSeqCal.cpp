#include "sweep/agents/CESCSweepAgentSeqCal.h"

#include "base/CApplicationException.h"
#include "cleancal/IRFLinkManager.h"
#include "cleancal/WaitForFTMMode.h"
#include "keys/KeyDisplayFormatters.h"
#include "logging/CTimeProfiler.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/RfCalResults.h"
#include "repository/IGlobalRepository.h"
#include "sweep/DataResponseBuffers.h"
#include "sweep/agents/EscRecordRoles.h"

namespace detail_CESCSweepAgentSeqCal {
constexpr size_t kDataActions = 6954;  // uint32, the data-action bits of a data request
} // namespace detail_CESCSweepAgentSeqCal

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
    sweep& s = params.sweeps[i];
    if (s.records.empty()) {
        // Each segment with its tester-measured timing (matches are searched
        // forward from the last one, so they must come in segment order).
        size_t from = 0;
        for (size_t k = 0; k < s.segments.size(); ++k) {
            ESCSegmentTiming timing;
            for (size_t t = from; t < s.testerSteps.size(); ++t)
                if (s.testerSteps[t].execute == 1 && s.testerSteps[t].segmentIndex == int32_t(k)) {
                    timing = s.testerSteps[t];
                    from = t;
                    break;
                }
            m_dataHandleMgr.HandleSweepSegment(s.segments[k], &timing);
            m_calTimeDetailsHandlerMgr.HandleSegment(s.segments[k]);
        }
    } else {
        for (ESCSweepRecord& r : s.records) {
            m_dataHandleMgr.HandleSweepRecord(r);
            r.dataResponseBuffers.reset();
            r.fbrxResults.reset();
            r.rxCharRecords.reset();
        }
    }
    for (const CalSeqSegment& segment : s.commonCalSegments)
        m_dataHandleMgr.HandleCommonCalSegment(segment);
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

void CESCSweepAgentSeqCal::RegisterResultHandlers(const ESCSweepParams& sweepParams)
{
    m_dataHandleMgr.ReleaseChain();
    const RZCRxCommonOptions& o = sweepParams.rxOptions;
    if (o.Enable_FBRx_Gain != 0)
        m_dataHandleMgr.AddDataHandler(1);
    if (o.Enable_Rx_Trigger_Cal != 0)
        m_dataHandleMgr.AddDataHandler(10);
    if (o.Enable_PRx_Gain != 0 || o.Enable_DRx_Gain != 0)
        m_dataHandleMgr.AddDataHandler(0);
    if (o.Enable_PRx_RSB != 0 || o.Enable_DRx_RSB != 0)
        m_dataHandleMgr.AddDataHandler(4);
    if (o.Enable_XO_Cal != 0)
        m_dataHandleMgr.AddDataHandler(11);
    if (o.XptCharEnabled != 0)
        m_dataHandleMgr.AddDataHandler(6);
    bool ip2 = false;
    for (const auto& entry : sweepParams.pathParams.Entries())
        ip2 = ip2 || entry.second.txOptions.Enable_PRx_IP2Cal != 0 || entry.second.txOptions.Enable_DRx_IP2Cal != 0;
    if (ip2)
        m_dataHandleMgr.AddDataHandler(9);
    if (sweepParams.sweepType == 1005 || sweepParams.sweepType == 2002)
        m_dataHandleMgr.AddDataHandler(12);
}

void CESCSweepAgentSeqCal::Alloc_Mem_For_Data_Res(CESCParams& params, uint16_t i)
{
    CheckSweepIndex(params, i, "CESCSweepAgentSeqCal::Alloc_Mem_For_Data_Res");
    for (ESCSweepRecord& r : params.sweeps[i].records) {
        const bool dataResults = r.U8(EscRole::kResultExpected) != 0 && r.U8(EscRole::kDataOpcode) != 0;
        if (dataResults && !r.dataResponseBuffers && r.U32(detail_CESCSweepAgentSeqCal::kDataActions) != 0)
            r.dataResponseBuffers = MakeEscDataResponseBuffers();
        // The RF calibration results object the result walk parses a data
        // response into (without it the results would be dropped).
        if (dataResults && !r.rfCalResults)
            r.rfCalResults = std::make_shared<RfCalResults>();
        // The phone has taken the request: its payload blocks go.
        r.fbrxResults.reset();
        r.rxCharRecords.reset();
    }
    for (CalSeqSegment& s : params.sweeps[i].segments)
        if (s.dataRequest && s.bytes[CalSeq::kResultsFlag] != 0 && !s.rfCalResults)
            s.rfCalResults = std::make_shared<RfCalResults>();
}

void CESCSweepAgentSeqCal::Dealloc_Mem_For_Data_Res(CESCParams& params, uint16_t i)
{
    CheckSweepIndex(params, i, "CESCSweepAgentSeqCal::Dealloc_Mem_For_Data_Res");
    for (ESCSweepRecord& r : params.sweeps[i].records)
        r.dataResponseBuffers.reset();
}

void CESCSweepAgentSeqCal::Dealloc_Mem_For_Data_Req(CESCParams& params, uint16_t i)
{
    CheckSweepIndex(params, i, "CESCSweepAgentSeqCal::Dealloc_Mem_For_Data_Req");
    for (ESCSweepRecord& r : params.sweeps[i].records) {
        r.fbrxResults.reset();
        r.rxCharRecords.reset();
    }
}

void CESCSweepAgentSeqCal::Set_Rx_Path(int32_t path, int32_t portKind, int32_t phoneFlag)
{
    constexpr const char* kWhere = "CESCSweepAgentSeqCal::Set_Rx_Path";
    constexpr const char* kNoPortSelection = "OLD_MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE";
    constexpr const char* kAuxPort = "DEVUDDiversityUseAuxOutPort";
    CTimeProfiler::CTimestamp ts(kWhere, 4);
    IGlobalRepository* repo = GetGlobalRepository();
    IRFLinkManager& link = RequireLinkManager(kWhere);
    if (repo->HasKey(kNoPortSelection) && repo->GetBool(kNoPortSelection)) {
        WriteDebug(std::string("Port selection on the tree is not allowed. Please check the global variable \"") +
                   kNoPortSelection + "\" setting in stationconfig.xml");
    } else {
        int32_t port = 0;
        if (portKind == 2) {
            if (!repo->HasKey(kAuxPort))
                Fail(std::string("The configuration item \"") + kAuxPort +
                     "\" was not found in the input configuration files. " + kWhere);
            port = repo->GetBool(kAuxPort) ? 1 : 0;
        } else if (portKind != 1) {
            Fail("Path " + std::to_string(portKind) + " not yet supported. " + kWhere);
        }
        WriteDebug("TE Using RF Port: " + RFPortTypeToName(port));
        link.TE_Set_DL_Out_Port(port);
    }
    if (phoneFlag != 0) {
        WriteDebug("UUT Using Rx Path: " + std::to_string(path));
        link.UUT_Set_Rx_Path(path);
    } else {
        WriteDebug("Not setting UUT Rx Path");
    }
}

bool CESCSweepAgentSeqCal::Append_Sweep_Segments(sweep& source, sweep& target)
{
    bool sequence = false;
    for (const CalSeqSegment& segment : source.segments)
        if (segment.U16(CalSeq::kBuildType) > 1 || segment.U16(CalSeq::kExecType) > 1)
            sequence = true;
    if (!sequence)
        return false;
    if (&source != &target) {
        target.segments.reserve(target.segments.size() + source.segments.size());
        for (CalSeqSegment& segment : source.segments)
            target.AppendSegment(segment);
        source.segments.clear();
    }
    target.testerSteps.insert(target.testerSteps.end(), source.testerSteps.begin(), source.testerSteps.end());
    return true;
}

void CESCSweepAgentSeqCal::Generate_RZC_Opcodes(sweep& s, uint32_t& totalLengthUs)
{
    totalLengthUs = 0;
    for (CalSeqSegment& segment : s.segments) {
        DLIX_FTM_GENERATE_RZC_OPCODE(nullptr, &segment);
        totalLengthUs += segment.U16(CalSeq::kInterval);
    }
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
