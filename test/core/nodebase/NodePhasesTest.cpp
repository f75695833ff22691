// The node phases Init, Run and Exit of a test-only node with a test-only
// algorithm over several collections and data sets: call order, logging,
// profiling contexts, verdicts, exceptions of every kind, stop requests,
// loggers per phone, message watching and DLF logging.
#include <gtest/gtest.h>

#include <new>
#include <regex>
#include <string>
#include <vector>

#include "NodeTestSupport.h"
#include "TestOnlyNode.h"
#include "base/CApplicationException.h"
#include "core/CTestLoggerFactory.h"
#include "core/TestDatabase.h"
#include "keys/CallbackKeys.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "repository/IGlobalRepository.h"

namespace {

using namespace nodebase_test;

IGlobalRepository& PhasesRepo() { return *GetGlobalRepository(); }

class NodePhasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScript();
        OpenResultLog();
        TakeProfilerContexts();
        for (const char* key : {"currentDomIndexValue", "boolParallelPhoneTest", "Message String", "Message Mask",
                                "Message SSID", "DataSetVersion", "LoggerVersion"})
            PhasesRepo().RemoveValue(key);
        PhasesRepo().SetSharedInt("cpinfo_numphones", 1);
        PhasesRepo().SetSharedString("cpinfo_comport0", "COM5");
        PhasesRepo().SetSharedString("MultipleUUTIDString", "");
    }

    // The exceptions recorded in the node's "Exception" collections.
    static std::vector<CApplicationException> RecordedExceptions(TestOnlyNode& node) {
        std::vector<CApplicationException> out;
        for (const auto& c : node.Collections().Collections()) {
            if (!c || c->GetName() != "Exception") continue;
            for (int32_t i = 0; i < c->Size(); ++i)
                for (const auto& e : (*c)[i]->Exceptions()) out.push_back(e);
        }
        return out;
    }

    static RefPtr<IDataSet> DataSet(TestOnlyNode& node, int c, int d) {
        auto it = node.Collections().Collections().begin();
        std::advance(it, c);
        return (**it)[d];
    }

    StreamCapture streams;
};

TEST_F(NodePhasesTest, RunsEveryDataSetOfEveryCollectionInOrder) {
    TestOnlyNode node;
    ASSERT_TRUE(node.Init());
    EXPECT_TRUE(node.Run());
    EXPECT_TRUE(node.Exit());
    EXPECT_EQ(Script().calls,
              (std::vector<std::string>{"PrepareRun", "init(list)", "init c0d0", "prerun c0d0", "run c0d0",
                                        "postrun c0d0", "prerun c0d1", "run c0d1", "postrun c0d1", "prerun c1d0",
                                        "run c1d0", "postrun c1d0", "prerun c1d1", "run c1d1", "postrun c1d1",
                                        "exit(list)", "exit c0d0"}));
    EXPECT_EQ(TakeProfilerContexts(), (std::vector<std::string>{"init", "run", "run", "run", "run", "exit"}));
    for (int c = 0; c < 2; ++c)
        for (int d = 0; d < 2; ++d) EXPECT_TRUE(DataSet(node, c, d)->HasRunTime());
    const std::string log = ResultLogText();
    const size_t c0 = log.find("Collection 0"), c1 = log.find("Collection 1");
    ASSERT_NE(c0, std::string::npos) << log;
    ASSERT_NE(c1, std::string::npos) << log;
    EXPECT_LT(c0, c1);
    EXPECT_NE(log.find("4711"), std::string::npos) << log;
    EXPECT_FALSE(CTestLoggerFactory::HasLogger("NodeUnderTest", 0));
    size_t at = 0;
    for (const char* piece : {"Collection 0", "c0d0", "c0d1", "Collection 1", "c1d0", "c1d1"}) {
        const size_t next = log.find(piece, at);
        ASSERT_NE(next, std::string::npos) << piece << " in order in " << log;
        at = next;
    }
}

