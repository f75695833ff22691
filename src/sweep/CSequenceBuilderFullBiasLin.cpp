#include "sweep/CSequenceBuilderFullBiasLin.h"

#include <algorithm>
#include <cstring>

#include "repository/IGlobalRepository.h"
#include "sweep/AptBlockWriter.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/CSequenceBuilderAptLin.h"
#include "sweep/TxLinParamLoader.h"

namespace detail_CSequenceBuilderFullBiasLin {

template <typename T>
bool Has(const std::vector<T>& v, size_t i)
{
    return i < v.size();
}

} // namespace detail_CSequenceBuilderFullBiasLin

const AptCharPoint* AptCharLargestBiasPoint(const std::vector<AptCharPoint>& points, bool icqBreaksTies)
{
    const AptCharPoint* best = nullptr;
    for (const AptCharPoint& p : points) {
        const uint16_t bias = uint16_t(p.bias);
        if (best == nullptr || bias > uint16_t(best->bias) ||
            (icqBreaksTies && bias == uint16_t(best->bias) && uint16_t(p.icq) > uint16_t(best->icq)))
            best = &p;
    }
    return best;
}

AptCharBiasFill AptCharPrepareBiasFill(size_t count, std::vector<uint16_t>& biases, std::vector<uint16_t>& icqs)
{
    AptCharBiasFill fill;
    fill.bias = biases.empty();
    fill.icq = icqs.empty();
    if (fill.bias)
        biases.assign(count, 0);
    if (fill.icq)
        icqs.assign(count, 0);
    return fill;
}

void AptCharFillBiasIcq(const AptCharPoint* p, size_t i, AptCharBiasFill fill, std::vector<uint16_t>& biases,
                        std::vector<uint16_t>& icqs)
{
    if (p == nullptr)
        return;
    if (fill.bias && i < biases.size())
        biases[i] = uint16_t(p->bias);
    if (fill.icq && i < icqs.size())
        icqs[i] = uint16_t(p->icq);
}

void CSequenceBuilderFullBiasLin::ValidateAndLoadParams(const SweepContext& c, const ESCSweepParams& params,
                                                        std::vector<std::string>& errors)
{
    namespace L = TxLinParamLoader;
    const RZCTxSweepParams& tx = TxLinParamLoader::TxParamsOf(params);
    const RZCTxLinParams& lin = tx.txLin;
    L::LoadDurations(tx, lin.Seq_Bld_Seg_Dur, lin.Seq_Exec_Seg_Dur, 8000, c.technology, L::MeasurementAssist(tx),
                     m_buildDuration, m_execDuration, m_overrideDuration);
    L::ParseUShorts(lin.PA_State_List, m_paStates);
    m_rgiLists = L::ParseRgiGroups(lin.RGI_List, m_paStates.size());
    L::ParseUShorts(lin.Bias_List, m_biases);
    L::ParseUShorts(lin.Icq_List, m_icqs);
    L::ParseUnsigned(lin.Upper_Bound_Channel, m_upperBoundChannels);

    if (m_upperBoundChannels.empty()) {
        m_frequencyMode = 1;
        std::vector<uint32_t> frequencies;
        L::LoadFrequencyPlan(lin, tx.common, c, m_upperBoundFrequencies, frequencies, errors);
        int64_t index = c.frequencyIndex;
        if (lin.Frequency_List_APT_Present != 0) {
            auto it = std::find(frequencies.begin(), frequencies.end(), uint32_t(c.frequencyKHz));
            index = it - frequencies.begin();
            if (it == frequencies.end())
                errors.emplace_back("[DEVud Parameter Validation Failure]: Expected frequency is not present in the "
                                    "frequency list in RF Cal parameter file.");
        }
        if (frequencies.size() == m_upperBoundFrequencies.size()) {
            // An index outside the list keeps the member (nothing to read there).
            if (index >= 0 && size_t(index) < m_upperBoundFrequencies.size())
                m_upperBoundFrequency = m_upperBoundFrequencies[size_t(index)];
        } else {
            errors.emplace_back("[DEVud Parameter Validation Failure]: Expected upper bound frequency list to be equal "
                                "to number of frequencies in the frequency list in RF Cal parameter file.");
        }
    } else {
        m_frequencyMode = 0;
        if (tx.common.Channel_List.size() == m_upperBoundChannels.size()) {
            if (c.channelIndex >= 0 && size_t(c.channelIndex) < m_upperBoundChannels.size())
                m_upperBoundChannel = int32_t(m_upperBoundChannels[size_t(c.channelIndex)]);
        } else {
            errors.emplace_back("[DEVud Parameter Validation Failure]: Expected upper bound channel list to be equal "
                                "to number of channels list in RF Cal parameter file.");
        }
        if (tx.txOptions.Enable_XPT_MultiChannel_DPD != 0)
            m_upperBoundChannel = int32_t(m_upperBoundChannels.back());
    }

    m_powerOption = tx.common.Expected_Power_Option;
    L::LoadExpectedPowerLists(m_powerOption, lin, m_startPowers, m_deltaPowers, m_paGains);
    m_limits = 0;
    if (!lin.Min_Delta_Power_List.empty() && !lin.Max_Lin_Power_List.empty() && !lin.Min_Lin_power_List.empty()) {
        m_limits = 1;
        L::ParseDoubles(lin.Min_Delta_Power_List, m_minDeltaPowers);
        L::ParseDoubles(lin.Max_Lin_Power_List, m_maxLinPowers);
        L::ParseDoubles(lin.Min_Lin_power_List, m_minLinPowers);
    }
}

