#include "rfbench/RxTriggerBench.h"

namespace rfbench {

emu::RxTriggerEntry RxTriggerFromBench(RfBench& bench, double mhz, double dbm, uint32_t pollingSegments)
{
    emu::RxTriggerEntry e;
    bench.ReportDownlink(mhz, dbm, false);
    e.initialAgc = bench.RxAgc();
    bench.ReportDownlink(mhz, dbm, true);
    e.finalAgc = bench.RxAgc();
    e.status = e.finalAgc != e.initialAgc ? 1 : 0;
    e.pollingSegments = pollingSegments;
    return e;
}

} // namespace rfbench
