#pragma once
// Base of the objects that receive items from the asynchronous dispatcher.
// A listener keeps its subscriptions ({handle, dispatcher} pairs) and its own
// clone of a filter; Accept asks the filter, Collect keeps the item.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "phonelib/async/CTRUX_Async_Filter.h"
#include "phonelib/diag/DlixTypes.h"

class CTRUX_Async_Dispatcher;

class CTRUX_Async_Listener {
public:
    CTRUX_Async_Listener();
    virtual ~CTRUX_Async_Listener();
    CTRUX_Async_Listener(const CTRUX_Async_Listener&) = delete;
    CTRUX_Async_Listener& operator=(const CTRUX_Async_Listener&) = delete;

    virtual void Unsubscribe(DLIX_HANDLE handle, CTRUX_Async_Dispatcher* dispatcher);
    virtual void Subscribe(DLIX_HANDLE handle, CTRUX_Async_Dispatcher* dispatcher);
    virtual void SetWrapperId(uint32_t id);
    virtual void SetWrapperWord(uint16_t word);
    virtual void Collect(uint32_t size, const uint8_t* packet) = 0;
    // Keeps a clone of the filter (null: no filter, everything passes).
    virtual void SetFilter(const CTRUX_Async_Filter* filter);
    virtual bool Accept(uint32_t size, const uint8_t* packet);
    virtual void Close();

    bool IsClosing() const { return m_closing.load() != 0; }
    uint32_t GetInstanceNumber() const { return m_instance; }
    size_t SubscriptionCount();

protected:
    // Leaves every subscribed dispatcher (not when closing). Collectors call
    // it first thing in their destructors, so no dispatch reaches a
    // half-destroyed object.
    void Detach();

    std::recursive_mutex m_lock;
    uint32_t m_wrapperId = 0xFFFFFFFF;
    uint16_t m_wrapperWord = 0xFFFF;
    std::set<std::pair<uintptr_t, CTRUX_Async_Dispatcher*>> m_subscriptions;
    CTRUX_RefPtr<CTRUX_Async_Filter> m_filter;
    std::atomic<uint8_t> m_closing{0};
    uint32_t m_instance;
};
