#include "platform/WinFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using platform::WinFormat;
using platform::WinFormatDouble;

struct DoubleCase {
    const char* format;
    double value;
    const char* expected;  // as the Windows C run-time prints it
};

// Exponents have at least three digits, also under width, precision and flags;
// the width counts the widened exponent.
const DoubleCase kDoubleCases[] = {
    {"%e", 1.0, "1.000000e+000"},
    {"%e", 0.0, "0.000000e+000"},
    {"%e", -2.5, "-2.500000e+000"},
    {"%E", 1.5e-10, "1.500000E-010"},
    {"%e", 1e-100, "1.000000e-100"},
    {"%e", 1.7976931348623157e308, "1.797693e+308"},
    {"%.3e", 12345.678, "1.235e+004"},
    {"%.0e", 5e7, "5e+007"},
    {"%#.0e", 5e7, "5.e+007"},
    {"%g", 1e-5, "1e-005"},
    {"%g", 1.95e9, "1.95e+009"},
    {"%g", 1e100, "1e+100"},
    {"%g", 1e-300, "1e-300"},
    {"%g", 0.0001, "0.0001"},
    {"%g", 123456.0, "123456"},
    {"%g", 1234567.0, "1.23457e+006"},
    {"%g", 0.0, "0"},
    {"%G", 1e-5, "1E-005"},
    {"%G", 2.5e20, "2.5E+020"},
    {"%.10g", 1e15, "1e+015"},
    {"%#g", 1e-5, "1.00000e-005"},
    {"%#g", 1.0, "1.00000"},
    {"%#.3g", 1e10, "1.00e+010"},
    // Width applied after widening: 15 wide means 15, not 16.
    {"%15e", 1.0, "  1.000000e+000"},
    {"%14e", 1.0, " 1.000000e+000"},
    {"%13e", 1.0, "1.000000e+000"},
    {"%12e", 1.0, "1.000000e+000"},
    {"%-15e|", 1.0, "1.000000e+000  |"},
    {"%015e", -1.0, "-01.000000e+000"},
    {"%+016e", 1.0, "+001.000000e+000"},
    {"%+e", 1.0, "+1.000000e+000"},
    {"% e", 1.0, " 1.000000e+000"},
    {"%10.3g", 1e-5, "    1e-005"},
    {"%-10g|", 1e-5, "1e-005    |"},
    {"%010g", 1e-5, "00001e-005"},
    {"%010g", -1e-5, "-0001e-005"},
    {"%12.4E", 6.02214076e23, " 6.0221E+023"},
    {"%13.4E", 6.02214076e23, "  6.0221E+023"},
    {"[%8g]", 1.95e9, "[1.95e+009]"},
    {"[%10g]", 1.95e9, "[ 1.95e+009]"},
    {"U=%.2e V", 0.00123, "U=1.23e-003 V"},
    // Not exponent forms: as printf.
    {"%f", 1e10, "10000000000.000000"},
    {"%.3f", 0.5, "0.500"},
    {"%8.2f", -1.0, "   -1.00"},
    {"%08.2f", -1.0, "-0001.00"},
    {"%g", 100000.0, "100000"},
    {"%g", 1e6, "1e+006"},
};

class WinFormatDoubles : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(WinFormatDoubles, MatchesWindowsRuntime)
{
    const DoubleCase& c = GetParam();
    EXPECT_EQ(WinFormat(c.format, c.value), c.expected) << c.format;
    EXPECT_EQ(WinFormatDouble(c.format, c.value), c.expected) << c.format;
}

INSTANTIATE_TEST_SUITE_P(Table, WinFormatDoubles, ::testing::ValuesIn(kDoubleCases));

TEST(WinFormat, InfinityAndNanAreNotZeroPaddedOrWidened)
{
    double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(WinFormat("%e", inf), "inf");
    EXPECT_EQ(WinFormat("%10e", inf), "       inf");
    EXPECT_EQ(WinFormat("%010e", -inf), "      -inf");
    EXPECT_EQ(WinFormat("%G", inf), "INF");
    EXPECT_EQ(WinFormat("%g", std::nan("")), "nan");
}

