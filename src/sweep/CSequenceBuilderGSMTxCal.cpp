#include "sweep/CSequenceBuilderGSMTxCal.h"

#include <cmath>
#include <cstring>

#include "phonelib/ftm/SequenceBuildBodies.h"
#include "repository/TextHelpers.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/DEVudStringUtil.h"

namespace detail_CSequenceBuilderGSMTxCal {

const RZCTxSweepParams& Tx(const ESCSweepParams& params)
{
    static const RZCTxSweepParams none;
    return params.currentTx != nullptr ? *params.currentTx : none;
}

int32_t Mode(const RZCTxCommonOptions& o)
{
    if (o.Enable_GSM_DACal == 1)
        return 0;
    if (o.Enable_GSM_DPDCal == 1)
        return 1;
    return 2;
}

int16_t Tenths(double v)
{
    return int16_t(int32_t(std::trunc(v * 10.0)));
}

template <typename T>
void Put(uint8_t* b, size_t off, T v)
{
    std::memcpy(b + off, &v, sizeof(T));
}

// A list of doubles per PA state: parsed when given, else the default once
// per state; false (with the message) when the count differs.
bool LoadLimitList(const std::string& text, double fallback, size_t states, std::vector<double>& out, const char* message,
                   std::vector<std::string>& errors)
{
    if (text.empty()) {
        out.assign(states, fallback);
        return true;
    }
    DEVudStringUtil::StringToDoubleVector(text, out, true);
    if (out.size() != states) {
        errors.push_back(message);
        return false;
    }
    return true;
}

void FillPolling(uint8_t* p, uint32_t timeout, uint32_t condition, uint32_t code, int32_t id)
{
    std::memset(p, 0, 32);
    p[1] = 1;
    Put<uint32_t>(p, 4, timeout);
    Put<uint32_t>(p, 8, condition);
    Put<uint32_t>(p, condition == 8 ? 16 : 24, code);
    Put<int32_t>(p, condition == 8 ? 20 : 28, id);
}

} // namespace detail_CSequenceBuilderGSMTxCal

uint32_t CSequenceBuilderGSMTxCal::CSequenceBuilderGSMTxCalImpl::ExecSegmentCount(uint16_t exec) const
{
    if (exec == 0)
        return 0;
    const double sweepUs = SweepDurationUs();
    const uint32_t whole = sweepUs <= 0 ? 0u : sweepUs >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(sweepUs);
    return whole / exec + 1;
}

