// Running a connected V2 sweep: the tester list sweep and the phone's whole
// segment list in sweep mode, or the serial rebuild and the group-by-group
// execution in serial mode; the hand-over of the results.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/CApplicationException.h"
#include "cleancal/IRFLinkManager.h"
#include "logging/CTimeProfiler.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "sweep/ESCHelperFunctions.h"
#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2.h"
#include "sweep/agents/EscTesterReadings.h"

namespace detail_CESCSweepAgentSeqCalConnected_V2Execution {

constexpr uint32_t kProfile = 4;
constexpr uint64_t kFirstActivityPresent = 0x40000;
constexpr uint64_t kSecondActivityPresent = 0x80000;
constexpr size_t kFirstActivitySize = CalSeq::kBuild + 2;   // uint16 payload size
constexpr size_t kSecondActivitySize = CalSeq::kExec + 2;   // uint16 payload size

const ESCSweepParams& Entry(const CESCParams& params, uint16_t i)
{
    static const ESCSweepParams none{};
    return size_t(i) < params.paramBlock.sweeps.size() ? params.paramBlock.sweeps[i] : none;
}

uint16_t FirstActivity(const CalSeqSegment& s) { return s.bytes[CalSeq::kBuildType] | (s.bytes[CalSeq::kBuildType + 1] << 8); }
uint16_t SecondActivity(const CalSeqSegment& s) { return s.bytes[CalSeq::kExecType] | (s.bytes[CalSeq::kExecType + 1] << 8); }
uint16_t Duration(const CalSeqSegment& s) { return s.bytes[CalSeq::kInterval] | (s.bytes[CalSeq::kInterval + 1] << 8); }

void SetU16(CalSeqSegment& s, size_t at, uint16_t v)
{
    s.bytes[at] = uint8_t(v & 0xFF);
    s.bytes[at + 1] = uint8_t(v >> 8);
}

void ClearFlag(CalSeqSegment& s, uint64_t bit)
{
    uint64_t flags = 0;
    std::memcpy(&flags, s.bytes.data() + CalSeq::kOpcode, sizeof flags);
    flags &= ~bit;
    std::memcpy(s.bytes.data() + CalSeq::kOpcode, &flags, sizeof flags);
}

void RemoveFirstActivity(CalSeqSegment& s)
{
    SetU16(s, CalSeq::kBuildType, 0);
    SetU16(s, kFirstActivitySize, 0);
    ClearFlag(s, kFirstActivityPresent);
}

void RemoveSecondActivity(CalSeqSegment& s)
{
    SetU16(s, CalSeq::kExecType, 0);
    s.bytes[CalSeq::kExecEnable] = 0;
    SetU16(s, kSecondActivitySize, 0);
    ClearFlag(s, kSecondActivityPresent);
}

} // namespace detail_CESCSweepAgentSeqCalConnected_V2Execution

void CESCSweepAgentSeqCalConnected_V2::Cfg_And_Execute_Measurements(CESCParams& params, uint16_t i)
{
    if (detail_CESCSweepAgentSeqCalConnected_V2Execution::Entry(params, i).rxOptions.Enable_Sweep_Mode == 1) {
        TE_Configure_Sweep(params, i);
        TE_Execute_Sweep(params, i);
        UUT_Cfg_And_Execute_Sweep(params, i);
    } else {
        Build_Serial_Rx_RecordList(params, i);
        FillUnsetDownlinkLevels(params, i);
        Serial_RZC_Rx_Measurements(params, i);
    }
}

