#pragma once
// The per-step build context a sweep agent hands to every sequence builder:
// which activity, technology, band, channel or frequency and RF paths the
// step is about, plus the running segment number. Builders keep a copy of
// the context of their last handled step.
#include <cstdint>
#include <map>
#include <vector>

// An RF path record of the RF configuration (keys/rfpath).
struct BandPathRecord;
struct RZCSweepParamBlock;

// One RF path of the context's path map, as the RF path selection fills it.
struct RadioPathEntryV1 {
    uint8_t selected = 0;
    int32_t signalPath = -1;
    uint16_t rfmDevice = 0xFFFF;
    uint16_t antennaPath = 0xFFFF;
    uint16_t pllId = 0xFFFF;
    uint16_t keyExtra = 0xFFFF;
    int32_t direction = 0;  // 1 receive, 0 transmit
    uint8_t bandwidth = 0;
    int32_t antennaNumber = 0;
    uint16_t auxValue = 0xFFFF;
};

// One of the five path entries of the context.
struct SweepPathEntry {
    int32_t deviceId = -1;     // -1: no path
    int32_t recordIndex = -1;  // index of the primary path record in the band's path table
    std::vector<int32_t> channels;
    std::vector<int32_t> frequencies;
    const BandPathRecord* primaryRecord = nullptr;
    const BandPathRecord* associatedRecord = nullptr;
};

class SweepContext {
public:
    static constexpr int kPathEntries = 5;
    static constexpr int kExtraValues = 18;

    SweepContext() = default;
    SweepContext(const SweepContext&) = default;
    SweepContext& operator=(const SweepContext&) = default;
    virtual ~SweepContext() = default;

    // Adds band index x 500000 + RF path index x 20000 + bandwidth index x
    // 2000 + (frequency index in frequency mode, else channel index) x 100 +
    // builder index x 10 (and 10000 more for segment kind 6) to the running
    // segment number, stores and returns the new number. Fields at -1 take
    // part with that value. Derived contexts (NR5G) compute their own id.
    virtual int32_t ComputeSegmentId();
    // The builders' name for the same step.
    int32_t AdvanceSegmentNumber() { return ComputeSegmentId(); }

    // Fills path entry 0 for one calibration path: its records from the
    // band's path table, the channels (one per distinct uplink frequency,
    // ascending, at most 16) and the frequencies (ascending, at most 16) of
    // the band and of the path records' own Rx gain parameters.
    void SetCalPath(int32_t pathIndex, int32_t recordIndex, int32_t deviceId, RZCSweepParamBlock& band);

    // Activity the next formation call appends (agents: 0xFFFF band start,
    // 1 one channel, 6 path start in matrix mode, 7, 8 after a path's
    // channels, 11 band end).
    int32_t segmentKind = 0xFFFF;  // 0xFFFF: no activity
    int32_t technology = -1;
    int32_t rfMode = 255;
    int32_t band = -1;
    int32_t bandIndex = -1;  // position of the band entry in ESCSweepParams::bands
    uint8_t subBand = 0;
    uint16_t secondaryBandwidthKey = 0xFFFF;  // NDR state of the current path (0xFFFF none)
    uint8_t bandwidthType = 0;  // calibration bandwidth code of the current configuration
    std::vector<int32_t> bandwidthList;
    int32_t bandwidthIndex = 0;
    int32_t channel = -1;
    int32_t channelIndex = -1;
    uint8_t frequencyMode = 0;  // 1: the channel walk uses the FBRx-side (Tx-side) list
    int32_t channelCount = 0;
    int32_t frequencyKHz = -1;    // FBRx-side walk: the current value of that list
    int32_t value17 = -1;         // copied with the context, read by nobody
    int32_t frequencyIndex = -1;  // FBRx-side walk: position in that list
    int32_t builderIndex = -1;
    int32_t segmentNumber = 0;
    int32_t rfPathIndex = -1;  // path-group position of the band entry
    int32_t pathCount = -1;    // path-group total: the data exchange treats position + 1 == total as last
    int32_t pathEntriesInUse = 0;
    SweepPathEntry paths[kPathEntries];
    uint8_t pollingAllowed = 0;  // 1 while the next radio set-up is the first of the build
    // The path group being built, by kind: 0 FBRx (transmit), 1 Rx.
    std::map<int32_t, std::vector<RadioPathEntryV1>> pathMap;
    int32_t stepsPerGroup = 0;
    int32_t extra[kExtraValues] = {};  // XPT state index, matrix record count and further values
    int32_t fashion = 1;               // 1 list mode, 0 matrix mode
    int32_t recordGroupKey = -1;  // frame number of the sweep's frame maps
    int32_t retuneChannel = -1;   // the channel after the current one, -1 after the last
    int32_t value38 = 0;          // XPT entries the XPT agent prepared
    int32_t pendingResultSize = 0;
    int32_t fbrxPushSelector = 0xFFFF;  // data-segment mode
    uint8_t nvWriteStep = 0;  // data-exchange flag, set just before the data-exchange builder runs
};
