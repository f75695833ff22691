#pragma once
// Event notification thread: posters hand over a copy of each packet and
// return at once; one thread per object delivers the packets in order to the
// registered listeners (each with an optional filter).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class CDlixEvents_Listener {
public:
    virtual ~CDlixEvents_Listener() = default;
    virtual void OnEvent(uint32_t size, const uint8_t* data, uint32_t a, uint32_t b, uint32_t c, uint32_t d) = 0;
};

class CDlixEvents_Filter {
public:
    virtual ~CDlixEvents_Filter() = default;
    // Only 1 lets the packet through to the filter's listener.
    virtual uint8_t Accept(uint32_t size, const uint8_t* data, uint32_t a, uint32_t b, uint32_t c, uint32_t d) = 0;
};

// One queued packet: a private copy of its bytes and four values.
struct ZurpEvent {
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> data;
    uint32_t a = 0, b = 0, c = 0, d = 0;
};

class CDlixEvents {
public:
    CDlixEvents();
    virtual ~CDlixEvents();
    CDlixEvents(const CDlixEvents&) = delete;
    CDlixEvents& operator=(const CDlixEvents&) = delete;

    virtual void AddListener(CDlixEvents_Listener* listener, CDlixEvents_Filter* filter);
    virtual void RemoveListener(CDlixEvents_Listener* listener);
    virtual void Stop();
    virtual bool OnThreadStart() { return true; }
    virtual bool OnThreadStop() { return true; }

    int PostEvent(uint32_t size, const uint8_t* data, uint32_t a, uint32_t b, uint32_t c, uint32_t d);

private:
    void ThreadMain();

    std::mutex m_eventMutex;                 // guards the queue and the wake/stop flags
    std::condition_variable m_wake;
    bool m_wakeSet = false;
    bool m_stopSet = false;
    std::deque<ZurpEvent> m_queue;

    std::mutex m_listenerLock;               // guards the listener table
    std::vector<std::pair<CDlixEvents_Listener*, CDlixEvents_Filter*>> m_listeners;

    std::mutex m_threadLock;
    bool m_threadStarted = false;
    std::thread m_thread;
};