bool CSequenceBuilderFullBiasLin::LoadBiasFromCharData(const SweepContext& c)
{
    const bool r = m_paStates.size() == m_biases.size() && m_paStates.size() == m_icqs.size();
    const CAptTableInfo& table = CAptTableInfo::GetInstance();
    if (!TxLinParamLoader::RepositoryHas("AptCharTblV3Present") && !table.loaded)
        return r;
    if (TxLinParamLoader::RepositoryHas("AptCharTblV3_1Present"))
        return LoadBiasFromCharDataByBandwidth(c);
    const AptCharBiasFill fill = AptCharPrepareBiasFill(m_paStates.size(), m_biases, m_icqs);
    int32_t purpose = c.technology == 10 ? (c.bandwidthList.size() == 2 ? 5 : 1) : 0;
    for (size_t i = 0; i < m_paStates.size(); ++i) {
        auto it = table.FindEntry(purpose, c.channel, m_paStates[i]);
        if (it == table.entries.end()) {
            if (purpose == 1)
                return r;
            purpose = 1;
            it = table.FindEntry(purpose, c.channel, m_paStates[i]);
            if (it == table.entries.end())
                return r;
        }
        AptCharFillBiasIcq(AptCharLargestBiasPoint(it->second, false), i, fill, m_biases, m_icqs);
    }
    return true;
}

bool CSequenceBuilderFullBiasLin::LoadBiasFromCharDataByBandwidth(const SweepContext& c)
{
    const AptCharBiasFill fill = AptCharPrepareBiasFill(m_paStates.size(), m_biases, m_icqs);
    const CAptTableInfo& table = CAptTableInfo::GetInstance();
    const int32_t bw = AptCharBandwidthMHz(c);
    for (size_t i = 0; i < m_paStates.size(); ++i) {
        const int32_t pa = m_paStates[i];
        auto it = FindAptCharEntryByBandwidth(c, bw, pa, nullptr);
        if (it == table.entries.end()) {
            BuilderDebug(BuilderMessage("Parameter Validation Failure: Vcc and Icq settings for Full Bias linearizer "
                                        "not available for: !\n.",
                                        "BW:", bw, "Chan:", c.channel, "PA state:", pa));
            return false;
        }
        AptCharFillBiasIcq(AptCharLargestBiasPoint(it->second, true), i, fill, m_biases, m_icqs);
    }
    return true;
}

