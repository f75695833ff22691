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
