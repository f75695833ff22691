#include "phonelib/async/CTRUX_Async_Dispatcher.h"

#include <memory>
#include <set>
#include <vector>

#include "phonelib/async/CTRUX_Async_Items.h"
#include "phonelib/async/CTRUX_Async_LiveObjects.h"
#include "phonelib/async/CTRUX_Async_Listener.h"
#include "phonelib/diag/DiagWireHelpers.h"

namespace detail_CTRUX_Async_Dispatcher {

struct LiveObjects {
    std::mutex lock;
    std::set<CTRUX_Async_Listener*> listeners;
    std::set<CTRUX_Async_Dispatcher*> dispatchers;
};

LiveObjects& Live()
{
    static LiveObjects* live = new LiveObjects;  // outlives every static listener
    return *live;
}

std::atomic<CTRUX_Async_Dispatcher*> g_instance{nullptr};

uintptr_t KeyOf(DLIX_HANDLE handle)
{
    return reinterpret_cast<uintptr_t>(handle);
}

} // namespace detail_CTRUX_Async_Dispatcher

namespace trux_async_live {

using detail_CTRUX_Async_Dispatcher::LiveObjects;


template <typename T>
void Edit(std::set<T*> LiveObjects::*set, T* object, bool add)
{
    auto& live = detail_CTRUX_Async_Dispatcher::Live();
    std::lock_guard<std::mutex> lock(live.lock);
    if (add)
        (live.*set).insert(object);
    else
        (live.*set).erase(object);
}

void AddListener(CTRUX_Async_Listener* listener)
{
    Edit(&LiveObjects::listeners, listener, true);
}

void RemoveListener(CTRUX_Async_Listener* listener)
{
    Edit(&LiveObjects::listeners, listener, false);
}

void AddDispatcher(CTRUX_Async_Dispatcher* dispatcher)
{
    Edit(&LiveObjects::dispatchers, dispatcher, true);
}

void RemoveDispatcher(CTRUX_Async_Dispatcher* dispatcher)
{
    Edit(&LiveObjects::dispatchers, dispatcher, false);
}

void CloseAll()
{
    auto& live = detail_CTRUX_Async_Dispatcher::Live();
    std::lock_guard<std::mutex> lock(live.lock);
    for (CTRUX_Async_Listener* listener : live.listeners)
        listener->Close();
    for (CTRUX_Async_Dispatcher* dispatcher : live.dispatchers)
        dispatcher->Close();
}

} // namespace trux_async_live

DLIX_HANDLE TRUX_AllPhones()
{
    return reinterpret_cast<DLIX_HANDLE>(static_cast<uintptr_t>(0xFFFFFFFFu));
}

CTRUX_Async_Dispatcher::CTRUX_Async_Dispatcher()
{
    trux_async_live::AddDispatcher(this);
}

CTRUX_Async_Dispatcher::~CTRUX_Async_Dispatcher()
{
    trux_async_live::RemoveDispatcher(this);
    if (detail_CTRUX_Async_Dispatcher::g_instance.load() == this)
        detail_CTRUX_Async_Dispatcher::g_instance = nullptr;
    std::map<Key, uint8_t> registrations;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    registrations.swap(m_registrations);
    // A closed dispatcher calls no listener: after the shut-down the test
    // code may already have freed them.
    if (IsClosing())
        return;
    // Every listener forgets this dispatcher.
    for (const auto& entry : registrations)
        entry.first.second->Unsubscribe(reinterpret_cast<DLIX_HANDLE>(entry.first.first), this);
}

CTRUX_Async_Dispatcher* CTRUX_Async_Dispatcher::Instance()
{
    static CTRUX_Async_Dispatcher dispatcher;
    detail_CTRUX_Async_Dispatcher::g_instance = &dispatcher;
    return &dispatcher;
}

