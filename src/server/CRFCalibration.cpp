#include "server/CRFCalibration.h"

#include <exception>

#include "base/CApplicationException.h"
#include "core/VOVIRE_CTest.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "repository/CGlobalRepositoryV1_0.h"
#include "repository/IGlobalRepository.h"
#include "repository/config/EquipmentConfiguration.h"
#include "repository/config/GenericConfigItem.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"

const char* EventName(int32_t kind) {
    switch (kind) {
        case 1: return "ReceiveMessageDebug";
        case 2: return "ReceiveMessageLog";
        case 3: return "ReceiveMessageError";
        case 4: return "ReceiveMessageTPL3";
        case 5: return "ReceiveMessageHTML";
        default: return nullptr;
    }
}

// The listener in the suite's event slot: fires the event of the stream.
class CRFCalibration::EventCallback : public SuiteSystemEventCallbackBase {
public:
    explicit EventCallback(EventSink sink) : sink_(std::move(sink)) {}
    void OnSuiteMessage(int32_t& kind, const std::string& text) override {
        if (sink_) sink_(kind, text);
    }

private:
    EventSink sink_;
};

namespace {

std::string Text(const OptText& t) { return t.value_or(std::string()); }

int16_t PassFail(bool pass) { return pass ? 1 : 0; }

}  // namespace

CRFCalibration::CRFCalibration(EventSink sink)
    : callback_(std::make_unique<EventCallback>(std::move(sink))), suite_(std::make_unique<StiInterfaceImpl>()) {
    suite_->GetEventSlot().Set(callback_.get());
}

CRFCalibration::~CRFCalibration() {
    suite_.reset();
    callback_.reset();
}

void CRFCalibration::Guarded(const char* method, const std::function<void()>& body) {
    try {
        body();
        return;
    } catch (CApplicationException& e) {
        try {
            e.Report();
            return;
        } catch (...) {
        }
    } catch (const std::exception& e) {
        try {
            GetUIManager()->WriteError(std::string(method) + ": " + e.what(), true);
            return;
        } catch (...) {
        }
    } catch (...) {
        try {
            GetUIManager()->WriteError(std::string(method) + ": unknown exception", true);
            return;
        } catch (...) {
        }
    }
    // The error stream itself failed: tell the event sink directly.
    int32_t kind = 3;
    callback_->OnSuiteMessage(kind, std::string(method) + ": the call failed");
}

void CRFCalibration::Execute(const OptText& testName, const OptText& realName,
                             const std::optional<std::vector<std::string>>& arrParamKeys,
                             const std::optional<std::vector<std::string>>& arrParamValues, int16_t& passFail) {
    passFail = 0;
    if (!arrParamKeys || !arrParamValues || arrParamKeys->size() != arrParamValues->size()) return;
    passFail = PassFail(
        suite_->GetTestDatabase().ExecuteWithArrays(Text(testName), Text(realName), *arrParamKeys, *arrParamValues));
}

void CRFCalibration::SetLogFilename(const OptText& name) { SetTreeFileName(Text(name)); }

void CRFCalibration::SetEnvironmentVar(const OptText& key, const OptText& value) {
    VOVIRE_CTest::SetSuiteEnvironmentVar(Text(key), Text(value));
}

void CRFCalibration::GetEnvironmentVar(const OptText& key, std::string& value) {
    const char* v = VOVIRE_CTest::GetSuiteEnvironmentVar(Text(key));
    value = v ? v : "";
}

void CRFCalibration::ClearTestDB() { suite_->GetTestDatabase().Clear(); }

void CRFCalibration::AddTest(const OptText& testName, const OptText& realName, int32_t& testId) {
    testId = suite_->GetTestDatabase().AddTest(Text(testName), Text(realName));
}

void CRFCalibration::AddParameter(int32_t testId, const OptText& parameterName, const OptText& parameterValue,
                                  const OptText& upperlimit, const OptText& lowerlimit, const OptText& paramMode) {
    suite_->GetTestDatabase().AddParameter(testId, Text(parameterName), Text(parameterValue), Text(upperlimit),
                                           Text(lowerlimit), Text(paramMode));
}

void CRFCalibration::GetTestList(int32_t verbose, std::vector<std::string>& arrTestList) {
    arrTestList = suite_->GetTestDatabase().FormatTestList(verbose);
}

void CRFCalibration::ExecuteTestId(int32_t testId, int16_t& passFail) {
    passFail = PassFail(suite_->GetTestDatabase().ExecuteById(testId));
}

void CRFCalibration::ExecuteAll(int16_t& passFail) { passFail = PassFail(suite_->GetTestDatabase().ExecuteAll()); }

void CRFCalibration::ExecuteTestName(const OptText& testName, int16_t& passFail) {
    passFail = PassFail(suite_->GetTestDatabase().FindAndRunTestByName(Text(testName)));
}

