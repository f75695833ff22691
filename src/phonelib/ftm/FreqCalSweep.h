#pragma once
// The caller's record of a CDMA Tx/Rx frequency calibration sweep: the
// request (Rx chain, channels, per-step Tx and Rx settings) and the areas
// the results land in (primary Rx and HDET per frequency and step).
#include <cstdint>

#pragma pack(push, 1)
struct FtmTxRxFreqCalSweep {
    static constexpr unsigned kMaxFreqs = 16;
    static constexpr unsigned kMaxSteps = 20;
    uint16_t rxChain;
    uint8_t numFreqs;
    uint8_t numSteps;
    uint16_t stepLength;
    uint16_t channels[kMaxFreqs];
    uint16_t txAgcPdm[kMaxSteps];
    uint16_t primaryAgc[kMaxSteps];
    uint8_t paRange[kMaxSteps];
    uint8_t readHdet[kMaxSteps];
    uint8_t rxAction[kMaxSteps];
    uint8_t rxPowerMode[kMaxSteps];
    uint16_t primaryRxResults[kMaxFreqs][kMaxSteps];
    uint16_t hdetResults[kMaxFreqs][kMaxSteps];
    uint8_t resultsValid;
};
#pragma pack(pop)
