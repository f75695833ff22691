#include "phone_emulator/EmulatorHdlc.h"

#include <algorithm>

namespace emu {

uint16_t Fcs16(const uint8_t* data, size_t n)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : static_cast<uint16_t>(crc >> 1);
    }
    return static_cast<uint16_t>(crc ^ 0xFFFF);
}

std::vector<uint8_t> HdlcFrame(const std::vector<uint8_t>& payload, bool corruptFcs, bool leadingFlag)
{
    std::vector<uint8_t> raw = payload;
    uint16_t fcs = Fcs16(payload);
    if (corruptFcs)
        fcs ^= 0x5A5A;
    raw.push_back(static_cast<uint8_t>(fcs & 0xFF));
    raw.push_back(static_cast<uint8_t>(fcs >> 8));
    std::vector<uint8_t> out;
    if (leadingFlag)
        out.push_back(0x7E);
    for (uint8_t b : raw) {
        if (b == 0x7E || b == 0x7D) {
            out.push_back(0x7D);
            out.push_back(static_cast<uint8_t>(b ^ 0x20));
        } else {
            out.push_back(b);
        }
    }
    out.push_back(0x7E);
    return out;
}

std::vector<uint8_t> NonHdlcFrame(const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> out(payload.size() + 5);
    out[0] = 0x7E;
    out[1] = 0x01;
    out[2] = static_cast<uint8_t>(payload.size() & 0xFF);
    out[3] = static_cast<uint8_t>(payload.size() >> 8);
    std::copy(payload.begin(), payload.end(), out.begin() + 4);
    out.back() = 0x7E;
    return out;
}

std::vector<ReceivedFrame> HdlcReader::Feed(const uint8_t* data, size_t n)
{
    std::vector<ReceivedFrame> frames;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = data[i];
        if (b == 0x7E) {
            if (!m_current.empty()) {
                ReceivedFrame f;
                f.fcsOk = m_current.size() >= 2 && Fcs16(m_current) == 0x0F47;
                f.payload.assign(m_current.begin(), m_current.end() - (m_current.size() >= 2 ? 2 : m_current.size()));
                frames.push_back(std::move(f));
                m_current.clear();
            }
            m_escape = false;
        } else if (b == 0x7D) {
            m_escape = true;
        } else {
            if (m_current.size() >= 65536)
                m_current.clear();  // runaway frame: dropped
            m_current.push_back(m_escape ? static_cast<uint8_t>(b ^ 0x20) : b);
            m_escape = false;
        }
    }
    return frames;
}

std::vector<std::vector<uint8_t>> NonHdlcReader::Feed(const uint8_t* data, size_t n)
{
    std::vector<std::vector<uint8_t>> frames;
    for (size_t i = 0; i < n; ++i) {
        if (m_current.empty() && data[i] != 0x7E)
            continue;
        m_current.push_back(data[i]);
        if (m_current.size() >= 4) {
            const size_t length = m_current[2] | (m_current[3] << 8);
            if (m_current.size() == length + 5) {
                frames.emplace_back(m_current.begin() + 4, m_current.end() - 1);
                m_current.clear();
            }
        }
    }
    return frames;
}

} // namespace emu
