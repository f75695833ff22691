#include "sweep/CSequenceBuilderAptFcomp.h"

#include "sweep/BuilderShared.h"

void CSequenceBuilderAptFcomp::AppendSquenceActivities(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                                 ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderAptFcomp::AppendSquenceActivities"));
}

void CSequenceBuilderAptFcomp::AppendSegments(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                        std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderAptFcomp::AppendSegments"));
}
