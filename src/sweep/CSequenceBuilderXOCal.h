#pragma once
// Crystal-oscillator calibration: one build step carrying the XO parameters
// (activity code 14) and one polling step waiting for it to complete.
#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderXOCal : public CSequenceBuilder {
public:
    static constexpr uint16_t kActivityCode = 14;
    static constexpr uint32_t kPollingTimeoutUs = 1000000;
    static constexpr uint32_t kPollOnBuild = 8;

    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;
};
