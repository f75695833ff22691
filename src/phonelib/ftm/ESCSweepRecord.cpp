#include "phonelib/ftm/ESCSweepRecord.h"

void ESC_ResetSweepRecord(ESCSweepRecord* record)
{
    if (record == nullptr)
        return;
    using namespace EscRec;
    record->bytes.fill(0);
    record->fbrxResults.reset();
    AptV8Groups_Release(record->aptV8Groups);
    record->xptCapRes.reset();
    record->rfCalResults.reset();
    record->charResults.reset();
    record->deviceInfo.reset();
    record->rxCharRecords.reset();
    record->dataItems.clear();
    record->dataResponseBuffers.reset();
    record->Set<uint16_t>(kRxAction, 0xFFFF);
    for (unsigned k = 0; k < 8; ++k) {
        record->bytes[TxOverrideEntry(k) + TxOv::kPaState] = 255;
        record->bytes[TxOverrideEntry(k) + TxOv::kRgi] = 255;
        record->Set<uint16_t>(RxMeasEntry(k) + RxMeas::kAction, 0xFFFF);
    }
    record->Set<uint16_t>(kSelectCfgSelector, 0xFFFF);
    record->Set<uint32_t>(kSeqBldActivityId, 0xFFFFFFFFu);
    record->Set<uint32_t>(kSeqExecActivityId, 0xFFFFFFFFu);
    record->Set<uint32_t>(kDataRequestMarker, 0xFFFFFFFFu);
    record->Set<uint16_t>(kTxLevelKey, 0xFFFF);
    record->Set<uint16_t>(kSegmentKind, 0xFFFF);
}
