// NV source files read into and written from the NV tool without a phone:
// attribute checks, generic definitions, members, PRL records, includes,
// progress, and the writer's two styles and target replacement.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "NvToolTempFolder.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/nvtool/NVTool_Manager.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Progress {
    static std::vector<int32_t>& Values()
    {
        static std::vector<int32_t> values;
        return values;
    }
    static void Record(int32_t, const int32_t*, const char*, int32_t, int32_t, int32_t progress) { Values().push_back(progress); }
};

class NVSourceFile : public NvToolTempFolder {
protected:
    void SetUp() override
    {
        NvToolTempFolder::SetUp();
        log_.SetMask(0xFFFFFFFF);
        log_.SetCallback(
            [](uint32_t, const uint8_t* record, void* user) {
                *static_cast<std::string*>(user) += reinterpret_cast<const char*>(record + 8) + std::string("\n");
            },
            &lines_);
        log_.AddComponent("a", false);
        log_.AddComponent("b", false);
        log_.AddComponent("c", false);
        log_.AddComponent("NV Tool debug", true);
        manager_.SetTextLog(&log_);
        Progress::Values().clear();
    }

    std::string Write(const std::string& name, const std::string& children)
    {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path) << R"(<?xml version="1.0"?><NvSource xmlns:xi="http://www.w3.org/2001/XInclude">)" << children
                            << "</NvSource>";
        return path.string();
    }
    std::pair<int32_t, int32_t> Load(const std::string& path)
    {
        int32_t loaded = -1;
        int32_t result = -1;
        manager_.LoadNVsFromSource(path, loaded, result);
        return {loaded, result};
    }
    void Define(uint16_t id, int32_t bytes)
    {
        auto item = std::make_unique<NVItem>(id);
        item->AddTypeCodes(nvtypecode::kUint8, bytes);
        item->AddTypeNames("uint8", bytes);
        manager_.AddNVItem(std::move(item));
    }
    bool Logged(const std::string& text) { return lines_.find(text) != std::string::npos; }

    std::string lines_;
    DataLogFileHandler log_;
    NVTool_Manager manager_;
};

