#pragma once
// Rx gain calibration of an emulated RZC sweep measured on the RF bench: the
// phone's Rx AGC per channel and LNA state at the scripted downlink levels.
#include <cstdint>
#include <vector>

#include "phone_emulator/RzcResultSections.h"
#include "rfbench/RfBench.h"

namespace rfbench {

struct RxGainChannel {
    uint32_t channel = 0;
    double mhz = 0.0;
};
struct RxGainLevel {
    int lnaState = 0;
    double dlDbm = 0.0;
};

// Fills path.channels and path.offsets: per channel and LNA state the AGC
// the bench's Rx model of (rfMode, benchPath) reads with the downlink at
// that level and frequency. The downlink is left off.
emu::RxGainPath RxGainPathFromBench(RfBench& bench, int32_t rfMode, int32_t benchPath, emu::RxGainPath path,
                                    const std::vector<RxGainChannel>& channels, const std::vector<RxGainLevel>& levels);

} // namespace rfbench
