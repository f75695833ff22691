#pragma once
// Result handler of the IP2 calibration (handler kind 9): collects one band
// record per result and logs band, path and per-bandwidth results with their
// limits after the sweep.
#include <array>
#include <cstdint>
#include <vector>

#include "rzc/RZCDatahandler.h"
#include "sweep/ESCLookupMap.h"

class CDataSetCollectionList;
struct RZCTxSweepParams;

class RZCIP2DataHandler : public RZCDatahandler {
public:
    static constexpr size_t kBandRecordSize = 19211;
    static constexpr size_t kPathRecordSize = 150;
    static constexpr size_t kBandwidthRecordSize = 13;
    static constexpr size_t kMaxPaths = 128;
    static constexpr size_t kMaxBandwidths = 10;

    using BandRecord = std::array<uint8_t, kBandRecordSize>;

    bool ForwardSlot7(RfCalResults* const* result) override;
    // Empties the collected band records, then announces the band on.
    void ResetResults(int32_t technology, int32_t band, uint8_t subBand);
    // Writes the run, band, path and path-summary collections and their text
    // blocks; the collected records stay.
    void LogIP2Results(CDataSetCollectionList& resultLog, ESCLookupMap<RZCTxSweepParams> lookupMap);

    const std::vector<BandRecord>& BandResults() const { return bandResults; }

private:
    std::vector<BandRecord> bandResults;
};
