// FB gain parameters before a sweep: the uBias index and Rx scale of each
// FBRx-gain record, so that the feedback receiver sees the characterized
// power of the record's PA state and RGI at the level of the reference
// calibration.
#include <sstream>

#include "logging/CTimeProfiler.h"
#include "sweep/ESCAptLookups.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/RefCalData.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_ComputeFbGainParam {

constexpr size_t kXptAction = 4275;  // uint8

} // namespace detail_ComputeFbGainParam

void CESCMeasHandler::FB_Gain_Param_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom)
{
    using namespace detail_ComputeFbGainParam;
    using namespace EscRole;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::FB_Gain_Param_Compute", esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const ESCSweepInfo& info = params.sweepInfos[index];
    const unsigned d = params.txDevice & 7u;
    AptRgiPowerTable characterized;
    ESC_LoadAptCharTable(characterized, params.rfMode, params.txDevice, info.groups.Common.Instance);
    RefCalV2Map reference;
    RefCalData::GetInstanceV2().GetV2RecordMap(params.rfMode, params.txDevice, 3, reference);

    const ESCSweepInfo* source = nullptr;
    for (const ESCSweepInfo& candidate : params.sweepInfos)
        if (candidate.groups.Compute.ParamIndex == computeFrom) {
            source = &candidate;
            break;
        }

    for (ESCSweepRecord& r : params.sweeps[index].records) {
        const uint16_t kind = r.U16(EscRec::kSegmentKind);
        const uint16_t type = r.U16(EscRec::kSweepNumber);
        if (r.U8(kTesterMeasured) != 1 || (kind != 4 && type != 109))
            continue;
        int32_t pa = r.U8(PaState(d));
        const int32_t rgi = r.U8(Rgi(d));
        if (type == 106 || type == 108 || (type == 109 && kind == 4)) {
            // Apply-DPD records run on the source sweep's XPT PA state.
            if (source == nullptr || source->PinCalPaStateList.empty() || source->PinCalXptActionList.empty()) {
                std::ostringstream text;
                text << "FB Gain parameters: sweep " << computeFrom
                     << " gives no XPT PA state and action for the Apply DPD records of sweep " << index << ".";
                Fail(text.str());
            }
            r.Set<uint8_t>(kXptAction, uint8_t(source->PinCalXptActionList.front()));
            pa = int32_t(source->PinCalPaStateList.front());
        }
        const auto byPa = characterized.find(pa);
        const auto entry = byPa == characterized.end() ? std::map<int32_t, double>::const_iterator{}
                                                       : byPa->second.find(rgi);
        if (byPa == characterized.end() || entry == byPa->second.end()) {
            std::ostringstream text;
            text << "Char power corresponding to rgi " << rgi << " not found in char data";
            Fail(text.str());
        }
        RefCalV2Record ref;
        const auto found = reference.find({info.Channel, pa});
        if (found != reference.end())
            ref = found->second;
        ESCPowerStepSplit split;
        ESC_SplitPowerDeltaIn6dBSteps(int16_t(ref.UBias), ref.RxScale, ref.Power, entry->second, split);
        r.Set<uint8_t>(EscRec::TxMeasEntry(d) + 8, uint8_t(split.Index));
        r.Set<uint16_t>(EscRec::TxMeasEntry(d) + 9, uint16_t(split.Value));
    }
}
