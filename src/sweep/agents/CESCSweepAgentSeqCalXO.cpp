#include "sweep/agents/CESCSweepAgentSeqCalXO.h"
#include "sweep/agents/ContextPathMap.h"

#include <algorithm>

#include "base/CApplicationException.h"
#include "cleancal/IRFLinkManager.h"
#include "equipment/CModConfig.h"
#include "equipment/CMultiplexManager.h"
#include "keys/rfpath/BandPathInfo.h"
#include "keys/rfpath/BandPathRecord.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "logging/CTimeProfiler.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CRZCRFCRepository.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "sweep/CSequenceBuilderFormation.h"
#include "sweep/CSequenceBuilderXOCal.h"
#include "sweep/ESCHelperFunctions.h"
#include "sweep/RFConfigQuickAccess.h"
#include "sweep/SweepContext.h"

namespace detail_CESCSweepAgentSeqCalXO {

constexpr uint32_t kProfileLevel = 4;
constexpr uint32_t kDownlinkModulation = 21;
constexpr int32_t kBandAlgorithm = 18;
constexpr const char* kName = "CESCSweepAgentSeqCalXO";

std::string Op(const char* operation) { return std::string(kName) + "::" + operation; }

// Adds the "Antenna Number" of every path of the directions that passes the
// calibration-action filter; -1 means no antenna.
void AddAntennas(BandPathInfo& table, const std::vector<uint8_t>& directions, const std::vector<uint8_t>& kinds,
                 std::vector<int32_t>& out)
{
    std::vector<int32_t> paths;
    table.SelectByCalAction(directions, kinds, paths);
    for (int32_t p : paths) {
        const BandPathRecord* record = table.GetPath(p);
        if (record == nullptr)
            continue;
        int32_t antenna = -1;
        RFConfigQuickAccess_GetIndexedItem(*record, "Antenna Number", &antenna);
        if (antenna != -1)
            out.push_back(antenna);
    }
}

void SortUnique(std::vector<int32_t>& list)
{
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    if (list.empty())
        list.push_back(0);
}

} // namespace detail_CESCSweepAgentSeqCalXO

CESCSweepAgentSeqCalXO::CESCSweepAgentSeqCalXO() = default;

CESCSweepAgentSeqCalXO::~CESCSweepAgentSeqCalXO()
{
    m_radioSetupBuilder.reset();
    m_xoCalBuilder.reset();
    m_tearDownBuilder.reset();
}

std::string CESCSweepAgentSeqCalXO::GetAgentName()
{
    return detail_CESCSweepAgentSeqCalXO::kName;
}

ESCSweepParams& CESCSweepAgentSeqCalXO::SweepParamsAt(CESCParams& params, uint16_t i, const char* operation)
{
    std::vector<ESCSweepParams>& entries = params.paramBlock.sweeps;
    if (size_t(i) >= entries.size())
        Fail("Invalid Sweep Index: " + std::to_string(i) + "passed. Maximum allowed Index is: " +
             std::to_string(int64_t(entries.size()) - 1) + detail_CESCSweepAgentSeqCalXO::Op(operation));
    if (entries[i].bands.empty())
        Fail("No band entry in sweep " + std::to_string(i) + "." + detail_CESCSweepAgentSeqCalXO::Op(operation));
    return entries[i];
}

void CESCSweepAgentSeqCalXO::Build_Sweep(CESCParams&, uint16_t&)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalXO::Op("Build_Sweep"), 4);
}

void CESCSweepAgentSeqCalXO::TE_Execute_Sweep(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalXO::Op("TE_Execute_Sweep"), 4);
}

void CESCSweepAgentSeqCalXO::TE_Fetch_Sweep_Results(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalXO::Op("TE_Fetch_Sweep_Results"), 4);
}

void CESCSweepAgentSeqCalXO::Wait_For_Sweep_To_Complete(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalXO::Op("Wait_For_Sweep_To_Complete"), 4);
}

void CESCSweepAgentSeqCalXO::Wait_For_UE_Sweep_To_Complete(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalXO::Op("Wait_For_UE_Sweep_To_Complete"), 4);
    platform::SleepMs(m_totalSegmentDurationUs / 1000);
}

