#pragma once
// Station events (phone reset, call-drop recovery, RF switch path change,
// power down) broadcast to the listeners that subscribed to them, in priority
// order (0 first, 32 last), then in registration order.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/CallBackEventNames.h"
#include "logging/streams/TestExecNotificationRegistry.h"

// Callback events; -1 stands for all of 0 to 8 where an operation accepts it.
enum class CallStateManagerNotification : int32_t {
    AfterResetMobile = 0,
    BeforeRecoverCallDrop = 1,
    AfterRecoverCallDrop = 2,
    CDMA2000DebugOnFail = 3,
    InternalEventCsmMmUpdate = 4,
    RFSwitchPathUpdate = 5,
    PowerDown = 6,
    BeforeResetMobile = 7,
    UnknownEvent = 8,
    AllEvents = -1,
};

inline constexpr int32_t kCallbackAllEvents = -1;
inline constexpr int32_t kCallbackAllPriorities = -1;
inline constexpr int32_t kCallbackMaxEvent = 8;
inline constexpr int32_t kCallbackMaxPriority = 32;

// Raise CApplicationException "GENERAL_EXCEPTION" unless the priority is 0 to
// 32 / the event is 0 to 8.
void ThrowOnInvalidPriority(int32_t priority);
void ThrowOnInvalidCSMNotificationEnum(int32_t event);

class ICallBackListener {
public:
    ICallBackListener();
    // Sets the name and subscribes; a refused subscription is reported and
    // the listener exists without it.
    ICallBackListener(const std::string& name, int32_t event, int32_t priority);
    virtual ~ICallBackListener();

    virtual void Notify(int32_t event, int32_t priority) = 0;
    virtual void Register();
    virtual void Unregister();
    virtual void SetName(const std::string& name);
    virtual std::string GetName() const;
    virtual bool IsSubscribed(int32_t event, int32_t priority) const;
    virtual void Subscribe(int32_t event, int32_t priority);
    virtual void Unsubscribe(int32_t event, int32_t priority);
    virtual int32_t GetSubscriptionCount() const;

    // (event, priority) pairs of a request; -1 stands for every event or
    // every priority, other values are checked.
    static std::vector<std::pair<int32_t, int32_t>> ExpandRequest(int32_t event, int32_t priority);

protected:
    std::string m_name = "Unknown";
    std::set<std::pair<int32_t, int32_t>> m_subscriptions;
};

class CCallBackManager {
public:
    using ShutdownFunction = void (*)();
    using EventFunction = void (*)(int32_t event);

    // A plain function taking part as a listener; the priority is not passed on.
    class StaticCallBackListener : public ICallBackListener {
    public:
        StaticCallBackListener(const std::string& name, int32_t event, int32_t priority, EventFunction function);
        void Notify(int32_t event, int32_t priority) override;
        EventFunction GetFunction() const { return m_function; }

    private:
        EventFunction m_function;
    };

    CCallBackManager();
    CCallBackManager(const CCallBackManager&) = delete;
    CCallBackManager& operator=(const CCallBackManager&) = delete;

    virtual void ConfigureCallBacks(ShutdownFunction function);
    virtual void ConfigureCallBacks(ICallBackListener* listener);
    virtual void ConfigureCallBacks(EventFunction function, const std::string& name, int32_t event,
                                    int32_t priority);
    virtual void RemoveListener(ICallBackListener* listener);
    virtual bool IsListenerRegistered(ICallBackListener* listener);
    virtual void BroadcastNotify(int32_t event);
    virtual ~CCallBackManager();
    virtual void DumpCallBacks(const std::string& functionName, int32_t event, ICallBackListener* listener,
                               int32_t priority, const std::string& message);

    bool IsShutDown() const { return m_shutDown; }
    // The suite-shutdown step; argument 0 shuts the manager down for good.
    void OnTestExecEvent(int* argument);

private:
    std::vector<ICallBackListener*> m_listeners;
    std::vector<StaticCallBackListener*> m_staticListeners;
    std::set<ShutdownFunction> m_shutdownFunctions;
    bool m_shutDown = false;
    // The suite-shutdown registration (calls OnTestExecEvent).
    std::unique_ptr<TestExecNotificationRegistry> m_testExecRegistration;
    // Events whose broadcast is in progress (a nested broadcast of one of
    // them is dropped, so that a callback cannot re-trigger itself forever).
    std::vector<int32_t> m_broadcasting;
};

// The process-wide manager, made on first use.
CCallBackManager* GetCallBackManager();
// The manager when it exists and has not been destroyed yet; else null.
CCallBackManager* PeekCallBackManager();