void CESCSweepAgentSeqCalConnected_V2::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalConnected_V2Execution;
    constexpr const char* kWhere = "CESCSweepAgentSeqCalConnected_V2::TE_Configure_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, kProfile);
    const bool sharedPath = IsSharedPathStation();
    if (sharedPath)
        SwitchMultiplexPathByAntennas(params.paramBlock.rfMode, Entry(params, i), 0);
    const std::vector<ESCSegmentTiming>& timings = params.sweeps.at(i).testerSteps;
    const size_t first = GetFirstTesterMeasuredIndex(timings);
    const size_t gap = CountUnmeasuredAfterFirstRun(timings, first);
    const size_t trailing = CountTrailingUnmeasured(timings);
    std::vector<TE_Segment> list;
    for (size_t k = 0; k + trailing < timings.size(); ++k)
        list.push_back(ToTesterSegment(timings[k]));
    if (list.empty())
        Fail("No TE action specified in connected calibration Sweep.");
    bool levelFlag = false;
    if (!params.paramBlock.sweeps.empty() && !params.paramBlock.sweeps[0].bands.empty()) {
        const RZCCommonParams& band = params.paramBlock.sweeps[0].bands[0].common;
        list[0].frequencyOffsetKHz = band.DL_CW_Offset_KHz;
        levelFlag = band.DL_WaveformType == 1;
    }
    Set_Rx_Path(0, Entry(params, i).rxOptions.Enable_Downlink_Aux_Port != 0 ? 2 : 1, 0);
    if (sharedPath) {
        std::vector<ESCSegmentTiming> measured = timings;
        measured.resize(timings.size() - trailing);
        measured.front().cwOffsetKHz = list.front().frequencyOffsetKHz;
        RequireMeasurementManager(kWhere).TE_Set_Path_Loss_Tables(measured);
    }
    RequireMeasurementManager(kWhere).TE_Config_Cal_Sweep(list, int32_t(first), int32_t(gap), true,
                                                          levelFlag ? 1 : 0, 1, false);
}

void CESCSweepAgentSeqCalConnected_V2::TE_Execute_Sweep(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalConnected_V2Execution;
    if (Entry(params, i).rxOptions.Enable_Sweep_Mode == 0)
        return;
    constexpr const char* kWhere = "CESCSweepAgentSeqCalConnected_V2::TE_Execute_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, kProfile);
    RequireMeasurementManager(kWhere).TE_Start_Cal_Sweep(true);
}

void CESCSweepAgentSeqCalConnected_V2::UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalConnected_V2Execution;
    constexpr const char* kWhere = "CESCSweepAgentSeqCalConnected_V2::UUT_Cfg_And_Execute_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, kProfile);
    const ESCSweepParams& entry = Entry(params, i);
    const bool lastSweep = size_t(i) + 1 == params.sweeps.size() && entry.rxOptions.Skip_DeInit == 0;
    const uint8_t delayed = params.paramBlock.sweeps.empty() ? 0 : entry.rxOptions.Enable_Delayed_Response;
    sweep& s = params.sweeps.at(i);
    DLIX_HANDLE handle = GetFtmPhoneHandle();
    const unsigned char ok = DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V3(
        handle, s.segments.data(), uint32_t(s.segments.size()), 20000, lastSweep ? 1 : 0, 1,
        params.paramBlock.rzcCompressedRequest != 0 ? 1 : 0, delayed != 0 ? 1 : 0);
    Dealloc_Mem_For_Data_Req(params, i);
    if (!ok)
        Fail(std::string("DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2 API failed.") + kWhere);
}

void CESCSweepAgentSeqCalConnected_V2::Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalConnected_V2Execution;
    const ESCSweepParams& entry = Entry(params, i);
    if (entry.rxOptions.Enable_Sweep_Mode == 0 || entry.rxOptions.Enable_Delayed_Response == 1)
        return;
    uint64_t totalUs = 0;
    for (const CalSeqSegment& s : params.sweeps.at(i).segments)
        totalUs += Duration(s);
    platform::SleepMs(int64_t(totalUs / 1000));
    CESCSweepAgent::Wait_For_Sweep_To_Complete(params, i);
}

void CESCSweepAgentSeqCalConnected_V2::Wait_For_UE_Sweep_To_Complete(CESCParams&, uint16_t)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgentSeqCalConnected_V2::Wait_For_UE_Sweep_To_Complete",
                                 detail_CESCSweepAgentSeqCalConnected_V2Execution::kProfile);
}

