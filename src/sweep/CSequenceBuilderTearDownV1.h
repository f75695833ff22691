#pragma once
// Radio tear-down of a sweep built as segments: one build segment whose
// radio-setup block says "tear down" (no entries), the tester steps that
// cover it and filler segments for a long tear-down.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderTearDownV1 : public CSequenceBuilder {
public:
    static constexpr uint16_t kActivityCode = 1;

    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;

    static void SplitTearDownDuration(uint16_t measSegDurationUs, std::vector<uint32_t>& durations);
    // The discovered tear-down length rounded to milliseconds, then to the
    // next multiple of q with a margin of at least 2500 us.
    static uint32_t RoundDiscoveredTearDown(uint32_t discoveredUs, uint32_t q);
};
