#pragma once
// The 16-byte key of the per-path parameter maps: the 32-bit signal path
// (key fields 0 and 1 as its low and high 16 bits), then the 16-bit fields 2
// to 6 (RFM device, antenna path, PLL id and two more) and two bytes that are
// never compared. 0xFFFF in a 16-bit field, and 0x0000FFFF as the signal
// path, is the wildcard value.
#include <array>
#include <cstdint>
#include <cstring>

struct ESCLookupKey {
    std::array<uint16_t, 8> field{0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

    uint32_t SignalPath() const { return uint32_t(field[0]) | (uint32_t(field[1]) << 16); }
    void SetSignalPath(uint32_t value)
    {
        field[0] = uint16_t(value & 0xFFFF);
        field[1] = uint16_t(value >> 16);
    }

    uint32_t Pair() const { return SignalPath(); }

    // The all-wildcard key (second field 0): the entry holding a band's values.
    static ESCLookupKey Wildcard() { return ESCLookupKey{}; }
    // A key for a path: the given values, every other field the wildcard.
    static ESCLookupKey ForPath(uint32_t signalPath, uint16_t rfmDevice, uint16_t antennaPath)
    {
        ESCLookupKey k;
        k.SetSignalPath(signalPath);
        k.field[2] = rfmDevice;
        k.field[3] = antennaPath;
        return k;
    }
    // The full key of an RF path: signal path, RFM device, antenna path, PLL
    // id and the value after it.
    static ESCLookupKey ForPathKey(uint32_t signalPath, uint16_t rfmDevice, uint16_t antennaPath, uint16_t pllId,
                                   uint16_t extra)
    {
        ESCLookupKey k = ForPath(signalPath, rfmDevice, antennaPath);
        k.field[4] = pllId;
        k.field[5] = extra;
        return k;
    }

    // Whether the stored key accepts this (query) key: the stored signal
    // path (fields 0 and 1 as a pair) equals the query's or is the wildcard
    // pair (0xFFFF, 0), and each stored field 2 to 6 equals the query's or
    // is 0xFFFF. Wildcards are taken from the stored key only: a query field
    // of 0xFFFF matches only a stored 0xFFFF.
    bool Matches(const ESCLookupKey& stored) const
    {
        if (stored.SignalPath() != SignalPath() && stored.SignalPath() != 0x0000FFFFu)
            return false;
        for (size_t k = 2; k <= 6; ++k)
            if (stored.field[k] != field[k] && stored.field[k] != 0xFFFF)
                return false;
        return true;
    }

    // Fields 0, 2, 3, then 4 (field 1 instead when field 4 is 0xFFFF in both),
    // then 5 and 6.
    bool operator<(const ESCLookupKey& o) const
    {
        const size_t fourth = (field[4] == 0xFFFF && o.field[4] == 0xFFFF) ? 1 : 4;
        for (size_t k : {size_t(0), size_t(2), size_t(3), fourth, size_t(5), size_t(6)})
            if (field[k] != o.field[k])
                return field[k] < o.field[k];
        return false;
    }
    bool operator==(const ESCLookupKey& o) const { return !(*this < o) && !(o < *this); }
};
static_assert(sizeof(ESCLookupKey) == 16);
