#pragma once

// Internal helpers of the band helper's sources.

#include <string>

#include "phonelib/common/CTRUX_Exception.h"

namespace band_detail {

// Every band arithmetic failure: name "GENERAL_EXCEPTION", no detail, code -1.
[[noreturn]] inline void ThrowBandError(const std::string& message)
{
    throw CTRUX_Exception("GENERAL_EXCEPTION", message, "", -1);
}

// The text in double quotes.
inline std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

inline std::string Quoted(long long value)
{
    return Quoted(std::to_string(value));
}

} // namespace band_detail
