#pragma once
// The segment lengths a discovery sweep measured, as the radio set-up and
// tear-down builders read them. The discovery result handler comes later
// and installs its source here; with no source installed nothing is found.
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

class ISegmentLengthDiscoverySource {
public:
    virtual ~ISegmentLengthDiscoverySource() = default;
    // "Radio Setup Segment Length Discovery Data": false when absent.
    virtual bool GetRadioSetupData(RadioSetupDiscoveryData& out) = 0;
    // "Tear Down Segment Length Discovery Data": false when absent.
    virtual bool GetTearDownData(TearDownDiscoveryData& out) = 0;
};

// Installs the source (null: none); returns the previous one.
ISegmentLengthDiscoverySource* SetSegmentLengthDiscoverySource(ISegmentLengthDiscoverySource* source);
ISegmentLengthDiscoverySource* GetSegmentLengthDiscoverySource();
