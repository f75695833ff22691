#pragma once
// XPT characterization dispatch: the RGI-bias determination, Pin and
// Volterra kernel steps by sweep type and the sweep's enable flags.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilderXptPin.h"
#include "sweep/CSequenceBuilderXptRgiBiasDeter.h"
#include "sweep/CSequenceBuilderXptVolterraKernel.h"

class CSequenceBuilderXptChar : public CSequenceBuilder {
public:
    class CSeqXptCharImpl : public CSequenceBuilderXptRgiBiasDeter {
    public:
        void AddXPTCharSequence(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                std::vector<std::string>& errors);
        CSequenceBuilderXptPin pin;
        CSequenceBuilderXptVolterraKernel volterra;
    };

    CSequenceBuilderXptChar() : m_impl(std::make_unique<CSeqXptCharImpl>()) {}
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;

private:
    std::unique_ptr<CSeqXptCharImpl> m_impl;
};