TEST_F(NodePhasesTest, EmptyInputStillRunsInitAndExitAndPasses) {
    TestOnlyNode node;
    node.collections = 0;
    ASSERT_TRUE(node.Init());
    EXPECT_TRUE(node.Run());
    EXPECT_TRUE(node.Exit());
    EXPECT_EQ(Script().calls, (std::vector<std::string>{"PrepareRun", "init(list)", "exit(list)"}));
    EXPECT_EQ(ResultLogText().find("<DataSetCollection>"), std::string::npos);
}

TEST_F(NodePhasesTest, VerdictFromResultsUnlessBookkeeping) {
    struct Case {
        double measured;
        int32_t bookkeeping;
        bool raise;
        bool verdict;
    };
    for (const Case& k : {Case{5.0, 0, false, true}, Case{11.0, 0, false, false}, Case{11.0, 1, false, true},
                          Case{5.0, 1, true, false}}) {
        ResetScript();
        if (k.raise)
            Script().onRun = [](const std::string&, RefPtr<IDataSet>) {
                throw CApplicationException("GENERAL_EXCEPTION", "bad", "", -1, "");
            };
        TestOnlyNode node;
        node.measured = k.measured;
        node.SetParameters(0, k.bookkeeping, 0);
        ASSERT_TRUE(node.Init());
        EXPECT_EQ(node.Run(), k.verdict) << k.measured << " " << k.bookkeeping;
        EXPECT_EQ(node.Exit(), k.verdict);
        EXPECT_EQ(node.GetLastResult(), k.verdict);
    }
}

TEST_F(NodePhasesTest, ExceptionInOneDataSetEndsTheWalkButNotTheRun) {
    Script().onRun = [](const std::string& tag, RefPtr<IDataSet>) {
        if (tag == "c0d0") throw CApplicationException("GENERAL_NV_READ_ERROR", "nv item 71 unreadable", "", -1, "");
    };
    TestOnlyNode node;
    node.collections = 1;
    node.dataSets = 3;
    ASSERT_TRUE(node.Init());
    const int32_t runs = CCommonAlgorithmManager::GetRunCount();
    EXPECT_FALSE(node.Run());
    EXPECT_EQ(CCommonAlgorithmManager::GetRunCount(), runs + 1);
    EXPECT_EQ(Script().calls, (std::vector<std::string>{"PrepareRun", "init(list)", "init c0d0", "prerun c0d0",
                                                        "run c0d0", "postrun c0d0", "exit(list)", "exit c0d0"}));
    RefPtr<IDataSet> first = DataSet(node, 0, 0);
    ASSERT_EQ(first->Exceptions().size(), 1u);
    EXPECT_EQ(first->Exceptions()[0].GetName(), "GENERAL_NV_READ_ERROR");
    EXPECT_TRUE(first->HasRunTime());
    EXPECT_FALSE(DataSet(node, 0, 1)->HasRunTime());
    EXPECT_NE(streams.Error().find("nv item 71 unreadable"), std::string::npos);
    EXPECT_TRUE(RecordedExceptions(node).empty());  // recorded in the data set, not as a collection
    EXPECT_FALSE(node.Exit());
}

int g_warnings = 0;
std::string g_warningTitle, g_warningText;
void CountWarning(const std::string& title, const std::string& text) {
    ++g_warnings;
    g_warningTitle = title;
    g_warningText = text;
}

