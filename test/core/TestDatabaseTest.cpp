#include "core/TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "core/CTestLoggerFactory.h"
#include "base/IDataSet.h"
#include "core/VOVIRE_CTest.h"
#include "logging/streams/MessageCallback.h"

namespace {

// Everything a run of the test node saw, for the checks.
struct Trace {
    std::vector<std::string> calls;
    int32_t count = 0, countCopy = 0, upper = 0, lower = 0, flag = 0;
    uint32_t mask = 0;
    double freq = 0, freqUpper = 0;
    bool enabled = false;
    std::string label, labelUpper;
    bool verdictFromLimits = false;
    int destroyed = 0;
};
Trace g_trace;

// Behaviour switches of the node.
struct Script {
    bool initResult = true, runResult = true, exitResult = true;
    bool initThrows = false, exitThrows = false, ctorThrows = false, createLogger = false;
};
Script g_script;

class DbNode : public VOVIRE_CTest {
public:
    DbNode() {
        if (g_script.ctorThrows) throw std::runtime_error("no node");
    }
    ~DbNode() override {
        ++g_trace.destroyed;
        g_trace.count = count;
        g_trace.countCopy = countCopy;
        g_trace.upper = upper;
        g_trace.lower = lower;
        g_trace.mask = mask;
        g_trace.freq = freq;
        g_trace.freqUpper = freqUpper;
        g_trace.enabled = enabled;
        g_trace.flag = flag;
        g_trace.label = label;
        g_trace.labelUpper = labelUpper;
    }
    bool Init() override {
        g_trace.calls.push_back("Init");
        if (g_script.createLogger) CTestLoggerFactory::CreateLogger("DbNodeTest", 0);
        if (g_script.initThrows) throw CApplicationException("GENERAL_EXCEPTION", "init failed");
        return g_script.initResult;
    }
    bool Run() override {
        g_trace.calls.push_back("Run");
        // The algorithm's result, judged against the bound limits.
        RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
        ParamKey key("Frequency", "Frequency", "MHz");
        ds->SetResultWithBothLimits(key, freq, 0.0, freqUpper, 624);
        collection.Add(ds);
        g_trace.verdictFromLimits = collection.EvaluateAllResults();
        return g_script.runResult && g_trace.verdictFromLimits;
    }
    bool Exit() override {
        g_trace.calls.push_back("Exit");
        if (g_script.exitThrows) throw 42;
        if (g_script.createLogger) CTestLoggerFactory::DestroyLogger("DbNodeTest", 0);
        return g_script.exitResult;
    }

