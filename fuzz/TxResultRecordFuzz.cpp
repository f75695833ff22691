// Tx result records as the phone returns them: the input fills the record
// header, the body header, both path-section headers and any number of
// result entries and PA-state trailers of an otherwise zero record; the Tx
// result handler collects it and runs its logs, XPT result blocks included. The bandwidth-consistency
// errors end the processing with the system's exception, by design.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "phonelib/ftm/RfCalResults.h"
#include "platform/PathMap.h"
#include "rzc/RZCTxDataHandler.h"
#include "rzc/RZCTxDataHandlerImpl.h"
#include "sweep/SweepParams.h"

namespace {

RfCalResults& Record()
{
    static RfCalResults results = [] {
        RfCalResults r;
        r.txResultRecord.assign(TxResultBody::kRecordSize, 0);
        return r;
    }();
    return results;
}

void Patch(std::vector<std::pair<size_t, size_t>>& touched, size_t at, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t>& raw = Record().txResultRecord;
    const size_t n = std::min(bytes.size(), raw.size() - at);
    std::memcpy(raw.data() + at, bytes.data(), n);
    touched.emplace_back(at, n);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Stage-1 DPD result files go to a scratch drive.
    platform::SetDriveFolder('C', fuzz_support::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    std::vector<std::pair<size_t, size_t>> touched;
    const uint8_t tech = in.Byte();
    Patch(touched, 0, in.Bytes(TxResultBody::kRecordHeaderSize + TxResultBody::kSectionOffset));
    const size_t body = TxResultBody::kRecordHeaderSize;
    for (size_t s = 0; s < TxResultBody::kSections; ++s)
        Patch(touched, body + TxResultBody::kSectionOffset + s * TxResultBody::kSectionSize,
              in.Bytes(TxResultBody::kSectionHeaderSize));
    while (!in.Empty()) {
        const uint8_t where = in.Byte();
        const size_t section = where & 1u, pa = (where >> 1) & 7u;
        const size_t blockAt = body + TxResultBody::kSectionOffset + section * TxResultBody::kSectionSize +
                               TxResultBody::kSectionHeaderSize + pa * TxResultBody::kPaBlockSize;
        if ((where & 0xC0u) == 0x40u) {
            const size_t block = (where & 0x0Fu) % TxResultBody::kXptRecords;
            Patch(touched,
                  TxResultBody::kRecordHeaderSize + TxResultBody::kBodySize + block * TxResultBody::kXptRecordSize,
                  in.Block());
        } else if (where & 0x80u) {
            Patch(touched, blockAt + TxResultBody::kTrailerOffset, in.Bytes(TxResultBody::kTrailerSize));
        } else {
            const size_t entry = in.U16() % TxResultBody::kEntries;
            Patch(touched, blockAt + entry * TxResultBody::kEntrySize, in.Block());
        }
    }

    RZCTxSweepParams settings;
    settings.txOptions.Enable_Full_Bias_Linearizers = 1;
    settings.txOptions.Enable_APT_Linearizers = 1;
    settings.txOptions.Enable_Tx_XPT = 1;
    settings.common.Channel_List = {100, 200, 300};
    settings.common.Tx_Rx_BW_Type = {{1, 1, 1}, {6, 6, 6}};
    settings.txLin.PA_State_List = "0,1,2,3,7";
    settings.txLin.Max_Lin_Power_List = "20,15";
    settings.xptCal.XPT_Mode_List = {1, 2};
    for (uint8_t pa : {0, 1, 9}) {
        XptStateParams row;
        row.PA_State = pa;
        row.maxPaSupply = {3300};
        row.compressionPoint = {200, 250};
        row.vminList = {{500}};
        row.Meas_Pwr_List = {20.0, 18.0};
        row.RgiList = {40, 41};
        (pa == 0 ? settings.xptCal.EPT_Params : settings.xptCal.ET_Params).push_back(row);
    }
    settings.xptCal.DPD_Const_Total_RB = {50};
    ESCLookupMap<RZCTxSweepParams> map;
    map.Set(ESCLookupKey::Wildcard(), settings);
    ESCSweepParams params;
    params.sweepType = 1001;
    params.referencePowers = {{3, 10.0}, {1, 5.0}};

    RZCTxDataHandler handler;
    Record().txDpdData = {{1, 2, 3}, {4}};
    RfCalResults* p = &Record();
    handler.ForwardSlot7(&p);
    CDataSetCollectionList list;
    try {
        handler.ProcessSweepResults(list, 1, tech % 2 ? 18 : 10, map, params);
    } catch (const CApplicationException&) {
    }
    for (const auto& [at, n] : touched)
        std::memset(Record().txResultRecord.data() + at, 0, n);
    return 0;
}
