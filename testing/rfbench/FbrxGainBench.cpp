#include "rfbench/FbrxGainBench.h"

#include <algorithm>
#include <cmath>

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

} // namespace rfbench
