// NV tree items between their XML form and the binary "VTNV" value: the
// fixture converts to its expected bytes and back, and the writer falls
// back to a byte-stream item where the value is no tree it can render.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <zlib.h>

#include "phonelib/band/CBandHelper.h"
#include "phonelib/nvtool/DlixNvApi.h"
#include "phonelib/nv/CNVTree_XML_Reader.h"
#include "phonelib/nv/NvXmlDocument.h"
#include "phonelib/nv/NvXmlText.h"
#include "phonelib/nvtool/CNVTree.h"
#include "phonelib/nvtool/CNVTree_XML_Writer.h"
#include "phonelib/nvtool/NVDefinitionRegistry.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string TreeFixture(const std::string& name)
{
    return std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/nv/" + name;
}

// The element as nested text: names, attributes in order and trimmed texts,
// without the white space between elements.
std::string TreeShape(const platform::xml::Element& e)
{
    std::string out = "<" + e.Name();
    for (const auto& a : e.Attributes())
        out += " " + a.first + "=" + a.second;
    out += ">";
    const std::vector<platform::xml::Element> children = e.Children();
    if (children.empty())
        out += e.Text();
    for (const platform::xml::Element& c : children)
        out += TreeShape(c);
    return out + "</" + e.Name() + ">";
}

Bytes TreeValue(uint16_t nodes, const Bytes& body)
{
    Bytes value = {'V', 'T', 'N', 'V', 1, 0, static_cast<uint8_t>(nodes), static_cast<uint8_t>(nodes >> 8)};
    uLongf n = compressBound(body.size());
    Bytes z(n);
    compress(z.data(), &n, body.data(), body.size());
    value.insert(value.end(), z.begin(), z.begin() + static_cast<long>(n));
    return value;
}

platform::xml::Element TreeElement(const std::string& text)
{
    return platform::xml::Document::Parse(text).Root();
}

class NVTreeXml : public ::testing::Test {
protected:
    static void SetUpTestSuite() { NVDefinitionRegistry::Instance().DefFile().AddFile(TreeFixture("nv_definitions.xml")); }

    platform::xml::Element Render(uint16_t id, const Bytes& value)
    {
        CNVTree tree(id);
        tree.SetValueFromByteStream(value.data(), static_cast<uint32_t>(value.size()), 0, false);
        platform::xml::Element parent = document_.CreateRoot("NvSource");
        return tree.WriteXml(parent);
    }

    platform::xml::Document document_;
};

TEST_F(NVTreeXml, FixtureConvertsToItsBytesAndBack)
{
    const platform::xml::Document source = platform::xml::Document::Load(TreeFixture("nv_tree.xml"));
    const platform::xml::Element element = source.Root().FirstChild("NvTreeFile");
    CNVTree_XML_Reader reader;
    ASSERT_TRUE(reader.Read(element));
    std::ifstream in(TreeFixture("nv_tree.vtnv"), std::ios::binary);
    const Bytes expected((std::istreambuf_iterator<char>(in)), {});
    Bytes bytes;
    reader.GetData(bytes);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(reader.GetDataSize(), expected.size());
    EXPECT_EQ(reader.GetText(), NvText_BytesToHex(expected.data(), expected.size()));

    const platform::xml::Element written = Render(29618, bytes);
    ASSERT_TRUE(written);
    EXPECT_EQ(TreeShape(written), TreeShape(element));
}

