#pragma once
// Which tester steps the readings of a calibration sweep belong to. A
// stepping tester returns one reading per step from the first
// tester-measured one on; a list-mode tester measures the steps its
// operation list flags (execute flag set) and returns one reading per
// measured step only. The agents walk their records by the form the
// readings come in.
#include <cstddef>
#include <vector>

#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "sweep/Sweep.h"

namespace esc_readings {

// True when the tester answers the steps it measures only.
bool MeasuredStepsOnly(const TE_Capabilities& caps);

// The step of each of `readings` readings, in order, from step `first`
// on: the tester-measured steps only when `measuredOnly`, else every step.
std::vector<size_t> ReadingSteps(const std::vector<ESCSegmentTiming>& steps, size_t first, size_t readings,
                                 bool measuredOnly);

} // namespace esc_readings
