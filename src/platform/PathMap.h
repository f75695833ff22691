#pragma once
// Maps Windows-style path texts onto the Linux file system, at the file-system
// boundary. Every file name the system builds the Windows way goes through
// MapPath before it reaches the file system.
//
// Rules:
//  - "\" and "/" both separate; empty and "." components are dropped, ".."
//    is kept (the file system resolves it, as for any path); a trailing
//    separator is dropped.
//  - "X:\..." / "x:/..." / "X:" maps to the drive's folder (DriveFolder). A
//    drive-relative "C:name" is taken as "C:\name" (no per-drive current
//    folder here).
//  - A leading single backslash ("\Logs\a.txt") is the root of drive C:, as
//    the Windows current drive of the system is C:.
//  - A leading "/" is a POSIX absolute path and stays absolute ("//x" too).
//  - UNC "\\server\share\rest" maps to InstallRoot()/"unc"/server/share/rest
//    (it needs two leading separators with at least one backslash). The
//    prefix "\\?\" is dropped ("\\?\C:\x" is "C:\x", "\\?\UNC\s\x" is
//    "\\s\x").
//  - Anything else is relative and stays relative (resolved against the
//    current folder for the look-ups below; "." when nothing is left).
//  - Each component that exists on disk resolves case-insensitively (ASCII
//    letters; other bytes compare exactly): an exact match wins, else the
//    first matching name in byte-wise sorted order. From the first component
//    that does not exist on, components are kept as written, so new files and
//    folders are created as the caller spelled them.
//  - The drive folder itself is used as configured (not case-resolved).
// Nothing is created.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path MapPath(std::string_view path);

// Folder that drive `letter` (either case) maps to: RFCAL_DRIVE_<LETTER> when
// set and not empty (e.g. RFCAL_DRIVE_C=/data/c), else what SetDriveFolder()
// gave, else InstallRoot()/"drive_<letter>" with the letter in lower case.
std::filesystem::path DriveFolder(char letter);
// The folder named for the drive explicitly (RFCAL_DRIVE_<LETTER> or
// SetDriveFolder); empty when the drive only has its default folder.
std::filesystem::path ConfiguredDriveFolder(char letter);
// Overrides a drive's folder for this process; an empty path clears it.
// Thread-safe.
void SetDriveFolder(char letter, const std::filesystem::path& folder);

// Joins with a Windows separator, as the system builds its own path texts:
// "C:\Logs" + "a.txt" -> "C:\Logs\a.txt" ("C:" + "a" -> "C:\a"); no second
// separator after one that is there ("C:\Logs\" or "x/"); an empty folder
// gives the name alone.
std::string JoinWinPath(std::string_view folder, std::string_view name);

// Case-insensitive (ASCII) equality of two names, as the mapping compares.
bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace platform
