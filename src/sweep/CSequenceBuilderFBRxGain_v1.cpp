#include "sweep/CSequenceBuilderFBRxGain_v1.h"

#include <algorithm>
#include <cstring>

#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/FbrxBuildBlock.h"
#include "sweep/FbrxGainResults.h"
#include "sweep/FbrxTxSettingsSources.h"

namespace detail_CSequenceBuilderFBRxGain_v1 {

constexpr const char* kWhere = "CSequenceBuilderFBRxGain_v1::AppendSegments";
constexpr uint16_t kActivityCode = 9;

const RadioPathEntryV1* FirstTxPath(const SweepContext& c, bool selectedOnly)
{
    auto tx = c.pathMap.find(0);
    if (tx == c.pathMap.end() || tx->second.empty())
        return nullptr;
    if (!selectedOnly)
        return &tx->second.front();
    for (const RadioPathEntryV1& e : tx->second)
        if (e.selected == 1)
            return &e;
    return nullptr;
}

bool AtFirstChannel(const SweepContext& c)
{
    return (c.frequencyMode != 0 ? c.frequencyIndex : c.channelIndex) == 0;
}

bool AtLastChannel(const SweepContext& c)
{
    return (c.frequencyMode != 0 ? c.frequencyIndex : c.channelIndex) == c.channelCount - 1;
}

} // namespace detail_CSequenceBuilderFBRxGain_v1

ESCLookupKey FbrxPathKey(const RadioPathEntryV1& e)
{
    return ESCLookupKey::ForPathKey(e.signalPath, e.rfmDevice, e.antennaPath, e.pllId, e.keyExtra);
}

bool ValidateFBRxGainParams_v1(const RZCFBRxGainParams& p, int32_t mode, std::vector<std::string>& errors)
{
    const size_t n = p.Gain_State_List.size();
    if (n == 0) {
        errors.push_back(FbrxNoGainStatesMessage(p, mode));
        return false;
    }
    return p.Bias_List.size() == n && p.Tx_Power_dBm_List.size() == n && p.PA_State_List.size() == n &&
           p.Icq_List.size() == n && p.RGI_List.size() == n;
}

void CSequenceBuilderFBRxGain_v1::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                          ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    AppendSegments(context, params, sw, errors);
}

