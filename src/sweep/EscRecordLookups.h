#pragma once
// Record helpers of the handler's post-sweep computations: the Pin-capture
// settings merged into the Pin-processing records, a measured Tx power
// looked up by PA state and RGI, and the internal-cal adjustment of
// overlapping measured records.
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/RefCalData.h"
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


// The linearizer sweep of an internal-calibration sweep type, from the map
// sweep type -> index of the last sweep of that type: 102 and 103 take the
// index of type 101, 104 of 102, 108 of 107 for Apply-DPD records else of
// 106, 109 of 107 for Apply-DPD records else of 108 (0 when the map has no
// such type); 101 and 106 set found and leave the index; other types clear
// found.
void ESC_IntCalRefSweepIndex(const std::map<uint16_t, uint16_t>& lastOfType, uint16_t type, bool applyDpd,
                             uint16_t& index, bool& found);

// The feedback parameters of one FBRx-measured record: gain state, uBias
// index, rxScale and the reading, from the phone's power-mode values or the
// requested values of device d with the requested-parameter reading.
struct ESCFBRxReading {
    uint8_t GainState = 0;
    uint8_t UBias = 0;
    uint16_t RxScale = 0;
    int16_t Reading = 0;
};
ESCFBRxReading ESC_GetFBRxReading(const ESCSweepRecord& record, unsigned device, bool powerMode);

// The FBRx reading scaled against a reference measurement of the same
// channel and gain state: R = q x 2^(U - u) x X / (G x x), with the reading
// q and the reference gain G signed; the raw power is 20 log10(R) + the
// reference power (dBm). False (power untouched) when G or x is 0 or R is
// not positive: there is no finite power then.
bool ESC_FBRxRawPower(const ESCFBRxReading& reading, const RefCalV2Record& reference, double& power);

// Per (Apply-DPD flag, FBRx gain state, channel): how much higher the FBRx
// puts the power of a channel than that of the sweep's channel, for the
// same PA state and RGI (dB). Taken from the sweep's tester-measured FBRx
// gain records (low action word 0x8200) of device d that have reference
// data; the first record per key counts. A channel without a matching
// record on the sweep's channel gets no entry (a delta of 0).
using ESCIntCalFreqDeltas = std::map<std::tuple<int32_t, int32_t, int32_t>, double>;
void ESC_IntCalFrequencyDeltas(const std::vector<ESCSweepRecord>& records, int32_t channel, unsigned device,
                               const RefCalV2Map& reference, ESCIntCalFreqDeltas& out, bool powerMode);
