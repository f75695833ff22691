// ESC Tx NV generation over a run of 2,000 sweep records: 16 uplink
// channels, 4 PA states, APT linearizer rows, EPT and ET rows with their
// DPDs, through the entry point of a handle connected to the emulated phone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "escsweep/EscSweepBuilder.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/EscTxNvApi.h"
#include "phonelib/caldata/EscTxNvRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace {

std::vector<ESCSweepRecord> BenchRun()
{
    std::vector<escsweep::TxSegment> run;
    // Frequency compensation: 16 channels x 4 PA states.
    for (int c = 0; c < 16; ++c)
        for (uint8_t pa = 0; pa < 4; ++pa) {
            escsweep::TxSegment s;
            s.sweepType = 4;
            s.txConfig = 4;
            s.channels = {18000 + 40 * c};
            s.paState = pa;
            s.rgi = static_cast<uint8_t>(20 + pa);
            s.power = 200.0 - 10 * pa + c;
            run.push_back(s);
        }
    // APT linearizers: 4 PA states x 4 channels x 64 rows.
    for (uint8_t pa = 0; pa < 4; ++pa)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 64; ++r) {
                escsweep::TxSegment s;
                s.sweepType = 1;
                s.channels = {18000 + 160 * c};
                s.paState = pa;
                s.rgi = static_cast<uint8_t>(r);
                s.power = 300.0 - 4 * r - 30 * pa;
                s.bias = 1000 + r;
                s.hdet = static_cast<uint16_t>(2000 - 10 * r);
                run.push_back(s);
            }
    // EPT then ET rows of XPT sweep 3: 456 each over 8 channels.
    for (uint8_t mode = 1; mode <= 2; ++mode)
        for (int i = 0; i < 456; ++i) {
            escsweep::TxSegment s;
            s.sweepType = 7;
            s.segmentKind = 4;
            s.txConfig = 1;
            s.channels = {18000 + 40 * (i / 57)};
            s.xptMode = mode;
            s.paState = static_cast<uint8_t>(mode + 1);
            s.rgi = static_cast<uint8_t>(i % 57);
            s.rowKey = static_cast<uint16_t>(i % 57);
            s.power = 250.0 - i % 57;
            s.measuredDpd = i % 2 == 0;
            for (int k = 0; k < 16; ++k) {
                s.amam[k] = static_cast<uint16_t>(100 * k + i);
                s.ampm[k] = static_cast<uint16_t>(50 * k);
                s.etThird[k] = static_cast<uint16_t>(k);
            }
            run.push_back(s);
        }
    return escsweep::Build(run);
}

void BM_GenerateEscTxNv2000Records(benchmark::State& state)
{
    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    model.Install();
    const std::string address = "127.0.0.1:" + std::to_string(phone.ListenTcp(0));
    int32_t status = 0;
    DLIX_HANDLE handle = DLIX_ConnectServerOverTcp(241, 1, static_cast<uint32_t>(address.size()), address.c_str(), 0,
                                                   2000, &status);
    if (handle == nullptr || Dlix_ResourceManager::GetCalDataManager(handle) == nullptr) {
        state.SkipWithError("no connection to the emulator");
        phone.Stop();
        return;
    }
    const std::vector<ESCSweepRecord> records = BenchRun();
    std::vector<uint8_t> params(esc_tx_nv::hdet_params::kSize, 0);
    std::vector<uint8_t> hdet(esc_tx_nv::hdet_result::kSize), lim(esc_tx_nv::lim_result::kSize);
    std::vector<uint8_t> result(esc_tx_nv::kResultSize);
    for (auto _ : state) {
        std::fill(result.begin(), result.end(), 0);
        try {
            DLIX_DEVUD_Generate_ESC_Tx_NV(handle, 34, 0, static_cast<uint16_t>(records.size()), 18000, 18599,
                                          params.data(), hdet.data(), lim.data(), records.data(), result.data(), 1);
        } catch (TRUX_CalDataManager_Exception* e) {
            state.SkipWithError(e->what());
            delete e;
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(records.size()));
    DLIX_DisconnectServer(handle);
    phone.Stop();
}

} // namespace

BENCHMARK(BM_GenerateEscTxNv2000Records)->Unit(benchmark::kMillisecond);
