#pragma once
// The self-calibration view of the RF paths of one band: a private copy of
// the six RF path information tables of (technology, band, sub-band), with
// the path, tune-order, NDR-state and IDC queries of the sweep agents and
// the grouping of paths for calibration. Every path is named by its record
// index in the copied RF path table. Failures raise CApplicationException
// "GENERAL_EXCEPTION" with a description naming the operation.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "keys/rfpath/DataRepositoryIndexed.h"
#include "sweep/ESCLookupKey.h"

// One condition of a query: the column's value is one of the values.
struct RFCQueryCondition {
    std::string column;
    std::vector<int32_t> values;
};

struct NDRFrequencyRange {
    int32_t start = 0;  // kHz
    int32_t stop = 0;   // kHz
};

// A copied table: records in the global store's order and their column
// index.
template <class T>
using RFCRecordTable = DataRepositoryEntry<T>;

// One path of a calibration group.
struct RZCCalPathEntry {
    uint8_t selected = 0;       // 1: calibrated in this group; 0: listed as tuned with it
    ESCLookupKey rfmPath;       // as GetRFMPath gives it
    int32_t pathIndex = 0;      // RF path record index
    int32_t receive = 0;        // 1 receive path, 0 transmit path
    uint8_t flag = 0;           // left to the group's users
    int32_t antennaNumber = 0;
    uint16_t reserved = 0xFFFF;
};

// Key 0: transmit entries, key 1: receive entries, in the order added.
using RZCCalPathGroup = std::map<int32_t, std::vector<RZCCalPathEntry>>;

class CRZCRFCRepository {
public:
    CRZCRFCRepository(uint16_t technology, uint16_t band, uint8_t subBand);

    // The RFM path key of a record: the signal path's low 16 bits, RFM
    // device, antenna path, PLL id; fields 5 and 6 0xFFFF.
    ESCLookupKey GetRFMPath(uint32_t index) const;
    int32_t GetAntennaNumber(uint32_t index) const;
    // RF path record indices (ascending) of the paths whose calibration
    // action record satisfies the conditions on its columns and whose RF
    // path record satisfies the conditions on its own columns.
    std::vector<int32_t> QueryTxRxCalPathsFromRFCRepository(const std::vector<RFCQueryCondition>& conditions) const;
    // The RF path records of the path's receive (0) or transmit (1) tune
    // order, in tune order.
    std::vector<int32_t> GetTxRxPathTuneOrder(uint8_t transceiverType, uint32_t index) const;
    std::vector<uint16_t> GetNDRstatesForCalibration(uint32_t index, const std::vector<uint8_t>& actions) const;
    NDRFrequencyRange GetFrequencyRangeforNDRState(uint32_t index, uint16_t ndrState) const;
    std::vector<int32_t> GetCalBWListforNDRState(uint32_t index, uint16_t ndrState) const;
    // RF path record indices (ascending) of the paths whose IDC records
    // satisfy the conditions.
    std::vector<int32_t> QueryIDCCalPathsFromRFCRepository(const std::vector<RFCQueryCondition>& conditions) const;

    // Path groups to calibrate: transmit paths with the receive paths of
    // their tune order, then the receive paths left over.
    void QueryPaths(uint8_t includeTx, uint8_t allRx, uint8_t evenRx, uint8_t oddRx, const std::vector<uint8_t>& actions,
                    std::vector<RZCCalPathGroup>& groups, std::vector<int32_t> txAntennas,
                    std::vector<int32_t> rxAntennas, uint8_t fullTuneOrder) const;
    // The same grouping with separate calibration-kind lists for the
    // transmit (FBRx) and the receive paths; pathSelection 1 takes whole
    // tune orders.
    std::vector<RZCCalPathGroup> BuildCalPathGroups(uint8_t includeTx, uint8_t allRx, uint8_t evenRx, uint8_t oddRx,
                                                    const std::vector<uint8_t>& txKinds,
                                                    const std::vector<uint8_t>& rxKinds, uint8_t pathSelection,
                                                    const std::vector<int32_t>& txAntennas,
                                                    const std::vector<int32_t>& rxAntennas) const;
    // The receive (key 1) and transmit (key 0) tune order of a path.
    void GetTuneOrderPaths(uint32_t index, RZCCalPathGroup& group) const;
    // Appends the antenna numbers of the transmit and receive paths of the
    // actions that the lists do not hold yet.
    void GetAntennaNumbers(const std::vector<uint8_t>& actions, std::vector<int32_t>& txAntennas,
                           std::vector<int32_t>& rxAntennas) const;
    // The Tx (first) and the Rx (second) antenna numbers of the paths of
    // the calibration kinds, each number once, in the order found.
    std::pair<std::vector<int32_t>, std::vector<int32_t>> GetAntennaNumberLists(
        const std::vector<uint8_t>& kinds) const
    {
        std::pair<std::vector<int32_t>, std::vector<int32_t>> lists;
        GetAntennaNumbers(kinds, lists.first, lists.second);
        return lists;
    }
    // Takes the paths matching each key out of calibration (action 0) in
    // this view's copy; 0xFFFF fields (0x0000FFFF signal path) are not
    // matched on.
    void AddPathEntries(const std::vector<ESCLookupKey>& keys);

    size_t PathRecordCount() const { return rfPaths.records.size(); }

private:
    RFCRecordTable<TxRxCalibrationAction> calActions;
    RFCRecordTable<Rfmpathrecord> rfPaths;
    RFCRecordTable<ConcurrentTune> tuneOrder;
    RFCRecordTable<NDRStateInfo> ndrStates;
    RFCRecordTable<RfmpathIdcRecord> idcPaths;
    RFCRecordTable<NDRStateCalBW> ndrBandwidths;
};
