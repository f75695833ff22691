// Bench power supply operations of the test environment manager: a supply
// instrument, the PIRN box, or (with neither) the operator.
#include "managers/testenv/CCommonTestEnvironmentManager_V_1_0.h"

#include "base/CApplicationException.h"
#include "equipment/CIEEE488_EV.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "pirn/CPIRNInterface.h"
#include "platform/Clock.h"
#include "platform/OperatorPrompt.h"
#include "platform/PathMap.h"
#include "platform/Process.h"
#include "repository/IGlobalRepository.h"

#include <sstream>

namespace detail_TestEnvPowerSupply {

// Power-supply command ids of the equipment command table.
enum PsCommand {
    kGetCurrent = 1,
    kReset = 2,
    kSetVoltage = 3,
    kGetVoltage = 4,
    kSetCurrLim = 5,
    kPowerOn = 6,
    kPowerOff = 7,
    kSetCurrentRangeAuto = 8,
    kSetMeasCurrent = 9,
    kSetCurrentRange = 10,
    kEnableTriggerSync = 11,
    kSetAverageCount = 12,
    kSetTrigLevelRange = 13,
    kSetTriggerLevel = 14,
    kSetIntegrationTimeAuto = 15,
    kSetTriggerDelay = 16,
    kSelectPulseCurrent = 17,
    kSetPeakPulse = 18,
    kSetOutputImpedence = 20,
    kGetOutputImpedence = 21,
    kGetCurrentChan2 = 22,
    kSetVoltageChan2 = 23,
    kSetCurrLimChan2 = 24,
    kPowerOnChan2 = 25,
    kPowerOffChan2 = 26,
    kSetCurrentRangeAutoChan2 = 27,
    kSetMeasCurrentChan2 = 28,
    kSetCurrentRangeChan2 = 29,
    kEnableTriggerSyncChan2 = 30,
    kSetAverageCountChan2 = 31,
    kSetTrigLevelRangeChan2 = 32,
    kSetTriggerLevelChan2 = 33,
    kSetIntegrationTimeAutoChan2 = 34,
    kSetTriggerDelayChan2 = 35,
    kSelectPulseCurrentChan2 = 36,
    kSetPeakPulseChan2 = 37,
};

const char kCliDeviceController[] = "CLI Device Controller";
const char kPromptCaption[] = "Power Supply";
constexpr int kDefaultDeviceControllerTimeoutMs = 60000;

// A number as a standard output stream writes it (precision 6 unless given).
std::string StreamNumber(double value, int precision = 6)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(precision);
    text << value;
    return text.str();
}

void DebugLine(const std::string& text) { GetUIManager()->WriteDebug(text, true); }

void Prompt(const std::string& text) { platform::NotifyOperator(kPromptCaption, text); }

std::string PowerOnText(double volts, double amperes)
{
    return "Power supply is not present in your system. Set the voltage output of your benchtop power supply to " +
           StreamNumber(volts, 4) + " V, set current limit to " + StreamNumber(amperes, 4) +
           " A, and enable output of the benchtop power supply, then hit OK button";
}

const char kPowerOffText[] =
    "Power supply is not present in your system. Disable the output of the benchtop power supply, then hit OK "
    "button";
const char kTrigLevelRangeText[] =
    "Power supply is not present in your system. Set trigger level range of the benchtop power supply, then hit OK "
    "button";

} // namespace detail_TestEnvPowerSupply

void CCommonTestEnvironmentManager_V_1_0::PS_SetVoltage(double volts)
{
    using namespace detail_TestEnvPowerSupply;
    psVoltage = volts;
    if (!psPresence_.present) {
        DebugLine("Power supply is not present in your system. Set the benchtop power supply to " +
                  StreamNumber(psVoltage) + " Volts");
        return;
    }
    if (pirn_) {
        CheckPirn(pirn_->SetPhoneVoltage(volts), "SetPhoneVoltage");
        return;
    }
    powerSupply_->SendCmdDouble(kSetVoltage, volts);
    GetGlobalRepository()->SetDouble("CTEManagerVoltageSetting", volts, 3);
}

