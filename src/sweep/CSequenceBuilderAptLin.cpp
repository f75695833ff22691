#include "sweep/CSequenceBuilderAptLin.h"

#include "repository/IGlobalRepository.h"
#include "sweep/AptBlockWriter.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/TxLinParamLoader.h"

namespace detail_CSequenceBuilderAptLin {

// The lookup's description up to the Tx purpose.
std::string NotFoundHead(const SweepContext& c, uint16_t paState)
{
    return BuilderMessage("APT Char data not found for", " RFMode: ", c.rfMode, " Band: ", c.band,
                          " Channel: ", c.channel, " PA State: ", paState, " Tx Purpose: ");
}

// Appends a copy of kind 1 of every tester step of kind 3 among the first `count`.
void DuplicateMeasuredSteps(sweep& sw, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        if (sw.testerSteps[k].stepKind == 3) {
            TesterStepRecord copy = sw.testerSteps[k];
            copy.stepKind = 1;
            sw.testerSteps.push_back(copy);
        }
    }
}

} // namespace detail_CSequenceBuilderAptLin


void CSequenceBuilderAptLin::ValidateAndLoadParams(const SweepContext& c, const ESCSweepParams& params,
                                                   std::vector<std::string>& errors)
{
    namespace L = TxLinParamLoader;
    const RZCTxSweepParams& tx = TxLinParamLoader::TxParamsOf(params);
    const RZCTxLinParams& lin = tx.txLin;
    L::LoadDurations(tx, lin.Seq_Bld_Seg_Dur, lin.Seq_Exec_Seg_Dur, 8000, c.technology, L::MeasurementAssist(tx),
                     m_buildDuration, m_execDuration, m_overrideDuration);
    L::ParseUShorts(lin.PA_State_List, m_paStates);
    L::ParseDoubles(lin.APT_PA_Gain_Delta_List, m_aptPaGainDelta);
    L::ParseUnsigned(lin.Upper_Bound_Channel, m_upperBoundChannels);

    if (m_upperBoundChannels.empty()) {
        m_frequencyMode = 1;
        std::vector<uint32_t> frequencies;
        L::LoadFrequencyPlan(lin, tx.common, c, m_upperBoundFrequencies, frequencies, errors);
        if (frequencies.size() != m_upperBoundFrequencies.size())
            errors.emplace_back("Parameter Error. Expected upper bound frequency list to be equal to number of "
                                "frequencies in the frequency list in RF Cal parameter file.");
        L::CheckPlanAgainstBounds(std::vector<double>(frequencies.begin(), frequencies.end()),
                                  std::vector<double>(m_upperBoundFrequencies.begin(), m_upperBoundFrequencies.end()),
                                  "Frequency_List", "Upper_Bound_Frequency", errors);
        bool refFound = false;
        for (uint32_t f : frequencies)
            refFound = refFound || f == uint32_t(tx.common.Ref_Frequency);
        if (!refFound)
            errors.push_back(BuilderMessage("Parameter Error. <Ref_Frequency> [", tx.common.Ref_Frequency,
                                            " <Ref_Frequency> is not part of <Frequency_List> input parameter. "));
        return;
    }

    m_frequencyMode = 0;
    const std::vector<int32_t>& channels = tx.common.Channel_List;
    if (channels.size() != m_upperBoundChannels.size())
        errors.emplace_back("Parameter Error. Expected upper bound channel list to be equal to number of channels "
                            "list in RF Cal parameter file.");
    L::CheckChannelPlan(c, channels, m_upperBoundChannels, errors);
    const int32_t ref = tx.common.Ref_Channel;
    size_t k = 0;
    while (k < channels.size() && channels[k] != ref)
        ++k;
    if (k == channels.size()) {
        errors.push_back(BuilderMessage("Parameter Error. <Ref_Channel> [", ref,
                                        " <Ref_Channel> is not part of <Channel_List> input parameter. "));
        return;
    }
    if (k >= m_upperBoundChannels.size())
        return;
    const double fu = L::UplinkMHz(c, int32_t(m_upperBoundChannels[k]));
    const double fr = L::UplinkMHz(c, ref);
    if (fu == 0.0)
        errors.emplace_back("Parameter Error. Check <Upper_Bound_Channel>. DLIX_Band_Helper_CalculateULFrequency "
                            "failed. ");
    else if (fr == 0.0)
        errors.emplace_back("Parameter Error. Check <Ref_Channel>. DLIX_Band_Helper_CalculateULFrequency failed. ");
    else if (fr > fu)
        errors.push_back(BuilderMessage("Parameter Error. <Ref_Channel> [", ref, ", ", fr,
                                        " MHz] is greater than <Upper_Bound_Channel> [", m_upperBoundChannels[k], ", ",
                                        fu, " MHz] in frequency. "));
}

void CSequenceBuilderAptLin::FillBlockHead(const RZCTxSweepParams& tx, uint8_t* block) const
{
    AptBlockWriter w(block);
    w.SetKind(1);
    const bool assist = TxLinParamLoader::MeasurementAssist(tx);
    w.SetMeasurementAssist(assist);
    if (assist)
        w.SetLinearizerDuration(int16_t(m_overrideDuration));
}

