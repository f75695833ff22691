#include "phonelib/async/CTRUX_Async_Collectors.h"

// Each collector leaves its dispatchers first thing in its destructor, so no
// dispatch reaches a half-destroyed collector.

// ---- messages ----

CTRUX_Async_MessageCollector::~CTRUX_Async_MessageCollector()
{
    Detach();
}

void CTRUX_Async_MessageCollector::Collect(uint32_t size, const uint8_t* packet)
{
    if (packet == nullptr || size == 0 || (packet[0] != TRUX_ASYNC_MESSAGE && packet[0] != TRUX_ASYNC_MESSAGE_EXT))
        return;
    CTRUX_Async_Message message;
    if (!TRUX_ReadAsyncMessage(packet, size, packet[0] == TRUX_ASYNC_MESSAGE_EXT, true, message))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    message.wrapperId = m_wrapperId;
    message.wrapperWord = m_wrapperWord;
    m_items.push_back(std::move(message));
}

// ---- logs ----

CTRUX_Async_LogCollector::~CTRUX_Async_LogCollector()
{
    Detach();
}

void CTRUX_Async_LogCollector::Collect(uint32_t size, const uint8_t* packet)
{
    if (packet == nullptr || size == 0 || packet[0] != TRUX_ASYNC_LOG)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const uint32_t max = m_maxCount;
    if (max != 0 && m_items.size() >= max)
        return;
    CTRUX_Async_LogPacket log;
    if (log.Read(packet, size, m_wrapperId, m_wrapperWord))
        m_items.push_back(std::move(log));
}

void CTRUX_Async_LogCollector::RemoveFirst()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_items.empty())
        m_items.pop_front();
}

// ---- events ----

CTRUX_Async_EventCollector::~CTRUX_Async_EventCollector()
{
    Detach();
}

void CTRUX_Async_EventCollector::SetFilter(const CTRUX_Async_Filter* filter)
{
    if (IsClosing())
        return;
    const auto* eventFilter = dynamic_cast<const CTRUX_Async_EventFilter*>(filter);
    CTRUX_RefPtr<CTRUX_Async_EventFilter> clone(
        eventFilter != nullptr ? static_cast<CTRUX_Async_EventFilter*>(eventFilter->Clone()) : nullptr);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_eventFilter = std::move(clone);
}

bool CTRUX_Async_EventCollector::Accept(uint32_t size, const uint8_t* packet)
{
    if (IsClosing())
        return true;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_eventFilter ? m_eventFilter->Accept(size, packet) : true;
}

void CTRUX_Async_EventCollector::Collect(uint32_t size, const uint8_t* packet)
{
    if (packet == nullptr || size == 0 || packet[0] != TRUX_ASYNC_EVENT_REPORT)
        return;
    uint32_t id, word;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        id = m_wrapperId;
        word = m_wrapperWord;
    }
    std::vector<CTRUX_Async_Event> events = TRUX_SplitEventReport(packet, size, id, word);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (CTRUX_Async_Event& event : events)
        if (!m_eventFilter || m_eventFilter->AcceptEvent(event))
            m_items.push_back(std::move(event));
}
