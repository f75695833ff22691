#include "sweep/CRZCRFCRepository.h"

#include <algorithm>
#include <iterator>

#include "base/CApplicationException.h"
#include "keys/RfPathRecordKeys.h"
#include "sweep/RFCTableQuery.h"

namespace detail_CRZCRFCRepository {

const char* const kNoRecords = " No RF Path Records found. Make Sure Unified Tx Rx Cal Path Info Node is run.";
const char* const kNoIdcRecords =
    " No IDC Path Records found. Make Sure Unified Tx Rx Cal Path Info Node enabled IDC path.";
const char* const kInvalidRecord = " Invalid record index %d.";
const char* const kInvalidRfc = " Invalid rfc index %d.";
const char* const kInvalidTable = " Invalid table index %d.";

// The description is the fragments, the qualified operation name and the
// site number, joined without separators.
[[noreturn]] void Fail(const std::string& fragments, const char* operation, int site)
{
    throw CApplicationException("GENERAL_EXCEPTION",
                                fragments + "CRZCRFCRepository::" + operation + std::to_string(site), "", -1, "");
}

[[noreturn]] void FailIndex(const char* text, uint32_t index, size_t count, const char* operation, int site)
{
    Fail(std::string(text) + std::to_string(static_cast<int32_t>(index)) + "Max index is %d." +
             std::to_string(static_cast<uint32_t>(count - 1)),
         operation, site);
}

// Appends the "Path ID" of each matching record to the condition; an index
// outside the table fails ("invalid table index").
template <class T>
void AppendPathIds(const RFCRecordTable<T>& table, const std::vector<int32_t>& matches, RFCQueryCondition& pathIds,
                   const char* operation, int site)
{
    for (int32_t m : matches) {
        if (m < 0 || static_cast<size_t>(m) >= table.records.size())
            FailIndex(kInvalidTable, static_cast<uint32_t>(m), table.records.size(), operation, site);
        pathIds.values.push_back(table.records[static_cast<size_t>(m)].GetColumnValue(RfPathRecordKeys::kPathID.key));
    }
}

template <class T>
void Copy(RFCRecordTable<T>& table, uint16_t technology, uint16_t band, uint8_t subBand)
{
    const DataRepositoryEntry<T>& e = DataRepositoryIndexed<T>::Instance().Entry(technology, band, subBand);
    table.records = e.records;
    table.index = e.index;
}

} // namespace detail_CRZCRFCRepository

CRZCRFCRepository::CRZCRFCRepository(uint16_t technology, uint16_t band, uint8_t subBand)
{
    namespace d = detail_CRZCRFCRepository;
    RegisterRfPathDataRepositories();
    d::Copy(rfPaths, technology, band, subBand);
    d::Copy(tuneOrder, technology, band, subBand);
    d::Copy(calActions, technology, band, subBand);
    d::Copy(ndrStates, technology, band, subBand);
    d::Copy(ndrBandwidths, technology, band, subBand);
    d::Copy(idcPaths, technology, band, subBand);
}

ESCLookupKey CRZCRFCRepository::GetRFMPath(uint32_t index) const
{
    namespace d = detail_CRZCRFCRepository;
    using namespace RfPathRecordKeys;
    if (rfPaths.records.empty())
        d::Fail(d::kNoRecords, "GetRFMPath", 230);
    if (index >= rfPaths.records.size())
        d::FailIndex(d::kInvalidRecord, index, rfPaths.records.size(), "GetRFMPath", 250);
    const Rfmpathrecord& r = rfPaths.records[index];
    ESCLookupKey key;
    key.SetSignalPath(static_cast<uint32_t>(r.GetColumnValue(kSignalPath.key)) & 0xFFFFu);
    key.field[2] = static_cast<uint16_t>(r.GetColumnValue(kRFMDevice.key));
    key.field[3] = static_cast<uint16_t>(r.GetColumnValue(kAntennaPath.key));
    key.field[4] = static_cast<uint16_t>(r.GetColumnValue(kPLLId.key));
    key.field[5] = 0xFFFF;
    key.field[6] = 0xFFFF;
    return key;
}

