#pragma once
// The measurement part of a Tx internal-calibration record (a measurement
// action on the feedback device, a measurement pair, or an FBRx gain
// measurement whose gain state, uBias and Rx scale follow from the
// characterized power of the record's RGI and the reference-cal data), and
// the RGI-to-power table those records are chosen by.
#include <cstdint>

#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/AptCharTables.h"
#include "sweep/EscIntCalParams.h"
#include "sweep/EscMeasActionBuilders.h"
#include "sweep/RefCalData.h"

struct ESCXptSwp1Params;

// Writes what the phone measures on the record, by the group's
// FbRxGainCalMode. toggle and lastValue carry the alternation of the
// measurement action from record to record of one sweep. The FBRx gain
// measurement throws CApplicationException when the RGI-to-power table is
// empty or has no power for the PA state and RGI; nothing is written then.
void ESC_SetTxIntCalMeasurement(ESCSweepRecord& record, ESCFBGainCalParams& fbGain,
                                const ESCTxInternalCalParams& intCal, const ESCDeviceParams& devices,
                                AptRgiPowerTable& rgiPower, RefCalV2Map& refCal, uint32_t channel, uint32_t paState,
                                uint32_t rgi, uint32_t m1, uint32_t m2, uint8_t& toggle, uint32_t& lastValue,
                                int gainStateScale);

// Writes the XPT sweep-1 powers into the table: the "RGI List" under the PA
// state, or with the dual-mode flag the ET list under the ET PA state and the
// EPT list, at the same positions, under the EPT PA state. Lists shorter
// than the RGI list they pair with end the copy there.
void ESC_FillRgiPowerTableFromXptParams(const ESCXptSwp1Params& xpt, uint8_t dualMode, AptRgiPowerTable& table);
