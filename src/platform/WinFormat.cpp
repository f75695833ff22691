#include "platform/WinFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>
#include <optional>

#pragma GCC diagnostic ignored "-Wformat-nonliteral"

namespace platform {
namespace {

enum class Len { None, hh, h, l, ll, L, I32, I64, I, z, j, t, w };

struct Spec {
    bool minus = false, plus = false, space = false, hash = false, zero = false;
    int width = -1;      // -1: none
    int precision = -1;  // -1: none
    Len len = Len::None;
    char conv = 0;
    const char* begin = nullptr;  // the conversion text as written, from '%'
    const char* end = nullptr;    // one past the conversion character
};

bool IsWide(const Spec& s)
{
    // Wide char/string: %lc %ls %wc %ws %C %S (not %hC / %hS, which are narrow).
    if (s.conv == 'C' || s.conv == 'S')
        return s.len != Len::h && s.len != Len::hh;
    return s.len == Len::l || s.len == Len::w || s.len == Len::ll;
}

bool IsSignedConv(char c) { return c == 'd' || c == 'i'; }

int IntBits(Len len)
{
    switch (len) {
    case Len::hh: return 8;
    case Len::h: return 16;
    case Len::None:
    case Len::I32:
    case Len::w: return 32;
    default: return 64;  // l (a Linux long), ll, I64, I, z, j, t, L
    }
}

// Sign- or zero-extends the low `bits` bits of `raw`.
unsigned long long Narrow(unsigned long long raw, int bits, bool isSigned)
{
    if (bits >= 64)
        return raw;
    unsigned long long mask = (1ULL << bits) - 1;
    raw &= mask;
    if (isSigned && (raw >> (bits - 1)) & 1)
        raw |= ~mask;
    return raw;
}

std::string WideToNarrow(const wchar_t* ws, size_t length)
{
    std::string out;
    if (length == std::string_view::npos)
        length = std::wcslen(ws);
    out.reserve(length);
    for (size_t k = 0; k < length; ++k) {
        auto c = static_cast<unsigned long>(ws[k]);
        out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    }
    return out;
}

long long ClampToLongLong(long double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<long double>(std::numeric_limits<long long>::max()))
        return std::numeric_limits<long long>::max();
    if (v <= static_cast<long double>(std::numeric_limits<long long>::min()))
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(v);
}

unsigned long long ClampToULongLong(long double v)
{
    if (std::isnan(v) || v <= 0)
        return v < 0 ? static_cast<unsigned long long>(ClampToLongLong(v)) : 0;
    if (v >= static_cast<long double>(std::numeric_limits<unsigned long long>::max()))
        return std::numeric_limits<unsigned long long>::max();
    return static_cast<unsigned long long>(v);
}

// Where the arguments come from: a va_list (types from the format) or a list
// of typed WinArg (types from the caller's C++ types).
class ArgSource {
public:
    virtual ~ArgSource() = default;
    virtual std::optional<int> Star() = 0;
    virtual std::optional<unsigned long long> Integer(const Spec& s) = 0;
    // value, and whether it came as a long double
    virtual std::optional<std::pair<long double, bool>> Floating(const Spec& s) = 0;
    virtual std::optional<int> Char(const Spec& s) = 0;
    // Narrow text; `storage` holds converted text when needed. nullopt: missing
    // argument; a null `const char*` inside: a null pointer.
    virtual std::optional<std::string_view> String(const Spec& s, std::string& storage, bool& isNull) = 0;
    virtual std::optional<unsigned long long> Pointer() = 0;
    virtual bool Skip() = 0;  // for %n
};

class VaSource final : public ArgSource {
public:
    explicit VaSource(va_list args) { va_copy(m_args, args); }
    ~VaSource() override { va_end(m_args); }

    std::optional<int> Star() override { return va_arg(m_args, int); }

    std::optional<unsigned long long> Integer(const Spec& s) override
    {
        bool sgn = IsSignedConv(s.conv);
        switch (s.len) {
        case Len::l:
            return sgn ? static_cast<unsigned long long>(va_arg(m_args, long))
                       : static_cast<unsigned long long>(va_arg(m_args, unsigned long));
        case Len::ll:
        case Len::I64:
        case Len::L:
            return sgn ? static_cast<unsigned long long>(va_arg(m_args, long long))
                       : va_arg(m_args, unsigned long long);
        case Len::I:
        case Len::z:
            return static_cast<unsigned long long>(va_arg(m_args, size_t));
        case Len::j:
            return static_cast<unsigned long long>(va_arg(m_args, intmax_t));
        case Len::t:
            return static_cast<unsigned long long>(va_arg(m_args, ptrdiff_t));
        default:
            return sgn ? static_cast<unsigned long long>(va_arg(m_args, int))
                       : static_cast<unsigned long long>(va_arg(m_args, unsigned int));
        }
    }

