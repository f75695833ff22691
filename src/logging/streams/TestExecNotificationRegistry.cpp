#include "logging/streams/TestExecNotificationRegistry.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "logging/streams/MessageCallback.h"

namespace detail_TestExecNotificationRegistry {

// The live registries and the lock of all callback sets; never destroyed, so
// registries that are static objects may leave it at process exit.
struct FanOut {
    std::recursive_mutex lock;
    std::set<TestExecNotificationRegistry*> live;
};

FanOut& Shared()
{
    static FanOut* fanOut = new FanOut;
    return *fanOut;
}

void OnNotification(void*, const std::string& message)
{
    TestExecNotificationRegistry::Deliver(message);
}

}  // namespace detail_TestExecNotificationRegistry

TestExecNotificationRegistry::TestExecNotificationRegistry()
{
    auto& shared = detail_TestExecNotificationRegistry::Shared();
    std::lock_guard<std::recursive_mutex> lock(shared.lock);
    shared.live.insert(this);
    ShutdownHook.Bind(nullptr, &detail_TestExecNotificationRegistry::OnNotification);
}

TestExecNotificationRegistry::~TestExecNotificationRegistry()
{
    auto& shared = detail_TestExecNotificationRegistry::Shared();
    std::lock_guard<std::recursive_mutex> lock(shared.lock);
    shared.live.erase(this);
    m_callbacks.clear();
}

void TestExecNotificationRegistry::Register(TestExecEventCallbackBase* callback)
{
    if (callback == nullptr)
        return;
    auto& shared = detail_TestExecNotificationRegistry::Shared();
    std::lock_guard<std::recursive_mutex> lock(shared.lock);
    for (const auto& held : m_callbacks)
        if (held.get() == callback)
            return;
    m_callbacks.emplace_back(callback);
}

size_t TestExecNotificationRegistry::CallbackCount() const
{
    auto& shared = detail_TestExecNotificationRegistry::Shared();
    std::lock_guard<std::recursive_mutex> lock(shared.lock);
    return m_callbacks.size();
}

void TestExecNotificationRegistry::Deliver(const std::string& message)
{
    if (message != "SHUTDOWN")
        return;
    auto& shared = detail_TestExecNotificationRegistry::Shared();
    std::lock_guard<std::recursive_mutex> lock(shared.lock);
    // The registries as they are now; one that leaves while an earlier one's
    // callback runs is skipped.
    const std::set<TestExecNotificationRegistry*> registries = shared.live;
    for (TestExecNotificationRegistry* registry : registries)
        if (shared.live.count(registry) != 0)
            registry->NotifyAll(0);
}

void TestExecNotificationRegistry::NotifyAll(int value)
{
    // By index: a callback may register another one meanwhile.
    for (size_t i = 0; i < m_callbacks.size(); ++i) {
        int argument = value;
        m_callbacks[i]->Notify(&argument);
    }
}