void CTRUX_Async_Dispatcher::Register(DLIX_HANDLE handle, CTRUX_Async_Listener* listener, uint8_t kind)
{
    if (IsClosing() || listener == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // An existing registration keeps its kind.
    const bool added = m_registrations.emplace(Key{detail_CTRUX_Async_Dispatcher::KeyOf(handle), listener}, kind).second;
    if (added)
        listener->Subscribe(handle, this);
}

void CTRUX_Async_Dispatcher::AddListener(DLIX_HANDLE handle, CTRUX_Async_Listener* listener)
{
    Register(handle, listener, kPacketListener);
}

void CTRUX_Async_Dispatcher::AddTextLogListener(DLIX_HANDLE handle, CTRUX_Async_Listener* listener)
{
    Register(handle, listener, kTextLogListener);
}

void CTRUX_Async_Dispatcher::RemoveListener(DLIX_HANDLE handle, CTRUX_Async_Listener* listener)
{
    if (IsClosing())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_registrations.erase(Key{detail_CTRUX_Async_Dispatcher::KeyOf(handle), listener}) != 0)
        listener->Unsubscribe(handle, this);
}

void CTRUX_Async_Dispatcher::DispatchPacket(uint32_t size, const uint8_t* packet, DLIX_HANDLE handle)
{
    Dispatch(size, packet, handle, kPacketListener);
}

void CTRUX_Async_Dispatcher::DispatchTextLog(uint32_t size, const uint8_t* record, DLIX_HANDLE handle)
{
    Dispatch(size, record, handle, kTextLogListener);
}

void CTRUX_Async_Dispatcher::Dispatch(uint32_t size, const uint8_t* item, DLIX_HANDLE handle, uint8_t kind)
{
    if (IsClosing() || item == nullptr || size == 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    uint16_t word = 0xFFFF;
    uint32_t id = 0xFFFFFFFF;
    if (item[0] == TRUX_ASYNC_WRAPPER) {
        // A wrapper without a whole item inside is dropped.
        if (size <= 8)
            return;
        word = diagwire::Le16(item + 2);
        id = diagwire::Le32(item + 4);
        item += 8;
        size -= 8;
    }
    const uintptr_t key = detail_CTRUX_Async_Dispatcher::KeyOf(handle);
    const uintptr_t all = detail_CTRUX_Async_Dispatcher::KeyOf(TRUX_AllPhones());
    for (const auto& entry : m_registrations) {
        if (IsClosing())
            return;
        if ((entry.first.first != key && entry.first.first != all) || entry.second != kind)
            continue;
        CTRUX_Async_Listener* listener = entry.first.second;
        if (listener->Accept(size, item)) {
            listener->SetWrapperId(id);
            listener->SetWrapperWord(word);
            listener->Collect(size, item);
        }
    }
}

void CTRUX_Async_Dispatcher::Close()
{
    m_closing = 1;
}

int CTRUX_Async_Dispatcher::RegistrationKind(DLIX_HANDLE handle, CTRUX_Async_Listener* listener)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_registrations.find(Key{detail_CTRUX_Async_Dispatcher::KeyOf(handle), listener});
    return it == m_registrations.end() ? -1 : it->second;
}

size_t CTRUX_Async_Dispatcher::RegistrationCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_registrations.size();
}

void TRUX_AsyncPacketCallback(uint32_t size, const uint8_t* packet, void* handle)
{
    if (CTRUX_Async_Dispatcher* dispatcher = detail_CTRUX_Async_Dispatcher::g_instance.load())
        dispatcher->DispatchPacket(size, packet, handle);
}

void TRUX_AsyncTextLogCallback(uint32_t size, const uint8_t* record, void* handle)
{
    if (CTRUX_Async_Dispatcher* dispatcher = detail_CTRUX_Async_Dispatcher::g_instance.load())
        dispatcher->DispatchTextLog(size, record, handle);
}

void TRUX_CloseAllAsyncObjects()
{
    trux_async_live::CloseAll();
}