void CSequenceBuilderGSMTxCal::ValidateAndLoadParams(const ESCSweepParams& params, std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderGSMTxCal;
    CSequenceBuilderGSMTxCalImpl& m = *m_impl;
    const RZCTxSweepParams& tx = Tx(params);
    const RZCGsmTxParams& g = tx.gsm;
    m.testerMeasures = tx.common.En_Box_Meas;
    m.powerOption = tx.common.Expected_Power_Option;
    if (m.powerOption >= 4) {
        errors.push_back("Incorrect \"Expected Power\" option provided.");
        return;
    }
    if (tx.txOptions.Enable_GSM_DACal == 1) {
        m.rgiStepDuration = g.RGI_Step_Dur;
        ParseCommaListToUShortVector(g.PA_State_List, m.paStates, true);
        if (m.paStates.size() > GsmTx::kMaxStates)
            errors.push_back(BuilderMessage("Max allowable number of PA states for GSM are ", GsmTx::kMaxStates,
                                            ". Provided ", m.paStates.size()));
        if (m.paStates.empty()) {
            errors.push_back("PA state list should have atleast one valid PA state");
            return;
        }
        m.rgiLists.resize(m.paStates.size());
        if (g.RGI_List.empty()) {
            errors.push_back("Valid RGI list should be provided");
            return;
        }
        const std::vector<std::string> groups = SplitString(g.RGI_List, ';');
        if (groups.size() != m.paStates.size()) {
            errors.push_back("RGI List does not match the number of PA states listed");
            return;
        }
        for (size_t i = 0; i < groups.size(); ++i) {
            m.rgiLists[i].clear();
            DEVudStringUtil::ListStringToShortVector(groups[i], m.rgiLists[i]);
            const std::vector<int16_t>& r = m.rgiLists[i];
            if (r.size() >= 3 && r[0] != r[1])
                m.rgiOrder = r[0] > r[1] ? 1 : 0;
        }
        if (g.Exp_Start_Power_List.empty()) {
            errors.push_back("Expected Start Power list not provided");
            return;
        }
        DEVudStringUtil::StringToDoubleVector(g.Exp_Start_Power_List, m.startPowers, true);
        if (m.startPowers.size() != m.paStates.size()) {
            errors.push_back("An expected start power in dBm should be provided for each listed PA state");
            return;
        }
        if (g.Exp_Delta_Power_List.empty()) {
            errors.push_back("Expected delta Power list not provided");
            return;
        }
        DEVudStringUtil::StringToDoubleVector(g.Exp_Delta_Power_List, m.deltaPowers, true);
        if (m.deltaPowers.size() != m.paStates.size()) {
            errors.push_back("An expected delta power in dBm should be provided for each listed PA state");
            return;
        }
        if (!g.Mod_Type.empty()) {
            ParseCommaListToUShortVector(g.Mod_Type, m.modulations, true);
            if (m.modulations.empty() || m.modulations.size() > 2) {
                errors.push_back("Modulation index list should have atleast one valid Mod index or a maximum of 2 index entries");
                return;
            }
        }
        const size_t n = m.paStates.size();
        if (!LoadLimitList(g.Max_Lin_Power_List, 32.0, n, m.maxLimits,
                           "Max power limit in dBm should be provided for each listed PA state", errors) ||
            !LoadLimitList(g.Min_Lin_power_List, 4.0, n, m.minLimits,
                           "Min power limit in dBm should be provided for each listed PA state", errors) ||
            !LoadLimitList(g.Min_Delta_Power_List, 0.5, n, m.minDeltaLimits,
                           "Min delta power limit in dBm should be provided for each listed PA state", errors))
            return;
    }
    if (tx.txOptions.Enable_GSM_DPDCal == 1) {
        m.dpdEnabled = 1;
        m.dpdChannelCount = uint16_t(tx.common.Channel_List.size());
        m.dpdPaState = g.Dpd_PA_State;
        m.dpdPower = g.Exp_DpdCal_Pwr;
        m.dpdRgi = g.Dpd_Cal_RGI;
    }
}

bool CSequenceBuilderGSMTxCal::FitsTheBlock(const char* where, std::vector<std::string>& errors) const
{
    const CSequenceBuilderGSMTxCalImpl& m = *m_impl;
    if (m.paStates.size() > GsmTx::kMaxStates) {
        errors.push_back(BuilderMessage("More PA states than the GSM Tx block holds: ", m.paStates.size(), " (at most ",
                                        GsmTx::kMaxStates, "). Nothing built. ", where));
        return false;
    }
    for (size_t i = 0; i < m.rgiLists.size(); ++i) {
        if (m.rgiLists[i].size() > GsmTx::State::kMaxRgis) {
            errors.push_back(BuilderMessage("More RGIs for PA state index ", i, " than the GSM Tx block holds: ",
                                            m.rgiLists[i].size(), " (at most ", GsmTx::State::kMaxRgis, "). Nothing built. ",
                                            where));
            return false;
        }
    }
    return true;
}

void CSequenceBuilderGSMTxCal::AddMeasurement(sweep& sw, int32_t power, bool firstStep)
{
    const CSequenceBuilderGSMTxCalImpl& m = *m_impl;
    const SweepContext& c = *m.context;
    sw.testerSteps.emplace_back();
    TesterStepRecord& t = sw.testerSteps.back();
    ESC_InitSegmentTiming(t, c.channel, 25.0, m.StepDurationUs(), -115.0, c.rfMode, c.bandwidthType, c.bandwidthType, 0, 0, -1);
    if (firstStep)
        t.firstStep = 1;
    ESC_InitSegmentTiming(t, c.channel, double(power), m.StepDurationUs(), -115.0, c.rfMode, 1, 1, 1, 0, -1);
}

