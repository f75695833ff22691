// NV item values as text: tokens, typed and raw setting, printing, layout
// texts, variant values and the collection's value routing.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "phonelib/nvtool/CNVTree.h"
#include "phonelib/nvtool/NVItemCollectionItem.h"
#include "phonelib/nvtool/NVTool_Manager.h"
#include "phonelib/nvtool/NvEfsItem.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace tc = nvtypecode;

std::unique_ptr<NVItem> ItemOf(std::initializer_list<NVTypeCode> codes, bool variableSize = false)
{
    auto item = std::make_unique<NVItem>(550);
    for (NVTypeCode code : codes)
        item->AddTypeCodes(code, 1);
    item->SetVariableSize(variableSize);
    return item;
}

std::string Text(const NVItem& item, int32_t mode, int32_t radix, bool packed = false)
{
    std::string text = "stale";
    EXPECT_TRUE(item.GetValueText(mode, radix, text, 0, packed));
    return text;
}

TEST(NVItemTextTest, Tokens)
{
    EXPECT_EQ(NVItem::CountTokens(",, 1\t2\n"), 2);
    EXPECT_EQ(NVItem::CountTokens(""), 0);
    std::vector<int64_t> values;
    int32_t count = 0;
    ASSERT_TRUE(NVItem::ParseTokens("12ab -3 0x1F", 0, values, count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(values[0], 12);
    EXPECT_EQ(values[1], -3);
    EXPECT_EQ(values[2], 0);  // decimal reads the 0 of 0x1F
    ASSERT_TRUE(NVItem::ParseTokens("0x1F,ff", 1, values, count));
    EXPECT_EQ(values[0], 0x1F);
    EXPECT_EQ(values[1], 0xFF);
    EXPECT_FALSE(NVItem::ParseTokens("1 x 3", 0, values, count));
    EXPECT_EQ(count, 1);
}

TEST(NVItemTextTest, TypedValues)
{
    auto item = ItemOf({tc::kUint8, tc::kInt16});
    ASSERT_TRUE(item->SetValueFromText(0, 0, "255 -2", 0, false));
    EXPECT_EQ(item->Value(0), (Bytes{0xFF, 0xFE, 0xFF}));
    ASSERT_TRUE(item->SetValueFromText(0, 1, "ff fffe", 1, false));
    EXPECT_EQ(item->Value(1), (Bytes{0xFF, 0xFE, 0xFF}));

    EXPECT_FALSE(item->SetValueFromText(0, 0, "1 2 3", 0, false));
    EXPECT_FALSE(item->SetValueFromText(0, 0, "1 x", 0, false));
    EXPECT_FALSE(item->SetValueFromText(2, 0, "1 2", 0, false));
    EXPECT_FALSE(item->SetValueFromText(0, 0, "1 2", 5, false));
    EXPECT_EQ(item->Value(0), (Bytes{0xFF, 0xFE, 0xFF}));

    auto loose = ItemOf({tc::kUint8, tc::kUint8}, true);
    ASSERT_TRUE(loose->SetValueFromText(0, 0, "7", 0, false));
    EXPECT_EQ(loose->Value(0), Bytes{7});
    ASSERT_TRUE(loose->SetValueFromText(0, 0, "1 2 3", 0, false));
    EXPECT_EQ(loose->Value(0), (Bytes{1, 2}));

    auto bits = ItemOf({tc::BitFieldCode(4, 4), tc::kUint64});
    ASSERT_TRUE(bits->SetValueFromText(0, 1, "1F 0x0102030405060708", 0, false));
    EXPECT_EQ(bits->Value(0), (Bytes{0x0F, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(NVItemTextTest, RawValues)
{
    auto loose = ItemOf({tc::kUint8, tc::kUint8}, true);
    ASSERT_TRUE(loose->SetValueFromText(1, 0, "1 x 3", 0, false));
    EXPECT_EQ(loose->Value(0), Bytes{1});

    auto four = ItemOf({tc::kUint32});
    EXPECT_FALSE(four->SetValueFromText(1, 1, "1 2 3", 0, false));
    EXPECT_TRUE(four->SetValueFromText(1, 1, "1 2 3 ff1", 0, false));
    EXPECT_EQ(four->Value(0), (Bytes{1, 2, 3, 0xF1}));

    auto bits = ItemOf({tc::BitFieldCode(0, 4), tc::BitFieldCode(4, 4), tc::kUint16});
    EXPECT_EQ(bits->GetSize(), 3);
    EXPECT_FALSE(bits->SetValueFromText(1, 0, "1 2 3", 0, false));
    EXPECT_TRUE(bits->SetValueFromText(1, 0, "1 2 3 4", 0, false));
}

TEST(NVItemTextTest, PrintingPerElementAndAsBytes)
{
    auto item = ItemOf({tc::kInt8, tc::kUint16, tc::BitFieldCode(0, 3)});
    const Bytes value{0xFF, 0x34, 0x12, 0x05};
    item->SetValueFromByteStream(value.data(), 4, 0, false);
    EXPECT_EQ(Text(*item, 0, 0), "-1,4660,5");
    EXPECT_EQ(Text(*item, 0, 1), "ff,1234,5");
    EXPECT_EQ(Text(*item, 1, 1), "ff 34 12 05");
    EXPECT_EQ(Text(*item, 1, 0), "255 52 18 5");
    EXPECT_EQ(Text(*item, 0, 2), ",1234,5");  // code 1 prints nothing for other radixes

    auto cut = ItemOf({tc::kUint16, tc::kUint16}, true);
    const Bytes three{1, 0, 9};
    cut->SetValueFromByteStream(three.data(), 3, 0, false);
    EXPECT_EQ(Text(*cut, 0, 0), "1");

    auto packed = ItemOf({tc::BitFieldCode(0, 4), tc::BitFieldCode(4, 4), tc::kInt64});
    const Bytes bytes{0x5A, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    packed->SetValueFromByteStream(bytes.data(), 9, 0, false);
    EXPECT_EQ(Text(*packed, 0, 0, true), "10,5,-2");

    std::string text = "stale";
    EXPECT_FALSE(item->GetValueText(0, 0, text, 3, false));
    EXPECT_EQ(text, "");
}

TEST(NVItemTextTest, TextRoundTripOfEveryWidth)
{
    auto item = ItemOf({tc::kUint8, tc::kInt8, tc::kUint16, tc::kInt16, tc::kUint32, tc::kInt32, tc::kUint64,
                        tc::kInt64, tc::BitFieldCode(2, 3)});
    const std::string text = "200,-100,65000,-30000,4000000000,-2000000000,18000000000000000000,-9000000000000000000,7";
    ASSERT_TRUE(item->SetValueFromText(0, 0, text, 0, false));
    EXPECT_EQ(Text(*item, 0, 0), text);
    std::string hex = Text(*item, 0, 1);
    auto again = ItemOf({tc::kUint8, tc::kInt8, tc::kUint16, tc::kInt16, tc::kUint32, tc::kInt32, tc::kUint64,
                         tc::kInt64, tc::BitFieldCode(2, 3)});
    ASSERT_TRUE(again->SetValueFromText(0, 1, hex, 0, false));
    EXPECT_EQ(again->Value(0), item->Value(0));
}

TEST(NVItemTextTest, LayoutTexts)
{
    NVItem item(550);
    item.SetName("TX_GAIN");
    item.AddTypeCodes(tc::kUint8, 2);
    item.AddTypeCodes(tc::BitFieldCode(0, 1), 1);
    item.AddTypeNames("uint8", 2);
    item.AddTypeNames("pair", 1);
    item.VariantTypeNames().push_back("int64");
    std::string text;
    item.GetCodeLayoutText(&text);
    EXPECT_EQ(text, "TX_GAIN:550:u8,u8,bits0_1");
    item.GetTypeLayoutText(&text);
    EXPECT_EQ(text, "TX_GAIN:550:u8,u8,pair,i64");
    EXPECT_EQ(item.GetTypeLayoutTextLength(), static_cast<int32_t>(text.size()) + 1);
    item.GetCodeLayoutText(nullptr);

    NvEfsItem efs("/nv/item_files/foo");
    efs.SetName("foo");
    efs.AddTypeNames("uint8", 1);
    efs.GetCodeLayoutText(&text);
    EXPECT_EQ(text, "foo:/nv/item_files/foo:u8");

    item.AddMemberNames("a", 2);
    item.VariantMemberNames().push_back("datatype");
    item.GetMemberNamesText(text);
    EXPECT_EQ(text, "a[0],a[1],datatype");
}

TEST(NVItemTextTest, TreeItemsPrintHexBytes)
{
    CNVTree tree(29620);
    const Bytes value{0x02, 0x00, 0xAB};
    tree.SetValueFromByteStream(value.data(), 3, 0, false);
    std::string text;
    ASSERT_TRUE(tree.GetValueText(0, 0, text, 0, false));
    EXPECT_EQ(text, "02 00 AB");
}

class VariantValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One file per process: the test cases run in parallel processes.
        const std::string path =
            ::testing::TempDir() + "nvtool_variant_types_" + std::to_string(::getpid()) + ".xml";
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(R"(<T><DataType name="gain" typeid="3"><Member type="int16" sizeOf="2" name="g"/></DataType>)"
                   R"(<DataType name="flag" typeid="4"><Member type="uint8" sizeOf="1" name="f"/></DataType></T>)",
                   file);
        std::fclose(file);
        int32_t count = 0;
        int32_t result = 0;
        manager_.LoadNVDataTypeDictionary(path, count, result);
        ASSERT_EQ(count, 2);
        std::remove(path.c_str());

        item_ = std::make_unique<NVItem>(700);
        item_->AddTypeCodes(tc::kUint8, 1);
        item_->AddTypeCodes(tc::kUint16, 2);
        item_->SetVariantType(true);
        item_->SetVariantOffset(1);
    }

    NVTool_Manager manager_;
    std::unique_ptr<NVItem> item_;
};

TEST_F(VariantValues, PairsRebuildTheVariantLayout)
{
    // header: version 1, two pairs; gain (id 3, 4 bytes), flag (id 4, 1 byte)
    const std::string text = "9 1 0 2 0 3 0 10 0 246 255 4 0 1";
    ASSERT_TRUE(item_->SetVariantValueFromText(1, 0, text, 0, manager_));
    EXPECT_EQ(item_->Value(0).size(), 14U);
    EXPECT_EQ(item_->VariantTypeCodes(),
              (std::vector<NVTypeCode>{tc::kUint16, tc::kInt16, tc::kInt16, tc::kUint16, tc::kUint8}));
    EXPECT_EQ(item_->VariantMemberNames(), (std::vector<std::string>{"datatype", "gain", "datatype", "flag"}));
    std::string printed;
    ASSERT_TRUE(item_->GetValueText(0, 0, printed, 0, false));
    EXPECT_EQ(printed, "9,1,2,3,10,-10,4,1");

    EXPECT_FALSE(item_->SetVariantValueFromText(0, 0, text, 0, manager_));
}

TEST_F(VariantValues, UnknownTypeOrShortPairsFail)
{
    EXPECT_FALSE(item_->SetVariantValueFromText(1, 0, "9 1 0 1 0 8 0 1 1", 0, manager_));
    EXPECT_FALSE(item_->HasValue(0));
    EXPECT_TRUE(item_->VariantTypeCodes().empty());
    EXPECT_FALSE(item_->SetVariantValueFromText(1, 0, "9 1 0 2 0 4 0 1", 0, manager_));
    EXPECT_TRUE(item_->VariantTypeNames().empty());

    ASSERT_TRUE(item_->SetVariantValueFromText(1, 0, "9 1 0 0 0 5 5", 0, manager_));
    EXPECT_EQ(item_->Value(0).size(), 7U);
    EXPECT_TRUE(item_->VariantTypeCodes().empty());
}

TEST_F(VariantValues, CollectionRoutesTextAndByteStreams)
{
    NVItemCollectionItem collection(0);
    collection.AddItem(std::move(item_));
    collection.EnsureItem(10, 2);
    EXPECT_TRUE(collection.SetItemValueFromText(700, 1, 0, "9 1 0 1 0 4 0 7", 0, manager_));
    EXPECT_EQ(collection.GetItem(700)->VariantTypeCodes().size(), 2U);
    EXPECT_TRUE(collection.SetItemValueFromText(10, 0, 0, "3 4", 0, manager_));
    EXPECT_EQ(collection.GetItem(10)->Value(0), (Bytes{3, 4}));
    EXPECT_FALSE(collection.SetItemValueFromText(11, 0, 0, "3 4", 0, manager_));

    const Bytes bytes{9, 1, 0, 1, 0, 3, 0, 1, 0, 2, 0};
    EXPECT_TRUE(collection.SetItemValueFromByteStream(700, bytes.data(), 11, 1, manager_));
    EXPECT_EQ(collection.GetItem(700)->Value(1), bytes);
    const Bytes two{5, 6};
    EXPECT_TRUE(collection.SetItemValueFromByteStream(10, two.data(), 2, 0, manager_));
    EXPECT_FALSE(collection.SetItemValueFromByteStream(12, two.data(), 2, 0, manager_));
}

}  // namespace
