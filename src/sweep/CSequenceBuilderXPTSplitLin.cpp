#include "sweep/CSequenceBuilderXPTSplitLin.h"


#include "sweep/AptBlockWriter.h"
#include "sweep/BuilderMessage.h"
#include "sweep/XptSequenceRecords.h"

namespace detail_CSequenceBuilderXPTSplitLin {

constexpr const char* kWhere = "CSequenceBuilderXPTSplitLin::AppendSquenceActivities";
constexpr size_t kMaxPowers = 6;      // measurement and calculation powers, Vmin values
constexpr size_t kMaxFcomp = 70;      // frequency-compensation power indexes before 27509
constexpr size_t kTableSize = 128;

bool HasTable(const XptStateParams& s, size_t row)
{
    return !s.detroughTable.empty() && row < s.detroughTable.size() && !s.detroughTable[row].empty();
}

// What the record cannot carry for this state, or empty.
std::string Refusal(const XptStateParams& s, uint16_t v, size_t row, const SweepContext& c,
                    const std::vector<int32_t>& upper)
{
    if (c.channelIndex < 0 || size_t(c.channelIndex) >= upper.size())
        return BuilderMessage("Invalid Channel Index: ", c.channelIndex, " passed.");
    if (row >= s.compressionPoint.size() || row >= s.mlineFitType.size() || row >= s.maxPaSupply.size() ||
        (v == 2 && row >= s.vminList.size()))
        return BuilderMessage("No PA parameters for bandwidth row ", row, ".");
    const size_t nMeas = s.Meas_Pwr_List.size();
    if (nMeas > kMaxPowers || s.Calc_Pwr_List.size() > kMaxPowers)
        return BuilderMessage("Meas_Pwr_List or Calc_Pwr_List longer than ", kMaxPowers, ".");
    if (v == 2 && s.vminList[row].size() < nMeas)
        return BuilderMessage("Fewer Vmin values than measurement powers for bandwidth row ", row, ".");
    if (s.Fcomp_meas_pwr_index_list.size() > kMaxFcomp)
        return BuilderMessage("Fcomp_meas_pwr_index_list longer than ", kMaxFcomp, ".");
    if (v == 2 && HasTable(s, row)) {
        if (s.PreScale == 1 && s.detroughTable[row].size() < kTableSize)
            return BuilderMessage("Detrough table of ", s.detroughTable[row].size(), " entries; ", kTableSize, " needed.");
        if (s.PreScale != 1 && s.numDetroughTables >= nMeas) {
            if (row >= s.detroughTables.size() || s.detroughTables[row].size() < nMeas)
                return BuilderMessage("Fewer detrough tables than measurement powers for bandwidth row ", row, ".");
            for (size_t j = 0; j < nMeas; ++j)
                if (s.detroughTables[row][j].size() < kTableSize)
                    return BuilderMessage("Detrough table of ", s.detroughTables[row][j].size(), " entries; ",
                                          kTableSize, " needed.");
        }
    }
    return {};
}

} // namespace detail_CSequenceBuilderXPTSplitLin

void CSequenceBuilderXPTSplitLin::ValidateAndLoadParams(const ESCSweepParams& params, std::vector<std::string>& errors)
{
    const RZCTxSweepParams& tx = *params.currentTx;
    XptSequence::LoadUpperBoundChannels(tx, m_upperBoundChannels, errors);
    if (!tx.xptCal.DPD_Const_Start_RB.empty() && tx.xptCal.DPD_Const_Start_RB.size() != tx.bwList.size())
        errors.push_back("Parameter Error. Expected Arbitrary RB configuration to be equal to number of BW list in RF "
                         "Cal parameter file.");
}

