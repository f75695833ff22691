#pragma once
// APT linearizer builder: the characterization points of up to eight PA
// states, looked up in the APT characterization cache, go into the APT
// linearizer region of the APT build block. Its record and segment
// activities (and the parameter checks) are not available in this build
// yet: each call leaves one error entry naming the builder.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderAptLin : public CSequenceBuilderNotAvailable {
public:
    CSequenceBuilderAptLin() : CSequenceBuilderNotAvailable("CSequenceBuilderAptLin") {}

    // Fills the linearizer region of the 12270-byte block at `block` for the
    // PA states of m_paStates (the first eight); true when every PA state
    // found its points. No version-3 table present and no loaded cache:
    // false without a message.
    bool updateAptCharData(const SweepContext& context, uint8_t* block, std::vector<std::string>& errors);

    std::vector<uint16_t> m_paStates;
    std::vector<double> m_aptPaGainDelta;  // dB, one per PA state
};
