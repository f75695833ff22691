#pragma once
// Scanning for the two HDLC control bytes (0x7D escape, 0x7E flag) eight
// bytes at a time, so that the framer and the deframer copy the plain runs
// between them in bulk.
#include <bit>
#include <cstddef>
#include <cstdint>

namespace hdlc_run {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

// Eight bytes, byte i in bits 8i..8i+7 whatever the host byte order (one
// load on little-endian hosts).
inline uint64_t Load8(const uint8_t* p)
{
    return static_cast<uint64_t>(p[0]) | static_cast<uint64_t>(p[1]) << 8 | static_cast<uint64_t>(p[2]) << 16 |
           static_cast<uint64_t>(p[3]) << 24 | static_cast<uint64_t>(p[4]) << 32 | static_cast<uint64_t>(p[5]) << 40 |
           static_cast<uint64_t>(p[6]) << 48 | static_cast<uint64_t>(p[7]) << 56;
}

// High bit of each byte of w that is 0x7D or 0x7E. Bits above the lowest set
// one may be false hits (borrow), the lowest set one is always exact.
inline uint64_t ControlBytes(uint64_t w)
{
    const uint64_t flag = w ^ (kOnes * 0x7E);
    const uint64_t escape = w ^ (kOnes * 0x7D);
    return ((flag - kOnes) & ~flag & kHighs) | ((escape - kOnes) & ~escape & kHighs);
}

} // namespace hdlc_run

// Number of leading bytes of data[0, n) that are neither 0x7D nor 0x7E.
inline size_t HdlcPlainRunLength(const uint8_t* data, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t hits = hdlc_run::ControlBytes(hdlc_run::Load8(data + i));
        if (hits != 0)
            return i + static_cast<size_t>(std::countr_zero(hits)) / 8;
    }
    while (i < n && data[i] != 0x7D && data[i] != 0x7E)
        ++i;
    return i;
}
