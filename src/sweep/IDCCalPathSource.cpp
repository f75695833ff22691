#include "sweep/IDCCalPathSource.h"

#include <atomic>

#include "base/CApplicationException.h"

namespace detail_IDCCalPathSource {
std::atomic<IIDCCalPathSource*> g_source{nullptr};
} // namespace detail_IDCCalPathSource

IIDCCalPathSource* SetIDCCalPathSource(IIDCCalPathSource* source)
{
    return detail_IDCCalPathSource::g_source.exchange(source);
}

int32_t QueryIDCCalPathsFromRFCRepository(int32_t technology, int32_t band, uint8_t subBand, int32_t type)
{
    IIDCCalPathSource* s = detail_IDCCalPathSource::g_source.load();
    if (s == nullptr)
        throw CApplicationException("", " No IDC Path Records found. Make Sure Unified Tx Rx Cal Path Info Node enabled "
                                        "IDC path.");
    return s->CountIDCCalPaths(technology, band, subBand, type);
}
