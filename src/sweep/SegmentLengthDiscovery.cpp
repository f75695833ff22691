#include "sweep/SegmentLengthDiscovery.h"

#include <atomic>

namespace detail_SegmentLengthDiscovery {
std::atomic<ISegmentLengthDiscoverySource*> g_source{nullptr};
}

ISegmentLengthDiscoverySource* SetSegmentLengthDiscoverySource(ISegmentLengthDiscoverySource* source)
{
    return detail_SegmentLengthDiscovery::g_source.exchange(source);
}

ISegmentLengthDiscoverySource* GetSegmentLengthDiscoverySource()
{
    return detail_SegmentLengthDiscovery::g_source.load();
}
