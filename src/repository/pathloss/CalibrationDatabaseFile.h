#pragma once
// Reader and writer of the calibration database files.
//
// Two formats are read: the calibration database ("CalConfig" / "CalPath" /
// "CalPoint" / "CalPathLink" below any document element) and, for a document
// without any "CalConfig", the path-list loss file ("Path" / "PathName" /
// "Cal_Date" / "AdditionalLoss" / "DataList" / "Data"). Only the first is
// written. File paths are the system's Windows-style texts; they are mapped
// onto the file system here. Texts in memory are Windows-1252.
//
// Errors of the XML layer itself (a path-list "Path" without "DataList", a
// file that cannot be written) are thrown as platform::xml::XmlError.
#include "repository/pathloss/CalibrationRecords.h"

#include <string>

class CalibrationDatabaseFile {
public:
    // Reads either format into `configurations`. keepExisting false empties
    // them first (once the file is found to exist); true adds to them, a
    // configuration of the file replacing one of the same name.
    CalibrationFileResult Read(const std::string& path, CalConfigurations& configurations,
                               bool keepExisting) const;
    // Writes the calibration database XML: to a temporary file beside `path`
    // that then replaces it, so a failed write leaves the old file intact.
    // Frequencies and losses are written in the shortest form that reads back
    // to the same number.
    CalibrationFileResult Write(const std::string& path, const CalConfigurations& configurations) const;
    // Reads a path-list loss file into `configurations` (used by Read).
    CalibrationFileResult ReadPathListFile(const std::string& path, CalConfigurations& configurations) const;
    static std::string ResultText(CalibrationFileResult result);
};
