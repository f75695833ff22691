#pragma once
// The static switch-point data the ESC test hands the algorithm under
// "Switchpoint Data": per PA state, the start-power and end-power bounds
// (dBm x 10).
#include <cstdint>
#include <map>
#include <utility>

struct Cstaticinfo {
    std::map<uint8_t, std::pair<double, double>> switchPoints;  // PA state -> (start bound, end bound)
};
