#pragma once
// Radio tear-down of a segment-mode sweep in the record builder's manner:
// one build segment with a format-0 tear-down block, the step's frequency
// turned into its channel first.
#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderTearDownV01 : public CSequenceBuilder {
public:
    static constexpr uint16_t kActivityCode = 1;

    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;
};
