#pragma once
// One-shot diag requests used by test algorithms: SBI register write, DIP
// switch mask, DVT command text and FTM command 915. Each reports whether
// the exchange succeeded.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

bool TRUX_SendSBIWrite(DLIX_HANDLE handle, uint8_t slaveId, uint8_t dataMask, uint8_t address, uint8_t data);
bool TRUX_SetDipSwitchMask(DLIX_HANDLE handle, uint16_t mask);
// The reply comes back in the same text (its length stays the same).
bool TRUX_SendDVTCommandString(DLIX_HANDLE handle, char* text);
bool TRUX_SendFtmCommand915(DLIX_HANDLE handle, uint8_t a, uint8_t b, uint8_t c);
