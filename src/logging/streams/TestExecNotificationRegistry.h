#pragma once
// Registrations for the suite's test-execution notification. Every registry
// takes part in the process-wide notification slot (ShutdownHook) through
// one shared fan-out, so any number of owners (the callback manager, the
// phone handle manager's listener, ...) each keep a registry of their own.
// When the notification "SHUTDOWN" arrives, every registered callback of
// every live registry is called with the value 0; other texts are ignored.
#include <memory>
#include <string>
#include <vector>

// Callback object of the suite's test-execution notification.
class TestExecEventCallbackBase {
public:
    virtual void Notify(int* argument) { (void)argument; }
    virtual ~TestExecEventCallbackBase() = default;
};

template <class T>
class TestExecEventCallback : public TestExecEventCallbackBase {
public:
    using Member = void (T::*)(int*);
    TestExecEventCallback(T* object, Member member) : object_(object), member_(member) {}
    void Notify(int* argument) override { (object_->*member_)(argument); }

private:
    T* object_;
    Member member_;
};

class TestExecNotificationRegistry {
public:
    // The name of the process-wide lock that guards every registry's
    // callback set (one recursive lock per process: a callback may register
    // or leave while the notification runs on its thread).
    static constexpr char kMutexName[] = "TestExecNotification_Registrations_Mutex";

    // Joins the notification fan-out (binding the process-wide slot to it).
    TestExecNotificationRegistry();
    // Leaves the fan-out and releases the registered callbacks.
    ~TestExecNotificationRegistry();
    TestExecNotificationRegistry(const TestExecNotificationRegistry&) = delete;
    TestExecNotificationRegistry& operator=(const TestExecNotificationRegistry&) = delete;

    // Takes ownership of the callback; a null one is ignored, one already
    // registered is kept once.
    void Register(TestExecEventCallbackBase* callback);
    size_t CallbackCount() const;

    // Delivers a notification text to every live registry (what the slot
    // does); "SHUTDOWN" calls each callback with 0, anything else nothing.
    static void Deliver(const std::string& message);

private:
    void NotifyAll(int value);
    std::vector<std::unique_ptr<TestExecEventCallbackBase>> m_callbacks;
};
