// The calibration NV store: construction from the catalogue, lookups by
// element key over a store of catalogue size, and a write pass of 300
// staged elements to the emulated phone, directly and through the FTM
// sequencer.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "phone_emulator/FtmEngine.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DlixApi.h"

namespace {

// Registrations of a full catalogue; the rows past the known ones are
// stand-ins with keys of their own.
constexpr int kCatalogueSize = 4811;

void FillToCatalogueSize(TRUX_CalNVManager& store)
{
    for (int i = static_cast<int>(store.ElementCount()); i < kCatalogueSize; ++i)
        store.RegisterElement(30000 + i, "BENCH_ITEM", 16, 1, 1, 250 + i % 5, 200 + i / 64, i % 64);
}

void BM_ConstructStoreFromCatalogue(benchmark::State& state)
{
    for (auto _ : state) {
        TRUX_CalNVManager store;
        benchmark::DoNotOptimize(store.ElementCount());
    }
}

void BM_TenThousandSpecKeyLookups(benchmark::State& state)
{
    TRUX_CalNVManager store;
    FillToCatalogueSize(store);
    std::vector<const TRUX_CalSpecElement*> keys;
    for (size_t i = 0; i < store.ElementCount(); i += 7)
        keys.push_back(&store.ElementAt(i));
    for (auto _ : state) {
        for (int n = 0; n < 10000; ++n) {
            const TRUX_CalSpecElement* k = keys[static_cast<size_t>(n) % keys.size()];
            benchmark::DoNotOptimize(
                &store.GetElementSpecByMeasurementType(k->NvModeId(), k->MeasurementType(), k->State()));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10000);
}

// range(0): the write method, 0 (requests one by one) or 2 (queued on the
// FTM sequencer); the phone answers RFNV version 2, so access method 2.
void BM_WritePassOf300Elements(benchmark::State& state)
{
    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    emu::FtmEngine ftm{model};
    model.Install();
    ftm.SetRfnvAccess(2);
    const std::string address = "127.0.0.1:" + std::to_string(phone.ListenTcp(0));
    int32_t status = 0;
    DLIX_HANDLE handle =
        DLIX_ConnectServerOverTcp(static_cast<uint16_t>(231 + state.range(0)), 1, static_cast<uint32_t>(address.size()), address.c_str(), 0, 2000, &status);
    TRUX_CalDataManager* manager = handle != nullptr ? Dlix_ResourceManager::GetCalDataManager(handle) : nullptr;
    if (manager == nullptr) {
        state.SkipWithError("no connection to the emulator");
        phone.Stop();
        return;
    }
    for (int i = 0; i < 300; ++i) {
        manager->RegisterElement(50000 + i, "BENCH_ITEM", 32, 1, 1, 250, 255, i);
        TRUX_NamedIntVector v{"IntVector", std::vector<long long>(32, i + 1)};
        manager->SetElementValues(v, 255, 250, i, false, true, nullptr);
    }
    manager->SetWriteToPhoneMethod(static_cast<int>(state.range(0)));
    std::vector<uint8_t> results(TRUX_CalNVManager::kResultsSize);
    for (auto _ : state) {
        if (!manager->WriteToPhone(results.data())) {
            state.SkipWithError("write pass failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 300);
    DLIX_DisconnectServer(handle);
    phone.Stop();
}

} // namespace

BENCHMARK(BM_ConstructStoreFromCatalogue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenThousandSpecKeyLookups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePassOf300Elements)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
