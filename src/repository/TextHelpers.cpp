#include "repository/TextHelpers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace {

bool IsKeyWhitespace(unsigned char c)
{
    return c == 9 || c == 13 || c == 10 || c == 32 || c == 12 || c == 11;
}

} // namespace

std::string ToLowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string StripWhitespaceToUpper(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (IsKeyWhitespace(c))
            continue;
        // Only a-z: the "C" locale upper-case conversion, independent of the
        // process locale.
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        out.push_back(static_cast<char>(c));
    }
    return out;
}

std::string StripControlChars(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c >= 1 && c <= 31 && c != 9 && c != 10)
            continue;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

std::string GetFirstLine(const std::string& text)
{
    const auto pos = text.find('\n');
    return pos == std::string::npos ? text : text.substr(0, pos);
}

std::vector<std::string> SplitString(const std::string& text, char delimiter)
{
    return SplitStringAtAny(text, std::string(1, delimiter));
}

std::vector<std::string> SplitStringAtAny(const std::string& text, const std::string& delimiters)
{
    std::vector<std::string> tokens;
    if (text.empty())
        return tokens;
    std::string::size_type pos = 0;
    for (;;) {
        const auto end = text.find_first_of(delimiters, pos);
        if (end == std::string::npos) {
            tokens.push_back(text.substr(pos));
            break;
        }
        tokens.push_back(text.substr(pos, end - pos));
        pos = end + 1;
        if (pos == text.size()) {  // trailing delimiter: final empty token
            tokens.emplace_back();
            break;
        }
    }
    return tokens;
}

bool ParseIntList(const std::string& text, char delimiter, std::vector<int>& values)
{
    values.clear();
    bool allRead = true;
    for (const auto& token : SplitString(text, delimiter)) {
        const char* begin = token.c_str();
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(begin, &end, 10);
        if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
            allRead = false;
            continue;
        }
        values.push_back(static_cast<int>(value));
    }
    return allRead;
}

std::string GetModuleFolder()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    const std::string path(buffer, static_cast<std::size_t>(n));
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}
