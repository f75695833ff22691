#include "cleancal/CleanCalServices.h"

#include <list>

#include "base/CApplicationException.h"
#include "cleancal/CAptCharTxSettingsSource.h"
#include "core/nodebase/PhoneSeams.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "managers/testenv/ICalPathManager.h"
#include "managers/testenv/ICommonTestEnvironmentManager.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"

namespace {
namespace detail_CleanCalServices {
ICalPathProvider* g_calPaths = nullptr;
IDataPushSweep* g_dataPush = nullptr;
ICalSweepResultsReader* g_calSweepResults = nullptr;
ICallProcessorSwitch* g_environment = nullptr;
// The sweep builders' APT characterization route of the FBRx transmit
// settings reaches the phone and the tables through this area.
const bool g_aptCharSourceInstalled = (InstallStationAptCharTxSettingsSource(), true);

// The station's cal path manager and test environment manager, used while a
// test has installed nothing else.
class StationCalPaths : public ICalPathProvider {
public:
    int32_t GetOutputCalPath(CIEEE488_EV* session) override { return ::GetCalPathManager()->GetOutputCalPathNumber(session); }
    int32_t GetInputCalPath(CIEEE488_EV* session) override { return ::GetCalPathManager()->GetInputCalPathNumber(session); }
    int32_t GetAuxOutputCalPath(CIEEE488_EV* session) override
    {
        return ::GetCalPathManager()->GetAuxOutputCalPathNumber(session);
    }
    std::vector<int32_t> GetInputCalPaths(CIEEE488_EV* session, const std::vector<int32_t>& selectors) override
    {
        std::list<int> ports(selectors.begin(), selectors.end());
        const std::list<int> paths = ::GetCalPathManager()->GetInputCalPathNumbers(session, ports);
        return std::vector<int32_t>(paths.begin(), paths.end());
    }
    std::vector<int32_t> GetOutputCalPaths(CIEEE488_EV* session, const std::vector<int32_t>& selectors) override
    {
        std::list<int> ports(selectors.begin(), selectors.end());
        const std::list<int> paths = ::GetCalPathManager()->GetOutputCalPathNumbers(session, ports);
        return std::vector<int32_t>(paths.begin(), paths.end());
    }
};

class StationEnvironment : public ICallProcessorSwitch {
public:
    void TurnOffCallProcessors(uint32_t mask) override
    {
        ::GetCommonTestEnvironmentManager()->TurnOffCallProcessors(static_cast<int>(mask));
    }
};
}  // namespace detail_CleanCalServices
}  // namespace

int32_t ICalPathProvider::GetAuxOutputCalPath(CIEEE488_EV*) {
    cleancal_services::ThrowNotAvailable("The auxiliary output cal path");
}

std::vector<int32_t> ICalPathProvider::GetInputCalPaths(CIEEE488_EV* session, const std::vector<int32_t>&) {
    return {GetInputCalPath(session)};
}

std::vector<int32_t> ICalPathProvider::GetOutputCalPaths(CIEEE488_EV* session, const std::vector<int32_t>&) {
    return {GetOutputCalPath(session)};
}

namespace cleancal_services {

void ThrowNotAvailable(const std::string& what) {
    throw CApplicationException("GENERAL_EXCEPTION", what + " is not available in this build yet.", "", -1, "");
}

ICalPathProvider* GetCalPathManager() {
    static detail_CleanCalServices::StationCalPaths station;
    return detail_CleanCalServices::g_calPaths ? detail_CleanCalServices::g_calPaths : &station;
}

void SetCalPathManager(ICalPathProvider* provider) { detail_CleanCalServices::g_calPaths = provider; }

ICallProcessorSwitch* GetCommonTestEnvironmentManager() {
    static detail_CleanCalServices::StationEnvironment station;
    return detail_CleanCalServices::g_environment ? detail_CleanCalServices::g_environment : &station;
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

IDataPushSweep* GetDataPushSweep() { return detail_CleanCalServices::g_dataPush; }
void SetDataPushSweep(IDataPushSweep* sweep) { detail_CleanCalServices::g_dataPush = sweep; }

ICalSweepResultsReader* GetCalSweepResultsReader() { return detail_CleanCalServices::g_calSweepResults; }
void SetCalSweepResultsReader(ICalSweepResultsReader* reader) { detail_CleanCalServices::g_calSweepResults = reader; }

void* GetCurrentPhoneHandle() { return phone_seam::GetPhoneServices().GetPhoneHandle(0xFFFF, 30000, -1); }

void* CurrentPhoneHandleOrNull() {
    try {
        return GetCurrentPhoneHandle();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace cleancal_services
