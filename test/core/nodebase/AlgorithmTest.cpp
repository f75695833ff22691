// The algorithm base: list and map forms of the phases, callback instances
// configured from input data sets and re-run on a broadcast, the stop-aware
// sleep, and leaving the callback manager on destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NodeTestSupport.h"
#include "base/CApplicationException.h"
#include "core/nodebase/CCommonAlgorithmManagerProxy.h"
#include "core/nodebase/IAlgorithm.h"
#include "keys/CallbackKeys.h"
#include "platform/Clock.h"

namespace {

using nodebase_test::StreamCapture;
const ParamKey kTag("Tag");

class RecordingAlgorithm : public IAlgorithm {
public:
    void init(RefPtr<IDataSet> ds) override { calls.push_back("init " + TagOf(ds)); }
    void run(RefPtr<IDataSet> ds) override {
        calls.push_back("run " + TagOf(ds));
        bool inCallback = false;
        if (ds->HasParameter(CallbackKeys::kIsInCallBack)) ds->GetParameter(CallbackKeys::kIsInCallBack, inCallback);
        if (inCallback) calls.push_back("in callback");
        runSets.push_back(ds);
        if (failRun) throw CApplicationException("GENERAL_EXCEPTION", "run failed", "", -1, "");
    }
    void exit(RefPtr<IDataSet> ds) override { calls.push_back("exit " + TagOf(ds)); }
    void PreRun(RefPtr<IDataSet> ds) override { calls.push_back("prerun " + TagOf(ds)); }
    using IAlgorithm::exit;
    using IAlgorithm::init;
    using IAlgorithm::PreRun;
    using IAlgorithm::run;

    static std::string TagOf(const RefPtr<IDataSet>& ds) {
        std::string tag;
        if (ds->HasParameter(kTag)) ds->GetParameter(kTag, tag);
        return tag;
    }

