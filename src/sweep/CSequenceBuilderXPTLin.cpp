#include "sweep/CSequenceBuilderXPTLin.h"

#include "repository/IGlobalRepository.h"
#include "sweep/AptBlockWriter.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "sweep/TxLinParamLoader.h"
#include "sweep/XptSequenceRecords.h"

namespace detail_CSequenceBuilderXPTLin {

const char* const kWhere = "CSequenceBuilderXPTLin::AppendSquenceActivities";

void PutTable(ESCSweepRecord& r, size_t offset, const std::vector<uint16_t>& table)
{
    for (size_t i = 0; i < table.size() && i < CSequenceBuilderXPTLin::kTableValues; ++i)
        r.Set<uint16_t>(offset + 2 * i, table[i]);
}

void Poll(ESCSweepRecord& r, uint16_t sweepNumber, const RZCXptCalParams& x, uint32_t condition, bool onBuild,
          int32_t id)
{
    using namespace SweepSlot;
    r.Set<uint16_t>(kRecSweepNumber, sweepNumber);
    r.Set<uint16_t>(kRecDuration, x.Poll_Interval);
    r.Set<uint32_t>(kRecPolling, kHeader);
    r.Set<uint32_t>(kRecPolling + 4, x.Poll_Timeout);
    r.Set<uint32_t>(kRecPolling + 8, condition);
    r.Set<uint32_t>(kRecPolling + 12, 0);
    r.Set<uint32_t>(kRecPolling + (onBuild ? 16 : 24), 7);
    r.Set<int32_t>(kRecPolling + (onBuild ? 20 : 28), id);
}

} // namespace detail_CSequenceBuilderXPTLin

void CSequenceBuilderXPTLin::ValidateAndLoadParams(const SweepContext& c, const ESCSweepParams& params,
                                                   std::vector<std::string>& errors)
{
    const RZCTxSweepParams& tx = TxLinParamLoader::TxParamsOf(params);
    TxLinParamLoader::ParseUnsigned(tx.txLin.Upper_Bound_Channel, m_upperBoundChannels);
    if (tx.common.Channel_List.size() != m_upperBoundChannels.size())
        errors.emplace_back("Parameter Error. Expected upper bound channel list to be equal to number of channels "
                            "list in RF Cal parameter file.");
    TxLinParamLoader::CheckChannelPlan(c, tx.common.Channel_List, m_upperBoundChannels, errors);
    if (!tx.xptCal.DPD_Const_Start_RB.empty() && tx.xptCal.DPD_Const_Start_RB.size() != tx.bwList.size())
        errors.emplace_back("Parameter Error. Expected Arbitrary RB configuration to be equal to number of BW list in "
                            "RF Cal parameter file.");
}

