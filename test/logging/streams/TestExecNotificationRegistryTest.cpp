// The test-execution notification registrations: several owners each keep a
// registry and all of them hear the suite's "SHUTDOWN" through the one
// process-wide slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "logging/streams/MessageCallback.h"
#include "logging/streams/TestExecNotificationRegistry.h"

namespace {

struct Recorder {
    std::string name;
    std::vector<std::string>* log;
    void On(int* argument) { log->push_back(name + ":" + (argument ? std::to_string(*argument) : "null")); }
};

TestExecEventCallback<Recorder>* CallbackOf(Recorder& recorder)
{
    return new TestExecEventCallback<Recorder>(&recorder, &Recorder::On);
}

TEST(TestExecNotificationRegistry, EveryRegistryHearsShutdownAndNothingElse)
{
    std::vector<std::string> log;
    Recorder a{"a", &log}, b{"b", &log}, c{"c", &log};
    TestExecNotificationRegistry first;
    TestExecNotificationRegistry second;
    first.Register(CallbackOf(a));
    first.Register(CallbackOf(b));
    second.Register(CallbackOf(c));

    const char* ignored[] = {"", "shutdown", "SHUTDOWN ", "STOP"};
    for (const char* text : ignored)
        ShutdownHook.Invoke(text);
    EXPECT_TRUE(log.empty());

    ShutdownHook.Invoke("SHUTDOWN");
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "b:0", "c:0"}));
}

TEST(TestExecNotificationRegistry, NullIgnoredSameObjectOnceAndWithdrawnOnDestruction)
{
    std::vector<std::string> log;
    Recorder kept{"kept", &log}, gone{"gone", &log};
    TestExecNotificationRegistry registry;
    registry.Register(nullptr);
    EXPECT_EQ(registry.CallbackCount(), 0u);
    auto* callback = CallbackOf(kept);
    registry.Register(callback);
    registry.Register(callback);
    EXPECT_EQ(registry.CallbackCount(), 1u);
    {
        TestExecNotificationRegistry shortLived;
        shortLived.Register(CallbackOf(gone));
    }
    ShutdownHook.Invoke("SHUTDOWN");
    EXPECT_EQ(log, std::vector<std::string>{"kept:0"});
}

// A callback that registers another one while the shutdown runs (the lock is
// the thread's own, so this neither deadlocks nor corrupts the set).
struct Chainer {
    TestExecNotificationRegistry* registry;
    std::vector<std::string>* log;
    Recorder late{"late", nullptr};
    void On(int*)
    {
        log->push_back("chainer");
        late.log = log;
        registry->Register(new TestExecEventCallback<Recorder>(&late, &Recorder::On));
    }
};

TEST(TestExecNotificationRegistry, CallbackMayRegisterDuringTheShutdown)
{
    std::vector<std::string> log;
    TestExecNotificationRegistry registry;
    Chainer chainer{&registry, &log};
    registry.Register(new TestExecEventCallback<Chainer>(&chainer, &Chainer::On));
    ShutdownHook.Invoke("SHUTDOWN");
    EXPECT_EQ(log, (std::vector<std::string>{"chainer", "late:0"}));
    EXPECT_EQ(registry.CallbackCount(), 2u);
}

}  // namespace
