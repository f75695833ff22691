#pragma once
// XPT frequency-compensation builder: on each channel one execute activity
// per XPT state with frequency-compensation measurement points; each
// refers, through the handle the XPT linearizer published for its XPT
// mode ("XPT_handles" + mode index), to the XPT data on the phone.
// Record mode only.
#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderXPTFcomp : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
};
