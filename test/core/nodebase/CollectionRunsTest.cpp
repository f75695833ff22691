// The collection-based runs: Run_DSC hands the algorithm one collection at a
// time, Run_DSCL the whole list once; failures keep the post-run steps and
// the algorithm's exit, and Run_DSCL tags exceptions with the node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NodeTestSupport.h"
#include "TestOnlyNode.h"
#include "base/CApplicationException.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "repository/IGlobalRepository.h"

namespace {

using namespace nodebase_test;

class CollectionRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScript();
        OpenResultLog();
        TakeProfilerContexts();
        GetGlobalRepository()->RemoveValue("boolParallelPhoneTest");
        GetGlobalRepository()->RemoveValue("currentDomIndexValue");
    }
    StreamCapture streams;
};

TEST_F(CollectionRunsTest, RunDscRunsEachCollectionOnce) {
    TestOnlyNode node;
    node.mode = TestOnlyNode::RunMode::DSC;
    ASSERT_TRUE(node.Init());
    const int32_t runs = CCommonAlgorithmManager::GetRunCount();
    EXPECT_TRUE(node.Run());
    EXPECT_EQ(CCommonAlgorithmManager::GetRunCount(), runs);
    EXPECT_EQ(Script().calls,
              (std::vector<std::string>{"PrepareRun", "init(list)", "init c0d0", "prerun c0d0",
                                        "run(collection Collection 0)", "postrun c0d0", "postrun c0d1",
                                        "prerun c1d0", "run(collection Collection 1)", "postrun c1d0", "postrun c1d1",
                                        "exit(list)", "exit c0d0"}));
    EXPECT_EQ(TakeProfilerContexts(), (std::vector<std::string>{"init", "run", "run", "exit"}));
    const std::string log = ResultLogText();
    EXPECT_NE(log.find("c1d1"), std::string::npos) << log;
    EXPECT_TRUE(node.Exit());
}

TEST_F(CollectionRunsTest, RunDscRecordsAFailureOfAnEmptyCollectionInANewDataSet) {
    Script().onRunCollection = [](RefPtr<CDataSetCollection>) {
        throw CApplicationException("GENERAL_NO_EQUIP_PRESENT", "no tester", "", -1, "");
    };
    TestOnlyNode node;
    node.mode = TestOnlyNode::RunMode::DSC;
    node.dataSets = 0;
    ASSERT_TRUE(node.Init());
    EXPECT_FALSE(node.Run());
    EXPECT_EQ(Script().calls, (std::vector<std::string>{"PrepareRun", "init(list)", "run(collection Collection 0)",
                                                        "postrun ?", "exit(list)", "exit ?"}));
    RefPtr<CDataSetCollection> first = node.Collections().Collections().front();
    ASSERT_EQ(first->Size(), 1);
    ASSERT_EQ((*first)[0]->Exceptions().size(), 1u);
    EXPECT_EQ((*first)[0]->Exceptions()[0].GetName(), "GENERAL_NO_EQUIP_PRESENT");
    EXPECT_TRUE(node.Collections().Collections().back()->IsEmpty());  // the walk stopped
    EXPECT_NE(streams.Error().find("no tester"), std::string::npos);
    node.Exit();
}

TEST_F(CollectionRunsTest, RunDsclRunsTheListOnceAndEndsTheTest) {
    TestOnlyNode node;
    node.mode = TestOnlyNode::RunMode::DSCL;
    ASSERT_TRUE(node.Init());
    EXPECT_TRUE(node.Run());
    EXPECT_EQ(Script().calls,
              (std::vector<std::string>{"PrepareRun", "init(list)", "init c0d0", "prerun c0d0", "run(list)",
                                        "postrun c0d0", "postrun c0d1", "postrun c1d0", "postrun c1d1",
                                        "exit(list)", "exit c0d0"}));
    EXPECT_TRUE(node.Collections().Collections().front()->operator[](0)->HasRunTime());
    const std::string log = ResultLogText();
    EXPECT_LT(log.find("Collection 0"), log.find("Collection 1")) << log;
    EXPECT_NE(log.find("<Test I=\"4711\">"), std::string::npos) << log;
    EXPECT_TRUE(node.Exit());
}

