#pragma once
// The path keys a band entry marks with Skip_Path: the SeqCal agents hand
// them to CRZCRFCRepository::AddPathEntries, which takes those paths out of
// the calibration, before they query the path groups.
#include <vector>

#include "sweep/ESCLookupKey.h"

struct RZCSweepParamBlock;

std::vector<ESCLookupKey> SkippedFbrxPathKeys(const RZCSweepParamBlock& band);
std::vector<ESCLookupKey> SkippedRxPathKeys(const RZCSweepParamBlock& band);
