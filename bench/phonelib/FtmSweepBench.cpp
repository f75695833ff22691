// ESC sweeps: a 500-segment request packed and sent to the emulated phone
// over TCP (plain and compressed), and the walk of a 140000-byte result
// stream into its records.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/EscSweepStream.h"

namespace {

struct Phone {
    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    emu::SweepEngine engine{model};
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

ESCSweepRecord MeasurementRecord(unsigned i)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscRec::kInterval, 1500);
    const unsigned d = i % 8;
    r.bytes[EscRec::kTxOverrideMask] = static_cast<uint8_t>(1u << d);
    r.bytes[EscRec::kTxMeasMask] = static_cast<uint8_t>(1u << d);
    r.Set<uint16_t>(EscRec::TxMeasEntry(d) + EscRec::TxMeas::kAction, 0x3F);
    r.Set<uint16_t>(EscRec::kRxAction, 3);
    r.bytes[EscRec::kRxMeasMask] = static_cast<uint8_t>(1u << d);
    r.Set<uint16_t>(EscRec::RxMeasEntry(d) + EscRec::RxMeas::kAction, 3);
    r.bytes[EscRec::kExpectResults] = 1;
    GenerateEscOpcode(&r);
    return r;
}

void BM_EscSweepRequest(benchmark::State& state)
{
    const bool compressed = state.range(0) != 0;
    Phone phone(static_cast<uint16_t>(3100 + state.range(0)));
    std::vector<ESCSweepRecord> records;
    for (unsigned i = 0; i < 500; ++i)
        records.push_back(MeasurementRecord(i));
    const auto send = compressed ? DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED : DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP;
    for (auto _ : state) {
        if (send(phone.handle, records.data(), 500, 0, 1) != 1)
            state.SkipWithError("sweep refused");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 500);
}
BENCHMARK(BM_EscSweepRequest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EscStreamWalk(benchmark::State& state)
{
    // Rx blocks of one device with 8 LNA items each: 2 + 1 + 1 + 2 + 2 + 8 * 4 = 40 bytes a segment.
    const unsigned segments = 140000 / 40;
    std::vector<ESCSweepRecord> records(segments);
    std::vector<uint8_t> stream;
    for (unsigned i = 0; i < segments; ++i) {
        ESC_ResetSweepRecord(&records[i]);
        records[i].bytes[EscRec::kExpectResults] = 1;
        records[i].Set<uint16_t>(EscRec::RxMeasEntry(0) + EscRec::RxMeas::kAction, 0xFF);
        const uint8_t head[] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 1, 14, 0, 1, 0xFF, 0};
        stream.insert(stream.end(), head, head + sizeof head);
        for (unsigned b = 0; b < 8; ++b) {
            const uint8_t item[] = {0, 0, static_cast<uint8_t>(b), 1};
            stream.insert(stream.end(), item, item + sizeof item);
        }
    }
    DataLogFileHandler log;
    for (auto _ : state) {
        uint16_t errorSegment = 0;
        if (!WalkEscSweepStream(stream, records.data(), segments, &errorSegment, log))
            state.SkipWithError("walk failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_EscStreamWalk)->Unit(benchmark::kMillisecond);

} // namespace
