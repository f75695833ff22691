#include "rzc/XptCalTimeDetails.h"

#include <stdexcept>

#include "repository/IGlobalRepository.h"

XptCalTimeDetails GetXptCalTimeDetails(int32_t technology, int32_t band, uint8_t subBand)
{
    IGlobalRepository* repo = GetGlobalRepository();
    if (!repo->HasKey(kXptCalTimeDetailsKey))
        return XptCalTimeDetails{};
    XptCalTimeDetailsMap map;
    repo->GetItem(kXptCalTimeDetailsKey, map);
    const auto t = map.find(technology);
    if (t == map.end())
        throw std::out_of_range("invalid map<K, T> key");
    const auto b = t->second.find({band, subBand});
    if (b == t->second.end())
        throw std::out_of_range("invalid map<K, T> key");
    return b->second;
}
