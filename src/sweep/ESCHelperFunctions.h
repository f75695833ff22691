#pragma once
// Vocabulary of the ESC sweeps: the names of the ESC sweep types and the
// text of the per-segment error word the phone returns with sweep results
// (tables generated from the type and error lists into ESCHelperTables_gen.cpp).
#include <cstdint>
#include <string>

#include "base/CodeText.h"

extern const CodeText kESCSweepTypeNames[38];
extern const CodeText kESCSegmentErrorTexts[31];

// The name of a sweep type; the empty text for a type without one.
std::string ESC_SweepTypeName(int32_t sweepType);
// The text of the lowest set bit among bits 0 to 30 of the error word,
// "UNKNOWN ERROR CODE" when none of them is set.
std::string ESC_SegmentErrorText(uint64_t errorWord);
