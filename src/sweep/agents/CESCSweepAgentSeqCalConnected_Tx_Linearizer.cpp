#include "sweep/agents/CESCSweepAgentSeqCalConnected_Tx_Linearizer.h"
#include "sweep/agents/ContextPathMap.h"

#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "rzc/FBRxRGISweepResultsRepository.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CRZCRFCRepository.h"
#include "sweep/CSequenceBuilderFBRxGain_v1.h"
#include "sweep/CSequenceBuilderFormation.h"

namespace detail_CESCSweepAgentSeqCalConnected_Tx_Linearizer {

constexpr const char* kName = "CESCSweepAgentSeqCalConnected_Tx_Linearizer";
constexpr const char* kCreate = "CESCSweepAgentSeqCalConnected_Tx_Linearizer::CreateSweepSegmentList";
constexpr const char* kFlatten = "CESCSweepAgentSeqCalConnected_Tx_Linearizer::flattenFBRxGainParamsperRGI";
// RGIs more than this above a PA state's first RGI get a lower expected power.
constexpr int32_t kRgiSpanBeforePowerDrop = 40;
constexpr int16_t kPowerDropDb = 20;

// The first Tx (kind 0) entry of the context's path set, or null.
const RadioPathEntryV1* FirstTxEntry(const SweepContext& context)
{
    const auto tx = context.pathMap.find(0);
    return tx == context.pathMap.end() || tx->second.empty() ? nullptr : &tx->second.front();
}

// The keys of the band entry's FBRx parameter records that mark their path
// to be skipped: the RZC view takes the paths it is given out of the
// calibration, so a path with a record of its own stays in it unless the
// record says skip.
std::vector<ESCLookupKey> SkippedDeviceKeys(const RZCSweepParamBlock& band)
{
    std::vector<ESCLookupKey> keys;
    for (const auto& [key, record] : band.fbrxGainByPath.Entries())
        if (record.Skip_Path != 0)
            keys.push_back(key);
    return keys;
}

// Puts a step's parameter map in place of a band's for the lifetime of the
// object and restores the band's map afterwards.
class StepParams {
public:
    StepParams(ESCLookupMap<RZCFBRxGainParams>& slot, const ESCLookupMap<RZCFBRxGainParams>& step)
        : m_slot(slot), m_saved(std::move(slot))
    {
        m_slot = step;
    }
    ~StepParams() { m_slot = std::move(m_saved); }
    StepParams(const StepParams&) = delete;
    StepParams& operator=(const StepParams&) = delete;

private:
    ESCLookupMap<RZCFBRxGainParams>& m_slot;
    ESCLookupMap<RZCFBRxGainParams> m_saved;
};

} // namespace detail_CESCSweepAgentSeqCalConnected_Tx_Linearizer

CESCSweepAgentSeqCalConnected_Tx_Linearizer::CESCSweepAgentSeqCalConnected_Tx_Linearizer() = default;

CESCSweepAgentSeqCalConnected_Tx_Linearizer::~CESCSweepAgentSeqCalConnected_Tx_Linearizer()
{
    m_radioSetupBuilder.reset();
    m_tearDownBuilder.reset();
}

std::string CESCSweepAgentSeqCalConnected_Tx_Linearizer::GetAgentName()
{
    return detail_CESCSweepAgentSeqCalConnected_Tx_Linearizer::kName;
}

void CESCSweepAgentSeqCalConnected_Tx_Linearizer::RegisterResultHandlers(const ESCSweepParams& sweepParams)
{
    if (sweepParams.rxOptions.Enable_Tx_Lin_Char != 0)
        m_dataHandleMgr.AddDataHandler(16);
}

void CESCSweepAgentSeqCalConnected_Tx_Linearizer::GenerateOpcodesAndQueueSweep(CESCParams& params, sweep& entry)
{
    for (CalSeqSegment& s : entry.segments)
        DLIX_FTM_GENERATE_RZC_OPCODE(nullptr, &s);
    if (!entry.segments.empty() || params.splitSweepPerAntenna == 1)
        params.sweeps.push_back(entry);
}

