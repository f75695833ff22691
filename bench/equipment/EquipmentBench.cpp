// VXI-11 message building and reply parsing, a query round trip to the
// instrument emulator, and command-table look-ups.
#include <benchmark/benchmark.h>

#include <cstring>

#include "equipment/CEquipCmdInterpreterV1_0.h"
#include "equipment/CEquipCommTL_TCP_IP.h"
#include "equipment/CVxi11Client.h"
#include "equipment/EquipmentCommandTable.h"
#include "instrument_emulator/InstrumentEmulator.h"
#include "repository/IGlobalRepository.h"
#include "support/TempInstallRoot.h"

namespace {

void BM_Vxi11BuildWrite(benchmark::State& state)
{
    const std::string data(static_cast<size_t>(state.range(0)), 'A');
    for (auto _ : state) {
        std::string args;
        args.reserve(24 + data.size());
        CVxi11Client::PutWord(args, 1);
        CVxi11Client::PutWord(args, 10000);
        CVxi11Client::PutWord(args, 0);
        CVxi11Client::PutWord(args, 8);
        CVxi11Client::PutText(args, data.data(), data.size());
        benchmark::DoNotOptimize(CVxi11Client::BuildCall(7, 395183, 1, 11, args));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Vxi11BuildWrite)->Arg(64)->Arg(1 << 20);

void BM_Vxi11ParseRead(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    std::string wire;
    std::string body;
    for (uint32_t w : {7u, 1u, 0u, 0u, 0u, 0u, 0u, 4u, static_cast<uint32_t>(n)})
        CVxi11Client::PutWord(body, w);
    body.append(n, 'B');
    CVxi11Client::PutWord(wire, 0x80000000u | static_cast<uint32_t>(body.size()));
    wire += body;
    for (auto _ : state) {
        size_t at = 0;
        auto take = [&](char* p, size_t want) -> long {
            const size_t k = std::min(want, wire.size() - at);
            std::memcpy(p, wire.data() + at, k);
            at += k;
            return k ? static_cast<long>(k) : -1;
        };
        std::string results, error;
        CVxi11Client::ReplyReader reader(7, CVxi11Client::kMaxReadResult);
        if (reader.Read(take, results, error) != 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(results);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// The largest device_read reply the client takes: 1 MiB less its three words.
BENCHMARK(BM_Vxi11ParseRead)->Arg(64)->Arg((1 << 20) - 4);

void BM_QueryRoundTrip(benchmark::State& state)
{
    static test_support::TempInstallRoot root("rfcal_bench_equipment");
    instrument_emulator::InstrumentEmulator emu(
        instrument_emulator::Dialect::LoadFile(std::string(RFCAL_DIALECT_DIR) + "/keysight_n6700.dialect"));
    GetGlobalRepository()->SetInt("VXI11PortmapperPort", emu.StartVxi11(0), 3);
    CEquipCommTL_TCP_IP tl("127.0.0.1", 0);
    if (!tl.IsConnected()) {
        state.SkipWithError("no link to the emulator");
        return;
    }
    std::string reply;
    for (auto _ : state) {
        tl.Query("VOLT? (@1)", reply);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_QueryRoundTrip);

void BM_InterpreterLookup(benchmark::State& state)
{
    const int kind = GetEquipmentKindIndex("CP");
    CEquipCmdInterpreterV1_0 interp("HP 8960", "CP", kind, GetEquipmentModelIndex("HP 8960", kind));
    std::string out;
    for (auto _ : state) {
        interp.GetCmdString(849, "512", out);
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(GetEquipmentModelIndex("Keysight N6700_4", GetEquipmentKindIndex("PS")));
    }
}
BENCHMARK(BM_InterpreterLookup);

} // namespace
