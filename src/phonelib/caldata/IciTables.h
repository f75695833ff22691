#pragma once
// Built-in tables of the Rx ICI calibration (generated source).
#include <cstdint>

// One frame (38400 chips) of the downlink scrambling code of the reference
// signal, I and Q: bit (i % 8) of byte i / 8 is set for a chip of -1.
extern const uint8_t kIciReferenceChipsI[4800];
extern const uint8_t kIciReferenceChipsQ[4800];
// Raised-cosine pulse (roll-off 0.22) at half-chip spacing, peak at 256.
extern const double kIciPulseTaps[512];
