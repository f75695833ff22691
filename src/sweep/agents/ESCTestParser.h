#pragma once
// What the classic sweep agents ask of the ESC test while they build a
// sweep's records: the parse of the sweep's raw parameters into typed
// groups and a few helpers. Each parse validates, fills its group and
// appends one message per invalid or missing value to the error list; none
// throws. The ESC test implements this interface and makes itself the
// process's parser; until one is set the agents report that none is there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sweep/ESCParamBlock.h"
#include "sweep/ESCParamGroups.h"
#include "sweep/Sweep.h"

class IESCTestParser {
public:
    using ErrorList = std::vector<std::string>;
    virtual ~IESCTestParser() = default;

    virtual void ValidateAndParseCommonParams(ESCParamBlock& block, ESCCommonParams& out, uint16_t i,
                                              ErrorList& errors) = 0;
    virtual void ValidateAndParseDeviceParams(ESCParamBlock& block, ESCDeviceParams& out, uint16_t i,
                                              ErrorList& errors) = 0;
    virtual void ValidateAndParseWfmParams(ESCParamBlock& block, ESCWaveformParams& out, uint16_t i,
                                           ErrorList& errors) = 0;
    virtual void ValidateAndParseLinSweepParams(ESCParamBlock& block, ESCLinSweepParams& out, uint16_t i,
                                                ErrorList& errors) = 0;
    virtual void ValidateAndParseComputeParams(ESCParamBlock& block, ESCComputeParams& out, uint16_t i,
                                               ErrorList& errors) = 0;
    virtual void ValidateAndParseXPTSwp1Params(ESCParamBlock& block, ESCXptSwp1Params& out, uint16_t i,
                                               ErrorList& errors) = 0;
    virtual void ValidateAndParseXPTSwp2Params(ESCParamBlock& block, ESCXptSwp2Params& out, uint16_t i,
                                               ErrorList& errors) = 0;
    virtual void ValidateAndParseXPTSwp3Params(ESCParamBlock& block, ESCXptSwp3Params& out, uint16_t i,
                                               ErrorList& errors) = 0;
    virtual void ValidateAndParseMLineResParams(ESCParamBlock& block, ESCMLineResParams& out, uint16_t i,
                                                ErrorList& errors) = 0;
    // The PA parameter record of the RF mode for the device selector.
    virtual void GetPaParamsForRfMode(int32_t rfMode, uint8_t deviceSelector, ESCPaParamsRecord& out,
                                      ErrorList& errors) = 0;
    // Copies the test's current XPT settings into the sweep's parameters.
    virtual void RefreshSweepXptSettings(ESCParamBlock& block, uint16_t i, ErrorList& errors) = 0;
    // Overrides the sweep's XPT parameters with characterization data when
    // there is some; only logs.
    virtual void OverrideXptParamsFromCharData(ESCParamBlock& block, uint16_t i) = 0;
    // Appends the sweep's Tx RSB calibration records when they are asked for.
    virtual void AppendTxRsbCalRecords(ESCParamBlock& block, sweep& out, ESCSweepInfo& info, uint16_t i,
                                       ErrorList& errors) = 0;
    // The sweep's multi-band common values into a band's record. A parser
    // without them reports that it cannot copy them.
    virtual void CopyMultiBandCommonParams(ESCParamBlock& block, ESCMultiBandCommon& out, uint16_t i,
                                           ErrorList& errors);
};

// The process's parser (empty until the ESC test, or a test, sets one).
// Setting answers the one it replaces.
std::shared_ptr<IESCTestParser> SetESCTestParser(std::shared_ptr<IESCTestParser> parser);
std::shared_ptr<IESCTestParser> GetESCTestParser();