void CCommonTestEnvironmentManager_V_1_0::PS_SetCurrLim(double amperes)
{
    using namespace detail_TestEnvPowerSupply;
    psCurrentLimit = amperes;
    if (!psPresence_.present) {
        DebugLine("Power supply is not present in your system. Set the benchtop power supply's current limit to " +
                  StreamNumber(psCurrentLimit) + " Amps");
        return;
    }
    if (pirn_)
        return;
    powerSupply_->SendCmdDouble(kSetCurrLim, amperes);
}

void CCommonTestEnvironmentManager_V_1_0::PS_PowerOnOff(bool on)
{
    using namespace detail_TestEnvPowerSupply;
    if (!psPresence_.present) {
        Prompt(on ? PowerOnText(psVoltage, psCurrentLimit) : std::string(kPowerOffText));
        return;
    }
    if (pirn_) {
        CheckPirn(pirn_->SetPhonePower(on), "SetPhonePower");
        return;
    }
    IGlobalRepository* repo = GetGlobalRepository();
    const bool offByVoltage = repo->HasKey("PowerSupplyOffMethod") && repo->GetInt("PowerSupplyOffMethod") == 1 &&
                              repo->HasKey("CTEManagerVoltageSetting");
    if (on) {
        if (offByVoltage)
            powerSupply_->SendCmdDouble(kSetVoltage, repo->GetDouble("CTEManagerVoltageSetting"));
        if (powerSupply_->LookupEquipmentAttribute("PS") == kCliDeviceController)
            RunDeviceController(true);
        else
            powerSupply_->SendCmd(kPowerOn);
        return;
    }
    const bool cli = powerSupply_->LookupEquipmentAttribute("PS") == kCliDeviceController;
    if (cli)
        RunDeviceController(false);
    else if (offByVoltage)
        powerSupply_->SendCmdDouble(kSetVoltage, 0.0);  // the output stays enabled at 0 V
    else
        powerSupply_->SendCmd(kPowerOff);
    WaitForPowerDown();
}

void CCommonTestEnvironmentManager_V_1_0::WaitForPowerDown()
{
    using namespace detail_TestEnvPowerSupply;
    IGlobalRepository* repo = GetGlobalRepository();
    if (!repo->HasKey("PowerSupplyWaitForVoltagePwrDwn") || repo->GetInt("PowerSupplyWaitForVoltagePwrDwn") == 0)
        return;
    const double threshold =
        repo->HasKey("PowerSupplyOffVoltageThresh") ? repo->GetDouble("PowerSupplyOffVoltageThresh") : 1.0;
    for (int reading = 0; reading < 300; ++reading) {
        if (powerSupply_->QueryCmdDouble(kGetVoltage) < threshold)
            return;
        platform::SleepMs(100);
    }
}

void CCommonTestEnvironmentManager_V_1_0::RunDeviceController(bool on)
{
    using namespace detail_TestEnvPowerSupply;
    IGlobalRepository* repo = GetGlobalRepository();
    const std::string program = repo->GetString("DeviceControllerProgram", "device_controller.exe");
    const long timeoutMs = repo->GetInt("DeviceControllerTimeoutMs", kDefaultDeviceControllerTimeoutMs);
    // A bare name is looked up on the search path; a path is mapped like every
    // other file name.
    const bool isPath = program.find_first_of("\\/") != std::string::npos;
    const std::string executable = isPath ? platform::MapPath(program).string() : program;
    const platform::ProcessResult result =
        platform::RunProcess({executable, "--hwcfg=tac", on ? "pwr:on" : "pwr:off"}, static_cast<int>(timeoutMs));
    const std::string prefix = "CCommonTestEnvironmentManager_V_1_0::PS_PowerOnOff - device controller program \"" +
                               program + "\" ";
    if (!result.started)
        throw CApplicationException("GENERAL_EXCEPTION", prefix + "could not be started: " + result.error);
    if (result.timedOut)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    prefix + "did not end within " + std::to_string(timeoutMs) + " ms");
    if (result.exitCode != 0)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    prefix + "failed with exit status " + std::to_string(result.exitCode));
}

