// The callback manager: event and priority checks, subscriptions, broadcast
// order, what a failing listener does to a broadcast, the snapshot and
// re-entry guards, and the permanent shutdown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "NodeTestSupport.h"
#include "base/CApplicationException.h"
#include "core/nodebase/CCallBackManager.h"
#include "logging/streams/MessageCallback.h"
#include "phonelib/common/CTRUX_Exception.h"

namespace {

using nodebase_test::StreamCapture;

std::vector<std::string> g_order;

class Listener : public ICallBackListener {
public:
    Listener(const std::string& name, int32_t event, int32_t priority) : ICallBackListener(name, event, priority) {}
    explicit Listener(const std::string& name) { SetName(name); }
    ~Listener() override { Unregister(); }
    void Notify(int32_t event, int32_t priority) override {
        g_order.push_back(GetName() + ":" + std::to_string(event) + "@" + std::to_string(priority));
        if (action) action(*this);
    }
    std::function<void(Listener&)> action;
};

class CallBackManagerTest : public ::testing::Test {
protected:
    void SetUp() override { g_order.clear(); }
    CCallBackManager& manager = *GetCallBackManager();
    StreamCapture streams;
};

std::string CallBackMessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        return e.GetMessageText();
    }
    return "<no exception>";
}

TEST(CallBackEventTest, NamesAndChecks) {
    EXPECT_EQ(GetCallBackEventName(0), "AfterResetMobile");
    EXPECT_EQ(GetCallBackEventName(5), "RFSwitchPathUpdate");
    EXPECT_EQ(GetCallBackEventName(7), "BeforeResetMobile");
    EXPECT_EQ(GetCallBackEventName(8), "UnknownEvent");
    EXPECT_EQ(GetCallBackEventName(-1), "AllEvents");
    EXPECT_EQ(GetCallBackEventName(42), "UnknownEvent");

    EXPECT_NO_THROW(ThrowOnInvalidCSMNotificationEnum(8));
    EXPECT_EQ(CallBackMessageOf([] { ThrowOnInvalidCSMNotificationEnum(9); }),
              "ThrowOnInvalidCSMNotificationEnum - event = 9 is invalid");
    EXPECT_EQ(CallBackMessageOf([] { ThrowOnInvalidCSMNotificationEnum(-1); }),
              "ThrowOnInvalidCSMNotificationEnum - event = -1 is invalid");
    EXPECT_NO_THROW(ThrowOnInvalidPriority(0));
    EXPECT_NO_THROW(ThrowOnInvalidPriority(32));
    EXPECT_EQ(CallBackMessageOf([] { ThrowOnInvalidPriority(33); }), "ThrowOnInvalidPriority - priority = 33 is invalid");
}

TEST(CallBackListenerTest, SubscriptionExpansion) {
    Listener l("L");
    EXPECT_EQ(l.GetName(), "L");
    l.Subscribe(-1, 3);
    EXPECT_EQ(l.GetSubscriptionCount(), 9);
    for (int e = 0; e <= 8; ++e) {
        EXPECT_TRUE(l.IsSubscribed(e, 3));
        EXPECT_FALSE(l.IsSubscribed(e, 4));
    }
    EXPECT_EQ(CallBackMessageOf([&] { l.Subscribe(2, -1); }), "ThrowOnInvalidPriority - priority = -1 is invalid");
    EXPECT_EQ(CallBackMessageOf([&] { l.IsSubscribed(-1, 3); }), "ThrowOnInvalidCSMNotificationEnum - event = -1 is invalid");
    l.Subscribe(2, 3);  // already there
    EXPECT_EQ(l.GetSubscriptionCount(), 9);
    l.Unsubscribe(2, -1);
    EXPECT_EQ(l.GetSubscriptionCount(), 8);
    l.Unsubscribe(-1, -1);
    EXPECT_EQ(l.GetSubscriptionCount(), 0);

    class Unnamed : public ICallBackListener {
        void Notify(int32_t, int32_t) override {}
    } unnamed;
    EXPECT_EQ(unnamed.GetName(), "Unknown");
}

TEST_F(CallBackManagerTest, RefusedSubscriptionInConstructorIsReported) {
    Listener l("Bad", 3, 40);
    EXPECT_EQ(l.GetSubscriptionCount(), 0);
    EXPECT_NE(streams.Error().find("ThrowOnInvalidPriority - priority = 40 is invalid"), std::string::npos)
        << streams.Error();
}

