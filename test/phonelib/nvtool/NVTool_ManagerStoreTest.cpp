// The NV tool's store: collections per subscription, generic definitions,
// clearing and the result-code texts.
#include <gtest/gtest.h>

#include "phonelib/nvtool/NVTool_Manager.h"

namespace {

std::unique_ptr<NVItem> ItemWithValue(uint16_t id, uint8_t subscription)
{
    auto item = std::make_unique<NVItem>(id);
    item->SetSubscriptionID(subscription);
    item->SetVariableSize(true);
    const uint8_t byte = 1;
    item->SetValueFromByteStream(&byte, 1, 0, false);
    return item;
}

TEST(NVToolStore, ItemsGoToTheirOwnSubscription)
{
    NVTool_Manager manager;
    EXPECT_TRUE(manager.AddNVItem(ItemWithValue(10, 1)));
    EXPECT_TRUE(manager.AddNVItem(ItemWithValue(10, 7)));  // clamped to 3
    EXPECT_FALSE(manager.HasNVItem(10));
    manager.SetCurrentSubscription(1);
    EXPECT_TRUE(manager.HasNVItem(10));
    EXPECT_FALSE(manager.AddNVItem(ItemWithValue(10, 1)));
    EXPECT_EQ(manager.GetNVItemCount(), 1);
    EXPECT_TRUE(manager.GetCollection(3).HasItem(10));
    EXPECT_EQ(&manager.GetCollection(3), &manager.CreateCollection(3));
    EXPECT_EQ(manager.GetCollection(255).GetSubscriptionID(), 255);
}

TEST(NVToolStore, GenericDefinitionsCheckTheCurrentButFileInZero)
{
    NVTool_Manager manager;
    manager.SetCurrentSubscription(1);
    ASSERT_TRUE(manager.CreateGenericNVDefinition(20, 3));
    EXPECT_FALSE(manager.HasNVItem(20));
    manager.SetCurrentSubscription(0);
    ASSERT_TRUE(manager.HasNVItem(20));
    EXPECT_EQ(manager.GetNVItem(20)->GetSize(), 3);
    EXPECT_EQ(manager.GetNVItem(20)->MemberNames().size(), 3U);
    EXPECT_FALSE(manager.CreateGenericNVDefinition(20, 5));
    EXPECT_EQ(manager.GetNVItem(20)->GetSize(), 3);
}

TEST(NVToolStore, ClearingValuesAndDefinitions)
{
    NVTool_Manager manager;
    manager.AddNVItem(ItemWithValue(1, 0));
    manager.AddNVItem(ItemWithValue(2, 1));
    manager.AddNVItem(ItemWithValue(3, 2));
    manager.ClearNVValues();
    EXPECT_FALSE(manager.GetNVItem(1)->HasValue(0));
    EXPECT_TRUE(manager.GetCollection(1).GetItem(2)->HasValue(0));

    manager.ClearNVDefinition();
    EXPECT_FALSE(manager.HasNVItem(1));
    EXPECT_FALSE(manager.GetCollection(1).HasItem(2));
    EXPECT_TRUE(manager.GetCollection(2).HasItem(3));  // subscriptions from 2 on stay
}

TEST(NVToolStore, ValueByteStreamByNVID)
{
    NVTool_Manager manager;
    std::vector<uint8_t> buffer(8, 0xEE);
    uint32_t size = 8;
    int32_t result = -1;
    manager.GetNVValueByteStreamByNVID(4031, buffer.data(), size, result);
    EXPECT_EQ(result, 9);
    manager.CreateGenericNVDefinition(4031, 4);
    manager.GetNVValueByteStreamByNVID(4031, buffer.data(), size, result);
    EXPECT_EQ(result, 10);
    ASSERT_TRUE(manager.GetNVItem(4031)->SetValueFromText(0, 0, "1 2 3 4", 0, false));
    manager.GetNVValueByteStreamByNVID(4031, buffer.data(), size, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(size, 4U);
    EXPECT_EQ(buffer, (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0}));
    size = 2;
    manager.GetNVValueByteStreamByNVID(4031, buffer.data(), size, result);
    EXPECT_EQ(result, 12);
}

TEST(NVToolStore, ResultCodeTexts)
{
    EXPECT_EQ(NVTool_Manager::GetResultCodeText(0), "ERROR_FREE");
    EXPECT_EQ(NVTool_Manager::GetResultCodeText(13),
              "A NV Item has been defined by a previous load.  The NV item definition is overwritten");
    EXPECT_EQ(NVTool_Manager::GetResultCodeText(29), "The <Datatype> dictionary is empty");
    EXPECT_EQ(NVTool_Manager::GetResultCodeText(30), "UNKNOWN");
    EXPECT_EQ(NVTool_Manager::GetResultCodeText(31), "");
    EXPECT_EQ(NVTool_Manager::GetResultCodeText(-1), "");
    EXPECT_EQ(NVTool_Manager::FormatResultMessage(4031, 0), "Enumeration:4031:ERROR_FREE");
}

}  // namespace
