// Number texts of command parameters and numbers read from replies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "equipment/CIEEE488_EV.h"
#include "equipment/NumberText.h"

namespace {

TEST(NumberText, DoublesInGeneralNotationWithTenDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.5"},
        {0.001, "0.001"},
        {2500000.0, "2500000"},
        {-2.25, "-2.25"},
        {100.0, "100"},
        {1.0 / 3, "0.3333333333"},
        {1.0e10, "1e+010"},
        {3.1415926535e10, "3.141592654e+010"},
        {0.00001, "1e-005"},
        {0.0001, "0.0001"},
        {98765.43210987, "98765.43211"},
        {-0.0, "-0"},
        {0.0, "0"},
        {10.0, "10"},
        {10.5, "10.5"},
        {9999999999.0, "9999999999"},
        {99999999999.0, "1e+011"},
        {9999999999.5, "1e+010"},
        {1.95e9, "1950000000"},
        {-1.5e-7, "-1.5e-007"},
        {1e100, "1e+100"},
        {1e-300, "1e-300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToStringDouble(c.value), c.text) << c.value;
    // The session's parameter formatting is the same function.
    EXPECT_EQ(CIEEE488_EV::FormatParam(1.0e10), "1e+010");
    EXPECT_EQ(CIEEE488_EV::FormatParam(-0.0), "-0");
}

TEST(NumberText, Integers)
{
    EXPECT_EQ(ToStringInt(-7), "-7");
    EXPECT_EQ(ToStringInt(0), "0");
    EXPECT_EQ(ToStringInt(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(ToStringLong(2147483647), "2147483647");
    EXPECT_EQ(ToStringLong(-12), "-12");
}

TEST(NumberText, RepliesReadAsTheLongestLeadingNumber)
{
    const struct {
        const char* reply;
        double number;
        int32_t integer;
    } cases[] = {
        {"+1.23E+01\n", 12.3, 1},
        {"5,7", 5.0, 5},
        {" -3", -3.0, -3},
        {"0.25;0.30", 0.25, 0},
        {"42\r\n", 42.0, 42},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(CIEEE488_EV::ParseDouble(c.reply), c.number) << c.reply;
        EXPECT_EQ(CIEEE488_EV::ParseInt(c.reply), c.integer) << c.reply;
    }
}

} // namespace
