#include "sweep/IDCCalPathSource.h"

#include <atomic>

#include "keys/RfPathRecordKeys.h"
#include "sweep/CRZCRFCRepository.h"

namespace detail_IDCCalPathSource {
std::atomic<IIDCCalPathSource*> g_source{nullptr};

// The RF path records of the band that have IDC entries of the type.
int32_t CountFromView(int32_t technology, int32_t band, uint8_t subBand, int32_t type)
{
    const CRZCRFCRepository view(static_cast<uint16_t>(technology), static_cast<uint16_t>(band), subBand);
    return static_cast<int32_t>(
        view.QueryIDCCalPathsFromRFCRepository({{RfPathRecordKeys::kIDCPathType.key, {type}}}).size());
}
} // namespace detail_IDCCalPathSource

IIDCCalPathSource* SetIDCCalPathSource(IIDCCalPathSource* source)
{
    return detail_IDCCalPathSource::g_source.exchange(source);
}

int32_t QueryIDCCalPathsFromRFCRepository(int32_t technology, int32_t band, uint8_t subBand, int32_t type)
{
    IIDCCalPathSource* s = detail_IDCCalPathSource::g_source.load();
    if (s == nullptr)
        return detail_IDCCalPathSource::CountFromView(technology, band, subBand, type);
    return s->CountIDCCalPaths(technology, band, subBand, type);
}
