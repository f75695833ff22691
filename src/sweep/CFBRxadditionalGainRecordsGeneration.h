#pragma once
// Completes an FBRx gain calibration run on fewer conditions than the phone
// needs: from a sweep's measured records, two output records per input
// record are prepared and filled by the phone-control library's additional
// FBRx gain record generator with the configured reduction method.
#include <cstdint>
#include <vector>

#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/ESCFBRxReductionParams.h"

class CFBRxadditionalGainRecordsGeneration {
public:
    // Raises CApplicationException "Input Record is empty " for an empty list.
    CFBRxadditionalGainRecordsGeneration(const ESCFBRxReductionParams& params, std::vector<ESCSweepRecord>& records);

    // Callers generate only for the methods 0 and 1.
    bool MethodSelected() const { return params.reductionMethod < 2; }
    // Runs the generator (method 0: reference-channel delta; 1: the fixed
    // ratio gainRatioDb); true when it ran. Any other method raises
    // CApplicationException "Invalid FB Gain Cal Reduction Method.".
    bool GenerateAdditionalRecords();

    ESCFBRxReductionParams params;
    std::vector<ESCSweepRecord> output;  // 2 x the input count
    uint16_t outputCount = 0;
    uint16_t inputCount = 0;
    ESCSweepRecord* input = nullptr;  // the sweep's records, not owned
};
