#include "sweep/agents/ESCTestParser.h"

#include <string>
#include <utility>

namespace detail_ESCTestParser {
std::shared_ptr<IESCTestParser>& Current()
{
    static std::shared_ptr<IESCTestParser> parser;
    return parser;
}
} // namespace detail_ESCTestParser

std::shared_ptr<IESCTestParser> SetESCTestParser(std::shared_ptr<IESCTestParser> parser)
{
    std::shared_ptr<IESCTestParser> previous = std::move(detail_ESCTestParser::Current());
    detail_ESCTestParser::Current() = std::move(parser);
    return previous;
}

std::shared_ptr<IESCTestParser> GetESCTestParser()
{
    return detail_ESCTestParser::Current();
}

void IESCTestParser::CopyMultiBandCommonParams(ESCParamBlock&, ESCMultiBandCommon&, uint16_t i, ErrorList& errors)
{
    errors.push_back("The multi-band common parameters of sweep " + std::to_string(i) +
                     " cannot be copied by this parser.");
}