bool CSequenceBuilderXPTLin::FillBuildRecord(const SweepContext& c, const RZCTxSweepParams& tx,
                                             const XptStateParams& s, uint16_t mode, ESCSweepRecord& r,
                                             std::vector<std::string>& errors) const
{
    using namespace SweepSlot;
    using detail_CSequenceBuilderXPTLin::kWhere;
    const RZCXptCalParams& x = tx.xptCal;
    const bool ulca = c.bandwidthList.size() == 2;
    const bool et = mode != 1;
    const std::vector<uint16_t>& rgis = ulca && !s.RgiList_ULCA.empty() ? s.RgiList_ULCA : s.RgiList;
    const std::vector<uint16_t>& biases = ulca && !s.BiasList_ULCA.empty() ? s.BiasList_ULCA : s.BiasList;
    const std::vector<double>& powers = ulca && !s.Exp_Pwrs_ULCA.empty() ? s.Exp_Pwrs_ULCA : s.Exp_Pwrs;
    const std::vector<uint16_t>& sss = ulca && !s.Rgi_Delta_SSS_ULCA.empty() ? s.Rgi_Delta_SSS_ULCA : s.Rgi_Delta_SSS;
    const size_t row = size_t(c.bandwidthIndex);
    // What the record's XPT area cannot hold, or a row the agent did not
    // fill, is reported instead of being written past its fields.
    std::string problem;
    if (c.bandwidthIndex < 0 || row >= s.icq.size() || row >= s.compressionPoint.size() ||
        row >= s.mlineFitType.size() || row >= s.maxPaSupply.size())
        problem = BuilderMessage("no values for bandwidth index ", c.bandwidthIndex);
    else if (rgis.size() > kMaxRgis || biases.size() > kMaxRgis || powers.size() > kMaxRgis)
        problem = BuilderMessage("more than ", kMaxRgis, " RGIs, biases or expected powers");
    else if (s.Meas_Pwr_List.size() > kMaxPowers || s.Calc_Pwr_List.size() > kMaxPowers ||
             s.Fcomp_meas_pwr_index_list.size() > kMaxPowers)
        problem = BuilderMessage("more than ", kMaxPowers, " measured, calculated or frequency-compensation powers");
    else if (c.channelIndex < 0 || size_t(c.channelIndex) >= m_upperBoundChannels.size())
        problem = BuilderMessage("no upper-bound channel for channel index ", c.channelIndex);
    if (!problem.empty()) {
        errors.push_back(BuilderMessage("XPT state of PA state ", int(s.PA_State), ": ", problem, ".", kWhere));
        return false;
    }
    r.Set<uint16_t>(kRecDuration, x.Seq_Bld_Seg_Dur);
    r.Set<uint32_t>(kRecBuildHeader, kHeader);
    r.Set<uint16_t>(kRecBuildCode, 7);
    r.Set<int32_t>(kRecBuildId, c.segmentNumber);
    r.bytes[25299] = s.XPT_Seq_Action;
    r.bytes[25300] = s.Get_Addn_XPT_Dbg_Info;
    r.bytes[25301] = s.Rgi_Delta_SSS.empty() ? 0 : 1;
    if (!s.Rgi_Delta_SSS.empty())
        for (size_t i = 0; i < 3 && i < sss.size(); ++i)
            r.bytes[25302 + i] = uint8_t(sss[i]);
    r.Set<uint32_t>(25305, uint32_t(rgis.size()));
    r.bytes[25309] = uint8_t(mode);
    r.bytes[25310] = s.Exp_Pwrs.empty() ? 0 : 1;
    if (et && s.PreScale == 1) {
        static const std::vector<uint16_t> kNoTable;
        detail_CSequenceBuilderXPTLin::PutTable(r, 25311, row < s.detroughTable.size() ? s.detroughTable[row] : kNoTable);
        r.bytes[25567] = 1;
    } else if (et) {
        const size_t n = s.Meas_Pwr_List.size();
        r.bytes[25568] = uint8_t(n);
        if (row < s.detroughTables.size())
            for (size_t j = 0; j < n && j < s.detroughTables[row].size(); ++j)
                detail_CSequenceBuilderXPTLin::PutTable(r, 25569 + 256 * j, s.detroughTables[row][j]);
    }
    r.bytes[27118] = s.PA_State;
    r.Set<uint32_t>(27119, m_upperBoundChannels[size_t(c.channelIndex)]);
    r.Set<uint16_t>(27123, s.icq[row]);
    for (size_t k = 0; k < rgis.size(); ++k)
        r.Set<uint16_t>(27125 + 4 * k, rgis[k]);
    for (size_t k = 0; k < biases.size(); ++k)
        r.Set<uint16_t>(27127 + 4 * k, biases[k]);
    for (size_t k = 0; k < powers.size(); ++k)
        r.Set<int16_t>(27253 + 2 * k, AptX10(powers[k]));
    r.Set<uint16_t>(27317, 0);
    r.Set<uint16_t>(27319, s.compressionPoint[row]);
    r.bytes[27321] = s.mlineFitType[row];
    r.Set<uint16_t>(27322, s.maxPaSupply[row]);
    if (et && row < s.vminList.size())
        for (size_t j = 0; j < s.Meas_Pwr_List.size() && j < s.vminList[row].size(); ++j)
            r.Set<uint16_t>(27324 + 2 * j, s.vminList[row][j]);
    r.bytes[27336] = uint8_t(s.Meas_Pwr_List.size());
    r.bytes[27337] = uint8_t(s.Calc_Pwr_List.size());
    for (size_t j = 0; j < s.Meas_Pwr_List.size(); ++j)
        r.Set<int16_t>(27338 + 2 * j, AptScaled(s.Meas_Pwr_List[j], 100.0));
    for (size_t j = 0; j < s.Calc_Pwr_List.size(); ++j)
        r.Set<int16_t>(27350 + 2 * j, AptScaled(s.Calc_Pwr_List[j], 100.0));
    r.Set<int32_t>(27362, -1);
    if (tx.txOptions.Enable_XPT_FComp != 0) {
        r.bytes[27366] = uint8_t(s.Fcomp_meas_pwr_index_list.size());
        r.bytes[27367] = uint8_t(tx.common.Channel_List.size());
        for (size_t j = 0; j < s.Fcomp_meas_pwr_index_list.size(); ++j)
            r.Set<uint16_t>(27368 + 2 * j, uint16_t(int32_t(s.Fcomp_meas_pwr_index_list[j])));
    }
    r.bytes[27380] = 0;
    r.Set<uint16_t>(27509, tx.common.Tx_Override_Seg_Duration_us != 0 ? uint16_t(tx.common.Tx_Override_Seg_Duration_us)
                                                                       : uint16_t(0xFFFF));
    r.bytes[27511] = s.Enable_Memory_Kernel_Cal;
    r.bytes[28798] = tx.common.Expected_Power_Option;
    if (row < x.DPD_Const_Total_RB.size() && x.DPD_Const_Total_RB[row] > 0) {
        r.bytes[28799] = 0;
        r.Set<uint16_t>(28800, x.DPD_Const_Total_RB[row]);
        if (row < x.DPD_Const_Start_RB.size())
            r.Set<uint16_t>(28802, x.DPD_Const_Start_RB[row]);
    }
    r.bytes[kRecBuildParallel] = 0;
    r.bytes[kRecInUse] = 1;
    return true;
}