void CESCSweepAgentSeqCalXO::Cfg_And_Execute_Measurements(CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalXO::Op("Cfg_And_Execute_Measurements"), 4);
    TE_Configure_Sweep(params, i);
    TE_Execute_Sweep(params, i);
    UUT_Cfg_And_Execute_Sweep(params, i);
}

bool CESCSweepAgentSeqCalXO::IsMultiplexPathSwitchDue()
{
    CMultiplexManager& mux = CMultiplexManager::GetInstance();
    const int dut = mux.GetDutIndex();
    return mux.IsMultiplePortsMultipleAntennas() || (dut & 3) == 3;
}

int32_t CESCSweepAgentSeqCalXO::TesterChannel(int32_t technology, const RZCSweepParamBlock& band, int32_t bandType)
{
    const RZCCommonParams& c = band.common;
    if (!c.Channel_List.empty())
        return c.Channel_List.front();
    if (c.Frequency_List.empty())
        Fail("No channel and no frequency given for band " + std::to_string(band.band) + "." +
             detail_CESCSweepAgentSeqCalXO::Op("TE_Configure_Sweep"));
    int channel = 0;
    const int64_t hz = int64_t(c.Frequency_List.front()) * 1000;
    CBandHelper::FrequencyToChannel(channel, technology, hz, bandType, true);
    return channel;
}

void CESCSweepAgentSeqCalXO::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalXO;
    CTimeProfiler::CTimestamp ts(Op("TE_Configure_Sweep"), kProfileLevel);
    const ESCSweepParams& p = SweepParamsAt(params, i, "TE_Configure_Sweep");
    const RZCSweepParamBlock& e = p.bands.front();
    const int32_t technology = params.paramBlock.rfMode;
    IRFLinkManager& link = RequireLinkManager("CESCSweepAgentSeqCalXO::TE_Configure_Sweep");
    IRFCalCleanMeasurementManager& mm = RequireMeasurementManager("CESCSweepAgentSeqCalXO::TE_Configure_Sweep");

    int32_t bandType = CBandHelper::BandNumberToBandType(e.band, technology);
    link.TE_Set_Band(bandType, kBandAlgorithm, false);
    mm.TE_Set_Band(bandType, kBandAlgorithm, false);
    CModConfig modulation(kDownlinkModulation);
    link.TE_Set_DL_Mod_Type(&modulation);
    if (IsMultiplexPathSwitchDue())
        Switch_Multiplex_Antenna_Path(technology, p);
    Set_Rx_Path(0, 1, 0);

    int32_t channel = TesterChannel(technology, e, bandType);
    double dlOffsetMhz = e.common.DL_CW_Offset_KHz / 1000.0;
    double ulOffsetMhz = 0.0;
    link.TE_Set_Channel(channel, dlOffsetMhz, ulOffsetMhz);
    double level = e.xoCal.DL_Level_dBm;
    link.TE_Set_DL_Level(level);
    bool on = true;
    link.TE_Set_DL_State(on);
}

void CESCSweepAgentSeqCalXO::CollectAntennaNumbers(int32_t technology, const ESCSweepParams& p,
                                                   std::vector<int32_t>& txAntennas, std::vector<int32_t>& rxAntennas)
{
    using namespace detail_CESCSweepAgentSeqCalXO;
    std::vector<uint8_t> kinds{1};
    if (p.rxOptions.Enable_Offset_Calibration)
        kinds.push_back(2);
    txAntennas.clear();
    rxAntennas.clear();
    for (const RZCSweepParamBlock& b : p.bands) {
        BandPathInfo* table = GetHierarchicalRFConfigRepository()->GetBandPathInfo(technology, uint16_t(b.band), b.subBand);
        if (table == nullptr)
            continue;
        AddAntennas(*table, {2}, kinds, txAntennas);
        AddAntennas(*table, {0, 1}, kinds, rxAntennas);
    }
    SortUnique(txAntennas);
    SortUnique(rxAntennas);
}

