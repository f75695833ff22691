#include "cleancal/RZCRfmPathGroupSource.h"

#include "sweep/CRZCRFCRepository.h"

namespace detail_RZCRfmPathGroupSource {

constexpr uint16_t kTechnology = 2;

RfmPathGroup Convert(const RZCCalPathGroup& g)
{
    RfmPathGroup out;
    for (const auto& kind : g)
        for (const RZCCalPathEntry& e : kind.second)
            out.paths[kind.first].push_back(RfmPathRecord{e.rfmPath.SignalPath(), e.rfmPath.field[2],
                                                          e.rfmPath.field[3], e.rfmPath.field[4], e.pathIndex,
                                                          e.antennaNumber});
    return out;
}

} // namespace detail_RZCRfmPathGroupSource

std::vector<RfmPathGroup> RZCRfmPathGroupSource::QueryPaths(int32_t band, bool txQuery,
                                                            const std::vector<uint8_t>& actions)
{
    namespace d = detail_RZCRfmPathGroupSource;
    const CRZCRFCRepository view(d::kTechnology, static_cast<uint16_t>(band), 0);
    std::vector<RZCCalPathGroup> groups;
    if (txQuery)
        view.QueryPaths(1, 0, 0, 0, actions, groups, {}, {}, 1);
    else
        view.QueryPaths(0, 1, 1, 1, actions, groups, {}, {}, 1);
    std::vector<RfmPathGroup> out;
    for (const RZCCalPathGroup& g : groups)
        out.push_back(d::Convert(g));
    return out;
}

bool RZCRfmPathGroupSource::GetPathGroupByTuneOrder(int32_t band, int32_t tuneOrder, RfmPathGroup& group)
{
    namespace d = detail_RZCRfmPathGroupSource;
    if (tuneOrder < 0)
        return false;
    const CRZCRFCRepository view(d::kTechnology, static_cast<uint16_t>(band), 0);
    RZCCalPathGroup g;
    view.GetTuneOrderPaths(static_cast<uint32_t>(tuneOrder), g);
    if (g.empty())
        return false;
    group = d::Convert(g);
    return true;
}

RZCRfmPathGroupSource& RZCRfmPathGroupSource::Instance()
{
    static RZCRfmPathGroupSource instance;
    return instance;
}
