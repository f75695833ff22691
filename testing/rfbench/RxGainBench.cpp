#include "rfbench/RxGainBench.h"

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

} // namespace rfbench