    std::optional<std::pair<long double, bool>> Floating(const Spec& s) override
    {
        if (s.len == Len::L)
            return std::pair{va_arg(m_args, long double), true};
        return std::pair{static_cast<long double>(va_arg(m_args, double)), false};
    }

    std::optional<int> Char(const Spec& s) override
    {
        if (IsWide(s)) {
            auto c = static_cast<unsigned long>(va_arg(m_args, wint_t));
            return c <= 0xFF ? static_cast<int>(c) : '?';
        }
        return static_cast<unsigned char>(va_arg(m_args, int));
    }

    std::optional<std::string_view> String(const Spec& s, std::string& storage, bool& isNull) override
    {
        if (IsWide(s)) {
            const wchar_t* ws = va_arg(m_args, const wchar_t*);
            isNull = ws == nullptr;
            if (isNull)
                return std::string_view();
            storage = WideToNarrow(ws, std::string_view::npos);
            return std::string_view(storage);
        }
        const char* p = va_arg(m_args, const char*);
        isNull = p == nullptr;
        if (isNull)
            return std::string_view();
        // Read no further than the precision, as printf does.
        size_t n = s.precision >= 0 ? strnlen(p, static_cast<size_t>(s.precision)) : std::strlen(p);
        return std::string_view(p, n);
    }

    std::optional<unsigned long long> Pointer() override
    {
        return reinterpret_cast<uintptr_t>(va_arg(m_args, void*));
    }

    bool Skip() override
    {
        (void)va_arg(m_args, void*);
        return true;
    }

private:
    va_list m_args;
};

class TypedSource final : public ArgSource {
public:
    TypedSource(const WinArg* args, size_t count) : m_args(args), m_count(count) {}

    std::optional<int> Star() override
    {
        const WinArg* a = Next();
        if (!a)
            return std::nullopt;
        switch (a->kind) {
        case WinArg::Kind::Signed: return static_cast<int>(a->i);
        case WinArg::Kind::Unsigned: return static_cast<int>(a->u);
        case WinArg::Kind::Double: return static_cast<int>(ClampToLongLong(a->d));
        case WinArg::Kind::LongDouble: return static_cast<int>(ClampToLongLong(a->ld));
        default: return 0;
        }
    }

    std::optional<unsigned long long> Integer(const Spec& s) override
    {
        const WinArg* a = Next();
        if (!a)
            return std::nullopt;
        bool sgn = IsSignedConv(s.conv);
        switch (a->kind) {
        case WinArg::Kind::Signed: return static_cast<unsigned long long>(a->i);
        case WinArg::Kind::Unsigned: return a->u;
        case WinArg::Kind::Double:
            return sgn ? static_cast<unsigned long long>(ClampToLongLong(a->d)) : ClampToULongLong(a->d);
        case WinArg::Kind::LongDouble:
            return sgn ? static_cast<unsigned long long>(ClampToLongLong(a->ld)) : ClampToULongLong(a->ld);
        case WinArg::Kind::String: return reinterpret_cast<uintptr_t>(a->s);
        case WinArg::Kind::WideString: return reinterpret_cast<uintptr_t>(a->ws);
        case WinArg::Kind::Pointer: return reinterpret_cast<uintptr_t>(a->p);
        }
        return 0;
    }

    std::optional<std::pair<long double, bool>> Floating(const Spec&) override
    {
        const WinArg* a = Next();
        if (!a)
            return std::nullopt;
        switch (a->kind) {
        case WinArg::Kind::Signed: return std::pair{static_cast<long double>(a->i), false};
        case WinArg::Kind::Unsigned: return std::pair{static_cast<long double>(a->u), false};
        case WinArg::Kind::Double: return std::pair{static_cast<long double>(a->d), false};
        case WinArg::Kind::LongDouble: return std::pair{a->ld, true};
        default: return std::pair{0.0L, false};
        }
    }

