#include "sweep/CSequenceBuilderXPTSTG0.h"

#include "sweep/AptBlockWriter.h"
#include "sweep/BuilderMessage.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "sweep/XptSequenceRecords.h"

namespace detail_CSequenceBuilderXPTSTG0 {
constexpr const char* kWhere = "CSequenceBuilderXPTSTG0::AppendSquenceActivities";
constexpr size_t kChunk = 32;
} // namespace detail_CSequenceBuilderXPTSTG0

void CSequenceBuilderXPTSTG0::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                      ESCSweepInfo& info, std::vector<std::string>& errors)
{
    namespace d = detail_CSequenceBuilderXPTSTG0;
    const RZCTxSweepParams* txp = XptSequence::TxParamsOrError(params, d::kWhere, errors);
    if (txp == nullptr)
        return;
    const RZCTxSweepParams& tx = *txp;
    const RZCXptCalParams& x = tx.xptCal;
    if (!XptSequence::CheckModeCount(x, d::kWhere, errors))
        return;
    const size_t row = XptSequence::RecordRow(context);
    const bool box = tx.common.En_Box_Meas == 1;
    const double seg = XptSequence::SegmentLengthMs(context.technology);
    CSequenceBuilderDataExchange dataExchange;
    for (size_t m = 0; m < x.XPT_Mode_List.size(); ++m) {
        const uint16_t v = x.XPT_Mode_List[m];
        const std::vector<XptStateParams>& states = XptSequence::StatesOf(x, v);
        for (size_t si = 0; si < states.size(); ++si) {
            const XptStateParams& s = states[si];
            const size_t nR = s.RgiList.size(), nB = s.BiasList.size(), nI = s.IqOffsetList.size();
            const size_t points = nR * nB * nI;
            if (points == 0)
                continue;
            if (row >= s.icq.size()) {
                errors.push_back(BuilderMessage("XPT state of PA state ", int(s.PA_State),
                                                " has no ICQ for bandwidth row ", row, ". Nothing built for it. ",
                                                d::kWhere));
                continue;
            }
            const size_t chunks = (points + d::kChunk - 1) / d::kChunk;
            for (size_t c = 0; c < chunks; ++c) {
                size_t n = chunks == 1 ? points : d::kChunk;
                if (c + 1 == chunks && points % d::kChunk != 0)
                    n = points % d::kChunk;
                const int32_t id = m_counter;
                ESCSweepRecord& r = XptSequence::AppendBuildRecord(sw, x.Seq_Bld_Seg_Dur, id);
                XptSequence::PublishHandle(m, id);
                r.bytes[25299] = s.XPT_Seq_Action;
                r.bytes[25300] = s.Get_Addn_XPT_Dbg_Info;
                r.bytes[25310] = s.Exp_Pwrs.empty() ? 0 : 1;
                r.Set<uint16_t>(27509, XptSequence::OverrideDuration(tx.common.Tx_Override_Seg_Duration_us));
                r.bytes[27511] = s.Enable_Memory_Kernel_Cal;
                r.bytes[27512] = 7;
                r.bytes[27513] = uint8_t(v);
                r.bytes[27514] = s.PA_State;
                r.bytes[27515] = uint8_t(n);
                r.Set<uint16_t>(27516, s.icq[row]);
                for (size_t k = 0; k < n; ++k) {
                    // The IQ offset changes fastest, the bias slowest.
                    const size_t i = d::kChunk * c + k;
                    const size_t biasIndex = (i / (nI * nR)) % nB;
                    r.Set<uint16_t>(27518 + 2 * k, s.RgiList[(i / nI) % nR]);
                    r.Set<uint16_t>(27646 + 2 * k, s.BiasList[biasIndex]);
                    r.Set<uint16_t>(27774 + 2 * k, s.IqOffsetList[i % nI]);
                    if (biasIndex < s.Exp_Pwrs.size())
                        r.Set<int16_t>(28414 + 2 * k, AptScaled(s.Exp_Pwrs[biasIndex], 10.0));
                }
                if (box)
                    for (size_t k = 0; k < n; ++k) {
                        const int expected = r.Get<int16_t>(28414 + 2 * k) / 10 + 5;
                        sw.testerSteps.push_back(XptSequence::MeasurementStep(context, expected, 4, k == 0, seg));
                    }
                XptSequence::AppendPollingRecord(sw, x.Poll_Interval, x.Poll_Timeout, 8, id, false);
                XptSequence::AppendExecRecord(sw, x.Seq_Exec_Seg_Dur, id);
                ESCSweepRecord& pe = XptSequence::AppendPollingRecord(sw, x.Poll_Interval, x.Poll_Timeout, 16, id, false);
                // Keeps the record from counting as free to the FBRx gain builder.
                pe.Set<int32_t>(SweepSlot::kRecExecId, id);
                pe.bytes[SweepSlot::kRecExecParallel] = 0;
                if (box)
                    XptSequence::AppendFbrxGainActivity(context, tx.common, s.PA_State, s.RgiList.front(),
                                                        s.BiasList.front(), s.icq[row],
                                                        s.Exp_Pwrs.empty() ? int16_t(0) : AptScaled(s.Exp_Pwrs.front(), 1.0),
                                                        sw);
                if (!(c + 1 == chunks && si + 1 == states.size())) {
                    context.segmentKind = 8;
                    dataExchange.AppendSquenceActivities(context, params, sw, info, errors);
                    context.segmentKind = 7;
                }
            }
        }
        ++context.segmentNumber;
    }
    SaveSweepContext(context);
}
