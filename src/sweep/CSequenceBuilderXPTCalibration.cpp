#include "sweep/CSequenceBuilderXPTCalibration.h"

#include "sweep/BuilderShared.h"

void CSequenceBuilderXPTCalibration::AppendSquenceActivities(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                                 ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderXPTCalibration::AppendSquenceActivities"));
}

void CSequenceBuilderXPTCalibration::AppendSegments(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                        std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderXPTCalibration::AppendSegments"));
}
