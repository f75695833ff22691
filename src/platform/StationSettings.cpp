#include "platform/StationSettings.h"

#include <fstream>
#include <mutex>
#include <system_error>

#include "platform/ErrorReport.h"
#include "platform/SettingsFile.h"

namespace platform {

const char* SettingsFileTemplate()
{
    return "# Station settings of the RF calibration server: the values the system\n"
           "# would keep in the registry on Windows. Read once when the server, an\n"
           "# unattended run or the console starts: restart after editing.\n"
           "#\n"
           "# [key path] starts a section; \"name = value\" sets a value; lines\n"
           "# starting with # or ; are comments. Values are used exactly as written\n"
           "# (no quotes, no variables, no wildcards).\n"
           "\n"
           "[HARDWARE\\DEVICEMAP\\SERIALCOMM]\n"
           "# The serial devices of the COM ports, one entry per port. Only the ports\n"
           "# named here are searched for phones. For example:\n"
           "# COM1 = /dev/ttyUSB0\n"
           "# COM2 = /dev/serial/by-id/usb-Maker_Phone_0123456789-if00\n"
           "#\n"
           "# A COM port without an entry of its own, when opened by number, uses this\n"
           "# pattern with %d replaced by the port number minus one:\n"
           "# Pattern = /dev/ttyUSB%d\n";
}

bool CreateSettingsFileIfMissing(const std::filesystem::path& file, std::vector<std::string>& problems)
{
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        return true;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << SettingsFileTemplate();
    out.close();
    if (!out) {
        problems.push_back(file.string() + ": cannot be created");
        return false;
    }
    return true;
}

StationSettings ReadStationSettings(const std::filesystem::path& file, std::vector<std::string>& problems)
{
    StationSettings settings;
    const SettingsFile parsed = SettingsFile::Read(file, problems);
    for (const SettingsSection& section : parsed.Sections()) {
        if (SameSettingsName(section.name, kComPortSection))
            settings.comPorts = ReadComPortSection(section, file.string(), problems);
        else
            problems.push_back(file.string() + " line " + std::to_string(section.line) + ": unknown section [" +
                               section.name + "]; it is ignored");
    }
    return settings;
}

void LoadStationSettings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const std::filesystem::path file = SettingsFilePath();
        std::vector<std::string> problems;
        StationSettings settings;
        if (CreateSettingsFileIfMissing(file, problems))
            settings = ReadStationSettings(file, problems);
        ReplaceComPortTable(std::move(settings.comPorts));
        FixComPortTable();
        for (const std::string& problem : problems)
            ReportError("Station settings: " + problem);
    });
}

} // namespace platform
