#include "sweep/CSequenceBuilderTxLinConnected.h"

#include <algorithm>
#include <cstring>

#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"
#include "sweep/AptBlockWriter.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/CSequenceBuilderFullBiasLin.h"
#include "sweep/RZCFBRxGainRecordBuilder.h"
#include "sweep/TxLinParamLoader.h"

namespace detail_CSequenceBuilderTxLinConnected {

constexpr size_t kListSlots = 256;
constexpr size_t kAptPaGainDelta = 9524;  // count byte and 256 slots after the reserved range

// A count byte and its slots; lists longer than the slots never reach here.
template <typename T>
void PutList(uint8_t* block, size_t offset, const std::vector<T>& list)
{
    if (list.empty())
        return;
    const size_t n = std::min(list.size(), kListSlots);
    block[offset] = uint8_t(n);
    std::memcpy(block + offset + 1, list.data(), n * sizeof(T));
}

} // namespace detail_CSequenceBuilderTxLinConnected

CSequenceBuilderTxLinConnected::SharedLists& CSequenceBuilderTxLinConnected::Shared()
{
    static SharedLists lists;
    return lists;
}

void CSequenceBuilderTxLinConnected::ValidateAndLoadParams(const SweepContext& c, const ESCSweepParams& params,
                                                           std::vector<std::string>& /*errors*/)
{
    namespace L = TxLinParamLoader;
    const RZCTxSweepParams& tx = TxLinParamLoader::TxParamsOf(params);
    const RZCTxLinParams& lin = tx.txLin;
    SharedLists& s = Shared();
    s = SharedLists{};
    uint16_t overrideUs = m_overrideDuration;  // set last, after the lists
    L::LoadDurations(tx, lin.Seq_Bld_Seg_Dur, lin.Seq_Exec_Seg_Dur, 4000, c.technology, true, m_buildDuration,
                     m_execDuration, overrideUs);
    L::ParseUShorts(lin.PA_State_List, s.paStates);
    s.rgiLists = L::ParseRgiGroups(lin.RGI_List, s.paStates.size());
    L::ParseUShorts(lin.Bias_List, s.biases);
    L::ParseUnsigned(lin.Upper_Bound_Channel, s.upperBoundChannels);
    if (tx.common.Channel_List.size() != s.upperBoundChannels.size())
        throw CApplicationException("", "Parameter Error. Expected upper bound channel list to be equal to number of "
                                        "channels list in RF Cal parameter file.");
    if (c.channelIndex >= 0 && size_t(c.channelIndex) < s.upperBoundChannels.size())
        m_upperBoundChannel = int32_t(s.upperBoundChannels[size_t(c.channelIndex)]);
    if (!LoadBiasFromCharData(c))
        BuilderDebug("Paramater Validation Failure: Vcc and Icq settings for Full Bias linearizer not available!\n Use "
                     "default Char data instead.");
    m_powerOption = tx.common.Expected_Power_Option;
    L::LoadExpectedPowerLists(m_powerOption, lin, s.startPowers, s.deltaPowers, s.paGains);
    if (!lin.APT_PA_Gain_Delta_List.empty()) {
        m_aptPaGainDeltaFlag = 1;
        L::ParseDoubles(lin.APT_PA_Gain_Delta_List, s.aptPaGainDeltas);
    }
    m_overrideDuration = overrideUs;
}

bool CSequenceBuilderTxLinConnected::LoadBiasFromCharData(const SweepContext& c)
{
    SharedLists& s = Shared();
    const CAptTableInfo& table = CAptTableInfo::GetInstance();
    if (!TxLinParamLoader::RepositoryHas("AptCharTblV3Present") && !table.loaded)
        return !s.biases.empty() && !s.icqs.empty();
    const AptCharBiasFill fill = AptCharPrepareBiasFill(s.paStates.size(), s.biases, s.icqs);
    int32_t purpose = c.technology == 10 ? (c.bandwidthList.size() == 2 ? 5 : 1) : 0;
    for (size_t i = 0; i < s.paStates.size(); ++i) {
        auto it = table.FindEntry(purpose, c.channel, s.paStates[i]);
        if (it == table.entries.end() && purpose != 1) {
            purpose = 1;
            it = table.FindEntry(purpose, c.channel, s.paStates[i]);
        }
        if (it == table.entries.end())
            return false;
        AptCharFillBiasIcq(AptCharLargestBiasPoint(it->second, false), i, fill, s.biases, s.icqs);
    }
    return true;
}

