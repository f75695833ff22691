#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The valid channels of one link of one band: inclusive ranges plus single
// additional channels.
class CChannelDefinition
{
public:
    using Range = std::pair<std::int32_t, std::int32_t>;

    CChannelDefinition() = default;
    CChannelDefinition(const CChannelDefinition&) = default;
    CChannelDefinition& operator=(const CChannelDefinition&) = default;
    virtual ~CChannelDefinition();

    void AddRange(std::int32_t lo, std::int32_t hi);
    void Clear();
    // True when the channel lies in one of the ranges or is in the list.
    bool Contains(std::int32_t channel) const;
    // Lowest and highest frequency over every channel of the definition
    // (uplink frequencies, or the downlink frequencies that pair with them).
    // Leaves the outputs untouched when the definition has no channel.
    void GetFrequencyRange(int bandType, double& minMHz, double& maxMHz, bool uplink) const;

    std::vector<Range> ChannelRanges;
    std::vector<std::int32_t> ChannelList;
};