    std::optional<int> Char(const Spec& s) override
    {
        const WinArg* a = Next();
        if (!a)
            return std::nullopt;
        unsigned long long v = 0;
        switch (a->kind) {
        case WinArg::Kind::Signed: v = static_cast<unsigned long long>(a->i); break;
        case WinArg::Kind::Unsigned: v = a->u; break;
        case WinArg::Kind::Double: v = static_cast<unsigned long long>(ClampToLongLong(a->d)); break;
        case WinArg::Kind::LongDouble: v = static_cast<unsigned long long>(ClampToLongLong(a->ld)); break;
        default: return '?';
        }
        if (IsWide(s))
            return v <= 0xFF ? static_cast<int>(v) : '?';
        return static_cast<unsigned char>(v);
    }

    std::optional<std::string_view> String(const Spec& s, std::string& storage, bool& isNull) override
    {
        const WinArg* a = Next();
        if (!a)
            return std::nullopt;
        isNull = false;
        switch (a->kind) {
        case WinArg::Kind::String:
            if (!a->s) {
                isNull = true;
                return std::string_view();
            }
            if (a->length == std::string_view::npos) {
                size_t n = s.precision >= 0 ? strnlen(a->s, static_cast<size_t>(s.precision)) : std::strlen(a->s);
                return std::string_view(a->s, n);
            }
            return std::string_view(a->s, a->length);
        case WinArg::Kind::WideString:
            if (!a->ws) {
                isNull = true;
                return std::string_view();
            }
            storage = WideToNarrow(a->ws, a->length);
            return std::string_view(storage);
        case WinArg::Kind::Pointer:
            if (!a->p) {
                isNull = true;
                return std::string_view();
            }
            storage = WinFormatArgs("%p", a, 1);
            return std::string_view(storage);
        default:
            // A number where text was asked for: print the number.
            storage = WinFormatArgs(a->kind == WinArg::Kind::Signed     ? "%lld"
                                    : a->kind == WinArg::Kind::Unsigned ? "%llu"
                                                                        : "%g",
                                    a, 1);
            return std::string_view(storage);
        }
    }

    std::optional<unsigned long long> Pointer() override
    {
        const WinArg* a = Next();
        if (!a)
            return std::nullopt;
        switch (a->kind) {
        case WinArg::Kind::Signed: return static_cast<unsigned long long>(a->i);
        case WinArg::Kind::Unsigned: return a->u;
        case WinArg::Kind::String: return reinterpret_cast<uintptr_t>(a->s);
        case WinArg::Kind::WideString: return reinterpret_cast<uintptr_t>(a->ws);
        case WinArg::Kind::Pointer: return reinterpret_cast<uintptr_t>(a->p);
        default: return 0;
        }
    }

    bool Skip() override { return Next() != nullptr; }

private:
    const WinArg* Next() { return m_next < m_count ? &m_args[m_next++] : nullptr; }

    const WinArg* m_args;
    size_t m_count;
    size_t m_next = 0;
};

// Parses the conversion starting at p (which points at '%', not "%%").
// Returns false when the text is no complete conversion.
bool ParseSpec(const char* p, Spec& s)
{
    s.begin = p++;
    for (;; ++p) {
        if (*p == '-') s.minus = true;
        else if (*p == '+') s.plus = true;
        else if (*p == ' ') s.space = true;
        else if (*p == '#') s.hash = true;
        else if (*p == '0') s.zero = true;
        else break;
    }
    if (*p == '*') {
        s.width = -2;  // from the arguments
        ++p;
    } else if (*p >= '1' && *p <= '9') {
        long w = 0;
        while (*p >= '0' && *p <= '9') {
            if (w < 100000000)
                w = w * 10 + (*p - '0');
            ++p;
        }
        s.width = static_cast<int>(w);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            s.precision = -2;
            ++p;
        } else {
            long pr = 0;
            while (*p >= '0' && *p <= '9') {
                if (pr < 100000000)
                    pr = pr * 10 + (*p - '0');
                ++p;
            }
            s.precision = static_cast<int>(pr);
        }
    }
    switch (*p) {
    case 'h':
        if (p[1] == 'h') { s.len = Len::hh; p += 2; }
        else { s.len = Len::h; ++p; }
        break;
    case 'l':
        if (p[1] == 'l') { s.len = Len::ll; p += 2; }
        else { s.len = Len::l; ++p; }
        break;
    case 'L': s.len = Len::L; ++p; break;
    case 'q': s.len = Len::ll; ++p; break;
    case 'w': s.len = Len::w; ++p; break;
    case 'z': s.len = Len::z; ++p; break;
    case 'j': s.len = Len::j; ++p; break;
    case 't': s.len = Len::t; ++p; break;
    case 'I':
        if (p[1] == '6' && p[2] == '4') { s.len = Len::I64; p += 3; }
        else if (p[1] == '3' && p[2] == '2') { s.len = Len::I32; p += 3; }
        else { s.len = Len::I; ++p; }
        break;
    default: break;
    }
    if (*p == 0)
        return false;
    s.conv = *p;
    s.end = p + 1;
    return std::strchr("diouxXeEfFgGaAcCsSpn", s.conv) != nullptr;
}