void CSequenceBuilderTxLinConnected::PreparePaStateLists(size_t i, std::vector<std::string>& errors)
{
    static const char* const where = "CSequenceBuilderTxLinConnected::PreparePaStateLists";
    const SharedLists& s = Shared();
    m_rgiPaStates.clear();
    m_rgiBiases.clear();
    m_rgiIcqs.clear();
    m_rgiRgis.clear();
    m_rgiDurations.clear();
    m_rgiPowers.clear();
    m_rgiPaGains.clear();
    if (i >= s.rgiLists.size() || s.rgiLists[i].empty())
        return;
    const std::vector<uint16_t>& rgis = s.rgiLists[i];
    if (rgis.size() > detail_CSequenceBuilderTxLinConnected::kListSlots) {
        errors.push_back(BuilderMessage("RGI list of PA state ", s.paStates[i], " has ", rgis.size(),
                                        " entries; the block holds 256.", where));
        return;
    }
    // Every per-PA-state value this state reads must be there: a shorter
    // list gives an error entry and nothing of this state.
    const bool hasBias = !s.biases.empty();
    const bool hasIcq = !s.icqs.empty();
    const bool powers = (m_powerOption == 1 && i < s.startPowers.size() && i < s.deltaPowers.size()) ||
                        (m_powerOption == 2 && i < s.paGains.size()) ||
                        (m_powerOption == 3 && i < s.startPowers.size()) || m_powerOption < 1 || m_powerOption > 3;
    const bool withDelta = m_buildKind == 5 && m_aptPaGainDeltaFlag == 1;
    if ((hasBias && i >= s.biases.size()) || (hasIcq && i >= s.icqs.size()) || !powers ||
        (withDelta && i >= s.aptPaGainDeltas.size())) {
        errors.push_back(BuilderMessage("PA state ", s.paStates[i], " (entry ", i,
                                        ") has no bias, ICQ, expected-power or gain-delta value in the Tx_Linearizer "
                                        "lists.",
                                        where));
        return;
    }
    for (size_t k = 0; k < rgis.size(); ++k) {
        m_rgiPaStates.push_back(uint8_t(s.paStates[i]));
        if (hasBias)
            m_rgiBiases.push_back(s.biases[i]);
        if (hasIcq)
            m_rgiIcqs.push_back(s.icqs[i]);
        m_rgiRgis.push_back(rgis[k]);
        if (m_overrideDuration != 0)
            m_rgiDurations.push_back(m_overrideDuration);
        if (m_powerOption == 1)
            m_rgiPowers.push_back(AptX10(s.startPowers[i] - s.deltaPowers[i] * double(k)));
        else if (m_powerOption == 2)
            m_rgiPaGains.push_back(AptX10(s.paGains[i]));
        else if (m_powerOption == 3)
            m_rgiPowers.push_back(k == 0 ? AptX10(s.startPowers[i]) : kNoExpectedPower);
        if (withDelta) {
            // The gain-delta list runs over the PA states of the call; its
            // count byte cannot go past 256 entries.
            if (m_rgiAptPaGainDeltas.size() >= detail_CSequenceBuilderTxLinConnected::kListSlots) {
                errors.push_back(BuilderMessage("APT PA gain delta list is full (256 entries) at PA state ",
                                                s.paStates[i], ".", where));
                continue;
            }
            m_rgiAptPaGainDeltas.push_back(AptX10(s.aptPaGainDeltas[i]));
        }
    }
}

