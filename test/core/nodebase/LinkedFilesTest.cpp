// Linked files next to the test tree, shared data-set references between
// nodes, the utility collection and number lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "NodeTestSupport.h"
#include "TestOnlyNode.h"
#include "base/CApplicationException.h"
#include "core/TestDatabase.h"
#include "platform/InstallRoot.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"

namespace {

using namespace nodebase_test;
namespace fs = std::filesystem;

IGlobalRepository& LinkedFilesRepo() { return *GetGlobalRepository(); }

class LinkedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(platform::MapPath("D:\\Trees\\Data"));
        std::ofstream(platform::MapPath("D:\\Trees\\limits.csv")) << "x\n";
        SetTreeFileName("D:\\Trees\\Main.xtt");
    }
    void TearDown() override { SetTreeFileName(""); }
    TestOnlyNode node;
    StreamCapture streams;
};

TEST_F(LinkedFilesTest, ValidateResolvesRelativeFoldersNextToTheTree) {
    EXPECT_EQ(CCommonAlgorithmManager::LinkedFileFolder(), "D:\\Trees");
    std::string path = "Data";
    EXPECT_TRUE(node.ValidateLinkedFilePath(path, true));
    EXPECT_EQ(path, "D:\\Trees\\Data");

    std::string file = "limits.csv";  // a file, not a folder: false, no report
    EXPECT_FALSE(node.ValidateLinkedFilePath(file, true));
    EXPECT_EQ(file, "D:\\Trees\\limits.csv");
    EXPECT_TRUE(streams.Error().empty());

    std::string missing = "Nowhere";
    EXPECT_FALSE(node.ValidateLinkedFilePath(missing, false));
    EXPECT_TRUE(streams.Error().empty());
    missing = "D:\\Nowhere";
    EXPECT_FALSE(node.ValidateLinkedFilePath(missing, true));
    EXPECT_EQ(streams.Error(), "Invalid path: D:\\Nowhere\n");
}

TEST_F(LinkedFilesTest, ResolveKeepsAWorkingPathAndFallsBackToTheTreeFolder) {
    std::string absolute = "D:\\Trees\\limits.csv";
    node.ResolveLinkedFilePath(absolute);
    EXPECT_EQ(absolute, "D:\\Trees\\limits.csv");
    std::string relative = "limits.csv";
    node.ResolveLinkedFilePath(relative);
    EXPECT_EQ(relative, "D:\\Trees\\limits.csv");
    std::string missing = "absent.csv";
    try {
        node.ResolveLinkedFilePath(missing);
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        EXPECT_EQ(e.GetMessageText(), "File not found at specified location: D:\\Trees\\absent.csv");
    }
    EXPECT_TRUE(node.CheckInputFile("D:\\Trees\\limits.csv"));
    EXPECT_FALSE(node.CheckInputFile("D:\\Trees\\absent.csv"));
    EXPECT_EQ(streams.Error(), "Invalid path or file name: D:\\Trees\\absent.csv\n");
    // A folder is not an input file.
    streams.Clear();
    EXPECT_FALSE(node.CheckInputFile("D:\\Trees\\Data"));
    EXPECT_EQ(streams.Error(), "Invalid path or file name: D:\\Trees\\Data\n");
    std::string folder = "Data";
    EXPECT_THROW(node.ResolveLinkedFilePath(folder), CApplicationException);
    EXPECT_EQ(folder, "D:\\Trees\\Data");
}

TEST_F(LinkedFilesTest, TreeNameWithoutFolderUsesTheToolFolder) {
    SetTreeFileName("VOVIRE_UNKNOWN_TREE_NAME");
    EXPECT_EQ(CCommonAlgorithmManager::LinkedFileFolder(), "c:\\zkm");
    SetTreeFileName("");
    EXPECT_EQ(CCommonAlgorithmManager::LinkedFileFolder(), "c:\\zkm");
}

TEST(GlobalDataSetReferencesTest, OtherNodesLogIdsInAscendingOrder) {
    LinkedFilesRepo().RemoveValue("globalDSRefs");
    AddGlobalDataSetReference("NodeUnderTest");
    AddGlobalDataSetReference("B");
    AddGlobalDataSetReference("C");
    AddGlobalDataSetReference("B");
    std::set<std::string> names;
    LinkedFilesRepo().GetItem("globalDSRefs", names);
    EXPECT_EQ(names, (std::set<std::string>{"B", "C", "NodeUnderTest"}));
    LinkedFilesRepo().SetContainerItem("NodeUnderTestdsLogID", std::vector<int32_t>{1}, 3);
    LinkedFilesRepo().SetContainerItem("BdsLogID", std::vector<int32_t>{5, 3, 5}, 3);
    LinkedFilesRepo().RemoveValue("CdsLogID");
    TestOnlyNode node;
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    node.LoadGlobalDataSetReferences(ds);
    std::vector<int32_t> ids;
    ds->GetReferencedLogIds(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 5}));
}

TEST(UtilityCollectionTest, OutcomesGatherInOneSharedCollection) {
    LinkedFilesRepo().RemoveValue("UtilityDataSetCollection");
    TestOnlyNode first, second;
    first.UseRepositoryDataSetCollection("Backup", true, "saved");
    second.UseRepositoryDataSetCollection("Restore", false, "file missing");
    RefPtr<CDataSetCollection> collection;
    LinkedFilesRepo().GetItem("UtilityDataSetCollection", collection);
    ASSERT_TRUE(collection);
    ASSERT_EQ(collection->Size(), 2);
    RefPtr<IDataSet> failed = (*collection)[1];
    std::string id, description;
    failed->GetParameter(ParamKey("utilityID"), id);
    failed->GetResult(ParamKey("utilityStatusDesc"), description);
    EXPECT_EQ(id, "Restore");
    EXPECT_EQ(description, "file missing");
    EXPECT_FALSE(failed->EvaluateAllResults());  // false below the expected true
    EXPECT_TRUE((*collection)[0]->EvaluateAllResults());
    LinkedFilesRepo().RemoveValuesUpToLifetime(1);
    EXPECT_FALSE(LinkedFilesRepo().HasKey("UtilityDataSetCollection"));
}

TEST(ParseNumberListTest, SeparatorsWordsAndEmptyItems) {
    struct Case {
        std::string text;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"0x5082;0x5260,1", {"0x5082", "0x5260,1"}},
        {"1,2", {"1", "2"}},
        {"1,,2", {"1", "1", "2"}},
        {" 7 8", {"7"}},
        {",3", {"", "3"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> items{"old"};
        ParseNumberList(c.text, items, true);
        EXPECT_EQ(items, c.items) << c.text;
    }
    std::vector<std::string> kept{"old"};
    ParseNumberList("9", kept, false);
    EXPECT_EQ(kept, (std::vector<std::string>{"old", "9"}));
}

}  // namespace
