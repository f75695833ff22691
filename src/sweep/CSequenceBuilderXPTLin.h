#pragma once
// XPT linearizer builder (record mode): for each XPT mode (at most two) and
// each of its states four records - XPT build, polling on the build,
// execute, polling on the execute - each with a blank tester step, and a
// data exchange between consecutive states of a mode. Each build's segment
// number is published as "XPT_handles" + mode index for the XPT
// frequency compensation.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderXPTLin : public CSequenceBuilder {
public:
    // Most RGI/bias pairs, measured powers and detrough tables the record's
    // XPT area holds.
    static constexpr size_t kMaxRgis = 32;
    static constexpr size_t kMaxPowers = 6;
    static constexpr size_t kTableValues = 128;

    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    virtual void ValidateAndLoadParams(const SweepContext& context, const ESCSweepParams& params,
                                       std::vector<std::string>& errors);

    std::vector<uint32_t> m_upperBoundChannels;

private:
    // The build record of one state; false (with an error entry) when the
    // state's lists do not fit the record or its bandwidth row is missing.
    bool FillBuildRecord(const SweepContext& context, const RZCTxSweepParams& tx, const XptStateParams& state,
                         uint16_t mode, ESCSweepRecord& record, std::vector<std::string>& errors) const;
};