TEST_F(CallBackManagerTest, PriorityThenRegistrationOrder) {
    Listener a("A", 0, 5), b("B", 0, 2), c("C", 0, 5), other("Other", 1, 0);
    Listener multi("Multi");
    multi.Subscribe(0, 7);
    multi.Subscribe(0, 1);
    for (Listener* l : {&a, &b, &c, &other, &multi}) l->Register();
    a.Register();  // registering again keeps its place
    manager.BroadcastNotify(0);
    EXPECT_EQ(g_order, (std::vector<std::string>{"Multi:0@1", "B:0@2", "A:0@5", "C:0@5", "Multi:0@7"}));
    const std::string debug = streams.Debug();
    EXPECT_NE(debug.find("==Broadcasting Callback Event: (AfterResetMobile)\n"), std::string::npos) << debug;
    EXPECT_NE(debug.find("==Done Broadcasting Callback Event: (AfterResetMobile)\n"), std::string::npos) << debug;

    streams.Clear();
    manager.BroadcastNotify(8);
    EXPECT_NE(streams.Debug().find("==Broadcasting Callback Event: (UnknownEvent)"), std::string::npos);
    EXPECT_EQ(CallBackMessageOf([&] { manager.BroadcastNotify(-1); }),
              "ThrowOnInvalidCSMNotificationEnum - event = -1 is invalid");
    EXPECT_EQ(CallBackMessageOf([&] { manager.BroadcastNotify(9); }),
              "ThrowOnInvalidCSMNotificationEnum - event = 9 is invalid");
}

TEST_F(CallBackManagerTest, RegistrationErrorsAndRemoval) {
    EXPECT_EQ(CallBackMessageOf([&] { manager.ConfigureCallBacks(static_cast<ICallBackListener*>(nullptr)); }),
              "CCallBackManager::ConfigureCallBacks - BAD LISTENER.");
    EXPECT_EQ(CallBackMessageOf([&] { manager.ConfigureCallBacks(static_cast<CCallBackManager::ShutdownFunction>(nullptr)); }),
              "CCallBackManager::ConfigureCallBacks - BAD STATIC CALLBACK FUNCTION FOR SUITE SHUTDOWN EVENT.");
    EXPECT_EQ(CallBackMessageOf([&] { manager.ConfigureCallBacks(nullptr, "F", 0, 1); }),
              "CCallBackManager::ConfigureCallBacks - BAD STATIC CALLBACK FUNCTION.");
    EXPECT_EQ(CallBackMessageOf([&] { manager.ConfigureCallBacks(nullptr, "F", 0, 33); }),
              "ThrowOnInvalidPriority - priority = 33 is invalid");

    Listener a("A", 6, 0);
    a.Register();
    EXPECT_TRUE(manager.IsListenerRegistered(&a));
    a.Unregister();
    EXPECT_FALSE(manager.IsListenerRegistered(&a));
    manager.BroadcastNotify(6);
    EXPECT_TRUE(g_order.empty());
}

int g_staticCalls = 0;
int g_lastStaticEvent = -1;
void StaticHandler(int32_t event) {
    ++g_staticCalls;
    g_lastStaticEvent = event;
    g_order.push_back("static:" + std::to_string(event));
}

TEST_F(CallBackManagerTest, PlainFunctionFirstRegistrationStands) {
    manager.ConfigureCallBacks(&StaticHandler, "Static", 3, 4);
    manager.ConfigureCallBacks(&StaticHandler, "Static again", 7, 0);
    manager.BroadcastNotify(7);
    EXPECT_EQ(g_staticCalls, 0);
    manager.BroadcastNotify(3);
    EXPECT_EQ(g_staticCalls, 1);
    EXPECT_EQ(g_lastStaticEvent, 3);
}

TEST_F(CallBackManagerTest, FailingListenerStopsTheBroadcast) {
    struct Case {
        std::function<void()> raise;
        std::string dumpLine;
        std::string name;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[] { throw CApplicationException("GENERAL_NV_READ_ERROR", "nv failed", "", -1, ""); },
         "CApplicationException caught, Stop broadcasting to the rest of listeners", "GENERAL_NV_READ_ERROR",
         "nv failed"},
        {[] { throw CTRUX_Exception("PHONE_TIMEOUT", "no answer", "", -1); },
         "TRUX exception caught, Stop broadcasting to the rest of listeners", "PHONE_TIMEOUT", "no answer"},
        {[] { throw 17; }, "Unknown Exception exception caught, Stop broadcasting to the rest of listeners",
         "GENERAL_EXCEPTION", "UNKNOWN EXCEPTION CAUGHT BY ..."},
    };
    for (const Case& c : cases) {
        g_order.clear();
        streams.Clear();
        Listener first("First", 2, 1), failing("Failing", 2, 3), later("Later", 2, 9);
        failing.action = [&](Listener&) { c.raise(); };
        for (Listener* l : {&first, &failing, &later}) l->Register();
        try {
            manager.BroadcastNotify(2);
            ADD_FAILURE() << "no exception for " << c.name;
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetName(), c.name);
            EXPECT_EQ(e.GetMessageText(), c.message);
        }
        EXPECT_EQ(g_order, (std::vector<std::string>{"First:2@1", "Failing:2@3"}));
        const std::string debug = streams.Debug();
        EXPECT_NE(debug.find("Function = CCallBackManager::BroadcastNotify\n   Event = AfterRecoverCallDrop\n"
                             "   Listener = Failing\n   Priority = 3\n" +
                             c.dumpLine + "\n"),
                  std::string::npos)
            << debug;
        EXPECT_EQ(debug.find("==Done Broadcasting"), std::string::npos);
        EXPECT_NE(streams.Error().find(c.message), std::string::npos) << streams.Error();
    }
}

