#pragma once
// The numbered error lines of the M-line status word the phone returns after
// it computed the XPT M-line of sweep 2.
#include <cstdint>
#include <string>

// One numbered line (with its hint lines) per problem bit of the word, in
// bit order; hasErrors is 1 when any reported bit is set.
std::string ESC_BuildMLineErrorReport(uint32_t statusWord, uint8_t& hasErrors);