void CSequenceBuilderXPTLin::AppendSquenceActivities(SweepContext& c, ESCSweepParams& params, sweep& sw,
                                                     ESCSweepInfo& info, std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    using detail_CSequenceBuilderXPTLin::kWhere;
    const RZCTxSweepParams& tx = TxLinParamLoader::TxParamsOf(params);
    const RZCXptCalParams& x = tx.xptCal;
    if (c.segmentKind != 1 && c.segmentKind != 7)
        return;
    if (!x.XPT_Mode_List.empty() && x.XPT_Mode_List.front() == 1 && c.bandwidthList.size() > 1 &&
        x.Ept_40M_Enable == 0)
        return;
    if (c.paths[0].deviceId == -1)
        return;
    if (c.channelIndex < 0 || size_t(c.channelIndex) >= tx.common.Channel_List.size()) {
        errors.push_back(BuilderMessage("Invalid Channel Index: ", c.channelIndex, " passed.", kWhere, "128"));
        return;
    }
    c.AdvanceSegmentNumber();
    const TesterStepRecord blank = BlankTesterStep();
    if (x.XPT_Mode_List.size() > 2) {
        errors.push_back(BuilderMessage("Too many XPT state :", x.XPT_Mode_List.size(), "in ", kWhere));
        return;
    }
    ValidateAndLoadParams(c, params, errors);
    if (!errors.empty())
        return;
    IGlobalRepository* repo = GetGlobalRepository();
    CSequenceBuilderDataExchange dataExchange;
    for (size_t m = 0; m < x.XPT_Mode_List.size(); ++m) {
        const uint16_t mode = x.XPT_Mode_List[m];
        const std::vector<XptStateParams>& states = mode == 1 ? x.EPT_Params : x.ET_Params;
        for (size_t si = 0; si < states.size(); ++si) {
            const XptStateParams& s = states[si];
            const size_t row = size_t(c.bandwidthIndex);
            if (mode != 1 && s.PreScale != 1 && c.bandwidthIndex >= 0 && row < s.detroughTables.size() &&
                !s.detroughTables[row].empty() && s.numDetroughTables < s.Meas_Pwr_List.size()) {
                errors.push_back(BuilderMessage("Num of Detrough Tables : ", int(s.numDetroughTables),
                                                " has to be equal of greater than num of target measure powers :",
                                                s.Meas_Pwr_List.size(), kWhere));
                return;
            }
            ESCSweepRecord build;
            ESC_ResetSweepRecord(&build);
            build.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
            if (!FillBuildRecord(c, tx, s, mode, build, errors))
                continue;
            const int32_t buildId = build.Get<int32_t>(kRecBuildId);
            sw.records.push_back(build);
            sw.testerSteps.push_back(blank);
            if (repo != nullptr)
                repo->SetInt(XptSequence::HandleKey(m), buildId, 3);

            detail_CSequenceBuilderXPTLin::Poll(sw.AppendResetRecord(), sw.sweepNumber, x, 8, true, buildId);
            sw.testerSteps.push_back(blank);

            ESCSweepRecord& exec = sw.AppendResetRecord();
            SetRecordExecSlot(exec, x.Seq_Exec_Seg_Dur, 7, c.segmentNumber);
            exec.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
            sw.testerSteps.push_back(blank);

            detail_CSequenceBuilderXPTLin::Poll(sw.AppendResetRecord(), sw.sweepNumber, x, 16, false,
                                                c.segmentNumber);
            sw.testerSteps.push_back(blank);

            if (si + 1 < states.size()) {
                c.segmentKind = 8;
                dataExchange.AppendSquenceActivities(c, params, sw, info, errors);
                c.segmentKind = 7;
            }
            c.segmentNumber += 1;
        }
    }
    SaveSweepContext(c);
}