int32_t CRZCRFCRepository::GetAntennaNumber(uint32_t index) const
{
    namespace d = detail_CRZCRFCRepository;
    if (rfPaths.records.empty())
        d::Fail(d::kNoRecords, "GetAntennaNumber", 269);
    if (index >= rfPaths.records.size())
        d::FailIndex(d::kInvalidRfc, index, rfPaths.records.size(), "GetAntennaNumber", 283);
    return rfPaths.records[index].GetColumnValue(RfPathRecordKeys::kAntennaNumber.key);
}

std::vector<int32_t>
CRZCRFCRepository::QueryTxRxCalPathsFromRFCRepository(const std::vector<RFCQueryCondition>& conditions) const
{
    namespace d = detail_CRZCRFCRepository;
    using namespace RfPathRecordKeys;
    std::vector<int32_t> result;
    if (rfPaths.records.empty() || calActions.records.empty())
        d::Fail(d::kNoRecords, "QueryTxRxCalPathsFromRFCRepository", 77);
    std::vector<int32_t> matches;
    RFCTableQuery(calActions, RFCOwnConditions<TxRxCalibrationAction>(conditions), matches);
    std::vector<RFCQueryCondition> pathConditions{{kPathID.key, {}}};
    d::AppendPathIds(calActions, matches, pathConditions[0], "QueryTxRxCalPathsFromRFCRepository", 112);
    for (const RFCQueryCondition& c : RFCOwnConditions<Rfmpathrecord>(conditions))
        pathConditions.push_back(c);
    RFCTableQuery(rfPaths, pathConditions, result);
    return result;
}

std::vector<int32_t> CRZCRFCRepository::GetTxRxPathTuneOrder(uint8_t transceiverType, uint32_t index) const
{
    namespace d = detail_CRZCRFCRepository;
    using namespace RfPathRecordKeys;
    std::vector<int32_t> result;
    if (rfPaths.records.empty() || tuneOrder.records.empty())
        d::Fail(d::kNoRecords, "GetTxRxPathTuneOrder", 155);
    if (index >= rfPaths.records.size())
        d::FailIndex(d::kInvalidRecord, index, rfPaths.records.size(), "GetTxRxPathTuneOrder", 206);
    const int32_t pathId = rfPaths.records[index].GetColumnValue(kPathID.key);
    std::vector<int32_t> matches;
    RFCTableQuery(tuneOrder,
                  {{kPathID.key, {pathId}}, {kConcurrentTuneTransceiverType.key, {static_cast<int32_t>(transceiverType)}}},
                  matches);
    for (int32_t m : matches) {
        if (m < 0 || static_cast<size_t>(m) >= tuneOrder.records.size())
            d::FailIndex(d::kInvalidTable, static_cast<uint32_t>(m), tuneOrder.records.size(), "GetTxRxPathTuneOrder",
                         196);
        const int32_t q = tuneOrder.records[static_cast<size_t>(m)].GetColumnValue(kConcurrentTunePathID.key);
        const std::vector<int32_t> paths = RFCTableLookup(rfPaths, kPathID.key, q);
        result.insert(result.end(), paths.begin(), paths.end());
    }
    return result;
}

