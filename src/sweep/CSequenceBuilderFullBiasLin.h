#pragma once
// Full-bias linearizer builder: one build activity whose APT block (kind 0)
// carries, per PA state, a fixed bias and ICQ, the RGIs to sweep and the
// expected power of each RGI, and one execute activity. Missing bias and
// ICQ values come from the APT characterization cache (its point with the
// largest bias); with expected-power option 1 every RGI also gets a tester
// step.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CAptTableInfo.h"
#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderFullBiasLin : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;
    // Throws CApplicationException when the expected-power option's list is
    // missing; the other findings go to the error list.
    virtual void ValidateAndLoadParams(const SweepContext& context, const ESCSweepParams& params,
                                       std::vector<std::string>& errors);
    // Full-bias record `index` of the block (and, with option 1, one tester
    // step per RGI); a PA state without its per-state values gives an error
    // entry and leaves its record empty.
    virtual void FillPaStateRecord(const SweepContext& context, sweep& sw, uint8_t* block, size_t index,
                                   std::vector<std::string>& errors);
    // Bias and ICQ from the characterization cache where the lists are
    // empty; false when they are not complete.
    bool LoadBiasFromCharData(const SweepContext& context);
    bool LoadBiasFromCharDataByBandwidth(const SweepContext& context);

    uint8_t m_frequencyMode = 0;
    uint16_t m_buildDuration = 0;
    uint16_t m_execDuration = 0;
    uint16_t m_overrideDuration = 0;
    uint8_t m_limits = 0;
    uint8_t m_powerOption = 1;
    int32_t m_upperBoundChannel = -1;
    uint32_t m_upperBoundFrequency = 0;
    std::vector<uint16_t> m_paStates;
    std::vector<std::vector<uint16_t>> m_rgiLists;
    std::vector<uint16_t> m_biases;
    std::vector<uint16_t> m_icqs;
    std::vector<uint32_t> m_upperBoundChannels;
    std::vector<uint32_t> m_upperBoundFrequencies;
    std::vector<double> m_startPowers, m_deltaPowers, m_paGains, m_minDeltaPowers, m_maxLinPowers, m_minLinPowers;

private:
    void FillBlockHead(const RZCTxSweepParams& tx, uint8_t* block, bool frequencyForm) const;
};

// The first characterization point with the largest bias; with
// `icqBreaksTies` the larger ICQ decides between equal biases.
const AptCharPoint* AptCharLargestBiasPoint(const std::vector<AptCharPoint>& points, bool icqBreaksTies);

// Which of the bias and ICQ lists the characterization data fills: the ones
// that were empty, now `count` zeros.
struct AptCharBiasFill {
    bool bias = false;
    bool icq = false;
};
AptCharBiasFill AptCharPrepareBiasFill(size_t count, std::vector<uint16_t>& biases, std::vector<uint16_t>& icqs);
// Entry i of the lists to fill from the point (none: nothing).
void AptCharFillBiasIcq(const AptCharPoint* point, size_t i, AptCharBiasFill fill, std::vector<uint16_t>& biases,
                        std::vector<uint16_t>& icqs);