    int32_t count = -1, countCopy = -1, upper = 111, lower = 222, flag = -1;
    uint32_t mask = 0;
    double freq = 0, freqUpper = 0;
    bool enabled = false;
    std::string label = "unset", labelUpper = "unset";
    CDataSetCollection collection;
};

VOVIRE_CTest* CreateDbNode() { return new DbNode(); }

void DeclareDbNode(VOVIRE_CTestClassInfo& c) {
    c.SetDescription("test-only node");
    c.DeclareIntegerParameterWithLimits("Count", 0, 4, &DbNode::count, 5, 3, "", &DbNode::upper, 10, &DbNode::lower,
                                        -10, "count", 0, "");
    // One name at two members binds both.
    c.DeclareIntegerParameter("Count", 0, 4, &DbNode::countCopy, 6, 1, "", "copy", 0, "");
    // A second declaration of one name at one member is refused.
    EXPECT_FALSE(c.DeclareIntegerParameter("Count", 0, 4, &DbNode::count, 7, 1, "", "again", 0, ""));
    c.DeclareIntegerParameter("Mask", 1, 4, &DbNode::mask, 0, 1, "", "", 0, "");
    c.DeclareDoubleParameterWithLimits("Freq", 3, 8, &DbNode::freq, 2412.3456, 3, "MHz", &DbNode::freqUpper, 2500.0,
                                       nullptr, 0.0, "", 0, "");
    c.DeclareStringParameter("Enabled", 2, 4, &DbNode::enabled, "1", 1, "", "", 0, "");
    c.DeclareIntegerParameter("Flag", 2, 4, &DbNode::flag, 1, 1, "", "", 0, "");
    // Limit mode 1: the limit members are not kept.
    c.DeclareStringParameterWithLimits("Label", 4, 4, &DbNode::label, "dflt", 1, "", &DbNode::labelUpper, "up",
                                       nullptr, "", "", 0, "0 a;1 b");
}

VOVIRE_CTestClassInfo g_dbNodeClass(&CreateDbNode, &DeclareDbNode, "DEVud_TestOnlyNode", "1");

// A class whose member type does not take its declared type code.
struct BadNode : VOVIRE_CTest {
    double value = 0;
};
VOVIRE_CTest* CreateBadNode() { return new BadNode(); }
void DeclareBadNode(VOVIRE_CTestClassInfo& c) { c.DeclareIntegerParameter("V", 0, 4, &BadNode::value, 1, 1, "", "", 0, ""); }
VOVIRE_CTestClassInfo g_badNodeClass(&CreateBadNode, &DeclareBadNode, "DEVud_TestOnlyBadNode", "1");

// A class with a descriptor of an unknown type code after a valid one.
struct CodeFiveNode : VOVIRE_CTest {
    static int32_t boundA;
    static int phases, destroyed;
    ~CodeFiveNode() override {
        boundA = a;
        ++destroyed;
    }
    bool Init() override { return ++phases, true; }
    bool Run() override { return ++phases, true; }
    bool Exit() override { return ++phases, true; }
    int32_t a = -1, b = -1;
};
int32_t CodeFiveNode::boundA = 0;
int CodeFiveNode::phases = 0;
int CodeFiveNode::destroyed = 0;
VOVIRE_CTest* CreateCodeFiveNode() { return new CodeFiveNode(); }
void DeclareCodeFiveNode(VOVIRE_CTestClassInfo& c) {
    c.DeclareIntegerParameter("A", 0, 4, &CodeFiveNode::a, 3, 1, "", "", 0, "");
    c.DeclareIntegerParameter("B", 5, 4, &CodeFiveNode::b, 4, 1, "", "", 0, "");
}
VOVIRE_CTestClassInfo g_codeFiveClass(&CreateCodeFiveNode, &DeclareCodeFiveNode, "DEVud_TestOnlyCodeFive", "1");

// A node that appends a test to the database that runs it.
struct GrowNode : VOVIRE_CTest {
    static TestDatabase* database;
    bool Run() override {
        if (database->Size() < 3) database->AddTest("Added", "DEVud_TestOnlyGrow");
        return true;
    }
};
TestDatabase* GrowNode::database = nullptr;
VOVIRE_CTest* CreateGrowNode() { return new GrowNode(); }
void DeclareGrowNode(VOVIRE_CTestClassInfo&) {}
VOVIRE_CTestClassInfo g_growClass(&CreateGrowNode, &DeclareGrowNode, "DEVud_TestOnlyGrow", "1");

class TestDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace = Trace();
        g_script = Script();
    }
    TestDatabase db;
};

TEST_F(TestDatabaseTest, DescriptorKeysUseAStablePerClassOrdinal) {
    const auto& d = g_dbNodeClass.GetDescriptors();
    EXPECT_EQ(d.size(), 7u);
    EXPECT_TRUE(d.count("Count@0"));
    EXPECT_TRUE(d.count("Count@1"));
    EXPECT_TRUE(d.count("Mask@2"));
    EXPECT_EQ(d.at("Freq@3").defaultText, "2412.35");
    EXPECT_EQ(d.at("Freq@3").upperDefault, "2500");
    EXPECT_TRUE(d.at("Label@6").upperMember.IsNull());
    EXPECT_EQ(d.at("Label@6").upperDefault, "");
    EXPECT_EQ(d.at("Count@0").lowerDefault, "-10");
}

