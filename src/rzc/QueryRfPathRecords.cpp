#include "rzc/QueryRfPathRecords.h"

#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/DataRepositoryIndexed.h"

std::vector<RfPathRecordView> QueryRfPathRecords(int32_t technology, int32_t band, uint8_t subBand)
{
    using namespace RfPathRecordKeys;
    const DataRepositoryEntry<Rfmpathrecord>& entry = DataRepositoryIndexed<Rfmpathrecord>::Instance().Entry(
        static_cast<uint16_t>(technology), static_cast<uint16_t>(band), subBand);
    std::vector<RfPathRecordView> out;
    out.reserve(entry.records.size());
    for (const Rfmpathrecord& r : entry.records) {
        RfPathRecordView v;
        v.signalPath = r.GetColumnValue(kSignalPath.key);
        v.rfmDevice = r.GetColumnValue(kRFMDevice.key);
        v.antennaPath = r.GetColumnValue(kAntennaPath.key);
        v.pllId = r.GetColumnValue(kPLLId.key);
        v.antennaNumber = r.GetColumnValue(kAntennaNumber.key);
        out.push_back(v);
    }
    return out;
}