void CSequenceBuilderGSMTxCal::BuildTxCalParams(uint8_t* b, int32_t mode, sweep& sw)
{
    using namespace detail_CSequenceBuilderGSMTxCal;
    namespace S = GsmTx::State;
    const CSequenceBuilderGSMTxCalImpl& m = *m_impl;
    std::memset(b, 0, GsmTx::kSize);
    b[GsmTx::kMode] = uint8_t(mode);
    if (mode == 1) {
        b[GsmTx::kDpdChannels] = uint8_t(m.dpdChannelCount);
        b[GsmTx::kDpdPaState] = uint8_t(m.dpdPaState);
        Put<int16_t>(b, GsmTx::kDpdPower, Tenths(m.dpdPower));
        b[GsmTx::kDpdRgiGiven] = m.dpdRgi != 255 ? 1 : 0;
        if (m.dpdRgi != 255)
            Put<uint16_t>(b, GsmTx::kDpdRgi, m.dpdRgi);
        return;
    }
    if (mode != 0)
        return;
    const SweepContext& c = *m.context;
    bool first = true;
    b[GsmTx::kStateCount] = uint8_t(m.paStates.size());
    Put<uint16_t>(b, GsmTx::kStepDuration, m.rgiStepDuration);
    uint8_t modMask = 0;
    for (uint16_t mod : m.modulations)
        modMask = uint8_t(modMask | (mod == 0 ? 1 : mod == 1 ? 2 : 0));
    for (size_t i = 0; i < m.paStates.size() && i < GsmTx::kMaxStates; ++i) {
        uint8_t* e = b + GsmTx::kStates + GsmTx::kState * i;
        const std::vector<int16_t>& rgis = m.rgiLists[i];
        const size_t count = std::min(rgis.size(), S::kMaxRgis);
        e[S::kPaState] = uint8_t(m.paStates[i]);
        e[S::kModulation] = modMask;
        e[S::kRgiCount] = uint8_t(count);
        for (size_t j = 0; j < count; ++j)
            Put<int16_t>(e, S::kRgis + 2 * j, rgis[j]);
        e[S::kPowerOption] = uint8_t(m.powerOption);
        if (m.powerOption == 1) {
            const double h = m.rgiOrder == 0 ? -1.0 : 1.0;
            for (size_t j = 0; j < count; ++j) {
                const int16_t power = Tenths(m.startPowers[i] - double(j) * m.deltaPowers[i] * h);
                Put<int16_t>(e, S::kPowers + 2 * j, power);
                if (m.testerMeasures) {
                    for (size_t k = 0; k < m.modulations.size(); ++k) {
                        const bool flag = first && ((c.rfPathIndex > 0 && c.channelIndex >= 0) ||
                                                    (c.rfPathIndex <= 0 && c.channelIndex > 0));
                        first = false;
                        AddMeasurement(sw, power / 10, flag);
                    }
                }
            }
        } else if (m.powerOption == 3) {
            Put<int16_t>(e, S::kPowers, Tenths(m.startPowers[i]));
        }
        const bool limits = !m.maxLimits.empty() && !m.minLimits.empty();
        e[S::kLimitsGiven] = limits ? 1 : 0;
        if (limits) {
            Put<int16_t>(e, S::kLimits, Tenths(m.maxLimits[i]));
            Put<int16_t>(e, S::kLimits + 2, Tenths(m.minLimits[i]));
            Put<int16_t>(e, S::kLimits + 4, Tenths(i < m.minDeltaLimits.size() ? m.minDeltaLimits[i] : 0.0));
        }
    }
    b[GsmTx::kDpdIncluded] = m.dpdEnabled;
    if (m.dpdEnabled) {
        b[GsmTx::kDpdPaState] = uint8_t(m.dpdPaState);
        Put<int16_t>(b, GsmTx::kDpdPower, Tenths(m.dpdPower));
    }
}

