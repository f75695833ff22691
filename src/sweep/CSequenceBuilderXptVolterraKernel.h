#pragma once
// XPT Volterra kernel characterization: a build with the Volterra part and
// one execute per entry and RGI.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderXptVolterraKernel : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;
    // One entry per PA state whose RGI and bias lists differ in length.
    static bool CheckXptVolterraLists(const XptVolterraCharParams& p, std::vector<std::string>& errors);
};