bool CESCSweepAgentSeqCalXO::Switch_Multiplex_Antenna_Path(int32_t technology, const ESCSweepParams& p)
{
    std::vector<int32_t> tx, rx;
    CollectAntennaNumbers(technology, p, tx, rx);
    return CMultiplexManager::GetInstance().SwitchPathByAntennaNumbers(technology, std::vector<int>(tx.begin(), tx.end()),
                                                                      std::vector<int>(rx.begin(), rx.end()));
}

void CESCSweepAgentSeqCalXO::UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalXO;
    CTimeProfiler::CTimestamp ts(Op("UUT_Cfg_And_Execute_Sweep"), kProfileLevel);
    CheckSweepIndex(params, i, "CESCSweepAgentSeqCalXO::UUT_Cfg_And_Execute_Sweep");
    sweep& s = params.sweeps[i];
    const bool skipDeInit =
        size_t(i) < params.paramBlock.sweeps.size() && params.paramBlock.sweeps[i].rxOptions.Skip_DeInit != 0;
    const uint8_t last = size_t(i) + 1 == params.sweeps.size() && !skipDeInit ? 1 : 0;
    if (s.sweepNumber == 1004) {
        DLIX_HANDLE handle = GetFtmPhoneHandle();
        const ESCSweepInfo info = size_t(i) < params.sweepInfos.size() ? params.sweepInfos[i] : ESCSweepInfo{};
        if (!DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP(handle, s.records.data(), uint32_t(s.records.size()), last,
                                             info.requestOption != 0, info.compressedRequest != 0))
            Fail("DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP API failed." + Op("UUT_Cfg_And_Execute_Sweep"));
    } else if (s.sweepNumber == 2004) {
        DLIX_HANDLE handle = GetFtmPhoneHandle();
        if (!DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, s.segments.data(), uint32_t(s.segments.size()), last, 1,
                                                params.paramBlock.rzcCompressedRequest != 0))
            Fail("DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2 API failed." + Op("UUT_Cfg_And_Execute_Sweep"));
        Dealloc_Mem_For_Data_Req(params, i);
    } else {
        Fail("Wrong Sweep Type." + Op("UUT_Cfg_And_Execute_Sweep"));
    }
}

void CESCSweepAgentSeqCalXO::UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalXO;
    CTimeProfiler::CTimestamp ts(Op("UUT_Fetch_Sweep_Results"), kProfileLevel);
    CheckSweepIndex(params, i, "CESCSweepAgentSeqCalXO::UUT_Fetch_Sweep_Results");
    sweep& s = params.sweeps[i];
    if (s.sweepNumber == 1004) {
        CESCSweepAgentSeqCal::UUT_Fetch_Sweep_Results(params, i);
    } else {
        DLIX_HANDLE handle = GetFtmPhoneHandle();
        int64_t delayMs = 0;
        IGlobalRepository* repo = GetGlobalRepository();
        if (repo != nullptr && repo->HasKey("EscResultFetchAddtionalDelay_ms"))
            delayMs = repo->GetInt("EscResultFetchAddtionalDelay_ms");
        platform::SleepMs(delayMs + 10);
        uint64_t mask = 0;
        uint16_t segment = 0;
        const bool ok =
            (params.paramBlock.rzcCompressedResults != 0
                 ? DLIX_FTM_GET_RZC_SWEEP_RESULTS_COMPRESSED(handle, s.segments.data(), uint32_t(s.segments.size()),
                                                             &mask, &segment)
                 : DLIX_FTM_GET_RZC_SWEEP_RESULTS(handle, s.segments.data(), uint32_t(s.segments.size()), &mask,
                                                  &segment)) != 0;
        if (!ok)
            Fail("DLIX_FTM_GET_ESC_SWEEP_RESULTS API failed." + Op("UUT_Fetch_Sweep_Results"));
        if (mask != 0)
            Fail("Error Code from DLIX_FTM_GET_ESC_SWEEP_RESULTS API = " + ESC_SegmentErrorText(mask) +
                 " for Segment number " + std::to_string(segment) + " in sweep " + std::to_string(i) + "." +
                 Op("UUT_Fetch_Sweep_Results"));
    }
    bool off = false;
    RequireLinkManager("CESCSweepAgentSeqCalXO::UUT_Fetch_Sweep_Results").TE_Set_DL_State(off);
}