TEST_F(NodePhasesTest, StopRequestMidRun) {
    g_warnings = 0;
    SetOperatorWarningDialog(&CountWarning);
    Script().onRun = [](const std::string& tag, RefPtr<IDataSet>) {
        if (tag == "c0d1") throw CApplicationException("GENERAL_STOPPED_BY_USER", "Test stopped by user", "", -1, "");
    };
    TestOnlyNode node;
    node.SetParameters(0, 1, 0);  // bookkeeping does not rescue a stopped run
    ASSERT_TRUE(node.Init());
    EXPECT_FALSE(node.Run());
    SetOperatorWarningDialog(nullptr);
    EXPECT_EQ(Script().calls,
              (std::vector<std::string>{"PrepareRun", "init(list)", "init c0d0", "prerun c0d0", "run c0d0",
                                        "postrun c0d0", "prerun c0d1", "run c0d1", "postrun c0d1", "exit(list)",
                                        "exit c0d0"}));
    EXPECT_EQ(g_warnings, 1);
    EXPECT_EQ(g_warningTitle, "Test Tree Stopped");
    EXPECT_EQ(g_warningText, "Please run the Test Exit Utility if you wish to save the test data.");
    RefPtr<CDataSetCollection> first = node.Collections().Collections().front();
    const auto pairs = first->GetTextPairs();
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.front().first, "TEST FAILURE");
    EXPECT_EQ(pairs.front().second, "Test stopped by user");
    RefPtr<IDataSet> stopped = DataSet(node, 0, 1);
    ASSERT_EQ(stopped->Exceptions().size(), 1u);
    EXPECT_EQ(stopped->Exceptions()[0].GetName(), "GENERAL_STOPPED_BY_USER");
    EXPECT_FALSE(stopped->HasRunTime());  // no end mark for a stop
    EXPECT_EQ(streams.Error().find("Test stopped by user"), std::string::npos);  // not reported
    EXPECT_NE(ResultLogText().find("TEST FAILURE"), std::string::npos);
    EXPECT_FALSE(node.Exit());
}

TEST_F(NodePhasesTest, StopRequestWithoutADialogGoesToTheErrorStream) {
    Script().onRun = [](const std::string&, RefPtr<IDataSet>) {
        throw CApplicationException("GENERAL_STOPPED_BY_USER", "Test stopped by user", "", -1, "");
    };
    TestOnlyNode node;
    ASSERT_TRUE(node.Init());
    EXPECT_FALSE(node.Run());
    EXPECT_NE(streams.Error().find("Test Tree Stopped: Please run the Test Exit Utility"), std::string::npos);
    node.Exit();
}

// Exceptions that escape the algorithm's init (the outer block of Run).
struct OuterCase {
    const char* label;
    std::function<void()> raise;
    std::string name;
    std::string message;
    bool toErrorStreamOnly;
};

std::vector<OuterCase> OuterCases() {
    const std::string memory =
        "CMemoryException is caught CCommonAlgorithmManager::Run during NodeUnderTest test.\n"
        "The hosting application of this DLL is running out of memory.  Please restart application.\n"
        "The number of times CommonAgorithmManager::Run() has been called over the lifecyle of the DLL, m_RunCount:";
    return {
        {"application", [] { throw CApplicationException("GENERAL_GPIB_ERROR", "bus stuck", "", -1, ""); },
         "GENERAL_GPIB_ERROR", "bus stuck", false},
        {"phone library", [] { throw CTRUX_Exception("PHONE_NO_RESPONSE", "diag timeout", "", -1); },
         "PHONE_NO_RESPONSE", "TRUX Exception during NodeUnderTest test. Description: diag timeout", false},
        {"test executive", [] { throw new VOVIRE_Exception("tree corrupted"); }, "GENERAL_EXCEPTION",
         "TestExecutive-Reported Exception during NodeUnderTest test. ErrorString: tree corrupted", false},
        {"out of memory", [] { throw std::bad_alloc(); }, "GENERAL_EXCEPTION", memory, true},
        {"anything else", [] { throw 42; }, "GENERAL_EXCEPTION",
         "Unknown exception caught in CCommonAlgorithmManager::Run during NodeUnderTest test.", true},
    };
}

