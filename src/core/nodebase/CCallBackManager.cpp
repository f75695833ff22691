#include "core/nodebase/CCallBackManager.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phonelib/common/CTRUX_Exception.h"

namespace {

std::atomic<CCallBackManager*> g_liveManager{nullptr};

[[noreturn]] void Raise(const std::string& message) {
    throw CApplicationException("GENERAL_EXCEPTION", message, "", -1, "");
}

}  // namespace

void ThrowOnInvalidPriority(int32_t priority) {
    if (priority < 0 || priority > kCallbackMaxPriority)
        Raise("ThrowOnInvalidPriority - priority = " + std::to_string(priority) + " is invalid");
}

void ThrowOnInvalidCSMNotificationEnum(int32_t event) {
    if (event < 0 || event > kCallbackMaxEvent)
        Raise("ThrowOnInvalidCSMNotificationEnum - event = " + std::to_string(event) + " is invalid");
}

// ---- ICallBackListener ----

ICallBackListener::ICallBackListener() = default;

ICallBackListener::ICallBackListener(const std::string& name, int32_t event, int32_t priority) {
    m_name = name;
    try {
        ICallBackListener::Subscribe(event, priority);
    } catch (CApplicationException& e) {
        e.Report();
    }
}

ICallBackListener::~ICallBackListener() = default;

void ICallBackListener::Register() { GetCallBackManager()->ConfigureCallBacks(this); }
void ICallBackListener::Unregister() { GetCallBackManager()->RemoveListener(this); }
void ICallBackListener::SetName(const std::string& name) { m_name = name; }
std::string ICallBackListener::GetName() const { return m_name; }

bool ICallBackListener::IsSubscribed(int32_t event, int32_t priority) const {
    ThrowOnInvalidCSMNotificationEnum(event);
    ThrowOnInvalidPriority(priority);
    return m_subscriptions.count({event, priority}) != 0;
}

std::vector<std::pair<int32_t, int32_t>> ICallBackListener::ExpandRequest(int32_t event, int32_t priority) {
    std::vector<int32_t> events, priorities;
    if (event == kCallbackAllEvents) {
        for (int32_t e = 0; e <= kCallbackMaxEvent; ++e) events.push_back(e);
    } else {
        ThrowOnInvalidCSMNotificationEnum(event);
        events.push_back(event);
    }
    if (priority == kCallbackAllPriorities) {
        for (int32_t p = 0; p <= kCallbackMaxPriority; ++p) priorities.push_back(p);
    } else {
        ThrowOnInvalidPriority(priority);
        priorities.push_back(priority);
    }
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t e : events)
        for (int32_t p : priorities) pairs.emplace_back(e, p);
    return pairs;
}

void ICallBackListener::Subscribe(int32_t event, int32_t priority) {
    ThrowOnInvalidPriority(priority);
    for (const auto& pair : ExpandRequest(event, priority)) m_subscriptions.insert(pair);
}

void ICallBackListener::Unsubscribe(int32_t event, int32_t priority) {
    for (const auto& pair : ExpandRequest(event, priority)) m_subscriptions.erase(pair);
}

int32_t ICallBackListener::GetSubscriptionCount() const { return static_cast<int32_t>(m_subscriptions.size()); }

// ---- StaticCallBackListener ----

CCallBackManager::StaticCallBackListener::StaticCallBackListener(const std::string& name, int32_t event,
                                                                 int32_t priority, EventFunction function)
    : ICallBackListener(name, event, priority), m_function(function) {}

void CCallBackManager::StaticCallBackListener::Notify(int32_t event, int32_t) {
    if (!m_function) Raise("CCallBackManager::StaticCallBackListener::Notify - BAD STATIC CALLBACK FUNCTION.");
    m_function(event);
}

// ---- CCallBackManager ----

CCallBackManager::CCallBackManager() {
    m_testExecRegistration = std::make_unique<TestExecNotificationRegistry>();
    m_testExecRegistration->Register(
        new TestExecEventCallback<CCallBackManager>(this, &CCallBackManager::OnTestExecEvent));
}

CCallBackManager::~CCallBackManager() {
    CCallBackManager* self = this;
    g_liveManager.compare_exchange_strong(self, nullptr);
    m_testExecRegistration.reset();
    m_shutdownFunctions.clear();
    for (StaticCallBackListener* s : m_staticListeners) delete s;
    m_staticListeners.clear();
    m_listeners.clear();
}

void CCallBackManager::ConfigureCallBacks(ShutdownFunction function) {
    if (m_shutDown) return;
    if (!function)
        Raise("CCallBackManager::ConfigureCallBacks - BAD STATIC CALLBACK FUNCTION FOR SUITE SHUTDOWN EVENT.");
    m_shutdownFunctions.insert(function);
}

void CCallBackManager::ConfigureCallBacks(ICallBackListener* listener) {
    if (m_shutDown) return;
    if (!listener) Raise("CCallBackManager::ConfigureCallBacks - BAD LISTENER.");
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
    m_listeners.push_back(listener);
}