void CESCSweepAgentSeqCalConnected_V2::TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalConnected_V2Execution;
    constexpr const char* kWhere = "CESCSweepAgentSeqCalConnected_V2::TE_Fetch_Sweep_Results";
    CTimeProfiler::CTimestamp ts(kWhere, kProfile);
    if (Entry(params, i).rxOptions.Enable_Sweep_Mode == 0)
        return;
    // The capability flags that say the tester returns a cal sweep's values.
    if (m_capabilities.featureFlags1to4[2] == 0 && m_capabilities.featureFlags1to4[3] == 0)
        return;
    std::vector<std::vector<double>> lists(1);
    RequireMeasurementManager(kWhere).TE_Get_Cal_Sweep_Results(lists, 0, 0, 0, 0, true);
    std::vector<ESCSegmentTiming>& timings = params.sweeps.at(i).testerSteps;
    std::vector<double> values;
    for (const std::vector<double>& list : lists)
        values.insert(values.end(), list.begin(), list.end());
    // From the first tester-measured timing on; a tester that answers its
    // measured timings only fills those.
    const std::vector<size_t> at = esc_readings::ReadingSteps(timings, GetFirstTesterMeasuredIndex(timings),
                                                              values.size(),
                                                              esc_readings::MeasuredStepsOnly(m_capabilities));
    for (size_t k = 0; k < at.size(); ++k)
        timings[at[k]].testerResult = values[k];
}

void CESCSweepAgentSeqCalConnected_V2::UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalConnected_V2Execution;
    constexpr const char* kWhere = "CESCSweepAgentSeqCalConnected_V2::UUT_Fetch_Sweep_Results";
    const ESCSweepParams& entry = Entry(params, i);
    if (entry.rxOptions.Enable_Sweep_Mode == 0 || entry.rxOptions.Enable_Delayed_Response == 1)
        return;
    DLIX_HANDLE handle = GetFtmPhoneHandle();
    CTimeProfiler::CTimestamp ts(kWhere, kProfile);
    sweep& s = params.sweeps.at(i);
    if (std::none_of(s.segments.begin(), s.segments.end(), [](const CalSeqSegment& g) { return g.bytes[0] != 0; })) {
        m_logStream.str(std::string());
        m_logStream << "No Results from phone expected for current sweep.";
        WriteDebug(m_logStream.str());
        return;
    }
    int64_t delayMs = 0;
    IGlobalRepository* repo = GetGlobalRepository();
    if (repo->HasKey("EscResultFetchAddtionalDelay_ms"))
        delayMs = repo->GetInt("EscResultFetchAddtionalDelay_ms");
    platform::SleepMs(delayMs + 10);
    uint64_t errorWord = 0;
    uint16_t segment = 0;
    const auto fetch = params.paramBlock.rzcCompressedResults != 0 ? DLIX_FTM_GET_RZC_SWEEP_RESULTS_COMPRESSED
                                                                   : DLIX_FTM_GET_RZC_SWEEP_RESULTS;
    const bool ok = fetch(handle, s.segments.data(), uint32_t(s.segments.size()), &errorWord, &segment) != 0;
    if (ok && errorWord == 0)
        return;
    if (!ok)
        Fail(std::string("DLIX_FTM_GET_ESC_SWEEP_RESULTS API failed.") + kWhere);
    Fail("Error Code from DLIX_FTM_GET_ESC_SWEEP_RESULTS API = " + ESC_SegmentErrorText(errorWord) +
         " for Segment number " + std::to_string(segment) + " in sweep " + std::to_string(i) + "." + kWhere);
}

