#include "phone/TestEnvironmentAccess.h"

#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"

namespace detail_TestEnvironmentAccess {
IPhonePowerSupplyControl* g_control = nullptr;
bool g_handedOut = false;
}  // namespace detail_TestEnvironmentAccess

void SetPhonePowerSupplyControl(IPhonePowerSupplyControl* control)
{
    detail_TestEnvironmentAccess::g_control = control;
}

IPhonePowerSupplyControl& GetPhonePowerSupplyControl()
{
    using namespace detail_TestEnvironmentAccess;
    const std::string version = GetGlobalRepository()->GetString("CommonTestEnvironmentManagerVersion");
    if (!g_handedOut && version != "1.0")
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "Unknown Common Test Environment version requested, version: " + version, "", -1, "");
    if (g_control == nullptr)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "The common test environment manager is not available in this build yet", "", -1,
                                    "");
    g_handedOut = true;
    return *g_control;
}
