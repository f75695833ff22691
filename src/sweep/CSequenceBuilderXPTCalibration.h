#pragma once
// XPT calibration: per XPT state (an EPT or ET operating point) one build
// activity with the 4206-byte XPT build block, the execute activity,
// optional polling and a data exchange between states, as ESC records or as
// self-calibration segments, each with its tester steps.
#include <memory>

#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderXPTCalibration : public CSequenceBuilder {
public:
    class CSeqXPTCalibrationImpl;

    CSequenceBuilderXPTCalibration();
    ~CSequenceBuilderXPTCalibration() override;

    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;

    // Fills one XPT build block (4206 bytes) for a state and its bandwidth
    // row; false with an error entry (nothing written) when a list does not
    // fit its array or the row is missing.
    static bool FillXptBuildParams(uint8_t* block, const XptStateParams& state, size_t row, uint16_t mode,
                                   uint8_t frequencyMode, int32_t upperBound, std::vector<std::string>& errors);

private:
    std::unique_ptr<CSeqXPTCalibrationImpl> m_impl;
};
