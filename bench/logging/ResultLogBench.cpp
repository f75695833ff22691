// Building a result log of 100,000 results through a data logger, and
// writing it (plain and with its gzip copy); building and writing timed
// side by side with xmllint re-serialising the written file.
#include "logging/IDataLogger.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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

// Build and write, then `xmllint --format` reading the same file and writing
// it again, in the same iteration; ratio = (build + write) / xmllint.
void BM_BuildAndWriteAgainstXmllint(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string path = (folder / ("bench_result_log_" + std::to_string(::getpid()) + ".xml")).string();
    const std::string copy = (folder / ("bench_result_log_" + std::to_string(::getpid()) + "_lint.xml")).string();
    const std::string command = "xmllint --format --output '" + copy + "' '" + path + "'";
    Clock::duration ours{}, lint{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            XmlDataLogger logger;
            Fill(logger);
            logger.Write(path, false, false);
        }
        const auto t1 = Clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("xmllint failed on the written result log");
            break;
        }
        const auto t2 = Clock::now();
        ours += t1 - t0;
        lint += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_write_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
    state.counters["xmllint_ms"] = std::chrono::duration<double, std::milli>(lint).count() / n;
    state.counters["ratio"] = lint.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(lint.count()) : 0.0;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(copy, ec);
}
BENCHMARK(BM_BuildAndWriteAgainstXmllint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
