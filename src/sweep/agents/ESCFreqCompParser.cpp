#include "sweep/agents/ESCFreqCompParser.h"

#include <string>

namespace detail_ESCFreqCompParser {
IESCFreqCompParser*& Slot()
{
    static IESCFreqCompParser* parser = nullptr;
    return parser;
}
} // namespace detail_ESCFreqCompParser

IESCFreqCompParser* GetESCFreqCompParser()
{
    return detail_ESCFreqCompParser::Slot();
}

void SetESCFreqCompParser(IESCFreqCompParser* parser)
{
    detail_ESCFreqCompParser::Slot() = parser;
}

void IESCFreqCompParser::ValidateAndParseXPTFcompParams(ESCParamBlock&, ESCXptFCompParams&, uint16_t i,
                                                        ErrorList& errors)
{
    errors.push_back("The XPT frequency-compensation parameters of sweep " + std::to_string(i) +
                     " cannot be parsed by this parser.");
}

void IESCFreqCompParser::ValidateAndParseMultiBandRxCharCalParams(ESCParamBlock&, ESCMBRxCharCalParams&,
                                                                  uint16_t i, ErrorList& errors)
{
    errors.push_back("The multi-band Rx characterization parameters of sweep " + std::to_string(i) +
                     " cannot be parsed by this parser.");
}

void IESCFreqCompParser::ValidateAndParseRefCalParams(ESCParamBlock&, ESCRefCalParams&, uint16_t i,
                                                      ErrorList& errors)
{
    errors.push_back("The reference-calibration parameters of sweep " + std::to_string(i) +
                     " cannot be parsed by this parser.");
}

void IESCFreqCompParser::ValidateAndParseEnhIntCalParams(ESCParamBlock&, ESCEnhIntCalParams&, uint16_t i,
                                                         ErrorList& errors)
{
    errors.push_back("The internal device calibration parameters of sweep " + std::to_string(i) +
                     " cannot be parsed by this parser.");
}

void IESCFreqCompParser::ApplyFBRxCharDataToRefCalParams(ESCParamBlock&, ESCRefCalParams&, uint16_t) {}
