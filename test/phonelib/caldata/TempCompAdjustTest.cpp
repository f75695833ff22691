// Temperature-compensation value for a thermistor reading: bins, the top of
// the range, truncation toward zero and the error codes.
#include <gtest/gtest.h>

#include <vector>

#include "phonelib/caldata/TRUX_CalDataManager.h"

namespace {

struct Result {
    bool ok;
    uint16_t value;
    int32_t error;
};

Result Calc(const std::vector<int16_t>& table, uint16_t current, uint16_t minAdc, uint16_t maxAdc)
{
    TRUX_CalDataManager m;
    Result r{false, 0xEEEE, -1};
    r.ok = m.CalcTempCompAdjustForMeasuredThermalValue(table.data(), static_cast<uint16_t>(table.size()), current,
                                                       minAdc, maxAdc, &r.value, &r.error);
    return r;
}

TEST(TempCompAdjust, InterpolatesInEvenBins)
{
    const std::vector<int16_t> t = {40, 30, 20, 10, 0, -10, -20, -30};
    Result r = Calc(t, 100, 100, 1100);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value, 40);
    EXPECT_EQ(r.error, -1);  // untouched on success
    // Top of the range: S = 255, I = 7, R = 3, upper value 0:
    // -30 + ((30 * 3) + 18) / 36 = -27.
    r = Calc(t, 1100, 100, 1100);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(static_cast<int16_t>(r.value), -27);
    // S = 18 in the first bin of [0, -36, ...]: (-648 + 18) / 36 = -17.5 -> -17.
    const std::vector<int16_t> neg = {0, -36, 0, 0, 0, 0, 0, 0};
    r = Calc(neg, 100 + 72, 100, 1120);  // 72/1020*255 = 18
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(static_cast<int16_t>(r.value), -17);
    // N = 9: B = 32, the top reading stays in bin 7.
    const std::vector<int16_t> nine = {0, 0, 0, 0, 0, 0, 0, 100, 200};
    r = Calc(nine, 1000, 0, 1000);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value, 197);  // S 255, I 7, R 31: 100 + (3100 + 16) / 32
}

TEST(TempCompAdjust, Errors)
{
    const std::vector<int16_t> t = {1, 2, 3, 4, 5, 6, 7, 8};
    Result r = Calc(t, 500, 500, 500);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, 12);
    EXPECT_EQ(r.value, 0xEEEE);
    EXPECT_EQ(Calc(t, 99, 100, 1100).error, 10);
    EXPECT_EQ(Calc(t, 1101, 100, 1100).error, 9);
    EXPECT_EQ(Calc({5}, 500, 100, 1100).error, 11);
    // Several failures: the last check's code stays.
    EXPECT_EQ(Calc(t, 600, 1100, 100).error, 9);
    EXPECT_EQ(Calc({5}, 500, 600, 600).error, 12);
}

} // namespace
