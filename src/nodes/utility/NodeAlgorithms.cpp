#include "nodes/utility/NodeAlgorithms.h"

#include <memory>

#include "base/CApplicationException.h"
#include "nodes/utility/SuiteGlobalConfiguration.h"

namespace detail_NodeAlgorithms {

NodeAlgorithmProvider g_check = nullptr;
NodeAlgorithmProvider g_evaluator = nullptr;
SuiteGlobalConfigurationFactory g_configuration = nullptr;

} // namespace detail_NodeAlgorithms

void SetCheckPhoneCommAndPhoneModeAlgorithm(NodeAlgorithmProvider provider)
{
    detail_NodeAlgorithms::g_check = provider;
}

void SetEventEvaluatorAlgorithm(NodeAlgorithmProvider provider)
{
    detail_NodeAlgorithms::g_evaluator = provider;
}

IAlgorithm* CheckPhoneCommAndPhoneModeAlgorithm()
{
    return detail_NodeAlgorithms::g_check ? detail_NodeAlgorithms::g_check() : nullptr;
}

IAlgorithm* EventEvaluatorAlgorithm()
{
    return detail_NodeAlgorithms::g_evaluator ? detail_NodeAlgorithms::g_evaluator() : nullptr;
}

void SetSuiteGlobalConfigurationFactory(SuiteGlobalConfigurationFactory factory)
{
    detail_NodeAlgorithms::g_configuration = factory;
}

std::unique_ptr<ISuiteGlobalConfiguration> MakeSuiteGlobalConfiguration()
{
    if (detail_NodeAlgorithms::g_configuration == nullptr)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "CSuiteGlobalConfigurationItem is not available in this build yet", "", -1, "");
    return detail_NodeAlgorithms::g_configuration();
}
