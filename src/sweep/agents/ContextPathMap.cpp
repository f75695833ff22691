#include "sweep/agents/ContextPathMap.h"

std::map<int32_t, std::vector<RadioPathEntryV1>> ToContextPathMap(const RZCCalPathGroup& group, bool rxOnly)
{
    std::map<int32_t, std::vector<RadioPathEntryV1>> out;
    for (const auto& [kind, entries] : group) {
        if (rxOnly && kind != 1)
            continue;
        std::vector<RadioPathEntryV1>& list = out[kind];
        for (const RZCCalPathEntry& e : entries) {
            RadioPathEntryV1 r;
            r.selected = e.selected;
            r.signalPath = int32_t(e.rfmPath.SignalPath());
            r.rfmDevice = e.rfmPath.field[2];
            r.antennaPath = e.rfmPath.field[3];
            r.pllId = e.rfmPath.field[4];
            r.keyExtra = e.rfmPath.field[5];
            r.direction = e.receive;
            r.antennaNumber = e.antennaNumber;
            r.auxValue = e.reserved;
            list.push_back(r);
        }
    }
    return out;
}
