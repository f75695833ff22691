#pragma once

// Internal helpers of the band helper's sources.

#include <cstdint>
#include <string>

#include "phonelib/common/CTRUX_Exception.h"

namespace band_detail {

// Every band arithmetic failure: name "GENERAL_EXCEPTION", no detail, code -1.
[[noreturn]] inline void ThrowBandError(const std::string& message)
{
    throw CTRUX_Exception("GENERAL_EXCEPTION", message, "", -1);
}

// The text followed by the number in decimal.
inline std::string WithNumber(std::string text, long long value)
{
    text += std::to_string(value);
    return text;
}

// The text in double quotes.
inline std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

inline std::string Quoted(long long value)
{
    std::string text = "\"";
    text += std::to_string(value);
    text += '"';
    return text;
}

// Channel arithmetic on caller-supplied numbers: computed in 64 bits and
// wrapped to 32 bits, so that an absurd channel gives an absurd (invalid)
// channel instead of undefined behaviour.
inline int ChannelSum(long long a, long long b)
{
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(a + b)));
}

} // namespace band_detail
