#include "nodes/datalogging/LogFileOps.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/PathMap.h"

namespace log_file_ops {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(platform::MapPath(path), ec);
}

bool CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::path p = platform::MapPath(path);
    fs::create_directory(p, ec);
    return fs::is_directory(p, ec);
}

bool CreateFolders(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::path p = platform::MapPath(path);
    fs::create_directories(p, ec);
    return fs::is_directory(p, ec);
}

bool CopyFile(const std::string& source, const std::string& target, bool refuseExisting) {
    if (source.empty() || target.empty()) return false;
    std::error_code ec;
    const fs::path from = platform::MapPath(source);
    const fs::path to = platform::MapPath(target);
    if (!fs::is_regular_file(from, ec)) return false;
    if (fs::exists(to, ec) && (refuseExisting || fs::equivalent(from, to, ec))) return false;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

bool MoveFile(const std::string& source, const std::string& target) {
    if (source.empty() || target.empty()) return false;
    std::error_code ec;
    const fs::path from = platform::MapPath(source);
    const fs::path to = platform::MapPath(target);
    if (!fs::exists(from, ec) || fs::exists(to, ec)) return false;
    fs::rename(from, to, ec);
    if (!ec) return true;
    if (ec != std::errc::cross_device_link) return false;
    // Another file system: copy, then remove the source.
    if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec) return false;
    if (!fs::remove(from, ec) || ec) {
        fs::remove(to, ec);
        return false;
    }
    return true;
}

bool DeleteFile(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::path p = platform::MapPath(path);
    if (!fs::is_regular_file(p, ec)) return false;
    return fs::remove(p, ec) && !ec;
}

bool RemoveFolder(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::path p = platform::MapPath(path);
    if (!fs::is_directory(p, ec) || !fs::is_empty(p, ec)) return false;
    return fs::remove(p, ec) && !ec;
}

}  // namespace log_file_ops