TEST_F(NodePhasesTest, OuterExceptionsAreRecordedAndSkipTheAlgorithmExit) {
    for (const OuterCase& k : OuterCases()) {
        SCOPED_TRACE(k.label);
        ResetScript();
        streams.Clear();
        Script().onInit = k.raise;
        TestOnlyNode node;
        ASSERT_TRUE(node.Init());
        EXPECT_FALSE(node.Run());
        EXPECT_EQ(Script().calls, (std::vector<std::string>{"PrepareRun", "init(list)"}));
        const auto recorded = RecordedExceptions(node);
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].GetName(), k.name);
        EXPECT_EQ(recorded[0].GetMessageText().substr(0, k.message.size()), k.message);
        // Reported (name and message) or, for memory and unknown failures,
        // the composed text alone on the error stream.
        EXPECT_NE(streams.Error().find(k.message), std::string::npos) << streams.Error();
        EXPECT_EQ(streams.Error().find(k.name + ":  ") != std::string::npos, !k.toErrorStreamOnly) << streams.Error();
        EXPECT_FALSE(node.Exit());
    }
}

TEST_F(NodePhasesTest, MemoryTextCarriesTheRunCountAndTheMemoryCounters) {
    Script().onInit = [] { throw std::bad_alloc(); };
    TestOnlyNode node;
    ASSERT_TRUE(node.Init());
    node.Run();
    const std::string text = RecordedExceptions(node).at(0).GetMessageText();
    EXPECT_TRUE(std::regex_search(text, std::regex("m_RunCount:[0-9]+\n"
                                                   "PROCESS_MEMORY_COUNTERS.PagefileUsage: [1-9][0-9]*bytes\n"
                                                   "PROCESS_MEMORY_COUNTERS.PeakPagefileUsage: [1-9][0-9]*bytes\n$")))
        << text;
    node.Exit();
}

TEST_F(NodePhasesTest, InitFailuresOfEveryKindFailAllThreePhases) {
    for (const OuterCase& k : OuterCases()) {
        SCOPED_TRACE(k.label);
        ResetScript();
        TestOnlyNode node;
        node.onBuild = k.raise;
        const int32_t runs = CCommonAlgorithmManager::GetRunCount();
        EXPECT_FALSE(node.Init());
        EXPECT_FALSE(node.Run());
        EXPECT_EQ(CCommonAlgorithmManager::GetRunCount(), runs);
        EXPECT_TRUE(Script().calls.empty());
        const auto recorded = RecordedExceptions(node);
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].GetName(), k.name);
        std::string expected = k.message;
        if (k.label == std::string("out of memory"))
            expected = "CMemoryException is caught CCommonAlgorithmManager::Init during NodeUnderTest test.\n";
        if (k.label == std::string("anything else"))
            expected = "Unknown exception caught in CCommonAlgorithmManager::Init during NodeUnderTest test.";
        EXPECT_EQ(recorded[0].GetMessageText().substr(0, expected.size()), expected);
        EXPECT_EQ(recorded[0].GetMessageText().find("m_RunCount"), std::string::npos);
        EXPECT_FALSE(node.Exit());
    }
}

TEST_F(NodePhasesTest, ExitFailureFailsTheVerdict) {
    TestOnlyNode node;
    ASSERT_TRUE(node.Init());
    ASSERT_TRUE(node.Run());
    PhasesRepo().SetInt("currentDomIndexValue", 6, 3);  // Exit destroys a logger that does not exist
    EXPECT_FALSE(node.Exit());
    PhasesRepo().RemoveValue("currentDomIndexValue");
    const auto recorded = RecordedExceptions(node);
    ASSERT_EQ(recorded.size(), 1u);
    CTestLoggerFactory::DestroyLogger("NodeUnderTest", 0);
}

TEST_F(NodePhasesTest, ExitHandlersKeepTheVerdictOnlyForOutOfMemory) {
    for (const OuterCase& k : OuterCases()) {
        SCOPED_TRACE(k.label);
        TestOnlyNode node;
        node.SetLastResult(true);
        const bool verdict = node.HandleExitFailure(k.raise);
        EXPECT_EQ(verdict, k.label == std::string("out of memory"));
        const auto recorded = RecordedExceptions(node);
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].GetName(), k.name);
        if (k.label == std::string("anything else")) {
            EXPECT_EQ(recorded[0].GetMessageText(),
                      "Unknown exception caught in CCommonAlgorithmManager::Exit during NodeUnderTest test.");
        }
    }
}

