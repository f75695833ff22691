#pragma once
// Listeners that keep copies of what they accept, oldest first, for test
// code to read from its own thread: debug messages, log items and events.
#include <cstdint>
#include <list>
#include <vector>

#include "phonelib/async/CTRUX_Async_Items.h"
#include "phonelib/async/CTRUX_Async_Listener.h"

class CTRUX_Async_MessageCollector : public CTRUX_Async_Listener {
public:
    ~CTRUX_Async_MessageCollector() override;
    void Collect(uint32_t size, const uint8_t* packet) override;
    virtual void Clear();
    virtual void GetAll(std::vector<CTRUX_Async_Message>& out);
    virtual uint32_t GetCount();
    virtual bool GetFirst(CTRUX_Async_Message& out);

private:
    std::list<CTRUX_Async_Message> m_items;
};

class CTRUX_Async_LogCollector : public CTRUX_Async_Listener {
public:
    ~CTRUX_Async_LogCollector() override;
    void Collect(uint32_t size, const uint8_t* packet) override;
    virtual void Clear();
    virtual void GetAll(std::vector<CTRUX_Async_LogPacket>& out);
    virtual uint32_t GetCount();
    virtual bool GetFirst(CTRUX_Async_LogPacket& out);
    virtual void RemoveFirst();
    // 0: no limit; beyond the limit the newest logs are dropped.
    virtual void SetMaxCount(uint32_t n) { m_maxCount = n; }

private:
    std::list<CTRUX_Async_LogPacket> m_items;
    std::atomic<uint32_t> m_maxCount{0};
};

class CTRUX_Async_EventCollector : public CTRUX_Async_Listener {
public:
    ~CTRUX_Async_EventCollector() override;
    void Collect(uint32_t size, const uint8_t* packet) override;
    // Takes an event filter (other filters remove the filter).
    void SetFilter(const CTRUX_Async_Filter* filter) override;
    bool Accept(uint32_t size, const uint8_t* packet) override;
    virtual void Clear();
    virtual void GetAll(std::vector<CTRUX_Async_Event>& out);
    virtual uint32_t GetCount();
    virtual bool GetFirst(CTRUX_Async_Event& out);

private:
    std::list<CTRUX_Async_Event> m_items;
    CTRUX_RefPtr<CTRUX_Async_EventFilter> m_eventFilter;
};