void CSequenceBuilderFBRxGain_v1::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                 std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderFBRxGain_v1;
    using namespace SweepSlot;
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", kWhere, "62"));
        return;
    }
    RZCSweepParamBlock& band = params.bands[size_t(context.bandIndex)];
    const RadioPathEntryV1* selected = FirstTxPath(context, true);
    if (selected == nullptr)
        return;
    if (!band.fbrxGainByPath.Empty()) {
        if (const RZCFBRxGainParams* own = band.fbrxGainByPath.FindExact(FbrxPathKey(*selected))) {
            bool inList;
            if (context.frequencyMode != 0)
                inList = own->Frequency_List.empty() || std::find(own->Frequency_List.begin(), own->Frequency_List.end(),
                                                                  context.frequencyKHz) != own->Frequency_List.end();
            else
                inList = std::find(own->Channel_List.begin(), own->Channel_List.end(), context.channel) !=
                         own->Channel_List.end();
            if (!inList)
                return;
        }
    }
    const RadioPathEntryV1& first = *FirstTxPath(context, false);
    const ESCLookupKey key = FbrxPathKey(first);
    RZCFBRxGainParams p = band.fbrxGainByPath.GetMatchingValue(key);
    context.AdvanceSegmentNumber();
    if (p.Use_Tx_Char_Data == 1 && band.rxOptions.Enable_Tx_Lin_Char != 1) {
        SelectTxParamsFromTxLinChar(key, context, p, errors);
        band.fbrxGainByPath.Set(ESCLookupKey::ForPath(first.signalPath, first.rfmDevice, 0xFFFF), p);
    }
    if (!ValidateFBRxGainParams_v1(p, m_mode, errors)) {
        if (!p.Gain_State_List.empty() && AtLastChannel(context))
            errors.push_back(BuilderMessage(
                "FBRx Gain Calibration parameters are of different lengths. Please check RF Calibration parameter file.",
                "\n", "RFM Path:", " S:", first.signalPath, " D:", first.rfmDevice, " A:", first.antennaPath, " P:",
                first.pllId, "\n", "Gain_State_List: ", "Size :", p.Gain_State_List.size(), "\n",
                "Tx_Power_dBm_List: ", "Size :", p.Tx_Power_dBm_List.size(), "\n", "RGI_List: ", "Size :",
                p.RGI_List.size(), "\n", "Bias_List: ", "Size :", p.Bias_List.size(), "\n", "Icq_List: ", "Size :",
                p.Icq_List.size(), "\n"));
        return;
    }
    const bool allStates = m_mode != 1 && (band.rxOptions.Enable_FBRx_Gain || band.rxOptions.Enable_Multiple_FBRx_Path_Cal ||
                                           band.rxOptions.Enable_Tx_Lin_Char);
    std::vector<size_t> indexes;
    const size_t n = allStates ? p.Gain_State_List.size() : 1;
    if (n > FbrxBuild::kMaxEntries) {
        errors.push_back(BuilderMessage("Too many FBRx gain states: ", n, " (at most ", FbrxBuild::kMaxEntries, ").", kWhere));
        return;
    }
    for (size_t k = 0; k < n; ++k)
        indexes.push_back(m_mode == 1 ? (p.Gain_State_List.size() > 1 ? 1 : 0) : k);
    if (AtFirstChannel(context) && band.rxOptions.Enable_FBRx_Gain == 1 && m_mode != 1)
        RemoveFbrxGainResults(context.technology, context.band, context.subBand, first.signalPath, first.rfmDevice,
                              first.antennaPath, first.pllId);

    const uint16_t meas = band.common.Meas_Seg_Duration_us;
    const uint8_t parallel = band.rxOptions.Enable_Parallel_Bld_Exe ? 1 : 0;
    const int32_t id = context.segmentNumber;
    const uint8_t bw = band.common.bandwidthType;
    CalSeqSegment& build = AppendInitialisedSegment(sw);
    sw.testerSteps.emplace_back();
    sw.testerSteps.back().segmentIndex = int32_t(sw.segments.size() - 1);
    CRZCSegmentHandler::AllocMemoryFBRxGainCalBldSeq(build);
    ESC_InitSegmentTiming(sw.testerSteps.back(), context.channel, p.Tx_Power_dBm_List.front() + 5.0, meas, -115.0,
                          context.rfMode, bw, bw, 0, 0, -1);
    build.bytes[kSegContent] = 1;
    build.Set<uint16_t>(kSegDuration, meas);
    build.Set<uint16_t>(16, 1);
    build.Set<uint32_t>(kSegBuildHeader, kHeader);
    build.Set<uint16_t>(kSegBuildCode, kActivityCode);
    build.Set<int32_t>(kSegBuildId, id);
    build.bytes[kSegBuildParallel] = parallel;
    FillFbrxBuildBlock(build.fbrxGain->bytes, 1, uint8_t(m_mode), p, indexes, 0);

    for (size_t k = 0; k < indexes.size(); ++k) {
        CalSeqSegment& ex = AppendInitialisedSegment(sw);
        sw.testerSteps.emplace_back();
        TesterStepRecord& t = sw.testerSteps.back();
        t.segmentIndex = int32_t(sw.segments.size() - 1);
        ESC_InitSegmentTiming(t, context.channel, p.Tx_Power_dBm_List[indexes[k]] + 5.0, meas, -115.0, context.rfMode,
                              bw, bw, 1, 0, -1);
        t.fbrx = 1;
        CRZCSegmentHandler::AllocMemoryFBRxGainCalBldExec(ex);
        ex.bytes[kSegContent] = 1;
        ex.Set<uint16_t>(kSegDuration, meas);
        ex.Set<uint16_t>(16, 256);
        ex.Set<uint32_t>(kSegExecHeader, 257);
        ex.Set<uint16_t>(kSegExecCode, kActivityCode);
        ex.Set<int32_t>(kSegExecId, id);
        ex.bytes[kSegExecParallel] = parallel;
        ex.fbrxExec->variant = 1;
        ex.fbrxExec->value16 = uint16_t(k);
        ex.fbrxExec->value8a = 0;
        ex.fbrxExec->value8b = p.Number_Of_Captures;
    }
}