void CESCSweepAgentSeqCalConnected_V2::Build_Serial_Rx_RecordList(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalConnected_V2Execution;
    sweep& sw = params.sweeps.at(i);
    std::vector<CalSeqSegment>& segments = sw.segments;
    std::vector<ESCSegmentTiming>& timings = sw.testerSteps;
    if (segments.empty() || timings.empty()) {
        WriteError("Cal Sweep/TE Records Empty.");
        return;
    }
    // The step in microseconds, kept in 32 bits; a step of 0 cannot divide.
    const uint32_t step = uint32_t(std::max(0.0, timings.front().durationMs * 1000.0));
    if (timings.front().durationMs == 0.0 || step == 0)
        Fail("Sweep Record is empty. It would related with RFC setting. Please confirm RFC status."
             "CESCSweepAgentSeqCalConnected_V2::Build_Serial_Rx_RecordList");

    std::vector<CalSeqSegment> newSegments;
    std::vector<ESCSegmentTiming> newTimings;
    size_t t = 0;
    size_t k = 0;
    const size_t n = timings.size();
    auto nextTiming = [&](size_t at) { return at + 1 < n ? at + 1 : at; };
    for (; k < segments.size() && t < n; ++k) {
        CalSeqSegment& s = segments[k];
        const uint16_t duration = Duration(s);
        const uint32_t repeat = duration >= step ? duration / step - 1 : 0;
        const uint16_t a = FirstActivity(s);
        const uint16_t b = SecondActivity(s);
        if ((a == 9 && b == 0) || (a == 0 && b == 9)) {
            // An FBRx-only segment is dropped; its timings are passed over.
            t = std::min(n, t + repeat);
        } else {
            if (a == 9)
                RemoveFirstActivity(s);
            if (b == 9)
                RemoveSecondActivity(s);
            const uint16_t first = FirstActivity(s);
            const uint16_t second = SecondActivity(s);
            if (first != 2) {
                newSegments.push_back(s);
                newTimings.push_back(timings[t]);
            } else if (second == 2) {
                CalSeqSegment withoutFirst = s;
                RemoveFirstActivity(withoutFirst);
                CalSeqSegment withoutSecond = s;
                SetU16(withoutSecond, CalSeq::kExecType, 0);
                ClearFlag(withoutSecond, kSecondActivityPresent);
                newSegments.push_back(std::move(withoutFirst));
                newTimings.push_back(timings[t]);
                newSegments.push_back(std::move(withoutSecond));
                newTimings.push_back(timings[nextTiming(t)]);
            } else {
                newSegments.push_back(s);
                newTimings.push_back(timings[nextTiming(t)]);
            }
        }
        if (repeat > 0) {
            t = std::min(n, t + repeat);
            if (t == n)
                t = n - 1;
        }
        ++t;  // may pass the end: the walk stops
    }
    for (; k < segments.size(); ++k)
        newSegments.push_back(std::move(segments[k]));
    segments = std::move(newSegments);
    timings = std::move(newTimings);
    for (ESCSegmentTiming& timing : timings)
        if (timing.cwOffsetKHz == 0)
            timing.cwOffsetKHz = 500;
}

void CESCSweepAgentSeqCalConnected_V2::FillUnsetDownlinkLevels(CESCParams& params, uint16_t i)
{
    std::vector<ESCSegmentTiming>& timings = params.sweeps.at(i).testerSteps;
    auto walk = [](auto begin, auto end) {
        bool remembered = false;
        double level = 0.0;
        int32_t offset = 0;
        int32_t channel = 0;
        bool first = true;
        for (auto it = begin; it != end; ++it) {
            if (first || it->channel != channel) {
                first = false;
                channel = it->channel;
                remembered = false;
                continue;  // a run's first timing is no source
            }
            if (it->downlinkDbm != -115.0 && (!remembered || it->downlinkDbm != level)) {
                remembered = true;
                level = it->downlinkDbm;
                offset = it->cwOffsetKHz;
            } else if (it->downlinkDbm == -115.0 && remembered) {
                it->downlinkDbm = level;
                it->cwOffsetKHz = offset;
            }
        }
    };
    walk(timings.rbegin(), timings.rend());
    walk(timings.begin(), timings.end());
}

