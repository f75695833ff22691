#include "sweep/CSequenceBuilderXPTFcomp.h"

#include <string>

#include "repository/IGlobalRepository.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/XptSequenceRecords.h"

void CSequenceBuilderXPTFcomp::AppendSquenceActivities(SweepContext& c, ESCSweepParams& params, sweep& sw,
                                                       ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    if (c.segmentKind != 1 || c.paths[0].deviceId == -1)
        return;
    static const RZCTxSweepParams none;
    const RZCTxSweepParams& tx = params.currentTx != nullptr ? *params.currentTx : none;
    if (c.channelIndex < 0 || size_t(c.channelIndex) >= tx.common.Channel_List.size()) {
        errors.push_back(BuilderMessage("Invalid Channel Index: ", c.channelIndex, " passed.",
                                        "CSequenceBuilderXPTFcomp::AppendSquenceActivities", "39"));
        return;
    }
    const TesterStepRecord blank = BlankTesterStep();
    const RZCXptCalParams& xpt = tx.xptCal;
    IGlobalRepository* repo = GetGlobalRepository();
    for (size_t m = 0; m < xpt.XPT_Mode_List.size(); ++m) {
        const std::string key = XptSequence::HandleKey(m);
        const int32_t handle = repo != nullptr && repo->HasKey(key) ? int32_t(repo->GetInt(key)) : -1;
        const std::vector<XptStateParams>& states = xpt.XPT_Mode_List[m] == 1 ? xpt.EPT_Params : xpt.ET_Params;
        for (const XptStateParams& s : states) {
            if (s.Fcomp_meas_pwr_index_list.empty())
                continue;
            ESCSweepRecord& r = sw.AppendResetRecord();
            SetRecordExecSlot(r, xpt.Fcomp_Exec_Seg_Dur, 7, handle);
            r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
            r.bytes[58097] = tx.txOptions.Enable_Offset_Calibration;
            sw.testerSteps.push_back(blank);
        }
    }
}
