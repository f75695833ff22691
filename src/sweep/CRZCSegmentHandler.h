#pragma once
// The one place where the payload blocks of a segment are allocated. Each
// operation releases the block of its kind the segment already holds (except
// the data response and the IDC block, applied to fresh segments), takes a
// zero-filled block from the pool of that block type and stores it in the
// segment. A failed allocation throws std::bad_alloc; the slot stays empty.
#include <cstdint>

#include "phonelib/ftm/CalSeqSegment.h"

class CRZCSegmentHandler {
public:
    static void AllocMemoryPollingSeq(CalSeqSegment& s);
    static void AllocMemoryDataReqSeq(CalSeqSegment& s);
    // The 15-byte response block and the phone's 25389245-byte result buffer.
    static void AllocMemoryDataResSeq(CalSeqSegment& s);
    static void AllocMemoryXPTBldSeq(CalSeqSegment& s);
    static void AllocMemoryXPTDelayBldSeq(CalSeqSegment& s);
    static void AllocMemoryXPTCharBldSeq(CalSeqSegment& s);
    static void AllocMemoryXPTCharBldExec(CalSeqSegment& s);
    static void AllocMemoryRadioSetupBldSeq(CalSeqSegment& s);
    static void AllocMemoryFBRxGainCalBldSeq(CalSeqSegment& s);
    static void AllocMemoryRxGainCalBldSeq(CalSeqSegment& s);
    static void AllocMemoryRxTriggerBldSeq(CalSeqSegment& s);
    static void AllocMemoryXOCalBldSeq(CalSeqSegment& s);
    static void AllocMemoryFBRxGainCalBldExec(CalSeqSegment& s);
    static void AllocMemoryAPTBldSeq(CalSeqSegment& s);
    static void AllocMemoryGSMTxBldSeq(CalSeqSegment& s);
    // The IDC sequence block with its defaults and, for a count of at least
    // 1, the array of that many zero-filled per-entry records.
    static void InitIDCSeqData(CalSeqSegment& s, int32_t entryCount);
    // Defaults of one 358-byte entry: the first two 32-bit fields -1, a
    // 32-bit 0xFFFF, a byte 255 and the sections' "none" markers.
    static void InitIDCPathEntry(uint8_t* entry);
};
