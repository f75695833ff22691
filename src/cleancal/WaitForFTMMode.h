#pragma once
// Waits until the phone reports its operating mode as FTM (1), reading it
// every 200 ms; true when FTM was reached or the phone cannot report its
// mode, false after the time-out.
#include <cstdint>

bool WaitForFTMMode(void* phoneHandle, uint32_t timeoutMs);
