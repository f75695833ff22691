// Asynchronous dispatch under the dispatcher's lock: debug messages offered
// to text-filtered collectors (each candidate formatted by the filter and
// again by the collector) and log packets offered to log-code filters.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/UnsolicitedTraffic.h"
#include "phonelib/async/CTRUX_Async_Collectors.h"
#include "phonelib/async/CTRUX_Async_Dispatcher.h"
#include "phonelib/async/CTRUX_Async_Filter.h"

namespace {

DLIX_HANDLE Phone()
{
    return reinterpret_cast<DLIX_HANDLE>(uintptr_t{0x10});
}

// range(0): the share of messages (in percent) that pass a collector's text.
void BM_DispatchMessagesToTextFilteredCollectors(benchmark::State& state)
{
    CTRUX_Async_Dispatcher dispatcher;
    std::vector<std::unique_ptr<CTRUX_Async_MessageCollector>> collectors;
    for (int i = 0; i < 8; ++i) {
        auto c = std::make_unique<CTRUX_Async_MessageCollector>();
        CTRUX_Async_MessageFilter filter;
        filter.AddText("fault " + std::to_string(i));
        filter.AddText("overheat");
        c->SetFilter(&filter);
        dispatcher.AddListener(Phone(), c.get());
        collectors.push_back(std::move(c));
    }
    emu::DebugMessage passing;
    passing.format = "PA fault %d on chain %u, gain %x";
    passing.args = {3, 2, 0xBEEF};
    emu::DebugMessage other = passing;
    other.format = "AGC settled at %d dB after %u iterations, state %x";
    const auto hit = emu::MessagePacket(passing);
    const auto miss = emu::MessagePacket(other);
    const int percent = static_cast<int>(state.range(0));
    int64_t n = 0;
    for (auto _ : state) {
        const auto& packet = (n++ % 100) < percent ? hit : miss;
        dispatcher.DispatchPacket(static_cast<uint32_t>(packet.size()), packet.data(), Phone());
        if (collectors[3]->GetCount() > 4096) {
            state.PauseTiming();
            for (auto& c : collectors)
                c->Clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_DispatchMessagesToTextFilteredCollectors)->Arg(0)->Arg(100);

// range(0): log codes per filter.
void BM_DispatchLogsToLogCodeFilters(benchmark::State& state)
{
    CTRUX_Async_Dispatcher dispatcher;
    std::vector<std::unique_ptr<CTRUX_Async_LogCollector>> collectors;
    for (int i = 0; i < 8; ++i) {
        auto c = std::make_unique<CTRUX_Async_LogCollector>();
        CTRUX_Async_LogFilter filter;
        for (int64_t k = 0; k < state.range(0); ++k)
            filter.AddId(static_cast<uint16_t>(0x1000 + i * 0x100 + k));
        c->SetFilter(&filter);
        c->SetMaxCount(1024);
        dispatcher.AddListener(Phone(), c.get());
        collectors.push_back(std::move(c));
    }
    std::vector<std::vector<uint8_t>> logs;
    for (int i = 0; i < 16; ++i)
        logs.push_back(emu::PhoneEmulator::LogPacket(static_cast<uint16_t>(0x1000 + (i % 8) * 0x100 + i), std::vector<uint8_t>(64, 0x5A)));
    int64_t n = 0;
    for (auto _ : state) {
        const auto& packet = logs[n++ % logs.size()];
        dispatcher.DispatchPacket(static_cast<uint32_t>(packet.size()), packet.data(), Phone());
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_DispatchLogsToLogCodeFilters)->Arg(4)->Arg(256);

} // namespace
