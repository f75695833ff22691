#pragma once
// The Rx trigger of an emulated RZC sweep measured on the RF bench: the
// phone's Rx AGC while the generator is off, then at the trigger level.
#include <cstdint>

#include "phone_emulator/RzcResultSections.h"
#include "rfbench/RfBench.h"

namespace rfbench {

// Steps the bench's downlink from off to dbm at mhz and reports the AGC
// before and after; the trigger fires (status 1) when the AGC moved. The
// downlink stays on at dbm afterwards.
emu::RxTriggerEntry RxTriggerFromBench(RfBench& bench, double mhz, double dbm, uint32_t pollingSegments);

} // namespace rfbench
