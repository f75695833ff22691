#pragma once
// APT linearizer builder: one build activity whose APT block (kind 1)
// carries the characterization points of up to eight PA states, looked up
// in the APT characterization cache, and one execute activity. Before it
// builds it checks the sweep's channel or frequency plan against the upper
// bounds of the Tx linearizer section.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CAptTableInfo.h"
#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderAptLin : public CSequenceBuilder {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;
    // Loads the members and appends one text per failed check.
    virtual void ValidateAndLoadParams(const SweepContext& context, const ESCSweepParams& params,
                                       std::vector<std::string>& errors);

    // Fills the linearizer region of the 12270-byte block at `block` for the
    // PA states of m_paStates (the first eight); true when every PA state
    // found its points. No version-3 table present and no loaded cache:
    // false without a message.
    bool updateAptCharData(const SweepContext& context, uint8_t* block, std::vector<std::string>& errors);
    // The same from the version-3.1 table (entries by bandwidth in MHz).
    bool updateAptCharData_1(const SweepContext& context, uint8_t* block, std::vector<std::string>& errors);

    uint16_t m_buildDuration = 0;
    uint16_t m_execDuration = 0;
    uint16_t m_overrideDuration = 0;
    std::vector<uint16_t> m_paStates;
    std::vector<double> m_aptPaGainDelta;  // dB, one per PA state
    std::vector<uint32_t> m_upperBoundChannels;
    std::vector<uint32_t> m_upperBoundFrequencies;  // kHz
    uint8_t m_frequencyMode = 0;

private:
    // Writes the measurement-assist byte, the kind and the override duration.
    void FillBlockHead(const RZCTxSweepParams& tx, uint8_t* block) const;
    bool FillPaState(size_t i, uint16_t pa, const std::vector<AptCharPoint>& points, bool withDelta, uint8_t* block,
                     const char* where, std::vector<std::string>& errors) const;
};

// The bandwidth in MHz under which the version-3.1 table keeps a step's
// entries: LTE 40 with two bandwidths else 10, NR5G SUB6 by bandwidth type,
// other technologies 0.
int32_t AptCharBandwidthMHz(const SweepContext& context);
// Whether the context's first transmit path allows the nearest-channel
// search of the version-3.1 table.
bool AptCharNearestChannelAllowed(const SweepContext& context);
// The version-3.1 entry of a PA state: exact (bandwidth, channel), (bandwidth,
// frequency), then the 10 MHz entries (after `beforeFallback`, may be
// null), then, where allowed, the nearest channels in the same order.
CAptTableInfo::Map::const_iterator FindAptCharEntryByBandwidth(const SweepContext& context, int32_t bandwidth,
                                                               int32_t paState, void (*beforeFallback)(
                                                                   const SweepContext&, int32_t, int32_t));
