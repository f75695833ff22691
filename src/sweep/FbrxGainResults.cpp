#include "sweep/FbrxGainResults.h"

#include <atomic>
#include <cmath>

#include "sweep/BuilderMessage.h"

namespace detail_FbrxGainResults {
std::atomic<IFbrxGainResultsSource*> g_source{nullptr};
constexpr size_t kMaxPaths = 24, kMaxGroups = 4, kMaxChannels = 8, kMaxMeasurements = 8;
constexpr size_t kPath = 7368, kGroup = 1834, kChannel = 229, kMeasurement = 28;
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
    b.Set<uint8_t>(0, hundredths ? 2 : 0);
    b.Set<uint16_t>(1, band);
    b.Set<uint8_t>(3, subBand);
    b.Set<uint8_t>(4, uint8_t(paths.size()));
    for (size_t pi = 0; pi < paths.size(); ++pi) {
        const FbrxGainPathResult& p = paths[pi];
        const size_t po = 5 + kPath * pi;
        if (p.extraPair)
            extraPair = true;
        b.Set<int32_t>(po + 0, p.signalPath);
        b.Set<uint16_t>(po + 16, p.rfmDevice);
        b.Set<uint16_t>(po + 18, p.antennaPath);
        b.Set<uint16_t>(po + 20, p.pllId);
        b.Set<uint16_t>(po + 22, p.segmentDuration);
        b.Set<uint8_t>(po + 28, p.nvContainer);
        b.Set<uint8_t>(po + 30, uint8_t(p.groups.size()));
        for (size_t gi = 0; gi < p.groups.size(); ++gi) {
            const FbrxGainGroup& g = p.groups[gi];
            const size_t go = po + 32 + kGroup * gi;
            b.Set<uint8_t>(go + 0, g.key);
            b.Set<uint8_t>(go + 1, uint8_t(g.channels.size()));
            for (size_t ci = 0; ci < g.channels.size(); ++ci) {
                const FbrxGainChannelEntry& c = g.channels[ci];
                const size_t co = go + 2 + kChannel * ci;
                b.Set<int32_t>(co + 0, c.channel);
                b.Set<uint8_t>(co + 4, uint8_t(c.measurements.size()));
                for (size_t mi = 0; mi < c.measurements.size(); ++mi) {
                    const FbrxGainMeasurement& m = c.measurements[mi];
                    if (m.status != 1)
                        return FbrxFillResult::InvalidMeasurement;
                    const size_t mo = co + 5 + kMeasurement * mi;
                    b.Set<uint32_t>(mo + 0, m.value16);
                    b.Set<uint16_t>(mo + 14, m.value30);
                    b.Set<uint16_t>(mo + 16, m.value32);
                    b.Set<int16_t>(mo + 18, int16_t(std::lround(m.gainDb * scale)));
                    b.Set<uint8_t>(mo + 20, m.value36);
                    b.Set<uint8_t>(mo + 21, m.value37);
                    b.Set<uint8_t>(mo + 23, m.value2);
                    if (p.extraPair) {
                        b.Set<uint16_t>(mo + 24, m.value44);
                        b.Set<uint16_t>(mo + 26, m.value46);
                    }
                }
            }
        }
    }
    return FbrxFillResult::Ok;
}
