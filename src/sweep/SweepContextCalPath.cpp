#include <algorithm>
#include <map>

#include "base/CApplicationException.h"
#include "keys/rfpath/BandPathRecord.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/RFConfigQuickAccess.h"
#include "sweep/SweepContext.h"
#include "sweep/SweepParams.h"

namespace detail_SweepContextCalPath {

constexpr size_t kMaxCalPathValues = 16;

RZCPathKey RecordKey(const BandPathRecord& r, bool withPll)
{
    RZCPathKey k;
    RFConfigQuickAccess_GetIndexedItem(r, "Signal Path", &k.signalPath);
    RFConfigQuickAccess_GetIndexedItem(r, "RFM Device", &k.rfmDevice);
    RFConfigQuickAccess_GetIndexedItem(r, "Antenna Path", &k.antennaPath);
    if (withPll) {
        try {
            RFConfigQuickAccess_GetIndexedItem(r, "PLL Id", &k.pllId);
        } catch (const CApplicationException& e) {
            if (e.GetMessageText() != "PLL Id")
                throw;
            k.pllId = 0xFFFF;  // a record without a PLL id matches any
        }
    }
    return k;
}

void AppendMissing(std::vector<int32_t>& list, const std::vector<int32_t>& more)
{
    for (int32_t v : more)
        if (std::find(list.begin(), list.end(), v) == list.end())
            list.push_back(v);
}

} // namespace detail_SweepContextCalPath

void SweepContext::SetCalPath(int32_t pathIndex, int32_t recordIndex, int32_t deviceId, RZCSweepParamBlock& band)
{
    using namespace detail_SweepContextCalPath;
    rfPathIndex = pathIndex;
    pathEntriesInUse = 1;
    SweepPathEntry& e = paths[0];
    e.deviceId = deviceId;
    e.recordIndex = recordIndex;
    e.primaryRecord = nullptr;
    e.associatedRecord = nullptr;
    if (recordIndex >= 0) {
        e.primaryRecord = RFConfigPathRecord(technology, this->band, subBand, recordIndex);
        if (e.primaryRecord == nullptr)
            throw CApplicationException("", "No RF path record " + std::to_string(recordIndex) + " for technology " +
                                                std::to_string(technology) + " band " + std::to_string(this->band) + ".");
        if (e.primaryRecord->associatedRxIndex >= 0)
            e.associatedRecord = RFConfigPathRecord(technology, this->band, subBand, e.primaryRecord->associatedRxIndex);
    }
    const BandPathRecord* records[2] = {e.primaryRecord, e.associatedRecord};

    e.channels.clear();
    if (deviceId >= 0)
        e.channels = band.common.Channel_List;
    for (const BandPathRecord* r : records)
        if (r != nullptr)
            AppendMissing(e.channels, band.rxGainByPath[RecordKey(*r, false)].Channel_List);
    // One channel per distinct uplink frequency (the one met last), in
    // ascending frequency.
    std::map<double, int32_t> byFrequency;
    const int nvMode = CBandHelper::RFModeToNVMode(rfMode);
    for (int32_t ch : e.channels)
        byFrequency[CBandHelper::CalculateULFrequency(nvMode, ch, true)] = ch;
    e.channels.clear();
    for (const auto& [frequency, ch] : byFrequency) {
        if (e.channels.size() == kMaxCalPathValues)
            break;
        e.channels.push_back(ch);
    }

    e.frequencies.clear();
    if (deviceId >= 0)
        e.frequencies = band.common.Frequency_List;
    for (const BandPathRecord* r : records)
        if (r != nullptr)
            AppendMissing(e.frequencies, band.rxGainByPath[RecordKey(*r, true)].Frequency_List);
    std::sort(e.frequencies.begin(), e.frequencies.end());
    if (e.frequencies.size() > kMaxCalPathValues)
        e.frequencies.resize(kMaxCalPathValues);
}
