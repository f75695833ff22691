#include "sweep/SupplementalLossSource.h"

#include <atomic>

namespace detail_SupplementalLossSource {
std::atomic<ISupplementalLossSource*> g_source{nullptr};
} // namespace detail_SupplementalLossSource

ISupplementalLossSource* SetSupplementalLossSource(ISupplementalLossSource* source)
{
    return detail_SupplementalLossSource::g_source.exchange(source);
}

ISupplementalLossSource* SupplementalLossSource()
{
    return detail_SupplementalLossSource::g_source.load();
}
