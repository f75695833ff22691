#pragma once
// Rx gain calibration of an emulated RZC sweep measured on the RF bench: the
// phone's Rx AGC per channel and LNA state at the scripted downlink levels.
#include <cstdint>
#include <vector>

#include "phone_emulator/RzcResultSections.h"
#include "phone_emulator/SweepEngine.h"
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

// The Rx gain results of an emulated sweep's DATA segment computed from
// what the sweep ran since its previous DATA segment: every multi-Rx gain
// build (record or request form) measures its LNA states on the paths it names (none named: each
// receive path of the last radio set-up, version 1), at that path's first
// channel or frequency, reading the bench's Rx model of (rfMode, benchPath)
// at the downlink of the build's execute step: the step of the generator's
// list running then (see RfBench::ReportDownlinkList), or, without a timed
// sweep, the level the tester holds when the phone answers. One path result
// per path (in order of first measurement), channels and LNA states in
// order of first measurement; the fields the sweep does not carry (NV
// container, PLL id, sub-band) as in `pathFields`; the Rx NV outcome as in
// `nv`. A build that sends its layout byte alone carries no LNA states: the
// phone measures `ownLnaStates` (its own plan; none: nothing) on every
// receive path. Nothing when the sweep measured nothing.
emu::SweepEngine::SweepSectionWriter RxGainFromSweep(RfBench& bench, int32_t rfMode, int32_t benchPath,
                                                     emu::RxGainPath pathFields = {}, emu::RxGainResult nv = {},
                                                     std::vector<uint8_t> ownLnaStates = {});

} // namespace rfbench
