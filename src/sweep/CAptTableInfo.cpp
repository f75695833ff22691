#include "sweep/CAptTableInfo.h"

#include "sweep/RZCFBRxGainParams.h"

CAptTableInfo& CAptTableInfo::GetInstance()
{
    static CAptTableInfo instance;
    return instance;
}

void CAptTableInfo::Clear()
{
    loaded = 0;
    manufactureId = productId = revisionId = 0;
    lookupSucceeded = 0;
    entries.clear();
}

CAptTableInfo::Map::const_iterator CAptTableInfo::FindEntry(int32_t first, int32_t channel, int32_t paState) const
{
    return entries.find(Key{first, channel, paState});
}

std::vector<int32_t> CAptTableInfo::ChannelsFor(int32_t first, int32_t paState) const
{
    std::vector<int32_t> channels;
    for (const auto& entry : entries)
        if (std::get<0>(entry.first) == first && std::get<2>(entry.first) == paState)
            channels.push_back(std::get<1>(entry.first));
    return channels;
}

CAptTableInfo::Map::const_iterator CAptTableInfo::FindNearestLowerChannelEntry(int32_t first, int32_t channel,
                                                                               int32_t paState) const
{
    const std::vector<int32_t> channels = ChannelsFor(first, paState);
    for (auto it = channels.rbegin(); it != channels.rend(); ++it)
        if (*it <= channel)
            return FindEntry(first, *it, paState);
    return entries.end();
}

CAptTableInfo::Map::const_iterator CAptTableInfo::FindNearestChannelEntry(int32_t bandwidth, int32_t c,
                                                                          int32_t paState) const
{
    bool haveAbove = false, haveBelow = false;
    int32_t above = 0, below = 0;
    for (const int32_t ch : ChannelsFor(bandwidth, paState)) {
        if (ch >= c && (!haveAbove || ch < above)) {
            above = ch;
            haveAbove = true;
        }
        if (ch <= c && (!haveBelow || ch > below)) {
            below = ch;
            haveBelow = true;
        }
    }
    if (!haveAbove && !haveBelow)
        return entries.end();
    int32_t chosen;
    if (!haveAbove)
        chosen = below;
    else if (!haveBelow)
        chosen = above;
    else
        chosen = (int64_t(above) - c) < (int64_t(c) - below) ? above : below;
    return FindEntry(bandwidth, chosen, paState);
}

bool CAptTableInfo::IsParamSetComplete(const RZCFBRxGainParams& set)
{
    const size_t n = set.Gain_State_List.size();
    return n != 0 && set.PA_State_List.size() == n && set.Bias_List.size() == n && set.Icq_List.size() == n;
}

void CAptTableInfo::CompleteParamSetFromAptTable(RZCFBRxGainParams& set, std::vector<std::string>& errors) const
{
    if (IsParamSetComplete(set))
        return;
    if (loaded == 0 || entries.empty()) {
        errors.push_back(
            "Bias/ICQ in the cal param is empty and no APT char data was found for this band in the APT Bias xml");
        return;
    }
    std::vector<uint16_t> bias, icq;
    for (uint16_t paState : set.PA_State_List)
        for (const auto& [key, points] : entries)
            if (std::get<2>(key) == int32_t(paState) && !points.empty()) {
                bias.push_back(uint16_t(points.front().bias));
                icq.push_back(uint16_t(points.front().icq));
                break;
            }
    if (set.Bias_List.empty())
        set.Bias_List = bias;
    if (set.Icq_List.empty())
        set.Icq_List = icq;
}
