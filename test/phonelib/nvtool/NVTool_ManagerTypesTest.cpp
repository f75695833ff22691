// The NV tool's data-type dictionary and the member layouts of item
// definitions, from XML files and elements.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NvToolTempFolder.h"
#include "phonelib/nvtool/NVTool_Manager.h"
#include "phonelib/nvtool/NVVariantNumber.h"

namespace {

namespace fs = std::filesystem;

class NVToolTypes : public NvToolTempFolder {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path path = folder_ / name;
        std::ofstream(path) << text;
        return path.string();
    }

    // Loads a dictionary file; gives the count and checks the result.
    int32_t Load(const std::string& body, int32_t expectedResult = 0)
    {
        int32_t count = -1;
        int32_t result = -1;
        manager_.LoadNVDataTypeDictionary(Write("types.xml", "<Types>" + body + "</Types>"), count, result);
        EXPECT_EQ(result, expectedResult);
        return count;
    }

    const NVDataTypeDefinition* Entry(const std::string& name) const
    {
        const auto& dictionary = manager_.GetDataTypeDictionary();
        const auto found = dictionary.find(name);
        return found == dictionary.end() ? nullptr : &found->second;
    }

    // Lays out the members of one item element.
    std::unique_ptr<NVItem> Layout(const std::string& members)
    {
        const auto document = platform::xml::Document::Parse("<NvItem>" + members + "</NvItem>");
        auto item = std::make_unique<NVItem>(100);
        manager_.LoadNVItemMembers(document.Root(), item.get());
        return item;
    }

    NVTool_Manager manager_;
};

const char kPair[] =
    R"(<DataType name="pair" typeid="7"><Member type="uint16" sizeOf="1" name="a"/>)"
    R"(<Member type="uint8" sizeOf="2" name="b"/></DataType>)";

TEST_F(NVToolTypes, StructuresAreFiledAndSizedInDocumentOrder)
{
    const std::string outer = R"(<DataType name="outer"><Member type="pair" sizeOf="3" name=""/></DataType>)";
    EXPECT_EQ(Load(std::string("<x>") + kPair + "</x>" + outer), 2);
    const NVDataTypeDefinition* pair = Entry("pair");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->GetSize(), 4);
    EXPECT_EQ(pair->GetElementCount(), 3);
    EXPECT_EQ(pair->GetElementType(2), "uint8");
    EXPECT_EQ(pair->GetMemberNamesText(), "a,b[0],b[1]");
    EXPECT_EQ(Entry("outer")->GetSize(), 12);
    EXPECT_EQ(Entry("outer")->GetMembers().front().name, "UNKNOWN");

    // Loading again keeps the first entries.
    EXPECT_EQ(Load(R"(<DataType name="pair"><Member type="uint64" sizeOf="1" name="z"/></DataType>)"), 2);
    EXPECT_EQ(Entry("pair")->GetSize(), 4);
}

TEST_F(NVToolTypes, UseBeforeDefinitionCountsNothing)
{
    Load(R"(<DataType name="outer"><Member type="pair" sizeOf="3" name="p"/></DataType>)" + std::string(kPair));
    EXPECT_EQ(Entry("outer")->GetSize(), 0);
}

TEST_F(NVToolTypes, ReservedNamesAndTypeIds)
{
    EXPECT_EQ(Load(R"(<DataType name="uint8"/><DataType name="bits3_2"/><DataType name="Variant_Marker"/>)"
                   R"(<DataType name="zeta" typeid="7"/><DataType name="empty"/>)" + std::string(kPair)),
              4);
    EXPECT_EQ(Entry("uint8"), nullptr);
    EXPECT_NE(Entry("Variant_Marker"), nullptr);
    EXPECT_EQ(Entry("empty")->GetSize(), 0);
    EXPECT_EQ(manager_.GetDataTypeNameByTypeId(7), "pair");
    EXPECT_EQ(manager_.GetDataTypeNameByTypeId(0), "Variant_Marker");
    EXPECT_EQ(manager_.GetDataTypeNameByTypeId(99), "");
    manager_.ClearDataTypeDictionary();
    EXPECT_TRUE(manager_.GetDataTypeDictionary().empty());
}

TEST_F(NVToolTypes, BadFilesAndBadMembers)
{
    int32_t count = -1;
    int32_t result = -1;
    manager_.LoadNVDataTypeDictionary((folder_ / "missing.xml").string(), count, result);
    EXPECT_EQ(result, 4);
    EXPECT_EQ(count, 0);
    manager_.LoadNVDataTypeDictionary(Write("broken.xml", "<Types><DataType"), count, result);
    EXPECT_EQ(result, 4);

    // A faulty element stops the load; what was filed before stays.
    for (const std::string& bad :
         {std::string(R"(<DataType name="bad"><Member type="uint8" sizeOf="two" name="x"/></DataType>)"),
          std::string(R"(<DataType name="bad"><Member type="uint8" name="x"/></DataType>)"),
          std::string(R"(<DataType typeid="3"/>)"), std::string(R"(<DataType name="bad" typeid="x"/>)")}) {
        manager_.ClearDataTypeDictionary();
        EXPECT_EQ(Load(kPair + bad + R"(<DataType name="after"/>)", 4), 1) << bad;
        EXPECT_EQ(Entry("bad"), nullptr);
    }
}

