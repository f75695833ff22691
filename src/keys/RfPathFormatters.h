#pragma once
// Display formatters of the RF path record keys and of the antenna-connection
// keys. Each reads the stored value as a 32-bit signed integer.

#include <string>

// 0 "PRx", 1 "DRx", 2 "Tx", other "UNK".
void FormatPathType(const void* value, std::string& out);
// 0 "Rx", 1 "Tx", other "UNK".
void FormatTransceiverType(const void* value, std::string& out);
// 0 "NO_CAL", 1 "FULL_CAL", 2 "OFFSET_CAL"; other values leave `out` unchanged.
void FormatCalibrationAction(const void* value, std::string& out);
// Appends one text per set bit 0 to 15, in rising order.
void FormatSignalPathCapability(const void* value, std::string& out);

// Antenna-connection record formatters.
void AntennaTypeToName(const void* value, std::string& out);        // PATCH, DIPOLE, INVALID, UNKNOWN
void PolarizationToName(const void* value, std::string& out);       // HORIZONTAL, VERTICAL, INVALID, UNKNOWN
void PlatformTypeToName(const void* value, std::string& out);       // UE, CPE, INVALID, UNKNOWN
// The module type number (0 to 38) as decimal text, other values "UNKNOWN".
void AntennaModuleTypeToName(const void* value, std::string& out);
