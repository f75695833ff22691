// Temperature-compensation adjustment through both entry points on an
// emulator handle, with reference NVs in real NV source and definition
// files (the backup form reads them through an installed loader).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TempCompAdjustment.h"
#include "phonelib/nvtool/NVTool_Manager.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::string Hex(const Bytes& bytes)
{
    std::ostringstream out;
    for (uint8_t b : bytes) {
        char text[4];
        std::snprintf(text, sizeof(text), "%02X ", b);
        out << text;
    }
    return out.str();
}

Bytes U16s(const std::vector<int>& values)
{
    Bytes b;
    for (int v : values) {
        b.push_back(static_cast<uint8_t>(v & 0xFF));
        b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    return b;
}

class TempCompAdjustmentTest : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        folder_ = fs::temp_directory_path() / ("tempcomp_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        SetTempCompZbkLoader({});
        fs::remove_all(folder_);
        family::PhoneFixture::TearDown();
    }
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }

    // An NV source file with one byte-stream item per (id, bytes), and the
    // definition file that declares them.
    std::string Source(const std::string& name, const std::vector<std::pair<int, Bytes>>& items)
    {
        std::ofstream source(folder_ / name);
        source << R"(<?xml version="1.0"?><NvSource>)";
        for (const auto& [id, bytes] : items)
            source << "<NvItem id=\"" << id << "\" mapping=\"byteStream\" encoding=\"hex\">" << Hex(bytes)
                   << "</NvItem>";
        source << "</NvSource>";
        return (folder_ / name).string();
    }
    std::string Definitions(const std::vector<std::pair<int, size_t>>& items)
    {
        std::ofstream file(folder_ / "definitions.xml");
        file << R"(<?xml version="1.0"?><NvDefinition>)";
        for (const auto& [id, size] : items)
            file << "<NvItem id=\"" << id << "\"><Member type=\"uint8\" sizeOf=\"" << size << "\"/></NvItem>";
        file << "</NvDefinition>";
        return (folder_ / "definitions.xml").string();
    }
    // The backup loader reads the given NV source file instead and counts
    // its calls.
    void LoadBackupsFrom(const std::string& sourcePath, int32_t status = 0)
    {
        SetTempCompZbkLoader([this, sourcePath, status](NVTool_Manager& tool, const std::string&, int32_t& loaded,
                                                        int32_t& result) {
            ++loads_;
            tool.LoadNVsFromSource(sourcePath, loaded, result);
            if (status != 0)
                result = status;
        });
    }

    fs::path folder_;
    int loads_ = 0;
};

TEST_F(TempCompAdjustmentTest, CdmaGroupsFromABackupLoadedOnce)
{
    TRUX_CalDataManager& m = Manager();
    m.RegisterElement(61000, "TRUX_MISC_THERM_BINS", 8, 1, 1, 153, 255, 0);
    m.RegisterElement(61001, "CDMA_TEMP_COMP", 128, 0, 1, 229, 5, 0);
    Bytes item(128, 9);
    item[0] = 0x55;
    for (int g = 0; g < 4; ++g)
        for (int v = 0; v < 8; ++v)
            item[static_cast<size_t>(1 + 24 * g + v)] = static_cast<uint8_t>(10 * v);
    item[97] = 7;
    LoadBackupsFrom(Source("cdma.xml", {{61000, U16s({100, 200, 300, 400, 500, 600, 700, 800})}, {61001, item}}));

    const int32_t indexes[] = {1, 1, 7};
    std::vector<int32_t> adjustments(4, -99);
    int32_t error = -1;
    ASSERT_EQ(DLIX_TempCompAdjustForMeasuredThermalValue(handle, "C:\\ref\\phone.zbk", 5, 1, 250, indexes, 0x103,
                                                         adjustments.data(), &error),
              1);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(adjustments, (std::vector<int32_t>{-99, 15, -99, -99}));
    const uint8_t* data = m.GetElementByEnumeration(61001)->BinaryData();
    EXPECT_EQ(data[0], 0);
    for (int v = 0; v < 8; ++v) {
        EXPECT_EQ(static_cast<int8_t>(data[1 + 24 + v]), 10 * v - 15) << v; // group 1 adjusted once
        EXPECT_EQ(data[1 + v], 10 * v);                                   // group 0 untouched
    }
    EXPECT_EQ(data[97], 7);
    EXPECT_EQ(data[98], 0);
    EXPECT_TRUE(Logged("index 7 is outside 0 to 3"));

    // The same backup again: not reloaded.
    ASSERT_EQ(DLIX_TempCompAdjustForMeasuredThermalValue(handle, "C:\\ref\\phone.zbk", 5, 1, 800, indexes, 1,
                                                         adjustments.data(), &error),
              1);
    EXPECT_EQ(loads_, 1);
    EXPECT_EQ(adjustments[1], 70); // at the last bin: the last table value
}

