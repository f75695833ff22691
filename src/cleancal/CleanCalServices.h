#pragma once
// Services of neighbouring areas that the clean-cal components use, each
// through a narrow interface: the station's own (test environment manager,
// cal path manager) unless a test installs another.
#include <cstdint>
#include <string>
#include <vector>

class CIEEE488_EV;
class ICalibrationManager;
struct DataOpcodeItem;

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

// A self-calibration sweep of one record whose data request carries the
// given items, on the phone of the handle (the sweep agents' records).
class IDataPushSweep {
public:
    virtual ~IDataPushSweep() = default;
    // True when the phone took and ran the sweep.
    virtual bool Run(void* phoneHandle, const std::vector<DataOpcodeItem>& items) = 0;
};

struct LegacySweepRecord;
struct CalSweepResult;

// The phone library's read of the last cal sweep's results (one result per
// segment, the results list sized to the segments), with the sweep's error
// bits and the failing segment.
class ICalSweepResultsReader {
public:
    virtual ~ICalSweepResultsReader() = default;
    virtual bool Read(void* phoneHandle, std::vector<LegacySweepRecord>& segments,
                      std::vector<CalSweepResult>& results, uint32_t& errorCode, uint16_t& errorSegment) = 0;
};

namespace cleancal_services {

ICalPathProvider* GetCalPathManager();
void SetCalPathManager(ICalPathProvider* provider);
ICallProcessorSwitch* GetCommonTestEnvironmentManager();
void SetCommonTestEnvironmentManager(ICallProcessorSwitch* manager);
// Null until the sweep agents install theirs.
IDataPushSweep* GetDataPushSweep();
void SetDataPushSweep(IDataPushSweep* sweep);
// Null until the phone library reads cal-sweep results.
ICalSweepResultsReader* GetCalSweepResultsReader();
void SetCalSweepResultsReader(ICalSweepResultsReader* reader);
// The phone handle of the current phone (0xFFFF, 30000 ms, -1); raises as
// the phone access layer does.
void* GetCurrentPhoneHandle();
// The same, null where that raises.
void* CurrentPhoneHandleOrNull();
// What both tester managers take when they are made: the session of
// `Call_Processor1` and the two path-loss services. A CApplicationException
// is reported and leaves the service (for the path-loss services, both)
// null; construction goes on.
void ObtainTesterServices(CIEEE488_EV*& session, ICalibrationManager*& calibration, ICalPathProvider*& calPaths);
// Raises the "not available in this build yet" exception for a service.
[[noreturn]] void ThrowNotAvailable(const std::string& what);

}  // namespace cleancal_services
