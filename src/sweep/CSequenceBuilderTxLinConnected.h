#pragma once
// Tx calibration builder run by the builder formation. Its activities are
// not available in this build yet: each call leaves one error entry naming
// the builder, so a sweep that asks for it fails visibly instead of
// silently missing its steps.
#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderTxLinConnected : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;
};
