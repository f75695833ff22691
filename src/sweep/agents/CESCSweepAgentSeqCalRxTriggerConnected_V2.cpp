#include "sweep/agents/CESCSweepAgentSeqCalRxTriggerConnected_V2.h"
#include "sweep/agents/ContextPathMap.h"
#include "sweep/agents/SkippedPathKeys.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "logging/CTimeProfiler.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "sweep/CSequenceBuilderFormation.h"
#include "sweep/CSequenceBuilderRxGain.h"
#include "sweep/ESCHelperFunctions.h"

namespace detail_CESCSweepAgentSeqCalRxTriggerConnected_V2 {

constexpr uint32_t kProfileLevel = 4;
constexpr size_t kMaxSteps = 16;
constexpr int32_t kDataExchangeAfterDevices = 124;  // more than this many new Rx devices
constexpr uint16_t kRxTriggerActivity = 13;

std::string Op(const char* operation)
{
    return std::string("CESCSweepAgentSeqCalRxTriggerConnected_V2::") + operation;
}

ESCLookupKey KeyOf(const RZCPathKey& k)
{
    return ESCLookupKey::ForPathKey(uint32_t(k.signalPath), k.rfmDevice, k.antennaPath, k.pllId, k.extra1);
}

void AppendMissing(std::vector<int32_t>& list, const std::vector<int32_t>& more)
{
    for (int32_t v : more)
        if (std::find(list.begin(), list.end(), v) == list.end())
            list.push_back(v);
}

} // namespace detail_CESCSweepAgentSeqCalRxTriggerConnected_V2

CESCSweepAgentSeqCalRxTriggerConnected_V2::CESCSweepAgentSeqCalRxTriggerConnected_V2() = default;

CESCSweepAgentSeqCalRxTriggerConnected_V2::~CESCSweepAgentSeqCalRxTriggerConnected_V2()
{
    m_rxTriggerBuilder.reset();
    m_radioSetupBuilder.reset();
    m_tearDownBuilder.reset();
}

std::string CESCSweepAgentSeqCalRxTriggerConnected_V2::GetAgentName()
{
    return "CESCSweepAgentSeqCalRxTriggerConnected_V2_V2";
}

