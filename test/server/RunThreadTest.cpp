// The tree loader and the run sequence over a test-only class whose verdict
// comes from its parameter, recording which tests ran.
#include <gtest/gtest.h>

#include <vector>

#include "core/VOVIRE_CTest.h"
#include "server/FrontEnd.h"
#include "ServerTestSupport.h"

namespace {

std::vector<std::string> g_ran;

class VerdictNode : public VOVIRE_CTest {
public:
    bool Run() override {
        g_ran.push_back(VOVIRE_TreeFacade().GetCurrentTestName(0));
        if (abort != 0) front_end::AbortFlag() = 1;
        return pass != 0;
    }
    int32_t pass = 1;
    int32_t abort = 0;
};
VOVIRE_CTest* CreateVerdict() { return new VerdictNode(); }
void DeclareVerdict(VOVIRE_CTestClassInfo& c) {
    c.DeclareIntegerParameter("Pass", 0, 4, &VerdictNode::pass, 1, 1, "", "", 0, "");
    c.DeclareIntegerParameter("Abort", 0, 4, &VerdictNode::abort, 0, 1, "", "", 0, "");
}
VOVIRE_CTestClassInfo g_verdictClass(&CreateVerdict, &DeclareVerdict, "DEVud_TestOnlyVerdict", "1");

class RecordingReporter : public IRunReporter {
public:
    void Running(int32_t id) override { lines.push_back("Running " + std::to_string(id)); }
    void Progress(int32_t id) override { progress.push_back(id); }
    void Aborted() override { lines.push_back("ABORT"); }
    void Passed() override { lines.push_back("PASS"); }
    void Failed(int32_t id) override { lines.push_back("FAIL " + std::to_string(id)); }
    std::vector<std::string> lines;
    std::vector<int32_t> progress;
};

// RunTree of tests "T0", "T1", ... whose Pass parameter is given; the names in
// `names` replace the default ones.
std::string RunTree(const std::vector<int>& pass, const std::map<int, std::string>& names = {}) {
    std::string text = "<TestTree>";
    for (size_t i = 0; i < pass.size(); ++i) {
        const auto it = names.find(static_cast<int>(i));
        const std::string name = it != names.end() ? it->second : "T" + std::to_string(i);
        text += "<Test name='" + name + "' class='DEVud_TestOnlyVerdict'><Parameter name='Pass'><Value>" +
                std::to_string(pass[i]) + "</Value></Parameter></Test>";
    }
    return text + "</TestTree>";
}

class ServerRunThread : public ::testing::Test {
protected:
    RunOutcome LoadAndRun(const std::string& tree) {
        const std::string path = root.Write("t.xtt", tree);
        front_end::FinalizeTestId() = front_end::kNoFinalizeTestId;
        std::string error;
        EXPECT_TRUE(front_end::LoadTestTree(path, suite.GetTestDatabase(), nullptr, error)) << error;
        g_ran.clear();
        RunThreadParameters p;
        p.suite = &suite;
        p.testCount = front_end::LoadedTestCount();
        p.finalizeIdMinusOne = front_end::FinalizeTestId() - 1;
        p.uutId = "SN42";
        p.xttPath = path;
        return RunTestTreeThread(p, reporter);
    }

