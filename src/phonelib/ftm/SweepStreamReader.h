#pragma once
// Bounded little-endian reader over a sweep result stream: every read is
// checked against the end first and a short stream raises
// SweepStreamShortError ("Insufficient response data to parse").
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

struct SweepStreamShortError : std::runtime_error {
    SweepStreamShortError() : std::runtime_error("Insufficient response data to parse") {}
};

class SweepStreamReader {
public:
    SweepStreamReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }
    const uint8_t* Take(size_t n)
    {
        if (n > m_size - m_pos)
            throw SweepStreamShortError();
        const uint8_t* p = m_data + m_pos;
        m_pos += n;
        return p;
    }
    void Skip(size_t n) { Take(n); }
    void Copy(void* destination, size_t n) { std::memcpy(destination, Take(n), n); }
    uint8_t U8() { return *Take(1); }
    uint16_t U16() { return Read<uint16_t>(); }
    uint32_t U32() { return Read<uint32_t>(); }
    uint64_t U64() { return Read<uint64_t>(); }
    int16_t S16() { return Read<int16_t>(); }
    int32_t S32() { return Read<int32_t>(); }

private:
    template <typename T>
    T Read()
    {
        T v;
        std::memcpy(&v, Take(sizeof(T)), sizeof(T));
        return v;
    }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};
