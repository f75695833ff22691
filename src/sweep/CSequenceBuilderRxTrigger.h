#pragma once
// The Rx trigger activity that synchronises the phone's sweep with the
// tester, added once for the first band and path of a sweep: trigger build,
// trigger execute, polling and the measuring step at the trigger level, as
// records (plain builder) or as segments (V1).
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

namespace RxTriggerSlot {
constexpr size_t kRecBlock = 51791;  // the trigger block inside a record
constexpr uint16_t kActivityCode = 13;
constexpr uint32_t kPollingTimeoutUs = 1000000;
constexpr uint32_t kPollOnTrigger = 32;
} // namespace RxTriggerSlot

class CSequenceBuilderRxTrigger : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
};

class CSequenceBuilderRxTriggerV1 : public CSequenceBuilder {
public:
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;
};

// The poll interval: the first Poll_Interval_us entry (its low 16 bits), else
// 300 us (5500 us for the segment form with technology 18).
uint32_t RxTriggerPollInterval(const RZCRxTriggerParams& p, bool segmentForm, int32_t technology);
