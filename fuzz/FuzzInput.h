#pragma once
// Reads typed values off the front of a fuzz input; past its end every read
// gives zero bytes, so a target never reads outside the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Left() const { return m_size - m_at; }
    bool Empty() const { return m_at >= m_size; }

    uint8_t Byte()
    {
        return m_at < m_size ? m_data[m_at++] : 0;
    }
    uint16_t U16()
    {
        const uint16_t lo = Byte();
        return static_cast<uint16_t>(lo | (Byte() << 8));
    }
    uint32_t U32()
    {
        const uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    // Up to n bytes (fewer at the end of the input).
    std::vector<uint8_t> Bytes(size_t n)
    {
        n = std::min(n, Left());
        std::vector<uint8_t> out(m_data + m_at, m_data + m_at + n);
        m_at += n;
        return out;
    }
    // A block prefixed by its 16-bit length.
    std::vector<uint8_t> Block() { return Bytes(U16()); }
    std::vector<uint8_t> Rest() { return Bytes(Left()); }
    std::string RestText()
    {
        const std::vector<uint8_t> b = Rest();
        return std::string(b.begin(), b.end());
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};
