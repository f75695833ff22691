#pragma once
// The automation server's net-loss methods, as far as they reach the
// calibration manager: the client's losses go to "VIRTUAL_CONFIG" (or to a
// named configuration), ClearRfNetLoss saves pending edits and empties the
// database. Each function works on the process-wide manager unless one is
// given. Failures are the manager's CApplicationException.
#include <cstdint>
#include <string>

class ICalibrationManager;

namespace RfNetLoss {

// Loss of the single path -1 of "VIRTUAL_CONFIG" at a frequency.
void LoadSingleRfNetLoss(double freqMhz, double lossDb, ICalibrationManager* manager = nullptr);
// Loss of a numbered path of "VIRTUAL_CONFIG".
void LoadMultipleRfNetLoss(int32_t path, double freqMhz, double lossDb, ICalibrationManager* manager = nullptr);
// Clear(true): saves pending edits, then removes every configuration.
void ClearRfNetLoss(ICalibrationManager* manager = nullptr);
// Loss of a path of the named configuration; a null name (argument absent)
// does nothing, an empty one names the configuration "".
void LoadMultipleConfigRfNetLoss(const std::string* configName, int32_t path, double freqMhz, double lossDb,
                                 ICalibrationManager* manager = nullptr);

} // namespace RfNetLoss
