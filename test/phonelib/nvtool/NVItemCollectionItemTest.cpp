// The per-subscription NV item collection: filing, replacement, lookups,
// generic definitions and clearing.
#include <gtest/gtest.h>

#include "phonelib/nvtool/CNVTree.h"
#include "phonelib/nvtool/NVItemCollectionItem.h"
#include "phonelib/nvtool/NvEfsItem.h"

namespace {

using Bytes = std::vector<uint8_t>;

void SetValue(NVItem& item, int index, const Bytes& bytes)
{
    item.SetVariableSize(true);
    item.SetValueFromByteStream(bytes.data(), static_cast<uint32_t>(bytes.size()), index, false);
}

TEST(NVItemCollectionItemTest, AddItemReplacesUnderTheSameId)
{
    NVItemCollectionItem collection(0);
    EXPECT_TRUE(collection.AddItem(std::make_unique<NVItem>(550)));
    EXPECT_TRUE(collection.AddItem(std::make_unique<NVItem>(10)));
    auto second = std::make_unique<NVItem>(550);
    second->SetName("second");
    EXPECT_FALSE(collection.AddItem(std::move(second)));
    EXPECT_EQ(collection.GetItemCount(), 2);
    EXPECT_EQ(collection.GetIDAt(0), 550);
    EXPECT_EQ(collection.GetIDAt(1), 10);
    EXPECT_EQ(collection.GetIDAt(2), -1);
    ASSERT_NE(collection.GetItem(550), nullptr);
    EXPECT_EQ(collection.GetItem(550)->GetNameText(), "second");
    EXPECT_TRUE(collection.HasItem(10));
    EXPECT_FALSE(collection.HasItem(11));
    EXPECT_EQ(collection.GetItem(11), nullptr);
    EXPECT_FALSE(collection.AddItem(nullptr));
}

TEST(NVItemCollectionItemTest, EfsItemsLiveApartInPathOrder)
{
    NVItemCollectionItem collection(0);
    EXPECT_TRUE(collection.AddItem(std::make_unique<NvEfsItem>("/b")));
    EXPECT_TRUE(collection.AddItem(std::make_unique<NvEfsItem>("/a/x")));
    EXPECT_TRUE(collection.AddItem(std::make_unique<NvEfsItem>("/a")));
    EXPECT_FALSE(collection.AddItem(std::make_unique<NvEfsItem>("/a")));
    EXPECT_EQ(collection.GetItemCount(), 0);
    EXPECT_FALSE(collection.HasItem(0xFFFF));
    EXPECT_EQ(collection.GetEfsFilePaths(), (std::vector<std::string>{"/a", "/a/x", "/b"}));
    ASSERT_NE(collection.GetEfsItem("/a/x"), nullptr);
    EXPECT_EQ(collection.GetEfsItem("/a/"), nullptr);
}

TEST(NVItemCollectionItemTest, EnsureItemMakesGenericDefinitions)
{
    NVItemCollectionItem collection(2);
    ASSERT_TRUE(collection.EnsureItem(29620, 16));
    NVItem* tree = collection.GetItem(29620);
    ASSERT_NE(dynamic_cast<CNVTree*>(tree), nullptr);
    EXPECT_TRUE(tree->IsVariableSize());
    EXPECT_EQ(tree->TypeCodes(), std::vector<NVTypeCode>(16, nvtypecode::kUint8));
    EXPECT_EQ(tree->GetSubscriptionID(), 2);

    ASSERT_TRUE(collection.EnsureItem(550, 16));
    NVItem* plain = collection.GetItem(550);
    EXPECT_EQ(dynamic_cast<CNVTree*>(plain), nullptr);
    EXPECT_EQ(plain->GetSize(), 16);
    EXPECT_EQ(plain->TypeNames(), std::vector<std::string>(16, "uint8"));
    EXPECT_EQ(plain->MemberNames().front(), "UNKNOWN[0]");
    EXPECT_EQ(plain->MemberNames().back(), "UNKNOWN[15]");

    EXPECT_FALSE(collection.EnsureItem(550, 4));
    EXPECT_FALSE(collection.EnsureItem(551, 0));
    EXPECT_FALSE(collection.EnsureItem(551, -3));
    EXPECT_EQ(collection.GetItemCount(), 2);
}

TEST(NVItemCollectionItemTest, EnsureAndAddEfsItems)
{
    NVItemCollectionItem collection(0);
    EXPECT_FALSE(collection.EnsureEfsItem("nv/foo", 4));
    EXPECT_FALSE(collection.EnsureEfsItem("/nv/foo", 0));
    ASSERT_TRUE(collection.EnsureEfsItem("/nv/foo_Subscription1", 4));
    NVItem* typed = collection.GetEfsItem("/nv/foo_Subscription1");
    EXPECT_EQ(typed->GetSize(), 4);
    EXPECT_EQ(typed->GetNameText(), "/nv/foo_Subscription1");
    EXPECT_EQ(typed->GetSubscriptionID(), 1);
    EXPECT_TRUE(collection.EnsureEfsItem("/nv/neg", -2));
    EXPECT_EQ(collection.GetEfsItem("/nv/neg")->GetSize(), 0);

    EXPECT_FALSE(collection.AddEfsItem("/nv/foo_Subscription1"));
    EXPECT_FALSE(collection.AddEfsItem("bad"));
    ASSERT_TRUE(collection.AddEfsItem("/nv/raw"));
    EXPECT_EQ(collection.GetEfsItem("/nv/raw")->GetValueSource(), NVItem::kValueSourceRaw);
    EXPECT_TRUE(collection.PassesFilter(typed, 1));
}

TEST(NVItemCollectionItemTest, ClearingValuesAndItems)
{
    NVItemCollectionItem collection(0);
    collection.EnsureItem(1, 2);
    collection.EnsureItem(2, 2);
    collection.EnsureItem(3, 2);
    collection.AddEfsItem("/e");
    SetValue(*collection.GetItem(1), 0, {1, 2});
    SetValue(*collection.GetItem(2), 0, {3, 4});
    SetValue(*collection.GetItem(2), 1, {5, 6});
    SetValue(*collection.GetEfsItem("/e"), 0, {7});
    int32_t count = -1;
    collection.CountItemsWithValue(count);
    EXPECT_EQ(count, 2);

    collection.ClearAllValues();
    collection.CountItemsWithValue(count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(collection.GetItem(2)->HasValue(1));
    EXPECT_FALSE(collection.GetEfsItem("/e")->HasValue(0));

    collection.Clear();
    EXPECT_EQ(collection.GetItemCount(), 0);
    EXPECT_FALSE(collection.HasItem(2));
    EXPECT_TRUE(collection.GetEfsFilePaths().empty());
    EXPECT_TRUE(collection.EnsureItem(2, 1));
    EXPECT_EQ(collection.GetIDAt(0), 2);
}

}  // namespace