TEST_F(NodePhasesTest, NodeWithoutAlgorithmFailsInsteadOfCrashing) {
    TestOnlyNode node{TestOnlyNode::NoAlgorithm{}};
    ASSERT_TRUE(node.Init());
    EXPECT_FALSE(node.Run());
    const auto recorded = RecordedExceptions(node);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].GetName(), "GENERAL_EXCEPTION");
    EXPECT_NE(recorded[0].GetMessageText().find("has no algorithm"), std::string::npos);
    node.mode = TestOnlyNode::RunMode::DSC;
    EXPECT_FALSE(node.Run());
    node.mode = TestOnlyNode::RunMode::DSCL;
    EXPECT_FALSE(node.Run());
    EXPECT_EQ(RecordedExceptions(node).size(), 3u);
    node.Exit();
    TestOnlyNode nullShared{std::shared_ptr<IAlgorithm>()};
    ASSERT_TRUE(nullShared.Init());
    EXPECT_FALSE(nullShared.Run());
    nullShared.Exit();
}

TEST_F(NodePhasesTest, InitPublishesSettingsAndUsesTheLoggerOfTheDomIndex) {
    PhasesRepo().SetString("DataSetVersion", "2.1", 3);
    PhasesRepo().SetInt("currentDomIndexValue", 2, 3);
    TestOnlyNode node;
    EXPECT_EQ(PhasesRepo().GetString("ActiveTestID"), "NodeUnderTest");
    EXPECT_EQ(PhasesRepo().GetString("ActiveTestID_TreeNodeName"), "Unknown");
    node.SetParameters(0, 0, 0);
    ASSERT_TRUE(node.Init());
    EXPECT_EQ(PhasesRepo().GetInt("enable_dlf_logging"), 0);
    EXPECT_EQ(PhasesRepo().GetString("NodeUnderTestDataSetVersion"), "2.1");
    EXPECT_EQ(PhasesRepo().GetString("NodeUnderTestLoggerVersion"), "0.0");
    EXPECT_TRUE(PhasesRepo().HasKey("SingleNodeTestStartTimeTick"));
    EXPECT_NE(PhasesRepo().GetString("ActiveTestID_TreeNodeName"), "Unknown");
    EXPECT_TRUE(CTestLoggerFactory::HasLogger("NodeUnderTest", 2));
    EXPECT_FALSE(CTestLoggerFactory::HasLogger("NodeUnderTest", 0));
    EXPECT_TRUE(node.Run());
    EXPECT_TRUE(node.Exit());
    EXPECT_FALSE(CTestLoggerFactory::HasLogger("NodeUnderTest", 2));
    PhasesRepo().RemoveValue("currentDomIndexValue");

    // A logger version the factory does not know fails Init.
    PhasesRepo().SetString("LoggerVersion", "9.9", 3);
    TestOnlyNode refused;
    EXPECT_FALSE(refused.Init());
    EXPECT_FALSE(refused.Run());
    EXPECT_EQ(RecordedExceptions(refused).size(), 1u);
    refused.Exit();
    PhasesRepo().RemoveValue("LoggerVersion");
}