double CCommonTestEnvironmentManager_V_1_0::PS_GetCurrent()
{
    if (!psPresence_.present)
        ThrowRecorded(psPresence_);
    if (pirn_)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "CCommonTestEnvironmentManager_V_1_0::PS_GetCurrent - Using PIRN as power supply. "
                                    "Action not supported.",
                                    "", -1, "");
    return powerSupply_->QueryCmdDouble(detail_TestEnvPowerSupply::kGetCurrent);
}

void CCommonTestEnvironmentManager_V_1_0::PS_Reset()
{
    if (!psPresence_.present) {
        detail_TestEnvPowerSupply::DebugLine(
            "Power supply is not present in your system. Please reset your benchtop power supply now");
        return;
    }
    if (!pirn_)
        powerSupply_->SendCmd(detail_TestEnvPowerSupply::kReset);
}

// Operations with the same three modes: absent throws the recorded error,
// PIRN does nothing, an instrument gets the command.
#define RFCAL_PS_SEND(operation, command)                                                                              \
    void CCommonTestEnvironmentManager_V_1_0::operation()                                                              \
    {                                                                                                                  \
        if (!psPresence_.present)                                                                                      \
            ThrowRecorded(psPresence_);                                                                                \
        if (!pirn_)                                                                                                    \
            powerSupply_->SendCmd(detail_TestEnvPowerSupply::command);                                                 \
    }
#define RFCAL_PS_SEND_DOUBLE(operation, command)                                                                       \
    void CCommonTestEnvironmentManager_V_1_0::operation(double value)                                                  \
    {                                                                                                                  \
        if (!psPresence_.present)                                                                                      \
            ThrowRecorded(psPresence_);                                                                                \
        if (!pirn_)                                                                                                    \
            powerSupply_->SendCmdDouble(detail_TestEnvPowerSupply::command, value);                                    \
    }

RFCAL_PS_SEND(PS_SetCurrentRangeAuto, kSetCurrentRangeAuto)
RFCAL_PS_SEND_DOUBLE(PS_SetCurrentRange, kSetCurrentRange)
RFCAL_PS_SEND(PS_SetMeasCurrent, kSetMeasCurrent)
RFCAL_PS_SEND(PS_EnableTriggerSync, kEnableTriggerSync)
RFCAL_PS_SEND_DOUBLE(PS_SetAverageCount, kSetAverageCount)
RFCAL_PS_SEND_DOUBLE(PS_SetTriggerLevel, kSetTriggerLevel)
RFCAL_PS_SEND(PS_SetIntegrationTimeAuto, kSetIntegrationTimeAuto)
RFCAL_PS_SEND_DOUBLE(PS_SetTriggerDelay, kSetTriggerDelay)
RFCAL_PS_SEND(PS_SelectPulseCurrent, kSelectPulseCurrent)
RFCAL_PS_SEND(PS_SetPeakPulse, kSetPeakPulse)
RFCAL_PS_SEND_DOUBLE(PS_SetOutputImpedence, kSetOutputImpedence)
RFCAL_PS_SEND(PS_SetCurrentRangeAutoChan2, kSetCurrentRangeAutoChan2)
RFCAL_PS_SEND_DOUBLE(PS_SetCurrentRangeChan2, kSetCurrentRangeChan2)
RFCAL_PS_SEND(PS_SetMeasCurrentChan2, kSetMeasCurrentChan2)
RFCAL_PS_SEND(PS_EnableTriggerSyncChan2, kEnableTriggerSyncChan2)
RFCAL_PS_SEND_DOUBLE(PS_SetAverageCountChan2, kSetAverageCountChan2)
RFCAL_PS_SEND_DOUBLE(PS_SetTriggerLevelChan2, kSetTriggerLevelChan2)
RFCAL_PS_SEND(PS_SetIntegrationTimeAutoChan2, kSetIntegrationTimeAutoChan2)
RFCAL_PS_SEND_DOUBLE(PS_SetTriggerDelayChan2, kSetTriggerDelayChan2)
RFCAL_PS_SEND(PS_SelectPulseCurrentChan2, kSelectPulseCurrentChan2)
RFCAL_PS_SEND(PS_SetPeakPulseChan2, kSetPeakPulseChan2)

