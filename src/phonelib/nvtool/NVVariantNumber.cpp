#include "phonelib/nvtool/NVVariantNumber.h"

bool TryVariantToInt32(const std::string& text, int32_t& value)
{
    size_t i = 0;
    const auto blank = [&](size_t at) { return at < text.size() && (text[at] == ' ' || text[at] == '\t'); };
    while (blank(i))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t digitsAt = i;
    int64_t number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        number = number * 10 + (text[i] - '0');
        if (number > int64_t{2147483648})
            return false;
        ++i;
    }
    if (i == digitsAt)
        return false;
    while (blank(i))
        ++i;
    if (i != text.size())
        return false;
    if (negative)
        number = -number;
    if (number > INT32_MAX || number < INT32_MIN)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

int32_t VariantToInt32(const std::string& text)
{
    int32_t value = 0;
    if (!TryVariantToInt32(text, value))
        throw NVComError(NVComError::kTypeMismatch, "not a 32-bit integer: \"" + text + "\"");
    return value;
}