void CSequenceBuilderTxLinConnected::InsertTxLinSegment(SweepContext& c, const ESCSweepParams& params, sweep& sw,
                                                        ESCSweepInfo& /*info*/, std::vector<std::string>& errors,
                                                        uint8_t firstStep)
{
    using namespace SweepSlot;
    using detail_CSequenceBuilderTxLinConnected::PutList;
    const RZCTxSweepParams& tx = TxLinParamLoader::TxParamsOf(params);
    const bool recordMode = sw.segments.empty();
    const int32_t code = int32_t(uint16_t(m_counter));
    CalSeqSegment build;
    uint8_t* block = nullptr;
    if (recordMode) {
        ESCSweepRecord& r = sw.AppendResetRecord();
        SetRecordBuildSlot(r, m_buildDuration, 6, code);
        block = r.bytes.data() + EscRec::kAptBlock;
    } else {
        build = NewBuildSegment(m_buildDuration, 6, code);
        CRZCSegmentHandler::AllocMemoryAPTBldSeq(build);
        block = build.apt->bytes.data();
    }
    block[AptBlock::kVersion] = uint8_t(m_buildKind);
    block[AptBlock::kSecond] = 0;
    std::memcpy(block + AptBlock::kConChannel, &m_upperBoundChannel, 4);
    PutList(block, AptBlock::kConStates, m_rgiPaStates);
    PutList(block, AptBlock::kConBias, m_rgiBiases);
    PutList(block, AptBlock::kConIcq, m_rgiIcqs);
    PutList(block, AptBlock::kConRgi, m_rgiRgis);
    block[AptBlock::kConPowerOption] = m_powerOption;
    if (!m_rgiPowers.empty())
        PutList(block, AptBlock::kConPower, m_rgiPowers);
    else
        PutList(block, AptBlock::kConPaGain, m_rgiPaGains);
    PutList(block, AptBlock::kConDuration, m_rgiDurations);
    PutList(block, detail_CSequenceBuilderTxLinConnected::kAptPaGainDelta, m_rgiAptPaGainDeltas);

    if (tx.common.En_Box_Meas == 1 && !m_rgiRgis.empty()) {
        if (m_rgiPowers.size() < m_rgiRgis.size()) {
            // Option 2 has no expected power per RGI to tell the tester.
            errors.push_back(BuilderMessage("No expected power per RGI for the tester steps of PA state ",
                                            int(m_rgiPaStates.front()), " (expected-power option ", int(m_powerOption),
                                            ").", "CSequenceBuilderTxLinConnected::InsertTxLinSegment"));
        } else {
            // The expected powers are whole dBm: their tenths are dropped.
            const int32_t kind = m_buildKind == 4 ? 3 : m_buildKind == 5 ? 1 : 0;
            for (size_t k = 0; k < m_rgiRgis.size(); ++k)
                sw.testerSteps.push_back(TxLinTesterStep(c, double(m_rgiPowers[k] / 10), 0.001 * double(m_overrideDuration),
                                                         k == 0 ? firstStep : 0, kind));
        }
    }

    if (recordMode) {
        ESCSweepRecord& e = sw.AppendResetRecord();
        SetRecordExecSlot(e, m_execDuration, 6, code);
        e.bytes[58064] = uint8_t(m_buildKind);
        e.bytes[58065] = 0;
    } else {
        sw.AppendSegment(build);
        CalSeqSegment exec;
        CalSeqSegment_Init(&exec);
        CalSeqSegmentHeader_Init(exec);
        exec.Set<uint16_t>(kSegExecCode, 6);
        exec.Set<int32_t>(kSegExecId, code);
        exec.bytes[105] = uint8_t(m_buildKind);
        sw.AppendSegment(exec);
    }
}

void CSequenceBuilderTxLinConnected::AppendFBRxGainActivities(SweepContext& c, const ESCSweepParams& params,
                                                              sweep& sw, std::vector<std::string>& errors)
{
    c.builderIndex += 1;
    c.AdvanceSegmentNumber();
    // The FBRx gain activity is measured at the last RGI, in dBm: the last
    // expected power that is not the "no expected power" marker.
    auto real = std::find_if(m_rgiPowers.rbegin(), m_rgiPowers.rend(),
                             [](int16_t p) { return p != kNoExpectedPower; });
    if (m_rgiRgis.empty() || real == m_rgiPowers.rend() || m_rgiBiases.empty() || m_rgiIcqs.empty()) {
        errors.push_back(BuilderMessage("No RGI with bias, ICQ and expected power for the FBRx gain activity of PA "
                                        "state list entry ",
                                        c.builderIndex, ".",
                                        "CSequenceBuilderTxLinConnected::AppendFBRxGainActivities"));
        return;
    }
    RZCFBRxGainParams p;
    p.PA_State_List.push_back(m_rgiPaStates.back());
    p.RGI_List.push_back(m_rgiRgis.back());
    p.Bias_List.push_back(m_rgiBiases.back());
    p.Icq_List.push_back(m_rgiIcqs.back());
    p.Tx_Power_dBm_List.push_back(int16_t(*real / 10));
    p.Gain_State_List.push_back(5);
    p.IQGain_List.push_back(0);
    RZCCommonParams timing = TxLinParamLoader::TxParamsOf(params).common;
    timing.Meas_Seg_Duration_us = 2000;
    RZCFBRxGainRecordBuilder builder(1, c, timing, p, c.segmentNumber);
    builder.SetMode(1);
    builder.ClearAddTESteps();
    builder.Build(sw);
}

void CSequenceBuilderTxLinConnected::AppendSquenceActivities(SweepContext& c, ESCSweepParams& params, sweep& sw,
                                                             ESCSweepInfo& info, std::vector<std::string>& errors)
{
    if (c.segmentKind != 7 || c.paths[0].deviceId == -1)
        return;
    if (c.bandIndex < 0 || size_t(c.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", c.bandIndex, " passed.",
                                        "CSequenceBuilderTxLinConnected::AppendSquenceActivities", "576"));
        return;
    }
    ValidateAndLoadParams(c, params, errors);
    const size_t states = Shared().rgiLists.size();
    for (size_t i = 0; i < states; ++i) {
        PreparePaStateLists(i, errors);
        InsertTxLinSegment(c, params, sw, info, errors, 1);
        AppendFBRxGainActivities(c, params, sw, errors);
    }
    SaveSweepContext(c);
}