void CRFCalibration::LoadSingleRfNetLoss(double freqMhz, double lossDb) {
    Guarded("LoadSingleRfNetLoss", [&] { GetCalibrationManager()->AddLoss(freqMhz, lossDb, -1, ""); });
}

void CRFCalibration::RequestSingleTestLog(int32_t mode, std::string& value) {
    value = suite_->GetLogStore().GetTestLog(mode, suite_->GetTestDatabase().GetLastIndex());
}

void CRFCalibration::RequestTestLogId(int32_t mode, int32_t testId, std::string& value) {
    value = suite_->GetLogStore().GetTestLog(mode, testId);
}

void CRFCalibration::RequestTestLogName(int32_t mode, const OptText& testName, std::string& value) {
    value = suite_->GetLogStore().GetTestLog(mode, suite_->GetTestDatabase().FindTestIndexByName(Text(testName)));
}

void CRFCalibration::RequestCompleteTestLog(int32_t mode, std::string& value) {
    value = suite_->GetLogStore().GetCompleteLog(mode);
}

void CRFCalibration::LoadMultipleRfNetLoss(int32_t path, double freqMhz, double lossDb) {
    Guarded("LoadMultipleRfNetLoss", [&] { GetCalibrationManager()->AddLoss(freqMhz, lossDb, path, ""); });
}

void CRFCalibration::ClearRfNetLoss() {
    Guarded("ClearRfNetLoss", [&] { GetCalibrationManager()->ClearLosses(1); });
}

void CRFCalibration::AddStationConfigItem(int32_t itemGroup, const OptText& name, const OptText& value) {
    if (!name || !value) return;
    Guarded("AddStationConfigItem", [&] {
        GenericConfigItem item;
        item.type = itemGroup;
        item.name = *name;
        item.value = *value;
        GetGlobalRepository()->AddStationConfigItem(item);
    });
}

void CRFCalibration::ClearStationConfig() {
    Guarded("ClearStationConfig", [&] { GetGlobalRepository()->ClearGroup(7); });
}

void CRFCalibration::AddGpibEquipConfigItem(const OptText& identifier, const OptText& name, const OptText& type,
                                            const OptText& pad, const OptText& sad, const OptText& options) {
    if (!identifier || !name || !type || !pad) return;
    Guarded("AddGpibEquipConfigItem", [&] {
        const EquipmentConfigTypes::GpibConnection item(*identifier, *name, *type, *pad, Text(sad), "",
                                                        EquipmentConfigTypes::ParseEquipmentOptions(Text(options)));
        GetGlobalRepository()->AddEquipmentConfigItem(item);
    });
}

void CRFCalibration::AddVisaEquipConfigItem(const OptText& identifier, const OptText& name, const OptText& type,
                                            const OptText& address, const OptText& options) {
    if (!identifier || !name || !type || !address) return;
    Guarded("AddVisaEquipConfigItem", [&] {
        const EquipmentConfigTypes::VisaConnection item(*identifier, *name, *type, *address,
                                                        EquipmentConfigTypes::ParseEquipmentOptions(Text(options)));
        GetGlobalRepository()->AddEquipmentConfigItem(item);
    });
}

void CRFCalibration::AddIpEquipConfigItem(const OptText& identifier, const OptText& name, const OptText& type,
                                          const OptText& instrument, const OptText& address, const OptText& options) {
    if (!identifier || !name || !type || !address) return;
    Guarded("AddIpEquipConfigItem", [&] {
        const EquipmentConfigTypes::IpConnection item(*identifier, *name, *type, Text(instrument), *address,
                                                      EquipmentConfigTypes::ParseEquipmentOptions(Text(options)));
        GetGlobalRepository()->AddEquipmentConfigItem(item);
    });
}

void CRFCalibration::AddRs232EquipConfigItem(const OptText& identifier, const OptText& name, const OptText& type,
                                             const OptText& comport, const OptText& options) {
    if (!identifier || !name || !type || !comport) return;
    Guarded("AddRs232EquipConfigItem", [&] {
        const EquipmentConfigTypes::Rs232Connection item(*identifier, *name, *type, *comport,
                                                         EquipmentConfigTypes::ParseEquipmentOptions(Text(options)));
        GetGlobalRepository()->AddEquipmentConfigItem(item);
    });
}

void CRFCalibration::ClearEquipConfig() {
    Guarded("ClearEquipConfig", [&] { GetGlobalRepository()->ClearGroup(6); });
}

void CRFCalibration::LoadDatabaseConfiguration() {
    Guarded("LoadDatabaseConfiguration", [&] { GetGlobalRepository()->LoadLocalStationConfiguration(); });
}

void CRFCalibration::LoadMultipleConfigRfNetLoss(const OptText& configName, int32_t path, double freqMhz,
                                                 double lossDb) {
    if (!configName) return;
    Guarded("LoadMultipleConfigRfNetLoss",
            [&] { GetCalibrationManager()->AddLoss(freqMhz, lossDb, path, *configName); });
}
