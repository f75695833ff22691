#pragma once
// Directory listings in a stable order, as FindFirstFile/FindNextFile give
// them on NTFS: sorted by name case-insensitively (ASCII letters folded to
// upper case, as NTFS orders, so "A_B" sorts after "AAB"), then byte-wise for
// names equal but for case. "First" and "last" file are the same on every run.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DirEntry {
    std::filesystem::path path;  // full path (folder / name)
    std::string name;            // file name only
    bool isDirectory = false;    // a folder, or a link to one
};

// Entries of `folder` whose names match the wildcard `pattern` ('*' any run,
// '?' exactly one character, case-insensitive; "", "*" and "*.*" match
// everything); "." and ".." never appear. A missing or unreadable folder gives
// an empty list.
std::vector<DirEntry> ListDirectory(const std::filesystem::path& folder, std::string_view pattern = "*");

// FindFirstFile-style: a Windows path text whose last component is the
// pattern ("C:\Logs\*.txt", "Results\run?.csv"); the folder goes through
// MapPath.
std::vector<DirEntry> FindFiles(std::string_view windowsPattern);

// Case-insensitive (ASCII) wildcard match of a whole name.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The listing order: true when `a` sorts before `b`.
bool NameLess(std::string_view a, std::string_view b);

} // namespace platform