void CSequenceBuilderFullBiasLin::FillPaStateRecord(const SweepContext& c, sweep& sw, uint8_t* block, size_t a,
                                                    std::vector<std::string>& errors)
{
    using detail_CSequenceBuilderFullBiasLin::Has;
    static const char* const where = "CSequenceBuilderFullBiasLin::FillPaStateRecord";
    if (m_minDeltaPowers.size() != m_paStates.size())
        BuilderDebug("Paramater Validation Warning: number of entries in min delta power list does not match the "
                     "number of PA states.");
    AptFullBiasState s;
    s.paState = uint8_t(m_paStates[a]);
    // Every value this PA state reads must be there; a shorter list gives an
    // error entry instead of a value read past its end.
    const bool powers = (m_powerOption == 1 && Has(m_startPowers, a) && Has(m_deltaPowers, a)) ||
                        (m_powerOption == 2 && Has(m_paGains, a)) || (m_powerOption == 3 && Has(m_startPowers, a)) ||
                        (m_powerOption < 1 || m_powerOption > 3);
    const bool limits =
        m_limits == 0 || (Has(m_minDeltaPowers, a) && Has(m_maxLinPowers, a) && Has(m_minLinPowers, a));
    if (!Has(m_biases, a) || !Has(m_icqs, a) || !powers || !limits) {
        errors.push_back(BuilderMessage("PA state ", m_paStates[a], " (entry ", a,
                                        ") has no bias, ICQ, expected-power or limit value in the Tx_Linearizer lists.",
                                        where));
        return;
    }
    s.bias = m_biases[a];
    s.icq = m_icqs[a];
    s.rgis = m_rgiLists[a];
    s.powerOption = m_powerOption;
    if (Has(m_startPowers, a))
        s.startPowerDbm = m_startPowers[a];
    if (Has(m_deltaPowers, a))
        s.stepDb = m_deltaPowers[a];
    if (Has(m_paGains, a))
        s.paGainDb = m_paGains[a];
    if (m_limits != 0) {
        s.limits = true;
        s.maxPowerDbm = m_maxLinPowers[a];
        s.minPowerDbm = m_minLinPowers[a];
        s.minDeltaDb = m_minDeltaPowers[a];
    }
    AptBlockWriter writer(block);
    if (!writer.SetFullBiasState(a, s, where, errors) || m_powerOption != 1)
        return;
    int16_t durationUs = 0;
    std::memcpy(&durationUs, block + AptBlock::kFullDuration, sizeof durationUs);
    for (size_t i = 0; i < s.rgis.size(); ++i) {
        const int16_t x10 = AptX10(s.startPowerDbm - double(i) * s.stepDb);
        sw.testerSteps.push_back(TxLinTesterStep(c, double(x10) / 10.0, 0.001 * double(durationUs), i == 0 ? 1 : 0, 3));
    }
}

void CSequenceBuilderFullBiasLin::FillBlockHead(const RZCTxSweepParams& tx, uint8_t* block, bool frequencyForm) const
{
    AptBlockWriter w(block);
    w.SetKind(0);
    const bool assist = TxLinParamLoader::MeasurementAssist(tx);
    w.SetMeasurementAssist(assist);
    block[AptBlock::kFullSelector] = frequencyForm ? 1 : 0;
    if (frequencyForm)
        std::memcpy(block + AptBlock::kFullFrequency, &m_upperBoundFrequency, 4);
    else
        std::memcpy(block + AptBlock::kFullChannel, &m_upperBoundChannel, 4);
    block[AptBlock::kFullStateCount] = uint8_t(std::min<size_t>(m_paStates.size(), 8));
    if (assist) {
        const int16_t d = int16_t(m_overrideDuration);
        std::memcpy(block + AptBlock::kFullDuration, &d, 2);
    }
}

