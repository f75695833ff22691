#pragma once
// XPT RGI and bias determination: a build with the RGI-bias part and one
// execute per RGI and bias, connected (band parameters, measured steps) or
// unconnected (Tx parameters, blank steps).
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderXptRgiBiasDeter : public CSequenceBuilder {
public:
    // Index of the context's extra value that counts the RGI-bias executes.
    static constexpr int kExecuteCountIndex = 2;

    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    int32_t Mode() const { return m_mode; }

private:
    int32_t m_mode = 0;  // 0 connected, 1 unconnected; kept between sweeps
};
