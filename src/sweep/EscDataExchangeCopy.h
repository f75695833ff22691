#pragma once
// Copy of a host-side data-exchange set-up into the data-exchange section of
// an ESC sweep record.
#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/CalSeqDataExchangeSetup.h"

// Marks the record as a phone-only data segment (no tester measurement, a
// phone result expected, data action on), copies the header values and every
// enabled block. The set-up's technology 10 and 11 become 3 and 4, in the
// set-up too. Counts above a block's capacity are stored as the capacity,
// with a line on the error stream naming the field and the count; missing
// list values count as 0. The caller reset the record and set its radio
// section before.
void ESC_CopyParamsToSweepRecord(ESCSweepRecord& record, CalSeqDataExchangeSetup& setup);