std::vector<uint16_t> CRZCRFCRepository::GetNDRstatesForCalibration(uint32_t index,
                                                                    const std::vector<uint8_t>& actions) const
{
    namespace d = detail_CRZCRFCRepository;
    using namespace RfPathRecordKeys;
    std::vector<uint16_t> result;
    if (rfPaths.records.empty())
        d::Fail(d::kNoRecords, "GetNDRstatesForCalibration", 302);
    if (index >= rfPaths.records.size())
        d::FailIndex(d::kInvalidRfc, index, rfPaths.records.size(), "GetNDRstatesForCalibration", 338);
    RFCQueryCondition action{kTxRxCalibrationAction.key, {}};
    for (uint8_t a : actions)
        action.values.push_back(a);
    std::vector<int32_t> matches;
    RFCTableQuery(ndrStates, {{kPathID.key, {rfPaths.records[index].GetColumnValue(kPathID.key)}}, action}, matches);
    for (int32_t m : matches)
        result.push_back(static_cast<uint16_t>(ndrStates.records[static_cast<size_t>(m)].GetColumnValue(kNDRState.key)));
    return result;
}

NDRFrequencyRange CRZCRFCRepository::GetFrequencyRangeforNDRState(uint32_t index, uint16_t ndrState) const
{
    namespace d = detail_CRZCRFCRepository;
    using namespace RfPathRecordKeys;
    if (rfPaths.records.empty())
        d::Fail(d::kNoRecords, "GetFrequencyRangeforNDRState", 352);
    if (index >= rfPaths.records.size())
        d::FailIndex(d::kInvalidRfc, index, rfPaths.records.size(), "GetFrequencyRangeforNDRState", 389);
    std::vector<int32_t> matches;
    RFCTableQuery(ndrStates,
                  {{kPathID.key, {rfPaths.records[index].GetColumnValue(kPathID.key)}}, {kNDRState.key, {ndrState}}},
                  matches);
    if (matches.size() != 1)
        d::Fail(" Number of results returned:%d" + std::to_string(matches.size()) +
                    " is not correct. Expected size is 1.",
                "GetFrequencyRangeforNDRState", 377);
    const NDRStateInfo& r = ndrStates.records[static_cast<size_t>(matches[0])];
    return NDRFrequencyRange{r.GetColumnValue(kStartFrequencyKHz.key), r.GetColumnValue(kStopFrequencyKHz.key)};
}

std::vector<int32_t> CRZCRFCRepository::GetCalBWListforNDRState(uint32_t index, uint16_t ndrState) const
{
    namespace d = detail_CRZCRFCRepository;
    using namespace RfPathRecordKeys;
    std::vector<int32_t> result;
    if (rfPaths.records.empty())
        d::Fail(d::kNoRecords, "GetCalBWListforNDRState", 403);
    if (index >= rfPaths.records.size())
        d::FailIndex(d::kInvalidRfc, index, rfPaths.records.size(), "GetCalBWListforNDRState", 435);
    std::vector<int32_t> matches;
    RFCTableQuery(ndrBandwidths,
                  {{kPathID.key, {rfPaths.records[index].GetColumnValue(kPathID.key)}}, {kNDRState.key, {ndrState}}},
                  matches);
    for (int32_t m : matches)
        result.push_back(ndrBandwidths.records[static_cast<size_t>(m)].GetColumnValue(kCalibrationBW.key));
    return result;
}

std::vector<int32_t>
CRZCRFCRepository::QueryIDCCalPathsFromRFCRepository(const std::vector<RFCQueryCondition>& conditions) const
{
    namespace d = detail_CRZCRFCRepository;
    using namespace RfPathRecordKeys;
    std::vector<int32_t> result;
    if (rfPaths.records.empty() || calActions.records.empty())
        d::Fail(d::kNoRecords, "QueryIDCCalPathsFromRFCRepository", 449);
    if (idcPaths.records.empty())
        d::Fail(d::kNoIdcRecords, "QueryIDCCalPathsFromRFCRepository", 456);
    std::vector<int32_t> matches;
    RFCTableQuery(idcPaths, RFCOwnConditions<RfmpathIdcRecord>(conditions), matches);
    RFCQueryCondition paths{kPathID.key, {}};
    d::AppendPathIds(idcPaths, matches, paths, "QueryIDCCalPathsFromRFCRepository", 491);
    RFCTableQuery(rfPaths, {paths}, result);
    return result;
}
