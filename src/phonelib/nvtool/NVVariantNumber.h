#pragma once
// Integer attributes of NV definition and dictionary files, converted the way
// the platform's variant conversion turns a text into a 32-bit integer:
// blanks around an optional sign and decimal digits; anything else, or a
// number outside the 32-bit range, does not convert.
#include <cstdint>
#include <stdexcept>
#include <string>

// The error a DOM call or a number conversion of the NV tool's XML readers
// raises; the loaders catch it and report their result code.
class NVComError : public std::runtime_error {
public:
    static constexpr int32_t kPointer = static_cast<int32_t>(0x80004003u);      // E_POINTER
    static constexpr int32_t kTypeMismatch = static_cast<int32_t>(0x80020005u); // DISP_E_TYPEMISMATCH
    static constexpr int32_t kOverflow = static_cast<int32_t>(0x8002000Au);     // DISP_E_OVERFLOW
    NVComError(int32_t code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int32_t Code() const { return code_; }

private:
    int32_t code_;
};

bool TryVariantToInt32(const std::string& text, int32_t& value);
// Raises NVComError when the text does not convert.
int32_t VariantToInt32(const std::string& text);
