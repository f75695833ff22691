#pragma once
// Number reading of configuration texts, the way a formatted input stream
// reads them: leading white space skipped, an optional sign, the longest run
// of digits; reading stops at the first character that does not belong to
// the number. A text without a number gives false.
#include <cstdint>
#include <string>

namespace ConfigNumbers {

// Integer in base 10 or 16 (base 16 accepts a "0x"/"0X" prefix). `value` is
// the exact value saturated to the 64-bit range; `overflow` tells whether it
// was saturated.
bool ScanInteger(const std::string& text, int base, int64_t& value, bool& overflow);

// A decimal int; false (value unchanged) without a number or outside the
// 32-bit range.
bool ReadDecimalInt(const std::string& text, int32_t& value);

// A flag in numeric form: the number 0 or 1; false (value unchanged) for any
// other text.
bool ReadNumericBool(const std::string& text, bool& value);

// A decimal floating-point number ("1.5", "-2e3", ".5"); false (value
// unchanged) without one.
bool ReadDouble(const std::string& text, double& value);

} // namespace ConfigNumbers
