#pragma once
// Radio set-up of a segment-mode sweep in the record builder's manner: the
// same comparison, durations and RF path list, written as a build segment
// with a format-0 radio-setup block, then an execute or polling segment by
// the kind of change. The step's frequency is always turned into its channel
// first. List mode only.
#include "sweep/CSequenceBuilderRadioSetup.h"

class CSequenceBuilderRadioSetupV01 : public CSequenceBuilderRadioSetup {
public:
    // Record mode is not this builder's: nothing happens.
    void AppendSquenceActivities(SweepContext&, ESCSweepParams&, sweep&, ESCSweepInfo&, std::vector<std::string>&) override
    {
    }
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;
};