TEST_F(TestDatabaseTest, DefaultsBindWhenTheRecordLacksTheParameter) {
    db.AddTest("T", "DEVud_TestOnlyNode");
    EXPECT_TRUE(db.ExecuteById(0));
    EXPECT_EQ(g_trace.count, 5);
    EXPECT_EQ(g_trace.countCopy, 6);  // each descriptor has its own default
    EXPECT_EQ(g_trace.upper, 10);
    EXPECT_EQ(g_trace.lower, -10);
    EXPECT_DOUBLE_EQ(g_trace.freq, 2412.35);
    EXPECT_TRUE(g_trace.enabled);
    EXPECT_EQ(g_trace.label, "dflt");
}

TEST_F(TestDatabaseTest, RecordTextsBindByTypeCode) {
    const int32_t id = db.AddTest("T", "DEVud_TestOnlyNode");
    db.AddParameter(id, "Count", "12abc", "", "", "");
    db.AddParameter(id, "Count", "99", "", "", "");  // first value wins
    db.AddParameter(id, "Mask", "0x1F", "", "", "");
    db.AddParameter(id, "Freq", "2400.5", "2450", "", "");
    db.AddParameter(id, "Enabled", "0", "", "", "");
    db.AddParameter(id, "Label", "text", "U", "L", "");
    db.AddParameter(id, "Unknown", "1", "", "", "");
    EXPECT_TRUE(db.ExecuteById(id));
    EXPECT_EQ(g_trace.count, 12);
    EXPECT_EQ(g_trace.countCopy, 12);
    EXPECT_EQ(g_trace.upper, 0);   // present parameter with an empty limit text binds 0
    EXPECT_EQ(g_trace.lower, 0);
    EXPECT_EQ(g_trace.mask, 31u);
    EXPECT_DOUBLE_EQ(g_trace.freq, 2400.5);
    EXPECT_DOUBLE_EQ(g_trace.freqUpper, 2450.0);
    EXPECT_FALSE(g_trace.enabled);
    EXPECT_EQ(g_trace.flag, 1);
    EXPECT_EQ(g_trace.label, "text");
    EXPECT_EQ(g_trace.labelUpper, "unset");  // limit mode 1 keeps no limit members
    EXPECT_EQ(g_trace.calls, (std::vector<std::string>{"Init", "Run", "Exit"}));
    EXPECT_EQ(g_trace.destroyed, 1);
}

TEST_F(TestDatabaseTest, EmptyValueBindsZeroNotTheDefault) {
    const int32_t id = db.AddTest("T", "DEVud_TestOnlyNode");
    db.AddParameter(id, "Count", "", "", "", "");
    db.AddParameter(id, "Freq", "", "", "", "");
    db.AddParameter(id, "Label", "", "", "", "");
    db.ExecuteById(id);
    EXPECT_EQ(g_trace.count, 0);
    EXPECT_EQ(g_trace.freq, 0.0);
    EXPECT_EQ(g_trace.label, "");
}

TEST_F(TestDatabaseTest, ResultsAreJudgedAgainstBoundLimits) {
    const int32_t id = db.AddTest("T", "DEVud_TestOnlyNode");
    db.AddParameter(id, "Freq", "2600", "2500", "", "");
    EXPECT_FALSE(db.ExecuteById(id));
    EXPECT_FALSE(g_trace.verdictFromLimits);
    g_trace = Trace();
    db.AddTest("T2", "DEVud_TestOnlyNode");
    EXPECT_TRUE(db.ExecuteById(1));  // default 2412.35 within 0..2500
    EXPECT_TRUE(g_trace.verdictFromLimits);
}

TEST_F(TestDatabaseTest, TextMembersAreOwnedCopies) {
    const std::vector<std::string> names{"Label", "Label"};
    const std::vector<std::string> values{"first", "last"};
    EXPECT_TRUE(db.ExecuteWithArrays("W", "DEVud_TestOnlyNode", names, values));
    EXPECT_EQ(g_trace.label, "last");  // last value wins
    EXPECT_EQ(db.GetLastIndex(), -1);
    EXPECT_EQ(db.Size(), 0u);
    EXPECT_FALSE(db.ExecuteWithArrays("W", "DEVud_TestOnlyNode", names, {"x"}));
}