void CESCSweepAgentSeqCalConnected_V2::Serial_RZC_Rx_Measurements(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalConnected_V2Execution;
    constexpr const char* kWhere = "CESCSweepAgentSeqCalConnected_V2::Serial_RZC_Rx_Measurements";
    CTimeProfiler::CTimestamp ts(kWhere, kProfile);
    const ESCSweepParams& entry = Entry(params, i);
    const int32_t technology = params.paramBlock.rfMode;
    IRFLinkManager& link = RequireLinkManager(kWhere);
    IRFCalCleanMeasurementManager& meas = RequireMeasurementManager(kWhere);
    const bool sharedPath = IsSharedPathStation();
    if (sharedPath)
        SwitchMultiplexPathByAntennas(technology, entry, 0);
    const RZCSweepParamBlock* band = entry.bands.empty() ? nullptr : &entry.bands.front();
    int32_t bandType = CBandHelper::BandNumberToBandType(band != nullptr ? band->band : 0, technology);
    IGlobalRepository* repo = GetGlobalRepository();
    if (repo->HasKey("SkipCPInit") && repo->GetBool("SkipCPInit")) {
        link.TE_Set_Band(bandType, 19, true);
        meas.TE_Set_Band(bandType, 19, true);
    } else {
        link.TE_Set_Band(bandType, 18, false);
        meas.TE_Set_Band(bandType, 18, false);
    }
    Set_Rx_Path(0, entry.rxOptions.Enable_Downlink_Aux_Port != 0 ? 2 : 1, 0);
    if (sharedPath) {
        const std::vector<ESCSegmentTiming>& all = params.sweeps.at(i).testerSteps;
        const std::vector<ESCSegmentTiming> measured(all.begin(), all.end() - long(CountTrailingUnmeasured(all)));
        if (measured.empty())
            Fail("No TE action specified in connected calibration Sweep.");
        meas.TE_Set_Path_Loss_Tables(measured);
    }
    link.TE_Set_Digital_Mod_Type(technology, true, true, band != nullptr && band->common.DL_WaveformType == 0);
    bool on = true;
    link.TE_Set_DL_State(on);

    sweep& s = params.sweeps.at(i);
    const std::vector<ESCSegmentTiming>& timings = s.testerSteps;
    if (timings.empty()) {
        WriteError("TE Records Empty");
        return;
    }
    auto tune = [&link](int32_t channel, int32_t offsetKHz) {
        double dl = offsetKHz / 1000.0;
        double ul = 0.0;
        link.TE_Set_Channel(channel, dl, ul);
    };
    ESCSegmentTiming group = timings.front();
    int32_t currentChannel = group.channel;
    double currentLevel = group.downlinkDbm;
    tune(currentChannel, group.cwOffsetKHz);
    link.TE_Set_DL_Level(currentLevel);
    platform::SleepMs(20);

    DLIX_HANDLE handle = GetFtmPhoneHandle();
    Alloc_Mem_For_Data_Res(params, i);
    const size_t segmentCount = s.segments.size();
    size_t start = 0;
    bool lastDone = false;
    for (size_t e = 0; e < timings.size(); ++e) {
        const ESCSegmentTiming& p = timings[e];
        if (p.channel == group.channel && p.downlinkDbm == group.downlinkDbm)
            continue;
        int32_t nvMode = CBandHelper::RFModeToNVMode(group.rfMode);
        link.TE_Set_Band(nvMode, 18, false);
        meas.TE_Set_Band(nvMode, 18, false);
        if (group.channel != currentChannel) {
            currentChannel = group.channel;
            tune(currentChannel, group.cwOffsetKHz);
        }
        if (group.downlinkDbm != currentLevel) {
            currentLevel = group.downlinkDbm;
            link.TE_Set_DL_Level(currentLevel);
        }
        platform::SleepMs(20);
        const bool last = segmentCount == 0 || e >= segmentCount - 1;
        Cfg_And_Execute_Measurements_And_Fetch_Sweep_Result(params, i, handle, start, last ? e : e - 1, last);
        lastDone = last;
        start = e;
        group = p;
        if (last)
            break;
    }
    if (!lastDone) {
        if (group.channel != currentChannel)
            tune(group.channel, group.cwOffsetKHz);
        if (group.downlinkDbm != currentLevel) {
            double level = group.downlinkDbm;
            link.TE_Set_DL_Level(level);
        }
        platform::SleepMs(20);
        if (segmentCount > 0 && timings.size() - 1 <= segmentCount - 1)
            Cfg_And_Execute_Measurements_And_Fetch_Sweep_Result(params, i, handle, start, segmentCount - 1, true);
    }
    bool off = false;
    link.TE_Set_DL_State(off);
}

