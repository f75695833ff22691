#pragma once
// Cuts the byte stream of a direct connection into diag packets by the
// receive packet mode: HDLC (0), raw (1, 2) or non-HDLC frames (3). Partial
// packets carry over to the next chunk; oversize frames are dropped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class DataLogFileHandler;

class CDiagDeframer {
public:
    using PacketSink = std::function<void(const uint8_t* data, size_t n)>;

    static constexpr size_t kHdlcBufferSize = 13310;
    static constexpr size_t kRawMaxPacket = 13311;
    static constexpr size_t kNonHdlcBufferSize = 4096;

    explicit CDiagDeframer(PacketSink sink);

    void SetLog(DataLogFileHandler* log) { m_log = log; }
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    // Set while a raw send waits for its "OK"/"ERROR" answer.
    void SetRawSend(bool waiting) { m_rawSend = waiting; }
    void Reset();

    void Feed(const uint8_t* chunk, size_t n);

private:
    void FeedHdlc(const uint8_t* chunk, size_t n);
    void FeedRaw(const uint8_t* chunk, size_t n);
    void FeedNonHdlc(const uint8_t* chunk, size_t n);
    void EndHdlcFrame();
    void Emit(const uint8_t* data, size_t n) { m_sink(data, n); }

    PacketSink m_sink;
    DataLogFileHandler* m_log = nullptr;
    int m_mode = 0;
    bool m_rawSend = false;

    // HDLC state
    std::vector<uint8_t> m_packet;
    size_t m_count = 0;
    bool m_escape = false;
    bool m_skipToFlag = false;

    // raw state
    std::vector<uint8_t> m_raw;

    // non-HDLC state
    std::vector<uint8_t> m_assembly;
    size_t m_needed = 0;      // total frame bytes expected (header included)
    size_t m_skipBytes = 0;   // bytes of an oversize frame still to skip
};
