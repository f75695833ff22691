// Feeds 2000 segments and 500 sweep records through a chain of six handlers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/RfCalResults.h"
#include "rzc/RZCDataHandleMgr.h"

namespace {

// A handler that takes build activity 9 and passes everything on.
class CountingHandler : public RZCDatahandler {
public:
    bool ForwardSlot4(const RZCBuildView* view) override
    {
        ++seen;
        return RZCDatahandler::ForwardSlot4(view) || view->buildSection[4] == 9;
    }
    long seen = 0;
};

void BM_FeedSweepThroughSixHandlers(benchmark::State& state)
{
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(0);  // Rx gain
    for (int i = 0; i < 3; ++i)
        mgr.AddHandler(std::make_shared<CountingHandler>());
    mgr.AddDataHandler(9);   // IP2
    mgr.AddDataHandler(10);  // Rx trigger

    std::vector<CalSeqSegment> segments(2000);
    for (size_t i = 0; i < segments.size(); ++i) {
        CalSeqSegment_Init(&segments[i]);
        segments[i].Set<uint16_t>(34, i % 50 == 0 ? 1 : 9);
        segments[i].Set<uint16_t>(93, 4);
        if (i % 50 == 0)
            segments[i].radioSetup = std::make_unique<ftm_cal_seq_bld_radio_setup_params>();
    }
    std::vector<ESCSweepRecord> records(500);
    for (ESCSweepRecord& r : records) {
        ESC_ResetSweepRecord(&r);
        r.Set<uint16_t>(58058, 2);
        r.Set<uint16_t>(20439, 9);
        r.rfCalResults = std::make_shared<RfCalResults>();
    }
    for (auto _ : state) {
        bool any = false;
        for (const CalSeqSegment& s : segments)
            any = mgr.HandleSweepSegment(s, nullptr) || any;
        for (const ESCSweepRecord& r : records)
            any = mgr.HandleSweepRecord(r) || any;
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_FeedSweepThroughSixHandlers)->Unit(benchmark::kMillisecond);

} // namespace
