#pragma once
// Record helpers of the handler's post-sweep computations: the Pin-capture
// settings merged into the Pin-processing records, a measured Tx power
// looked up by PA state and RGI, and the internal-cal adjustment of
// overlapping measured records.
#include <cstdint>
#include <vector>

#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/Sweep.h"

class CESCParams;

// Copies the Tx block of each Pin-capture record (kind 8), keyed by its PA
// state and channel, over the Tx block of each Pin-processing record (kind 9)
// of the same PA state and channel. A processing record without a capture
// throws CApplicationException.
void ESC_MergePinCapAndPinProcSegments(std::vector<ESCSweepRecord>& records);

// Without fromPhone: the tester power (signed tenths of a dB / 10) of the
// first tester-measured record whose device entry has the PA state and RGI.
// With it: the power (hundredths / 100) of the RGI's entry in the phone's
// EPT (listType 1) or ET (listType 2) result list, the last record holding
// one winning. found is set when a power was found; otherwise both outputs
// stay.
void ESC_FindMeasuredTxPower(const sweep& s, uint8_t device, uint8_t paState, uint32_t rgi, uint8_t listType,
                             uint8_t fromPhone, double& power, uint8_t& found);