void CCallBackManager::ConfigureCallBacks(EventFunction function, const std::string& name, int32_t event,
                                          int32_t priority) {
    if (m_shutDown) return;
    ThrowOnInvalidPriority(priority);
    if (!function) Raise("CCallBackManager::ConfigureCallBacks - BAD STATIC CALLBACK FUNCTION.");
    for (StaticCallBackListener* s : m_staticListeners)
        if (s->GetFunction() == function) return;
    auto listener = std::make_unique<StaticCallBackListener>(name, event, priority, function);
    m_staticListeners.push_back(listener.get());
    ConfigureCallBacks(listener.release());
}

void CCallBackManager::RemoveListener(ICallBackListener* listener) {
    if (m_shutDown || !IsListenerRegistered(listener)) return;
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

bool CCallBackManager::IsListenerRegistered(ICallBackListener* listener) {
    if (m_shutDown) return false;
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void CCallBackManager::BroadcastNotify(int32_t event) {
    if (m_shutDown) return;
    ThrowOnInvalidCSMNotificationEnum(event);
    const std::string eventName = GetCallBackEventName(event);
    CUIManagerV1_0* ui = GetUIManager();
    if (std::find(m_broadcasting.begin(), m_broadcasting.end(), event) != m_broadcasting.end()) {
        // A listener's work announced the event that it is handling: going
        // round again would never end.
        ui->WriteDebug("==Ignoring nested broadcast of Callback Event: (" + eventName + ")", true);
        return;
    }
    ui->WriteDebug("==Broadcasting Callback Event: (" + eventName + ")", true);

    struct InProgress {
        std::vector<int32_t>& events;
        InProgress(std::vector<int32_t>& list, int32_t e) : events(list) { events.push_back(e); }
        ~InProgress() { events.pop_back(); }
    } inProgress(m_broadcasting, event);

    // The listeners as they are now; one that leaves the manager during the
    // broadcast (and may be gone) is skipped, one that joins waits for the
    // next broadcast.
    const std::vector<ICallBackListener*> snapshot = m_listeners;
    ICallBackListener* current = nullptr;
    int32_t currentPriority = -1;
    try {
        for (int32_t priority = 0; priority <= kCallbackMaxPriority; ++priority) {
            for (ICallBackListener* listener : snapshot) {
                if (!IsListenerRegistered(listener)) continue;
                if (!listener->IsSubscribed(event, priority)) continue;
                current = listener;
                currentPriority = priority;
                listener->Notify(event, priority);
                current = nullptr;
                if (m_shutDown) return;
                if (event != 4 && event != 5) ui->ThrowIfStopped();
            }
        }
    } catch (const CApplicationException& e) {
        DumpCallBacks("CCallBackManager::BroadcastNotify", event, current, currentPriority,
                      "CApplicationException caught, Stop broadcasting to the rest of listeners");
        CApplicationException copy(e);
        copy.Report();
        throw copy;
    } catch (const CTRUX_Exception& e) {
        DumpCallBacks("CCallBackManager::BroadcastNotify", event, current, currentPriority,
                      "TRUX exception caught, Stop broadcasting to the rest of listeners");
        CApplicationException converted(e.GetName(), e.GetMessageText(), "", -1, "");
        converted.Report();
        throw converted;
    } catch (...) {
        DumpCallBacks("CCallBackManager::BroadcastNotify", event, current, currentPriority,
                      "Unknown Exception exception caught, Stop broadcasting to the rest of listeners");
        CApplicationException converted("GENERAL_EXCEPTION", "UNKNOWN EXCEPTION CAUGHT BY ...", "", -1, "");
        converted.Report();
        throw converted;
    }
    ui->WriteDebug("==Done Broadcasting Callback Event: (" + eventName + ")", true);
}

void CCallBackManager::DumpCallBacks(const std::string& functionName, int32_t event, ICallBackListener* listener,
                                     int32_t priority, const std::string& message) {
    std::string text = "Function = " + functionName;
    if (event != -1) text += "\n   Event = " + GetCallBackEventName(event);
    if (listener) text += "\n   Listener = " + listener->GetName();
    if (priority != -1) text += "\n   Priority = " + std::to_string(priority);
    if (!message.empty()) text += "\n" + message;
    GetUIManager()->WriteDebug(text, true);
}

void CCallBackManager::OnTestExecEvent(int* argument) {
    if (!argument || *argument != 0) return;
    m_shutDown = true;
    m_listeners.clear();
    for (StaticCallBackListener* s : m_staticListeners) delete s;
    m_staticListeners.clear();
    // A shutdown function may register another one: call a copy.
    const std::set<ShutdownFunction> functions = m_shutdownFunctions;
    for (ShutdownFunction f : functions) f();
    m_shutdownFunctions.clear();
}

CCallBackManager* GetCallBackManager() {
    static std::unique_ptr<CCallBackManager> manager;
    if (!manager) {
        manager = std::make_unique<CCallBackManager>();
        g_liveManager.store(manager.get());
    }
    return manager.get();
}

CCallBackManager* PeekCallBackManager() { return g_liveManager.load(); }
