#include "cleancal/CleanCalServices.h"

#include "base/CApplicationException.h"
#include "core/nodebase/PhoneSeams.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"

namespace {
namespace detail_CleanCalServices {
ICalPathProvider* g_calPaths = nullptr;
ICallProcessorSwitch* g_environment = nullptr;
}  // namespace detail_CleanCalServices
}  // namespace

namespace cleancal_services {

void ThrowNotAvailable(const std::string& what) {
    throw CApplicationException("GENERAL_EXCEPTION", what + " is not available in this build yet.", "", -1, "");
}

ICalPathProvider* GetCalPathManager() {
    if (!detail_CleanCalServices::g_calPaths) ThrowNotAvailable("The calibration path manager");
    return detail_CleanCalServices::g_calPaths;
}

void SetCalPathManager(ICalPathProvider* provider) { detail_CleanCalServices::g_calPaths = provider; }

ICallProcessorSwitch* GetCommonTestEnvironmentManager() {
    if (!detail_CleanCalServices::g_environment) ThrowNotAvailable("The common test environment manager");
    return detail_CleanCalServices::g_environment;
}

void SetCommonTestEnvironmentManager(ICallProcessorSwitch* manager) {
    detail_CleanCalServices::g_environment = manager;
}

void ObtainTesterServices(CIEEE488_EV*& session, ICalibrationManager*& calibration, ICalPathProvider*& calPaths) {
    try {
        session = CIEEE488_EVFactory::getEquipmentByIndex("Call_Processor", 1);
    } catch (CApplicationException& e) {
        e.Report();
        session = nullptr;
    } catch (...) {
        session = nullptr;
    }
    try {
        calibration = GetCalibrationManager();
        calPaths = GetCalPathManager();
    } catch (CApplicationException& e) {
        e.Report();
        calibration = nullptr;
        calPaths = nullptr;
    }
}

void* GetCurrentPhoneHandle() { return phone_seam::GetPhoneServices().GetPhoneHandle(0xFFFF, 30000, -1); }

}  // namespace cleancal_services
