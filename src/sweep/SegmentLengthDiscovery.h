#pragma once
// The segment lengths a discovery sweep measured, as the radio set-up and
// tear-down builders read them. The discovery result handler publishes them
// in the global repository; unless a test installs a source of its own, the
// builders read them from there.
#include <cstdint>
#include <map>

struct DiscoveredSetupLength {
    uint32_t buildUs = 0;
    uint32_t executeUs = 0;
};

// Technology code -> radio-setup type (0 to 4) -> lengths.
using RadioSetupDiscoveryData = std::map<int32_t, std::map<int32_t, DiscoveredSetupLength>>;
// Technology code -> tear-down length.
using TearDownDiscoveryData = std::map<int32_t, uint32_t>;

// The global repository's entries (lifetime 3) as the discovery result
// handler stores them: technology -> radio set-up type -> lengths, and
// technology -> tear-down build length.
struct segmentLengthType {
    uint64_t buildLength = 0;
    uint64_t executeLength = 0;
};
using RadioSetupSegmentLengthMap = std::map<int32_t, std::map<int32_t, segmentLengthType>>;
using TearDownSegmentLengthMap = std::map<int32_t, uint64_t>;
extern const char* const kRadioSetupSegmentLengthEntry;  // "Radio Setup Segment Length Discovery Data"
extern const char* const kTearDownSegmentLengthEntry;    // "Tear Down Segment Length Discovery Data"

class ISegmentLengthDiscoverySource {
public:
    virtual ~ISegmentLengthDiscoverySource() = default;
    // "Radio Setup Segment Length Discovery Data": false when absent.
    virtual bool GetRadioSetupData(RadioSetupDiscoveryData& out) = 0;
    // "Tear Down Segment Length Discovery Data": false when absent.
    virtual bool GetTearDownData(TearDownDiscoveryData& out) = 0;
};

// Installs a source (null: the global repository's entries again); returns
// the previous one (null when none was installed).
ISegmentLengthDiscoverySource* SetSegmentLengthDiscoverySource(ISegmentLengthDiscoverySource* source);
// The installed source, or the one reading the global repository.
ISegmentLengthDiscoverySource* GetSegmentLengthDiscoverySource();
