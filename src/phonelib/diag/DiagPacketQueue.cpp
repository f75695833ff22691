#include "phonelib/diag/DiagPacketQueue.h"

#include <chrono>
#include <cstring>
#include <memory>

DiagPacketQueue::DiagPacketQueue(uint32_t capacity) : m_capacity(capacity) {}

DiagPacketQueue::~DiagPacketQueue() = default;

bool DiagPacketQueue::Push(const DiagPacketRecord& record)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(record);
        if (m_records.size() > m_capacity)
            m_records.pop_front();
        m_count = static_cast<uint32_t>(m_records.size());
    }
    {
        std::lock_guard<std::mutex> lock(m_signalMutex);
        m_signal = true;
    }
    m_signalCv.notify_all();
    return true;
}

bool DiagPacketQueue::Push(const uint8_t* data, uint32_t n)
{
    auto record = std::make_unique<DiagPacketRecord>();
    if (n > DiagPacketRecord::kMaxData)
        n = DiagPacketRecord::kMaxData;
    record->length = static_cast<uint16_t>(n);
    std::memset(record->data, 0, sizeof record->data);
    if (n != 0)
        std::memcpy(record->data, data, n);
    return Push(*record);
}

bool DiagPacketQueue::Pop(DiagPacketRecord& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_records.empty()) {
        out.length = 0;
        return false;
    }
    const DiagPacketRecord& front = m_records.front();
    bool taken = false;
    if (front.length != 0xCDCD) {
        out.length = front.length > DiagPacketRecord::kMaxData ? DiagPacketRecord::kMaxData : front.length;
        std::memcpy(out.data, front.data, out.length);
        taken = true;
    }
    m_records.pop_front();
    m_count = static_cast<uint32_t>(m_records.size());
    return taken;
}

void DiagPacketQueue::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.clear();
    m_count = 0;
}

bool DiagPacketQueue::IsEmpty()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records.empty();
}

void DiagPacketQueue::ResetSignal()
{
    std::lock_guard<std::mutex> lock(m_signalMutex);
    m_signal = false;
}

bool DiagPacketQueue::WaitSignal(int64_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_signalMutex);
    const bool set = m_signalCv.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs), [this] { return m_signal; });
    m_signal = false;
    return set;
}

bool DiagEventQueue::Push(const DiagEventRecord& record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back(record);
    if (m_records.size() > m_capacity)
        m_records.pop_front();
    return true;
}

bool DiagEventQueue::Pop(DiagEventRecord& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_records.empty())
        return false;
    out = m_records.front();
    m_records.pop_front();
    return true;
}

uint32_t DiagEventQueue::Count()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<uint32_t>(m_records.size());
}

void DiagEventQueue::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.clear();
}