bool CESCSweepAgentSeqCalConnected_V2::Cfg_And_Execute_Measurements_And_Fetch_Sweep_Result(
    CESCParams& params, uint16_t i, DLIX_HANDLE handle, size_t first, size_t last, bool lastSweep)
{
    using namespace detail_CESCSweepAgentSeqCalConnected_V2Execution;
    constexpr const char* kWhere = "CESCSweepAgentSeqCalConnected_V2::Cfg_And_Execute_Measurements_And_Fetch_Sweep_Result";
    CTimeProfiler::CTimestamp ts(kWhere, kProfile);
    const ESCSweepParams& entry = Entry(params, i);
    std::vector<CalSeqSegment>& segments = params.sweeps.at(i).segments;
    if (first > last || last >= segments.size())
        Fail("Invalid segment range " + std::to_string(first) + " to " + std::to_string(last) + ". " + kWhere);
    if (entry.rxOptions.Enable_Timer == 0)
        SetU16(segments[first], CalSeq::kInterval, 0);
    const uint32_t n = uint32_t(last + 1 - first);
    const uint8_t delayed = entry.rxOptions.Enable_Delayed_Response;
    const bool compressed = delayed == 0 && params.paramBlock.rzcCompressedRequest != 0 && n > 4;
    const unsigned char ok = DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V3(handle, &segments[first], n, 10000, lastSweep ? 1 : 0,
                                                                1, compressed ? 1 : 0, delayed != 0 ? 1 : 0);
    if (!ok) {
        Dealloc_Mem_For_Data_Res(params, i);
        Fail(std::string("DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2 API failed.") + kWhere);
    }
    uint64_t totalUs = 0;
    bool due = false;
    for (size_t k = first; k <= last; ++k) {
        totalUs += Duration(segments[k]);
        due = due || segments[k].bytes[0] != 0;
    }
    if (delayed == 0)
        platform::SleepMs(int64_t(totalUs / 1000));
    if (due && delayed == 0) {
        uint64_t errorWord = 0;
        uint16_t segment = 0;
        const auto fetch = params.paramBlock.rzcCompressedResults != 0 && n > 4 ? DLIX_FTM_GET_RZC_SWEEP_RESULTS_COMPRESSED
                                                                                 : DLIX_FTM_GET_RZC_SWEEP_RESULTS;
        if (!fetch(handle, &segments[first], n, &errorWord, &segment)) {
            Dealloc_Mem_For_Data_Res(params, i);
            Fail(std::string("DLIX_FTM_GET_ESC_SWEEP_RESULTS API failed.") + kWhere);
        }
    }
    return ok != 0;
}

void CESCSweepAgentSeqCalConnected_V2::Log_Sweep_Results(CDataSetCollectionList& resultLog, CESCParams& params,
                                                          uint16_t& i)
{
    using namespace detail_CESCSweepAgentSeqCalConnected_V2Execution;
    CTimeProfiler::CTimestamp ts("CESCSweepAgentSeqCalConnected_V2::Log_Sweep_Results", kProfile);
    const ESCSweepParams& entry = Entry(params, i);
    m_calTimeDetailsHandlerMgr.CollectSweepDetails(params.paramBlock.rfMode, entry, entry.pathParams);
    m_dataHandleMgr.DispatchSweepResults(resultLog, params.paramBlock.rfMode, entry, entry.pathParams);
}

void CESCSweepAgentSeqCalConnected_V2::Post_SweepExecution(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalConnected_V2Execution;
    constexpr const char* kWhere = "CESCSweepAgentSeqCalConnected_V2::Post_SweepExecution";
    CTimeProfiler::CTimestamp ts(kWhere, kProfile);
    if (Entry(params, i).rxOptions.Enable_Push_FBRxGain_Data == 0)
        return;
    CESCParams local;
    local.paramBlock.sweeps.clear();
    sweep pushSweep;
    ErrorList errors;
    CreateDataExchangeSegmentList(params, pushSweep, i, errors);
    if (!errors.empty())
        Fail(std::string("Push FBRx data in connected cal failed.") + kWhere);
    GenerateOpcodesAndQueueSweep(local, pushSweep);
    local.sweeps.push_back(std::move(pushSweep));
    local.sweepInfos.resize(local.sweeps.size());
    UUT_Cfg_And_Execute_Sweep(local, 0);
}