TEST_F(TempCompAdjustmentTest, CdmaInterpolationBetweenBins)
{
    TRUX_CalDataManager& m = Manager();
    const int8_t table[8] = {0, 10, 20, 30, 40, 50, 60, 70};
    const uint16_t bins[8] = {100, 200, 300, 400, 500, 600, 700, 800};
    struct Case {
        uint16_t current;
        bool ok;
        int expected; // adjustment or error code
    };
    for (const Case& c : {Case{250, true, 15}, Case{100, true, 0}, Case{800, true, 70}, Case{799, true, 69},
                          Case{99, false, 10}, Case{801, false, 9}}) {
        int8_t adjustment = 0;
        int32_t error = 0;
        EXPECT_EQ(m.CalcTempCompAdjustForMeasuredThermalValue(table, 8, c.current, bins, &adjustment, &error), c.ok);
        EXPECT_EQ(c.ok ? adjustment : error, c.expected) << c.current;
    }
}

TEST_F(TempCompAdjustmentTest, GsmColumnsFromAnNvSourceFile)
{
    TRUX_CalDataManager& m = Manager();
    m.RegisterElement(61010, "ENH_THERM_TEMP", 2, 1, 1, 150, 255, 0);
    m.RegisterElement(61011, "GSM_TEMP_COMP_0", 256, 3, 1, 232, 10, 0);
    m.RegisterElement(61012, "GSM_TEMP_COMP_1", 256, 3, 1, 232, 10, 1);
    // Column t of item s: row v holds 100 t + v + 1000 s; row 5 of column 0
    // of item 0 is far negative so that the subtraction wraps at 16 bits.
    std::vector<int> item0(256), item1(256);
    for (int v = 0; v < 16; ++v)
        for (int t = 0; t < 16; ++t) {
            item0[static_cast<size_t>(16 * v + t)] = 100 * t + v;
            item1[static_cast<size_t>(16 * v + t)] = 100 * t + v + 1000;
        }
    item0[16 * 5] = -32760;
    const std::string source =
        Source("gsm.xml", {{61010, U16s({100, 355})}, {61011, U16s(item0)}, {61012, U16s(item1)}});
    const std::string definitions = Definitions({{61010, 4}, {61011, 512}, {61012, 512}});
    std::vector<int32_t> adjustments(32, -1);
    int32_t error = -1;
    ASSERT_EQ(DLIX_TempCompAdjustForMeasuredThermalValue_UsingSrcXML_NVFile(
                  handle, source.c_str(), definitions.c_str(), 10, 0, 100, nullptr, 0, adjustments.data(), &error),
              1)
        << error;
    EXPECT_EQ(error, 0);
    // At the minimum reading each column's adjustment is its first row.
    for (int t = 0; t < 16; ++t) {
        EXPECT_EQ(adjustments[static_cast<size_t>(t)], 100 * t) << t;
        EXPECT_EQ(adjustments[static_cast<size_t>(16 + t)], 100 * t + 1000) << t;
    }
    const auto& stored = m.GetElementSpecByMeasurementType(10, 232, 0).StoredData();
    ASSERT_GE(stored.size(), 512u);
    const auto at = [&](int v, int t) {
        const size_t i = 2 * static_cast<size_t>(16 * v + t);
        return static_cast<int16_t>(stored[i] | stored[i + 1] << 8);
    };
    EXPECT_EQ(at(3, 7), 3);
    EXPECT_EQ(at(5, 0), -32760); // column 0's adjustment is 0
    const auto& stored1 = m.GetElementSpecByMeasurementType(10, 232, 1).StoredData();
    ASSERT_GE(stored1.size(), 512u);
    EXPECT_EQ(static_cast<int16_t>(stored1[2 * (16 * 9 + 2)] | stored1[2 * (16 * 9 + 2) + 1] << 8), 9);
}

