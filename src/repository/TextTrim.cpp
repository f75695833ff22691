#include "repository/TextTrim.h"

std::string RemoveAllOccurrences(const std::string& text, const std::string& pattern)
{
    if (pattern.empty())
        return text;
    std::string out = text;
    // Resume each search a pattern length before the cut, since a removal can
    // join two halves into a new occurrence there.
    std::string::size_type from = 0;
    for (;;) {
        const auto pos = out.find(pattern, from);
        if (pos == std::string::npos)
            break;
        out.erase(pos, pattern.size());
        from = pos >= pattern.size() ? pos - pattern.size() + 1 : 0;
    }
    return out;
}

std::string TrimAfterLastQuote(const std::string& text)
{
    const auto pos = text.rfind('"');
    return pos == std::string::npos ? std::string() : text.substr(0, pos + 1);
}

std::string TrimAfterLastLineFeed(const std::string& text)
{
    const auto pos = text.rfind('\n');
    return pos == std::string::npos ? std::string() : text.substr(0, pos + 1);
}
