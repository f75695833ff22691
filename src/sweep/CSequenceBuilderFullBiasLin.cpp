#include "sweep/CSequenceBuilderFullBiasLin.h"

#include "sweep/BuilderShared.h"

void CSequenceBuilderFullBiasLin::AppendSquenceActivities(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                                 ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderFullBiasLin::AppendSquenceActivities"));
}

void CSequenceBuilderFullBiasLin::AppendSegments(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                        std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderFullBiasLin::AppendSegments"));
}
