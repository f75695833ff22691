#pragma once
// The emulated phone's calibration sweeps reported into the RF bench: as a
// sweep runs, the Tx state of every segment (channel of the radio
// configuration or set-up, PA state, RGI and bias of a Tx override or of
// the FBRx gain entry an FBRx execute runs) goes to the bench with the
// segment's duration, so a tester triggering on the phone's Tx measures
// what the phone sends at each moment of the sweep.
#include <cstdint>
#include <functional>
#include <vector>

#include "phone_emulator/SweepEngine.h"
#include "rfbench/RfBench.h"

namespace rfbench {

// The RF mode of a radio set-up's technology and band; without one the
// sweep keeps the RF mode the phone last reported.
using RfModeOf = std::function<int32_t(uint16_t technology, uint16_t band)>;

// The Tx state after each segment, starting from `start` (the phone's
// state before the sweep): a Tx override or an FBRx gain execute switches
// Tx on with its settings, a tear-down switches it off, other segments
// keep the state before them.
std::vector<TxState> SweepTxStates(const std::vector<emu::SweepEngine::Segment>& segments, TxState start,
                                   const RfModeOf& rfModeOf = {});

// Installs the report as the engine's sweep listener.
void AttachSweep(emu::SweepEngine& engine, RfBench& bench, RfModeOf rfModeOf = {});

// Rx measurement results of the engine's sweeps read from the bench as the
// sweep runs: the Rx AGC of the phone's Rx model at the generator's level
// and frequency then (what the tester's downlink holds while the phone runs
// a segment range of a serial sweep).
emu::SweepEngine::RxResultSource RxAgcFromBench(RfBench& bench);

// HDET readings of the engine's sweeps read from the bench: the HDET model
// at the power the phone sends in that segment's Tx state (AttachSweep
// reports the states before the results are built).
emu::SweepEngine::HdetSource HdetFromBench(RfBench& bench);

// FB gain measurements of the engine's sweeps read from the bench: the
// phone's feedback receiver sees the power it sends in that segment's Tx
// state through the Tx model's FBRx coupling, and reads
// rxScale x 2^uBias x 10^((P + coupling) / 20) with the rxScale and uBias
// index the segment requests (rounded, held within the signed 16-bit
// range; 0 with Tx off). The result echoes the requested gain state; its
// gain value is the reading too, and its level word carries the reading as
// I with Q 0.
emu::SweepEngine::FbGainSource FbGainFromBench(RfBench& bench);

} // namespace rfbench
