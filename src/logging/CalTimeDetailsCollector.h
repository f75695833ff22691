#pragma once
// The process-wide calibration-time collector: counts and lengths of the
// self-calibration segments and the work sizes (paths, channels, gain
// states) of each band, kept per technology, {band, sub-band}, cal type and
// segment type. The calibration-time handlers book into the record of the
// collector's current context; the end-of-run reports read the tables.
#include <array>
#include <cstdint>
#include <map>
#include <tuple>

// Radio set-up levels: 0 full, 1 band, 2 path, 3 channel, 4 bandwidth,
// 5 antenna path.
inline constexpr uint32_t kCalTimeSetupLevels = 6;

// One statistics record; all zero when created.
struct CalTimeDetailsRecord {
    uint64_t entryCount = 0;  // per-band contributions
    double channels = 0.0;
    double gainStates = 0.0;
    double gainStatesPerSegment = 0.0;
    double bandwidths = 0.0;
    double paths = 0.0;
    double xptDetail = 0.0;
    uint64_t buildSegments = 0;
    uint64_t executeSegments = 0;
    uint64_t segmentLengthTotal = 0;
    uint64_t pathAggregations = 0;
    // Radio set-up segments per level: [level][0 build, 1 execute].
    std::array<std::array<uint64_t, 2>, kCalTimeSetupLevels> radioSetupSegments{};
    uint64_t teardownSegments = 0;
    // The last radio set-up length set per level: [level][0 build, 1 execute].
    std::array<std::array<uint64_t, 2>, kCalTimeSetupLevels> radioSetupLengths{};
    uint64_t lastFullBuildLength = 0;
};

// {band, sub-band} of a record.
struct CalTimeBandKey {
    int32_t band = -1;
    uint8_t subBand = 255;
    bool operator<(const CalTimeBandKey& o) const { return std::tie(band, subBand) < std::tie(o.band, o.subBand); }
    bool operator==(const CalTimeBandKey& o) const { return band == o.band && subBand == o.subBand; }
};

class CalTimeDetailsCollector {
public:
    // technology -> {band, sub-band} -> cal type -> segment type -> record.
    using SegmentTypeMap = std::map<int32_t, CalTimeDetailsRecord>;
    using CalTypeMap = std::map<int32_t, SegmentTypeMap>;
    using BandMap = std::map<CalTimeBandKey, CalTypeMap>;
    using Table = std::map<int32_t, BandMap>;

    // Initial context: technology -1, band -1, sub-band 255, cal type 10,
    // segment type 7.
    CalTimeDetailsCollector() = default;

    void SetCalType(int32_t calType) { calType_ = calType; }
    int32_t GetCalType() const { return calType_; }
    void SetSegmentType(int32_t segmentType) { segmentType_ = segmentType; }
    int32_t GetSegmentType() const { return segmentType_; }
    // Sets technology, band, sub-band and segment type; the cal type stays.
    void SetContext(int32_t technology, CalTimeBandKey band, int32_t segmentType);
    int32_t GetTechnology() const { return technology_; }
    CalTimeBandKey GetBand() const { return band_; }

    // The record of the current context, inserted zeroed when absent.
    CalTimeDetailsRecord& CurrentRecord();

    // Kind 0 counts a build segment, kind 1 an execute segment; other kinds
    // nothing.
    void CountSegment(int32_t kind);
    // One radio set-up segment of the level (0..5) and kind (0 build,
    // 1 execute); other levels or kinds nothing.
    void CountRadioSetupSegment(uint32_t level, int32_t kind);
    // One path aggregation for levels 0, 1 and 2 (full, band, path set-ups).
    void CountPathAggregation(uint32_t level);
    // The length of the level's set-up segment of the kind; a full-level
    // build also becomes the last full build length. Levels above 5 nothing.
    void SetRadioSetupSegmentLength(uint32_t level, uint64_t length, int32_t kind);

    const Table& Records() const { return records_; }
    // The record of exactly these keys, or null.
    const CalTimeDetailsRecord* Find(int32_t technology, CalTimeBandKey band, int32_t calType, int32_t segmentType) const;
    // Drops every record and returns to the initial context.
    void Reset();

private:
    Table records_;
    int32_t technology_ = -1;
    CalTimeBandKey band_{};
    int32_t calType_ = 10;
    int32_t segmentType_ = 7;
};

// The process-wide collector, created on first use (not locked: used from
// the test's run thread).
CalTimeDetailsCollector& GetCalTimeDetailsCollector();