const ESCSweepParams& CESCSweepAgentSeqCalRxTriggerConnected_V2::EntryAt(const CESCParams& params, uint16_t i,
                                                                          const char* operation)
{
    if (size_t(i) >= params.paramBlock.sweeps.size() || size_t(i) >= params.sweeps.size())
        Fail("Invalid Sweep Index: " + std::to_string(i) + "passed. Maximum allowed Index is: " +
             std::to_string(int64_t(params.sweeps.size()) - 1) +
             detail_CESCSweepAgentSeqCalRxTriggerConnected_V2::Op(operation));
    return params.paramBlock.sweeps[i];
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::RegisterResultHandlers(const ESCSweepParams& p)
{
    if (p.rxOptions.Enable_Rx_Trigger_Cal != 0)
        m_dataHandleMgr.AddDataHandler(10);
    if (p.rxOptions.Enable_Rx_Gain != 0)
        m_dataHandleMgr.AddDataHandler(0);
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::CreateSweepSegmentList(CESCParams& params, sweep& entry, uint16_t i,
                                                                       ErrorList& errors)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalRxTriggerConnected_V2::Op("CreateSweepSegmentList"), 4);
    CreateSweepSegmentList_Impl(params, entry, i, errors);
    if (errors.empty())
        GenerateOpcodesAndQueueSweep(params, entry);
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::GenerateOpcodesAndQueueSweep(CESCParams& params, sweep& entry)
{
    for (CalSeqSegment& s : entry.segments)
        DLIX_FTM_GENERATE_RZC_OPCODE(nullptr, &s);
    if (!entry.segments.empty())
        params.sweeps.push_back(entry);
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::SelectChannelsOrFrequencies(const RZCCalPathGroup& pathSet,
                                                                            const RZCSweepParamBlock& band,
                                                                            int32_t rfMode, uint8_t& useFrequencies,
                                                                            std::vector<int32_t>& frequencies,
                                                                            std::vector<int32_t>& channels)
{
    using namespace detail_CESCSweepAgentSeqCalRxTriggerConnected_V2;
    frequencies.clear();
    channels.clear();
    const auto rx = pathSet.find(1);
    if (rx != pathSet.end())
        for (const RZCCalPathEntry& device : rx->second) {
            const RZCRxGainParams* settings = &band.rxGainResolved;
            for (const auto& [key, record] : band.rxGainByPath)
                if (KeyOf(key) == device.rfmPath) {
                    settings = &record;
                    break;
                }
            AppendMissing(channels, settings->Channel_List);
            AppendMissing(frequencies, settings->Frequency_List);
        }
    if (frequencies.empty()) {
        useFrequencies = 0;
        std::map<double, int32_t> byFrequency;
        const int nvMode = CBandHelper::RFModeToNVMode(rfMode);
        for (int32_t ch : channels)
            byFrequency[CBandHelper::CalculateULFrequency(nvMode, ch, true)] = ch;
        channels.clear();
        for (const auto& [frequency, ch] : byFrequency) {
            if (channels.size() == kMaxSteps)
                break;
            channels.push_back(ch);
        }
    } else {
        useFrequencies = 1;
        std::sort(frequencies.begin(), frequencies.end());
        if (frequencies.size() > kMaxSteps)
            frequencies.resize(kMaxSteps);
    }
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::CreateSweepSegmentList_Impl(CESCParams& params, sweep& entry,
                                                                            uint16_t i, ErrorList& errors)
{
    using namespace detail_CESCSweepAgentSeqCalRxTriggerConnected_V2;
    const std::string where = Op("CreateSweepSegmentList_Impl");
    CTimeProfiler::CTimestamp ts(where, kProfileLevel);
    if (size_t(i) >= params.paramBlock.sweeps.size()) {
        errors.push_back("No parameters for sweep " + std::to_string(i) + ". " + where);
        return;
    }
    ESCSweepParams& w = params.paramBlock.sweeps[i];
    const RZCRxCommonOptions& o = w.rxOptions;
    SweepContext ctx;
    entry.agent = shared_from_this();

    auto report = [&](const std::string& text) {
        m_logStream.str(std::string());
        m_logStream << text << where;
        errors.push_back(m_logStream.str());
    };
    if (!o.Skip_Radio_Setup) {
        m_radioSetupBuilder = CreateRadioSetupBuilderByVersion(o.Radio_Setup_Version);
        if (!m_radioSetupBuilder)
            return report("Error instantiating Radio Setup Builder Object. ");
    }
    if (!o.Skip_Radio_TearDown) {
        m_tearDownBuilder = CreateRadioTeardownBuilderByVersion(o.Radio_Setup_Version);
        if (!m_tearDownBuilder)
            return report("Error instantiating Radio Teardown Builder Object. ");
    }
    m_rxTriggerBuilder = CreateRxTriggerBuilderByVersion(o.Radio_Setup_Version);
    if (!m_rxTriggerBuilder)
        return report("Error instantiating Rx trigger Builder Object. ");

    params.paramBlock.rzcCompressedRequest = w.bands.empty() ? 0 : w.bands.front().common.En_Compress_Esc_Req;
    params.paramBlock.rzcCompressedResults = w.bands.empty() ? 0 : w.bands.front().common.En_Compress_Esc_Res;
    entry.records.clear();
    entry.testerSteps.clear();
    entry.sweepNumber = w.sweepType;
    RegisterResultHandlers(w);
    const int32_t technology = params.paramBlock.rfMode;
    ctx.technology = technology;
    ctx.pollingAllowed = 1;
    ctx.rfPathIndex = 0;
    int32_t done = 0;
    std::set<ESCLookupKey> calibrated;
    const bool rxWanted = o.Enable_Rx_Gain || o.Enable_PRx_Gain || o.Enable_DRx_Gain;

    for (size_t k = 0; k < w.bands.size(); ++k) {
        RZCSweepParamBlock& e = w.bands[k];
        ctx.band = e.band;
        ctx.subBand = e.subBand;
        ctx.rfMode = CBandHelper::BandNumberToRFMode(e.band, technology);
        ctx.bandIndex = int32_t(k);
        ctx.bandwidthType = e.common.bandwidthType;
        ctx.bandwidthList = {int32_t(e.common.bandwidthType)};
        m_dataHandleMgr.ForwardSlot1(technology, e.band, e.subBand);
        std::vector<uint8_t> fbrxKinds, rxKinds;
        GetPathKindLists(o, fbrxKinds, rxKinds);

        CRZCRFCRepository view(uint16_t(technology), uint16_t(e.band), e.subBand);
        if (o.Enable_FBRx_Gain == 1)
            view.AddPathEntries(SkippedFbrxPathKeys(e));
        if (rxWanted)
            view.AddPathEntries(SkippedRxPathKeys(e));
        const std::vector<int32_t>& antennas = e.common.Antenna_Number_Inclusion_List;
        const PathGroups sets = view.BuildCalPathGroups(1, o.Enable_Rx_Gain, o.Enable_PRx_Gain, o.Enable_DRx_Gain,
                                                        fbrxKinds, rxKinds, e.pathSelection, antennas, antennas);
        if (sets.empty())
            errors.push_back("No Opcode generated since there was no RFM paths to be calibrated.\n"
                             "Please check RFPathInformation node was executed and its results for this band.");

        for (size_t g = 0; g < sets.size(); ++g) {
            const RZCCalPathGroup& p = sets[g];
            const bool firstSet = g == 0;
            if (IsPathGroupSkipped(ctx, p))
                continue;
            ctx.pathMap = ToContextPathMap(p, !(firstSet || e.keepFbrxOnLaterGroups != 0));
            const auto tx = ctx.pathMap.find(0);
            if ((tx == ctx.pathMap.end() || tx->second.empty()) && !RegisterNewRxPathEntries(ctx, calibrated, done))
                continue;
            uint8_t useFrequencies = 0;
            std::vector<int32_t> frequencies, channels;
            SelectChannelsOrFrequencies(p, e, ctx.rfMode, useFrequencies, frequencies, channels);
            ctx.frequencyMode = useFrequencies;
            const size_t n = useFrequencies ? frequencies.size() : channels.size();
            ctx.channelCount = int32_t(n);
            PopulateIcqAndBiasValues(1, e.fbrxGainByPath, ctx.rfMode, technology, e.band, e.subBand, p, errors);

            for (size_t s = 0; s < n; ++s) {
                ctx.builderIndex = 0;
                if (useFrequencies) {
                    ctx.frequencyKHz = frequencies[s];
                    ctx.frequencyIndex = int32_t(s);
                } else {
                    ctx.channel = channels[s];
                    ctx.channelIndex = int32_t(s);
                }
                if (!o.Skip_Radio_Setup) {
                    m_radioSetupBuilder->AppendSegments(ctx, w, entry, errors);
                    ctx.pollingAllowed = 0;
                }
                if (o.Enable_Rx_Trigger_Cal && o.Enable_Rx_Gain) {
                    if (!o.Enable_Sweep_Mode)
                        return report("Please Enable_Sweep_Mode in parameter file. ");
                    if (o.Enable_Multiple_Rx_Path_Cal || firstSet) {
                        m_rxTriggerBuilder = CreateRxTriggerBuilderByVersion(o.Radio_Setup_Version);
                        if (!m_rxTriggerBuilder)
                            return report("Error instantiating Rx trigger Builder Object. ");
                        ++ctx.builderIndex;
                        m_rxTriggerBuilder->AppendSegments(ctx, w, entry, errors);
                    }
                }
                if (rxWanted && (o.Enable_Multiple_Rx_Path_Cal || firstSet)) {
                    CSequenceBuilderRxGain rxGain;
                    ++ctx.builderIndex;
                    rxGain.AppendSegments(ctx, w, entry, errors);
                }
            }
            if (!o.Enable_Multiple_Rx_Path_Cal)
                break;
            if (done > kDataExchangeAfterDevices) {
                ctx.nvWriteStep = 1;
                CSequenceBuilderDataExchange dataExchange;
                dataExchange.AppendSegments(ctx, w, entry, errors);
                done = 0;
            }
        }
        ctx.nvWriteStep = 1;
        CSequenceBuilderDataExchange dataExchange;
        dataExchange.AppendSegments(ctx, w, entry, errors);
    }
    if (!o.Skip_Radio_TearDown)
        m_tearDownBuilder->AppendSegments(ctx, w, entry, errors);
    CAptTableInfo::GetInstance().Clear();
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalRxTriggerConnected_V2;
    CTimeProfiler::CTimestamp ts(Op("TE_Configure_Sweep"), kProfileLevel);
    const ESCSweepParams& p = EntryAt(params, i, "TE_Configure_Sweep");
    const std::vector<ESCSegmentTiming>& timings = params.sweeps[i].testerSteps;
    const size_t first = GetFirstTesterMeasuredIndex(timings);
    const size_t gap = CountUnmeasuredAfterFirstRun(timings, first);
    const size_t trailing = CountTrailingUnmeasured(timings);
    std::vector<TE_Segment> copy;
    for (size_t k = first; k + trailing < timings.size(); ++k)
        copy.push_back(ToTesterSegment(timings[k]));
    if (copy.empty())
        throw CApplicationException("GENERAL_EXCEPTION", "No TE action specified in connected calibration Sweep.", "",
                                    -1);
    if (!params.paramBlock.sweeps.front().bands.empty())
        copy.front().frequencyOffsetKHz = params.paramBlock.sweeps.front().bands.front().common.DL_CW_Offset_KHz;
    // The two flag bytes: the tester option (not carried by this
    // parameter set, so 0), then 1.
    const int32_t flags = 0 | (1 << 8);
    RequireMeasurementManager("CESCSweepAgentSeqCalRxTriggerConnected_V2::TE_Configure_Sweep")
        .TE_Config_Cal_Rx_Sweep(copy, int32_t(first), int32_t(gap), flags);
    Set_Rx_Path(0, p.rxOptions.Enable_Downlink_Aux_Port ? 2 : 1, 0);
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::TE_Execute_Sweep(CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalRxTriggerConnected_V2::Op("TE_Execute_Sweep"), 4);
    if (EntryAt(params, i, "TE_Execute_Sweep").rxOptions.Enable_Sweep_Mode)
        RequireMeasurementManager("CESCSweepAgentSeqCalRxTriggerConnected_V2::TE_Execute_Sweep").TE_Start_Cal_Rx_Sweep();
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalRxTriggerConnected_V2::Op("TE_Fetch_Sweep_Results"), 4);
    if (EntryAt(params, i, "TE_Fetch_Sweep_Results").rxOptions.Enable_Sweep_Mode)
        RequireMeasurementManager("CESCSweepAgentSeqCalRxTriggerConnected_V2::TE_Fetch_Sweep_Results")
            .TE_Close_RxTx_Measurement();
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalRxTriggerConnected_V2;
    CTimeProfiler::CTimestamp ts(Op("UUT_Cfg_And_Execute_Sweep"), kProfileLevel);
    const ESCSweepParams& p = EntryAt(params, i, "UUT_Cfg_And_Execute_Sweep");
    const uint8_t last = size_t(i) + 1 == params.sweeps.size() && !p.rxOptions.Skip_DeInit ? 1 : 0;
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    sweep& s = params.sweeps[i];
    const bool ok = DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, s.segments.data(), uint32_t(s.segments.size()), last, 1,
                                                       params.paramBlock.rzcCompressedRequest != 0) != 0;
    Dealloc_Mem_For_Data_Req(params, i);
    if (!ok)
        Fail("DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2 API failed." + Op("UUT_Cfg_And_Execute_Sweep"));
}

int64_t CESCSweepAgentSeqCalRxTriggerConnected_V2::TesterStartDelayMs(const sweep& entry)
{
    int64_t sumUs = 0;
    for (const CalSeqSegment& s : entry.segments) {
        sumUs += s.Get<uint16_t>(CalSeq::kInterval);
        if (s.Get<uint16_t>(SweepSlot::kSegBuildCode) ==
            detail_CESCSweepAgentSeqCalRxTriggerConnected_V2::kRxTriggerActivity)
            break;
    }
    return (sumUs + 100000) / 1000;
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::Cfg_And_Execute_Measurements(CESCParams& params, uint16_t i)
{
    TE_Configure_Sweep(params, i);
    UUT_Cfg_And_Execute_Sweep(params, i);
    platform::SleepMs(TesterStartDelayMs(params.sweeps[i]));
    TE_Execute_Sweep(params, i);
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t i)
{
    CTimeProfiler::CTimestamp ts(detail_CESCSweepAgentSeqCalRxTriggerConnected_V2::Op("Wait_For_Sweep_To_Complete"), 4);
    if (!EntryAt(params, i, "Wait_For_Sweep_To_Complete").rxOptions.Enable_Sweep_Mode)
        return;
    int64_t sumUs = 0;
    for (const CalSeqSegment& s : params.sweeps[i].segments)
        sumUs += s.Get<uint16_t>(CalSeq::kInterval);
    platform::SleepMs(sumUs / 1000);
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t i)
{
    if (EntryAt(params, i, "Wait_For_UE_Sweep_To_Complete").rxOptions.Enable_Sweep_Mode)
        CTimeProfiler::CTimestamp ts(
            detail_CESCSweepAgentSeqCalRxTriggerConnected_V2::Op("Wait_For_UE_Sweep_To_Complete"), 4);
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    using namespace detail_CESCSweepAgentSeqCalRxTriggerConnected_V2;
    CTimeProfiler::CTimestamp ts(Op("UUT_Fetch_Sweep_Results"), kProfileLevel);
    if (!EntryAt(params, i, "UUT_Fetch_Sweep_Results").rxOptions.Enable_Sweep_Mode)
        return;
    Alloc_Mem_For_Data_Res(params, i);
    sweep& s = params.sweeps[i];
    if (std::none_of(s.segments.begin(), s.segments.end(),
                     [](const CalSeqSegment& g) { return g.bytes[CalSeq::kResultsFlag] != 0; })) {
        WriteDebug("No Results from phone expected for current sweep.");
        return;
    }
    int64_t delayMs = 0;
    IGlobalRepository* repo = GetGlobalRepository();
    if (repo != nullptr && repo->HasKey("EscResultFetchAddtionalDelay_ms"))
        delayMs = repo->GetInt("EscResultFetchAddtionalDelay_ms");
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    platform::SleepMs(delayMs + 10);
    uint64_t mask = 0;
    uint16_t segment = 0;
    const auto fetch = params.paramBlock.rzcCompressedResults != 0 ? DLIX_FTM_GET_RZC_SWEEP_RESULTS_COMPRESSED
                                                                   : DLIX_FTM_GET_RZC_SWEEP_RESULTS;
    const bool ok = fetch(handle, s.segments.data(), uint32_t(s.segments.size()), &mask, &segment) != 0;
    if (!ok)
        Fail("DLIX_FTM_GET_ESC_SWEEP_RESULTS API failed." + Op("UUT_Fetch_Sweep_Results"));
    if (mask != 0)
        Fail("Error Code from DLIX_FTM_GET_ESC_SWEEP_RESULTS API = " + ESC_SegmentErrorText(mask) +
             " for Segment number " + std::to_string(segment) + " in sweep " + std::to_string(i) + "." +
             Op("UUT_Fetch_Sweep_Results"));
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::Handle_Sweep_Results(CESCParams& params, uint16_t i)
{
    CESCSweepAgentSeqCal::Handle_Sweep_Results(params, i);
}

void CESCSweepAgentSeqCalRxTriggerConnected_V2::Post_SweepExecution(CESCParams& params, uint16_t i)
{
    CESCSweepAgent::Post_SweepExecution(params, i);
}
