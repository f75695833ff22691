#include "sweep/CSequenceBuilderXPTRGIDelta.h"

#include <cstdlib>

#include "sweep/AptBlockWriter.h"
#include "sweep/BuilderMessage.h"
#include "sweep/XptSequenceRecords.h"

namespace detail_CSequenceBuilderXPTRGIDelta {
constexpr const char* kWhere = "CSequenceBuilderXPTRGIDelta::AppendSquenceActivities";
} // namespace detail_CSequenceBuilderXPTRGIDelta

void CSequenceBuilderXPTRGIDelta::ValidateAndLoadParams(const ESCSweepParams& params, std::vector<std::string>& errors)
{
    const RZCTxSweepParams& tx = *params.currentTx;
    XptSequence::LoadUpperBoundChannels(tx, m_upperBoundChannels, errors);
}

void CSequenceBuilderXPTRGIDelta::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                          ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    namespace d = detail_CSequenceBuilderXPTRGIDelta;
    const RZCTxSweepParams* txp = XptSequence::TxParamsOrError(params, d::kWhere, errors);
    if (txp == nullptr)
        return;
    const RZCTxSweepParams& tx = *txp;
    const RZCXptCalParams& x = tx.xptCal;
    if (!XptSequence::CheckModeCount(x, d::kWhere, errors))
        return;
    ValidateAndLoadParams(params, errors);
    if (!errors.empty())
        return;
    const size_t row = XptSequence::RecordRow(context);
    const bool box = tx.common.En_Box_Meas == 1;
    const bool ulca = context.bandwidthList.size() == 2;
    const int32_t index = context.extra[XptSequence::kStateIndexSlot];
    for (size_t m = 0; m < x.XPT_Mode_List.size(); ++m) {
        const uint16_t v = x.XPT_Mode_List[m];
        const XptStateParams& s = XptSequence::StateAt(x, v, index, d::kWhere);
        // Values the record needs but the parameters do not hold: refused per state.
        const std::vector<uint16_t>& sss = ulca && !s.Rgi_Delta_SSS_ULCA.empty() ? s.Rgi_Delta_SSS_ULCA : s.Rgi_Delta_SSS;
        std::string refused;
        if (context.channelIndex < 0 || size_t(context.channelIndex) >= m_upperBoundChannels.size())
            refused = BuilderMessage("Invalid Channel Index: ", context.channelIndex, " passed.");
        else if (row >= s.icq.size())
            refused = BuilderMessage("No ICQ for bandwidth row ", row, ".");
        else if ((!s.Rgi_Delta_SSS.empty() && s.Rgi_Delta_SSS.size() < 3) || (!sss.empty() && sss.size() < 3))
            refused = "Rgi_Delta_SSS needs start, stop and step.";
        else if (box && (sss.empty() || int8_t(uint8_t(sss[2])) == 0))
            refused = "Rgi_Delta_SSS step of 0 gives no RGI-delta step count.";
        if (!refused.empty()) {
            errors.push_back(BuilderMessage(refused, " Nothing built for PA state ", int(s.PA_State), ". ", d::kWhere));
            ++context.segmentNumber;
            continue;
        }
        const int32_t build = m_counter;
        XptSequence::PublishHandle(m, build);
        if (s.RgiList.empty() || s.BiasList.empty() || s.Exp_Pwrs.empty()) {
            errors.push_back(BuilderMessage("RGI list/Bias List/Exp Power list is empty.", d::kWhere, "130"));
            return;
        }
        ESCSweepRecord& r = XptSequence::AppendBuildRecord(sw, x.Seq_Bld_Seg_Dur, build);
        r.bytes[25299] = 1;
        r.bytes[25300] = s.Get_Addn_XPT_Dbg_Info;
        r.bytes[27511] = s.Enable_Memory_Kernel_Cal;
        r.bytes[25309] = uint8_t(v);
        r.bytes[27118] = s.PA_State;
        r.Set<int32_t>(27119, m_upperBoundChannels[size_t(context.channelIndex)]);
        r.Set<uint16_t>(27123, s.icq[row]);
        r.bytes[25301] = s.Rgi_Delta_SSS.empty() ? 0 : 1;
        if (!sss.empty()) {
            r.bytes[25302] = uint8_t(sss[0]);
            r.bytes[25303] = uint8_t(sss[1]);
            r.bytes[25304] = uint8_t(sss[2]);
        }
        r.Set<int32_t>(25305, 1);
        r.bytes[25310] = 1;
        r.bytes[27380] = 0;
        const bool ulcaLists = ulca && !s.RgiList_ULCA.empty() && !s.BiasList_ULCA.empty() && !s.Exp_Pwrs_ULCA.empty();
        r.Set<uint16_t>(27125, ulcaLists ? s.RgiList_ULCA.back() : s.RgiList.back());
        r.Set<uint16_t>(27127, ulcaLists ? s.BiasList_ULCA.back() : s.BiasList.back());
        r.Set<int16_t>(27253, AptScaled(ulcaLists ? s.Exp_Pwrs_ULCA.back() : s.Exp_Pwrs.back(), 10.0));
        if (box) {
            const int step = int8_t(r.bytes[25304]);
            const int16_t count = int16_t(std::abs((int(r.bytes[25303]) - int(r.bytes[25302])) / step) + 1);
            const double seg = XptSequence::SegmentLengthMs(context.technology);
            for (int j = 0; j < count; ++j)
                sw.testerSteps.push_back(
                    XptSequence::MeasurementStep(context, s.Exp_Pwrs.back() - count + j, 5, j == 0, seg));
        }
        const int32_t exec = context.segmentNumber;
        XptSequence::AppendPollingRecord(sw, x.Poll_Interval, x.Poll_Timeout, 8, build, false);
        XptSequence::AppendExecRecord(sw, x.Seq_Exec_Seg_Dur, exec);
        ESCSweepRecord& pe = XptSequence::AppendPollingRecord(sw, x.Poll_Interval, x.Poll_Timeout, 16, exec, false);
        pe.Set<int32_t>(SweepSlot::kRecExecId, build);
        pe.bytes[SweepSlot::kRecExecParallel] = 0;
        if (box) {
            RZCCommonParams timing = tx.common;
            timing.Meas_Seg_Duration_us = 2000;
            XptSequence::AppendFbrxGainActivity(context, timing, s.PA_State, s.RgiList.back(), s.BiasList.back(),
                                                s.icq[row], AptScaled(s.Exp_Pwrs.back(), 1.0), sw);
        }
        ++context.segmentNumber;
    }
    SaveSweepContext(context);
}
