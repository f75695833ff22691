#include "rfbench/TxLinearizerBench.h"

#include <cmath>

namespace rfbench {

double TxPowerFromBench(RfBench& bench, int32_t rfMode, int32_t path, uint32_t channel, int32_t paState, uint16_t rgi)
{
    TxState state;
    state.rfMode = rfMode;
    state.path = path;
    state.channel = channel;
    state.gainIndex = rgi;
    state.paState = paState;
    state.txOn = true;
    return std::round(bench.PhoneTxDbm(state) * 10.0) / 10.0;
}

std::vector<emu::TxLinRow> TxLinRowsFromBench(RfBench& bench, int32_t rfMode, int32_t path, uint32_t channel, int32_t paState,
                                              const std::vector<uint16_t>& rgis, uint16_t bias, uint16_t icq)
{
    std::vector<emu::TxLinRow> rows;
    for (uint16_t rgi : rgis) {
        emu::TxLinRow r;
        r.rgi = rgi;
        r.power10 = static_cast<int16_t>(std::lround(TxPowerFromBench(bench, rfMode, path, channel, paState, rgi) * 10.0));
        r.bias = bias;
        r.icq = icq;
        rows.push_back(r);
    }
    return rows;
}

} // namespace rfbench
