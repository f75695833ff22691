#pragma once
// XPT stage-0 sweep as ESC records: per XPT mode and state every
// combination of RGI, bias and IQ offset, 32 points per build record, each
// build followed by its polling, execute and polling records; with box
// measurements the tester steps and an FBRx gain activity per chunk.
#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderXPTSTG0 : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
};
