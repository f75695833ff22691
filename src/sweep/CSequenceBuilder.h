#pragma once
// The base of every sequence builder: the two entries a sweep agent calls
// (append the step's activities as records, or as segments), the stored
// context of the builder's last handled step and the shared helpers.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/Sweep.h"
#include "sweep/SweepContext.h"
#include "sweep/SweepParams.h"

// Radio-setup types: what changed between two steps, first difference in
// the order technology, band/sub-band, path, bandwidth, channel.
enum RadioSetupType : int32_t {
    kRadioSetupTechnology = 0,
    kRadioSetupBand = 1,
    kRadioSetupPath = 2,
    kRadioSetupChannel = 3,
    kRadioSetupBandwidth = 4,
    kRadioSetupUnchanged = 255,
};

class CSequenceBuilder {
public:
    CSequenceBuilder() = default;
    virtual ~CSequenceBuilder() = default;

    virtual void Reset(void* /*unused*/) {}
    // Record mode: ESC sweep records and tester steps.
    virtual void AppendSquenceActivities(SweepContext& /*context*/, ESCSweepParams& /*params*/, sweep& /*sw*/,
                                         ESCSweepInfo& /*info*/, std::vector<std::string>& /*errors*/)
    {
    }
    // Segment mode: self-calibration segments with payload blocks.
    virtual void AppendSegments(SweepContext& /*context*/, ESCSweepParams& /*params*/, sweep& /*sw*/,
                                std::vector<std::string>& /*errors*/)
    {
    }
    virtual void ExtractSweepResults(std::vector<sweep>& /*sweeps*/, int32_t /*index*/) {}
    virtual void HandleSweepResults(void* /*a*/, void* /*b*/, void* /*c*/) {}
    virtual void CompareRadioConfig(const SweepContext& a, const SweepContext& b, int32_t& out) const;

    void SaveSweepContext(const SweepContext& c) { m_context = c; }

    // Channel and frequency seen by the RFM path type: 0 as given, 1 and 2
    // the downlink of the uplink value; any other type throws.
    static int32_t getChannelBasedOnRFMPath(int32_t ulChannel, int32_t rfMode, int32_t rfmPathType);
    static uint64_t getFrequencyBasedOnRFMPath(uint64_t ulFrequencyHz, int32_t rfMode, int32_t rfmPathType);

    int32_t m_counter = 0;
    SweepContext m_context;
};

// A builder kind whose activities this build does not have yet: each call
// saves the context and leaves one error entry naming the builder, so a
// sweep that asks for it fails visibly instead of silently missing steps.
class CSequenceBuilderNotAvailable : public CSequenceBuilder {
public:
    explicit CSequenceBuilderNotAvailable(const char* className) : m_className(className) {}
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;

private:
    const char* m_className;
};
