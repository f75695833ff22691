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
    // The RGI list leads: one PA state, bias and ICQ per RGI step.
    const size_t n = set.RGI_List.size();
    return n != 0 && set.PA_State_List.size() == n && set.Bias_List.size() == n && set.Icq_List.size() == n;
}

void CAptTableInfo::CompleteParamSetFromAptTable(RZCFBRxGainParams& set, std::vector<std::string>& errors) const
{
    if (IsParamSetComplete(set))
        return;
    if (loaded == 0) {
        errors.push_back(
            "Bias/ICQ in the cal param is empty and no APT char data was found for this band in the APT Bias xml");
        return;
    }
    // Per PA state, the highest-power point of the first entry (in key order)
    // of that PA state that has points.
    std::map<uint16_t, uint16_t> biasByState, icqByState;
    for (uint16_t paState : set.PA_State_List)
        for (const auto& [key, points] : entries) {
            if (std::get<2>(key) != int32_t(paState) || points.empty())
                continue;
            auto top = points.begin();
            for (auto it = points.begin(); it != points.end(); ++it)
                if (it->targetPowerDbm >= top->targetPowerDbm)
                    top = it;
            biasByState.insert({paState, uint16_t(top->bias)});
            icqByState.insert({paState, uint16_t(top->icq)});
        }
    if (set.Bias_List.empty())
        LookupPerPaStateValues(set.PA_State_List, biasByState, set.Bias_List, errors);
    if (set.Icq_List.empty())
        LookupPerPaStateValues(set.PA_State_List, icqByState, set.Icq_List, errors);
}

void CAptTableInfo::LookupPerPaStateValues(const std::vector<uint16_t>& paStates,
                                           const std::map<uint16_t, uint16_t>& byState, std::vector<uint16_t>& target,
                                           std::vector<std::string>& errors)
{
    for (uint16_t paState : paStates) {
        auto it = byState.find(paState);
        if (it == byState.end()) {
            errors.push_back("Unable to find a Bias value for PA state " + std::to_string(paState) +
                             " in the APT Bias xml");
            return;
        }
        target.push_back(it->second);
    }
}

CESCAgentSeqCalHelper& CESCAgentSeqCalHelper::GetInstance()
{
    static CESCAgentSeqCalHelper helper;
    return helper;
}
