#include "sweep/PathSettingsBlock.h"

#include <string>

#include "base/CApplicationException.h"
#include "keys/rfpath/BandPathRecord.h"
#include "sweep/RFConfigQuickAccess.h"

namespace detail_PathSettingsBlock {

bool StoredMatches(const RZCPathKey& stored, const RZCPathKey& key)
{
    auto field = [](uint16_t s, uint16_t k) { return s == k || s == 0xFFFF; };
    return (stored.signalPath == key.signalPath || stored.signalPath == 0xFFFF) &&
           field(stored.rfmDevice, key.rfmDevice) && field(stored.antennaPath, key.antennaPath) &&
           field(stored.pllId, key.pllId) && field(stored.extra1, key.extra1) && field(stored.extra2, key.extra2);
}

RZCPathKey RecordKey(const BandPathRecord& record)
{
    RZCPathKey key;
    key.signalPath = 0xFFFF;
    RFConfigQuickAccess_GetIndexedItem(record, "Signal Path", &key.signalPath);
    RFConfigQuickAccess_GetIndexedItem(record, "RFM Device", &key.rfmDevice);
    RFConfigQuickAccess_GetIndexedItem(record, "Antenna Path", &key.antennaPath);
    return key;
}

} // namespace detail_PathSettingsBlock

RZCRxGainParams& PathSettingsBlock_EnsureEntry(RZCSweepParamBlock& block, const RZCPathKey& key)
{
    RZCRxGainParams source = block.rxGainResolved;
    for (const auto& [stored, settings] : block.rxGainByPath)
        if (detail_PathSettingsBlock::StoredMatches(stored, key)) {
            source = settings;
            break;
        }
    RZCRxGainParams& entry = block.rxGainByPath[key];
    entry = std::move(source);
    return entry;
}

void PathSettingsBlock_AddRFConfigPaths(RZCSweepParamBlock& block, int32_t technology, int32_t band, uint8_t subBand,
                                        const std::vector<int32_t>& indices, const std::vector<int32_t>& defaultList)
{
    if (block.rxGainResolved.Channel_List.empty())
        block.rxGainResolved.Channel_List = defaultList;
    for (int32_t index : indices) {
        const BandPathRecord* record = RFConfigPathRecord(technology, band, subBand, index);
        if (record == nullptr)
            throw CApplicationException("GENERAL_PARAMETER_NOT_FOUND",
                                        "No RF path record " + std::to_string(index) + " for technology " +
                                            std::to_string(technology) + " band " + std::to_string(band) + ".");
        PathSettingsBlock_EnsureEntry(block, detail_PathSettingsBlock::RecordKey(*record));
        if (record->associatedRxIndex >= 0) {
            const BandPathRecord* associated =
                RFConfigPathRecord(technology, band, subBand, record->associatedRxIndex);
            if (associated != nullptr)
                PathSettingsBlock_EnsureEntry(block, detail_PathSettingsBlock::RecordKey(*associated));
        }
    }
}

void RZCSweepParamBlock_AddRFConfigPaths(RZCSweepParamBlock& block, int32_t technology, int32_t band,
                                         uint8_t subBand, const std::vector<int32_t>& indices)
{
    const std::vector<int32_t> defaults = block.common.Channel_List;
    PathSettingsBlock_AddRFConfigPaths(block, technology, band, subBand, indices, defaults);
}
