#include "sweep/CSequenceBuilderAptFcomp.h"

#include <cstring>

#include "sweep/AptBlockWriter.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/TxLinParamLoader.h"

namespace detail_CSequenceBuilderAptFcomp {

template <typename T>
void Put(uint8_t* block, size_t offset, T value)
{
    std::memcpy(block + offset, &value, sizeof value);
}

} // namespace detail_CSequenceBuilderAptFcomp

void CSequenceBuilderAptFcomp::ValidateAndLoadParams(const ESCSweepParams& params, std::vector<std::string>& errors)
{
    namespace L = TxLinParamLoader;
    const RZCTxSweepParams& tx = TxLinParamLoader::TxParamsOf(params);
    const RZCAptFcompParams& f = tx.aptFcomp;
    uint16_t unused = 0;
    L::LoadDurations(tx, f.Seq_Bld_Seg_Dur, f.Seq_Exec_Seg_Dur, 8000, -1, false, m_buildDuration, m_execDuration,
                     unused);
    m_channelCount = uint8_t(tx.common.Channel_List.size());
    L::ParseUShorts(f.PA_State_List, m_paStates);
    L::ParseUShorts(f.RGI_Threshold_List, m_rgiThresholds);
    L::ParseUShorts(f.RGI_Power_Selection_List, m_rgiPowerSelections);
    L::ParseDoubles(f.Power_List, m_powers);
    L::ParseDoubles(f.APT_FreqComp_Offset_List, m_offsets);
    if (m_offsets.empty() && !m_powers.empty())
        m_offsets.assign(m_powers.size(), 0.0);
    L::ParseUShorts(f.RGI_List, m_rgis);
    if (m_rgis.empty() && m_powers.empty())
        errors.emplace_back("Tx_Freq_Comp: \"Power_List\" and \"RGI_List\" both cannot be empty");
    else if (m_rgis.empty())
        m_rgis.assign(m_powers.size(), 0);
    else if (m_powers.empty())
        m_powers.assign(m_rgis.size(), 0.0);
    // Powers made up from the RGI list get their zero offsets as well.
    if (m_offsets.empty() && !m_powers.empty())
        m_offsets.assign(m_powers.size(), 0.0);
    m_limits = 0;
    m_maxPowers.clear();
    m_minPowers.clear();
    if (!f.Max_FComp_Power_dB_List.empty() && !f.Min_FComp_Power_dB_List.empty()) {
        m_limits = 1;
        L::ParseDoubles(f.Max_FComp_Power_dB_List, m_maxPowers);
        L::ParseDoubles(f.Min_FComp_Power_dB_List, m_minPowers);
    }
    m_paStateCount = uint8_t(m_paStates.size());
}

void CSequenceBuilderAptFcomp::FillBlock(uint8_t* block, std::vector<std::string>& errors) const
{
    using namespace AptBlock;
    using detail_CSequenceBuilderAptFcomp::Put;
    static const char* const where = "CSequenceBuilderAptFcomp::AppendSquenceActivities";
    AptBlockWriter(block).SetKind(2);
    block[kFcChannels] = m_channelCount;
    size_t states = m_paStates.size();
    if (states > kFcMaxStates) {
        errors.push_back(BuilderMessage("Tx_Freq_Comp: ", states, " PA states; the block holds ", kFcMaxStates, ".",
                                        where));
        states = kFcMaxStates;
    }
    block[kFcCount] = uint8_t(states);
    block[kFcLimitsFlag] = m_limits;
    for (size_t c = 0; c < states; ++c) {
        // Each PA state needs its value in every list the entry reads.
        if (c >= m_rgiThresholds.size() || c >= m_rgiPowerSelections.size() || c >= m_powers.size() ||
            c >= m_offsets.size() || c >= m_rgis.size() ||
            (m_limits != 0 && (c >= m_maxPowers.size() || c >= m_minPowers.size()))) {
            errors.push_back(BuilderMessage("Tx_Freq_Comp: PA state ", m_paStates[c], " (entry ", c,
                                            ") has no value in every list; its entry stays empty.", where));
            continue;
        }
        block[kFcStates + c] = uint8_t(m_paStates[c]);
        Put<uint16_t>(block, kFcThreshold + 2 * c, m_rgiThresholds[c]);
        block[kFcSelection + c] = uint8_t(m_rgiPowerSelections[c]);
        Put<int16_t>(block, kFcPower + 2 * c, AptX10(m_powers[c]));
        Put<int16_t>(block, kFcOffset + 2 * c, AptX10(m_offsets[c]));
        Put<uint16_t>(block, kFcRgi + 2 * c, m_rgis[c]);
        if (m_limits != 0) {
            Put<int16_t>(block, kFcMax + 2 * c, AptX10(m_maxPowers[c]));
            Put<int16_t>(block, kFcMin + 2 * c, AptX10(m_minPowers[c]));
        }
    }
}

void CSequenceBuilderAptFcomp::AppendSquenceActivities(SweepContext& c, ESCSweepParams& params, sweep& sw,
                                                       ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    if (c.segmentKind != 1 || c.paths[0].deviceId == -1)
        return;
    const RZCTxSweepParams& tx = TxLinParamLoader::TxParamsOf(params);
    if (c.channelIndex < 0 || size_t(c.channelIndex) >= tx.common.Channel_List.size()) {
        errors.push_back(BuilderMessage("Invalid Channel Index: ", c.channelIndex, " passed.",
                                        "CSequenceBuilderAptFcomp::AppendSquenceActivities", "113"));
        return;
    }
    const TesterStepRecord blank = BlankTesterStep();
    ValidateAndLoadParams(params, errors);
    const bool recordMode = sw.segments.empty();
    if (c.channelIndex == 1) {
        if (recordMode) {
            ESCSweepRecord& r = sw.AppendResetRecord();
            SetRecordBuildSlot(r, m_buildDuration, 6, 11);
            FillBlock(r.bytes.data() + EscRec::kAptBlock, errors);
        } else {
            CalSeqSegment build = NewBuildSegment(m_buildDuration, 6, 11);
            CRZCSegmentHandler::AllocMemoryAPTBldSeq(build);
            FillBlock(build.apt->bytes.data(), errors);
            sw.AppendSegment(build);
        }
    }
    sw.testerSteps.push_back(blank);
    if (recordMode) {
        ESCSweepRecord& e = sw.AppendResetRecord();
        SetRecordExecSlot(e, m_execDuration, 6, 11);
        e.Set<uint16_t>(58064, 2);
    } else {
        CalSeqSegment exec;
        CalSeqSegment_Init(&exec);
        CalSeqSegmentHeader_Init(exec);
        exec.Set<uint16_t>(kSegExecCode, 6);
        exec.Set<int32_t>(kSegExecId, 11);
        exec.bytes[105] = 2;
        sw.AppendSegment(exec);
    }
    sw.testerSteps.push_back(blank);
    SaveSweepContext(c);
}
