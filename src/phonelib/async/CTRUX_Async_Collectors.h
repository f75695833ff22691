#pragma once
// Listeners that keep copies of what they accept, oldest first, for test
// code to read from its own thread: debug messages, log items and events.
#include <atomic>
#include <cstdint>
#include <list>
#include <vector>

#include "phonelib/async/CTRUX_Async_Items.h"
#include "phonelib/async/CTRUX_Async_Listener.h"

// The stored items of a collector and the operations that read them, each
// under the listener's lock.
template <typename Item>
class CTRUX_Async_Collector : public CTRUX_Async_Listener {
public:
    virtual void Clear()
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_items.clear();
    }
    // The caller's vector ends up holding copies of the stored items.
    virtual void GetAll(std::vector<Item>& out)
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        out.assign(m_items.begin(), m_items.end());
    }
    virtual uint32_t GetCount()
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return static_cast<uint32_t>(m_items.size());
    }
    // A copy of the oldest item; false (the caller's object untouched) when empty.
    virtual bool GetFirst(Item& out)
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (m_items.empty())
            return false;
        out = m_items.front();
        return true;
    }

protected:
    std::list<Item> m_items;
};

class CTRUX_Async_MessageCollector : public CTRUX_Async_Collector<CTRUX_Async_Message> {
public:
    ~CTRUX_Async_MessageCollector() override;
    void Collect(uint32_t size, const uint8_t* packet) override;
};

class CTRUX_Async_LogCollector : public CTRUX_Async_Collector<CTRUX_Async_LogPacket> {
public:
    ~CTRUX_Async_LogCollector() override;
    void Collect(uint32_t size, const uint8_t* packet) override;
    virtual void RemoveFirst();
    // 0: no limit; beyond the limit the newest logs are dropped.
    virtual void SetMaxCount(uint32_t n) { m_maxCount = n; }

private:
    std::atomic<uint32_t> m_maxCount{0};
};

class CTRUX_Async_EventCollector : public CTRUX_Async_Collector<CTRUX_Async_Event> {
public:
    ~CTRUX_Async_EventCollector() override;
    void Collect(uint32_t size, const uint8_t* packet) override;
    // Takes an event filter (other filters remove the filter).
    void SetFilter(const CTRUX_Async_Filter* filter) override;
    bool Accept(uint32_t size, const uint8_t* packet) override;

private:
    CTRUX_RefPtr<CTRUX_Async_EventFilter> m_eventFilter;
};
