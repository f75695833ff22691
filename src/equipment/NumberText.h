#pragma once
// The one way numbers become parameters of instrument commands: every driver
// formats through these, so an instrument sees the same number text
// everywhere.
#include <cstdint>
#include <string>

// General notation with 10 significant digits as the Windows run time writes
// it: trailing zeros removed, exponents of at least three digits ("1e+010",
// "1e-005"), "-0" for negative zero.
std::string ToStringDouble(double value);
// Decimal, minus sign when negative, no padding.
std::string ToStringInt(int value);
// As ToStringInt, for the 32-bit long of the command interfaces.
std::string ToStringLong(int32_t value);
// Decimal, for the unsigned counts of the command interfaces.
std::string ToStringUInt(uint32_t value);
std::string ToStringUShort(uint16_t value);
