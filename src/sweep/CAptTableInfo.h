#pragma once
// The process-wide cache of APT characterization data that the
// self-calibration agents load and the APT, full-bias, automatic APT and FBRx
// gain builders read: per Tx purpose, channel and PA state, the points of
// power to setting, plus the identification of the power amplifier.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class CAptTableInfo {
public:
    struct Entry {
        uint32_t txPurpose = 0;
        uint32_t channel = 0;
        uint16_t paState = 0;
        std::map<double, uint16_t> points;  // power (dBm) -> setting
    };

    // The single instance, made empty on first use.
    static CAptTableInfo& GetInstance();
    virtual ~CAptTableInfo() = default;

    // Empties the table; `loaded` becomes 0.
    void Reset();
    void Add(const Entry& entry) { table_.push_back(entry); }
    // The entry with all three equal, in table order; none when there is none.
    const Entry* Find(uint32_t txPurpose, uint32_t channel, uint16_t paState) const;
    // The channels of all entries of the purpose and PA state, in table order.
    std::vector<uint32_t> ChannelsFor(uint32_t txPurpose, uint16_t paState) const;
    // The entry of the channel when stored, else of the nearest lower stored
    // channel; none when every stored channel is above it.
    const Entry* FindNearestChannel(uint32_t txPurpose, uint32_t channel, uint16_t paState) const;

    uint16_t manufactureId = 0;
    uint16_t productId = 0;
    uint16_t revisionId = 0;
    uint8_t loaded = 0;  // 1 once an agent filled the table for the current run

private:
    CAptTableInfo() = default;
    std::vector<Entry> table_;
};