TEST_F(TestDatabaseTest, PhasesAlwaysInOrderAndTheVerdictIsTheirAnd) {
    g_script.initResult = false;
    db.AddTest("T", "DEVud_TestOnlyNode");
    EXPECT_FALSE(db.ExecuteById(0));
    EXPECT_EQ(g_trace.calls, (std::vector<std::string>{"Init", "Run", "Exit"}));
    EXPECT_EQ(g_trace.destroyed, 1);
}

TEST_F(TestDatabaseTest, AnExceptionSkipsTheRestAndTheNodeIsDestroyed) {
    g_script.initThrows = true;
    db.AddTest("T", "DEVud_TestOnlyNode");
    EXPECT_FALSE(db.ExecuteById(0));
    EXPECT_EQ(g_trace.calls, std::vector<std::string>{"Init"});
    EXPECT_EQ(g_trace.destroyed, 1);
    EXPECT_EQ(db.GetCurrentIndex(), -1);
    EXPECT_EQ(db.GetLastIndex(), 0);

    g_trace = Trace();
    g_script = Script();
    g_script.exitThrows = true;  // not a CApplicationException
    EXPECT_FALSE(db.ExecuteById(0));
    EXPECT_EQ(g_trace.destroyed, 1);
}

TEST_F(TestDatabaseTest, ConstructionFailureFailsTheTest) {
    g_script.ctorThrows = true;
    db.AddTest("T", "DEVud_TestOnlyNode");
    EXPECT_FALSE(db.ExecuteById(0));
    EXPECT_TRUE(g_trace.calls.empty());
    EXPECT_EQ(g_dbNodeClass.LiveObjectCount(), 0u);
}

TEST_F(TestDatabaseTest, LoggersDoNotSurviveASkippedExit) {
    g_script.createLogger = true;
    g_script.initThrows = true;
    db.AddTest("T", "DEVud_TestOnlyNode");
    EXPECT_FALSE(db.ExecuteById(0));
    EXPECT_FALSE(CTestLoggerFactory::HasLogger("DbNodeTest", 0));
    g_script.initThrows = false;
    EXPECT_TRUE(db.ExecuteById(0));  // Create and Destroy pair up again
    EXPECT_FALSE(CTestLoggerFactory::HasLogger("DbNodeTest", 0));
}

TEST_F(TestDatabaseTest, MemberOfAnotherTypeFailsWithoutPhases) {
    db.AddTest("T", "DEVud_TestOnlyBadNode");
    EXPECT_FALSE(db.ExecuteById(0));
    EXPECT_EQ(g_badNodeClass.LiveObjectCount(), 0u);
}

TEST_F(TestDatabaseTest, TypeCodeAboveFourStopsTheBindingWithoutPhases) {
    db.AddTest("T", "DEVud_TestOnlyCodeFive");
    EXPECT_FALSE(db.ExecuteById(0));
    EXPECT_EQ(CodeFiveNode::boundA, 3);  // the earlier descriptor stays bound
    EXPECT_EQ(CodeFiveNode::phases, 0);
    EXPECT_EQ(CodeFiveNode::destroyed, 1);
    EXPECT_EQ(g_codeFiveClass.LiveObjectCount(), 0u);
}

TEST_F(TestDatabaseTest, UnknownClassFailsWithoutTouchingIndexes) {
    std::string errors;
    ErrorStreamHook.Bind(&errors, [](void* context, const std::string& text) {
        *static_cast<std::string*>(context) += text;
    });
    VOVIRE_TreeFacade::SetCurrentTestName("before");
    db.AddTest("T", "NoSuchClass");
    EXPECT_FALSE(db.ExecuteById(0));
    ErrorStreamHook.Bind(nullptr, nullptr);
    EXPECT_EQ(db.GetLastIndex(), -1);
    EXPECT_EQ(VOVIRE_TreeFacade().GetCurrentTestName(0), "before");
    // The reason reaches the error stream.
    EXPECT_NE(errors.find("Test [T] names an unknown test class [NoSuchClass]"), std::string::npos) << errors;
}

