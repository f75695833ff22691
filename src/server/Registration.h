#pragma once
// Registration of the automation server: a file under the installation root
// ("registration/RFCalibration.json") that maps the ProgID "RFCalibration.1"
// and the version-independent ProgID "RFCalibration" to the executable that
// serves it (started with --embedding).
#include <filesystem>
#include <string>

namespace registration {

inline constexpr char kProgId[] = "RFCalibration.1";
inline constexpr char kVersionIndependentProgId[] = "RFCalibration";
inline constexpr char kClassDescription[] = "RFCalibration Class";
inline constexpr char kVersion[] = "1.0";
inline constexpr char kAppName[] = "Ravelin_Server";
inline constexpr char kClassId[] = "{6B1D7C52-3E0A-4F4B-9C1E-2F7A9D3B5E01}";
inline constexpr char kAppId[] = "{6B1D7C52-3E0A-4F4B-9C1E-2F7A9D3B5E02}";
inline constexpr char kTypeLibId[] = "{6B1D7C52-3E0A-4F4B-9C1E-2F7A9D3B5E03}";

// <installation root>/registration/RFCalibration.json
std::filesystem::path RegistrationFile();

// Writes the file (through a temporary file and a rename) naming the given
// executable; false with error set when it cannot be written.
bool RegisterServer(const std::filesystem::path& executable, std::string& error);
// Removes the file; a file that is not there is no error.
bool UnregisterServer(std::string& error);

// The executable of the running process.
std::filesystem::path CurrentExecutable();

} // namespace registration