std::vector<ESCLookupMap<RZCFBRxGainParams>> CESCSweepAgentSeqCalConnected_Tx_Linearizer::flattenFBRxGainParamsperRGI(
    ESCLookupMap<RZCFBRxGainParams>& deviceParams, const RZCCalPathGroup& pathSet, const SweepContext& context,
    ErrorList& errors)
{
    namespace d = detail_CESCSweepAgentSeqCalConnected_Tx_Linearizer;
    std::vector<ESCLookupMap<RZCFBRxGainParams>> steps;
    const RadioPathEntryV1* first = d::FirstTxEntry(context);
    if (first == nullptr)
        return steps;
    const ESCLookupKey key = FbrxPathKey(*first);
    const RZCFBRxGainParams s = deviceParams.GetMatchingValue(key);
    const std::vector<std::vector<uint16_t>>& rgiLists = s.RGI_List_SSS;
    const std::vector<int16_t>& expected = s.Exp_Start_Power_List_dBm;
    if (s.PA_State_List.size() != rgiLists.size() || s.PA_State_List.size() != expected.size()) {
        errors.push_back(std::string("Params( PA state , RGI List or Expected power list ) are not of the same "
                                     "length, please check RF Cal param file. ") +
                         d::kFlatten + "237");
        return steps;
    }
    for (size_t i = 0; i < s.PA_State_List.size(); ++i) {
        const std::vector<uint16_t>& rgis = rgiLists[i];
        for (size_t j = 0; j < rgis.size(); ++j) {
            int16_t power = expected[i];
            if (int32_t(rgis[j]) - int32_t(rgis[0]) > d::kRgiSpanBeforePowerDrop)
                power = int16_t(power - d::kPowerDropDb);
            RZCFBRxGainParams r;
            r.PA_State_List.push_back(s.PA_State_List[i]);
            if (i < s.Bias_List.size())
                r.Bias_List.push_back(s.Bias_List[i]);
            if (i < s.Icq_List.size())
                r.Icq_List.push_back(s.Icq_List[i]);
            r.Tx_Power_dBm_List.push_back(power);
            r.RGI_List.push_back(rgis[j]);
            r.Gain_State_List.push_back(i < s.Gain_State_List.size() ? s.Gain_State_List[i] : 0);
            // The FBRx gain builder skips a path whose own record does not
            // list the channel being built: the step's record lists it.
            if (context.frequencyMode == 0)
                r.Channel_List.push_back(context.channel);
            ESCLookupMap<RZCFBRxGainParams> step;
            step.Set(key, std::move(r));
            PopulateIcqAndBiasValues(1, step, context.rfMode, context.technology, context.band, context.subBand,
                                     pathSet, errors);
            steps.push_back(std::move(step));
        }
    }
    return steps;
}

