#pragma once
// Writes the station configuration that switches the message streams on
// (and modal dialogs off) where the default one is looked for below an
// installation root. The streams read it once, when they are first made.
#include <filesystem>
#include <fstream>

namespace test_support {

inline void WriteStreamsStationConfig(const std::filesystem::path& root)
{
    const std::filesystem::path databases = root / "drive_c" / "Zentrova" / "KIVRA" / "Databases";
    std::filesystem::create_directories(databases);
    std::ofstream(databases / "StationConfig.xml")
        << "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE StationConfiguration [ <!ATTLIST ItemGroup id ID #REQUIRED> ]>\n"
           "<StationConfiguration><ItemGroup id=\"BoolItems\">"
           "<ConfigItem name=\"enableServerDebugLogsOutput\" value=\"1\"/>"
           "<ConfigItem name=\"suppressModalDlg\" value=\"1\"/>"
           "</ItemGroup></StationConfiguration>\n";
}

} // namespace test_support
