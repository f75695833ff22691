#include "phonelib/diag/CDiagDeframer.h"

#include <algorithm>
#include <cstring>

#include "phonelib/diag/CProtAHDLC.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/HdlcRun.h"

namespace {

bool NoCheckKind(uint8_t code)
{
    return code == 16 || code == 31 || code == 96 || code == 121 || code == 146;
}

} // namespace

CDiagDeframer::CDiagDeframer(PacketSink sink) : m_sink(std::move(sink)), m_packet(kHdlcBufferSize)
{
    m_raw.reserve(kRawMaxPacket);
    m_assembly.reserve(kNonHdlcBufferSize);
}

void CDiagDeframer::SetMode(int mode)
{
    if (mode != m_mode)
        Reset();
    m_mode = mode;
}

void CDiagDeframer::Reset()
{
    m_count = 0;
    m_escape = false;
    m_skipToFlag = false;
    m_raw.clear();
    m_assembly.clear();
    m_needed = 0;
    m_skipBytes = 0;
}

void CDiagDeframer::Feed(const uint8_t* chunk, size_t n)
{
    if (n == 0)
        return;
    switch (m_mode) {
    case 0: FeedHdlc(chunk, n); break;
    case 3: FeedNonHdlc(chunk, n); break;
    default: FeedRaw(chunk, n); break;
    }
}

void CDiagDeframer::EndHdlcFrame()
{
    const size_t n = m_count;
    m_count = 0;
    m_escape = false;
    const uint8_t* p = m_packet.data();
    if (NoCheckKind(p[0])) {
        Emit(p, n);
        return;
    }
    if (n >= kHdlcBufferSize) {
        if (m_log != nullptr)
            m_log->TextOut(LOG_IO, "Maximum Packet Size reached, %d bytes, suspected invalid packet is skipped", static_cast<int>(kHdlcBufferSize));
        return;
    }
    const bool good = HdlcCrc16(p, n) == kHdlcGoodCheck;
    if (m_log != nullptr && m_log->IsCategoryEnabled(LOG_IO))
        m_log->TextOut(LOG_IO, good ? "SYNC REC (%d bytes): %s" : "ERROR SYNC REC (%d bytes): %s", static_cast<int>(n),
                       PacketHexText(p, n).c_str());
    if (good)
        Emit(p, n);
}

void CDiagDeframer::FeedHdlc(const uint8_t* chunk, size_t n)
{
    size_t i = 0;
    while (i < n) {
        if (m_skipToFlag) {
            // Rest of an oversize frame: dropped up to its closing flag.
            const void* flag = std::memchr(chunk + i, 0x7E, n - i);
            if (flag == nullptr)
                break;
            i = static_cast<size_t>(static_cast<const uint8_t*>(flag) - chunk) + 1;
            m_skipToFlag = false;
            continue;
        }
        if (!m_escape) {
            // Bytes up to the next control byte go into the packet in one copy.
            const size_t run = HdlcPlainRunLength(chunk + i, n - i);
            const size_t take = std::min(run, kHdlcBufferSize - m_count);
            std::memcpy(m_packet.data() + m_count, chunk + i, take);
            m_count += take;
            i += take;
            // Escape pairs in a row (a payload of flags) decode here rather
            // than through the scanner and the byte path one at a time.
            uint8_t* const packet = m_packet.data();
            while (i + 1 < n && chunk[i] == 0x7D && chunk[i + 1] != 0x7D && chunk[i + 1] != 0x7E &&
                   m_count < kHdlcBufferSize) {
                packet[m_count++] = static_cast<uint8_t>(chunk[i + 1] ^ 0x20);
                i += 2;
            }
            if (i == n)
                break;
        }
        uint8_t b = chunk[i++];
        if (b == 0x7D) {
            m_escape = true;
            continue;
        }
        if (b == 0x7E) {
            if (m_count > 0)
                EndHdlcFrame();
            m_escape = false;
            continue;
        }
        if (m_escape) {
            b ^= 0x20;
            m_escape = false;
        }
        if (m_count >= kHdlcBufferSize) {
            if (m_log != nullptr)
                m_log->TextOut(LOG_IO, "ERROR THREAD READ---NON-HDLC data (%d bytes), data is discarded", static_cast<int>(m_count));
            m_count = 0;
            m_skipToFlag = true;
            continue;
        }
        m_packet[m_count++] = b;
    }
    if (chunk[n - 1] != 0x7E && m_count > 0) {
        bool allZero = true;
        for (size_t i = 0; i < m_count && allZero; ++i)
            allZero = m_packet[i] == 0;
        if (allZero) {
            if (m_log != nullptr)
                m_log->TextOut(LOG_IO, "Packet is being erased because it is all zeros");
            m_count = 0;
            m_escape = false;
        }
    }
}

