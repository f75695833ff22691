// EFS2 transfers of 1 MiB and an NV batch of 400 items against the emulated
// phone over TCP.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/diag/DlixApi.h"

namespace {

constexpr size_t kMiB = 1 << 20;

struct Phone {
    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    DLIX_HANDLE handle = nullptr;
    explicit Phone(uint16_t port)
    {
        model.Install();
        const std::string address = "127.0.0.1:" + std::to_string(phone.ListenTcp(0));
        int32_t status = 0;
        handle = DLIX_ConnectServerOverTcp(port, 1, static_cast<uint32_t>(address.size()), address.c_str(), 0, 2000, &status);
    }
    ~Phone()
    {
        if (handle != nullptr)
            DLIX_DisconnectServer(handle);
        phone.Stop();
    }
};

std::vector<uint8_t> Random(size_t n)
{
    std::mt19937 rng(7);
    std::vector<uint8_t> b(n);
    for (auto& x : b)
        x = static_cast<uint8_t>(rng());
    return b;
}

std::string TempFile(const char* stem)
{
    return std::string("/tmp/") + stem + "_" + std::to_string(getpid());
}

void BM_EfsWrite1MiB(benchmark::State& state)
{
    Phone p(211);
    if (p.handle == nullptr) {
        state.SkipWithError("no connection to the emulator");
        return;
    }
    const std::string local = TempFile("bench_efs_write");
    const std::vector<uint8_t> data = Random(kMiB);
    FILE* f = std::fopen(local.c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    for (auto _ : state) {
        if (!DLIX_EfsWrite(p.handle, local.c_str(), "/bench.bin")) {
            state.SkipWithError("EfsWrite failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMiB));
    std::remove(local.c_str());
}

void BM_EfsRead1MiB(benchmark::State& state)
{
    Phone p(212);
    if (p.handle == nullptr) {
        state.SkipWithError("no connection to the emulator");
        return;
    }
    p.model.SetFile("/bench.bin", Random(kMiB));
    const std::string local = TempFile("bench_efs_read");
    for (auto _ : state) {
        if (!DLIX_EfsRead(p.handle, "/bench.bin", local.c_str())) {
            state.SkipWithError("EfsRead failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMiB));
    std::remove(local.c_str());
}

void BM_NvBatch400Items(benchmark::State& state)
{
    Phone p(213);
    if (p.handle == nullptr) {
        state.SkipWithError("no connection to the emulator");
        return;
    }
    const std::vector<uint8_t> data = Random(128);
    for (auto _ : state) {
        DLIX_DIAG_NV_WRITE_SetBatchMode(p.handle, 1);
        for (uint16_t i = 0; i < 400; ++i) {
            uint16_t status = 0;
            DLIX_DIAG_NV_WRITE_F(p.handle, static_cast<uint16_t>(2000 + i), data.data(), 128, &status);
        }
        uint16_t lastError = 0, total = 0;
        uint8_t item = 0;
        if (!DLIX_DIAG_NV_WRITE_FlushBatchQueue(p.handle, &lastError, &total, &item)) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 400));
}

BENCHMARK(BM_EfsWrite1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EfsRead1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NvBatch400Items)->Unit(benchmark::kMillisecond);

} // namespace
