#pragma once
// FBRx gains per channel of an FBRx gain-calibration sweep, relative to the
// reference channel, from the phone's FBRx gain results and the
// reference-calibration data.
#include <cstdint>
#include <map>

#include "sweep/RefCalData.h"
#include "sweep/Sweep.h"

// Set (1: records of segment kind 4, 0: the others) -> FBRx gain state ->
// channel -> gain in dB.
using ESCFBGainByChannel = std::map<uint8_t, std::map<uint8_t, std::map<uint32_t, double>>>;

// For each record whose low action word is 0x8200: with its FBRx gain
// result (state, reading r; the AGC result when agc is set) and its first
// channel, gain = 20 log10(r) + Pref - Gref, where Pref and Gref (20 log10 of
// the reference gain) are the reference data of (channel, state), or are
// interpolated over uplink frequency between the state's reference entries
// (ends clamped; 999.9 for a state without any). The first record of a
// (set, state, channel) counts. Afterwards every gain has the reference
// channel's gain of its (set, state) subtracted (0 when it has none).
// reference: (channel, FBRx gain state) -> reference record.
void ESC_ComputeFBGainByChannel(const sweep& s, uint32_t refChannel, int32_t rfMode, RefCalV2Map reference,
                                ESCFBGainByChannel& table, uint8_t agc);
