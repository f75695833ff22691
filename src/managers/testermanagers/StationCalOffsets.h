#pragma once
// The station cal offsets a tester manager loads into its loss tables: the
// receive-side offsets of its two loss-table ports, where a port without
// offsets takes those of the other port.
#include "repository/pathloss/CalibrationRecords.h"

#include <cstdint>

class ICalibrationManager;

namespace StationCalOffsets {

// Fills `first` and `second` with the receive-side offsets of the two port
// codes. When only one port has offsets, both get them; when neither has,
// throws "Failed to obtain station cal offsets for call box path.  Please
// ensure the set cal config test node was run."
void LoadReceiveOffsets(ICalibrationManager& calibration, int32_t firstPort, int32_t secondPort, LossTable& first,
                        LossTable& second);

} // namespace StationCalOffsets
