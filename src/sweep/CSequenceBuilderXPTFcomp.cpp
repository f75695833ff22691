#include "sweep/CSequenceBuilderXPTFcomp.h"

#include "sweep/BuilderShared.h"

void CSequenceBuilderXPTFcomp::AppendSquenceActivities(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                                 ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderXPTFcomp::AppendSquenceActivities"));
}

void CSequenceBuilderXPTFcomp::AppendSegments(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                        std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderXPTFcomp::AppendSegments"));
}
