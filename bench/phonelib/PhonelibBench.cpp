// HDLC encode/decode throughput and SendSync round trips against the phone
// emulator over TCP and a pseudo-terminal.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"
#include "phonelib/diag/CDiagDeframer.h"
#include "phonelib/diag/CProtAHDLC.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DlixApi.h"

namespace {

std::vector<uint8_t> Payload(size_t size, bool allFlags)
{
    std::vector<uint8_t> p(size, 0x7E);
    if (!allFlags) {
        std::mt19937 rng(1);
        for (auto& b : p)
            b = static_cast<uint8_t>(rng());
    }
    return p;
}

void BM_HdlcEncode(benchmark::State& state)
{
    const auto payload = Payload(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    // Room for the worst case (every byte escaped); the framer's own
    // 16384-byte limit is a separate check.
    std::vector<uint8_t> frame(2 * payload.size() + 8);
    for (auto _ : state) {
        const size_t n = HdlcEncode(payload.data(), payload.size(), frame.data(), frame.size(), false);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_HdlcDecode(benchmark::State& state)
{
    const auto payload = Payload(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    const std::vector<uint8_t> frame = emu::HdlcFrame(payload);
    size_t delivered = 0;
    CDiagDeframer deframer([&](const uint8_t*, size_t n) { delivered += n; });
    for (auto _ : state) {
        deframer.Feed(frame.data(), frame.size());
        benchmark::DoNotOptimize(delivered);
    }
    if (delivered == 0)
        state.SkipWithError("no packet decoded");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// range(1): 0 random payload, 1 all 0x7E
#define FRAMING_ARGS ->Args({64, 0})->Args({64, 1})->Args({8192, 0})->Args({8192, 1})
BENCHMARK(BM_HdlcEncode) FRAMING_ARGS;
BENCHMARK(BM_HdlcDecode) FRAMING_ARGS;

void RoundTrip(benchmark::State& state, DLIX_HANDLE handle)
{
    if (handle == nullptr) {
        state.SkipWithError("no connection to the emulator");
        return;
    }
    const uint8_t request[] = {123, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint8_t response[8192];
    for (auto _ : state) {
        uint16_t size = sizeof response;
        if (!DLIX_SendSync(handle, sizeof request, request, &size, response, 1000)) {
            state.SkipWithError("SendSync failed");
            break;
        }
    }
    DLIX_DisconnectServer(handle);
}

void BM_SendSyncLoopbackTcp(benchmark::State& state)
{
    emu::PhoneEmulator phone;
    const std::string address = "127.0.0.1:" + std::to_string(phone.ListenTcp(0));
    int32_t status = 0;
    RoundTrip(state, DLIX_ConnectServerOverTcp(201, 1, static_cast<uint32_t>(address.size()), address.c_str(), 0, 2000, &status));
}

void BM_SendSyncLoopbackPty(benchmark::State& state)
{
    emu::PhoneEmulator phone;
    CSerialPort::SetDevicePath(202, phone.OpenPty());
    RoundTrip(state, DLIX_ConnectServer(202));
}

BENCHMARK(BM_SendSyncLoopbackTcp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SendSyncLoopbackPty)->Unit(benchmark::kMicrosecond);

} // namespace