TEST_F(NVTreeXml, ReaderHeaderRulesAndMemberValues)
{
    const auto tree = [](const std::string& magic, const std::string& version, const std::string& nodes) {
        return "<NvTreeFile><MagicNumber>" + magic + "</MagicNumber><Version>" + version +
               "</Version><NodeCount>3</NodeCount><Nodes>" + nodes + "</Nodes></NvTreeFile>";
    };
    struct Case {
        std::string magic;
        std::string version;
        bool ok;
    };
    for (const Case& c : {Case{"VTNV", "1", true}, Case{"VTNV", "true", true}, Case{"vtnv", "1", false}, Case{"VTNV", "2", false}}) {
        CNVTree_XML_Reader reader;
        EXPECT_EQ(reader.Read(TreeElement(tree(c.magic, c.version, ""))), c.ok) << c.magic << c.version;
        // An empty node list gives the header alone; a failed read gives nothing.
        EXPECT_EQ(reader.GetDataSize(), c.ok ? 8u : 0u);
    }
    // Members: separators, sign, truncation; a structure's text is ignored.
    const std::string node =
        "<Node><TypeId>1</TypeId><Value>2</Value><Id>3</Id><ParentId>0</ParentId><ItemCount>1</ItemCount><Items><Item>"
        "<TypeId>9</TypeId><Size>7</Size><Member type='s' sizeOf='1'>55<Struct>"
        "<Member type='uint16' sizeOf='1'>1,2 3</Member><Member type='int8'>-1</Member><Member type='uint8'>300</Member>"
        "</Struct></Member></Item></Items></Node>";
    CNVTree_XML_Reader reader;
    ASSERT_TRUE(reader.Read(TreeElement(tree("VTNV", "1", node + node + node + node + node))));
    Bytes value;
    reader.GetData(value);
    EXPECT_EQ(value[6], 3);  // the count as written, five nodes all the same
    Bytes body(1000);
    uLongf n = body.size();
    ASSERT_EQ(uncompress(body.data(), &n, value.data() + 8, value.size() - 8), Z_OK);
    body.resize(n);
    const Bytes one = {1, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 9, 0, 7, 0, 0, 0, 1, 0, 2, 0, 3, 0, 0xFF, 0x2C};
    ASSERT_EQ(body.size(), 5 * one.size());
    EXPECT_TRUE(std::equal(one.begin(), one.end(), body.begin()));
}

TEST_F(NVTreeXml, WriterNamesAndByteStreamFallback)
{
    // Node types by number: 50 RX, 200 TX, 7 unnamed; an item of Size 0 needs no layout.
    Bytes body;
    for (uint16_t type : {50, 200, 7}) {
        const uint8_t node[12] = {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8), 0, 0, 0, 0, 1, 0, 0, 0,
                                  static_cast<uint8_t>(type == 7), 0};
        body.insert(body.end(), node, node + 12);
    }
    const uint8_t emptyItem[6] = {0x39, 0x30, 0, 0, 0, 0};  // type 12345, size 0
    body.insert(body.end(), emptyItem, emptyItem + 6);
    const platform::xml::Element tree = Render(29624, TreeValue(3, body));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree.Name(), "NvTreeFile");
    EXPECT_EQ(tree.Attribute("name"), "RFNV_TREE_CMN_STATIC");
    const auto names = tree.Select("Nodes/Node/TypeId");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].Attribute("name"), "RX");
    EXPECT_EQ(names[1].Attribute("name"), "TX");
    EXPECT_EQ(names[2].Attribute("name"), "");
    const auto item = tree.SelectFirst("Nodes/Node/Items/Item");
    ASSERT_TRUE(item);
    EXPECT_EQ(item.Children().size(), 2u);

    // A value that is no tree: wrong magic, version 2, a body that does not
    // inflate, an item whose data type is unknown.
    Bytes wrongVersion = TreeValue(0, {});
    wrongVersion[4] = 2;
    Bytes corrupt = TreeValue(1, Bytes(12, 0));
    corrupt.back() ^= 0xFF;
    const Bytes unknownType = TreeValue(1, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0x39, 0x30, 1, 0, 0, 0, 0xAA});
    for (const Bytes& value : {Bytes{'A', 'B', 'C'}, wrongVersion, corrupt, unknownType}) {
        const platform::xml::Element flat = Render(29000, value);
        ASSERT_TRUE(flat);
        EXPECT_EQ(flat.Name(), "NvItem");
        EXPECT_EQ(flat.Attribute("mapping"), "byteStream");
        EXPECT_EQ(flat.Attribute("encoding"), "hex");
        EXPECT_EQ(flat.Attribute("index"), "0");
        EXPECT_EQ(flat.Attribute("subscriptionid"), "0");
        EXPECT_EQ(flat.Text(), NvText_BytesToHex(value.data(), value.size()));
        EXPECT_EQ(document_.Root().Children().size(), 1u);  // no half-built tree left behind
    }
}

