#include "sweep/CSequenceBuilderAptLin.h"

#include "sweep/BuilderShared.h"

void CSequenceBuilderAptLin::AppendSquenceActivities(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                                 ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderAptLin::AppendSquenceActivities"));
}

void CSequenceBuilderAptLin::AppendSegments(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                        std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderAptLin::AppendSegments"));
}
