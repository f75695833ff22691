#pragma once

// The data tables of the band helper. Only the band helper and its tests
// include this header; everyone else goes through CBandHelper's operations.

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "phonelib/band/CChannelDefinition.h"

struct CBandHelperTables
{
    using RangeList = std::vector<CChannelDefinition::Range>;

    std::map<std::int32_t, RangeList> BandChannelRanges;
    std::map<std::int32_t, CChannelDefinition> ULChannelDefinitions;
    std::map<std::int32_t, CChannelDefinition> DLChannelDefinitions;
    std::map<std::int32_t, std::vector<std::uint16_t>> NR5GRasterSteps;
    std::map<std::int32_t, std::vector<std::int32_t>> LTEBandwidths;

    bool ChannelTablesBuilt = false;
    bool RasterTableBuilt = false;
    bool BandwidthTableBuilt = false;

    // Guard the first build of each group against concurrent first use.
    std::once_flag channelOnce;
    std::once_flag rasterOnce;
    std::once_flag bandwidthOnce;
};
