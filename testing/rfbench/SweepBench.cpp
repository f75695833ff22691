#include "rfbench/SweepBench.h"

#include <algorithm>
#include <cmath>

namespace rfbench {

std::vector<TxState> SweepTxStates(const std::vector<emu::SweepEngine::Segment>& segments, TxState start,
                                   const RfModeOf& rfModeOf)
{
    std::vector<TxState> out;
    out.reserve(segments.size());
    TxState now = start;
    std::vector<emu::SweepEngine::Segment::TxSetting> fbrx;  // entries of the last FBRx gain build
    for (const emu::SweepEngine::Segment& s : segments) {
        if (s.radioSetupVersion >= 0 && s.radioSetupTearDown != 0) {
            now.txOn = false;
        } else if (s.radioSetupVersion >= 0 && rfModeOf && !s.radioPaths.empty()) {
            now.rfMode = rfModeOf(s.radioSetupTechnology, s.radioPaths.front().band);
        }
        if (s.channel >= 0)
            now.channel = static_cast<uint32_t>(s.channel);
        if (!s.fbrxSettings.empty())
            fbrx = s.fbrxSettings;
        auto apply = [&now](int64_t pa, int64_t rgi, int64_t bias) {
            if (pa >= 0)
                now.paState = static_cast<int32_t>(pa);
            if (rgi >= 0)
                now.gainIndex = static_cast<int32_t>(rgi);
            if (bias >= 0)
                now.bias = static_cast<int32_t>(bias);
            now.txOn = true;
        };
        if (s.paState >= 0 || s.rgi >= 0 || s.bias >= 0)
            apply(s.paState, s.rgi, s.bias);
        if (s.seqExecType == 9 && s.fbrxEntry >= 0 && static_cast<size_t>(s.fbrxEntry) < fbrx.size()) {
            const auto& e = fbrx[static_cast<size_t>(s.fbrxEntry)];
            apply(e.paState, e.rgi, e.bias);
        }
        out.push_back(now);
    }
    return out;
}

void AttachSweep(emu::SweepEngine& engine, RfBench& bench, RfModeOf rfModeOf)
{
    engine.SetSweepListener([&bench, rfModeOf](const std::vector<emu::SweepEngine::Segment>& segments) {
        std::vector<uint32_t> durations;
        durations.reserve(segments.size());
        for (const emu::SweepEngine::Segment& s : segments)
            durations.push_back(s.interval);
        // The sweep sets up its own radio: Tx is off until a segment switches it on.
        TxState start = bench.PhoneState();
        start.txOn = false;
        bench.ReportSweep(SweepTxStates(segments, start, rfModeOf), durations);
    });
}

emu::SweepEngine::RxResultSource RxAgcFromBench(RfBench& bench)
{
    return [&bench](const emu::SweepEngine::Segment&, unsigned, unsigned, unsigned) {
        return static_cast<int16_t>(bench.RxAgc());
    };
}

emu::SweepEngine::HdetSource HdetFromBench(RfBench& bench)
{
    return [&bench](const emu::SweepEngine::Segment&, unsigned index, unsigned) {
        const std::vector<TxState> states = bench.SweepStates();
        return index < states.size() ? bench.PhoneHdet(states[index]) : uint16_t(0);
    };
}

emu::SweepEngine::FbGainSource FbGainFromBench(RfBench& bench)
{
    return [&bench](const emu::SweepEngine::Segment& segment, unsigned index, unsigned device) {
        const emu::SweepEngine::Segment::FbGainRequest& request = segment.fbGain[device & 7u];
        emu::SweepEngine::FbGainResult result;
        result.gainState = static_cast<uint8_t>(std::max(request.gainState, 0));
        const std::vector<TxState> states = bench.SweepStates();
        if (index >= states.size() || !states[index].txOn)
            return result;
        const TxState& state = states[index];
        const double amplitude = double(request.rxScale) * std::ldexp(1.0, request.uBias) *
                                 std::pow(10.0, (bench.PhoneTxDbm(state) + bench.FbrxCouplingDb(state)) / 20.0);
        result.reading = static_cast<int16_t>(std::clamp(std::lround(amplitude), -32768L, 32767L));
        result.gain = result.reading;
        result.levelI = result.reading;
        return result;
    };
}

} // namespace rfbench