TEST_F(NodePhasesTest, ParallelOperationHasOneLoggerPerPhone) {
    PhasesRepo().SetSharedInt("cpinfo_numphones", 3);
    for (int i = 0; i < 3; ++i) PhasesRepo().SetSharedString("cpinfo_comport" + std::to_string(i), "COM" + std::to_string(i + 1));
    PhasesRepo().SetInt("boolParallelPhoneTest", 1, 3);
    TestOnlyNode node;
    node.onBuild = [&node] { node.BuildPerPhoneDataSets(); };
    node.collections = 0;
    ASSERT_TRUE(node.Init());
    EXPECT_TRUE(node.ParallelPhoneTest());
    EXPECT_EQ(node.LoggerCount(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(CTestLoggerFactory::HasLogger("NodeUnderTest", i));
    EXPECT_EQ(node.PerPhoneCollections().Collections().size(), 3u);
    EXPECT_TRUE(node.Run());
    EXPECT_TRUE(node.Exit());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(CTestLoggerFactory::HasLogger("NodeUnderTest", i));

    // Without any phone a parallel node cannot start.
    PhasesRepo().SetSharedInt("cpinfo_numphones", 0);
    TestOnlyNode none;
    EXPECT_FALSE(none.Init());
    const auto recorded = RecordedExceptions(none);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].GetMessageText(),
              "Could not retrieve UUT information from the Global Repository. Run Get_UUT_ID prior to running this "
              "test.");
    std::string file;
    int32_t line = 0;
    recorded[0].GetSourceLocation(file, line);
    EXPECT_EQ(file, "baseclassesandalgorithms\\commonalgorithmmanager");
    EXPECT_EQ(line, 204);
    none.Exit();
    PhasesRepo().RemoveValue("boolParallelPhoneTest");
}

TEST_F(NodePhasesTest, PerPhoneDataSetsCarryComportAndEnvironment) {
    PhasesRepo().SetSharedInt("cpinfo_numphones", 3);
    for (int i = 0; i < 3; ++i) PhasesRepo().SetSharedString("cpinfo_comport" + std::to_string(i), "COM" + std::to_string(i + 7));
    for (const char* key : {"TemperatureDesired", "VoltageSet", "AngleDesiredAxis1", "AngleDesiredAxis2",
                            "AngleDesiredAxis3"})
        PhasesRepo().RemoveValue(key);
    PhasesRepo().SetDouble("AngleDesiredAxis2", 45.0, 3);
    TestOnlyNode node;
    node.collections = 0;
    node.onBuild = [&node] { node.BuildPerPhoneDataSets(); };
    ASSERT_TRUE(node.Init());
    ASSERT_EQ(node.PerPhoneCollections().Collections().size(), 3u);
    ASSERT_EQ(node.Collections().Collections().size(), 1u);
    RefPtr<CDataSetCollection> all = node.Collections().Collections().front();
    ASSERT_EQ(all->Size(), 3);
    // Each phone's data set is the same object in both places.
    RefPtr<CDataSetCollection> second = *std::next(node.PerPhoneCollections().Collections().begin());
    EXPECT_EQ((*all)[1].get(), (*second)[0].get());
    std::string comport;
    (*all)[2]->GetResult(ParamKey("comport"), comport);
    EXPECT_EQ(comport, "COM9");
    double temperature = 0, angle = 0;
    (*all)[0]->GetParameter(ParamKey("TemperatureDesired"), temperature);
    (*all)[0]->GetParameter(ParamKey("AngleDesiredAxis2"), angle);
    EXPECT_EQ(temperature, 22.0);
    EXPECT_EQ(angle, 45.0);
    EXPECT_FALSE((*all)[0]->HasParameter(ParamKey("AngleDesiredAxis1")));
    EXPECT_FALSE((*all)[0]->HasParameter(ParamKey("VoltageSet")));
    node.Run();
    node.Exit();
    PhasesRepo().RemoveValue("AngleDesiredAxis2");

    PhasesRepo().SetSharedInt("cpinfo_numphones", 0);
    TestOnlyNode empty;
    empty.collections = 0;
    empty.onBuild = [&empty] { empty.BuildPerPhoneDataSets(); };
    ASSERT_TRUE(empty.Init());
    EXPECT_TRUE(empty.PerPhoneCollections().IsEmpty());
    ASSERT_EQ(empty.Collections().Collections().size(), 1u);
    EXPECT_TRUE(empty.Collections().Collections().front()->IsEmpty());
    empty.Run();
    empty.Exit();
}

