#pragma once
// The automation server object: the 27 methods through which a client fills
// and runs the test database and feeds the station configuration into the
// global repository and the path-loss calibration manager, and the five
// events through which the message streams reach the client.
//
// Texts are in the system code page (Windows-1252); the protocol layer
// converts at its boundary. A text argument that is std::nullopt is absent
// (a null string); "" is present and empty. No method fails: verdicts are
// 1 (pass) or 0 (fail) in passFail.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/StiInterface.h"

using OptText = std::optional<std::string>;

// Events in stream order: 1 debug, 2 log, 3 error, 4 TPL, 5 HTML.
const char* EventName(int32_t kind);

class CRFCalibration {
public:
    // Receives every stream message of the process while this object lives
    // (kind as above, text in the system code page).
    using EventSink = std::function<void(int32_t kind, const std::string& text)>;

    explicit CRFCalibration(EventSink sink);
    // Destroys the suite interface first (which announces the shutdown).
    ~CRFCalibration();
    CRFCalibration(const CRFCalibration&) = delete;
    CRFCalibration& operator=(const CRFCalibration&) = delete;

    // names and values: nullopt when the argument is not a list of texts.
    void Execute(const OptText& testName, const OptText& realName,
                 const std::optional<std::vector<std::string>>& arrParamKeys,
                 const std::optional<std::vector<std::string>>& arrParamValues, int16_t& passFail);
    void SetLogFilename(const OptText& name);
    void SetEnvironmentVar(const OptText& key, const OptText& value);
    void GetEnvironmentVar(const OptText& key, std::string& value);
    void ClearTestDB();
    void AddTest(const OptText& testName, const OptText& realName, int32_t& testId);
    void AddParameter(int32_t testId, const OptText& parameterName, const OptText& parameterValue,
                      const OptText& upperlimit, const OptText& lowerlimit, const OptText& paramMode);
    void GetTestList(int32_t verbose, std::vector<std::string>& arrTestList);
    void ExecuteTestId(int32_t testId, int16_t& passFail);
    void ExecuteAll(int16_t& passFail);
    void ExecuteTestName(const OptText& testName, int16_t& passFail);
    void LoadSingleRfNetLoss(double freqMhz, double lossDb);
    void RequestSingleTestLog(int32_t mode, std::string& value);
    void RequestTestLogId(int32_t mode, int32_t testId, std::string& value);
    void RequestTestLogName(int32_t mode, const OptText& testName, std::string& value);
    void RequestCompleteTestLog(int32_t mode, std::string& value);
    void LoadMultipleRfNetLoss(int32_t path, double freqMhz, double lossDb);
    void ClearRfNetLoss();
    void AddStationConfigItem(int32_t itemGroup, const OptText& name, const OptText& value);
    void ClearStationConfig();
    void AddGpibEquipConfigItem(const OptText& identifier, const OptText& name, const OptText& type,
                                const OptText& pad, const OptText& sad, const OptText& options);
    void AddVisaEquipConfigItem(const OptText& identifier, const OptText& name, const OptText& type,
                                const OptText& address, const OptText& options);
    void AddIpEquipConfigItem(const OptText& identifier, const OptText& name, const OptText& type,
                              const OptText& instrument, const OptText& address, const OptText& options);
    void AddRs232EquipConfigItem(const OptText& identifier, const OptText& name, const OptText& type,
                                 const OptText& comport, const OptText& options);
    void ClearEquipConfig();
    void LoadDatabaseConfiguration();
    void LoadMultipleConfigRfNetLoss(const OptText& configName, int32_t path, double freqMhz, double lossDb);

    StiInterfaceImpl& Suite() { return *suite_; }

private:
    class EventCallback;
    // Runs a service call; an exception is reported on the error stream
    // instead of reaching the client (the methods never fail).
    void Guarded(const char* method, const std::function<void()>& body);

    std::unique_ptr<EventCallback> callback_;
    std::unique_ptr<StiInterfaceImpl> suite_;
};