void CSequenceBuilderAptLin::AppendSquenceActivities(SweepContext& c, ESCSweepParams& params, sweep& sw,
                                                     ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    if (c.segmentKind != 7 || c.paths[0].deviceId == -1)
        return;
    if (c.bandIndex < 0 || size_t(c.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", c.bandIndex, " passed.",
                                        "CSequenceBuilderAptLin::AppendSquenceActivities", "630"));
        return;
    }
    ValidateAndLoadParams(c, params, errors);
    const RZCTxSweepParams& tx = TxLinParamLoader::TxParamsOf(params);
    const bool assist = TxLinParamLoader::MeasurementAssist(tx);

    ESCSweepRecord build;
    ESC_ResetSweepRecord(&build);
    SetRecordBuildSlot(build, m_buildDuration, 6, 11);
    uint8_t* block = build.bytes.data() + EscRec::kAptBlock;
    FillBlockHead(tx, block);
    if (updateAptCharData(c, block, errors)) {
        const size_t steps = sw.testerSteps.size();
        sw.records.push_back(build);
        detail_CSequenceBuilderAptLin::DuplicateMeasuredSteps(sw, steps);
        ESCSweepRecord& exec = sw.AppendResetRecord();
        SetRecordExecSlot(exec, tx.txOptions.Enable_TxCal_RGIMeasLen != 0 ? uint16_t(60000) : m_execDuration, 6, 11);
        exec.bytes[58064] = 1;
        exec.bytes[58065] = assist ? 1 : 0;
    }
    SaveSweepContext(c);
}

void CSequenceBuilderAptLin::AppendSegments(SweepContext& c, ESCSweepParams& params, sweep& sw,
                                            std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    if (c.paths[0].deviceId == -1)
        return;
    if (c.bandIndex < 0 || size_t(c.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", c.bandIndex, " passed.",
                                        "CSequenceBuilderAptLin::AppendSegments", "741"));
        return;
    }
    ValidateAndLoadParams(c, params, errors);
    const RZCTxSweepParams& tx = TxLinParamLoader::TxParamsOf(params);
    CalSeqSegment build = NewBuildSegment(m_buildDuration, 6, 11);
    CRZCSegmentHandler::AllocMemoryAPTBldSeq(build);
    uint8_t* block = build.apt->bytes.data();
    FillBlockHead(tx, block);
    if (!updateAptCharData(c, block, errors)) {
        CalSeqSegment_Release(&build);
        return;
    }
    const size_t steps = sw.testerSteps.size();
    sw.AppendSegment(build);
    detail_CSequenceBuilderAptLin::DuplicateMeasuredSteps(sw, steps);
    CalSeqSegment exec =
        NewExecSegment(tx.txOptions.Enable_TxCal_RGIMeasLen != 0 ? uint16_t(60000) : m_execDuration, 6, 11);
    exec.bytes[105] = 1;
    exec.bytes[106] = TxLinParamLoader::MeasurementAssist(tx) ? 1 : 0;
    sw.AppendSegment(exec);
}

bool CSequenceBuilderAptLin::FillPaState(size_t i, uint16_t pa, const std::vector<AptCharPoint>& points,
                                         bool withDelta, uint8_t* block, const char* where,
                                         std::vector<std::string>& errors) const
{
    // One gain delta per PA state: a shorter list cannot give this state its value.
    if (withDelta && i >= m_aptPaGainDelta.size()) {
        errors.push_back(BuilderMessage("APT_PA_Gain_Delta_List has ", m_aptPaGainDelta.size(), " values; PA state ",
                                        pa, " (entry ", i, ") has none.", where));
        return false;
    }
    AptBlockWriter writer(block);
    return writer.AddLinearizerState(uint8_t(pa), points, withDelta ? &m_aptPaGainDelta[i] : nullptr, where, errors);
}

int32_t AptCharBandwidthMHz(const SweepContext& c)
{
    if (c.technology == 10)
        return c.bandwidthList.size() == 2 ? 40 : 10;
    if (c.technology != 18)
        return 0;
    switch (c.bandwidthType) {
    case 3:
        return 20;
    case 5:
        return 30;
    case 6:
        return 40;
    case 7:
        return 50;
    case 8:
        return 60;
    case 9:
        return 80;
    case 10:
        return 100;
    case 18:
        return 70;
    default:
        return 10;
    }
}

bool AptCharNearestChannelAllowed(const SweepContext& c)
{
    // The auxiliary value of the first transmit path entry; 0xFFFF as the
    // path selection delivers it keeps the search off.
    auto it = c.pathMap.find(0);
    return it != c.pathMap.end() && !it->second.empty() && it->second.front().auxValue != 0xFFFF;
}

