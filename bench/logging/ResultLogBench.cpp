// Building a result log of 100,000 results through a data logger, and
// writing it (plain and with its gzip copy).
#include "logging/IDataLogger.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kResults = 100000;
constexpr int kResultsPerDataSet = 20;

void Fill(XmlDataLogger& logger)
{
    logger.BeginTestCollection("Benchmark unit");
    logger.SetUUT("UUT1", "build", "phone", "bb", "SN");
    logger.BeginTest("Sweep", 1);
    logger.BeginDataSetCollection("Sweeps");
    for (int i = 0; i < kResults; ++i) {
        if (i % kResultsPerDataSet == 0) {
            logger.BeginDataSet(i / kResultsPerDataSet);
            logger.AddInput("Channel", std::to_string(9750 + i % 100), 0, 10);
        }
        logger.AddResult("Power", std::to_string(i % 300) + ".25", "dBm", 0, 10, true);
        logger.SetLimits("-10", "30");
        logger.SetLimitVerdict(true);
    }
    logger.EndTest(1, "", "");
}

void BM_BuildResultLog(benchmark::State& state)
{
    for (auto _ : state) {
        XmlDataLogger logger;
        Fill(logger);
        benchmark::DoNotOptimize(logger.GetTestCollection());
    }
    state.SetItemsProcessed(state.iterations() * kResults);
}
BENCHMARK(BM_BuildResultLog)->Unit(benchmark::kMillisecond);

void BM_WriteResultLog(benchmark::State& state)
{
    const bool compressed = state.range(0) != 0;
    const std::string path = (std::filesystem::temp_directory_path() / "bench_result_log.cxml").string();
    XmlDataLogger logger;
    Fill(logger);
    for (auto _ : state)
        logger.Write(path, false, compressed);
    state.SetItemsProcessed(state.iterations() * kResults);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(ResultLogXmlFileName(path), ec);
}
BENCHMARK(BM_WriteResultLog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ResultLogText(benchmark::State& state)
{
    XmlDataLogger logger;
    Fill(logger);
    std::string text;
    for (auto _ : state) {
        logger.GetXmlText(text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ResultLogText)->Unit(benchmark::kMillisecond);

} // namespace