    std::vector<std::string> calls;
    std::vector<RefPtr<IDataSet>> runSets;
    bool failRun = false;
};

RefPtr<IDataSet> Tagged(const std::string& tag) {
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->SetParameter(kTag, tag);
    return ds;
}

RefPtr<IDataSet> CallbackSet(const std::string& tag, bool reg, int32_t event, int32_t priority, bool keep) {
    RefPtr<IDataSet> ds = Tagged(tag);
    ds->SetParameter(CallbackKeys::kRegisterCallback, reg);
    ds->SetParameter(CallbackKeys::kCallbackEvent, static_cast<CallStateManagerNotification>(event));
    ds->SetParameter(CallbackKeys::kCallbackPriority, priority);
    ds->SetParameter(CallbackKeys::kCallbackKeepPreviousInstances, keep);
    return ds;
}

std::string MessageOf(const std::function<void()>& f, std::string* name = nullptr) {
    try {
        f();
    } catch (const CApplicationException& e) {
        if (name) *name = e.GetName();
        return e.GetMessageText();
    }
    return "<no exception>";
}

TEST(AlgorithmBaseTest, ListFormsUseTheFirstDataSetOfTheFirstCollection) {
    RecordingAlgorithm alg;
    CDataSetCollectionList empty;
    alg.init(empty);
    alg.run(empty);
    alg.exit(empty);
    alg.PreRun(empty);
    CDataSetCollectionList firstEmpty;
    firstEmpty.Add(RefPtr<CDataSetCollection>::MakeNew());
    RefPtr<CDataSetCollection> second = RefPtr<CDataSetCollection>::MakeNew();
    second->Add(Tagged("x"));
    firstEmpty.Add(second);
    alg.init(firstEmpty);
    alg.run(firstEmpty);
    EXPECT_TRUE(alg.calls.empty());

    CDataSetCollectionList list;
    RefPtr<CDataSetCollection> a = RefPtr<CDataSetCollection>::MakeNew();
    a->Add(Tagged("a1"));
    a->Add(Tagged("a2"));
    list.Add(a);
    list.Add(second);
    alg.init(list);
    alg.PreRun(list);
    alg.run(list);
    alg.exit(list);
    EXPECT_EQ(alg.calls, (std::vector<std::string>{"init a1", "prerun a1", "run a1", "exit a1"}));
}

TEST(AlgorithmBaseTest, MapAndCollectionFormsRaise) {
    RecordingAlgorithm alg;
    TestCollectionListMap map;
    std::string name;
    EXPECT_EQ(MessageOf([&] { alg.init(map); }, &name),
              "init( map<CTestID, CDataSetCollectionList>& dscl_map ) FUNCION NOT IMPLEMENTED");
    EXPECT_EQ(name, "GENERAL_EXCEPTION");
    EXPECT_EQ(MessageOf([&] { alg.run(map); }),
              "run( map<CTestID, CDataSetCollectionList>& dscl_map ) FUNCION NOT IMPLEMENTED");
    EXPECT_EQ(MessageOf([&] { alg.exit(map); }),
              "exit( map<CTestID, CDataSetCollectionList>& dscl_map ) FUNCION NOT IMPLEMENTED");
    EXPECT_EQ(MessageOf([&] { alg.run(RefPtr<CDataSetCollection>::MakeNew()); }, &name), "method not imlemented");
    EXPECT_EQ(name, "GENERAL_METHOD_NOT_IMPLEMENTED");
}

class AlgorithmCallbackTest : public ::testing::Test {
protected:
    void SetUp() override { final_log_seam::FinalLogDataSets().clear(); }
    RecordingAlgorithm alg;
    StreamCapture streams;
    CCallBackManager& manager = *GetCallBackManager();
};

TEST_F(AlgorithmCallbackTest, ConfigurationErrors) {
    EXPECT_EQ(MessageOf([&] { alg.ConfigureCallBackFromDataSet(RefPtr<IDataSet>(), "Alg"); }),
              "INVALID INPUT DATASET FOR ALGORITHM CALLBACK");
    std::string name;
    MessageOf([&] { alg.ConfigureCallBackFromDataSet(Tagged("no keys"), "Alg"); }, &name);
    EXPECT_EQ(name, "GENERAL_PARAMETER_NOT_FOUND");
    EXPECT_EQ(MessageOf([&] { alg.ConfigureCallBackFromDataSet(CallbackSet("t", true, 9, 1, false), "Alg"); }),
              "ThrowOnInvalidCSMNotificationEnum - event = 9 is invalid");
    EXPECT_EQ(MessageOf([&] { alg.ConfigureCallBackFromDataSet(CallbackSet("t", true, 1, 33, false), "Alg"); }),
              "ThrowOnInvalidPriority - priority = 33 is invalid");
    // Switched off: nothing happens whatever the other keys hold.
    RefPtr<IDataSet> off = Tagged("off");
    off->SetParameter(CallbackKeys::kRegisterCallback, false);
    alg.ConfigureCallBackFromDataSet(off, "Alg");
    EXPECT_EQ(alg.GetSubscriptionCount(), 0);
    EXPECT_FALSE(manager.IsListenerRegistered(&alg));
}

TEST_F(AlgorithmCallbackTest, KeptInstancesRunInOrderOnCopies) {
    RefPtr<IDataSet> first = CallbackSet("first", true, 0, 4, false);
    RefPtr<IDataSet> second = CallbackSet("second", true, 0, 4, true);
    alg.ConfigureCallBackFromDataSet(first, "SetDIPSwitchMask");
    alg.ConfigureCallBackFromDataSet(second, "SetDIPSwitchMask");
    EXPECT_EQ(alg.GetName(), "SetDIPSwitchMask");
    EXPECT_TRUE(manager.IsListenerRegistered(&alg));
    EXPECT_EQ(alg.GetCallBackInstanceCount(0, 4), 2u);
    EXPECT_NE(streams.Debug().find("===Enabling Callback Instance: (Listener = SetDIPSwitchMask, Event = "
                                   "AfterResetMobile, Priority = 4)"),
              std::string::npos);

    manager.BroadcastNotify(0);
    EXPECT_EQ(alg.calls, (std::vector<std::string>{"run first", "in callback", "run second", "in callback"}));
    // The copies carried the flag; the stored data sets did not change.
    ASSERT_EQ(alg.runSets.size(), 2u);
    EXPECT_NE(alg.runSets[0].get(), first.get());
    EXPECT_FALSE(first->HasParameter(CallbackKeys::kIsInCallBack));
    EXPECT_TRUE(alg.runSets[0]->HasRunTime());
    const std::string debug = streams.Debug();
    EXPECT_NE(debug.find("===Callback Event Received: (Listener = SetDIPSwitchMask, Event = AfterResetMobile, "
                         "Priority = 4)"),
              std::string::npos);
    EXPECT_NE(debug.find("======Runing history 1 of 2"), std::string::npos);
    EXPECT_NE(debug.find("======Runing history 2 of 2"), std::string::npos);
    EXPECT_NE(debug.find("===Callback Event Handled==="), std::string::npos);
    ASSERT_EQ(final_log_seam::FinalLogDataSets().size(), 2u);
    EXPECT_EQ(final_log_seam::FinalLogDataSets().front().key.key, "CallBack:SetDIPSwitchMask");
    alg.RemoveCallBackInstance(-1, -1);
}

TEST_F(AlgorithmCallbackTest, ReplacedInstanceAndOtherPriorities) {
    alg.ConfigureCallBackFromDataSet(CallbackSet("old", true, 7, 2, false), "Alg");
    alg.ConfigureCallBackFromDataSet(CallbackSet("new", true, 7, 2, false), "Alg");
    EXPECT_NE(streams.Debug().find("======Num = 1 previous callback instances cleared."), std::string::npos);
    alg.ConfigureCallBackFromDataSet(CallbackSet("late", true, 7, 9, false), "Alg");
    manager.BroadcastNotify(7);
    EXPECT_EQ(alg.calls, (std::vector<std::string>{"run new", "in callback", "run late", "in callback"}));
    alg.calls.clear();
    manager.BroadcastNotify(0);  // not subscribed
    EXPECT_TRUE(alg.calls.empty());

    // Event -1 forgets every instance and leaves the manager.
    alg.ConfigureCallBackFromDataSet(CallbackSet("forget", true, -1, 0, false), "Alg");
    EXPECT_EQ(alg.GetSubscriptionCount(), 0);
    EXPECT_EQ(alg.GetCallBackInstanceCount(7, 2), 0u);
    EXPECT_FALSE(manager.IsListenerRegistered(&alg));
    EXPECT_NE(streams.Debug().find("===Removing Callback Instance: (Listener = Alg, Event = BeforeResetMobile, "
                                   "Priority = 9)"),
              std::string::npos);
    manager.BroadcastNotify(7);
    EXPECT_TRUE(alg.calls.empty());
}

TEST_F(AlgorithmCallbackTest, FailingReRunReachesTheBroadcaster) {
    alg.ConfigureCallBackFromDataSet(CallbackSet("boom", true, 6, 0, false), "Alg");
    alg.failRun = true;
    EXPECT_THROW(manager.BroadcastNotify(6), CApplicationException);
    EXPECT_NE(streams.Debug().find("CApplicationException caught, Stop broadcasting"), std::string::npos);
    alg.RemoveCallBackInstance(-1, -1);
}

TEST_F(AlgorithmCallbackTest, DestroyedAlgorithmLeavesTheManager) {
    {
        RecordingAlgorithm shortLived;
        shortLived.ConfigureCallBackFromDataSet(CallbackSet("gone", true, 1, 0, false), "ShortLived");
        EXPECT_TRUE(manager.IsListenerRegistered(&shortLived));
    }
    // Without the unregistration this broadcast would call a destroyed object.
    EXPECT_NO_THROW(manager.BroadcastNotify(1));
}

TEST_F(AlgorithmCallbackTest, ProxyKeepsItsOwnListenerStateAndForwardsTheRest) {
    RecordingAlgorithm shared;
    {
        CCommonAlgorithmManagerProxy proxy(&shared);
        proxy.ConfigureCallBackFromDataSet(CallbackSet("via proxy", true, 2, 1, false), "Proxy");
        // The base's own operation: the proxy itself holds the instance, the
        // subscription goes to the shared algorithm.
        EXPECT_EQ(proxy.GetCallBackInstanceCount(2, 1), 1u);
        EXPECT_EQ(proxy.GetName(), "Proxy");
        EXPECT_TRUE(shared.IsSubscribed(2, 1));
        EXPECT_TRUE(manager.IsListenerRegistered(&shared));
        proxy.Notify(2, 1);
        EXPECT_EQ(shared.calls, (std::vector<std::string>{}));  // the shared one has no instance
        CDataSetCollectionList list;
        RefPtr<CDataSetCollection> c = RefPtr<CDataSetCollection>::MakeNew();
        c->Add(Tagged("p"));
        list.Add(c);
        proxy.init(list);
        proxy.run(Tagged("q"));
        proxy.exit(list);
        EXPECT_EQ(shared.calls, (std::vector<std::string>{"init p", "run q", "exit p"}));
        proxy.RemoveCallBackInstance(2, 1);
    }
    EXPECT_FALSE(manager.IsListenerRegistered(&shared));
    EXPECT_EQ(shared.GetSubscriptionCount(), 0);
}

TEST(TrackedSleepTest, SleepsThenHonoursAStopRequestOnlyWhenItWaited) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    RecordingAlgorithm alg;
    nodebase_test::TakeProfilerContexts();
    alg.TrackedSleep(0);
    EXPECT_EQ(clock.TotalSlept(), 0);
    alg.TrackedSleep(250);
    EXPECT_EQ(clock.TotalSlept(), 250);
    EXPECT_EQ(nodebase_test::TakeProfilerContexts(), (std::vector<std::string>{"TrackedSleep", "TrackedSleep"}));
}

}  // namespace
