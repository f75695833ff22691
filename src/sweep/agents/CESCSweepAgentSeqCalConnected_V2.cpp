#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2.h"
#include "sweep/agents/ContextPathMap.h"
#include "sweep/agents/SkippedPathKeys.h"

#include <algorithm>
#include <cctype>

#include "equipment/CMultiplexManager.h"
#include "logging/CTimeProfiler.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "sweep/CSequenceBuilderFBRxGain_v1.h"
#include "sweep/CSequenceBuilderFormation.h"
#include "sweep/CSequenceBuilderRxGain.h"

namespace detail_CESCSweepAgentSeqCalConnected_V2 {

constexpr const char* kImpl = "CESCSweepAgentSeqCalConnected_V2::CreateSweepSegmentList_Impl";
constexpr uint32_t kProfileCategory = 4;
constexpr size_t kMaxChannels = 16;

ESCLookupKey KeyOf(const RadioPathEntryV1& e)
{
    return FbrxPathKey(e);
}

const std::vector<RZCCalPathEntry>* KindList(const RZCCalPathGroup& g, int32_t kind)
{
    auto it = g.find(kind);
    return it == g.end() ? nullptr : &it->second;
}

bool HasEnabled(const RZCCalPathGroup& g, int32_t kind)
{
    const std::vector<RZCCalPathEntry>* list = KindList(g, kind);
    if (list == nullptr)
        return false;
    return std::any_of(list->begin(), list->end(), [](const RZCCalPathEntry& e) { return e.selected == 1; });
}

void AppendMissing(std::vector<int32_t>& list, const std::vector<int32_t>& more)
{
    for (int32_t v : more)
        if (std::find(list.begin(), list.end(), v) == list.end())
            list.push_back(v);
}

void KeyWords(const ESCLookupKey& k, uint32_t out[4])
{
    for (size_t j = 0; j < 4; ++j)
        out[j] = uint32_t(k.field[2 * j]) | (uint32_t(k.field[2 * j + 1]) << 16);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace detail_CESCSweepAgentSeqCalConnected_V2

CESCSweepAgentSeqCalConnected_V2::CESCSweepAgentSeqCalConnected_V2() = default;

CESCSweepAgentSeqCalConnected_V2::~CESCSweepAgentSeqCalConnected_V2()
{
    m_tearDownBuilder.reset();
    m_radioSetupBuilder.reset();
}

std::set<uint16_t>& CESCSweepAgentSeqCalConnected_V2::RegisteredSweepIndices()
{
    static std::set<uint16_t> indices;
    return indices;
}

std::map<int32_t, std::set<ESCLookupKey>>& CESCSweepAgentSeqCalConnected_V2::CalibratedPathKeysByBand()
{
    static std::map<int32_t, std::set<ESCLookupKey>> keys;
    return keys;
}

std::string CESCSweepAgentSeqCalConnected_V2::GetAgentName()
{
    return "CESCSweepAgentSeqCalConnected_V2";
}

void CESCSweepAgentSeqCalConnected_V2::Build_Sweep(CESCParams&, uint16_t&) {}

void CESCSweepAgentSeqCalConnected_V2::Clean_Up(CESCParams&, uint16_t) {}

bool CESCSweepAgentSeqCalConnected_V2::ValidateSweepParams(const ESCSweepParams&, ErrorList&)
{
    return true;
}

void CESCSweepAgentSeqCalConnected_V2::TransformSegmentList(sweep&, ErrorList&) {}

void CESCSweepAgentSeqCalConnected_V2::IsSweepRegistered(uint16_t i, bool& registered)
{
    std::set<uint16_t>& set = RegisteredSweepIndices();
    registered = set.count(i) != 0;
    if (registered && i == *set.rbegin())
        set.clear();
}

void CESCSweepAgentSeqCalConnected_V2::GetPathKindLists(const RZCRxCommonOptions& o, std::vector<uint8_t>& fbrxKinds,
                                                        std::vector<uint8_t>& rxKinds)
{
    fbrxKinds = {1};
    if (o.Enable_Offset_Calibration)
        fbrxKinds.push_back(2);
    if (o.Enable_FBRx_CharPath_Cal)
        fbrxKinds.push_back(0);
    rxKinds.clear();
    if (o.Enable_Rx_FullPath_Cal)
        rxKinds.push_back(1);
    if (o.Enable_Offset_Calibration)
        rxKinds.push_back(2);
    if (o.Enable_Rx_CharPath_Cal)
        rxKinds.push_back(0);
}

bool CESCSweepAgentSeqCalConnected_V2::IsPathGroupSkipped(const SweepContext& context, const RZCCalPathGroup& group)
{
    const std::vector<RZCCalPathEntry>* rx = detail_CESCSweepAgentSeqCalConnected_V2::KindList(group, 1);
    return context.technology == 10 && rx != nullptr && rx->size() == 1;
}

void CESCSweepAgentSeqCalConnected_V2::RegisterResultHandlers(const ESCSweepParams& p)
{
    const RZCRxCommonOptions& o = p.rxOptions;
    bool timeHandlers = false;
    if (p.sweepType == 1005 || p.sweepType == 2002)
        m_dataHandleMgr.AddDataHandler(12);
    if (o.Enable_FBRx_Gain) {
        m_dataHandleMgr.AddDataHandler(1);
        if (o.Enable_Cal_Time_Logging) {
            m_calTimeDetailsHandlerMgr.AddCalTimeHandler(1, 1);
            timeHandlers = true;
        }
    }
    if (o.Enable_Rx_Gain || o.Enable_PRx_Gain || o.Enable_DRx_Gain) {
        m_dataHandleMgr.AddDataHandler(0);
        if (o.Enable_Cal_Time_Logging) {
            m_calTimeDetailsHandlerMgr.AddCalTimeHandler(0, 1);
            timeHandlers = true;
        }
    }
    if (o.Enable_XO_Cal)
        m_dataHandleMgr.AddDataHandler(11);
    if (timeHandlers)
        for (int32_t kind : {2, 4, 3})
            m_calTimeDetailsHandlerMgr.AddCalTimeHandler(kind, 1);
}

bool CESCSweepAgentSeqCalConnected_V2::RegisterNewRxPathEntries(SweepContext& context, std::set<ESCLookupKey>& keys,
                                                                int32_t& counter)
{
    auto rx = context.pathMap.find(1);
    if (rx == context.pathMap.end() || rx->second.empty())
        return false;
    bool added = false;
    for (RadioPathEntryV1& e : rx->second) {
        if (e.selected != 1)
            continue;
        if (keys.insert(detail_CESCSweepAgentSeqCalConnected_V2::KeyOf(e)).second) {
            ++counter;
            added = true;
        } else {
            e.selected = 0;
        }
    }
    return added;
}

void CESCSweepAgentSeqCalConnected_V2::BuildPathGroupChannelLists(const RZCCalPathGroup& g,
                                                                  const RZCSweepParamBlock& b, int32_t rfMode,
                                                                  uint8_t& flag, std::vector<int32_t>& F,
                                                                  std::vector<int32_t>& R)
{
    namespace d = detail_CESCSweepAgentSeqCalConnected_V2;
    F.clear();
    R.clear();
    if (const std::vector<RZCCalPathEntry>* fbrx = d::KindList(g, 0))
        for (const RZCCalPathEntry& e : *fbrx) {
            if (e.selected != 1)
                continue;
            const RZCFBRxGainParams* record = b.fbrxGainByPath.FindExact(e.rfmPath);
            if (record != nullptr && !record->Frequency_List.empty())
                d::AppendMissing(F, record->Frequency_List);
            else
                F = b.common.Frequency_List;
            R = b.common.Channel_List;
        }
    if (const std::vector<RZCCalPathEntry>* rx = d::KindList(g, 1))
        for (const RZCCalPathEntry& e : *rx) {
            const ESCLookupKey& k = e.rfmPath;
            const RZCRxGainParams* record = FindRxGainOverride(b.rxGainByPath, int32_t(k.SignalPath()), k.field[2],
                                                               k.field[3], k.field[4]);
            if (record == nullptr)
                record = &b.rxGainResolved;
            d::AppendMissing(R, record->Channel_List);
            d::AppendMissing(F, record->Frequency_List);
        }
    if (F.empty()) {
        flag = 0;
        // One channel per uplink frequency (the last one seen), ascending.
        const int nvMode = CBandHelper::RFModeToNVMode(rfMode);
        std::map<double, int32_t> byFrequency;
        for (int32_t c : R)
            byFrequency[CBandHelper::CalculateULFrequency(nvMode, c, true)] = c;
        R.clear();
        for (const auto& [frequency, channel] : byFrequency) {
            if (R.size() == d::kMaxChannels)
                break;
            R.push_back(channel);
        }
    } else {
        flag = 1;
        std::sort(F.begin(), F.end());
        if (F.size() > d::kMaxChannels)
            F.resize(d::kMaxChannels);
    }
}

void CESCSweepAgentSeqCalConnected_V2::PopulateIcqAndBiasValues(uint8_t flag, ESCLookupMap<RZCFBRxGainParams>& fbrxPaths,
                                                                int32_t rfMode, int32_t technology, int32_t band,
                                                                uint8_t subBand, const RZCCalPathGroup& g,
                                                                ErrorList& errors)
{
    namespace d = detail_CESCSweepAgentSeqCalConnected_V2;
    CAptTableInfo& apt = CAptTableInfo::GetInstance();
    const std::vector<RZCCalPathEntry>* fbrx = d::KindList(g, 0);
    const std::vector<RZCCalPathEntry>* rx = d::KindList(g, 1);
    if (flag != 1 || fbrx == nullptr || rx == nullptr || fbrx->empty() || rx->empty() || fbrx->front().selected != 1)
        return;
    apt.Clear();
    uint32_t fbrxKey[4], rxKey[4];
    d::KeyWords(fbrx->front().rfmPath, fbrxKey);
    d::KeyWords(rx->front().rfmPath, rxKey);
    QueryRffeAndAptTable(rfMode, technology, band, subBand, fbrxKey, rxKey, apt, GetFtmPhoneHandle());
    RZCFBRxGainParams copy = fbrxPaths.GetMatchingValue(fbrx->front().rfmPath);
    apt.CompleteParamSetFromAptTable(copy, errors);
    fbrxPaths.Set(fbrx->front().rfmPath, copy);
}

void CESCSweepAgentSeqCalConnected_V2::DropFBRxEntriesForSerialCal(SweepContext&, PathGroups& groups)
{
    for (RZCCalPathGroup& g : groups) {
        if (g.find(0) == g.end())
            continue;
        RZCCalPathGroup others = g;
        others.erase(0);
        if (!others.empty())
            g = std::move(others);
    }
}

void CESCSweepAgentSeqCalConnected_V2::MarkPathEntriesAcrossSweeps(int32_t k, const PathGroups& groups, bool& onlyRxNew,
                                                                   bool& noNewFbrx, bool& noNewRx)
{
    std::map<int32_t, std::set<ESCLookupKey>>& byBand = CalibratedPathKeysByBand();
    std::set<ESCLookupKey> T;
    if (auto it = byBand.find(k); it != byBand.end())
        T = it->second;
    bool newFbrx = false, newRx = false;
    for (const RZCCalPathGroup& g : groups)
        for (const auto& [kind, entries] : g)
            for (const RZCCalPathEntry& e : entries) {
                if (e.selected != 1 || !T.insert(e.rfmPath).second)
                    continue;
                if (kind == 0)
                    newFbrx = true;
                else
                    newRx = true;
            }
    noNewFbrx = !newFbrx;
    noNewRx = !newRx;
    onlyRxNew = !newFbrx && newRx;
    byBand[k].insert(T.begin(), T.end());
}

void CESCSweepAgentSeqCalConnected_V2::CreateSweepSegmentList(CESCParams& params, sweep& entry, uint16_t i,
                                                              ErrorList& errors)
{
    CTimeProfiler::CTimestamp ts("CESCSweepAgentSeqCalConnected_V2::CreateSweepSegmentList",
                                 detail_CESCSweepAgentSeqCalConnected_V2::kProfileCategory);
    CreateSweepSegmentList_Impl(params, entry, i, errors);
    if (errors.empty())
        TransformSegmentList(entry, errors);
    if (errors.empty())
        GenerateOpcodesAndQueueSweep(params, entry);
    if (errors.empty())
        ApplyTesterSweepLimits(params, entry, i, errors);
}

void CESCSweepAgentSeqCalConnected_V2::CreateSweepSegmentList_Impl(CESCParams& params, sweep& entry, uint16_t i,
                                                                   ErrorList& errors)
{
    namespace d = detail_CESCSweepAgentSeqCalConnected_V2;
    SweepContext context;
    std::vector<ESCSweepParams>& list = params.paramBlock.sweeps;
    if (i >= list.size()) {
        errors.push_back("Invalid Sweep Index: " + std::to_string(i) + "passed. Maximum allowed Index is: " +
                         std::to_string(int64_t(list.size()) - 1) + d::kImpl);
        return;
    }
    ESCSweepParams& p = list[i];
    if (!ValidateSweepParams(p, errors))
        return;
    entry.agent = std::static_pointer_cast<CESCSweepAgentInterface>(weak_from_this().lock());
    const bool multiDut = params.multiDut != 0;
    if (multiDut && i == 0) {
        CalibratedPathKeysByBand().clear();
        RegisteredSweepIndices().clear();
    }
    const RZCRxCommonOptions& o = p.rxOptions;
    if (!o.Skip_Radio_Setup) {
        m_radioSetupBuilder = CreateRadioSetupBuilderByVersion(o.Radio_Setup_Version);
        if (!m_radioSetupBuilder) {
            errors.push_back(std::string("Error instantiating Radio Setup Builder Object. ") + d::kImpl);
            return;
        }
    }
    if (!o.Skip_Radio_TearDown) {
        m_tearDownBuilder = CreateRadioTeardownBuilderByVersion(o.Radio_Setup_Version);
        if (!m_tearDownBuilder) {
            errors.push_back(std::string("Error instantiating Radio Teardown Builder Object. ") + d::kImpl);
            return;
        }
    }
    params.paramBlock.rzcCompressedRequest = p.bands.empty() ? 0 : p.bands.front().common.En_Compress_Esc_Req;
    params.paramBlock.rzcCompressedResults = p.bands.empty() ? 0 : p.bands.front().common.En_Compress_Esc_Res;
    entry.segments.clear();
    entry.testerSteps.clear();
    entry.sweepNumber = p.sweepType;
    RegisterResultHandlers(p);

    const int32_t technology = params.paramBlock.rfMode;
    context.technology = technology;
    context.rfPathIndex = 0;
    context.segmentNumber = 0;
    context.bandwidthIndex = 0;
    context.pollingAllowed = 1;
    context.bandIndex = 0;
    bool sweepRedundant = true;
    bool rxOnlyFbrxDone = false;
    const bool rxWanted = o.Enable_Rx_Gain || o.Enable_PRx_Gain || o.Enable_DRx_Gain;

    for (size_t k = 0; k < p.bands.size(); ++k) {
        RZCSweepParamBlock& b = p.bands[k];
        context.bandIndex = int32_t(k);
        context.band = b.band;
        context.subBand = b.subBand;
        context.rfMode = CBandHelper::BandNumberToRFMode(b.band, technology);
        context.bandwidthIndex = 0;
        context.bandwidthType = b.common.bandwidthType;
        context.bandwidthList = {int32_t(b.common.bandwidthType)};
        m_dataHandleMgr.ForwardSlot1(technology, b.band, b.subBand);
        std::vector<uint8_t> fbrxKinds, rxKinds;
        GetPathKindLists(o, fbrxKinds, rxKinds);
        std::set<ESCLookupKey> newKeys;
        int32_t newCount = 0;

        CRZCRFCRepository view(uint16_t(technology), uint16_t(b.band), b.subBand);
        if (o.Enable_FBRx_Gain == 1)
            view.AddPathEntries(SkippedFbrxPathKeys(b));
        if (rxWanted)
            view.AddPathEntries(SkippedRxPathKeys(b));
        const std::vector<int32_t>& firstNumbers = multiDut ? p.calPathNumbers : b.common.Antenna_Number_Inclusion_List;
        const std::vector<int32_t>& secondNumbers =
            multiDut ? p.supplementalLossPathNumbers : b.common.Antenna_Number_Inclusion_List;
        PathGroups groups = view.BuildCalPathGroups(1, o.Enable_Rx_Gain, o.Enable_PRx_Gain, o.Enable_DRx_Gain, fbrxKinds,
                                                    rxKinds, b.pathSelection, firstNumbers, secondNumbers);
        if (groups.empty())
            errors.push_back("No Opcode generated since there was no RFM paths to be calibrated.\n"
                             "Please check RFPathInformation node was executed and its results for this band.");
        if (o.Enable_Sweep_Mode == 0 && technology >= 12)
            DropFBRxEntriesForSerialCal(context, groups);

        bool onlyRxNew = false, noNewFbrx = false, noNewRx = false;
        if (multiDut)
            MarkPathEntriesAcrossSweeps(int32_t(k), groups, onlyRxNew, noNewFbrx, noNewRx);
        if (o.Enable_Rx_Gain == 0)
            noNewRx = true;
        if (noNewFbrx && noNewRx)
            continue;  // a redundant band entry adds nothing
        sweepRedundant = false;

        bool restrictedFound = false;
        for (size_t gi = 0; gi < groups.size(); ++gi) {
            const RZCCalPathGroup& g = groups[gi];
            const bool firstGroup = gi == 0;
            const bool hasRx = d::HasEnabled(g, 1);
            const bool hasFbrx = d::HasEnabled(g, 0);
            if (multiDut && !(((hasRx || !noNewFbrx) && (hasFbrx || !noNewRx)) || (onlyRxNew && firstGroup)))
                continue;
            if (IsPathGroupSkipped(context, g))
                continue;
            if (p.fbrxPathRestriction) {
                const std::vector<RZCCalPathEntry>* fbrx = d::KindList(g, 0);
                if (fbrx == nullptr || fbrx->empty() || !b.fbrxGainByPath.Contains(fbrx->front().rfmPath))
                    continue;
                restrictedFound = true;
            }
            context.pathMap = ToContextPathMap(g, !firstGroup && b.keepFbrxOnLaterGroups == 0);
            const auto ctxFbrx = context.pathMap.find(0);
            if (ctxFbrx == context.pathMap.end() || ctxFbrx->second.empty())
                if (!RegisterNewRxPathEntries(context, newKeys, newCount))
                    continue;

            std::vector<int32_t> fbrxChannels, rxChannels;
            BuildPathGroupChannelLists(g, b, context.rfMode, context.frequencyMode, fbrxChannels, rxChannels);
            const std::vector<int32_t>& walk = context.frequencyMode ? fbrxChannels : rxChannels;
            context.channelCount = int32_t(walk.size());
            PopulateIcqAndBiasValues(1, b.fbrxGainByPath, context.rfMode, technology, b.band, b.subBand, g, errors);

            for (int32_t c = 0; c < context.channelCount; ++c) {
                if (multiDut && c > 0 && onlyRxNew && (noNewRx || !hasRx))
                    break;
                context.builderIndex = 0;
                if (context.frequencyMode) {
                    context.frequencyIndex = c;
                    context.frequencyKHz = fbrxChannels[size_t(c)];
                } else {
                    context.channelIndex = c;
                    context.channel = rxChannels[size_t(c)];
                }
                if (!o.Skip_Radio_Setup)
                    m_radioSetupBuilder->AppendSegments(context, p, entry, errors);
                context.pollingAllowed = 0;

                bool commonCal = false;
                if (o.Enable_FBRx_Gain == 1 && !onlyRxNew) {
                    CSequenceBuilderFBRxGain_v1 fbrxGain(1, 0);
                    if (o.Enable_Multiple_FBRx_Path_Cal || firstGroup || restrictedFound)
                        commonCal = fbrxGain.AppendCommonCalSegment(context, p, entry, errors);
                    if (!commonCal) {
                        ++context.builderIndex;
                        fbrxGain.AppendSegments(context, p, entry, errors);
                    }
                }
                if (rxWanted && (o.Enable_Multiple_Rx_Path_Cal || firstGroup)) {
                    if ((o.Enable_FBRx_Gain == 0 || commonCal || onlyRxNew) && firstGroup && o.Enable_Sweep_Mode == 1 &&
                        !rxOnlyFbrxDone) {
                        CSequenceBuilderFBRxGain_v1 rxOnly(1, 0);
                        rxOnly.m_mode = 1;
                        ++context.builderIndex;
                        rxOnly.AppendSegments(context, p, entry, errors);
                        rxOnlyFbrxDone = true;
                    }
                    if (!multiDut || (!noNewRx && hasRx)) {
                        CSequenceBuilderRxGain rxGain;
                        ++context.builderIndex;
                        rxGain.AppendSegments(context, p, entry, errors);
                    }
                }
            }
            ++context.rfPathIndex;
            if (!o.Enable_Multiple_Rx_Path_Cal && !o.Enable_Multiple_FBRx_Path_Cal)
                break;
            if (newCount > 124) {
                context.nvWriteStep = 1;
                CSequenceBuilderDataExchange exchange;
                exchange.AppendSegments(context, p, entry, errors);
                newCount = 0;
            }
        }
        context.nvWriteStep = 1;
        CSequenceBuilderDataExchange exchange;
        exchange.AppendSegments(context, p, entry, errors);
    }
    if (!o.Skip_Radio_TearDown)
        m_tearDownBuilder->AppendSegments(context, p, entry, errors);
    CAptTableInfo::GetInstance().Clear();
    if (multiDut) {
        if (sweepRedundant)
            RegisteredSweepIndices().insert(i);
        if (i == uint16_t(list.size() - 1))
            CalibratedPathKeysByBand().clear();
    }
}

void CESCSweepAgentSeqCalConnected_V2::GenerateOpcodesAndQueueSweep(CESCParams& params, sweep& entry)
{
    for (CalSeqSegment& s : entry.segments)
        DLIX_FTM_GENERATE_RZC_OPCODE(nullptr, &s);
    if (!entry.segments.empty() || params.multiDut == 1)
        params.sweeps.push_back(entry);
}

bool CESCSweepAgentSeqCalConnected_V2::IsSweepWithinTesterLimits(uint32_t technology, int32_t, uint32_t n, uint32_t t,
                                                                 uint32_t& recordLimit)
{
    const std::string model =
        detail_CESCSweepAgentSeqCalConnected_V2::Lower(GetGlobalRepository()->GetString("Call_Processor1Name", ""));
    if (model == "anritsu mt8821") {
        if (technology == 18 && (n > 1500 || uint64_t(n) * t > 8000)) {
            recordLimit = 1500;
            return false;
        }
        return n <= 1650;
    }
    if (model == "anritsu mt8870a" || model == "mt8870a") {
        if (technology == 18 && (n > 10000 || uint64_t(n) * t > 6000)) {
            recordLimit = 6000;
            return false;
        }
        return true;
    }
    if (model == "cmw500")
        return n <= 4000;
    return true;
}

void CESCSweepAgentSeqCalConnected_V2::ApplyTesterSweepLimits(CESCParams& params, sweep& entry, uint16_t i,
                                                              ErrorList& errors)
{
    std::vector<ESCSweepParams>& list = params.paramBlock.sweeps;
    if (i >= list.size() || !list[i].rxOptions.Enable_Sweep_Mode || entry.testerSteps.empty() ||
        entry.segments.empty())
        return;
    const TesterStepRecord& first = entry.testerSteps.front();
    uint32_t recordLimit = 0;
    if (IsSweepWithinTesterLimits(uint32_t(params.paramBlock.rfMode), first.bandwidthTypeA,
                                  uint32_t(entry.testerSteps.size()), uint32_t(first.durationMs), recordLimit))
        return;
    Clean_Up(params, i);
    if (i >= params.sweeps.size())
        return;  // the sweep was not queued: nothing to rebuild
    params.sweeps[i].segments.clear();
    if (list[i].rxOptions.Enable_FBRx_Gain == 1) {
        ESCSweepParams rxOnly = list[i];
        RZCRxCommonOptions& mine = list[i].rxOptions;
        mine.Enable_Rx_Gain = 0;
        mine.Enable_Multiple_Rx_Path_Cal = 0;
        mine.Enable_Rx_CharPath_Cal = 0;
        RZCRxCommonOptions& r = rxOnly.rxOptions;
        r.Enable_FBRx_Gain = 0;
        r.Enable_Multiple_FBRx_Path_Cal = 0;
        r.Enable_Sweep_Mode = 0;
        r.Enable_FBRx_CharPath_Cal = 0;
        if (r.Allow_Fast_Rx_Serial_Cal == 1) {
            r.Enable_Timer = 0;
            r.Enable_Delayed_Response = 1;
        }
        list.push_back(std::move(rxOnly));
    } else {
        RZCRxCommonOptions& mine = list[i].rxOptions;
        mine.Enable_Sweep_Mode = 0;
        if (mine.Allow_Fast_Rx_Serial_Cal == 1) {
            mine.Enable_Timer = 0;
            mine.Enable_Delayed_Response = 1;
        }
    }
    CreateSweepSegmentList_Impl(params, params.sweeps[i], i, errors);
    if (errors.empty())
        for (CalSeqSegment& s : params.sweeps[i].segments)
            DLIX_FTM_GENERATE_RZC_OPCODE(nullptr, &s);
}

void CESCSweepAgentSeqCalConnected_V2::CreateDataExchangeSegmentList(CESCParams& params, sweep& entry, uint16_t i,
                                                                     ErrorList& errors)
{
    std::vector<ESCSweepParams>& list = params.paramBlock.sweeps;
    if (i >= list.size())
        return;
    ESCSweepParams& p = list[i];
    SweepContext context;
    entry.segments.clear();
    entry.testerSteps.clear();
    entry.sweepNumber = p.sweepType;
    const int32_t technology = params.paramBlock.rfMode;
    context.technology = technology;
    context.segmentNumber = 0;
    context.builderIndex = 0;
    context.rfPathIndex = 0;
    for (size_t k = 0; k < p.bands.size(); ++k) {
        RZCSweepParamBlock& b = p.bands[k];
        context.bandIndex = int32_t(k);
        context.band = b.band;
        context.subBand = b.subBand;
        context.rfMode = CBandHelper::BandNumberToRFMode(b.band, technology);
        context.bandwidthType = b.common.bandwidthType;
        context.bandwidthList = {int32_t(b.common.bandwidthType)};
        context.pathMap.clear();
        context.frequencyMode = b.common.Frequency_List.empty() ? 0 : 1;
        context.channelCount =
            int32_t(context.frequencyMode ? b.common.Frequency_List.size() : b.common.Channel_List.size());
        if (technology != 2) {
            CSequenceBuilderDataExchange exchange;
            exchange.AppendSegments(context, p, entry, errors);
        }
        ++context.rfPathIndex;
    }
}

bool CESCSweepAgentSeqCalConnected_V2::IsSharedPathStation()
{
    CMultiplexManager& multiplexer = CMultiplexManager::GetInstance();
    return multiplexer.IsMultiplePortsMultipleAntennas() || (multiplexer.GetMultiplexerType() & 3) == 3;
}

bool CESCSweepAgentSeqCalConnected_V2::SwitchMultiplexPathByAntennas(int32_t technology, const ESCSweepParams& entry,
                                                                     size_t index)
{
    namespace d = detail_CESCSweepAgentSeqCalConnected_V2;
    const RZCRxCommonOptions& o = entry.rxOptions;
    std::vector<uint8_t> kinds{1};
    if (o.Enable_Offset_Calibration != 0)
        kinds.push_back(2);
    std::vector<int32_t> tx;
    std::vector<int32_t> rx;
    for (const RZCSweepParamBlock& b : entry.bands) {
        CRZCRFCRepository repository(uint16_t(technology), uint16_t(b.band), b.subBand);
        if (o.Enable_FBRx_Gain == 1)
            repository.AddPathEntries(SkippedFbrxPathKeys(b));
        if (o.Enable_Rx_Gain == 1)
            repository.AddPathEntries(SkippedRxPathKeys(b));
        const auto [txMore, rxMore] = repository.GetAntennaNumberLists(kinds);
        tx.insert(tx.end(), txMore.begin(), txMore.end());
        rx.insert(rx.end(), rxMore.begin(), rxMore.end());
    }
    for (std::vector<int32_t>* list : {&tx, &rx}) {
        if (list->empty())
            list->push_back(0);
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    if (index >= tx.size())
        return false;
    return CMultiplexManager::GetInstance().SwitchPathByAntennaNumbers(technology, {tx[index]}, rx);
}