CAptTableInfo::Map::const_iterator FindAptCharEntryByBandwidth(const SweepContext& c, int32_t bw, int32_t pa,
                                                               void (*beforeFallback)(const SweepContext&, int32_t,
                                                                                      int32_t))
{
    const CAptTableInfo& table = CAptTableInfo::GetInstance();
    const auto end = table.entries.end();
    auto it = table.FindEntry(bw, c.channel, pa);
    if (it == end)
        it = table.FindEntry(bw, c.frequencyKHz, pa);
    if (it == end && beforeFallback != nullptr)
        beforeFallback(c, bw, pa);
    if (it == end)
        it = table.FindEntry(10, c.channel, pa);
    if (it == end)
        it = table.FindEntry(10, c.frequencyKHz, pa);
    if (it != end || !AptCharNearestChannelAllowed(c))
        return it;
    const std::pair<int32_t, int32_t> keys[] = {{bw, c.channel}, {bw, c.frequencyKHz}, {10, c.channel},
                                                {10, c.frequencyKHz}};
    for (const auto& [first, ch] : keys)
        if (it == end)
            it = table.FindNearestChannelEntry(first, ch, pa);
    return it;
}

bool CSequenceBuilderAptLin::updateAptCharData_1(const SweepContext& c, uint8_t* block,
                                                 std::vector<std::string>& errors)
{
    static const char* const where = "CSequenceBuilderAptLin::updateAptCharData_1";
    block[AptBlock::kLinStateCount] = 0;
    const bool withDelta = !m_aptPaGainDelta.empty();
    block[AptBlock::kLinGainDeltaFlag] = withDelta ? 1 : 0;
    const CAptTableInfo& table = CAptTableInfo::GetInstance();
    const int32_t bw = AptCharBandwidthMHz(c);
    const auto end = table.entries.end();
    for (size_t i = 0; i < m_paStates.size() && i < 8; ++i) {
        const int32_t pa = m_paStates[i];
        auto it = FindAptCharEntryByBandwidth(c, bw, pa, [](const SweepContext& k, int32_t b, int32_t state) {
            BuilderDebug(BuilderMessage("Parameter Validation Failure: Vcc and Icq settings for APT Bias linearizer "
                                        "not available for: !\n.",
                                        "BW:", b, "Chan:", k.channel, "PA state:", state));
        });
        if (it == end) {
            errors.push_back(BuilderMessage("APT Char data not found for", " RFMode: ", c.rfMode, " Band: ", c.band,
                                            " Channel: ", c.channel, " PA State: ", pa, " Bandwidth: ", bw,
                                            " Manufacture ID: ", table.manufactureId, " Product ID: ", table.productId,
                                            " Rev ID: ", table.revisionId, " ", where, "\t", "591"));
            return false;
        }
        if (!FillPaState(i, uint16_t(pa), it->second, withDelta, block, where, errors))
            return false;
    }
    return true;
}

bool CSequenceBuilderAptLin::updateAptCharData(const SweepContext& c, uint8_t* block, std::vector<std::string>& errors)
{
    using detail_CSequenceBuilderAptLin::NotFoundHead;
    static const char* const where = "CSequenceBuilderAptLin::updateAptCharData";
    block[AptBlock::kLinStateCount] = 0;
    bool result = true;
    const CAptTableInfo& table = CAptTableInfo::GetInstance();
    if (!TxLinParamLoader::RepositoryHas("AptCharTblV3Present") && !table.loaded)
        return false;
    if (TxLinParamLoader::RepositoryHas("AptCharTblV3_1Present"))
        return updateAptCharData_1(c, block, errors);
    const bool withDelta = !m_aptPaGainDelta.empty();
    block[AptBlock::kLinGainDeltaFlag] = withDelta ? 1 : 0;
    int32_t purpose = c.technology == 10 ? (c.bandwidthList.size() == 2 ? 5 : 1) : 0;
    const std::string ids = BuilderMessage(" Manufacture ID: ", table.manufactureId, " Product ID: ", table.productId);
    for (size_t i = 0; i < m_paStates.size() && i < 8; ++i) {
        const uint16_t pa = m_paStates[i];
        auto it = table.FindEntry(purpose, c.channel, pa);
        if (it == table.entries.end()) {
            if (purpose == 1) {
                result = false;
                errors.push_back(BuilderMessage(NotFoundHead(c, pa), purpose, ids, " PA revision: ", table.revisionId,
                                                " ", where, "\t", "387"));
                continue;
            }
            BuilderDebug(BuilderMessage(NotFoundHead(c, pa), purpose, ids, " PA revision: ", table.revisionId, " ",
                                        " Use default Char Data instead \n", where, "\t", "393"));
            purpose = 1;
            it = table.FindEntry(purpose, c.channel, pa);
            if (it == table.entries.end()) {
                result = false;
                errors.push_back(BuilderMessage(NotFoundHead(c, pa), "1", ids, " Rev ID: ", table.revisionId, " ",
                                                where, "\t", "424"));
                continue;
            }
        }
        if (!result)
            continue;
        if (!FillPaState(i, pa, it->second, withDelta, block, where, errors))
            result = false;
    }
    return result;
}
