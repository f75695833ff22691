#include "platform/SettingsFile.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/InstallRoot.h"

namespace platform {
namespace detail_SettingsFile {

std::string_view Trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace detail_SettingsFile

bool SameSettingsName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

SettingsFile SettingsFile::Parse(std::string_view text, const std::string& shownName, std::vector<std::string>& problems)
{
    using detail_SettingsFile::Trim;
    SettingsFile file;
    SettingsSection* current = nullptr;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string where = shownName + " line " + std::to_string(number) + ": ";
        if (line.find('\0') != std::string_view::npos) {
            problems.push_back(where + "a NUL character; the line is ignored");
            continue;
        }
        line = Trim(line);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']' || Trim(line.substr(1, line.size() - 2)).empty()) {
                problems.push_back(where + "a section header must read [name]; the line is ignored");
                current = nullptr;
                continue;
            }
            const std::string_view name = Trim(line.substr(1, line.size() - 2));
            current = nullptr;
            for (SettingsSection& s : file.m_sections)
                if (SameSettingsName(s.name, name))
                    current = &s;
            if (current == nullptr) {
                file.m_sections.push_back(SettingsSection{std::string(name), number, {}});
                current = &file.m_sections.back();
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problems.push_back(where + "neither a section nor \"name = value\"; the line is ignored");
            continue;
        }
        const std::string_view name = Trim(line.substr(0, eq));
        if (name.empty()) {
            problems.push_back(where + "an entry without a name; the line is ignored");
            continue;
        }
        if (current == nullptr) {
            problems.push_back(where + "the entry \"" + std::string(name) + "\" is outside any section; it is ignored");
            continue;
        }
        current->entries.push_back(SettingsEntry{std::string(name), std::string(Trim(line.substr(eq + 1))), number});
    }
    return file;
}

SettingsFile SettingsFile::Read(const std::filesystem::path& path, std::vector<std::string>& problems)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path.string() + ": cannot be read");
        return {};
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(text, path.string(), problems);
}

const SettingsSection* SettingsFile::Find(std::string_view name) const
{
    for (const SettingsSection& s : m_sections)
        if (SameSettingsName(s.name, name))
            return &s;
    return nullptr;
}

std::filesystem::path SettingsFilePath()
{
    return InstallRoot() / "settings.ini";
}

} // namespace platform
