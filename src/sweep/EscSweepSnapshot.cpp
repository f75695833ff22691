#include "sweep/EscSweepSnapshot.h"

#include <algorithm>
#include <string>

#include "base/CApplicationException.h"
#include "sweep/CESCParams.h"
#include "sweep/ESCRecordSetters.h"

void ESC_RestoreSweepForRadio(CESCParams& params, ESCSweepSnapshot snapshot)
{
    const size_t i = snapshot.SweepIndex;
    if (i >= params.sweeps.size() || i >= params.sweepInfos.size())
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "ESC_RestoreSweepForRadio: no sweep " + std::to_string(i) + " to restore.", "", -1,
                                    "");
    ESCSweepInfo& info = params.sweepInfos[i];
    sweep& entry = params.sweeps[i];
    info.groups.Common.RfMode = snapshot.RfMode;
    info.Channel = snapshot.RefChannel;
    params.paramBlock.run.NV_Mode = static_cast<uint8_t>(snapshot.NvMode);
    params.paramBlock.run.Dual_Carr_NV_Mode = static_cast<uint8_t>(snapshot.DualCarrNvMode);
    params.paramBlock.rfMode = snapshot.RfMode & 0xFF;
    params.paramBlock.band = snapshot.Band;
    params.paramBlock.technology = snapshot.Technology;
    params.technology = snapshot.Technology;

    entry.records.clear();
    const uint32_t tech = params.paramBlock.run.Use_Consolidated_Rx_NV != 0 ? uint32_t(snapshot.Technology)
                                                                      : ESC_MapRecordTech(uint32_t(snapshot.Technology));
    auto& saved = snapshot.Records;
    const auto ofTech = std::find_if(saved.begin(), saved.end(),
                                     [&](const ESCSweepRecord& r) { return r.U8(EscRec::kTechnology) == tech; });
    const uint32_t techAndBand = (uint32_t(snapshot.Band) << 16) | (tech & 0xFFFFu);
    const auto start = ESC_FindRecordByRadio(ofTech, saved.end(), techAndBand, snapshot.GroupKey);
    const auto end = ESC_FindRecordRadioChange(start, saved.end(), techAndBand, snapshot.GroupKey);
    entry.records.insert(entry.records.end(), std::make_move_iterator(start), std::make_move_iterator(end));

    info.groups.RxFComp = std::move(snapshot.RxFComp);
    entry.sweepNumber = snapshot.SweepType;
    info.groups.Devices = snapshot.Devices;
}
