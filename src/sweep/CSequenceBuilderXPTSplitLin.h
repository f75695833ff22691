#pragma once
// XPT split-linearizer records: per XPT mode the state at the context's XPT
// state index with its M-line values, detrough tables, measurement and
// calculation powers and the arbitrary resource-block configuration.
#include <cstdint>
#include <vector>

#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderXPTSplitLin : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    virtual void ValidateAndLoadParams(const ESCSweepParams& params, std::vector<std::string>& errors);

    std::vector<int32_t> m_upperBoundChannels;
};
