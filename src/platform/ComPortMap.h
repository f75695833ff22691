#pragma once
// COM port number -> serial device path, one table for the whole process.
// A front end fills it from the station's settings file at start-up and then
// fixes it, so a running connection never sees it change; before that (tests,
// programs that embed the phone library) it can be replaced from code.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct SettingsSection;

inline constexpr char kDefaultComPortPattern[] = "/dev/ttyUSB%d";
// The settings-file section that names the station's serial ports.
inline constexpr char kComPortSection[] = "HARDWARE\\DEVICEMAP\\SERIALCOMM";

struct ComPortTable {
    // Ports named by the station: the only ones ever searched for phones.
    std::map<uint16_t, std::string> devices;
    // Device of any other port: "%d" replaced by the port number minus one.
    std::string pattern = kDefaultComPortPattern;
};

// The device of a COM port: its own entry, else the pattern. Used as it is
// (no shell, no wildcards).
std::string ComPortDevicePath(uint16_t port);
// The ports with an entry of their own, ascending.
std::vector<uint16_t> ConfiguredComPorts();

ComPortTable CurrentComPortTable();
// Replaces the table; false (and nothing changes) once it is fixed.
bool ReplaceComPortTable(ComPortTable table);
// From now on the table never changes.
void FixComPortTable();
bool IsComPortTableFixed();

// The table named by the settings section: "COM<n> = <device>" entries
// (n 1 to 65535, any case) and "Pattern = <path with one %d>". Entries with
// an empty value, another name, a second entry for a port or a pattern
// without exactly one "%d" are left out and described in problems with their
// line numbers; shownFile names the file in those texts.
ComPortTable ReadComPortSection(const SettingsSection& section, const std::string& shownFile,
                                std::vector<std::string>& problems);

} // namespace platform
