#pragma once
// A double truncated toward zero into a 32-bit integer; values outside the
// range saturate and a NaN gives 0, so no conversion is undefined.
#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
