#pragma once
// The Tx calibration data blocks the measurement manager loads into the
// phone unchanged: the linearizer block (1546 bytes) and the frequency
// compensation block (169 bytes), with readers of the fields that the
// failure texts name.
#include <array>
#include <cstddef>
#include <cstdint>

struct Tx_Lin_Cal_Data {
    static constexpr size_t kSize = 1546;
    static constexpr size_t kChannel = 0;       // uint16
    static constexpr size_t kPaRanges = 2;      // 4 x uint8, sweeps 1 to 4
    static constexpr size_t kCounts = 6;        // 4 x uint8, measurements of sweeps 1 to 4
    static constexpr size_t kPowers = 522;      // 4 x 256 bytes of Tx power measurements
    static constexpr size_t kPowerBlock = 256;
    std::array<uint8_t, kSize> bytes{};

    uint16_t Channel() const { return static_cast<uint16_t>(bytes[kChannel] | (bytes[kChannel + 1] << 8)); }
    uint8_t PaRange(int sweep) const { return bytes[kPaRanges + sweep]; }
    uint8_t Count(int sweep) const { return bytes[kCounts + sweep]; }
};

struct Tx_Freq_Comp_Cal_Data {
    static constexpr size_t kSize = 169;
    static constexpr size_t kPaRanges = 0;   // 4 x uint8, sets 1 to 4
    static constexpr size_t kChannels = 4;   // 36 bytes: 18 x uint16
    static constexpr size_t kPowers = 40;    // 4 x 32 bytes: 16 x int16 per set
    static constexpr size_t kPowerBlock = 32;
    static constexpr size_t kChannelCount = 168;
    std::array<uint8_t, kSize> bytes{};

    uint8_t PaRange(int set) const { return bytes[kPaRanges + set]; }
    uint8_t ChannelCount() const { return bytes[kChannelCount]; }
};
