#pragma once
// FBRx gain calibration of an emulated RZC sweep measured on the RF bench:
// per Tx override the phone's Tx power from the bench's Tx model, what its
// feedback receiver reads through the model's FBRx coupling, and the
// thermistor reading of the path.
#include <cstdint>
#include <vector>

#include "phone_emulator/RzcResultSections.h"
#include "phone_emulator/SweepEngine.h"
#include "rfbench/RfBench.h"

namespace rfbench {

// One Tx override of an FBRx gain sweep: the FBRx gain state it is measured
// in and the Tx settings the phone transmits with.
struct FbrxGainStep {
    uint8_t gainState = 0;
    int32_t paState = 0;
    int32_t rgi = 0;
};
// The channels (or frequencies in kHz) of one FBRx mode.
struct FbrxGainModePlan {
    uint8_t mode = 3;
    std::vector<uint32_t> channels;
};

// The bench state of a step on a channel of (rfMode, benchPath), Tx on.
TxState FbrxGainStepState(int32_t rfMode, int32_t benchPath, uint32_t channel, const FbrxGainStep& step);

// Fills path.modes (every step on every channel of every mode) and
// path.thermistor (one bench reading). Per step: nominal and reference Tx
// power = the model's power rounded to 0.1 dB; measured FBRx gain = 32768 x
// 10^((coupling + power - nominal) / 20); expected path gain = the coupling
// in 0.1 dB. DC values, LSE and the other fields stay as the caller gives
// them in `entry`.
emu::FbrxGainPath FbrxGainPathFromBench(RfBench& bench, int32_t rfMode, int32_t benchPath, emu::FbrxGainPath path,
                                        const std::vector<FbrxGainModePlan>& modes, const std::vector<FbrxGainStep>& steps,
                                        const emu::FbrxGainStateEntry& entry = {});

// The FBRx gain results of an emulated sweep's DATA segment computed from
// what the sweep ran since its previous DATA segment: every FBRx gain
// execute measures the entry it names of the last FBRx gain build, on each
// transmit path of the last radio set-up (version 1), at that path's first
// channel or frequency. One path result per transmit path (in order of first
// measurement), FBRx mode 3, channels and gain states in order of first
// measurement, the Tx model of (rfMode, benchPath); DC values, LSE and the
// other fields as in `entry`; the path fields the radio set-up does not
// carry (NV container, PLL id, DC flag) as in `pathFields`. Nothing when the
// sweep measured nothing.
emu::SweepEngine::SweepSectionWriter FbrxGainFromSweep(RfBench& bench, int32_t rfMode, int32_t benchPath,
                                                       emu::FbrxGainPath pathFields = {},
                                                       emu::FbrxGainStateEntry entry = {});

} // namespace rfbench