void CSequenceBuilderGSMTxCal::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                       ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderGSMTxCal;
    using namespace SweepSlot;
    static const char* const where = "CSequenceBuilderGSMTxCal::AppendSquenceActivities";
    if (context.segmentKind != 2 || context.paths[0].deviceId == -1)
        return;
    if (context.bandIndex < 0) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", where, "299"));
        return;
    }
    context.AdvanceSegmentNumber();
    ValidateAndLoadParams(params, errors);
    if (!errors.empty())
        return;
    const RZCTxSweepParams& tx = Tx(params);
    const RZCGsmTxParams& g = tx.gsm;
    if (g.Seq_Exec_Seg_Dur == 0) {
        errors.push_back(BuilderMessage("Invalid Seq_Exec_Seg_Dur: 0 passed.", where));
        return;
    }
    if (!FitsTheBlock(where, errors))
        return;
    const int32_t id = context.segmentNumber;
    m_impl->context = &context;
    if (sw.records.empty() || !IsRecordBuildSlotFree(sw.records.back()))
        sw.AppendResetRecord();
    SetRecordBuildSlot(sw.records.back(), g.Seq_Bld_Seg_Dur, GsmTxSlot::kActivityCode, id);
    BuildTxCalParams(sw.records.back().bytes.data() + EscRec::kGsmTxBlock, Mode(tx.txOptions), sw);
    const bool polling = m_impl->ExecSegmentCount(g.Seq_Exec_Seg_Dur) != 0;
    auto addPolling = [&](uint32_t condition) {
        const ESCSweepRecord& before = sw.records.back();
        const uint32_t code = condition == 8 ? before.U16(kRecBuildCode) : before.U16(kRecExecCode);
        const int32_t prevId = condition == 8 ? before.Get<int32_t>(kRecBuildId) : before.Get<int32_t>(kRecExecId);
        ESCSweepRecord& p = sw.AppendResetRecord();
        p.Set<uint16_t>(kRecDuration, g.Poll_Interval);
        FillPolling(p.bytes.data() + kRecPolling, g.Poll_Timeout, condition, code, prevId);
        p.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    };
    if (polling)
        addPolling(8);
    ESCSweepRecord& ex = sw.AppendResetRecord();
    SetRecordExecSlot(ex, g.Seq_Exec_Seg_Dur, GsmTxSlot::kActivityCode, id);
    ex.bytes[58144] = tx.common.En_Box_Meas;
    if (polling)
        addPolling(16);
    SaveSweepContext(context);
}

void CSequenceBuilderGSMTxCal::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                              std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderGSMTxCal;
    using namespace SweepSlot;
    static const char* const where = "CSequenceBuilderGSMTxCal::AppendSegments";
    if (context.paths[0].deviceId == -1)
        return;
    ValidateAndLoadParams(params, errors);
    const RZCTxSweepParams& tx = Tx(params);
    const RZCGsmTxParams& g = tx.gsm;
    if (g.Seq_Exec_Seg_Dur == 0) {
        errors.push_back(BuilderMessage("Invalid Seq_Exec_Seg_Dur: 0 passed.", where));
        return;
    }
    if (!FitsTheBlock(where, errors))
        return;
    const int32_t id = GsmTxSlot::kSegmentActivityId;
    CalSeqSegment build = NewBuildSegment(g.Seq_Bld_Seg_Dur, GsmTxSlot::kActivityCode, id);
    CRZCSegmentHandler::AllocMemoryGSMTxBldSeq(build);
    m_impl->context = &context;
    BuildTxCalParams(build.gsmTx->bytes, Mode(tx.txOptions), sw);
    sw.AppendSegment(build);
    const bool polling = m_impl->ExecSegmentCount(g.Seq_Exec_Seg_Dur) != 0;
    auto addPolling = [&](uint32_t condition) {
        CalSeqSegment p;
        CalSeqSegment_Init(&p);
        CalSeqSegmentHeader_Init(p);
        p.Set<uint16_t>(kSegDuration, g.Poll_Interval);
        CRZCSegmentHandler::AllocMemoryPollingSeq(p);
        FillPolling(reinterpret_cast<uint8_t*>(p.polling.get()), g.Poll_Timeout, condition, GsmTxSlot::kActivityCode, id);
        sw.AppendSegment(p);
    };
    if (polling)
        addPolling(8);
    CalSeqSegment ex = NewExecSegment(g.Seq_Exec_Seg_Dur, GsmTxSlot::kActivityCode, id);
    sw.AppendSegment(ex);
    if (polling)
        addPolling(16);
    SaveSweepContext(context);
}
