#pragma once
// The parameter block of one stored parameter set: the RF mode (the
// technology code once looked up), the band, the ESC run settings and the
// list of per-sweep records (exactly one for a set read from a file).
#include <array>
#include <cstdint>
#include <vector>

#include "sweep/SweepParams.h"

struct ESCParamBlock {
    int32_t rfMode = 0;
    uint16_t band = 0;
    std::array<uint8_t, 7> settings{};
    std::array<uint8_t, 5> commonBytes{};
    std::array<uint16_t, 4> commonWords{};
    std::array<uint32_t, 2> commonLongs{};
    std::array<uint16_t, 2> commonWords2{};
    uint16_t word = 0;
    std::vector<ESCSweepParams> sweeps;
    std::array<uint8_t, 3> tailBytes{};
    uint32_t tailLong = 0;
    std::array<uint8_t, 7> lastBytes{};
    // RZC sweeps: the phone request is sent compressed / the results are
    // fetched compressed (set by the connected agents from the first band).
    uint8_t rzcCompressedRequest = 0;
    uint8_t rzcCompressedResults = 0;
    // Classic XPT sweeps: run the EPT and ET settings (1) or the single one
    // (0); the PA-state selector of the quiescent currents (0: the default
    // one for every mode); the alignment record of XPT sweep 2.
    uint8_t xptDualMode = 0;
    uint8_t xptPaStateSelector = 0;
    uint8_t xptAlignment = 0;
    // The NV modes of the radio in hand ("NV_Mode", "Dual_Carr_NV_Mode"),
    // its technology, and whether Rx NV is consolidated over technologies
    // ("Use_Consolidated_Rx_NV": LTE records then keep technology code 10).
    int32_t nvMode = 0;
    int32_t dualCarrNvMode = 0;
    int32_t technology = 0;
    uint8_t useConsolidatedRxNV = 0;
};

// The values a node's block starts from before its sections are read.
void ESCParamBlock_InitFresh(ESCParamBlock& block);
