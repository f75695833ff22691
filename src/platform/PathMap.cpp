#include "platform/PathMap.h"

#include "platform/InstallRoot.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::mutex g_driveMutex;
std::map<char, fs::path>& DriveOverrides()
{
    static std::map<char, fs::path> overrides;
    return overrides;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSep(char c) { return c == '\\' || c == '/'; }

// The name of the entry in `dir` that `name` denotes: `name` itself when it
// exists as written, else the first case-insensitive match in sorted order;
// nullopt when there is none.
std::optional<std::string> ResolveComponent(const fs::path& dir, const std::string& name)
{
    std::error_code ec;
    fs::path probe = dir.empty() ? fs::path(".") : dir;
    if (fs::symlink_status(probe / name, ec).type() != fs::file_type::not_found && !ec)
        return name;
    std::optional<std::string> best;
    fs::directory_iterator it(probe, ec);
    if (ec)
        return std::nullopt;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::string entry = it->path().filename().string();
        if (EqualsNoCase(entry, name) && (!best || entry < *best))
            best = std::move(entry);
    }
    return best;
}

std::vector<std::string> SplitComponents(std::string_view text)
{
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSep(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !IsSep(text[i]))
            ++i;
        if (i > start) {
            std::string_view c = text.substr(start, i - start);
            if (c != ".")
                parts.emplace_back(c);
        }
    }
    return parts;
}

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

fs::path DriveFolder(char letter)
{
    char up = Upper(letter);
    std::string var = std::string("RFCAL_DRIVE_") + up;
    if (const char* env = std::getenv(var.c_str()); env && *env)
        return env;
    {
        std::lock_guard lock(g_driveMutex);
        auto it = DriveOverrides().find(up);
        if (it != DriveOverrides().end())
            return it->second;
    }
    return InstallRoot() / (std::string("drive_") + Lower(letter));
}

fs::path ConfiguredDriveFolder(char letter)
{
    const char up = Upper(letter);
    const std::string var = std::string("RFCAL_DRIVE_") + up;
    if (const char* env = std::getenv(var.c_str()); env && *env)
        return env;
    std::lock_guard lock(g_driveMutex);
    auto it = DriveOverrides().find(up);
    return it != DriveOverrides().end() ? it->second : fs::path();
}

void SetDriveFolder(char letter, const fs::path& folder)
{
    std::lock_guard lock(g_driveMutex);
    if (folder.empty())
        DriveOverrides().erase(Upper(letter));
    else
        DriveOverrides()[Upper(letter)] = folder;
}

fs::path MapPath(std::string_view text)
{
    if (text.empty())
        return {};

    // "\\?\" long-path prefix.
    std::string unprefixed;
    if (text.size() >= 4 && IsSep(text[0]) && IsSep(text[1]) && text[2] == '?' && IsSep(text[3])) {
        std::string_view rest = text.substr(4);
        if (rest.size() >= 4 && EqualsNoCase(rest.substr(0, 3), "UNC") && IsSep(rest[3]))
            unprefixed = "\\\\" + std::string(rest.substr(4));
        else
            unprefixed = std::string(rest);
        text = unprefixed;
    }

    fs::path base;        // where the components start; empty: relative
    std::string_view rest = text;
    if (text.size() >= 2 && IsSep(text[0]) && IsSep(text[1]) && (text[0] == '\\' || text[1] == '\\')) {
        base = InstallRoot() / "unc";
        rest = text.substr(2);
    } else if (text.size() >= 2 && IsLetter(text[0]) && text[1] == ':') {
        base = DriveFolder(text[0]);
        rest = text.substr(2);
    } else if (text[0] == '\\') {
        base = DriveFolder('C');
        rest = text.substr(1);
    } else if (text[0] == '/') {
        base = "/";
        rest = text.substr(1);
    }

    fs::path built = base;
    bool missing = false;
    for (std::string& part : SplitComponents(rest)) {
        if (part == "..") {
            built /= part;
            continue;
        }
        if (!missing) {
            if (auto actual = ResolveComponent(built, part))
                part = std::move(*actual);
            else
                missing = true;
        }
        built /= part;
    }
    if (built.empty())
        return ".";
    return built;
}

std::string JoinWinPath(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string out(folder);
    if (!IsSep(out.back()))
        out.push_back('\\');
    out.append(name);
    return out;
}

} // namespace platform
