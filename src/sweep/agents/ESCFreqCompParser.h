#pragma once
// The parse operations of the ESC test that the frequency-compensation
// agents call: each validates the sweep's parameters, fills one group and
// appends one message per invalid or missing value to the error list; none
// throws. The ESC test node provides them; until a node is registered the
// agents report that no parser is available.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/ESCParamBlock.h"
#include "sweep/Sweep.h"

class IESCFreqCompParser {
public:
    using ErrorList = std::vector<std::string>;
    virtual ~IESCFreqCompParser() = default;

    virtual void ValidateAndParseCommonParams(const ESCParamBlock& block, ESCCommonParams& out, uint16_t i,
                                              ErrorList& errors) = 0;
    virtual void ValidateAndParseDeviceParams(const ESCParamBlock& block, ESCDeviceParams& out, uint16_t i,
                                              ErrorList& errors) = 0;
    virtual void ValidateAndParseWfmParams(const ESCParamBlock& block, ESCWaveformParams& out, uint16_t i,
                                           ErrorList& errors) = 0;
    virtual void ValidateAndParseExecutionFlags(const ESCParamBlock& block, ESCExecutionFlags& out, uint16_t i,
                                                ErrorList& errors) = 0;
    virtual void ValidateAndParseTxFCompSweepParams(const ESCParamBlock& block, ESCTxFCompParams& out, uint16_t i,
                                                    ErrorList& errors) = 0;
    virtual void ValidateAndParseRxFCompSweepParams(const ESCParamBlock& block, ESCRxFCompParams& out, uint16_t i,
                                                    ErrorList& errors) = 0;
    // Fills "APT Freqcomp Offset List" of the Tx group.
    virtual void ValidateAndParseAptTxFCompSweepParams(const ESCParamBlock& block, ESCTxFCompParams& out, uint16_t i,
                                                       ErrorList& errors) = 0;
    virtual void ValidateAndParseComputeParams(const ESCParamBlock& block, ESCComputeParams& out, uint16_t i,
                                               ErrorList& errors) = 0;
    virtual void ValidateAndParseFBGainCalParams(const ESCParamBlock& block, ESCFBGainCalParams& out, uint16_t i,
                                                 ErrorList& errors) = 0;
};

// The process-wide parser (null until one is set); setting null removes it.
IESCFreqCompParser* GetESCFreqCompParser();
void SetESCFreqCompParser(IESCFreqCompParser* parser);
