#pragma once
// The one comma-list reader behind the ParseCommaListTo*Vector functions:
// splits at ",", trims blanks around each token, skips empty tokens and reads
// each token as a decimal number of the element type. A token that is not a
// number in range throws CApplicationException "GENERAL_EXCEPTION" naming the
// token; values appended before it stay.
#include <charconv>
#include <limits>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "repository/TextHelpers.h"

namespace CommaListParse {

template <typename T>
void Append(const std::string& text, std::vector<T>& out, bool clear, const char* what, const char* reader)
{
    if (clear)
        out.clear();
    for (const std::string& raw : SplitString(text, ',')) {
        size_t b = raw.find_first_not_of(" \t\r\n\f\v");
        if (b == std::string::npos)
            continue;  // an empty token adds nothing
        size_t e = raw.find_last_not_of(" \t\r\n\f\v");
        const char* first = raw.data() + b;
        const char* last = raw.data() + e + 1;
        if (*first == '+')
            ++first;
        long long v = 0;
        auto [ptr, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || ptr != last || v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            v > static_cast<long long>(std::numeric_limits<T>::max()))
            throw CApplicationException("GENERAL_EXCEPTION",
                                        std::string("\"") + raw + "\" is not a " + what + " number." + reader);
        out.push_back(static_cast<T>(v));
    }
}

} // namespace CommaListParse
