#pragma once
// Tx linearizer sweeps of an emulated RZC sweep measured on the RF bench:
// the power of each RGI step from the bench's Tx model.
#include <cstdint>
#include <vector>

#include "phone_emulator/RzcResultSections.h"
#include "rfbench/RfBench.h"

namespace rfbench {

// One linearizer row per RGI, in the order given, with the power the
// bench's Tx model of (rfMode, path) gives at that channel, PA state and
// RGI, rounded to 0.1 dB; bias and Icq as given.
std::vector<emu::TxLinRow> TxLinRowsFromBench(RfBench& bench, int32_t rfMode, int32_t path, uint32_t channel, int32_t paState,
                                              const std::vector<uint16_t>& rgis, uint16_t bias, uint16_t icq);

// The power per RGI of the bench's Tx model, as the phone's FBRx measures it
// (0.1 dB steps).
double TxPowerFromBench(RfBench& bench, int32_t rfMode, int32_t path, uint32_t channel, int32_t paState, uint16_t rgi);

} // namespace rfbench