TEST(WinFormat, Integers64And32BitForms)
{
    int64_t big = -9000000000LL;
    uint64_t max = std::numeric_limits<uint64_t>::max();
    EXPECT_EQ(WinFormat("%I64d", big), "-9000000000");
    EXPECT_EQ(WinFormat("%I64u", max), "18446744073709551615");
    EXPECT_EQ(WinFormat("%I64x", uint64_t{0x123456789ab}), "123456789ab");
    EXPECT_EQ(WinFormat("%I64X", uint64_t{0x123456789ab}), "123456789AB");
    EXPECT_EQ(WinFormat("%016I64X", uint64_t{0xABC}), "0000000000000ABC");
    EXPECT_EQ(WinFormat("%-12I64d|", int64_t{42}), "42          |");
    EXPECT_EQ(WinFormat("%I32d", -5), "-5");
    EXPECT_EQ(WinFormat("%I32u", -1), "4294967295");
    EXPECT_EQ(WinFormat("%I32x", 255), "ff");
    EXPECT_EQ(WinFormat("%lld", big), "-9000000000");
    EXPECT_EQ(WinFormat("%llu", max), "18446744073709551615");
    EXPECT_EQ(WinFormat("%ld", 9000000000L), "9000000000");
    EXPECT_EQ(WinFormat("%zu", size_t{7}), "7");
    EXPECT_EQ(WinFormat("%Iu", size_t{7}), "7");
    // A plain %d reads 32 bits, as on 64-bit Windows.
    EXPECT_EQ(WinFormat("%d", int64_t{5000000000LL}), "705032704");
    EXPECT_EQ(WinFormat("%x", -1), "ffffffff");
    EXPECT_EQ(WinFormat("%hd", 70000), "4464");
    EXPECT_EQ(WinFormat("%hhu", 257), "1");
    EXPECT_EQ(WinFormat("%I64d", 7), "7");  // an int widened, not garbage
    EXPECT_EQ(WinFormat("%u", 3000000000u), "3000000000");
}

struct IntCase {
    const char* format;
    int value;
    const char* expected;
};

const IntCase kIntCases[] = {
    {"%d", 42, "42"},       {"%5d|", 42, "   42|"},   {"%-5d|", 42, "42   |"}, {"%05d", -42, "-0042"},
    {"%+d", 42, "+42"},     {"% d", 42, " 42"},      {"%.4d", 7, "0007"},     {"%o", 8, "10"},
    {"%#o", 8, "010"},      {"%#x", 255, "0xff"},     {"%#X", 255, "0XFF"},    {"%i", -3, "-3"},
    {"%c", 'A', "A"},       {"%3c|", 'A', "  A|"},    {"%-3c|", 'A', "A  |"},  {"100%%", 0, "100%"},
};

class WinFormatInts : public ::testing::TestWithParam<IntCase> {};

TEST_P(WinFormatInts, AsPrintf)
{
    const IntCase& c = GetParam();
    EXPECT_EQ(WinFormat(c.format, c.value), c.expected) << c.format;
}

INSTANTIATE_TEST_SUITE_P(Table, WinFormatInts, ::testing::ValuesIn(kIntCases));

TEST(WinFormat, StringsCharsAndPointers)
{
    const char* nul = nullptr;
    EXPECT_EQ(WinFormat("%s", "abc"), "abc");
    EXPECT_EQ(WinFormat("[%5s]", "abc"), "[  abc]");
    EXPECT_EQ(WinFormat("[%-5s]", "abc"), "[abc  ]");
    EXPECT_EQ(WinFormat("[%.2s]", "abc"), "[ab]");
    EXPECT_EQ(WinFormat("%s", std::string("std")), "std");
    EXPECT_EQ(WinFormat("%s|", std::string_view("viewed", 4)), "view|");
    EXPECT_EQ(WinFormat("%s", nul), "(null)");
    EXPECT_EQ(WinFormat("%hs", "narrow"), "narrow");
    EXPECT_EQ(WinFormat("%S", L"wide"), "wide");
    EXPECT_EQ(WinFormat("%ls", L"caf\u00e9\u20ac"), "caf\xe9?");
    EXPECT_EQ(WinFormat("%C", L'x'), "x");
    EXPECT_EQ(WinFormat("%p", reinterpret_cast<void*>(0x12ab)), "00000000000012AB");
    EXPECT_EQ(WinFormat("%s and %s", "one", std::string("two")), "one and two");
    std::string bytes("a\0b", 3);
    EXPECT_EQ(WinFormat("%s", bytes), bytes);
}