TEST_F(NVTreeXml, MemberValuesStopAtTheItemsData)
{
    // tx_cal_point wants 6 bytes; the item holds 3: the values read stop there.
    const Bytes body = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0x89, 0x13, 3, 0, 0, 0, 0xB0, 0x04, 0x07};
    const platform::xml::Element tree = Render(29618, TreeValue(1, body));
    ASSERT_TRUE(tree);
    const auto members = tree.Select("Nodes/Node/Items/Item/Member/Struct/Member");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].Text(), "1200");
    EXPECT_EQ(members[1].Text(), "");
}

TEST(NvText, HexTextsAndNumbers)
{
    struct HexCase {
        std::string text;
        Bytes bytes;
    };
    for (const HexCase& c : {HexCase{"0x1A, 0x2b", {0x1A, 0x2B}}, HexCase{"1A2B", {0x1A, 0x2B}}, HexCase{"A B", {}},
                             HexCase{"ABC", {0xAB}}, HexCase{"", {}}}) {
        Bytes out = {9};
        EXPECT_TRUE(NvText_HexToBytes(c.text, out));
        EXPECT_EQ(out, c.bytes) << c.text;
    }
    EXPECT_EQ(NvText_BytesToHex(Bytes{0x01, 0xAB}.data(), 2), "01 AB ");
    size_t position = 0;
    EXPECT_EQ(NvText_ParseHexByte("4F 00", position), 0x4F);
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(NvText_ParseHexByte("4F 00", position), 0x00);
    EXPECT_THROW(NvText_ParseHexByte("4F 00", position), NvTextError);
    EXPECT_THROW(NvText_FirstHexByte("G1"), NvTextError);
    EXPECT_THROW(NvText_FirstHexByte("0@"), NvTextError);
    std::string text;
    EXPECT_TRUE(NvText_HexBytesToText("41 42 00 43", 4, text));
    EXPECT_EQ(text, "AB");
    int32_t value = -1;
    EXPECT_TRUE(NvText_ToInt("true", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(NvText_ToInt("  42abc", value));
    EXPECT_EQ(value, 42);
    uint16_t small = 9;
    EXPECT_TRUE(NvText_ToUInt16("false", small));
    EXPECT_EQ(small, 0);
    EXPECT_EQ(NVTree_DataTypeFromName("int16z"), 5);
    EXPECT_EQ(NVTree_DataTypeFromName("uint16x"), 0xFFFF);
    EXPECT_EQ(NVTree_DataTypeFromName("int8"), 4);
    EXPECT_EQ(NVTree_DataTypeFromName("float"), 0xFFFF);
    EXPECT_FALSE(NVTree_IsBasicTypeName("uint16x"));
}

} // namespace

namespace {

TEST(NvEntryHelpers, UplinkFrequencyOfValidChannelsAndGzipFiles)
{
    EXPECT_DOUBLE_EQ(DLIX_GetULFrequencyOfValidChannel(20000, 18000), CBandHelper::CalculateULFrequency(20000, 18000, true));
    EXPECT_GT(DLIX_GetULFrequencyOfValidChannel(20000, 18000), 0.0);
    EXPECT_EQ(DLIX_GetULFrequencyOfValidChannel(20000, 17999), 0.0);
    EXPECT_EQ(DLIX_GetULFrequencyOfValidChannel(9999, 1), 0.0);

    const std::string path = (std::filesystem::temp_directory_path() / ("nv_gz_" + std::to_string(getpid()) + ".gz")).string();
    void* out = Dlix_GzOpen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::string text = "calibration input";
    ASSERT_EQ(gzwrite(static_cast<gzFile>(out), text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    EXPECT_EQ(Dlix_GzClose(out), Z_OK);
    void* in = Dlix_GzOpen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char buffer[64] = {};
    EXPECT_EQ(Dlix_GzRead(in, buffer, sizeof buffer), static_cast<int>(text.size()));
    EXPECT_EQ(std::string(buffer), text);
    EXPECT_EQ(Dlix_GzClose(in), Z_OK);
    EXPECT_EQ(Dlix_GzOpen((path + ".missing/x").c_str(), "rb"), nullptr);
    EXPECT_EQ(Dlix_GzRead(nullptr, buffer, 4), -1);
    std::filesystem::remove(path);
}

} // namespace

namespace {

TEST(NvXmlDocumentHelpers, RecordsBuildSaveAndLoad)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("nv_doc_" + std::to_string(getpid()) + ".xml")).string();
    NvXmlElementRecord root{"Root", {}, {{"z", "1"}, {"a", "2"}}, {}};
    root.children.push_back(NvXmlElementRecord{"", {}, {}, {}});
    root.children.push_back(NvXmlElementRecord{"Item", {}, {{"name", "x"}}, {}});
    platform::xml::Document holder;
    EXPECT_TRUE(NvXml_BuildAndSave(path, holder, root));
    EXPECT_EQ(root.children[0].tag, "EmptyTagName");
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"yes\"?>\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("<Root z=\"1\" a=\"2\">\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\r\r"), std::string::npos);

    platform::xml::Document loaded;
    ASSERT_TRUE(NvXml_LoadDocument(loaded, path, false));
    std::vector<NvXmlElementRecord> records;
    ASSERT_TRUE(NvXml_GetChildElements(loaded.Root(), "", records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(NvXml_TagEquals(records[1], "Item"));
    EXPECT_TRUE(NvXml_AttributeEquals(records[1], "name", "x"));
    EXPECT_FALSE(NvXml_AttributeEquals(records[1], "other", ""));
    EXPECT_EQ(NvXml_FindAttribute(records[1], "name"), "x");
    EXPECT_EQ(NvXml_GetNextSibling(records[0].node), records[1].node);

    EXPECT_FALSE(NvXml_LoadDocument(loaded, path + ".missing", false));
    EXPECT_FALSE(loaded.Root());
    EXPECT_FALSE(NvXml_GetChildElements(loaded.Root(), "", records));
    EXPECT_TRUE(records.empty());

    platform::xml::Element parent = loaded.CreateRoot("P");
    platform::xml::Element out;
    EXPECT_TRUE(NvXml_AppendElementWithAttributes(out, parent, "E", "t", {{"a", "1"}, {"", "skip"}, {"b", "2"}}));
    EXPECT_EQ(out.Attributes(), (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(out.Text(), "t");
    EXPECT_FALSE(NvXml_AppendEmptyElement(out, parent, ""));
    // Comments: an empty text adds nothing, text that cannot be a comment
    // is refused, the document saves the comment where it was appended.
    EXPECT_TRUE(NvXml_AppendComment(parent, ""));
    EXPECT_TRUE(NvXml_AppendComment(parent, " band 3 "));
    EXPECT_FALSE(NvXml_AppendComment(parent, "a--b"));
    EXPECT_FALSE(NvXml_AppendComment(parent, "ends-"));
    platform::xml::Element none;
    EXPECT_FALSE(NvXml_AppendComment(none, "x"));
    ASSERT_TRUE(NvXml_SaveDocument(loaded, path));
    std::ifstream again(path, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(again)), {});
    EXPECT_NE(saved.find("</E>\r\n  <!-- band 3 -->\r\n</P>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("a--b"), std::string::npos);
    EXPECT_EQ(NvText_Narrow(u"A\u0142"), std::string("A\x42"));
    std::filesystem::remove(path);
}

} // namespace
