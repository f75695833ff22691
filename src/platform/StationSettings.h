#pragma once
// Start-up reading of the station's settings file (SettingsFile.h) and the
// hand-over of each section to the table that uses it.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ComPortMap.h"

namespace platform {

// What the settings file sets, once read.
struct StationSettings {
    ComPortTable comPorts;
};

// The text a new settings file starts with: every known section, its entries
// explained in comments.
const char* SettingsFileTemplate();

// Writes the template to the file when no file exists there. False (and a
// problem) when it cannot be written.
bool CreateSettingsFileIfMissing(const std::filesystem::path& file, std::vector<std::string>& problems);

// Reads the file. Sections nobody uses and refused entries are described in
// problems (with their line numbers) and otherwise ignored.
StationSettings ReadStationSettings(const std::filesystem::path& file, std::vector<std::string>& problems);

// Once per process, as a front end starts: creates the settings file under
// the installation root when it is missing, reads it, installs and fixes the
// COM port table, and reports each problem once through ReportError. Later
// calls do nothing.
void LoadStationSettings();

} // namespace platform
