// Building the self-calibration view of a band with 64 RF path records (16
// transmit paths, each tuning 3 of the 48 receive paths) and forming its
// calibration path groups, as every sweep agent does per band.
#include <benchmark/benchmark.h>

#include <vector>

#include "keys/rfpath/DataRepositoryIndexed.h"
#include "sweep/CRZCRFCRepository.h"

namespace {

constexpr uint16_t kTech = 10, kBand = 66;

void StoreBand()
{
    std::vector<Rfmpathrecord> paths;
    std::vector<TxRxCalibrationAction> actions;
    std::vector<ConcurrentTune> tune;
    auto path = [&](int32_t id, int32_t type, int32_t antenna) {
        Rfmpathrecord p;
        const int32_t values[] = {id, 0x100 + id, id % 8, antenna, 0, antenna, 0, type, 1 + id % 2};
        for (size_t c = 0; c < 9; ++c)
            p.SetColumnValue(Rfmpathrecord::Columns().names[c], values[c]);
        p.SetColumnValue("UniqueID", id);
        paths.push_back(p);
        TxRxCalibrationAction a;
        a.SetValue("Path ID", id);
        a.SetValue("Tx Rx Calibration Action", 1 + id % 2);
        actions.push_back(a);
    };
    auto tuned = [&](int32_t id, int32_t with, int32_t type) {
        ConcurrentTune t;
        t.SetColumnValue("Path ID", id);
        t.SetColumnValue("Concurrent Tune Path ID", with);
        t.SetColumnValue("Concurrent Tune Transceiver Type", type);
        tune.push_back(t);
    };
    for (int32_t tx = 0; tx < 16; ++tx) {
        path(tx, 1, tx % 4);
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t rx = 16 + tx * 3 + k;
            tuned(tx, rx, 0);
            tuned(rx, tx, 1);
        }
    }
    for (int32_t rx = 16; rx < 64; ++rx) {
        path(rx, 0, rx % 4);
        const int32_t first = 16 + (rx - 16) / 3 * 3;
        for (int32_t k = 0; k < 3; ++k)
            tuned(rx, first + k, 0);
    }
    DataRepositoryIndexed<Rfmpathrecord>::Instance().Store(kTech, kBand, 0, paths);
    DataRepositoryIndexed<TxRxCalibrationAction>::Instance().Store(kTech, kBand, 0, actions);
    DataRepositoryIndexed<ConcurrentTune>::Instance().Store(kTech, kBand, 0, tune);
}

void BM_RfPathViewQueryPaths(benchmark::State& state)
{
    StoreBand();
    for (auto _ : state) {
        CRZCRFCRepository view(kTech, kBand, 0);
        std::vector<RZCCalPathGroup> groups;
        view.QueryPaths(1, 1, 0, 0, {1, 2}, groups, {}, {}, static_cast<uint8_t>(state.range(0)));
        benchmark::DoNotOptimize(groups.data());
    }
}
BENCHMARK(BM_RfPathViewQueryPaths)->Arg(0)->Arg(1);

} // namespace

namespace {

void BM_RfPathViewBuild(benchmark::State& state)
{
    StoreBand();
    for (auto _ : state) {
        CRZCRFCRepository view(kTech, kBand, 0);
        benchmark::DoNotOptimize(view.PathRecordCount());
    }
}
BENCHMARK(BM_RfPathViewBuild);

} // namespace