TEST_F(TempCompAdjustmentTest, ErrorCodes)
{
    TRUX_CalDataManager& m = Manager();
    NVTool_Manager* tool = dlix_cal_frame::FindNvTool(handle);
    ASSERT_NE(tool, nullptr);
    int32_t type = 229;
    int32_t error = 0;
    const auto run = [&](NVTool_Manager* t, const char* zbk, const char* src, const char* def, int32_t mode) {
        error = -1;
        return m.TempCompAdjustForMeasuredThermalValue(t, zbk, src, def, mode, &type, 300, nullptr, 0, nullptr,
                                                       &error);
    };
    EXPECT_FALSE(run(nullptr, "a.zbk", nullptr, nullptr, 5));
    EXPECT_EQ(error, 1);
    EXPECT_FALSE(run(tool, "a.zbk", nullptr, nullptr, 200));
    EXPECT_EQ(error, 7);
    type = 0;
    EXPECT_FALSE(run(tool, "a.zbk", nullptr, nullptr, 5));
    EXPECT_EQ(error, 4);
    type = 229;
    EXPECT_FALSE(run(tool, nullptr, "only-source.xml", nullptr, 5));
    EXPECT_EQ(error, 2);
    EXPECT_TRUE(Logged("ZBK or SrcXML or NVDefinition file not found, Error Code 2"));
    // The backup loader is not available yet: a load failure is error 2.
    EXPECT_FALSE(run(tool, "missing.zbk", nullptr, nullptr, 5));
    EXPECT_EQ(error, 2);
    EXPECT_TRUE(Logged("not available in this build"));

    LoadBackupsFrom(Source("empty.xml", {}));
    const std::string longPath(260, 'z');
    EXPECT_FALSE(run(tool, longPath.c_str(), nullptr, nullptr, 5));
    EXPECT_EQ(error, 2);
    EXPECT_EQ(loads_, 0);
    EXPECT_TRUE(run(tool, std::string(259, 'z').c_str(), nullptr, nullptr, 5) || error != 2);
    EXPECT_EQ(loads_, 1);
    // Loaded, but no thermistor-bins element is known: error 5.
    EXPECT_EQ(error, 5);
    m.RegisterElement(61000, "TRUX_MISC_THERM_BINS", 8, 1, 1, 153, 255, 0);
    EXPECT_FALSE(run(tool, std::string(259, 'z').c_str(), nullptr, nullptr, 5));
    EXPECT_EQ(error, 3); // the reference has no bins item
    EXPECT_TRUE(Logged("Unable to find THERM_BINS NV from specified ZBK file, NVid: 61000, Error Code 3"));
    EXPECT_EQ(loads_, 1);

    // A failed load records nothing, so the next call loads again.
    LoadBackupsFrom(Source("empty.xml", {}), 5);
    loads_ = 0;
    EXPECT_FALSE(run(tool, "other.zbk", nullptr, nullptr, 5));
    EXPECT_FALSE(run(tool, "other.zbk", nullptr, nullptr, 5));
    EXPECT_EQ(loads_, 2);
    EXPECT_EQ(error, 2);
    EXPECT_TRUE(Logged("Load ZBK or NVSrcXML/NVDef error in tempCompAdj Funtion, Error Code 5"));
}

} // namespace
