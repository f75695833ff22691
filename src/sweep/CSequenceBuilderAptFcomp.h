#pragma once
// APT frequency-compensation builder: on the sweep's second channel one
// build activity whose APT block (kind 2) carries one entry per PA state
// (RGI or power, thresholds, offsets, optional power limits) with the
// number of channels; on every channel one execute activity and two blank
// tester steps.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderAptFcomp : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    virtual void ValidateAndLoadParams(const ESCSweepParams& params, std::vector<std::string>& errors);

    uint8_t m_paStateCount = 0;
    uint8_t m_channelCount = 0;
    uint16_t m_buildDuration = 0;
    uint16_t m_execDuration = 0;
    uint8_t m_limits = 0;
    std::vector<uint16_t> m_paStates, m_rgiThresholds;
    std::vector<double> m_powers, m_offsets;
    std::vector<uint16_t> m_rgiPowerSelections, m_rgis;
    std::vector<double> m_maxPowers, m_minPowers;

private:
    void FillBlock(uint8_t* block, std::vector<std::string>& errors) const;
};
