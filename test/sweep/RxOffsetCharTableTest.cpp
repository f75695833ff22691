// The Rx offset characterization table read from its XML documents and
// merged into an existing file by the writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/xml/XmlDocument.h"
#include "sweep/RxOffsetCharTableGenerator.h"

namespace {
namespace detail_RxOffsetCharTableTest {

namespace fs = std::filesystem;

RxCharOffsetMap Offsets(const RxOffsetCharTableGenerator& table, int32_t rfMode, uint32_t chain, uint32_t instance)
{
    RxCharOffsetMap out;
    table.GetRxOffsets(rfMode, chain, instance, out);
    return out;
}

TEST(RxOffsetCharTable, DocumentsFillTheTable)
{
    struct Case {
        std::string xml;
        RxCharOffsetMap chain0;  // rf_mode 44, chain 0, instance 0
    };
    const Case cases[] = {
        // Without an instance the entries belong to instance 0; a repeated
        // entry takes the later value.
        {"<DEVud_Data><RxOffsetCharTable chain='0' rf_mode='44'><RxOffsetCharV1 channel='19300' rx_cal_type='1'>"
         "<RxOffset pm='2' offset='-12' lna='3'/><RxOffset pm='2' offset='-13' lna='3'/></RxOffsetCharV1>"
         "</RxOffsetCharTable></DEVud_Data>",
         {{{1, 3, 19300, 2}, -13}}},
        // A later table of the same key replaces the earlier one wholly;
        // other names below a table are read, other root children are not.
        {"<Any><RxOffsetCharTable chain='0' rf_mode='44' instance='0'><G channel='1' rx_cal_type='0'>"
         "<E pm='0' offset='5' lna='0'/></G></RxOffsetCharTable>"
         "<RxOffsetCharTable chain='0' rf_mode='44' instance='0'><G channel='2' rx_cal_type='0'>"
         "<E pm='0' offset='6' lna='0'/></G></RxOffsetCharTable>"
         "<Other><RxOffsetCharTable chain='0' rf_mode='44' instance='0'/></Other></Any>",
         {{{0, 0, 2, 0}, 6}}},
        // Numbers: white space and sign accepted, reading stops at the first
        // non-digit, no digits read 0.
        {"<D><RxOffsetCharTable chain=' 0' rf_mode='+44abc'><V channel='19300.5' rx_cal_type='x'>"
         "<O pm='' offset=' -7dB' lna='1'/></V></RxOffsetCharTable></D>",
         {{{0, 1, 19300, 0}, -7}}},
    };
    for (const Case& c : cases) {
        RxOffsetCharTableGenerator table;
        EXPECT_TRUE(table.Parse(platform::xml::Document::Parse(c.xml))) << c.xml;
        EXPECT_EQ(Offsets(table, 44, 0, 0), c.chain0) << c.xml;
    }
    // A document without tables keeps what an earlier one gave.
    RxOffsetCharTableGenerator table;
    EXPECT_FALSE(table.Parse(platform::xml::Document::Parse("<DEVud_Data/>")));
    EXPECT_TRUE(table.Parse(platform::xml::Document::Parse(cases[0].xml)));
    EXPECT_TRUE(table.Parse(platform::xml::Document::Parse("<DEVud_Data/>")));
    EXPECT_EQ(Offsets(table, 44, 0, 0), cases[0].chain0);
    EXPECT_FALSE(table.LoadFile("/nonexistent/char.xml"));
}

class RxOffsetCharFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("rxcharfile-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = folder / "char.xml";
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string Text()
    {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path folder, file;
};

// Writing into an existing file keeps its other entries, replaces the
// offsets of entries in both, and adds new ones.
TEST_F(RxOffsetCharFile, WriterMergesIntoTheFile)
{
    RxOffsetCharTableGenerator writer;
    RxOffsetCharData first;
    first[{44, 0, 0}] = {{{0, 0, 19300, 0}, -30}, {{0, 1, 19300, 0}, -120}};
    first[{44, 1, 0}] = {{{0, 0, 19300, 0}, -36}};
    ASSERT_TRUE(writer.WriteRxOffsetCharDataXml(first, file.string()));
    RxOffsetCharData second;
    second[{44, 0, 0}] = {{{0, 1, 19300, 0}, -121}, {{2, 0, 19850, 1}, 44}};
    ASSERT_TRUE(writer.WriteRxOffsetCharDataXml(second, file.string()));

    RxOffsetCharTableGenerator read;
    ASSERT_TRUE(read.LoadFile(file.string()));
    EXPECT_EQ(Offsets(read, 44, 0, 0),
              (RxCharOffsetMap{{{0, 0, 19300, 0}, -30}, {{0, 1, 19300, 0}, -121}, {{2, 0, 19850, 1}, 44}}));
    EXPECT_EQ(Offsets(read, 44, 1, 0), (RxCharOffsetMap{{{0, 0, 19300, 0}, -36}}));
    const platform::xml::Document doc = platform::xml::Document::Load(file.string());
    EXPECT_EQ(doc.Root().Name(), "DEVud_Data");
    EXPECT_EQ(doc.EvaluateString("count(//RxOffsetCharTable)"), "2");
    EXPECT_EQ(doc.EvaluateString("count(//RxOffsetCharTable[@chain='0']/RxOffsetCharV1[@channel='19300'])"), "1");
    EXPECT_EQ(doc.EvaluateString("count(//RxOffset)"), "4");
    // The table written last is the root's last child.
    EXPECT_EQ(doc.EvaluateString("string(/DEVud_Data/RxOffsetCharTable[last()]/@chain)"), "0");
}

// A file that is not well-formed is started afresh; one that cannot be
// written is left as it was, with no temporary file behind.
TEST_F(RxOffsetCharFile, BrokenOrUnwritableFiles)
{
    RxOffsetCharTableGenerator writer;
    RxOffsetCharData data;
    data[{44, 0, 0}] = {{{0, 0, 1, 0}, 5}};
    std::ofstream(file) << "<DEVud_Data><RxOffsetCharTable";
    ASSERT_TRUE(writer.WriteRxOffsetCharDataXml(data, file.string()));
    RxOffsetCharTableGenerator read;
    ASSERT_TRUE(read.LoadFile(file.string()));
    EXPECT_EQ(Offsets(read, 44, 0, 0), data.begin()->second);

    // The target is a folder: the save cannot replace it.
    const fs::path blocked = folder / "blocked.xml";
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(writer.WriteRxOffsetCharDataXml(data, blocked.string()));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_FALSE(writer.WriteRxOffsetCharDataXml(data, ""));
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2u);  // char.xml and the folder
}

} // namespace detail_RxOffsetCharTableTest
} // namespace
