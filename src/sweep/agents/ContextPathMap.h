#pragma once
// The sweep context's view of a calibration path group: the RF path
// selection of each kind as the builders read it.
#include <cstdint>
#include <map>
#include <vector>

#include "sweep/CRZCRFCRepository.h"
#include "sweep/SweepContext.h"

// One context entry per path of the group, by kind; with `rxOnly` only the
// Rx kind (1) is kept.
std::map<int32_t, std::vector<RadioPathEntryV1>> ToContextPathMap(const RZCCalPathGroup& group, bool rxOnly = false);
