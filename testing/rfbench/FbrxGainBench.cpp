#include "rfbench/FbrxGainBench.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace rfbench {

TxState FbrxGainStepState(int32_t rfMode, int32_t benchPath, uint32_t channel, const FbrxGainStep& step)
{
    TxState s;
    s.rfMode = rfMode;
    s.path = benchPath;
    s.channel = channel;
    s.gainIndex = step.rgi;
    s.paState = step.paState;
    s.txOn = true;
    return s;
}

emu::FbrxGainPath FbrxGainPathFromBench(RfBench& bench, int32_t rfMode, int32_t benchPath, emu::FbrxGainPath path,
                                        const std::vector<FbrxGainModePlan>& modes, const std::vector<FbrxGainStep>& steps,
                                        const emu::FbrxGainStateEntry& entry)
{
    path.modes.clear();
    for (const FbrxGainModePlan& plan : modes) {
        emu::FbrxGainMode mode;
        mode.mode = plan.mode;
        for (uint32_t channel : plan.channels) {
            emu::FbrxGainChannel c;
            c.channel = channel;
            for (const FbrxGainStep& step : steps) {
                const TxState state = FbrxGainStepState(rfMode, benchPath, channel, step);
                const double power = bench.PhoneTxDbm(state);
                const double coupling = bench.FbrxCouplingDb(state);
                emu::FbrxGainStateEntry e = entry;
                e.gainState = step.gainState;
                e.nominalTxPower10 = static_cast<int32_t>(std::lround(power * 10.0));
                e.referenceTxPower10 = static_cast<int16_t>(e.nominalTxPower10);
                e.expectedPathGain10 = static_cast<int32_t>(std::lround(coupling * 10.0));
                const double gain = 32768.0 * std::pow(10.0, (coupling + power - e.nominalTxPower10 / 10.0) / 20.0);
                e.measuredGain = static_cast<uint16_t>(std::clamp(std::lround(gain), 0L, 65535L));
                c.states.push_back(e);
            }
            mode.channels.push_back(c);
        }
        path.modes.push_back(mode);
    }
    path.thermistor = bench.ThermistorAdc();
    return path;
}

namespace {
namespace detail_FbrxGainBench {

// The measurements of one transmit path: channels in order, each with the
// steps measured there in order.
struct MeasuredPath {
    emu::FbrxGainPath path;
    std::vector<std::pair<uint32_t, std::vector<FbrxGainStep>>> channels;
};

void AddMeasurement(std::vector<MeasuredPath>& paths, const emu::FbrxGainPath& key, uint32_t channel,
                    const FbrxGainStep& step)
{
    auto same = [&](const MeasuredPath& m) {
        return std::tie(m.path.band, m.path.rfmDevice, m.path.signalPath, m.path.antennaPath) ==
               std::tie(key.band, key.rfmDevice, key.signalPath, key.antennaPath);
    };
    auto it = std::find_if(paths.begin(), paths.end(), same);
    if (it == paths.end()) {
        paths.push_back(MeasuredPath{key, {}});
        it = paths.end() - 1;
    }
    auto c = std::find_if(it->channels.begin(), it->channels.end(), [&](const auto& e) { return e.first == channel; });
    if (c == it->channels.end()) {
        it->channels.push_back({channel, {}});
        c = it->channels.end() - 1;
    }
    const bool seen = std::any_of(c->second.begin(), c->second.end(),
                                  [&](const FbrxGainStep& s) { return s.gainState == step.gainState; });
    if (!seen)
        c->second.push_back(step);
}

} // namespace detail_FbrxGainBench
} // namespace

emu::SweepEngine::SweepSectionWriter FbrxGainFromSweep(RfBench& bench, int32_t rfMode, int32_t benchPath,
                                                       emu::FbrxGainPath pathFields, emu::FbrxGainStateEntry entry)
{
    using detail_FbrxGainBench::MeasuredPath;
    pathFields.modes.clear();
    return [&bench, rfMode, benchPath, pathFields, entry](const std::vector<emu::SweepEngine::Segment>& sweep,
                                                          unsigned index) {
        using Segment = emu::SweepEngine::Segment;
        size_t from = 0;
        for (size_t k = 0; k < index && k < sweep.size(); ++k)
            if (sweep[k].dataAction != 0xFFFFFFFF)
                from = k + 1;
        std::vector<emu::FbrxGainPath> txPaths;
        std::vector<Segment::TxSetting> build;
        std::vector<MeasuredPath> measured;
        for (size_t k = from; k < index && k < sweep.size(); ++k) {
            const Segment& s = sweep[k];
            if (s.radioSetupVersion == 1 && s.radioSetupTearDown == 0 && !s.radioPaths.empty()) {
                txPaths.clear();
                for (const Segment::RadioPath& r : s.radioPaths)
                    if (r.direction == 0 && !r.values.empty()) {
                        emu::FbrxGainPath p = pathFields;
                        p.technology = uint8_t(s.radioSetupTechnology);
                        p.band = r.band;
                        p.rfmDevice = r.device;
                        p.signalPath = r.signalPath;
                        p.antennaPath = r.antennaPath;
                        // The channel to measure on rides in the path list.
                        p.modes = {emu::FbrxGainMode{3, {emu::FbrxGainChannel{r.values.front(), {}}}}};
                        txPaths.push_back(p);
                    }
            }
            if (s.seqBuildType == 9)
                build = s.fbrxSettings;
            if (s.seqExecType == 9 && s.fbrxEntry >= 0 && size_t(s.fbrxEntry) < build.size()) {
                const Segment::TxSetting& t = build[size_t(s.fbrxEntry)];
                const FbrxGainStep step{uint8_t(t.gainState), t.paState, t.rgi};
                for (const emu::FbrxGainPath& p : txPaths)
                    detail_FbrxGainBench::AddMeasurement(measured, p, p.modes.front().channels.front().channel, step);
            }
        }
        std::vector<emu::FbrxGainPath> out;
        for (MeasuredPath& m : measured) {
            emu::FbrxGainMode mode;
            uint16_t thermistor = 0;
            for (const auto& [channel, steps] : m.channels) {
                const emu::FbrxGainPath one =
                    FbrxGainPathFromBench(bench, rfMode, benchPath, m.path, {{3, {channel}}}, steps, entry);
                mode.channels.push_back(one.modes.front().channels.front());
                thermistor = one.thermistor;  // one reading per channel: the last one stands
            }
            m.path.modes = {mode};
            m.path.thermistor = thermistor;
            out.push_back(m.path);
        }
        return out.empty() ? emu::Bytes{} : emu::FbrxGainResultBytes(out);
    };
}

} // namespace rfbench