void CSequenceBuilderXPTSplitLin::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                          ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    namespace d = detail_CSequenceBuilderXPTSplitLin;
    if (context.segmentKind != 7)
        return;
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
    const double seg = XptSequence::SegmentLengthMs(context.technology);
    const int32_t index = context.extra[XptSequence::kStateIndexSlot];
    for (size_t m = 0; m < x.XPT_Mode_List.size(); ++m) {
        const uint16_t v = x.XPT_Mode_List[m];
        const XptStateParams& s = XptSequence::StateAt(x, v, index, d::kWhere);
        const std::string refused = d::Refusal(s, v, row, context, m_upperBoundChannels);
        if (!refused.empty()) {
            errors.push_back(BuilderMessage(refused, " Nothing built for PA state ", int(s.PA_State), ". ", d::kWhere));
            ++context.segmentNumber;
            continue;
        }
        const int32_t id = context.segmentNumber;
        ESCSweepRecord r;
        ESC_ResetSweepRecord(&r);
        XptSequence::PublishHandle(m, id);
        r.bytes[25299] = 12;
        r.bytes[25300] = s.Get_Addn_XPT_Dbg_Info;
        r.bytes[27511] = 0;
        r.bytes[25309] = uint8_t(v);
        r.bytes[27118] = s.PA_State;
        r.Set<int32_t>(27119, m_upperBoundChannels[size_t(context.channelIndex)]);
        r.bytes[25301] = 0;
        const size_t nMeas = s.Meas_Pwr_List.size();
        if (v == 2 && d::HasTable(s, row)) {
            if (s.PreScale == 1) {
                for (size_t k = 0; k < d::kTableSize; ++k)
                    r.Set<uint16_t>(25311 + 2 * k, s.detroughTable[row][k]);
                r.bytes[25567] = 1;
            } else {
                if (s.numDetroughTables < nMeas) {
                    errors.push_back(BuilderMessage("Num of Detrough Tables : ", int(s.numDetroughTables),
                                                    " has to be equal of greater than num of target measure powers :",
                                                    nMeas, d::kWhere));
                    return;
                }
                r.bytes[25568] = uint8_t(nMeas);
                for (size_t j = 0; j < nMeas; ++j)
                    for (size_t k = 0; k < d::kTableSize; ++k)
                        r.Set<uint16_t>(25569 + 256 * j + 2 * k, s.detroughTables[row][j][k]);
            }
        }
        r.Set<uint16_t>(27317, 0);
        r.Set<uint16_t>(27319, s.compressionPoint[row]);
        r.bytes[27321] = s.mlineFitType[row];
        r.Set<uint16_t>(27322, s.maxPaSupply[row]);
        if (v == 2)
            for (size_t j = 0; j < nMeas; ++j)
                r.Set<uint16_t>(27324 + 2 * j, s.vminList[row][j]);
        r.bytes[27336] = uint8_t(nMeas);
        r.bytes[27337] = uint8_t(s.Calc_Pwr_List.size());
        for (size_t j = 0; j < nMeas; ++j)
            r.Set<int16_t>(27338 + 2 * j, AptScaled(s.Meas_Pwr_List[j], 100.0));
        for (size_t j = 0; j < s.Calc_Pwr_List.size(); ++j)
            r.Set<int16_t>(27350 + 2 * j, AptScaled(s.Calc_Pwr_List[j], 100.0));
        r.Set<int32_t>(27362, -1);
        const size_t fcomp = tx.txOptions.Enable_XPT_FComp != 0 ? s.Fcomp_meas_pwr_index_list.size() : 0;
        r.bytes[27366] = uint8_t(fcomp);
        if (fcomp != 0) {
            r.bytes[27367] = uint8_t(tx.common.Channel_List.size());
            for (size_t j = 0; j < fcomp; ++j)
                r.Set<uint16_t>(27368 + 2 * j, uint16_t(AptScaled(s.Fcomp_meas_pwr_index_list[j], 1.0)));
        }
        r.Set<uint16_t>(27509, XptSequence::OverrideDuration(tx.common.Tx_Override_Seg_Duration_us));
        if (row < x.DPD_Const_Total_RB.size() && x.DPD_Const_Total_RB[row] > 0) {
            r.bytes[28799] = 0;
            r.Set<uint16_t>(28800, x.DPD_Const_Total_RB[row]);
            r.Set<uint16_t>(28802, row < x.DPD_Const_Start_RB.size() ? x.DPD_Const_Start_RB[row] : uint16_t(0));
        }
        if (box) {
            std::vector<TesterStepRecord> held;
            for (size_t j = 0; j < nMeas; ++j) {
                TesterStepRecord t = XptSequence::MeasurementStep(context, s.Meas_Pwr_List[j], 6, j == 0, seg);
                sw.testerSteps.push_back(t);
                t.stepKind = 7;
                held.push_back(t);
            }
            sw.testerSteps.insert(sw.testerSteps.end(), held.begin(), held.end());
        }
        ESCSweepRecord& b = XptSequence::AppendBuildRecord(sw, x.Seq_Bld_Seg_Dur, id);
        std::copy(r.bytes.begin() + EscRec::kXptArea, r.bytes.begin() + SweepSlot::kRecBuildParallel,
                  b.bytes.begin() + EscRec::kXptArea);
        sw.testerSteps.push_back(BlankTesterStep());
        XptSequence::AppendPollingRecord(sw, x.Poll_Interval, x.Poll_Timeout, 8, id, false);
        sw.testerSteps.push_back(BlankTesterStep());
        XptSequence::AppendExecRecord(sw, x.Seq_Exec_Seg_Dur, id);
        sw.testerSteps.push_back(BlankTesterStep());
        XptSequence::AppendPollingRecord(sw, x.Poll_Interval, x.Poll_Timeout, 16, id, false);
        sw.testerSteps.push_back(BlankTesterStep());
        ++context.segmentNumber;
    }
    SaveSweepContext(context);
}
