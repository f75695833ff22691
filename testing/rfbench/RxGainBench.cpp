#include "rfbench/RxGainBench.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace rfbench {

emu::RxGainPath RxGainPathFromBench(RfBench& bench, int32_t rfMode, int32_t benchPath, emu::RxGainPath path,
                                    const std::vector<RxGainChannel>& channels, const std::vector<RxGainLevel>& levels)
{
    bench.ReportRfMode(rfMode);
    bench.ReportPath(benchPath);
    path.channels.clear();
    path.offsets.clear();
    for (const RxGainChannel& c : channels) {
        path.channels.push_back(c.channel);
        bench.ReportChannel(c.channel);
        for (const RxGainLevel& l : levels) {
            bench.ReportDownlink(c.mhz, l.dlDbm, true);
            path.offsets[l.lnaState].push_back(static_cast<int16_t>(bench.RxAgc()));
        }
    }
    bench.ReportDownlink(0.0, -200.0, false);
    return path;
}

emu::SweepEngine::SweepSectionWriter RxGainFromSweep(RfBench& bench, int32_t rfMode, int32_t benchPath,
                                                     emu::RxGainPath pathFields, emu::RxGainResult nv,
                                                     std::vector<uint8_t> ownLnaStates)
{
    pathFields.channels.clear();
    pathFields.offsets.clear();
    nv.paths.clear();
    return [&bench, rfMode, benchPath, pathFields, nv, ownLnaStates](const std::vector<emu::SweepEngine::Segment>& sweep,
                                                      unsigned index) {
        using Segment = emu::SweepEngine::Segment;
        size_t from = 0;
        for (size_t k = 0; k < index && k < sweep.size(); ++k)
            if (sweep[k].dataAction != 0xFFFFFFFF)
                from = k + 1;
        // The receive paths of the radio set-up in force, with their channel.
        std::vector<std::pair<emu::RxGainPath, uint32_t>> rxPaths;
        std::vector<emu::RxGainPath> measured;
        const auto same = [](const emu::RxGainPath& a, const emu::RxGainPath& b) {
            return std::tie(a.band, a.rfmDevice, a.signalPath, a.antennaPath) ==
                   std::tie(b.band, b.rfmDevice, b.signalPath, b.antennaPath);
        };
        // The phone measures a build's gain states in the execute segment
        // that follows it (the build's own when none does), with the level
        // the generator's list sends in the middle of that segment; without
        // a timed sweep, with the level the generator holds now.
        const auto agcAt = [&](size_t build) {
            size_t at = build;
            for (size_t j = build + 1; j < sweep.size(); ++j)
                if (sweep[j].seqExecType == sweep[build].seqBuildType) {
                    at = j;
                    break;
                }
            const std::optional<double> start = bench.SweepStateStartMs(at);
            return static_cast<int16_t>(start ? bench.RxAgcAt(*start + sweep[at].interval / 2000.0) : bench.RxAgc());
        };
        const auto measure = [&](const emu::RxGainPath& key, uint32_t channel, const std::vector<uint8_t>& states,
                                 size_t build) {
            auto it = std::find_if(measured.begin(), measured.end(), [&](const auto& m) { return same(m, key); });
            if (it == measured.end()) {
                measured.push_back(key);
                it = measured.end() - 1;
            }
            auto c = std::find(it->channels.begin(), it->channels.end(), channel);
            const size_t column = size_t(c - it->channels.begin());
            if (c == it->channels.end())
                it->channels.push_back(channel);
            bench.ReportRfMode(rfMode);
            bench.ReportPath(benchPath);
            bench.ReportChannel(channel);
            const int16_t agc = agcAt(build);
            for (uint8_t state : states) {
                std::vector<int16_t>& row = it->offsets[state];
                row.resize(it->channels.size(), 0);
                row[column] = agc;
            }
        };
        for (size_t k = from; k < index && k < sweep.size(); ++k) {
            const Segment& s = sweep[k];
            if (s.radioSetupVersion == 1 && s.radioSetupTearDown == 0 && !s.radioPaths.empty()) {
                rxPaths.clear();
                for (const Segment::RadioPath& r : s.radioPaths)
                    if (r.direction == 1 && !r.values.empty()) {
                        emu::RxGainPath p = pathFields;
                        p.technology = uint8_t(s.radioSetupTechnology);
                        p.band = r.band;
                        p.rfmDevice = r.device;
                        p.signalPath = r.signalPath;
                        p.antennaPath = r.antennaPath;
                        rxPaths.emplace_back(p, r.values.front());
                    }
            }
            // A build that sends its layout byte alone names nothing: the
            // phone measures its own LNA states on every receive path.
            const bool alone = std::any_of(s.buildElements.begin(), s.buildElements.end(),
                                           [](const auto& e) { return e.first == 0x2FE; });
            const std::vector<uint8_t>& states = alone ? ownLnaStates : s.lnaStates;
            if ((s.rxGainBand < 0 && !alone) || states.empty())
                continue;
            for (const auto& entry : rxPaths) {
                const emu::RxGainPath& path = entry.first;
                const bool named = std::any_of(s.rxGainPaths.begin(), s.rxGainPaths.end(), [&](const auto& n) {
                    return n.signalPath == path.signalPath && n.device == path.rfmDevice && n.antennaPath == path.antennaPath;
                });
                if (s.rxGainPaths.empty() || named)
                    measure(path, entry.second, states, k);
            }
        }
        if (measured.empty())
            return emu::Bytes{};
        emu::RxGainResult result = nv;
        result.paths = measured;
        return emu::RxGainResultBytes(result);
    };
}

} // namespace rfbench
