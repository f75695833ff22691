#pragma once
// In-memory records of the path-loss calibration database: configurations by
// name, each a set of numbered calibration paths, each with a table of losses
// (dB) by frequency (MHz).
#include <cstdint>
#include <map>
#include <string>

// Loss in dB by frequency in MHz, ascending, one entry per frequency.
using LossTable = std::map<double, double>;

// One calibration path. A path made from a link in the file carries the
// source's name, date, day limit and table plus the link's description.
struct CalPath {
    std::string name;
    std::string date;
    int32_t dayLimit = 0;
    LossTable points;
    bool isLink = false;
    std::string srcCalConfig;
    int32_t srcPathNumber = 0;
    int32_t destPathNumber = 0;

    bool operator==(const CalPath&) const = default;
};

// Paths by number, ascending.
using CalConfig = std::map<int32_t, CalPath>;
// Configurations by name (byte-wise, case-sensitive).
using CalConfigurations = std::map<std::string, CalConfig>;

// Result of reading or writing a calibration database file.
enum class CalibrationFileResult : int32_t {
    Success = 0,
    FileNotFound = 1,
    FileUnreadable = 2,
    LinkDestinationExists = 3,
};
