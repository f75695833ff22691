// The common and callback parameters of a node class, bound from a test
// record, and a whole run of the test-only node through the test database.
#include <gtest/gtest.h>

#include <string>

#include "NodeTestSupport.h"
#include "TestOnlyNode.h"
#include "core/CTestLoggerFactory.h"
#include "core/TestDatabase.h"
#include "repository/IGlobalRepository.h"

namespace {

using namespace nodebase_test;

const ParameterDescriptor* Find(const VOVIRE_CTestClassInfo& c, const std::string& name) {
    for (const auto& entry : c.GetDescriptors())
        if (entry.second.name == name) return &entry.second;
    return nullptr;
}

TEST(NodeParametersTest, CommonAndCallbackDeclarations) {
    struct Case {
        const char* name;
        int32_t typeCode;
        const char* defaultText;
    };
    const Case cases[] = {
        {"List of Log Packets for DLF Logging", 4, "0x5082,0x5260"},
        {"File Name Marker", 4, "TEST"},
        {"Enable DLF Logging", 2, "0"},
        {"Use Config Lookup For Marker Args", 2, "0"},
        {"Marker Args", 4, ""},
        {"Text Marker", 4, ""},
        {"Watch for Messages ?", 2, "0"},
        {"Bookkeeping", 2, "0"},
        {"Keep Previous Instances?", 2, "0"},
        {"Callback Priority", 0, "16"},
        {"Callback Event", 0, "-1"},
        {"Register Callback", 2, "0"},
        {"Call Back", 4, ""},
    };
    for (const Case& c : cases) {
        const ParameterDescriptor* d = Find(g_testOnlyNodeClass, c.name);
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->typeCode, c.typeCode) << c.name;
        EXPECT_EQ(d->defaultText, c.defaultText) << c.name;
        EXPECT_EQ(d->size, 4) << c.name;
    }
    EXPECT_EQ(Find(g_testOnlyNodeClass, "File Name Marker")->description,
              "File Name will be DLFLog_<filenamemarker>_TimeStamp.dlf. File will be stored in "
              "C:\\Zentrova\\Kivra\\Temp");
    EXPECT_EQ(Find(g_testOnlyNodeClass, "Call Back")->description, "Click to see the call back options for this test.");
    EXPECT_EQ(Find(g_testOnlyNodeClass, "Bookkeeping")->description, "");
    EXPECT_EQ(Find(g_bookkeepingNodeClass, "Bookkeeping")->defaultText, "1");
    EXPECT_EQ(Find(g_bookkeepingNodeClass, "Callback Event"), nullptr);
}

class NodeDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScript();
        OpenResultLog();
        GetGlobalRepository()->RemoveValue("boolParallelPhoneTest");
        GetGlobalRepository()->RemoveValue("currentDomIndexValue");
    }
    // The database alone: a suite interface would announce the suite's
    // shutdown when it goes, which ends the callback manager for the process.
    TestDatabase db;
};

TEST_F(NodeDatabaseTest, RecordRunsThroughAllPhasesWithBoundParameters) {
    const int32_t id = db.AddTest("Grid", "DEVud_TestOnlyNodeBase");
    db.AddParameter(id, "Collections", "3", "", "", "");
    db.AddParameter(id, "Data Sets", "2", "", "", "");
    db.AddParameter(id, "Text Marker", "Grid of %s", "", "", "");
    db.AddParameter(id, "Marker Args", "ANY", "", "", "");
    EXPECT_TRUE(db.ExecuteById(id));
    int runs = 0;
    for (const std::string& call : Script().calls) runs += call.rfind("run c", 0) == 0;
    EXPECT_EQ(runs, 6);
    EXPECT_EQ(Script().calls.back(), "exit c0d0");
    EXPECT_FALSE(CTestLoggerFactory::HasLogger("NodeUnderTest", 0));
    const std::string log = ResultLogText();
    EXPECT_NE(log.find("Grid of ANY"), std::string::npos) << log;
    EXPECT_NE(log.find("Collection 2"), std::string::npos) << log;

    // Out of limits fails; bookkeeping set in the record passes it.
    const int32_t bad = db.AddTest("Bad", "DEVud_TestOnlyNodeBase");
    db.AddParameter(bad, "Measured", "12", "", "", "");
    EXPECT_FALSE(db.ExecuteById(bad));
    const int32_t kept = db.AddTest("Kept", "DEVud_TestOnlyNodeBase");
    db.AddParameter(kept, "Measured", "12", "", "", "");
    db.AddParameter(kept, "Bookkeeping", "1", "", "", "");
    EXPECT_TRUE(db.ExecuteById(kept));

    // A stop request mid-run fails the test and leaves no logger behind.
    Script().onRun = [](const std::string& tag, RefPtr<IDataSet>) {
        if (tag == "c1d0") throw CApplicationException("GENERAL_STOPPED_BY_USER", "Test stopped by user", "", -1, "");
    };
    EXPECT_FALSE(db.ExecuteById(id));
    EXPECT_FALSE(CTestLoggerFactory::HasLogger("NodeUnderTest", 0));
}

}  // namespace
