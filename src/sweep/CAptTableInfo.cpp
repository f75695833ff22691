#include "sweep/CAptTableInfo.h"

#include <algorithm>
#include <functional>

CAptTableInfo& CAptTableInfo::GetInstance()
{
    static CAptTableInfo instance;
    return instance;
}

void CAptTableInfo::Reset()
{
    table_.clear();
    loaded = 0;
}

const CAptTableInfo::Entry* CAptTableInfo::Find(uint32_t txPurpose, uint32_t channel, uint16_t paState) const
{
    for (const Entry& e : table_)
        if (e.txPurpose == txPurpose && e.channel == channel && e.paState == paState)
            return &e;
    return nullptr;
}

std::vector<uint32_t> CAptTableInfo::ChannelsFor(uint32_t txPurpose, uint16_t paState) const
{
    std::vector<uint32_t> channels;
    for (const Entry& e : table_)
        if (e.txPurpose == txPurpose && e.paState == paState)
            channels.push_back(e.channel);
    return channels;
}

const CAptTableInfo::Entry* CAptTableInfo::FindNearestChannel(uint32_t txPurpose, uint32_t channel,
                                                              uint16_t paState) const
{
    std::vector<uint32_t> channels = ChannelsFor(txPurpose, paState);
    if (channels.empty())
        return nullptr;
    if (std::find(channels.begin(), channels.end(), channel) == channels.end()) {
        std::sort(channels.begin(), channels.end(), std::greater<uint32_t>());
        auto lower = std::find_if(channels.begin(), channels.end(), [&](uint32_t c) { return c <= channel; });
        if (lower == channels.end())
            return nullptr;
        channel = *lower;
    }
    return Find(txPurpose, channel, paState);
}
