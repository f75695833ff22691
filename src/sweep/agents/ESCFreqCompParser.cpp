#include "sweep/agents/ESCFreqCompParser.h"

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
