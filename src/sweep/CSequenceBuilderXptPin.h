#pragma once
// XPT Pin characterization: one build on the first channel (or frequency)
// and one execute per channel, with polling around them in segment mode.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderXptPin : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;
    // The segment number of the latest first-channel build (process-wide).
    static int32_t SharedSegmentNumber();
};