TEST_F(CollectionRunsTest, RunDsclTagsExceptionsWithTheNode) {
    struct Case {
        std::string name;
        std::string context;
        std::string expected;
    };
    for (const Case& k : {Case{"GENERAL_NV_WRITE_ERROR", "", "Test:NodeUnderTest;Node:Node Under Test;"},
                          Case{"GENERAL_NV_WRITE_ERROR", "band 1", "Test:NodeUnderTest;Node:Node Under Test;band 1"},
                          Case{"GENERAL_EXCEPTION", "", ""}}) {
        ResetScript();
        Script().onRunList = [k](CDataSetCollectionList&) {
            throw CApplicationException(k.name, "write refused", "", -1, k.context);
        };
        TestOnlyNode node;
        node.mode = TestOnlyNode::RunMode::DSCL;
        ASSERT_TRUE(node.Init());
        EXPECT_FALSE(node.Run());
        RefPtr<IDataSet> first = (*node.Collections().Collections().front())[0];
        ASSERT_EQ(first->Exceptions().size(), 1u);
        EXPECT_EQ(first->Exceptions()[0].GetContext(), k.expected);
        EXPECT_TRUE(first->HasRunTime());
        // The post-run steps and the algorithm's exit still ran.
        EXPECT_EQ(Script().calls.back(), "exit c0d0");
        node.Exit();
    }
}

TEST_F(CollectionRunsTest, RunDsclFailureWithoutInputAddsACollection) {
    Script().onRunList = [](CDataSetCollectionList&) {
        throw CApplicationException("GENERAL_EXCEPTION", "nothing to do", "", -1, "");
    };
    TestOnlyNode node;
    node.mode = TestOnlyNode::RunMode::DSCL;
    node.collections = 0;
    ASSERT_TRUE(node.Init());
    EXPECT_FALSE(node.Run());
    ASSERT_EQ(node.Collections().Collections().size(), 1u);
    RefPtr<CDataSetCollection> added = node.Collections().Collections().front();
    ASSERT_EQ(added->Size(), 1);
    ASSERT_EQ((*added)[0]->Exceptions().size(), 1u);
    EXPECT_EQ((*added)[0]->Exceptions()[0].GetMessageText(), "nothing to do");
    node.Exit();
}

TEST_F(CollectionRunsTest, RunDsclStopRequestAndCalibrationDataFailure) {
    Script().onRunList = [](CDataSetCollectionList&) {
        throw CApplicationException("GENERAL_STOPPED_BY_USER", "Test stopped by user", "", -1, "");
    };
    TestOnlyNode node;
    node.mode = TestOnlyNode::RunMode::DSCL;
    ASSERT_TRUE(node.Init());
    EXPECT_FALSE(node.Run());
    RefPtr<CDataSetCollection> first = node.Collections().Collections().front();
    ASSERT_EQ(first->GetTextPairs().size(), 1u);
    EXPECT_EQ(first->GetTextPairs().front().second, "Test stopped by user");
    EXPECT_EQ((*first)[0]->Exceptions().at(0).GetContext(), "Test:NodeUnderTest;Node:Node Under Test;");
    EXPECT_FALSE((*first)[0]->HasRunTime());
    node.Exit();

    ResetScript();
    Script().onRunList = [](CDataSetCollectionList&) {
        throw new TRUX_CalDataManager_Exception("cal data missing");
    };
    TestOnlyNode calData;
    calData.mode = TestOnlyNode::RunMode::DSCL;
    ASSERT_TRUE(calData.Init());
    EXPECT_FALSE(calData.Run());
    RefPtr<CDataSetCollection> exception = calData.Collections().Collections().back();
    ASSERT_EQ(exception->GetName(), "Exception");
    const CApplicationException& e = (*exception)[0]->Exceptions().at(0);
    EXPECT_EQ(e.GetName(), "TRUX CalDatamanager Exception");
    EXPECT_EQ(e.GetMessageText(), "Node Under Test: cal data missing");
    EXPECT_EQ(Script().calls.back(), "run(list)");  // the outer handler skips exit
    calData.Exit();
}

}  // namespace
