#pragma once
// The IP2 calibration step (a build record with the IP2 settings inline and
// a polling record) and the frequency-dependent Rx RSB calibration step (a
// build record with the Rx RSB settings inline); record mode only.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

namespace InlineSettings {
constexpr uint16_t kIp2ActivityCode = 12;
constexpr uint16_t kFdRxRsbActivityCode = 3;
constexpr size_t kIp2Area = 58024, kIp2MaxDevices = 10, kIp2Limit = 58036;
constexpr size_t kFdRxRsbArea = 48231;
} // namespace InlineSettings

class CSequenceBuilderIP2 : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
};

class CSequenceBuilderFDRxRSB : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
};
