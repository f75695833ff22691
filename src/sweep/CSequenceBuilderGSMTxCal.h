#pragma once
// One GSM Tx calibration sweep: a DA calibration (PA states stepped through
// RGI lists, optionally measured by the tester) or a DPD calibration (one
// PA state, RGI and power), as records or segments carrying the GSM Tx block.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

namespace GsmTxSlot {
constexpr uint16_t kActivityCode = 10;
constexpr int32_t kSegmentActivityId = 11;  // segment mode always uses this id
} // namespace GsmTxSlot

class CSequenceBuilderGSMTxCal : public CSequenceBuilder {
public:
    // The loaded parameters, kept from sweep to sweep.
    class CSequenceBuilderGSMTxCalImpl {
    public:
        std::vector<uint16_t> paStates;
        std::vector<std::vector<int16_t>> rgiLists;
        std::vector<double> startPowers, deltaPowers, maxLimits, minLimits, minDeltaLimits;
        std::vector<uint16_t> modulations;
        uint8_t dpdEnabled = 0;
        uint16_t dpdPaState = 99;
        uint16_t dpdChannelCount = 0;
        double dpdPower = -99.9;
        uint16_t powerOption = 0;
        uint16_t dpdRgi = 0;
        uint8_t testerMeasures = 0;
        uint16_t rgiStepDuration = 0;
        int32_t rgiOrder = 2;  // 2 undecided, 1 falling, 0 rising
        const SweepContext* context = nullptr;

        double StepDurationUs() const { return rgiStepDuration * 48.0 / 13.0; }
        double SweepDurationUs() const { return StepDurationUs() * double(paStates.size()) * 32.0 * double(modulations.size()); }
        // Whole exec segments of the sweep plus one; 0 when the exec
        // duration is 0.
        uint32_t ExecSegmentCount(uint16_t execDurationUs) const;
    };

    CSequenceBuilderGSMTxCal() : m_impl(std::make_unique<CSequenceBuilderGSMTxCalImpl>()) {}

    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;
    virtual void ValidateAndLoadParams(const ESCSweepParams& params, std::vector<std::string>& errors);
    // Fills the 1627-byte block (mode 0 DA, 1 DPD, 2 neither); DA with the
    // tester measuring appends the measuring steps to the sweep.
    void BuildTxCalParams(uint8_t* block, int32_t mode, sweep& sw);

    const CSequenceBuilderGSMTxCalImpl& Impl() const { return *m_impl; }

private:
    // Whether the loaded lists fit the block; an error entry otherwise.
    bool FitsTheBlock(const char* where, std::vector<std::string>& errors) const;
    void AddMeasurement(sweep& sw, int32_t powerDbm, bool firstStep);

    std::unique_ptr<CSequenceBuilderGSMTxCalImpl> m_impl;
};