void CESCSweepAgentSeqCalConnected_Tx_Linearizer::CreateSweepSegmentList(CESCParams& params, sweep& entry, uint16_t i,
                                                                         ErrorList& errors)
{
    namespace d = detail_CESCSweepAgentSeqCalConnected_Tx_Linearizer;
    std::vector<ESCSweepParams>& list = params.paramBlock.sweeps;
    if (i >= list.size()) {
        errors.push_back("Invalid Sweep Index: " + std::to_string(i) + "passed. Maximum allowed Index is: " +
                         std::to_string(int64_t(list.size()) - 1) + d::kCreate);
        return;
    }
    SweepContext context;
    ESCSweepParams& p = list[i];
    entry.agent = std::static_pointer_cast<CESCSweepAgentInterface>(weak_from_this().lock());

    m_radioSetupBuilder = CreateRadioSetupBuilderByVersion(p.rxOptions.Radio_Setup_Version);
    m_tearDownBuilder = CreateRadioTeardownBuilderByVersion(p.rxOptions.Radio_Setup_Version);
    if (!m_radioSetupBuilder || !m_tearDownBuilder) {
        m_logStream.str(std::string());
        m_logStream << "Error instantiating Radio Setup Builder Object. " << d::kCreate;
        errors.push_back(m_logStream.str());
        return;
    }
    params.paramBlock.rzcCompressedRequest = p.bands.empty() ? 0 : p.bands.front().common.En_Compress_Esc_Req;
    params.paramBlock.rzcCompressedResults = p.bands.empty() ? 0 : p.bands.front().common.En_Compress_Esc_Res;
    entry.segments.clear();
    entry.testerSteps.clear();
    entry.sweepNumber = p.sweepType;
    RegisterResultHandlers(p);

    const int32_t technology = params.paramBlock.rfMode;
    context.technology = technology;
    context.segmentNumber = 0;
    context.bandIndex = 0;
    context.builderIndex = 0;
    context.rfPathIndex = 0;
    context.bandwidthIndex = 0;

    for (size_t k = 0; k < p.bands.size(); ++k) {
        RZCSweepParamBlock& band = p.bands[k];
        context.bandIndex = int32_t(k);
        context.band = band.band;
        context.subBand = band.subBand;
        context.rfMode = CBandHelper::BandNumberToRFMode(band.band, technology);
        context.bandwidthIndex = 0;
        context.bandwidthType = band.common.bandwidthType;
        context.bandwidthList = {int32_t(band.common.bandwidthType)};

        CRZCRFCRepository view(uint16_t(technology), uint16_t(band.band), band.subBand);
        view.AddPathEntries(d::SkippedDeviceKeys(band));
        const bool byAntenna = params.splitSweepPerAntenna != 0;
        const std::vector<int32_t>& txAntennas = byAntenna ? p.txAntennas : band.common.Antenna_Number_Inclusion_List;
        const std::vector<int32_t>& rxAntennas = byAntenna ? p.rxAntennas : band.common.Antenna_Number_Inclusion_List;
        PathGroups pathSets;
        view.QueryPaths(1, 0, 0, 0, {1}, pathSets, txAntennas, rxAntennas, 1);

        context.rfPathIndex = 0;
        if (pathSets.empty()) {
            errors.push_back("No Opcode generated since there was no RFM paths to be calibrated.\n"
                             "Please check RFPathInformation node was executed and its results for this band.");
            continue;
        }
        for (const RZCCalPathGroup& pathSet : pathSets) {
            context.pathMap = ToContextPathMap(pathSet);
            const RadioPathEntryV1* tx = d::FirstTxEntry(context);
            if (tx == nullptr)
                continue;
            std::vector<int32_t> frequencies, channels;
            BuildPathGroupChannelLists(pathSet, band, context.rfMode, context.frequencyMode, frequencies, channels);
            const std::vector<int32_t>& points = context.frequencyMode == 1 ? frequencies : channels;
            context.channelCount = int32_t(points.size());
            context.builderIndex = 0;
            if (points.empty()) {
                // No middle point to build the path set at.
                errors.push_back("No channel and no frequency given for band " + std::to_string(band.band) + ". " +
                                 d::kCreate);
                continue;
            }
            const int32_t middle = points[points.size() / 2];
            if (context.frequencyMode == 1) {
                context.frequencyKHz = middle;
                context.frequencyIndex = 0;
            } else {
                context.channel = middle;
                context.channelIndex = 0;
            }
            FBRxRGISweepResultsRepository::GetInstance().AddResult(
                technology, FBRxRGISweepBandKey{int32_t(uint16_t(band.band)), band.subBand},
                FBRxRGISweepPathKey{tx->rfmDevice, uint32_t(tx->signalPath), tx->antennaPath, 0});

            m_radioSetupBuilder->AppendSegments(context, p, entry, errors);
            ++context.builderIndex;
            const std::vector<ESCLookupMap<RZCFBRxGainParams>> steps =
                flattenFBRxGainParamsperRGI(band.fbrxGainByPath, pathSet, context, errors);
            for (const ESCLookupMap<RZCFBRxGainParams>& step : steps) {
                // The builder sees the step's parameters in place of the
                // band's; whatever it writes into them is dropped after.
                d::StepParams scoped(band.fbrxGainByPath, step);
                CSequenceBuilderFBRxGain_v1 builder(1, 0);
                ++context.builderIndex;
                builder.AppendSegments(context, p, entry, errors);
            }
            ++context.rfPathIndex;
        }
    }
    m_tearDownBuilder->AppendSegments(context, p, entry, errors);
    CAptTableInfo::GetInstance().Clear();
    if (errors.empty())
        GenerateOpcodesAndQueueSweep(params, entry);
}
