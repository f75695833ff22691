#pragma once
// The parse operations of the ESC test that only the frequency-compensation
// agents call (the common, device, waveform and compute groups come through
// the test's general parser, ESCTestParser.h): each validates the sweep's
// parameters, fills one group and appends one message per invalid or
// missing value to the error list; none throws. Until the ESC test registers
// itself the agents report that no parser is available.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/ESCParamBlock.h"
#include "sweep/ESCParamGroups.h"

class IESCFreqCompParser {
public:
    using ErrorList = std::vector<std::string>;
    virtual ~IESCFreqCompParser() = default;

    // The four execution flags ("Enable_Sweep_Mode" comes preset to 1).
    virtual void ValidateAndParseExecutionFlags(ESCParamBlock& block, ESCExecutionFlags& out, uint16_t i,
                                                ErrorList& errors) = 0;
    virtual void ValidateAndParseTxFCompSweepParams(ESCParamBlock& block, ESCTxFCompParams& out, uint16_t i,
                                                    ErrorList& errors) = 0;
    virtual void ValidateAndParseRxFCompSweepParams(ESCParamBlock& block, ESCRxFCompParams& out, uint16_t i,
                                                    ErrorList& errors) = 0;
    // Fills "APT Freqcomp Offset List" of the Tx group.
    virtual void ValidateAndParseAptTxFCompSweepParams(ESCParamBlock& block, ESCTxFCompParams& out, uint16_t i,
                                                       ErrorList& errors) = 0;
    virtual void ValidateAndParseFBGainCalParams(ESCParamBlock& block, ESCFBGainCalParams& out, uint16_t i,
                                                 ErrorList& errors) = 0;
    // The XPT frequency-compensation group. A parser without it reports
    // that it cannot parse the group.
    virtual void ValidateAndParseXPTFcompParams(ESCParamBlock& block, ESCXptFCompParams& out, uint16_t i,
                                                ErrorList& errors);
    // The multi-band Rx characterization group (same form).
    virtual void ValidateAndParseMultiBandRxCharCalParams(ESCParamBlock& block, ESCMBRxCharCalParams& out,
                                                          uint16_t i, ErrorList& errors);
    // The reference-calibration groups (same form); the FB-gain group comes
    // with its reduction parameters. A parser without them reports that it
    // cannot parse the group.
    virtual void ValidateAndParseRefCalParams(ESCParamBlock& block, ESCRefCalParams& out, uint16_t i,
                                              ErrorList& errors);
    virtual void ValidateAndParseEnhIntCalParams(ESCParamBlock& block, ESCEnhIntCalParams& out, uint16_t i,
                                                 ErrorList& errors);
    // Replaces reference-calibration values by FBRx characterization data
    // where such data exist; without any (the default) it changes nothing.
    virtual void ApplyFBRxCharDataToRefCalParams(ESCParamBlock& block, ESCRefCalParams& out, uint16_t i);
};

// The process-wide parser (null until one is set); setting null removes it.
IESCFreqCompParser* GetESCFreqCompParser();
void SetESCFreqCompParser(IESCFreqCompParser* parser);
