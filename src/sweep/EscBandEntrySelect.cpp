#include "sweep/EscBandEntrySelect.h"

#include <string>
#include <utility>

#include "base/CApplicationException.h"
#include "sweep/ESCRecordSetters.h"

void ESC_SelectBandEntry(CESCParams& params, ESCBandEntry entry, std::vector<ESCSweepRecord> records, uint16_t index)
{
    if (index >= params.sweeps.size() || index >= params.sweepInfos.size())
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "ESC_SelectBandEntry: sweep " + std::to_string(index) + " does not exist", "", -1,
                                    "");
    const uint8_t technology = ESC_MapRecordTech(static_cast<uint32_t>(entry.Technology));
    std::vector<ESCSweepRecord> selected;
    for (ESCSweepRecord& record : records)
        if (record.Get<uint8_t>(EscRec::kTechnology) == technology && record.Get<uint16_t>(EscRec::kBand) == entry.Band)
            selected.push_back(std::move(record));
    sweep& target = params.sweeps[index];
    target.records = std::move(selected);
    target.sweepNumber = entry.SweepType;
    ESCSweepInfo& info = params.sweepInfos[index];
    info.groups.Common.RfMode = entry.RfMode;
    info.groups.Common.NvMode = entry.NvMode;
    info.groups.Common.Band = entry.Band;
    info.groups.Common.Technology = entry.Technology;
    info.groups.Common.Instance = entry.Instance;
    info.groups.RefCal.SegmentLengthList = entry.SegmentLengths;
    params.rfMode = static_cast<uint8_t>(entry.RfMode);
    params.paramBlock.band = entry.Band;
    params.paramBlock.run.NV_Mode = static_cast<uint8_t>(entry.NvMode);
}
