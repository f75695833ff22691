// Collecting and indexing one full Tx result record: the compact copy of
// the ~18 MB record and the linearizer, key and XPT path indexes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "phonelib/ftm/RfCalResults.h"
#include "rzc/RZCTxDataHandler.h"
#include "rzc/RZCTxDataHandlerImpl.h"

namespace detail_TxResultCollectBench {

template <class T>
void Put(uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof(T));
}

// A record with two paths, 8 channels, PA states 0 to 3 and results in
// every group: 2 x 4 x 29 x 8 entries of 16 RGI steps, 9 XPT blocks.
std::shared_ptr<RfCalResults> FullRecord()
{
    auto results = std::make_shared<RfCalResults>();
    std::vector<uint8_t>& raw = results->txResultRecord;
    raw.assign(TxResultBody::kRecordSize, 0);
    Put<uint32_t>(raw.data(), 1);
    Put<uint32_t>(raw.data() + 4, 1);
    uint8_t* body = raw.data() + TxResultBody::kRecordHeaderSize;
    body[TxResultBody::kSectionCountOffset] = 2;
    for (size_t s = 0; s < 2; ++s) {
        uint8_t* sec = body + TxResultBody::kSectionOffset + s * TxResultBody::kSectionSize;
        Put<uint16_t>(sec + TxResultBody::kSecDevice, uint16_t(s));
        Put<uint32_t>(sec + TxResultBody::kSecSignalPath, uint32_t(10 + s));
        sec[TxResultBody::kSecChannelCount] = 8;
        sec[TxResultBody::kSecPaMask] = 0x0F;
        for (size_t pa = 0; pa < 4; ++pa)
            for (size_t g = 0; g < TxResultBody::kGroups; ++g)
                for (size_t c = 0; c < 8; ++c) {
                    uint8_t* e = sec + TxResultBody::kSectionHeaderSize + pa * TxResultBody::kPaBlockSize +
                                 (g * TxResultBody::kChannels + c) * TxResultBody::kEntrySize;
                    Put<uint32_t>(e + TxResultBody::kEntryChannelOffset, uint32_t(1000 + c));
                    e[TxResultBody::kFirstPartOffset] = 16;
                }
    }
    for (size_t i = 0; i < TxResultBody::kXptRecords; ++i)
        raw[TxResultBody::kRecordHeaderSize + TxResultBody::kBodySize + i * TxResultBody::kXptRecordSize] = 1;
    return results;
}

void BM_CollectAndIndexFullTxRecord(benchmark::State& state)
{
    const std::shared_ptr<RfCalResults> results = FullRecord();
    RZCTxSweepParams settings;
    settings.txOptions.Enable_Full_Bias_Linearizers = 1;
    settings.txOptions.Enable_APT_Linearizers = 1;
    settings.txOptions.Enable_Tx_XPT = 1;
    settings.common.Channel_List = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007};
    settings.common.Tx_Rx_BW_Type = {{3}};
    settings.txLin.PA_State_List = "0,1,2,3";
    settings.xptCal.XPT_Mode_List = {2};
    for (uint8_t pa : {0, 1, 2}) {
        XptStateParams row;
        row.PA_State = pa;
        settings.xptCal.ET_Params.push_back(row);
    }
    RZCTxDataHandler handler;
    RZCTxDataHandler::RZCTxDataHandlerImpl& impl = handler.Impl();
    for (auto _ : state) {
        RfCalResults* p = results.get();
        handler.ForwardSlot7(&p);
        impl.IndexPathBlocks(settings);
        impl.IndexLinearizerResults(0, settings, impl.m_resultBodies.back());
        impl.IndexEntryResults(settings, impl.m_resultBodies.back());
        benchmark::DoNotOptimize(impl.m_subBandIndex.size());
        impl.Reset();
    }
}
BENCHMARK(BM_CollectAndIndexFullTxRecord)->Unit(benchmark::kMillisecond);

} // namespace detail_TxResultCollectBench
