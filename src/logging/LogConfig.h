#pragma once
// The station's log configuration file (LogConfig): station-wide settings
// that replace the data-logging nodes' own rules: which log kinds a run
// produces, the base folder and name of the run's log folder, the
// stylesheet folder, one folder per log kind, logs only on error, and the
// log-file-name template. Also the folder-creation routine and the
// timestamp formatters of the templates.

#include <array>
#include <string>

// Log kinds, the index into LogConfigSettings::LogFlags.
enum LogKind {
    kLogKindXml = 0,
    kLogKindHtml = 1,
    kLogKindTrux = 2,
    kLogKindTpl3 = 3,
    kLogKindDebug = 4,
    kLogKindLog = 5,
    kLogKindError = 6,
    kLogKindIq = 7,
    kLogKindTxtTrux = 8,
    kLogKindTxtDebug = 9,
    kLogKindTxtLog = 10,
    kLogKindTxtError = 11,
    kLogKindCxml = 12,
    kLogKindCount = 13,
};

struct LogConfigSettings {
    std::array<bool, kLogKindCount> LogFlags{};
    bool LogOnErrorOnly = false;
    bool CreateFolderForEachLogFlag = false;
    std::string LogFolder;
    // The expanded log-file-name template; "%TECHNOLOGIES%" stays in place.
    std::string FileNameTemplate;
    std::string StylesheetFolder;
};

// The name of a log kind; "log" for an index outside 0 to 12.
std::string LogKindName(int index);

// Reads the LogConfig file at `path` (a Windows path text). Without a
// readable, well-formed file: "Legacy log rules will be used." on the log
// stream and nothing changes. Tree name, DUT id and serial number enter the
// folder and file names as single name components. Raises std::runtime_error
// when a folder cannot be created.
void LoadLogConfig(const std::string& path, const std::string& treeName, const std::string& dutId,
                   const std::string& serialNumber, bool* globalSettings, LogConfigSettings* settings);

// Creates every level of a Windows folder path below its drive; a folder
// that exists is no failure. Raises std::runtime_error with a fixed message
// followed by the whole path.
void CreateFolderPath(std::string path);

// "%04d_%02d_%02d" local date; "%02d_%02d_%02d" UTC time of day;
// "%04d_%02d_%02d_%02d_%02d_%02d_%03d" UTC or local date and time.
void FormatLocalDate(char* buffer, size_t size);
void FormatUtcTime(char* buffer, size_t size);
void FormatUtcTimestamp(char* buffer, size_t size);
void FormatLocalTimestamp(char* buffer, size_t size);

// The computer's name.
std::string ComputerName();
