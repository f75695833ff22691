#include "platform/DirectoryListing.h"

#include "platform/PathMap.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace platform {
namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

bool NameLess(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(UpperAscii(a[i]));
        auto cb = static_cast<unsigned char>(UpperAscii(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;  // equal but for case: byte-wise
}

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    if (pattern.empty() || pattern == "*" || pattern == "*.*")
        return true;
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || UpperAscii(pattern[p]) == UpperAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<DirEntry> ListDirectory(const fs::path& folder, std::string_view pattern)
{
    std::vector<DirEntry> out;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return out;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        if (name == "." || name == ".." || !WildcardMatch(pattern, name))
            continue;
        std::error_code dirEc;
        bool isDir = it->is_directory(dirEc);
        out.push_back({it->path(), std::move(name), isDir && !dirEc});
    }
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return NameLess(a.name, b.name); });
    return out;
}

std::vector<DirEntry> FindFiles(std::string_view windowsPattern)
{
    size_t cut = windowsPattern.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        // "C:*.txt" or "*.txt"
        if (windowsPattern.size() >= 2 && windowsPattern[1] == ':')
            return ListDirectory(MapPath(windowsPattern.substr(0, 2)), windowsPattern.substr(2));
        return ListDirectory(MapPath("."), windowsPattern);
    }
    std::string_view folder = windowsPattern.substr(0, cut + 1);
    return ListDirectory(MapPath(folder), windowsPattern.substr(cut + 1));
}

} // namespace platform
