#pragma once
// Bounded queues of received packets and parsed events shared by the diag
// client and its packet listener. The oldest record is dropped when full.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

struct DiagPacketRecord {
    static constexpr uint16_t kMaxData = 13312;
    uint16_t length = 0;
    uint8_t data[kMaxData];
};

class DiagPacketQueue {
public:
    explicit DiagPacketQueue(uint32_t capacity);
    ~DiagPacketQueue();
    DiagPacketQueue(const DiagPacketQueue&) = delete;
    DiagPacketQueue& operator=(const DiagPacketQueue&) = delete;

    bool Push(const DiagPacketRecord& record);
    // Convenience: pushes n bytes (cut to the record size).
    bool Push(const uint8_t* data, uint32_t n);
    bool Pop(DiagPacketRecord& out);
    void Clear();
    bool IsEmpty();
    uint32_t Count() const { return m_count.load(); }

    // Auto-reset signal, set whenever a packet is queued.
    void ResetSignal();
    // Waits up to timeoutMs (real time) for the signal; true when it was set.
    bool WaitSignal(int64_t timeoutMs);

private:
    std::deque<DiagPacketRecord> m_records;
    std::atomic<uint32_t> m_count{0};
    uint32_t m_capacity;
    std::mutex m_mutex;
    std::mutex m_signalMutex;
    std::condition_variable m_signalCv;
    bool m_signal = false;
};

struct DiagEventRecord {
    uint8_t timeStampLength = 0;  // 2 or 8
    uint8_t timeStamp[8] = {};
    uint16_t eventId = 0;
    uint8_t payloadLength = 0;
    uint8_t payload[256] = {};
};

class DiagEventQueue {
public:
    explicit DiagEventQueue(uint32_t capacity) : m_capacity(capacity) {}
    bool Push(const DiagEventRecord& record);
    bool Pop(DiagEventRecord& out);
    uint32_t Count();
    void Clear();

private:
    std::deque<DiagEventRecord> m_records;
    uint32_t m_capacity;
    std::mutex m_mutex;
};
