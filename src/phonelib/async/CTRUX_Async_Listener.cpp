#include "phonelib/async/CTRUX_Async_Listener.h"

#include "phonelib/async/CTRUX_Async_Dispatcher.h"
#include "phonelib/async/CTRUX_Async_LiveObjects.h"

namespace detail_CTRUX_Async_Listener {

std::atomic<uint32_t> g_instances{0};

} // namespace detail_CTRUX_Async_Listener

CTRUX_Async_Listener::CTRUX_Async_Listener() : m_instance(detail_CTRUX_Async_Listener::g_instances++)
{
    trux_async_live::AddListener(this);
}

CTRUX_Async_Listener::~CTRUX_Async_Listener()
{
    trux_async_live::RemoveListener(this);
    Detach();
}

void CTRUX_Async_Listener::Detach()
{
    if (IsClosing())
        return;
    std::set<std::pair<uintptr_t, CTRUX_Async_Dispatcher*>> subscriptions;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        subscriptions = m_subscriptions;
    }
    // Each dispatcher drops its registration and tells this listener back.
    for (const auto& pair : subscriptions)
        pair.second->RemoveListener(reinterpret_cast<DLIX_HANDLE>(pair.first), this);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_subscriptions.clear();
}

// Both halves of registration call the dispatcher only after leaving this
// listener's lock: the dispatcher's lock always comes first.
void CTRUX_Async_Listener::Subscribe(DLIX_HANDLE handle, CTRUX_Async_Dispatcher* dispatcher)
{
    if (IsClosing() || dispatcher == nullptr)
        return;
    bool added;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        added = m_subscriptions.insert({reinterpret_cast<uintptr_t>(handle), dispatcher}).second;
    }
    if (added)
        dispatcher->AddListener(handle, this);
}

void CTRUX_Async_Listener::Unsubscribe(DLIX_HANDLE handle, CTRUX_Async_Dispatcher* dispatcher)
{
    if (IsClosing() || dispatcher == nullptr)
        return;
    bool removed;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        removed = m_subscriptions.erase({reinterpret_cast<uintptr_t>(handle), dispatcher}) != 0;
    }
    if (removed)
        dispatcher->RemoveListener(handle, this);
}

void CTRUX_Async_Listener::SetWrapperId(uint32_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_wrapperId = id;
}

void CTRUX_Async_Listener::SetWrapperWord(uint16_t word)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_wrapperWord = word;
}

void CTRUX_Async_Listener::SetFilter(const CTRUX_Async_Filter* filter)
{
    if (IsClosing())
        return;
    CTRUX_RefPtr<CTRUX_Async_Filter> clone(filter != nullptr ? filter->Clone() : nullptr);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_filter = std::move(clone);
}

bool CTRUX_Async_Listener::Accept(uint32_t size, const uint8_t* packet)
{
    if (IsClosing())
        return true;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_filter ? m_filter->Accept(size, packet) : true;
}

void CTRUX_Async_Listener::Close()
{
    m_closing = 1;
}

size_t CTRUX_Async_Listener::SubscriptionCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_subscriptions.size();
}
