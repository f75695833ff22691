#pragma once
// Radio tear-down of a sweep built as ESC sweep records, after the data
// step: one record whose radio-setup area says "tear down" and the tester
// steps covering it; in matrix mode spread over groups padded to the
// steps-per-group count.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderTearDown : public CSequenceBuilder {
public:
    static constexpr uint16_t kActivityCode = 1;

    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    virtual void AppendListModeTearDown(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                        std::vector<std::string>& errors);
    virtual void AppendMatrixModeTearDown(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                          std::vector<std::string>& errors);
};