void CSequenceBuilderFullBiasLin::AppendSquenceActivities(SweepContext& c, ESCSweepParams& params, sweep& sw,
                                                          ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    if (c.segmentKind != 7 || c.paths[0].deviceId == -1)
        return;
    if (c.bandIndex < 0 || size_t(c.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", c.bandIndex, " passed.",
                                        "CSequenceBuilderFullBiasLin::AppendSquenceActivities", "600"));
        return;
    }
    ESCSweepRecord local;
    ESC_ResetSweepRecord(&local);
    local.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    const TesterStepRecord blank = BlankTesterStep();
    ValidateAndLoadParams(c, params, errors);
    const RZCTxSweepParams& tx = TxLinParamLoader::TxParamsOf(params);

    if (sw.records.empty())
        sw.records.push_back(local);
    if (sw.testerSteps.empty())
        sw.testerSteps.push_back(blank);
    if (!IsRecordBuildSlotFree(sw.records.back())) {
        sw.records.push_back(local);
        sw.testerSteps.push_back(blank);
        ESC_ResetSweepRecord(&sw.records.back());
    }
    {
        ESCSweepRecord& r = sw.records.back();
        SetRecordBuildSlot(r, m_buildDuration, 6, 11);
        FillBlockHead(tx, r.bytes.data() + EscRec::kAptBlock, false);
    }
    if (!LoadBiasFromCharData(c))
        BuilderDebug("Paramater Validation Failure: Vcc and Icq settings for Full Bias linearizer not available!\n Use "
                     "default Char data instead.");
    const size_t recordIndex = sw.records.size() - 1;
    for (size_t a = 0; a < m_paStates.size() && a < 8; ++a)
        FillPaStateRecord(c, sw, sw.records[recordIndex].bytes.data() + EscRec::kAptBlock, a, errors);
    if (m_paStates.size() > 8)
        errors.push_back(BuilderMessage("More than 8 PA states for the full-bias linearizer block; ",
                                        m_paStates.size(), " given.",
                                        "CSequenceBuilderFullBiasLin::AppendSquenceActivities"));

    ESCSweepRecord& exec = sw.AppendResetRecord();
    SetRecordExecSlot(exec, tx.txOptions.Enable_TxCal_RGIMeasLen != 0 ? uint16_t(60000) : m_execDuration, 6, 11);
    exec.bytes[58064] = 0;
    exec.bytes[58065] = TxLinParamLoader::MeasurementAssist(tx) ? 1 : 0;
    SaveSweepContext(c);
}

void CSequenceBuilderFullBiasLin::AppendSegments(SweepContext& c, ESCSweepParams& params, sweep& sw,
                                                 std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    if (c.paths[0].deviceId == -1)
        return;
    if (c.bandIndex < 0 || size_t(c.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", c.bandIndex, " passed.",
                                        "CSequenceBuilderFullBiasLin::AppendSegments", "745"));
        return;
    }
    ValidateAndLoadParams(c, params, errors);
    const RZCTxSweepParams& tx = TxLinParamLoader::TxParamsOf(params);
    CalSeqSegment build = NewBuildSegment(m_buildDuration, 6, 11);
    CRZCSegmentHandler::AllocMemoryAPTBldSeq(build);
    uint8_t* block = build.apt->bytes.data();
    FillBlockHead(tx, block, m_frequencyMode == 1);
    if (!LoadBiasFromCharData(c))
        BuilderDebug("Paramater Validation Failure: Vcc and Icq settings for Full Bias linearizer not available!\n Use "
                     "default Char data instead.");
    for (size_t a = 0; a < m_paStates.size() && a < 8; ++a)
        FillPaStateRecord(c, sw, block, a, errors);
    if (m_paStates.size() > 8)
        errors.push_back(BuilderMessage("More than 8 PA states for the full-bias linearizer block; ",
                                        m_paStates.size(), " given.", "CSequenceBuilderFullBiasLin::AppendSegments"));
    sw.AppendSegment(build);

    CalSeqSegment exec = NewExecSegment(m_execDuration, 6, 11);
    exec.bytes[105] = 0;
    sw.AppendSegment(exec);
    SaveSweepContext(c);
}
