#pragma once
// Services of neighbouring areas that the clean-cal components use but that
// are built elsewhere: each is reached through a narrow interface that the
// providing area installs. Until one is installed, using it raises a
// CApplicationException saying it is not available in this build yet.
#include <cstdint>
#include <string>

class CIEEE488_EV;
class ICalibrationManager;

// Cal path numbers of the tester's ports (the test environment manager).
class ICalPathProvider {
public:
    virtual ~ICalPathProvider() = default;
    virtual int32_t GetOutputCalPath(CIEEE488_EV* session) = 0;
    virtual int32_t GetInputCalPath(CIEEE488_EV* session) = 0;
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
