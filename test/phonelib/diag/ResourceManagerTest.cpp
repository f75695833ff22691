// Context slots, reference counts and per-handle resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phonelib/diag/Dlix_ResourceManager.h"

namespace {

std::vector<std::string>* g_destroyed = nullptr;

struct Tracked {
    std::string name;
};

void DestroyTracked(Tracked** object)
{
    if (g_destroyed != nullptr)
        g_destroyed->push_back((*object)->name);
    delete *object;
    *object = nullptr;
}

void Add(DlixContextSlot* slot, const std::string& resourceName, const std::string& objectName)
{
    Tracked* t = new Tracked{objectName};
    Dlix_ResourceManager::AddResource<Tracked>(slot, resourceName, &t, &DestroyTracked);
}

struct ResourceManagerTest : ::testing::Test {
    std::vector<std::string> destroyed;
    void SetUp() override { g_destroyed = &destroyed; }
    void TearDown() override { g_destroyed = nullptr; }
};

} // namespace

TEST_F(ResourceManagerTest, SamePortGivesTheSameHandleUntilTheLastRelease)
{
    DLIX_HANDLE a = Dlix_ResourceManager::CreateContext(5);
    DLIX_HANDLE b = Dlix_ResourceManager::CreateContext(5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    DlixContextSlot* slot = Dlix_ResourceManager::FindContext(a);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->refCount, 2);
    Add(slot, "X", "x");
    Dlix_ResourceManager::ReleaseContext(a, false);
    EXPECT_NE(Dlix_ResourceManager::FindContext(a), nullptr);
    EXPECT_TRUE(destroyed.empty());
    uint16_t port = 0;
    EXPECT_TRUE(Dlix_ResourceManager::GetComPort(a, port));
    EXPECT_EQ(port, 5);
    Dlix_ResourceManager::ReleaseContext(a, false);
    EXPECT_EQ(Dlix_ResourceManager::FindContext(a), nullptr);
    EXPECT_EQ(destroyed, std::vector<std::string>{"x"});
    EXPECT_FALSE(Dlix_ResourceManager::GetComPort(a, port));
    Dlix_ResourceManager::ReleaseContext(a, false);  // names no slot: ignored
    EXPECT_EQ(Dlix_ResourceManager::FindContext(nullptr), nullptr);
}

TEST_F(ResourceManagerTest, ForcedReleaseAndNewestFirstDestruction)
{
    DLIX_HANDLE h = Dlix_ResourceManager::CreateContext(6);
    Dlix_ResourceManager::CreateContext(6);
    DlixContextSlot* slot = Dlix_ResourceManager::FindContext(h);
    Add(slot, "TRUX_RSC_DIAG_FTM_CORE", "client");
    Add(slot, "B", "b");
    Add(slot, "A", "a");
    void* found = nullptr;
    ASSERT_TRUE(Dlix_ResourceManager::FindResource(slot, "B", &found));
    EXPECT_EQ(static_cast<Tracked*>(found)->name, "b");
    EXPECT_FALSE(Dlix_ResourceManager::FindResource(slot, "Z", &found));
    // the same name again replaces and destroys the first object
    Add(slot, "B", "b2");
    EXPECT_EQ(destroyed, std::vector<std::string>{"b"});
    destroyed.clear();
    Dlix_ResourceManager::ReleaseContext(h, true);
    EXPECT_EQ(Dlix_ResourceManager::FindContext(h), nullptr);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"b2", "a", "client"}));
}

TEST_F(ResourceManagerTest, FiftySlotsAndNoMore)
{
    std::vector<DLIX_HANDLE> handles;
    for (uint16_t port = 100; port < 150; ++port) {
        handles.push_back(Dlix_ResourceManager::CreateContext(port));
        ASSERT_NE(handles.back(), nullptr) << port;
    }
    EXPECT_EQ(Dlix_ResourceManager::CreateContext(150), nullptr);
    EXPECT_EQ(Dlix_ResourceManager::CreateContext(120), handles[20]);
    Dlix_ResourceManager::ReleaseAllContexts();
    for (DLIX_HANDLE h : handles)
        EXPECT_EQ(Dlix_ResourceManager::FindContext(h), nullptr);
    // a cleared slot gives a new handle name
    DLIX_HANDLE fresh = Dlix_ResourceManager::CreateContext(100);
    EXPECT_NE(Dlix_ResourceManager::HandleName(fresh).find("Dlix_ResourceManager::CreateContext() - #"), std::string::npos);
    Dlix_ResourceManager::ReleaseContext(fresh, true);
}
