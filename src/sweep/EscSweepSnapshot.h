#pragma once
// The saved state of one radio (technology, band and group) of a sweep that
// the calibration runs once per radio, and its restore into the parameters
// before the sweep runs for that radio.
#include <cstdint>
#include <vector>

#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/ESCParamGroups.h"

class CESCParams;

struct ESCSweepSnapshot {
    int32_t RefChannel = 0;
    ESCRxFCompParams RxFComp;
    ESCDeviceParams Devices;
    int32_t RfMode = 0;
    uint16_t SweepType = 0;
    uint16_t Band = 0;
    uint8_t GroupKey = 0;
    int32_t NvMode = 0;
    int32_t DualCarrNvMode = 0;
    int32_t Technology = 0;
    std::vector<ESCSweepRecord> Records;  // the records of every radio of the sweep
    uint16_t SweepIndex = 0;
};

// Puts the radio's values into the sweep of the snapshot's index and its
// parameter block, and replaces the sweep's records with the radio's run of
// records: from the first record of the technology (10 stored as 3 and 11
// as 4 unless Rx NV is consolidated) with the band and group key, up to the
// first later record of the technology with another band or group key. A
// snapshot without records of the radio leaves the sweep without records.
// Throws CApplicationException for an index the parameters do not hold.
void ESC_RestoreSweepForRadio(CESCParams& params, ESCSweepSnapshot snapshot);
