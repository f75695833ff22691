// The NV tool: loading an NV source file of 5,000 items, and writing 500
// items of 3 KB to the emulated phone by chunked RF NV requests.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "phone_emulator/FtmEngine.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/nvtool/DlixNvApi.h"
#include "phonelib/nvtool/NVTool_Manager.h"
#include "phonelib/nvtool/NVToolResource.h"

namespace {

std::string SourceOf(int items, int bytes)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("nvtool_bench_" + std::to_string(getpid()) + "_" + std::to_string(items) + ".xml"))
            .string();
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<NvSource>\n";
    for (int i = 0; i < items; ++i) {
        out << "  <NvItem id=\"" << 20000 + i << "\" mapping=\"byteStream\" encoding=\"hex\">";
        for (int b = 0; b < bytes; ++b) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X ", (i + b) & 0xFF);
            out << hex;
        }
        out << "</NvItem>\n";
    }
    out << "</NvSource>\n";
    return path;
}

void BM_LoadSource5000Items(benchmark::State& state)
{
    const std::string path = SourceOf(5000, 32);
    for (auto _ : state) {
        NVTool_Manager manager;
        int32_t loaded = 0;
        int32_t result = 0;
        manager.LoadNVsFromSource(path, loaded, result);
        if (loaded != 5000 || result != 0)
            state.SkipWithError("load failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadSource5000Items)->Unit(benchmark::kMillisecond);

struct Phone {
    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    emu::FtmEngine ftm{model};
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

void BM_Write500ItemsOf3KbByChunkedRfnv(benchmark::State& state)
{
    Phone p(3801);
    const std::string path = SourceOf(500, 3072);
    int32_t loaded = 0;
    int32_t result = 0;
    if (p.handle == nullptr || !DLIX_NV_LoadNVsFromSource(p.handle, path.c_str(), &loaded, &result)) {
        state.SkipWithError("no phone or no values");
        return;
    }
    for (auto _ : state) {
        if (!DLIX_NV_WriteNVsToMobile(p.handle, &result) ||
            Dlix_ResourceManager::GetNVToolManager(p.handle)->GetAccessMethod() != 2)
            state.SkipWithError("write failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_Write500ItemsOf3KbByChunkedRfnv)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
