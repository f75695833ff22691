#include "sweep/RxOffsetCharTable.h"

#include <atomic>

namespace detail_RxOffsetCharTable {
std::atomic<IRxOffsetCharV3Source*> g_source{nullptr};
} // namespace detail_RxOffsetCharTable

IRxOffsetCharV3Source* SetRxOffsetCharV3Source(IRxOffsetCharV3Source* source)
{
    return detail_RxOffsetCharTable::g_source.exchange(source);
}

bool LookupRxOffsetCharV3(int32_t technology, int32_t band, uint8_t subBand, RxOffsetCharEntries& out)
{
    IRxOffsetCharV3Source* s = detail_RxOffsetCharTable::g_source.load();
    return s != nullptr && s->Lookup(technology, band, subBand, out);
}
