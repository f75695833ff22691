#include "sweep/FbrxGainResults.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "sweep/BuilderMessage.h"

namespace detail_FbrxGainResults {
std::atomic<IFbrxGainResultsSource*> g_source{nullptr};
constexpr size_t kMaxPaths = FbrxGainPaths::kMaxPaths, kMaxGroups = FbrxGainPaths::Path::kMaxGroups,
                 kMaxChannels = FbrxGainPaths::Group::kMaxChannels, kMaxMeasurements = FbrxGainPaths::Channel::kMaxMeas;
constexpr size_t kPath = FbrxGainPaths::kPath, kGroup = FbrxGainPaths::Path::kGroup, kChannel = FbrxGainPaths::Group::kChannel,
                 kMeasurement = FbrxGainPaths::Channel::kMeasSize;

template <typename T>
void Put(cal_sweep_fbrx_gain_paths_results& b, size_t offset, T value)
{
    std::memcpy(b.bytes + offset, &value, sizeof(T));
}
} // namespace detail_FbrxGainResults

IFbrxGainResultsSource* SetFbrxGainResultsSource(IFbrxGainResultsSource* source)
{
    return detail_FbrxGainResults::g_source.exchange(source);
}

std::vector<FbrxGainPathResult> QueryFbrxGainResults(int32_t technology, int32_t band, uint8_t subBand)
{
    IFbrxGainResultsSource* s = detail_FbrxGainResults::g_source.load();
    return s != nullptr ? s->GetResults(technology, band, subBand) : std::vector<FbrxGainPathResult>{};
}

void RemoveFbrxGainResults(int32_t technology, int32_t band, uint8_t subBand, int32_t signalPath, uint16_t rfmDevice,
                           uint16_t antennaPath, uint16_t pllId)
{
    if (IFbrxGainResultsSource* s = detail_FbrxGainResults::g_source.load())
        s->RemoveResults(technology, band, subBand, signalPath, rfmDevice, antennaPath, pllId);
}

uint16_t FbrxResultsBand(int32_t technology, int32_t rfMode, int32_t band)
{
    if (technology == 2) {
        switch (rfMode) {
        case 10:
            return 900;
        case 11:
            return 1800;
        case 12:
            return 1900;
        case 18:
            return 850;
        default:
            break;
        }
    }
    return uint16_t(band);
}

FbrxFillResult FillFbrxGainPathsResults(cal_sweep_fbrx_gain_paths_results& b, const std::vector<FbrxGainPathResult>& paths,
                                        bool hundredths, uint16_t band, uint8_t subBand, bool& extraPair, std::string* what)
{
    using namespace detail_FbrxGainResults;
    auto tooLarge = [what](const char* level, size_t count, size_t max) {
        if (what != nullptr)
            *what = BuilderMessage(count, " ", level, " (at most ", max, ")");
        return FbrxFillResult::TooLarge;
    };
    if (paths.size() > kMaxPaths)
        return tooLarge("paths", paths.size(), kMaxPaths);
    for (const FbrxGainPathResult& p : paths) {
        if (p.groups.size() > kMaxGroups)
            return tooLarge("groups", p.groups.size(), kMaxGroups);
        for (const FbrxGainGroup& g : p.groups) {
            if (g.channels.size() > kMaxChannels)
                return tooLarge("channel entries", g.channels.size(), kMaxChannels);
            for (const FbrxGainChannelEntry& c : g.channels)
                if (c.measurements.size() > kMaxMeasurements)
                    return tooLarge("measurements", c.measurements.size(), kMaxMeasurements);
        }
    }
    extraPair = false;
    const double scale = hundredths ? 100.0 : 10.0;
    Put<uint8_t>(b, 0, hundredths ? 2 : 0);
    Put<uint16_t>(b, 1, band);
    Put<uint8_t>(b, 3, subBand);
    Put<uint8_t>(b, 4, uint8_t(paths.size()));
    for (size_t pi = 0; pi < paths.size(); ++pi) {
        const FbrxGainPathResult& p = paths[pi];
        const size_t po = 5 + kPath * pi;
        if (p.extraPair)
            extraPair = true;
        Put<int32_t>(b, po + 0, p.signalPath);
        Put<uint16_t>(b, po + 16, p.rfmDevice);
        Put<uint16_t>(b, po + 18, p.antennaPath);
        Put<uint16_t>(b, po + 20, p.pllId);
        Put<uint16_t>(b, po + 22, p.segmentDuration);
        Put<uint8_t>(b, po + 28, p.nvContainer);
        Put<uint8_t>(b, po + 30, uint8_t(p.groups.size()));
        for (size_t gi = 0; gi < p.groups.size(); ++gi) {
            const FbrxGainGroup& g = p.groups[gi];
            const size_t go = po + 32 + kGroup * gi;
            Put<uint8_t>(b, go + 0, g.key);
            Put<uint8_t>(b, go + 1, uint8_t(g.channels.size()));
            for (size_t ci = 0; ci < g.channels.size(); ++ci) {
                const FbrxGainChannelEntry& c = g.channels[ci];
                const size_t co = go + 2 + kChannel * ci;
                Put<int32_t>(b, co + 0, c.channel);
                Put<uint8_t>(b, co + 4, uint8_t(c.measurements.size()));
                for (size_t mi = 0; mi < c.measurements.size(); ++mi) {
                    const FbrxGainMeasurement& m = c.measurements[mi];
                    if (m.status != 1)
                        return FbrxFillResult::InvalidMeasurement;
                    const size_t mo = co + 5 + kMeasurement * mi;
                    Put<uint32_t>(b, mo + 0, m.value16);
                    Put<uint16_t>(b, mo + 14, m.value30);
                    Put<uint16_t>(b, mo + 16, m.value32);
                    Put<int16_t>(b, mo + 18, int16_t(std::lround(m.gainDb * scale)));
                    Put<uint8_t>(b, mo + 20, m.value36);
                    Put<uint8_t>(b, mo + 21, m.value37);
                    Put<uint8_t>(b, mo + 23, m.value2);
                    if (p.extraPair) {
                        Put<uint16_t>(b, mo + 24, m.value44);
                        Put<uint16_t>(b, mo + 26, m.value46);
                    }
                }
            }
        }
    }
    return FbrxFillResult::Ok;
}