// Writes "%<flags>[width][.precision]" into buf; returns the end.
char* PutFlags(char* b, const Spec& s, bool withWidth, bool withPrecision)
{
    *b++ = '%';
    if (s.minus) *b++ = '-';
    if (s.plus) *b++ = '+';
    if (s.space) *b++ = ' ';
    if (s.hash) *b++ = '#';
    if (s.zero) *b++ = '0';
    if (withWidth && s.width >= 0)
        b += std::sprintf(b, "%d", s.width);
    if (withPrecision && s.precision >= 0)
        b += std::sprintf(b, ".%d", s.precision);
    return b;
}

template <typename... T>
void AppendPrintf(std::string& out, const char* spec, T... values)
{
    char buf[256];
    int n = std::snprintf(buf, sizeof buf, spec, values...);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof buf) {
        out.append(buf, static_cast<size_t>(n));
        return;
    }
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(n) + 1);
    std::snprintf(out.data() + at, static_cast<size_t>(n) + 1, spec, values...);
    out.resize(at + static_cast<size_t>(n));
}

void Pad(std::string& out, size_t start, const Spec& s, bool zeroAllowed)
{
    size_t len = out.size() - start;
    if (s.width < 0 || len >= static_cast<size_t>(s.width))
        return;
    size_t fill = static_cast<size_t>(s.width) - len;
    if (s.minus) {
        out.append(fill, ' ');
    } else if (s.zero && zeroAllowed) {
        size_t at = start;
        if (at < out.size() && (out[at] == '+' || out[at] == '-' || out[at] == ' '))
            ++at;
        if (at + 1 < out.size() && out[at] == '0' && (out[at + 1] == 'x' || out[at + 1] == 'X'))
            at += 2;
        out.insert(at, fill, '0');
    } else {
        out.insert(start, fill, ' ');
    }
}

// Widens the exponent of out[start...] to at least three digits.
void WidenExponent(std::string& out, size_t start)
{
    size_t e = out.find_first_of("eE", start);
    if (e == std::string::npos || e + 2 >= out.size() || (out[e + 1] != '+' && out[e + 1] != '-'))
        return;
    size_t digits = out.size() - (e + 2);
    if (digits < 3)
        out.insert(e + 2, 3 - digits, '0');
}

void FormatFloating(std::string& out, const Spec& s, long double value, bool isLong)
{
    bool expForm = s.conv == 'e' || s.conv == 'E' || s.conv == 'g' || s.conv == 'G';
    char spec[48];
    char* b = PutFlags(spec, s, !expForm, true);
    if (isLong)
        *b++ = 'L';
    *b++ = s.conv;
    *b = 0;
    size_t start = out.size();
    if (isLong)
        AppendPrintf(out, spec, value);
    else
        AppendPrintf(out, spec, static_cast<double>(value));
    if (!expForm)
        return;
    WidenExponent(out, start);
    // Zero padding only for numbers (glibc and Windows pad inf/nan with spaces).
    size_t first = start;
    if (first < out.size() && (out[first] == '+' || out[first] == '-' || out[first] == ' '))
        ++first;
    bool isNumber = first < out.size() && out[first] >= '0' && out[first] <= '9';
    Spec padSpec = s;
    if (!isNumber)
        padSpec.zero = false;
    Pad(out, start, padSpec, true);
}