TEST_F(CallBackManagerTest, ListenerRemovedDuringBroadcastIsNotNotified) {
    Listener first("First", 0, 0);
    auto* victim = new Listener("Victim", 0, 1);
    first.action = [&](Listener&) {
        delete victim;  // leaves the manager in its destructor
        victim = nullptr;
    };
    first.Register();
    victim->Register();
    Listener joiner("Joiner", 0, 2);
    first.action = [&, old = first.action](Listener& self) {
        old(self);
        joiner.Register();  // joins after the broadcast began
    };
    manager.BroadcastNotify(0);
    EXPECT_EQ(g_order, (std::vector<std::string>{"First:0@0"}));
    g_order.clear();
    first.action = nullptr;
    manager.BroadcastNotify(0);
    EXPECT_EQ(g_order, (std::vector<std::string>{"First:0@0", "Joiner:0@2"}));
}

TEST_F(CallBackManagerTest, NestedBroadcastOfTheSameEventIsDropped) {
    Listener resetter("Resetter", 0, 0), power("Power", 6, 0);
    int depth = 0;
    resetter.action = [&](Listener&) {
        ++depth;
        ASSERT_LT(depth, 3);
        manager.BroadcastNotify(0);  // would recurse without end
        manager.BroadcastNotify(6);  // another event still goes out
        --depth;
    };
    resetter.Register();
    power.Register();
    manager.BroadcastNotify(0);
    EXPECT_EQ(g_order, (std::vector<std::string>{"Resetter:0@0", "Power:6@0"}));
    EXPECT_NE(streams.Debug().find("==Ignoring nested broadcast of Callback Event: (AfterResetMobile)"),
              std::string::npos);
    // The guard is released after a failing broadcast as well.
    resetter.action = [](Listener&) { throw CApplicationException("GENERAL_EXCEPTION", "x", "", -1, ""); };
    EXPECT_THROW(manager.BroadcastNotify(0), CApplicationException);
    resetter.action = nullptr;
    g_order.clear();
    manager.BroadcastNotify(0);
    EXPECT_EQ(g_order, (std::vector<std::string>{"Resetter:0@0"}));
}

int g_shutdownCalls = 0;
void OnShutdown() { ++g_shutdownCalls; }

void ShutdownScenario() {
    CCallBackManager& manager = *GetCallBackManager();
    Listener l("L", 0, 0);
    l.Register();
    manager.ConfigureCallBacks(&OnShutdown);
    manager.ConfigureCallBacks(&OnShutdown);
    manager.ConfigureCallBacks(&StaticHandler, "S", 0, 1);
    ShutdownHook.Invoke("SOMETHING ELSE");
    if (manager.IsShutDown()) std::_Exit(10);
    ShutdownHook.Invoke("SHUTDOWN");
    if (g_shutdownCalls != 1) std::_Exit(11);
    if (!manager.IsShutDown() || manager.IsListenerRegistered(&l)) std::_Exit(12);
    StreamCapture streams;
    g_order.clear();
    manager.BroadcastNotify(0);
    manager.BroadcastNotify(99);  // not even checked any more
    l.Register();
    manager.ConfigureCallBacks(static_cast<ICallBackListener*>(nullptr));
    if (!g_order.empty() || !streams.Debug().empty() || manager.IsListenerRegistered(&l)) std::_Exit(13);
    std::_Exit(0);
}

void ShutdownDuringBroadcastScenario() {
    CCallBackManager& manager = *GetCallBackManager();
    Listener first("First", 0, 0);
    Listener second("Second", 0, 1);
    first.action = [](Listener&) { ShutdownHook.Invoke("SHUTDOWN"); };
    first.Register();
    second.Register();
    StreamCapture streams;
    g_order.clear();
    manager.BroadcastNotify(0);
    if (g_order != std::vector<std::string>{"First:0@0"}) std::_Exit(20);
    if (streams.Debug().find("==Done Broadcasting") != std::string::npos) std::_Exit(21);
    std::_Exit(0);
}

// The shutdown is permanent for the process: the scenarios run in a child.
TEST(CallBackManagerDeathTest, ShutdownMakesEveryOperationANoOp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShutdownScenario(), ::testing::ExitedWithCode(0), "");
}

TEST(CallBackManagerDeathTest, ShutdownDuringBroadcastEndsIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShutdownDuringBroadcastScenario(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
