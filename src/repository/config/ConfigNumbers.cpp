#include "repository/config/ConfigNumbers.h"

#include <cctype>
#include <cstdlib>
#include <limits>

namespace ConfigNumbers {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c, int base) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else return -1;
    return v < base ? v : -1;
}

} // namespace

bool ScanInteger(const std::string& text, int base, int64_t& value, bool& overflow) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (base == 16 && i + 2 < text.size() && text[i] == '0' &&
        (text[i + 1] == 'x' || text[i + 1] == 'X') && DigitValue(text[i + 2], 16) >= 0) {
        i += 2;
    }
    // Magnitude in unsigned 64 bits, saturated.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    bool any = false;
    overflow = false;
    for (; i < text.size(); ++i) {
        int d = DigitValue(text[i], base);
        if (d < 0) break;
        any = true;
        if (!overflow) {
            if (magnitude > (limit - uint64_t(d)) / uint64_t(base)) {
                overflow = true;
                magnitude = limit;
            } else {
                magnitude = magnitude * uint64_t(base) + uint64_t(d);
            }
        }
    }
    if (!any) return false;
    if (negative) {
        value = magnitude == uint64_t(std::numeric_limits<int64_t>::max()) + 1
                    ? std::numeric_limits<int64_t>::min()
                    : -int64_t(magnitude);
    } else {
        value = int64_t(magnitude);
    }
    return true;
}

bool ReadDecimalInt(const std::string& text, int32_t& value) {
    int64_t v = 0;
    bool overflow = false;
    if (!ScanInteger(text, 10, v, overflow) || overflow) return false;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    value = int32_t(v);
    return true;
}

bool ReadNumericBool(const std::string& text, bool& value) {
    int64_t v = 0;
    bool overflow = false;
    if (!ScanInteger(text, 10, v, overflow) || overflow) return false;
    if (v != 0 && v != 1) return false;
    value = v == 1;
    return true;
}

bool ReadDouble(const std::string& text, double& value) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    while (i < text.size() && IsDigit(text[i])) { number += text[i++]; digits = true; }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && IsDigit(text[i])) { number += text[i++]; digits = true; }
    }
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        bool expDigits = false;
        while (j < text.size() && IsDigit(text[j])) { exponent += text[j++]; expDigits = true; }
        if (expDigits) number += exponent;
    }
    value = std::strtod(number.c_str(), nullptr);
    return true;
}

} // namespace ConfigNumbers