TEST_F(NodePhasesTest, TextMarkerThroughRepositoryFormatting) {
    PhasesRepo().SetString("UUTID", "SN-0042", 3);
    struct Case {
        std::string marker, args;
        bool lookup;
        std::string expected;
    };
    for (const Case& k : {Case{"Run %s", "UUTID", false, "Run UUTID"}, Case{"Run %s", "UUTID", true, "Run SN-0042"},
                          Case{"100%% of %s", "UUTID", true, "100% of SN-0042"}, Case{"", "", true, ""}}) {
        TestOnlyNode node;
        node.collections = 1;
        node.dataSets = 1;
        node.SetTextMarker(k.marker, k.args, k.lookup);
        ASSERT_TRUE(node.Init());
        EXPECT_TRUE(node.Run());
        EXPECT_EQ(node.FormattedTextMarker(), k.expected);
        RefPtr<IDataSet> ds = DataSet(node, 0, 0);
        if (k.expected.empty()) {
            EXPECT_FALSE(ds->HasParameter(ParamKey("Text_Marker")));
        } else {
            std::string text;
            ds->GetParameter(ParamKey("Text_Marker"), text);
            EXPECT_EQ(text, k.expected);
        }
        node.Exit();
    }
    // A printf-style attack on the marker is only text: an unknown specifier
    // fails the data set through the system's own exception.
    TestOnlyNode node;
    node.SetTextMarker("%n%n", "UUTID,UUTID", true);
    ASSERT_TRUE(node.Init());
    EXPECT_FALSE(node.Run());
    EXPECT_EQ(DataSet(node, 0, 0)->Exceptions().at(0).GetMessageText(), "Invalid format specifier");
    node.Exit();
}

TEST_F(NodePhasesTest, CallbackRegisteredByTheNodeReRunsItsDataSet) {
    TestOnlyNode node;
    node.collections = 1;
    node.dataSets = 1;
    node.withCallbackSettings = 1;
    node.SetCallback(1, 6, 3, 0);
    ASSERT_TRUE(node.Init());
    RefPtr<IDataSet> ds = DataSet(node, 0, 0);
    int32_t event = 0;
    ds->GetParameter(CallbackKeys::kCallbackEvent, event);
    EXPECT_EQ(event, 6);
    EXPECT_EQ(ds->GetParameterText(CallbackKeys::kCallbackEvent), "PowerDown");
    ASSERT_TRUE(node.Run());
    node.Exit();
    ResetScript();
    GetCallBackManager()->BroadcastNotify(6);
    EXPECT_EQ(Script().calls, (std::vector<std::string>{"run c0d0"}));

    // Event -1 from a later node of the class forgets it.
    TestOnlyNode forget;
    forget.collections = 1;
    forget.dataSets = 1;
    forget.withCallbackSettings = 1;
    forget.SetCallback(1, -1, 3, 0);
    ASSERT_TRUE(forget.Init());
    ASSERT_TRUE(forget.Run());
    forget.Exit();
    ResetScript();
    GetCallBackManager()->BroadcastNotify(6);
    EXPECT_TRUE(Script().calls.empty());
}

TEST_F(NodePhasesTest, SharedAlgorithmOutlivesTheNodesThroughTheirProxies) {
    IAlgorithm* shared = GetSharedAlgorithm<ScriptedAlgorithm>();
    {
        TestOnlyNode a;
        auto* proxy = dynamic_cast<CCommonAlgorithmManagerProxy*>(a.Algorithm().get());
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->GetWrappedAlgorithm(), shared);
        EXPECT_EQ(a.Algorithm().use_count(), 2);  // the node's and this copy
    }
    TestOnlyNode b;
    EXPECT_EQ(dynamic_cast<CCommonAlgorithmManagerProxy*>(b.Algorithm().get())->GetWrappedAlgorithm(), shared);
    ASSERT_TRUE(b.Init());
    EXPECT_TRUE(b.Run());
    b.Exit();

    auto own = std::make_shared<ScriptedAlgorithm>();
    TestOnlyNode c(own);
    EXPECT_EQ(c.Algorithm().get(), own.get());
}

}  // namespace
