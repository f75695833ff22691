#pragma once
// File operations of the data-logging nodes on Windows path texts (mapped
// below the installation root). None of them throws.

#include <string>

namespace log_file_ops {

bool Exists(const std::string& path);
// Creates one folder; true when it exists afterwards.
bool CreateFolder(const std::string& path);
// Creates every missing level of a folder path.
bool CreateFolders(const std::string& path);
// Copies a file; with refuseExisting an existing target makes it fail.
bool CopyFile(const std::string& source, const std::string& target, bool refuseExisting);
// Moves a file without replacing an existing target; across file systems
// the file is copied and the source removed.
bool MoveFile(const std::string& source, const std::string& target);
bool DeleteFile(const std::string& path);
// Removes an empty folder.
bool RemoveFolder(const std::string& path);

}  // namespace log_file_ops