TEST_F(NVToolTypes, SelfContainingStructuresAreRefused)
{
    EXPECT_EQ(Load(R"(<DataType name="self"><Member type="self" sizeOf="1" name="s"/></DataType>)"
                   R"(<DataType name="a"><Member type="b" sizeOf="1" name="x"/></DataType>)"
                   R"(<DataType name="b"><Member type="a" sizeOf="1" name="y"/></DataType>)"
                   R"(<DataType name="c"><Member type="a" sizeOf="2" name="z"/></DataType>)"),
              2);
    EXPECT_EQ(Entry("self"), nullptr);
    EXPECT_EQ(Entry("b"), nullptr);  // b -> a -> b
    std::vector<NVTypeCode> codes;
    manager_.AppendDataTypeCodesToList("c", codes);
    EXPECT_TRUE(codes.empty());  // a names b, which was refused
}

TEST_F(NVToolTypes, MemberLayouts)
{
    Load(R"(<DataType name="S"><Member type="uint8" sizeOf="1" name="a"/><Member type="uint64" sizeOf="1" name="b"/>)"
         R"(<Member type="bits0_1" sizeOf="1" name="c"/><Member type="Missing" sizeOf="1" name="d"/></DataType>)");

    auto item = Layout(R"(<m type="bits2_3" sizeOf="2"/><m type="S" sizeOf="3"/><m sizeOf="2"/><m type="int8"/>)");
    EXPECT_EQ(item->TypeCodes(), (std::vector<NVTypeCode>{25, 25, 0, 6, 9, 0, 6, 9, 0, 6, 9, 44, 44}));
    EXPECT_EQ(item->TypeNames(), (std::vector<std::string>{"bits2_3", "bits2_3", "S", "S", "S"}));
    EXPECT_TRUE(item->MemberNames().empty());  // names only when the switch is on

    manager_.SetLoadNames(true);
    item = Layout(R"(<m type="uint8" sizeOf="2" name="gain" description=""/><m type="int16" sizeOf="1"/>)");
    EXPECT_EQ(item->MemberNames(), (std::vector<std::string>{"gain[0]", "gain[1]", "UNKNOWN"}));
    EXPECT_EQ(item->MemberDescriptions(), (std::vector<std::string>{"UNKNOWN[0]", "UNKNOWN[1]", "UNKNOWN"}));

    EXPECT_THROW(Layout(R"(<m type="uint8" sizeOf="lots"/>)"), NVComError);
    EXPECT_THROW(manager_.LoadNVItemMembers(platform::xml::Element(), nullptr), NVComError);
}

TEST_F(NVToolTypes, VariantMarkerEndsTheMembers)
{
    manager_.SetLoadNames(true);
    auto item = Layout(R"(<m type="uint16" sizeOf="5" name="x"/><m type="Variant_Marker" sizeOf="9"/>)"
                       R"(<m type="uint32" sizeOf="4" name="ignored"/>)");
    EXPECT_EQ(item->GetSize(), 14);
    EXPECT_EQ(item->GetVariantOffset(), 10);
    EXPECT_EQ(item->MemberNames().back(), "num_of_element");
    EXPECT_EQ(item->MemberDescriptions().back(), "number of datatype/data pair");
    EXPECT_EQ(item->TypeNames().back(), "uint16");

    manager_.SetLoadNames(false);
    item = Layout(R"(<m type="Variant_Marker"/>)");
    EXPECT_EQ(item->GetVariantOffset(), 0);
    EXPECT_EQ(item->MemberNames(), (std::vector<std::string>{"version", "num_of_element"}));
    EXPECT_TRUE(item->MemberDescriptions().empty());
}

TEST(NVVariantNumberTest, Conversions)
{
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    for (const Case& c : {Case{"12", true, 12}, Case{" -3 ", true, -3}, Case{"+7", true, 7},
                          Case{"2147483647", true, 2147483647}, Case{"-2147483648", true, INT32_MIN},
                          Case{"2147483648", false, 0}, Case{"", false, 0}, Case{"1x", false, 0},
                          Case{"-", false, 0}, Case{"99999999999999999999", false, 0}}) {
        int32_t value = 0;
        EXPECT_EQ(TryVariantToInt32(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