bool CSequenceBuilderFBRxGain_v1::AppendCommonCalSegment(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                         std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderFBRxGain_v1;
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index detected during Common Cal Append Segment: ", context.bandIndex,
                                        "CSequenceBuilderFBRxGain_v1::AppendCommonCalSegment", "540"));
        return false;
    }
    RZCSweepParamBlock& band = params.bands[size_t(context.bandIndex)];
    const RadioPathEntryV1* first = FirstTxPath(context, false);
    if (first == nullptr)
        return false;
    if (FirstTxPath(context, true) == nullptr)
        return true;
    const RZCFBRxGainParams p = band.fbrxGainByPath.GetMatchingValue(FbrxPathKey(*first));
    if (!p.Enable_Common_Cal)
        return false;
    if (ValidateFBRxGainParams_v1(p, m_mode, errors) && AtFirstChannel(context) && band.rxOptions.Enable_FBRx_Gain == 1)
        RemoveFbrxGainResults(context.technology, context.band, context.subBand, first->signalPath, first->rfmDevice,
                              first->antennaPath, first->pllId);
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CalSeqSegmentHeader_Init(s);
    CRZCSegmentHandler::AllocMemoryFBRxGainCalBldSeq(s);
    s.Set<uint16_t>(0, 256);
    s.bytes[3] = 1;
    s.bytes[136] = 1;
    s.Set<uint16_t>(139, 9);
    s.Set<uint16_t>(146, uint16_t(context.technology));
    s.Set<uint16_t>(148, uint16_t(context.band));
    s.bytes[150] = context.subBand;
    s.Set<uint16_t>(151, first->rfmDevice);
    s.Set<int32_t>(153, first->signalPath);
    s.Set<uint16_t>(157, first->antennaPath);
    s.Set<uint16_t>(159, first->pllId);
    s.Set<int32_t>(161, context.frequencyKHz);
    s.bytes[165] = p.Common_Cal_Interpolate_Results;
    s.Set<uint16_t>(166, uint16_t(p.Common_Cal_Tech));
    s.Set<uint16_t>(168, uint16_t(p.Common_Cal_Band));
    s.bytes[170] = p.Common_Cal_SubBand;
    sw.commonCalSegments.push_back(std::move(s));
    return true;
}

void CSequenceBuilderFBRxGain_v1::SelectTxParamsFromTxLinChar(const ESCLookupKey& key, const SweepContext& c,
                                                              RZCFBRxGainParams& p, std::vector<std::string>& errors)
{
    ITxLinearizerCharSource* store = TxLinearizerCharSource();
    if (store == nullptr || !store->HasData(c.technology, c.band, c.subBand)) {
        BuilderDebug(BuilderMessage("Tx Linearizer Char is not available for Tech: ", c.technology, " Band: ", c.band,
                                    " Sub Band: ", int(c.subBand), "\n", "Falling back to Use FBRx Gain params from RF cal param file",
                                    "\n", "Steps to Fix the problem:", "\n",
                                    "1.Make sure Char input file is present and read successfully.", "\n",
                                    "2.Ensure Tx Lin char data is available for the requested Tech , Band and Sub band.", "\n",
                                    "==================================================", "\n"),
                     false);
        return;
    }
    p.RGI_List.clear();
    p.Bias_List.clear();
    p.Icq_List.clear();
    p.PA_State_List.clear();
    for (size_t i = 0; i < p.Gain_State_List.size() && i < p.Tx_Power_dBm_List.size(); ++i) {
        const TxLinCharAnswer a = store->Query(c.technology, c.band, c.subBand, key.SignalPath(), key.field[2],
                                               key.field[3], key.field[4], p.Tx_Power_dBm_List[i]);
        if (!a.valid) {
            errors.push_back(BuilderMessage("Tx Parameter selection could not be made for Tx Power: ", p.Tx_Power_dBm_List[i],
                                            "\n", "Steps to Fix the problem:", "\n",
                                            "1.Make sure Char input file is present and read successfully.", "\n",
                                            "2.Use RGI Step size of 1 while generating Char data, this will help to "
                                            "accurately determine Tx Parameters.",
                                            "\n", "3.Make sure Max and Min RGI used in Char cover the desired Tx Power range"));
            return;
        }
        p.RGI_List.push_back(a.rgi);
        p.Bias_List.push_back(a.bias);
        p.Icq_List.push_back(a.icq);
        p.PA_State_List.push_back(a.paState);
    }
}
