#include "sweep/SegmentLengthDiscovery.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"

const char* const kRadioSetupSegmentLengthEntry = "Radio Setup Segment Length Discovery Data";
const char* const kTearDownSegmentLengthEntry = "Tear Down Segment Length Discovery Data";

namespace detail_SegmentLengthDiscovery {

std::atomic<ISegmentLengthDiscoverySource*> g_source{nullptr};

uint32_t Narrow(uint64_t us)
{
    return static_cast<uint32_t>(std::min<uint64_t>(us, std::numeric_limits<uint32_t>::max()));
}

// Reads the entries the discovery result handler stored; an entry of
// another type counts as absent.
class RepositorySource : public ISegmentLengthDiscoverySource {
public:
    bool GetRadioSetupData(RadioSetupDiscoveryData& out) override
    {
        RadioSetupSegmentLengthMap stored;
        if (!Read(kRadioSetupSegmentLengthEntry, stored))
            return false;
        out.clear();
        for (const auto& tech : stored)
            for (const auto& type : tech.second)
                out[tech.first][type.first] =
                    DiscoveredSetupLength{Narrow(type.second.buildLength), Narrow(type.second.executeLength)};
        return true;
    }
    bool GetTearDownData(TearDownDiscoveryData& out) override
    {
        TearDownSegmentLengthMap stored;
        if (!Read(kTearDownSegmentLengthEntry, stored))
            return false;
        out.clear();
        for (const auto& tech : stored)
            out[tech.first] = Narrow(tech.second);
        return true;
    }

private:
    template <class T>
    static bool Read(const char* key, T& value)
    {
        IGlobalRepository* repo = GetGlobalRepository();
        if (!repo->HasKey(key))
            return false;
        try {
            repo->GetItem(key, value);
        } catch (const CApplicationException&) {
            return false;
        }
        return true;
    }
};

} // namespace detail_SegmentLengthDiscovery

ISegmentLengthDiscoverySource* SetSegmentLengthDiscoverySource(ISegmentLengthDiscoverySource* source)
{
    return detail_SegmentLengthDiscovery::g_source.exchange(source);
}

ISegmentLengthDiscoverySource* GetSegmentLengthDiscoverySource()
{
    static detail_SegmentLengthDiscovery::RepositorySource repository;
    ISegmentLengthDiscoverySource* s = detail_SegmentLengthDiscovery::g_source.load();
    return s != nullptr ? s : &repository;
}
