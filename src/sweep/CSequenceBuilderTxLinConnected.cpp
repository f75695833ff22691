#include "sweep/CSequenceBuilderTxLinConnected.h"

#include "sweep/BuilderShared.h"

void CSequenceBuilderTxLinConnected::AppendSquenceActivities(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                                 ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderTxLinConnected::AppendSquenceActivities"));
}

void CSequenceBuilderTxLinConnected::AppendSegments(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                        std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText("CSequenceBuilderTxLinConnected::AppendSegments"));
}