void CESCSweepAgentSeqCalXO::CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo&, uint16_t i,
                                                   ErrorList& errors)
{
    using namespace detail_CESCSweepAgentSeqCalXO;
    const std::string where = Op("CreateSweepRecordList");
    if (size_t(i) >= params.paramBlock.sweeps.size() || params.paramBlock.sweeps[i].bands.empty()) {
        errors.push_back("No band entry in sweep " + std::to_string(i) + ". " + where);
        return;
    }
    ESCSweepParams& p = params.paramBlock.sweeps[i];
    entry.agent = shared_from_this();
    entry.sweepNumber = p.sweepType;
    SweepContext context;

    params.sweepInfos.resize(1);
    ESCSweepInfo& info = params.sweepInfos.front();
    info.requestOption = 1;
    info.finalFetchDelayUs = 500;
    info.compressedRequest = 0;
    info.compressedResults = 0;
    params.paramBlock.rzcCompressedRequest = 0;
    params.paramBlock.rzcCompressedResults = 0;
    if (!errors.empty())
        return;

    entry.records.clear();
    const int32_t technology = params.paramBlock.rfMode;
    CSequenceBuilderFormation formation(1);
    formation.SelectBuilders(p);
    RegisterResultHandlers(p);
    RZCSweepParamBlock& e = p.bands.front();
    context.technology = technology;
    context.band = e.band;
    context.bandIndex = 0;
    context.subBand = e.subBand;
    context.rfMode = CBandHelper::BandNumberToRFMode(e.band, technology);

    IRFConfigRepository* repo = GetHierarchicalRFConfigRepository();
    if (repo == nullptr) {
        errors.push_back("RF Config repository is not available. " + where);
        return;
    }
    std::vector<int32_t> rxList, txList;
    if (!e.common.RFM_Path_index_Override.empty()) {
        QueryCalibratedRfPathFromRfc(technology, e.band, e.subBand, true, true, false, 0, rxList, txList,
                                     e.common.RFM_Path_index_Override, {1}, e.pathSelection != 0);
    } else if (BandPathInfo* table = repo->GetBandPathInfo(technology, uint16_t(e.band), 0)) {
        table->SelectByCalAction({0}, {1}, rxList);
    }
    if (rxList.empty())
        throw CApplicationException("GENERAL_EXCEPTION", "Rx path not found in RF Config Repository!", "", -1);
    if (e.common.Channel_List.empty() || e.common.Tx_Rx_BW_Type.empty()) {
        errors.push_back(std::string(e.common.Channel_List.empty() ? "No channel" : "No bandwidth combination") +
                         " given for band " + std::to_string(e.band) + ". " + where);
        return;
    }
    context.SetCalPath(0, rxList.front(), 0, e);

    context.bandwidthIndex = 0;
    context.bandwidthType = e.common.bandwidthType;
    context.bandwidthList = e.common.Tx_Rx_BW_Type.front();
    context.channelIndex = 0;
    context.channel = e.common.Channel_List.front();
    ESCSweepInfo& buildInfo = params.sweepInfos.front();
    for (int32_t stage : {6, 8, 11}) {
        context.segmentKind = stage;
        formation.AppendBuilderActivities(context, p, entry, buildInfo, errors);
    }

    m_totalSegmentDurationUs = 0;
    for (ESCSweepRecord& r : entry.records) {
        CTimeProfiler::CTimestamp ts("DLIX_FTM_GENERATE_ESC_OPCODE", 1);
        DLIX_FTM_GENERATE_ESC_OPCODE(nullptr, &r);
        m_totalSegmentDurationUs += r.Get<uint16_t>(EscRec::kInterval);
    }
}

