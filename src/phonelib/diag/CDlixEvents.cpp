#include "phonelib/diag/CDlixEvents.h"

#include <cstring>

CDlixEvents::CDlixEvents() = default;

CDlixEvents::~CDlixEvents()
{
    // Owners call Stop first; join here so that no thread outlives the object.
    if (m_thread.joinable()) {
        Stop();
    }
}

void CDlixEvents::AddListener(CDlixEvents_Listener* listener, CDlixEvents_Filter* filter)
{
    // The table lock is held from the thread start to the append, so that the
    // new thread delivers nothing before the first listener is in place.
    std::lock_guard<std::mutex> lock(m_listenerLock);
    {
        std::lock_guard<std::mutex> threadLock(m_threadLock);
        if (!m_threadStarted) {
            m_threadStarted = true;
            m_thread = std::thread(&CDlixEvents::ThreadMain, this);
        }
    }
    m_listeners.emplace_back(listener, filter);
}

void CDlixEvents::RemoveListener(CDlixEvents_Listener* listener)
{
    std::lock_guard<std::mutex> lock(m_listenerLock);
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (it->first == listener) {
            m_listeners.erase(it);
            return;
        }
    }
}

void CDlixEvents::Stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> threadLock(m_threadLock);
        if (!m_threadStarted || !m_thread.joinable())
            return;
        thread = std::move(m_thread);
    }
    {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_stopSet = true;
        m_wakeSet = true;
    }
    m_wake.notify_one();
    // No lock is held while waiting: the thread may be delivering under the
    // listener lock.
    thread.join();
}

int CDlixEvents::PostEvent(uint32_t size, const uint8_t* data, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    ZurpEvent event;
    event.size = size;
    event.data.reset(new uint8_t[size == 0 ? 1 : size]);
    if (size != 0 && data != nullptr)
        std::memcpy(event.data.get(), data, size);
    event.a = a;
    event.b = b;
    event.c = c;
    event.d = d;
    {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_queue.push_back(std::move(event));
        m_wakeSet = true;
    }
    m_wake.notify_one();
    return 0;
}

void CDlixEvents::ThreadMain()
{
    if (!OnThreadStart())
        return;
    ZurpEvent local;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_eventMutex);
            m_wake.wait(lock, [this] { return m_wakeSet; });
            m_wakeSet = false;
            if (m_stopSet)
                break;
        }
        // Drain: every queued event, those posted meanwhile included.
        for (;;) {
            bool emptyAfter;
            {
                std::lock_guard<std::mutex> lock(m_eventMutex);
                if (m_queue.empty())
                    break;
                local = std::move(m_queue.front());
                m_queue.pop_front();
                emptyAfter = m_queue.empty();
            }
            {
                std::lock_guard<std::mutex> lock(m_listenerLock);
                for (const auto& entry : m_listeners) {
                    if (entry.second == nullptr ||
                        entry.second->Accept(local.size, local.data.get(), local.a, local.b, local.c, local.d) == 1)
                        entry.first->OnEvent(local.size, local.data.get(), local.a, local.b, local.c, local.d);
                }
            }
            if (emptyAfter)
                break;
        }
    }
    OnThreadStop();
}