    server_test::ScratchRoot root;
    StiInterfaceImpl suite;
    RecordingReporter reporter;
};

TEST_F(ServerRunThread, LoaderFillsTheDatabaseWithLimitsOnlyWhenBothArePresent) {
    const std::string path = root.Write(
        "l.xtt",
        "<TestTree><Test name='A' class='C'>"
        "<Parameter name='both'><Value>1</Value><UpperLimit>9</UpperLimit><LowerLimit></LowerLimit><Mode>m</Mode></Parameter>"
        "<Parameter name='one'><Value>2</Value><UpperLimit>9</UpperLimit></Parameter>"
        "<Parameter name='one'><Value>3</Value></Parameter>"
        "</Test><Test name='DEVud_KIVRA_FinalizeX' class='C'/><Test name='DEVud_KIVRA_Finaliz' class='C'/></TestTree>");
    TestDatabase& db = suite.GetTestDatabase();
    db.AddTest("old", "old");
    std::vector<std::string> added;
    std::string error;
    ASSERT_TRUE(front_end::LoadTestTree(path, db, [&](int32_t id, const std::string& n) {
        added.push_back(std::to_string(id) + n);
    }, error));
    EXPECT_EQ(added, (std::vector<std::string>{"0A", "1DEVud_KIVRA_FinalizeX", "2DEVud_KIVRA_Finaliz"}));
    EXPECT_EQ(front_end::LoadedTestCount(), 3);
    EXPECT_EQ(front_end::FinalizeTestId(), 1);  // 19 characters do not match
    EXPECT_EQ(db.FormatTestList(1)[0], "A / C\n    [both,1,m,9,]\n    [one,2,,,]\n");

    // A file that cannot be read changes nothing.
    EXPECT_FALSE(front_end::LoadTestTree(root.Write("bad.xtt", "<x"), db, nullptr, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(db.Size(), 3u);
    EXPECT_EQ(front_end::LoadedTestCount(), 3);
}

TEST_F(ServerRunThread, AllPassAndEnvironment) {
    const RunOutcome o = LoadAndRun(RunTree({1, 1, 1}));
    EXPECT_EQ(o.verdict, RunVerdict::Pass);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"T0", "T1", "T2"}));
    EXPECT_EQ(reporter.lines, (std::vector<std::string>{"Running 0", "Running 1", "Running 2", "PASS"}));
    EXPECT_EQ(reporter.progress, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_STREQ(VOVIRE_CTest::GetSuiteEnvironmentVar("SN"), "SN42");
    EXPECT_EQ(std::string(VOVIRE_CTest::GetSuiteEnvironmentVar("TreeFileName")), (root.Path() / "t.xtt").string());
}

TEST_F(ServerRunThread, FailureJumpsForwardToTheFinalizeTest) {
    // Tests 0..5, finalize at 4, test 1 fails: 0, 1, 4, 5 run; reported id 1.
    const RunOutcome o = LoadAndRun(RunTree({1, 0, 1, 1, 0, 1}, {{4, "DEVud_KIVRA_FinalizeDataLogging"}}));
    EXPECT_EQ(o.verdict, RunVerdict::Fail);
    EXPECT_EQ(o.reportedId, 1);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"T0", "T1", "DEVud_KIVRA_FinalizeDataLogging", "T5"}));
    EXPECT_EQ(reporter.lines.back(), "FAIL 1");
}

TEST_F(ServerRunThread, WithoutAFinalizeTestTheRunStopsAfterTheFailure) {
    const RunOutcome o = LoadAndRun(RunTree({1, 0, 1}));
    EXPECT_EQ(o.verdict, RunVerdict::Fail);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"T0", "T1"}));
}

TEST_F(ServerRunThread, AFinalizeTestBehindTheFailureIsNotRunAgain) {
    // The finalize test (id 1) already ran when test 3 fails: the run ends.
    RunOutcome o = LoadAndRun(RunTree({1, 1, 1, 0, 1}, {{1, "DEVud_KIVRA_FinalizeDataLogging"}}));
    EXPECT_EQ(o.verdict, RunVerdict::Fail);
    EXPECT_EQ(o.reportedId, 3);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"T0", "DEVud_KIVRA_FinalizeDataLogging", "T2", "T3"}));
    // The finalize test failing itself ends the run too.
    o = LoadAndRun(RunTree({1, 0, 1}, {{1, "DEVud_KIVRA_FinalizeDataLogging"}}));
    EXPECT_EQ(g_ran, (std::vector<std::string>{"T0", "DEVud_KIVRA_FinalizeDataLogging"}));
    EXPECT_EQ(o.reportedId, 1);
}

TEST_F(ServerRunThread, AbortDuringTheLastTestStillReportsAbort) {
    std::string tree = RunTree({1, 1});
    tree.replace(tree.rfind("</Test>"), 0, "<Parameter name='Abort'><Value>1</Value></Parameter>");
    const RunOutcome o = LoadAndRun(tree);
    EXPECT_EQ(o.verdict, RunVerdict::Abort);
    EXPECT_EQ(reporter.lines.back(), "ABORT");
    EXPECT_EQ(g_ran.size(), 2u);

    // Abort in the first of three: the rest do not run.
    tree = RunTree({1, 1, 1});
    tree.replace(tree.find("</Test>"), 0, "<Parameter name='Abort'><Value>1</Value></Parameter>");
    LoadAndRun(tree);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"T0"}));
}

TEST_F(ServerRunThread, TestsBeyondTheDatabaseFail) {
    LoadAndRun(RunTree({1}));
    RunThreadParameters p;
    p.suite = &suite;
    p.testCount = 2;  // more than the database holds
    g_ran.clear();
    EXPECT_EQ(RunTestTreeThread(p, reporter).verdict, RunVerdict::Fail);
    EXPECT_EQ(g_ran.size(), 1u);
}

}  // namespace
