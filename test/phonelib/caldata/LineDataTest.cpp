// Line data of measured curves, the float curve helpers and the data table
// written to the text log.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "phonelib/caldata/LineData.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TRUX_CalDataTableLog.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace {

TEST(LineData, InterpolatesExtrapolatesAndClamps)
{
    const std::map<int32_t, double> source = {{1, 10.0}, {2, 20.0}, {3, 40.0}};
    struct Case {
        int32_t maximum;
        std::map<int32_t, double> expected;
    };
    // Keys 0, 1, 2, 3 on the source and outside it; 5 extrapolates along the
    // last segment.
    for (const Case& c : {Case{100, {{0, 0.0}, {1, 10.0}, {3, 40.0}, {5, 80.0}}}, Case{50, {{0, 0.0}, {5, 50.0}}}}) {
        std::map<int32_t, double> destination;
        for (const auto& e : c.expected)
            destination[e.first] = -1.0;
        TRUX_CalDataManager::buildLineDataReal(source, destination, 0, c.maximum);
        EXPECT_EQ(destination, c.expected);
    }
    const std::map<double, int32_t> curve = {{1.0, 10}, {2.0, 20}, {3.0, 40}};
    std::map<double, int32_t> points = {{-5.0, 0}, {1.5, 0}, {2.5, 0}, {2.525, 0}};
    TRUX_CalDataManager::buildLineDataReal(curve, points, -100, 100);
    // Halves round away from zero: -45 stays, 30.5 becomes 31.
    EXPECT_EQ(points, (std::map<double, int32_t>{{-5.0, -50}, {1.5, 15}, {2.5, 30}, {2.525, 31}}));
    std::map<double, int32_t> negative = {{-0.25, 0}};
    TRUX_CalDataManager::buildLineDataReal(std::map<double, int32_t>{{0.0, 0}, {1.0, 10}}, negative, -100, 100);
    EXPECT_EQ(negative.begin()->second, -3); // -2.5
}

TEST(LineData, EmptySourceThrowsAndLeavesTheDestination)
{
    std::map<int32_t, double> destination = {{4, 7.0}};
    try {
        TRUX_CalDataManager::buildLineDataReal(std::map<int32_t, double>{}, destination, 0, 10);
        FAIL() << "no exception";
    } catch (const TRUX_CalDataManager_Exception& e) {
        EXPECT_STREQ(e.what(), "TRUX_CalDataManager::buildLineDataReal -- Source Data is empty");
    }
    EXPECT_EQ(destination.at(4), 7.0);
    EXPECT_THROW(TRUX_CalDataManager::buildLineDataReal(std::map<int32_t, double>{{1, 1.0}}, destination, 0, 10),
                 TRUX_CalDataManager_Exception);
}

TEST(LineData, FloatCurveHelpers)
{
    const float xs[] = {0.0f, 10.0f, 20.0f, 40.0f};
    const float ys[] = {0.0f, 100.0f, 300.0f, 500.0f};
    // A point exactly on xs[1] uses the segment that starts there; outside
    // the points the first and last segments continue.
    EXPECT_FLOAT_EQ(InterpolateFloatCurve(xs, ys, 4, 10.0f), 100.0f);
    EXPECT_FLOAT_EQ(InterpolateFloatCurve(xs, ys, 4, 15.0f), 200.0f);
    EXPECT_FLOAT_EQ(InterpolateFloatCurve(xs, ys, 4, -5.0f), -50.0f);
    EXPECT_FLOAT_EQ(InterpolateFloatCurve(xs, ys, 4, 50.0f), 600.0f);
    EXPECT_FLOAT_EQ(MaxFloat(ys, 4), 500.0f);
    EXPECT_FLOAT_EQ(MaxFloat(ys, 0), -3.4028235e38f);
    const float keys[] = {1.0f, 7.0f, 7.0f};
    EXPECT_FLOAT_EQ(ValueAtMaxFloat(keys, ys, 3), 100.0f);
    EXPECT_FLOAT_EQ(ValueAtMaxFloat(keys, ys, 0), 0.0f);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CalDataTableLog, TableLayoutAndSwitch)
{
    const std::string path = std::string(RFCAL_BINARY_DIR) + "/caldata_table_" + std::to_string(getpid()) + ".txt";
    {
        DataLogFileHandler log(path.c_str());
        log.SetMask(0xFFFF);
        log.SetLoggingOn(true);
        ASSERT_TRUE(log.Start());
        log.AddComponent("a", false);
        log.AddComponent("b", false);
        log.AddComponent("NV Manager debug", false);
        TRUX_CalDataTableLog table;
        table.SetLogHandler(&log);
        table.SetLogHandler(nullptr);
        TRUX_NamedIntVector pdm{"PDM", {7, 123456, 3}};
        TRUX_NamedDoubleVector power{"Power", {1.5, -2.125}};
        table.AddColumn(&pdm);
        table.AddColumn(&power);
        table.AddColumn(static_cast<const TRUX_NamedIntVector*>(nullptr));
        EXPECT_EQ(table.GetRowCount(), 2);
        table.LogTable("Silent title");
        log.SetComponentEnable(2, true);
        table.LogTable("Title");
        table.Clear();
        EXPECT_EQ(table.GetRowCount(), 9999999);
        table.LogTable("Empty table");
        table.LogText("one line", LOG_IO);
    }
    const std::string text = ReadAll(path);
    std::remove(path.c_str());
    EXPECT_EQ(text.find("Silent title"), std::string::npos);
    const size_t title = text.find("Title");
    ASSERT_NE(title, std::string::npos);
    const size_t header = text.find("PDM Power ", title);
    const size_t row1 = text.find("    7 1.50 ", title);
    const size_t row2 = text.find("123456 -2.13 ", title);
    EXPECT_NE(header, std::string::npos);
    EXPECT_LT(header, row1);
    EXPECT_LT(row1, row2);
    EXPECT_EQ(text.find("    3 "), std::string::npos);
    EXPECT_NE(text.find("Empty table"), std::string::npos);
    EXPECT_NE(text.find("one line"), std::string::npos);
}

} // namespace
