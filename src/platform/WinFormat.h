#pragma once
// printf-style formatting that reproduces the Windows C run-time (legacy
// msvcrt) output wherever a text leaves the process. One shared
// implementation: never re-implement it locally.
//
// What differs from glibc's printf:
//  - "%e"/"%E"/"%g"/"%G" exponents have at least three digits ("1e-005",
//    "1.95e+009", "1.000000e+000"; "%g" of 1e100 is "1e+100"), also under
//    width, precision and flags ("%12e", "%-12.3E", "%012g", "%#g"); the width
//    is applied after the exponent is widened.
//  - "%I64d", "%I64u", "%I64x", "%I64X", "%I64o" take 64-bit integers, "%I32d"
//    etc. 32-bit ones, "%Id" etc. size_t/ptrdiff_t; "%lld", "%hd", "%zd", "%jd"
//    work as usual. "%ld" takes a Linux long (64 bits).
//  - "%p" prints 16 upper-case hex digits without "0x", as 64-bit Windows does.
//  - "%S" / "%ls" / "%ws" / "%C" / "%lc" take wide text; characters above
//    U+00FF become '?'. "%hs" / "%hc" are narrow, as on Windows.
//  - "%n" writes nothing and stores nothing (Windows refuses it too).
// Everything else is the standard printf output (each conversion is rendered
// by snprintf). Not reproduced: the Windows texts for infinities and NaNs
// ("1.#INF"; here "inf"/"nan"), legacy msvcrt's zero digits beyond the 17th
// significant digit, and its rounding of exact decimal ties ("%.1f" of 0.25:
// "0.3" there, "0.2" here, as glibc rounds to even). Positional arguments
// ("%1$d") are not supported.
//
// WinFormat / WinSnprintf are type-safe variadic templates: each argument's
// real C++ type is kept, so "%I64d" works without compiler format warnings
// (GCC's printf checking reads "%I64d" as glibc's 'I' flag plus width 64 and
// would warn), a mismatched argument is converted instead of being undefined
// behaviour (an int for "%e" is formatted as a double, a double for "%d" is
// truncated to an integer, a number for "%s" is printed as a number), a
// missing argument leaves the conversion text as written, and extra arguments
// are ignored. Accepted argument types: arithmetic types, enums, const char*
// (and char arrays), std::string, std::string_view, const wchar_t*,
// std::wstring, other pointers, nullptr.
// WinVFormat takes a va_list for functions that forward their own "..."; there
// the format decides the types, as with vsnprintf.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// One argument of WinFormat with its kind; built by the templates below.
struct WinArg {
    enum class Kind { Signed, Unsigned, Double, LongDouble, String, WideString, Pointer };
    Kind kind = Kind::Signed;
    union {
        long long i;
        unsigned long long u;
        double d;
        const void* p;
    };
    long double ld = 0;            // Kind::LongDouble (outside the union: ABI)
    const char* s = nullptr;       // Kind::String (may be null)
    const wchar_t* ws = nullptr;   // Kind::WideString (may be null)
    size_t length = 0;             // length of s / ws; npos: NUL-terminated

    WinArg() : i(0) {}

    template <typename T>
    static WinArg From(const T& value)
    {
        using D = std::decay_t<T>;
        WinArg a;
        if constexpr (std::is_same_v<D, bool>) {
            a.kind = Kind::Signed;
            a.i = value ? 1 : 0;
        } else if constexpr (std::is_enum_v<D>) {
            using U = std::underlying_type_t<D>;
            return From(static_cast<U>(value));
        } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
            a.kind = Kind::Signed;
            a.i = static_cast<long long>(value);
        } else if constexpr (std::is_integral_v<D>) {
            a.kind = Kind::Unsigned;
            a.u = static_cast<unsigned long long>(value);
        } else if constexpr (std::is_same_v<D, long double>) {
            a.kind = Kind::LongDouble;
            a.ld = value;
        } else if constexpr (std::is_floating_point_v<D>) {
            a.kind = Kind::Double;
            a.d = static_cast<double>(value);
        } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
            a.kind = Kind::String;
            a.s = value;
            a.length = std::string_view::npos;
        } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
            a.kind = Kind::String;
            a.s = value.data();
            a.length = value.size();
        } else if constexpr (std::is_same_v<D, const wchar_t*> || std::is_same_v<D, wchar_t*>) {
            a.kind = Kind::WideString;
            a.ws = value;
            a.length = std::string_view::npos;
        } else if constexpr (std::is_same_v<D, std::wstring> || std::is_same_v<D, std::wstring_view>) {
            a.kind = Kind::WideString;
            a.ws = value.data();
            a.length = value.size();
        } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
            a.kind = Kind::Pointer;
            a.p = nullptr;
        } else if constexpr (std::is_pointer_v<D>) {
            a.kind = Kind::Pointer;
            a.p = reinterpret_cast<const void*>(value);
        } else {
            static_assert(sizeof(D) == 0, "WinFormat: unsupported argument type");
        }
        return a;
    }
};

// The formatter behind the templates: `count` typed arguments.
std::string WinFormatArgs(const char* format, const WinArg* args, size_t count);
// Appends to `out` instead of returning a new string.
void WinFormatArgsTo(std::string& out, const char* format, const WinArg* args, size_t count);

template <typename... Args>
std::string WinFormat(const char* format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return WinFormatArgs(format, nullptr, 0);
    } else {
        const WinArg list[] = {WinArg::From(args)...};
        return WinFormatArgs(format, list, sizeof...(Args));
    }
}

// For functions that forward their own "...": the format decides the types.
std::string WinVFormat(const char* format, va_list args);

// Formats one double ("%e", "%.3g", "%10.2E", "%f", "x=%g V", ...).
std::string WinFormatDouble(const char* conversion, double value);

// sprintf into a fixed buffer with the same rules; always NUL-terminates (when
// size > 0) and returns the length written (truncated to size - 1).
int WinSnprintfArgs(char* buffer, size_t size, const char* format, const WinArg* args, size_t count);

template <typename... Args>
int WinSnprintf(char* buffer, size_t size, const char* format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return WinSnprintfArgs(buffer, size, format, nullptr, 0);
    } else {
        const WinArg list[] = {WinArg::From(args)...};
        return WinSnprintfArgs(buffer, size, format, list, sizeof...(Args));
    }
}

// va_list form of WinSnprintf.
int WinVSnprintf(char* buffer, size_t size, const char* format, va_list args);

} // namespace platform
