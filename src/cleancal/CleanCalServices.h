#pragma once
// Services of neighbouring areas that the clean-cal components use, each
// through a narrow interface: the station's own (test environment manager,
// cal path manager) unless a test installs another.
#include <cstdint>
#include <string>
#include <vector>

class CIEEE488_EV;
class ICalibrationManager;

// Cal path numbers of the tester's ports (the test environment manager).
class ICalPathProvider {
public:
    virtual ~ICalPathProvider() = default;
    virtual int32_t GetOutputCalPath(CIEEE488_EV* session) = 0;
    virtual int32_t GetInputCalPath(CIEEE488_EV* session) = 0;
    // The auxiliary output's path; a provider without one raises.
    virtual int32_t GetAuxOutputCalPath(CIEEE488_EV* session);
    // Every input (output) path of the tester, one per port selector; the
    // default is the single path above.
    virtual std::vector<int32_t> GetInputCalPaths(CIEEE488_EV* session, const std::vector<int32_t>& selectors);
    virtual std::vector<int32_t> GetOutputCalPaths(CIEEE488_EV* session, const std::vector<int32_t>& selectors);
};

// The common test environment manager's call-processor switch.
class ICallProcessorSwitch {
public:
    virtual ~ICallProcessorSwitch() = default;
    // Bit n-1 of the mask selects call processor n.
    virtual void TurnOffCallProcessors(uint32_t mask) = 0;
};

namespace cleancal_services {

ICalPathProvider* GetCalPathManager();
void SetCalPathManager(ICalPathProvider* provider);
ICallProcessorSwitch* GetCommonTestEnvironmentManager();
void SetCommonTestEnvironmentManager(ICallProcessorSwitch* manager);
// The phone handle of the current phone (0xFFFF, 30000 ms, -1); raises as
// the phone access layer does.
void* GetCurrentPhoneHandle();
// What both tester managers take when they are made: the session of
// `Call_Processor1` and the two path-loss services. A CApplicationException
// is reported and leaves the service (for the path-loss services, both)
// null; construction goes on.
void ObtainTesterServices(CIEEE488_EV*& session, ICalibrationManager*& calibration, ICalPathProvider*& calPaths);
// Raises the "not available in this build yet" exception for a service.
[[noreturn]] void ThrowNotAvailable(const std::string& what);

}  // namespace cleancal_services
