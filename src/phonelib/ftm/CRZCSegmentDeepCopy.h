#pragma once
// Duplicates the payload blocks of one segment into another, one member per
// block slot. Each member leaves the destination's slot alone when the
// source's is empty; otherwise it returns the destination's old block to its
// pool, takes a fresh zero-filled block from the pool of the slot's type and
// copies the source block (and the blocks nested in it) into it. A block that
// cannot be allocated raises CApplicationException "GENERAL_EXCEPTION" with
// " Failed to allocate memory " followed by the member's name and line; the
// source is never changed.
#include "phonelib/ftm/CalSeqSegment.h"

class CRZCSegmentDeepCopy {
public:
    // The header bytes and every slot of `source` into `destination` (a freshly
    // initialised segment), in the order the slots are laid out for the phone.
    static void Copy(const CalSeqSegment& source, CalSeqSegment& destination);

    // The data request copies only its request fields (the rest of the new
    // block stays zero), its FBRx gain path results and its item array.
    static void CopyMemoryDataReqSeq(const CalSeqSegment& s, CalSeqSegment& d);
    // The response head, then the result buffer and the result objects.
    static void CopyMemoryDataResSeq(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryPollingSeq(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryRadioSetupBldSeq(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryRxFBRxBldSeq(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryFBRxGainCalBldSeq(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryRxGainCalBldSeq(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryXOCalBldSeq(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryRxTrigCalBldSeq(const CalSeqSegment& s, CalSeqSegment& d);
    // The whole block and its entry list, entry by entry.
    static void CopyMemoryAPTBldSeq(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryXPTBldSeq(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryXPTDelayBldSeq(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryXPTCharBldSeq(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryGSMTxBldSeq(const CalSeqSegment& s, CalSeqSegment& d);
    // The whole block; the step array only while the flag byte at 363 is set.
    static void CopyMemoryIDCBldSeq(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryFBRxGainCalBldExec(const CalSeqSegment& s, CalSeqSegment& d);
    static void CopyMemoryXPTCharBldExec(const CalSeqSegment& s, CalSeqSegment& d);

    // Test seam: when set, asked before every block allocation with the
    // copying member's name; false makes that allocation fail as an empty
    // pool would.
    using AllocationProbe = bool (*)(const char* member);
    static void SetAllocationProbe(AllocationProbe probe);
};
