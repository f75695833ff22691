// Line data of measured curves, the float curve helpers and the data table
// written to the text log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "phonelib/caldata/LineData.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TRUX_CalDataTableLog.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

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
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        const TRUX_CalDataManager_Exception& e = *owned;
        EXPECT_STREQ(e.what(), "TRUX_CalDataManager::buildLineDataReal -- Source Data is empty");
    }
    EXPECT_EQ(destination.at(4), 7.0);
    EXPECT_TRUE(RaisesCalException([&] { TRUX_CalDataManager::buildLineDataReal(std::map<int32_t, double>{{1, 1.0}}, destination, 0, 10); }));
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

TEST(EnhLinTxAveraging, AlignedSweepsAverageWithoutSpread)
{
    // Two sweeps of the same shape: the second with 2 dB less amplitude at
    // the same levels and 0.2 rad later in phase.
    std::vector<float> sweeps(2 * 384);
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 128; ++k) {
            const float a = 0.01f * static_cast<float>(k + 1);
            sweeps[s * 384 + k] = a * (s == 0 ? 1.0f : std::pow(10.0f, -0.1f));
            sweeps[s * 384 + 128 + k] = 20.0f * std::log10(a) + 5.0f;
            sweeps[s * 384 + 256 + k] = 0.3f + 0.001f * static_cast<float>(k) + 0.2f * static_cast<float>(s);
        }
    std::vector<float> averaged(384), work1(2 * 768), work2(2 * 768), work(768);
    GSM_EnhLinTx_AverageAmamAmpm(2, sweeps.data(), averaged.data(), work1.data(), work2.data(), work.data());
    float spread = 0.0f;
    for (int k = 0; k < 128; ++k)
        spread = std::max({spread, work[512 + k], work[640 + k]});
    EXPECT_LT(spread, 1e-3f);
    // The phase starts at 0 and rises as the sweeps do.
    EXPECT_FLOAT_EQ(*std::min_element(averaged.begin() + 256, averaged.end()), 0.0f);
    EXPECT_NEAR(averaged[256 + 127] - averaged[256], 0.127f, 1e-3f);
    EXPECT_EQ(std::vector<float>(work.begin(), work.begin() + 384), averaged);
    // The second work area keeps the sweeps as given.
    EXPECT_FLOAT_EQ(work2[768 + 256], 0.5f);
}

TEST(EnhLinTxAveraging, DigitalGainTables)
{
    auto table = [](int32_t n, int32_t keyShift, float base) {
        std::vector<uint8_t> t(516, 0);
        for (int32_t k = 0; k < n; ++k) {
            txlin_record::Put<int32_t>(t.data(), 4 * static_cast<size_t>(k), k + keyShift);
            txlin_record::Put<float>(t.data(), 256 + 4 * static_cast<size_t>(k), base + static_cast<float>(k));
        }
        txlin_record::Put<int32_t>(t.data(), 512, n);
        return t;
    };
    struct Case {
        std::vector<std::vector<uint8_t>> tables;
        int32_t count;
    };
    for (const Case& c : {Case{{table(3, 0, 1.0f), table(3, 0, 3.0f)}, 3}, Case{{table(3, 0, 1.0f), table(4, 0, 3.0f)}, 0},
                          Case{{table(3, 0, 1.0f), table(3, 1, 3.0f)}, 0}}) {
        std::vector<uint8_t> in;
        for (const auto& t : c.tables)
            in.insert(in.end(), t.begin(), t.end());
        std::vector<uint8_t> out(516);
        GSM_EnhLinTx_AverageDigGain(2, in.data(), out.data());
        EXPECT_EQ(txlin_record::Get<int32_t>(out.data(), 512), c.count);
        // The values are averaged even when the tables do not match.
        EXPECT_FLOAT_EQ(txlin_record::Get<float>(out.data(), 256 + 4), 3.0f);
    }
}

TEST(PolarSweep, InterleavedPhasePoints)
{
    TRUX_CalDataManager manager;
    std::vector<uint8_t> in(12292, 0), out(12292, 0xCC);
    const double phases[5] = {0.1, 0.2, 1.0, 0.4, 9.0};
    for (size_t i = 0; i < 5; ++i) {
        txlin_record::Put<int32_t>(in.data(), 24 * i, static_cast<int32_t>(100 + i));
        txlin_record::Put<double>(in.data(), 24 * i + 8, 0.5 * static_cast<double>(i));
        txlin_record::Put<double>(in.data(), 24 * i + 16, phases[i]);
    }
    txlin_record::Put<int32_t>(in.data(), 12288, 5);
    manager.GSM_Tx_Polar_Cal_ProcessTxSweep(in.data(), out.data());
    // One point of interest (index 2); its phase moved so the largest is 3.0.
    EXPECT_EQ(txlin_record::Get<int32_t>(out.data(), 12288), 1);
    EXPECT_EQ(txlin_record::Get<int32_t>(out.data(), 0), 102);
    EXPECT_EQ(txlin_record::Get<double>(out.data(), 8), 1.0);
    EXPECT_DOUBLE_EQ(txlin_record::Get<double>(out.data(), 16), 3.0);
    EXPECT_EQ(out[24], 0);
    txlin_record::Put<int32_t>(in.data(), 12288, 3);
    manager.GSM_Tx_Polar_Cal_ProcessTxSweep(in.data(), out.data());
    EXPECT_EQ(txlin_record::Get<int32_t>(out.data(), 12288), 0);
    txlin_record::Put<int32_t>(in.data(), 12288, 513);
    EXPECT_TRUE(RaisesCalException([&] { manager.GSM_Tx_Polar_Cal_ProcessTxSweep(in.data(), out.data()); }));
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
