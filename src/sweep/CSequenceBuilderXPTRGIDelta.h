#pragma once
// XPT RGI-delta records: per XPT mode the state at the context's XPT state
// index measured at its last RGI, bias and expected power over an RGI
// start-stop-step; with box measurements the tester steps and an FBRx gain
// activity.
#include <cstdint>
#include <vector>

#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderXPTRGIDelta : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    virtual void ValidateAndLoadParams(const ESCSweepParams& params, std::vector<std::string>& errors);

    std::vector<int32_t> m_upperBoundChannels;
};
