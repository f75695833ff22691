#pragma once
// The station's settings file: the values the system would keep in the
// registry, as sections named by key path holding "name = value" entries.
// The format (docs/server.md):
//   - one entry per line; LF or CR LF line ends;
//   - blank lines, and lines whose first non-blank character is '#' or ';',
//     are comments;
//   - "[key path]" starts a section (names compare without regard to case;
//     a section given twice continues the first);
//   - "name = value": name and value are trimmed of blanks and tabs at both
//     ends and otherwise taken exactly as written (no quoting, no escapes,
//     no expansion of variables or wildcards).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SettingsEntry {
    std::string name;
    std::string value;
    int line = 0;
};

struct SettingsSection {
    std::string name;  // as first written
    int line = 0;      // of its first header
    std::vector<SettingsEntry> entries;
};

class SettingsFile {
public:
    // Lines that cannot be understood (an entry outside a section, a line
    // that is neither a section nor an entry, a NUL character, an empty
    // name) are left out and described in problems, each naming shownName
    // and the line number.
    static SettingsFile Parse(std::string_view text, const std::string& shownName, std::vector<std::string>& problems);
    // Reads a file; one that cannot be read gives an empty result and one
    // problem.
    static SettingsFile Read(const std::filesystem::path& file, std::vector<std::string>& problems);

    const std::vector<SettingsSection>& Sections() const { return m_sections; }
    // The section of that name (any case), or null.
    const SettingsSection* Find(std::string_view name) const;

private:
    std::vector<SettingsSection> m_sections;
};

// "<installation root>/settings.ini".
std::filesystem::path SettingsFilePath();

// True when both texts are equal without regard to ASCII case.
bool SameSettingsName(std::string_view a, std::string_view b);

} // namespace platform