#undef RFCAL_PS_SEND
#undef RFCAL_PS_SEND_DOUBLE

void CCommonTestEnvironmentManager_V_1_0::PS_SetTrigLevelRange(double range)
{
    if (!psPresence_.present) {
        detail_TestEnvPowerSupply::Prompt(detail_TestEnvPowerSupply::kTrigLevelRangeText);
        return;
    }
    if (!pirn_)
        powerSupply_->SendCmdDouble(detail_TestEnvPowerSupply::kSetTrigLevelRange, range);
}

void CCommonTestEnvironmentManager_V_1_0::PS_SetTrigLevelRangeChan2(double range)
{
    if (!psPresence_.present) {
        detail_TestEnvPowerSupply::Prompt(detail_TestEnvPowerSupply::kTrigLevelRangeText);
        return;
    }
    if (!pirn_)
        powerSupply_->SendCmdDouble(detail_TestEnvPowerSupply::kSetTrigLevelRangeChan2, range);
}

double CCommonTestEnvironmentManager_V_1_0::PS_GetOutputImpedence()
{
    if (!psPresence_.present)
        ThrowRecorded(psPresence_);
    if (pirn_)
        return 0.0;
    return powerSupply_->QueryCmdDouble(detail_TestEnvPowerSupply::kGetOutputImpedence);
}

void CCommonTestEnvironmentManager_V_1_0::PS_SetVoltageChan2(double volts)
{
    psVoltageChan2 = volts;
    if (!psPresence_.present) {
        detail_TestEnvPowerSupply::DebugLine(
            "Power supply is not present in your system. Set the benchtop power supply to " +
            detail_TestEnvPowerSupply::StreamNumber(psVoltageChan2) + " Volts");
        return;
    }
    if (!pirn_)
        powerSupply_->SendCmdDouble(detail_TestEnvPowerSupply::kSetVoltageChan2, volts);
}

void CCommonTestEnvironmentManager_V_1_0::PS_SetCurrLimChan2(double amperes)
{
    psCurrentLimitChan2 = amperes;
    if (!psPresence_.present) {
        detail_TestEnvPowerSupply::DebugLine(
            "Power supply is not present in your system. Set the benchtop power supply's current limit to " +
            detail_TestEnvPowerSupply::StreamNumber(psCurrentLimitChan2) + " Amps");
        return;
    }
    if (!pirn_)
        powerSupply_->SendCmdDouble(detail_TestEnvPowerSupply::kSetCurrLimChan2, amperes);
}

void CCommonTestEnvironmentManager_V_1_0::PS_PowerOnOffChan2(bool on)
{
    using namespace detail_TestEnvPowerSupply;
    if (!psPresence_.present) {
        Prompt(on ? PowerOnText(psVoltageChan2, psCurrentLimitChan2) : std::string(kPowerOffText));
        return;
    }
    if (!pirn_)
        powerSupply_->SendCmd(on ? kPowerOnChan2 : kPowerOffChan2);
}

double CCommonTestEnvironmentManager_V_1_0::PS_GetCurrentChan2()
{
    if (!psPresence_.present)
        ThrowRecorded(psPresence_);
    if (pirn_)
        return 0.0;
    return powerSupply_->QueryCmdDouble(detail_TestEnvPowerSupply::kGetCurrentChan2);
}
