#include "sweep/CAptTableInfo.h"


CAptTableInfo& CAptTableInfo::GetInstance()
{
    static CAptTableInfo instance;
    return instance;
}

CAptTableInfo::Map::const_iterator CAptTableInfo::FindEntry(int32_t first, int32_t channel, int32_t paState) const
{
    return entries.find(Key{first, channel, paState});
}

CAptTableInfo::Map::const_iterator CAptTableInfo::FindNearestChannelEntry(int32_t bandwidth, int32_t c, int32_t paState) const
{
    bool haveAbove = false, haveBelow = false;
    int32_t above = 0, below = 0;
    for (const auto& [key, points] : entries) {
        if (std::get<0>(key) != bandwidth || std::get<2>(key) != paState)
            continue;
        const int32_t ch = std::get<1>(key);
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
    return entries.find(Key{bandwidth, chosen, paState});
}

void CAptTableInfo::Clear()
{
    loaded = 0;
    mfgId = productId = revisionId = 0;
    lookupSucceeded = 0;
    entries.clear();
}