TEST_F(TestDatabaseTest, ExecuteAllRunsEveryTest) {
    EXPECT_TRUE(db.ExecuteAll());
    db.AddTest("A", "DEVud_TestOnlyNode");
    const int32_t b = db.AddTest("B", "DEVud_TestOnlyNode");
    db.AddParameter(b, "Freq", "3000", "", "", "");  // above the default upper limit
    db.AddTest("C", "DEVud_TestOnlyNode");
    EXPECT_FALSE(db.ExecuteAll());
    EXPECT_EQ(g_trace.destroyed, 3);
    EXPECT_EQ(db.GetLastIndex(), 2);
    EXPECT_EQ(VOVIRE_TreeFacade().GetCurrentTestName(0), "C");
}

TEST_F(TestDatabaseTest, ExecuteAllReReadsTheCountBeforeEachTest) {
    GrowNode::database = &db;
    db.AddTest("First", "DEVud_TestOnlyGrow");
    EXPECT_TRUE(db.ExecuteAll());
    EXPECT_EQ(db.Size(), 3u);
    EXPECT_EQ(db.GetLastIndex(), 2);  // the tests added during the run ran too
    GrowNode::database = nullptr;
}

TEST_F(TestDatabaseTest, ByNameRunsTheFirstExactMatch) {
    db.AddTest("Same", "NoSuchClass");
    db.AddTest("Same", "DEVud_TestOnlyNode");
    EXPECT_EQ(db.FindTestIndexByName("Same"), 0);
    EXPECT_EQ(db.FindTestIndexByName("same"), -1);
    EXPECT_FALSE(db.FindAndRunTestByName("Same"));  // id 0, unknown class
    EXPECT_FALSE(db.FindAndRunTestByName("same"));
    EXPECT_TRUE(g_trace.calls.empty());
    EXPECT_FALSE(db.ExecuteById(5));
    EXPECT_FALSE(db.ExecuteById(-1));
}

TEST_F(TestDatabaseTest, AddParameterIgnoresIdsOutOfRange) {
    db.AddTest("T", "C");
    db.AddParameter(-1, "x", "1", "", "", "");
    db.AddParameter(1, "x", "1", "", "", "");
    EXPECT_TRUE(db.Records()[0].parameters.empty());
}

TEST_F(TestDatabaseTest, TestListTexts) {
    const int32_t id = db.AddTest("Name", "Class");
    db.AddTest("Bare", "Class2");
    db.AddParameter(id, "b", "v", "up", "lo", "mode");
    db.AddParameter(id, "a", "1", "", "", "");
    EXPECT_EQ(db.FormatTestList(0), (std::vector<std::string>{"Name\n", "Bare\n"}));
    EXPECT_EQ(db.FormatTestList(1),
              (std::vector<std::string>{"Name / Class\n    [a,1,,,]\n    [b,v,mode,up,lo]\n", "Bare / Class2\n"}));
    db.Clear();
    EXPECT_EQ(db.Size(), 0u);
}

TEST(TestLogStoreTest, LogsAreKeptPerCurrentIndex) {
    TestDatabase db;
    TestLogStore store(db);
    store.OnTestLog("dropped");  // no current test
    EXPECT_EQ(store.GetTestLog(0, -1), "");
    store.OnCompleteLog("<all/>");
    EXPECT_EQ(store.GetCompleteLog(0), "<all/>");
    EXPECT_EQ(store.GetCompleteLog(3), "");
    EXPECT_EQ(TestLogStore::FormatLog(-1, "x"), "");
}

TEST(SetTreeFileNameTest, SetsFacadeAndVariable) {
    SetTreeFileName("tree.xtt");
    EXPECT_EQ(VOVIRE_TreeFacade().GetTreeName(3, "Linked File Path"), "tree.xtt");
    EXPECT_STREQ(VOVIRE_CTest::GetSuiteEnvironmentVar("TreeFileName"), "tree.xtt");
}

}  // namespace

namespace {

TEST(TestLogStoreText, StoredLogsComeBackInTheSystemCodePage)
{
    // The data logger hands over UTF-8; front ends expect Windows-1252 texts.
    EXPECT_EQ(TestLogStore::FormatLog(0, "<Label>caf\xc3\xa9 \xe2\x82\xac</Label>"), "<Label>caf\xe9 \x80</Label>");
    EXPECT_EQ(TestLogStore::FormatLog(7, "<x/>"), "");
}

} // namespace
