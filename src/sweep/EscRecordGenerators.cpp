#include "sweep/EscRecordGenerators.h"

#include <string>

#include "base/CApplicationException.h"

namespace detail_EscRecordGenerators {

MultiBandMultiChannelRecordsGenerator::Factory& MultiBandFactory()
{
    static MultiBandMultiChannelRecordsGenerator::Factory factory;
    return factory;
}

CAPathRecordGenerator::Factory& CAPathFactory()
{
    static CAPathRecordGenerator::Factory factory;
    return factory;
}

[[noreturn]] void NotAvailable(const char* what)
{
    throw CApplicationException("GENERAL_EXCEPTION", std::string(what) + " is not available in this build yet");
}

} // namespace detail_EscRecordGenerators

void MultiBandMultiChannelRecordsGenerator::Install(Factory factory)
{
    detail_EscRecordGenerators::MultiBandFactory() = std::move(factory);
}

std::unique_ptr<MultiBandMultiChannelRecordsGenerator>
MultiBandMultiChannelRecordsGenerator::Make(const std::vector<ESCSweepRecord>& records, const ESCSweepInfo& info)
{
    auto& factory = detail_EscRecordGenerators::MultiBandFactory();
    std::unique_ptr<MultiBandMultiChannelRecordsGenerator> made;
    if (factory)
        made = factory(records, info);
    if (!made)
        detail_EscRecordGenerators::NotAvailable("MultiBandMultiChannelRecordsGenerator");
    return made;
}

void CAPathRecordGenerator::Install(Factory factory)
{
    detail_EscRecordGenerators::CAPathFactory() = std::move(factory);
}

std::unique_ptr<CAPathRecordGenerator> CAPathRecordGenerator::Make()
{
    auto& factory = detail_EscRecordGenerators::CAPathFactory();
    std::unique_ptr<CAPathRecordGenerator> made;
    if (factory)
        made = factory();
    if (!made)
        detail_EscRecordGenerators::NotAvailable("CAPathRecordGenerator");
    return made;
}