void CDiagDeframer::FeedRaw(const uint8_t* chunk, size_t n)
{
    if (!m_rawSend) {
        Emit(chunk, n);
        return;
    }
    bool dropping = false;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = chunk[i];
        if (dropping) {
            if (b != 'K' && b != 'R')
                continue;
            dropping = false;
        }
        m_raw.push_back(b);
        const size_t k = m_raw.size();
        const bool ok = b == 'K' && k >= 2 && m_raw[k - 2] == 'O';
        const bool error = b == 'R' && k >= 5 && std::memcmp(&m_raw[k - 5], "ERROR", 5) == 0;
        if (ok || error) {
            if (m_log != nullptr && m_log->IsCategoryEnabled(LOG_IO))
                m_log->TextOut(LOG_IO, "RAW REC (%d bytes): %s", static_cast<int>(k),
                               DataLogFileHandler::HexText(m_raw.data(), static_cast<long>(k)).c_str());
            Emit(m_raw.data(), k);
            m_raw.clear();
            dropping = true;
        } else if (k >= kRawMaxPacket) {
            if (m_log != nullptr)
                m_log->TextOut(LOG_IO, "ERROR THREAD READ---NON-HDLC data (%d bytes)", static_cast<int>(k));
            Emit(m_raw.data(), k);
            m_raw.clear();
        }
    }
}

void CDiagDeframer::FeedNonHdlc(const uint8_t* chunk, size_t n)
{
    size_t i = 0;
    while (i < n) {
        if (m_skipBytes > 0) {
            const size_t k = std::min(m_skipBytes, n - i);
            m_skipBytes -= k;
            i += k;
            continue;
        }
        if (m_assembly.empty()) {
            if (chunk[i] != 0x7E) {
                ++i;  // not a frame start
                continue;
            }
        }
        m_assembly.push_back(chunk[i++]);
        if (m_assembly.size() == 2 && m_assembly[1] != 0x01) {
            // 0x7E not followed by 0x01: resynchronise on this byte.
            const uint8_t last = m_assembly[1];
            m_assembly.clear();
            if (last == 0x7E)
                m_assembly.push_back(last);
            continue;
        }
        if (m_assembly.size() == 4) {
            const size_t length = m_assembly[2] | (m_assembly[3] << 8);
            m_needed = length + 5;
            if (m_needed > kNonHdlcBufferSize) {
                if (m_log != nullptr)
                    m_log->TextOut(LOG_IO, "ERROR THREAD READ---NON-HDLC frame of %d bytes exceeds the %d-byte buffer, frame is discarded",
                                   static_cast<int>(m_needed), static_cast<int>(kNonHdlcBufferSize));
                m_skipBytes = m_needed - 4;
                m_assembly.clear();
                m_needed = 0;
            }
            continue;
        }
        if (m_assembly.size() > 4 && m_assembly.size() == m_needed) {
            if (m_assembly.back() == 0x7E) {
                Emit(m_assembly.data() + 4, m_needed - 5);
            } else if (m_log != nullptr) {
                m_log->TextOut(LOG_IO, "ERROR THREAD READ---NON-HDLC frame without closing flag, frame is discarded");
            }
            m_assembly.clear();
            m_needed = 0;
        }
    }
}
