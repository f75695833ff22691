#pragma once
// The emulated phone's FTM radio state reported into the RF bench: RF mode,
// channel, Tx on and off, PA state, Tx gain index and PA bias, as the phone
// receives them. The phone's own answers are left to its other engines.
#include "rfbench/RfBench.h"

namespace emu {
class PhoneModel;
}

namespace rfbench {

void AttachPhone(emu::PhoneModel& model, RfBench& bench);

} // namespace rfbench
