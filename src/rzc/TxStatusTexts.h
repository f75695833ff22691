#pragma once
// Texts of the phone's Tx calibration status codes and of the M-line status
// bit mask (tables generated into TxStatusTables.cpp).
#include <cstdint>
#include <string>

#include "base/CodeText.h"

extern const CodeText kXptStatusTexts[50];
extern const CodeText kMLineStatusTexts[10];

// The text of a path or XPT status code; empty for a code without one.
std::string GetXptStatusText(uint8_t code);
// "Success" for 0, else the texts of the set bits 0 to 9 in ascending order.
std::string GetMLineStatusText(uint32_t mask);
