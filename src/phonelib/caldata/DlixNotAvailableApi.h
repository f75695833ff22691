#pragma once
// Calibration entry points whose operations are not part of this build
// yet: each logs its name and that fact on the handle's text log and
// answers false, whatever arguments it is given.
#include "phonelib/diag/DlixTypes.h"

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_Polar_Cal_Results(DLIX_HANDLE handle, ...);

} // extern "C"
