#include "sweep/CSequenceBuilderXPTLin.h"

#include "sweep/BuilderShared.h"

void CSequenceBuilderXPTLin::AppendSquenceActivities(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                                 ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderXPTLin::AppendSquenceActivities"));
}

void CSequenceBuilderXPTLin::AppendSegments(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                        std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderXPTLin::AppendSegments"));
}