void FormatInteger(std::string& out, const Spec& s, unsigned long long raw)
{
    bool sgn = IsSignedConv(s.conv);
    unsigned long long v = Narrow(raw, IntBits(s.len), sgn);
    char spec[48];
    char* b = PutFlags(spec, s, true, true);
    *b++ = 'l';
    *b++ = 'l';
    *b++ = s.conv;
    *b = 0;
    if (sgn)
        AppendPrintf(out, spec, static_cast<long long>(v));
    else
        AppendPrintf(out, spec, v);
}

void FormatText(std::string& out, const Spec& s, std::string_view text)
{
    if (s.precision >= 0 && text.size() > static_cast<size_t>(s.precision))
        text = text.substr(0, static_cast<size_t>(s.precision));
    size_t start = out.size();
    out.append(text);
    Pad(out, start, s, false);
}

void Format(std::string& out, const char* format, ArgSource& src)
{
    if (!format)
        return;
    const char* p = format;
    while (*p) {
        const char* pct = std::strchr(p, '%');
        if (!pct) {
            out.append(p);
            return;
        }
        out.append(p, static_cast<size_t>(pct - p));
        if (pct[1] == '%') {
            out.push_back('%');
            p = pct + 2;
            continue;
        }
        Spec s;
        if (!ParseSpec(pct, s)) {
            // Not a conversion: copy the text as written.
            if (!s.end) {
                out.append(pct);
                return;
            }
            out.append(pct, static_cast<size_t>(s.end - pct));
            p = s.end;
            continue;
        }
        p = s.end;
        auto missing = [&] { out.append(s.begin, static_cast<size_t>(s.end - s.begin)); };
        if (s.width == -2) {
            auto w = src.Star();
            if (!w) { missing(); continue; }
            s.width = *w;
            if (s.width < 0) {
                s.minus = true;
                s.width = s.width == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -s.width;
            }
        }
        if (s.precision == -2) {
            auto pr = src.Star();
            if (!pr) { missing(); continue; }
            s.precision = *pr < 0 ? -1 : *pr;
        }
        switch (s.conv) {
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': {
            auto v = src.Integer(s);
            if (!v) { missing(); break; }
            FormatInteger(out, s, *v);
            break;
        }
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A': {
            auto v = src.Floating(s);
            if (!v) { missing(); break; }
            FormatFloating(out, s, v->first, v->second);
            break;
        }
        case 'c': case 'C': {
            auto c = src.Char(s);
            if (!c) { missing(); break; }
            char ch = static_cast<char>(*c);
            Spec t = s;
            t.precision = -1;
            FormatText(out, t, std::string_view(&ch, 1));
            break;
        }
        case 's': case 'S': {
            std::string storage;
            bool isNull = false;
            auto text = src.String(s, storage, isNull);
            if (!text) { missing(); break; }
            FormatText(out, s, isNull ? std::string_view("(null)") : *text);
            break;
        }
        case 'p': {
            auto v = src.Pointer();
            if (!v) { missing(); break; }
            char hex[24];
            std::snprintf(hex, sizeof hex, "%016llX", *v);
            Spec t = s;
            t.precision = -1;
            FormatText(out, t, hex);
            break;
        }
        case 'n':
            if (!src.Skip())
                missing();
            break;
        default: break;
        }
    }
}

} // namespace

void WinFormatArgsTo(std::string& out, const char* format, const WinArg* args, size_t count)
{
    TypedSource src(args, count);
    Format(out, format, src);
}

std::string WinFormatArgs(const char* format, const WinArg* args, size_t count)
{
    std::string out;
    WinFormatArgsTo(out, format, args, count);
    return out;
}

std::string WinVFormat(const char* format, va_list args)
{
    std::string out;
    VaSource src(args);
    Format(out, format, src);
    return out;
}

std::string WinFormatDouble(const char* conversion, double value)
{
    WinArg a = WinArg::From(value);
    return WinFormatArgs(conversion, &a, 1);
}

namespace {
int CopyOut(char* buffer, size_t size, const std::string& text)
{
    if (!buffer || size == 0)
        return 0;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}
} // namespace

int WinSnprintfArgs(char* buffer, size_t size, const char* format, const WinArg* args, size_t count)
{
    return CopyOut(buffer, size, WinFormatArgs(format, args, count));
}

int WinVSnprintf(char* buffer, size_t size, const char* format, va_list args)
{
    return CopyOut(buffer, size, WinVFormat(format, args));
}

} // namespace platform