TEST_F(NVSourceFile, ElementAttributesDecide)
{
    Define(20, 2);
    struct Case {
        std::string element;
        int32_t loaded;
        int32_t result;
        std::string line;
    };
    const Case cases[] = {
        {R"(<NvItem id="20" mapping="direct">1 2</NvItem>)", 0, 11, "Set Value:FAIL(ATTRIBUTE):NV 20"},
        {R"(<NvItem id="20" mapping="Direct" encoding="dec">1 2</NvItem>)", 0, 11, "Set Value:FAIL(ATTRIBUTE):NV 20"},
        {R"(<NvItem id="20" mapping="direct" encoding="dec" sourcetype="text">1 2</NvItem>)", 0, 11, "FAIL(ATTRIBUTE)"},
        {R"(<NvItem mapping="direct" encoding="dec">1 2</NvItem>)", 0, 11, "Set Value:FAIL(ATTRIBUTE):NV -1"},
        {R"(<NvItem id="20" mapping="direct" encoding="dec" index="5">1 2</NvItem>)", 0, 11,
         "Set Value:FAIL:NV 20Item Index:5 FAIL: Possible reason: Index out of bound: 5"},
        {R"(<NvItem id="30000" mapping="direct" encoding="dec">1, 2 3</NvItem>)", 1, 0,
         "NV ID: 30000 definition not found: Created generic definition of byte array with size 3"},
        {R"(<NvItem id="30001" mapping="direct" encoding="dec"></NvItem>)", 0, 9, "Set Value:FAIL(NV NOT DEFINED):NV 30001"},
        {R"(<NvItem id="20" mapping="direct" encoding="dec" sourcetype="file">x.bin</NvItem>)", 0, 11,
         "Set Value:FAIL:NV 20Item Index:0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(Load(Write("c" + std::to_string(n++) + ".xml", c.element)), std::make_pair(c.loaded, c.result)) << c.element;
        EXPECT_TRUE(Logged(c.line)) << c.line;
    }
    EXPECT_EQ(manager_.GetNVItem(30000)->Value(0), (Bytes{1, 2, 3}));
    // One failure among good elements: the latest failure's code, the rest loaded.
    std::string many = R"(<NvItem id="20" mapping="direct" encoding="dec" index="9">1 2</NvItem>)";
    for (int i = 0; i < 9; ++i)
        many += R"(<NvItem id="20" mapping="direct" encoding="dec">1 2</NvItem>)";
    EXPECT_EQ(Load(Write("many.xml", many)), std::make_pair(9, 11));
}

TEST_F(NVSourceFile, IdsSubscriptionsAndTheFirstNvSource)
{
    const std::string path = (folder_ / "deep.xml").string();
    std::ofstream(path) << R"(<Doc><x/><NvSource><NvItem id="70000" subscriptionid="257" mapping="byteStream" )"
                           R"(encoding="hex">0A 0B</NvItem></NvSource></Doc>)";
    EXPECT_EQ(Load(path), std::make_pair(1, 0));
    EXPECT_EQ(manager_.GetCurrentSubscription(), 1);
    // The generic definition goes to subscription 0 whatever the element says.
    EXPECT_TRUE(manager_.GetCollection(1).HasItem(4464));
    EXPECT_TRUE(Logged("Set Value:SUCCESS:NV 70000"));
    EXPECT_EQ(Load((folder_ / "missing.xml").string()), std::make_pair(0, 2));
    EXPECT_TRUE(Logged("Loading failed for NV Source file: " + (folder_ / "missing.xml").string()));
    const std::string empty = (folder_ / "none.xml").string();
    std::ofstream(empty) << "<Other/>";
    EXPECT_EQ(Load(empty), std::make_pair(0, 0));
    EXPECT_TRUE(Logged("iNumOfNVItemValuesLoaded=0 iResultCode=0"));
}

TEST_F(NVSourceFile, MembersAndPrlRecords)
{
    const std::string members =
        R"(<NvItemData id="30100"><Member type="uint16" sizeOf="2" name="a">1 2</Member>)"
        R"(<Member type="int8" sizeOf="1">-1</Member><Member type="uint32" sizeOf="1">-1</Member>)"
        R"(<Member type="bits0_3" sizeOf="2">5,260</Member><Member type="int64" sizeOf="1">-2</Member></NvItemData>)"
        R"(<NvItemData id="30101"><Member type="pair" sizeOf="2"><Struct><Member type="uint8" sizeOf="1">1</Member></Struct>)"
        R"(</Member></NvItemData>)"
        R"(<PRLItem nam="1">A1, b2,0x3</PRLItem><PRLItem>FF</PRLItem>)";
    EXPECT_EQ(Load(Write("m.xml", members)), std::make_pair(1, 11));
    EXPECT_EQ(manager_.GetCollection(0).GetItem(30100)->Value(0),
              (Bytes{1, 0, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 5, 4, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(Logged("Set Value:FAIL(ATTRIBUTE):NV 30101"));
    ASSERT_NE(manager_.GetPrlRecord(1), nullptr);
    EXPECT_EQ(*manager_.GetPrlRecord(1), (Bytes{0xA1, 0xB2, 0x03}));
    EXPECT_EQ(manager_.GetPrlRecordCount(), 1u);
    EXPECT_EQ(NVTool_Manager::ValuesTextToByteText("uint16", 1, "1 2"), "01 00 ");
}

TEST_F(NVSourceFile, EfsItemsAndLocalFiles)
{
    const std::string longPath = "/" + std::string(98, 'a') + "b";  // 100 characters
    const std::string okPath = "/" + std::string(98, 'a');           // 99 characters
    std::ofstream(folder_ / "sub" / "payload.bin", std::ios::binary) << std::string("\x01\x02\x03", 3);
    const std::string body = R"(<NvEfsItem fullpathname="/nv/item_files/x_Subscription01" mapping="direct" encoding="dec">5 6</NvEfsItem>)"
                             R"(<NvEfsItem fullpathname=")" + longPath + R"(" sourcetype="file">sub\payload.bin</NvEfsItem>)"
                             R"(<NvEfsItem fullpathname=")" + okPath + R"(" sourcetype="file">sub\payload.bin</NvEfsItem>)"
                             R"(<NvEfsItem mapping="direct" encoding="dec">1</NvEfsItem>)";
    EXPECT_EQ(Load(Write("e.xml", body)), std::make_pair(2, 11));
    EXPECT_EQ(manager_.GetCollection(1).GetEfsItem("/nv/item_files/x_Subscription01")->Value(0), (Bytes{5, 6}));
    EXPECT_EQ(manager_.GetCollection(0).GetEfsItem(okPath)->Value(0), (Bytes{1, 2, 3}));
    EXPECT_EQ(manager_.GetCollection(0).GetEfsItem(longPath), nullptr);
    EXPECT_TRUE(Logged("; file path should be less than 100 characters"));
}

TEST_F(NVSourceFile, IncludesAndProgress)
{
    manager_.SetProgressCallback(&Progress::Record, 0);
    Write("sub/inner.xml", R"(<NvItem id="30200" mapping="byteStream" encoding="hex">01</NvItem>)");
    Write("sub/self.xml", R"(<xi:include href="self.xml#x"/><NvItem id="30201" mapping="byteStream" encoding="hex">02</NvItem>)");
    const std::string outer = Write("sub/outer.xml",
                                    R"(<NvItem id="30202" mapping="byteStream" encoding="hex">03</NvItem><!-- note -->)"
                                    R"x(<xi:include href="inner.xml#xpointer(/NvSource)"/>)x"
                                    R"(<NvItem id="30203" mapping="byteStream" encoding="hex">04</NvItem>)"
                                    R"(<NvItem id="30204" mapping="byteStream" encoding="hex">05</NvItem>)"
                                    R"(<NvItem id="30205" mapping="byteStream" encoding="hex">06</NvItem>)");
    EXPECT_EQ(Load(outer), std::make_pair(5, 0));
    // The outer file: six children; the included file reports on its own.
    EXPECT_EQ(Progress::Values(), (std::vector<int32_t>{16, 100, 33, 50, 66}));
    EXPECT_TRUE(manager_.HasNVItem(30200));
    // A file that includes itself stops; a missing include gives its code.
    EXPECT_EQ(Load((folder_ / "sub" / "self.xml").string()).first, 1);
    EXPECT_EQ(Load(Write("sub/broken.xml", R"(<xi:include href="nothere.xml"/>)")), std::make_pair(0, 2));
}

TEST_F(NVSourceFile, WriterStylesAndTargetReplacement)
{
    auto item = std::make_unique<NVItem>(30300);
    item->AddTypeCodes(nvtypecode::kUint8, 2);
    item->AddTypeNames("uint8", 2);
    item->SetName("A&B<C>");
    manager_.AddNVItem(std::move(item));
    const Bytes two = {7, 9};
    manager_.GetNVItem(30300)->SetValueFromByteStream(two.data(), 2, 0, false);
    manager_.GetNVItem(30300)->SetValueFromByteStream(two.data(), 2, 2, false);
    auto onlyOne = std::make_unique<NVItem>(30301);
    onlyOne->AddTypeCodes(nvtypecode::kUint8, 1);
    manager_.AddNVItem(std::move(onlyOne));
    manager_.GetNVItem(30301)->SetValueFromByteStream(two.data(), 1, 1, false);
    manager_.SetPrlRecord(1, {0x0A, 0xFF});
    manager_.SetPrlRecord(2, {});

    const std::filesystem::path target = folder_ / "out.xml";
    std::ofstream(target) << "old";
    ::chmod(target.c_str(), 0444);
    int32_t result = -1;
    manager_.WriteNVsToSource(target.string(), result, false);
    EXPECT_EQ(result, 0);
    const std::string text = ReadWhole(target);
    EXPECT_EQ(text, "<NvSource>\r\n<PRLItem nam=\"1\">a,ff</PRLItem>\r\n"
                    "<NvItem id=\"30300\" subscriptionid=\"0\" name=\"A&amp;B&lt;C&gt;\" mapping=\"direct\" encoding=\"dec\" "
                    "index=\"0\">7,9</NvItem>\r\n"
                    "<NvItem id=\"30300\" subscriptionid=\"0\" name=\"A&amp;B&lt;C&gt;\" mapping=\"direct\" encoding=\"dec\" "
                    "index=\"2\">7,9</NvItem>\r\n</NvSource>");
    NVTool_Manager again;
    int32_t loaded = 0;
    again.LoadNVsFromSource(target.string(), loaded, result);
    EXPECT_EQ(std::make_pair(loaded, result), std::make_pair(2, 0));

    manager_.SetSourceSchema(2);
    manager_.WriteNVsToSource(target.string(), result, false);
    EXPECT_EQ(result, 0);
    const std::string document = ReadWhole(target);
    EXPECT_EQ(document.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n", 0), 0u) << document;
    EXPECT_EQ(document.find("\n\n"), std::string::npos);
    EXPECT_NE(document.find("<Member type=\"uint8\" name=\"UNKNOWN\" sizeOf=\"1\">7</Member>"), std::string::npos) << document;

    manager_.SetSourceSchema(5);
    result = 77;
    manager_.WriteNVsToSource(target.string(), result, false);
    EXPECT_EQ(result, 77);
    EXPECT_FALSE(std::filesystem::exists(target));

    manager_.SetSourceSchema(0);
    manager_.WriteNVsToSource((folder_ / "no" / "such" / "dir.xml").string(), result, false);
    EXPECT_EQ(result, 14);
    EXPECT_TRUE(Logged("NVTool_Manager::WriteNVsToSource:Failed to open the file to write"));
}

} // namespace