TEST(WinFormat, StarWidthAndPrecision)
{
    EXPECT_EQ(WinFormat("%*d", 5, 42), "   42");
    EXPECT_EQ(WinFormat("%*d|", -5, 42), "42   |");
    EXPECT_EQ(WinFormat("%.*f", 2, 3.14159), "3.14");
    EXPECT_EQ(WinFormat("%*e", 15, 1.0), "  1.000000e+000");
    EXPECT_EQ(WinFormat("%*.*e", 12, 2, 1.0), "   1.00e+000");
    EXPECT_EQ(WinFormat("%.*s", 3, "abcdef"), "abc");
}

TEST(WinFormat, MismatchedOrMissingArgumentsAreSafe)
{
    EXPECT_EQ(WinFormat("%e", 1), "1.000000e+000");
    EXPECT_EQ(WinFormat("%g", int64_t{1950000000}), "1.95e+009");
    EXPECT_EQ(WinFormat("%d", 2.7), "2");
    EXPECT_EQ(WinFormat("%s", 42), "42");
    EXPECT_EQ(WinFormat("%s", 1e-5), "1e-005");
    EXPECT_EQ(WinFormat("%d and %d", 1), "1 and %d");
    EXPECT_EQ(WinFormat("%d", 1, 2, 3), "1");
    EXPECT_EQ(WinFormat("no conversions"), "no conversions");
    EXPECT_EQ(WinFormat("%y %d", 4), "%y 4");
    EXPECT_EQ(WinFormat("trailing %"), "trailing %");
    EXPECT_EQ(WinFormat("%n|%d", 1, 2), "|2");
}

std::string ViaVaList(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = platform::WinVFormat(format, args);
    va_end(args);
    return s;
}

int SnprintfViaVaList(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = platform::WinVSnprintf(buffer, size, format, args);
    va_end(args);
    return n;
}

TEST(WinFormat, VaListFormTakesTypesFromTheFormat)
{
    EXPECT_EQ(ViaVaList("%e|%g|%15e", 1.0, 1e-5, 1.0), "1.000000e+000|1e-005|  1.000000e+000");
    EXPECT_EQ(ViaVaList("%I64d %I64u %I32d", int64_t{-9000000000LL}, uint64_t{18446744073709551615ULL}, -5),
              "-9000000000 18446744073709551615 -5");
    EXPECT_EQ(ViaVaList("%lld %ld %hd %zu", -1LL, 5L, 70000, size_t{3}), "-1 5 4464 3");
    EXPECT_EQ(ViaVaList("%s %5.1f %c %*d", "x", 2.5, 'z', 4, 7), "x   2.5 z    7");
    EXPECT_EQ(ViaVaList("%S %p", L"w", static_cast<void*>(nullptr)), "w 0000000000000000");
    EXPECT_EQ(ViaVaList("%Le", 1.0L), "1.000000e+000");
}

TEST(WinFormat, SnprintfTruncatesAndTerminates)
{
    char buf[8];
    EXPECT_EQ(platform::WinSnprintf(buf, sizeof buf, "%e", 1.0), 7);
    EXPECT_STREQ(buf, "1.00000");
    EXPECT_EQ(platform::WinSnprintf(buf, sizeof buf, "%g", 1e-5), 6);
    EXPECT_STREQ(buf, "1e-005");
    EXPECT_EQ(SnprintfViaVaList(buf, sizeof buf, "%I64d", int64_t{123456789012}), 7);
    EXPECT_STREQ(buf, "1234567");
    EXPECT_EQ(platform::WinSnprintf(buf, 0, "%d", 1), 0);
}

} // namespace
