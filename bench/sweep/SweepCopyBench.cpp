// Copying a sweep of 1000 segments with typical payload blocks (a radio
// set-up block every 50 segments, Rx gain build blocks, polling and data
// requests), and reading a parameter file of 200 connected-sweep nodes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "sweep/CRZCSegmentHandler.h"
#include "sweep/RZCParamStore.h"
#include "sweep/Sweep.h"

namespace {

sweep TypicalSweep()
{
    sweep s;
    s.sweepNumber = 2000;
    s.segments.resize(1000);
    for (size_t k = 0; k < s.segments.size(); ++k) {
        CalSeqSegment& seg = s.segments[k];
        CalSeqSegment_Init(&seg);
        if (k % 50 == 0)
            CRZCSegmentHandler::AllocMemoryRadioSetupBldSeq(seg);
        else if (k % 2 == 0)
            CRZCSegmentHandler::AllocMemoryRxGainCalBldSeq(seg);
        else
            CRZCSegmentHandler::AllocMemoryPollingSeq(seg);
        if (k % 100 == 99)
            CRZCSegmentHandler::AllocMemoryDataReqSeq(seg);
    }
    return s;
}

void BM_Copy1000SegmentSweep(benchmark::State& state)
{
    const sweep source = TypicalSweep();
    for (auto _ : state) {
        sweep copy(source);
        benchmark::DoNotOptimize(copy.segments.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Copy1000SegmentSweep)->Unit(benchmark::kMillisecond);

std::string Write200NodeFile()
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("rzc_bench_" + std::to_string(::getpid()) + ".xml")).string();
    std::ofstream out(path);
    out << "<RZC_Params>\n";
    for (int n = 0; n < 200; ++n) {
        out << "<Node tech=\"LTE\" sweep_type=\"" << (n % 2 ? 2000 : 1000) << "\" instance=\"" << n << "\">"
            << "<CalType><Enable_Rx_Gain>1</Enable_Rx_Gain><Enable_XO_Cal>1</Enable_XO_Cal></CalType>"
            << "<Default><Common><Channel_List>18000,18300,18600</Channel_List><Timing_Params>"
            << "<Config_Seg_Duration_us>2500</Config_Seg_Duration_us></Timing_Params></Common>"
            << "<Rx_Gain><Gain_States>0,1,2,3</Gain_States></Rx_Gain>"
            << "<Tx_Lin_Char><RGI_List_SSS>SSS(1,40,1)</RGI_List_SSS></Tx_Lin_Char></Default><BandInfo>";
        for (int b = 1; b <= 4; ++b)
            out << "<Band band=\"" << b << "\" sub_band=\"0\"><XO_Cal><Temperature_span>5</Temperature_span></XO_Cal>"
                << "<Path_Info><Path sig_path=\"" << b << "\" device=\"1\" ant_path=\"0\"><Rx_Gain/>"
                << "<Channel_List>500</Channel_List></Path></Path_Info></Band>";
        out << "</BandInfo></Node>\n";
    }
    out << "</RZC_Params>\n";
    return path;
}

void BM_Read200NodeParamFile(benchmark::State& state)
{
    const std::string path = Write200NodeFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(RZCParseParamsFile(path, false));
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Read200NodeParamFile)->Unit(benchmark::kMillisecond);

} // namespace
