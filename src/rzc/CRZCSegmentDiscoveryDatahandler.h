#pragma once
// Result handler of the segment-length discovery sweeps (handler kind 12):
// keeps the radio set-up build blocks and the execute blocks of a sweep,
// logs the measured build and execute times per set-up and publishes the
// discovered lengths in the global repository for the radio set-up and
// tear-down builders.
#include <cstdint>
#include <utility>
#include <vector>

#include "rzc/RZCDatahandler.h"
#include "sweep/ESCLookupMap.h"

class CDataSetCollectionList;
struct RZCTxSweepParams;

class CRZCSegmentDiscoveryDatahandler : public RZCDatahandler {
public:
    static constexpr int32_t kKind = 12;

    // The radio set-up fields the log reads, from a version-0 (sweep
    // record) or version-1 (segment) set-up block.
    struct SetupFields {
        uint8_t version = 0;
        uint8_t type = 0;
        uint16_t technology = 0;
        uint8_t isTearDown = 0;
        uint8_t bandwidthQualifier = 0;  // version 1
        uint16_t band = 0;
        uint8_t subBand = 0;
        uint8_t bandwidth = 0;
        uint32_t channel = 0;        // version 0
        uint32_t frequencyKHz = 0;   // version 1
        uint16_t prxDevice = 0;
        uint32_t prxSignalPath = 0;
        uint16_t prxAntennaPath = 0;
    };
    struct BuildBlock {
        uint32_t segmentId = 0;
        uint64_t elapsed = 0;
        SetupFields setup;
    };
    struct ExecuteBlock {
        uint32_t segmentId = 0;
        uint64_t elapsed = 0;
    };

    // Decodes the fields of a 4854-byte radio set-up block by its layout
    // version (byte 0).
    static SetupFields ReadSetup(const uint8_t* block);

    bool ForwardSlot5(const RZCBuildView* view) override;     // sweep record build
    bool ForwardSlot3(const RZCExecuteView* view) override;   // sweep record measurement
    bool ForwardSlot4(const RZCBuildView* view) override;     // segment build
    bool HandleSeqExecute(const RZCExecuteView* view) override;

    // Passes the band key on (the kept blocks stay).
    void HandleSweepResults(int32_t technology, std::pair<uint16_t, uint8_t> band);

    // Appends " RESULTS: Build Segment Length Discovery" with one data set
    // per kept set-up, stores the discovered lengths in the global
    // repository and empties the kept blocks for the next sweep.
    void LogDiscoveryResults(CDataSetCollectionList& resultLog, ESCLookupMap<RZCTxSweepParams> lookupMap);

    // The process-wide switch set when a band's type-2 path query gave at
    // most one group; tests clear it.
    static bool SingleGroupSwitch();
    static void ClearSingleGroupSwitch();

private:
    std::vector<BuildBlock> recordSetupBuilds;
    std::vector<ExecuteBlock> recordSetupExecutes;
    std::vector<BuildBlock> segmentSetupBuilds;
    std::vector<ExecuteBlock> segmentSetupExecutes;
};