void CESCSweepAgentSeqCalXO::CreateSweepSegmentList(CESCParams& params, sweep& entry, uint16_t i, ErrorList& errors)
{
    using namespace detail_CESCSweepAgentSeqCalXO;
    const std::string where = Op("CreateSweepSegmentList");
    if (size_t(i) >= params.paramBlock.sweeps.size() || params.paramBlock.sweeps[i].bands.empty()) {
        errors.push_back("No band entry in sweep " + std::to_string(i) + ". " + where);
        return;
    }
    ESCSweepParams& p = params.paramBlock.sweeps[i];
    RZCSweepParamBlock& e = p.bands.front();
    const RZCRxCommonOptions& o = p.rxOptions;
    SweepContext context;
    entry.agent = shared_from_this();

    if (!o.Skip_Radio_Setup) {
        m_radioSetupBuilder = CreateRadioSetupBuilderByVersion(o.Radio_Setup_Version);
        if (!m_radioSetupBuilder) {
            errors.push_back("Error instantiating Radio Setup Builder Object. " + where);
            return;
        }
    }
    m_xoCalBuilder = std::make_unique<CSequenceBuilderXOCal>();
    if (!o.Skip_Radio_TearDown) {
        m_tearDownBuilder = CreateRadioTeardownBuilderByVersion(o.Radio_Setup_Version);
        if (!m_tearDownBuilder) {
            errors.push_back("Error instantiating Radio Teardown Builder Object. " + where);
            return;
        }
    }

    params.paramBlock.rzcCompressedRequest = 0;
    params.paramBlock.rzcCompressedResults = 0;
    entry.segments.clear();
    entry.testerSteps.clear();
    entry.sweepNumber = p.sweepType;
    RegisterResultHandlers(p);

    const int32_t technology = params.paramBlock.rfMode;
    context.technology = technology;
    context.segmentNumber = 0;
    context.bandIndex = 0;
    context.rfPathIndex = 0;
    context.bandwidthIndex = 0;
    context.band = e.band;
    context.subBand = e.subBand;
    context.rfMode = CBandHelper::BandNumberToRFMode(e.band, technology);
    context.bandwidthType = e.common.bandwidthType;
    context.bandwidthList = {int32_t(e.common.bandwidthType)};

    CRZCRFCRepository view(uint16_t(technology), uint16_t(e.band), e.subBand);
    std::vector<RZCCalPathGroup> pathSets;
    view.QueryPaths(0, 1, 1, 0, {1}, pathSets, e.common.Antenna_Number_Inclusion_List,
                    e.common.Antenna_Number_Inclusion_List, e.pathSelection);
    if (pathSets.empty())
        errors.push_back("No Opcode generated since there was no RFM paths to be calibrated.\n"
                         "Please check RFPathInformation node was executed and its results for this band.");

    const RZCCommonParams& c = e.common;
    if (!c.Frequency_List.empty()) {
        context.frequencyMode = 1;
        context.channelCount = int32_t(c.Frequency_List.size());
        context.frequencyIndex = 0;
        context.frequencyKHz = c.Frequency_List.front();
    } else if (!c.Channel_List.empty()) {
        context.channelCount = int32_t(c.Channel_List.size());
        context.channelIndex = 0;
        context.channel = c.Channel_List.front();
    } else {
        errors.push_back("No channel and no frequency given for band " + std::to_string(e.band) + ". " + where);
        return;
    }
    if (!pathSets.empty())
        context.pathMap = ToContextPathMap(pathSets.front());

    if (!o.Skip_Radio_Setup)
        m_radioSetupBuilder->AppendSegments(context, p, entry, errors);
    m_xoCalBuilder->AppendSegments(context, p, entry, errors);
    if (!o.Skip_Radio_TearDown)
        m_tearDownBuilder->AppendSegments(context, p, entry, errors);
    CSequenceBuilderDataExchange dataExchange;
    dataExchange.AppendSegments(context, p, entry, errors);

    {
        CTimeProfiler::CTimestamp ts("DLIX_FTM_GENERATE_ESC_OPCODE", 1);
        Generate_RZC_Opcodes(entry, m_totalSegmentDurationUs);
    }
    if (!entry.segments.empty())
        params.sweeps.push_back(entry);
}
