#pragma once
// The emulated phone's FTM radio state reported into the RF bench: RF mode,
// channel, Tx on and off, PA state, Tx gain index (or the Tx AGC PDM value)
// and PA bias, as the phone receives them; the Rx AGC request and the DVGA
// and LNA offsets (reading less the expected AGC) are answered from the
// bench's Rx model.
// The phone's other answers are left to its other engines.
#include "rfbench/RfBench.h"

namespace emu {
class PhoneModel;
}

namespace rfbench {

void AttachPhone(emu::PhoneModel& model, RfBench& bench);

} // namespace rfbench
