#include "managers/testers/CE6601CommonManager.h"

#include "equipment/CIEEE488_EVFactory.h"
#include "managers/testers/ManagerProfile.h"
#include "managers/testers/TesterLevelText.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"

#include <cstdlib>
#include <memory>

namespace detail_CE6601CommonManager {

std::unique_ptr<CE6601CommonManager>& Instance()
{
    static std::unique_ptr<CE6601CommonManager> instance;
    return instance;
}

// The session of the station's first "E6601" item; null without one or when
// it cannot be opened.
CIEEE488_EV* OpenStationE6601()
{
    try {
        std::vector<EquipmentConfigItem> items;
        GetGlobalRepository()->GetEquipmentList(items);
        for (const EquipmentConfigItem& item : items)
            if (StripWhitespaceToUpper(StripControlChars(item.name)) == "E6601")
                return CIEEE488_EVFactory::getEquipment(item.identifier);
    } catch (...) {
        // The manager then has no session and refuses its operations.
    }
    return nullptr;
}

struct Application {
    const char* name;
    const char* option;  // nullptr: none needed
    const char* missingLicence;
};

const Application* ApplicationOf(int application)
{
    static const Application applications[] = {
        {"TOOLs", nullptr, nullptr},
        {"GENeral", "E6890A-1",
         "In order to switch to General Application,the following licenses are needed: E6890A-1. "
         "CE6601CommonManager::SwitchApplication"},
        {"CCAL", "E6833A-1",
         "In order to switch to cdma2000/1xEV-DO Cal Application, the following licenses are needed: E6833A-1. "
         "CE6601CommonManager::SwitchApplication"},
        {"WCAL", "E6832A-1",
         "In order to switch to WCDMA Cal Application, the following licenses are needed: E6832A-1. "
         "CE6601CommonManager::SwitchApplication"},
        {"GCAL", "E6831A-1",
         "In order to switch to GSM/GPRS/EGPRS Cal Application, the following licenses are needed: E6831A-1"},
    };
    return application >= 0 && application <= 4 ? &applications[application] : nullptr;
}

} // namespace detail_CE6601CommonManager

CE6601CommonManager::CE6601CommonManager(CIEEE488_EV* session) : m_pEquip(session) {}

CE6601CommonManager::~CE6601CommonManager() = default;

CE6601CommonManager& CE6601CommonManager::GetInstance()
{
    auto& instance = detail_CE6601CommonManager::Instance();
    if (!instance)
        instance = std::make_unique<CE6601CommonManager>(detail_CE6601CommonManager::OpenStationE6601());
    return *instance;
}

void CE6601CommonManager::ResetInstance()
{
    detail_CE6601CommonManager::Instance().reset();
}

void CE6601CommonManager::IsEquipmentPresent()
{
    if (!m_pEquip) {
        m_message.Begin() << "CE6601CommonManager::IsEquipmentPresent" << " -- No equipment present.";
        m_message.Throw();
    }
}

void CE6601CommonManager::ClearStatus()
{
    IsEquipmentPresent();
    m_pEquip->Write("*CLS");
}

void CE6601CommonManager::GetSystemError(int& code, std::string& text)
{
    IsEquipmentPresent();
    const std::vector<std::string> pieces = SplitString(m_pEquip->QueryTrimmed("SYSTem:ERRor?"), ',');
    if (pieces.size() < 2) {
        m_message.Begin() << "Remote Query \"SYSTem:ERRor?\" returned insufficient items."
                          << " Two needed. It returned " << static_cast<unsigned>(pieces.size()) << ". "
                          << "CE6601CommonManager::GetSystemError";
        m_message.Throw();
    }
    code = static_cast<int>(std::strtol(pieces[0].c_str(), nullptr, 10));
    text = pieces[1];
}

void CE6601CommonManager::Clear_Path_Loss_Table()
{
    ManagerProfile profile("Clear_Path_Loss_Table");
    IsEquipmentPresent();
    m_pEquip->Write("SYSTem:CORRection");
    m_pEquip->Write("SYSTem:CORRection:STATe OFF");
}

void CE6601CommonManager::SetGeneratorOutputState(bool on)
{
    ManagerProfile profile("SetGeneratorOutputState");
    IsEquipmentPresent();
    m_pEquip->Query(on ? "RFGenerator:POWer:State ON;*OPC?" : "RFGenerator:POWer:State OFF;*OPC?");
}

void CE6601CommonManager::SwitchApplication(int application)
{
    ManagerProfile profile("SwitchApplication");
    IsEquipmentPresent();
    ClearStatus();
    const detail_CE6601CommonManager::Application* entry = detail_CE6601CommonManager::ApplicationOf(application);
    if (entry && entry->option &&
        m_pEquip->QueryInt(std::string("SERVice:LICense:VERSion? \"") + entry->option + "\"") == -1) {
        m_message.Begin() << entry->missingLicence;
        m_message.Throw();
    }
    if (!entry) {
        m_message.Begin() << "E6601_APP_TYPE enum value of \"" << application << "\" not yet supported. "
                          << "CE6601CommonManager::SwitchApplication";
        m_message.Throw();
    }
    m_pEquip->QueryFormatted("SYSTem:APPLication %;*OPC?", entry->name);
    m_currentApplication = application;
}

void CE6601CommonManager::SetRFOutPort(RF_PORT_ENUM port)
{
    ManagerProfile profile("SetRFOutPort");
    IsEquipmentPresent();
    if (port == RF_PORT_MAIN)
        m_pEquip->Query("RFGenerator:OUTPut IO;*OPC?");
    else if (port == RF_PORT_AUX)
        m_pEquip->Query("RFGenerator:OUTPut OUT;*OPC?");
    else {
        m_message.Begin() << "RF_PORT_ENUM enum value of \"" << static_cast<int>(port) << "\" not yet supported. "
                          << "CE6601CommonManager::SetRFOutPort";
        m_message.Throw();
    }
    m_outputPort = port;
}

void CE6601CommonManager::Set_Path_Loss_Table(const std::vector<PathLoss>& table)
{
    ManagerProfile profile("Set_Path_Loss_Table");
    IsEquipmentPresent();
    const char* const operation = "CE6601CommonManager::Set_Path_Loss_Table";
    if (table.empty() || table.size() > 100) {
        m_message.Begin() << "There has to be at least 1 or up to 100 path losses."
                          << " Given number of path losses is " << static_cast<unsigned>(table.size()) << ". "
                          << operation;
        m_message.Throw();
    }
    ManagerMessage limits;
    limits.Begin() << m_minPathLoss << " and " << m_maxPathLoss;
    const tester_levels::CorrectionLists lists =
        tester_levels::BuildCorrectionLists(m_message, table, m_minPathLoss, m_maxPathLoss, limits.Text(), operation);
    m_pEquip->QueryFormatted("SYSTem:CORRection:FREQuency %;*OPC?", lists.frequencies);
    m_pEquip->QueryFormatted("SYSTem:CORRection:GAIN %;*OPC?", lists.gains);
    m_pEquip->Query("SYSTem:CORRection:STATe ON;*OPC?");
    m_pEquip->QueryFormatted("SYSTem:CORRection:RFOut:SFREQuency %;*OPC?", lists.frequencies);
    m_pEquip->QueryFormatted("SYSTem:CORRection:RFOut:GAIN %;*OPC?", lists.gains);
    m_pEquip->Query("SYSTem:CORRection:RFOut:STATe ON;*OPC?");
    m_pEquip->Query("SYSTEM:CORRECTION:TABLE MULTiple;*OPC?");
}

bool CE6601CommonManager::IsValidDLLevel(double level, double pathLoss, std::string& message)
{
    const char* const operation = "CE6601CommonManager::IsValidDLLevel";
    if (m_outputPort != RF_PORT_MAIN && m_outputPort != RF_PORT_AUX) {
        m_message.Begin() << "RF_PORT_ENUM enum value of \"" << m_outputPort << "\" not yet supported. " << operation;
        m_message.Throw();
    }
    if (pathLoss < m_minPathLoss || pathLoss > m_maxPathLoss) {
        m_message.Begin() << "Given path loss of \"" << pathLoss << "\" dB is not allowed." << " Use values between"
                          << m_minPathLoss << " and " << m_maxPathLoss << " dB inclusive. " << operation;
        m_message.Throw();
    }
    const bool main = m_outputPort == RF_PORT_MAIN;
    double low = 0;
    double high = 0;
    const char* prefix = nullptr;
    switch (m_currentApplication) {
    case 1:
    case 4:
        low = main ? -130 : -120;
        high = main ? -10 : 0;
        prefix = m_currentApplication == 1 ? "General Application Output Power of " : "GSM Application Output Power of ";
        break;
    case 2:
    case 3:
        low = -120;
        high = main ? -15 : -5;
        prefix = m_currentApplication == 2 ? "CDMA Application Output Power of " : "WCDMA Application Output Power of ";
        break;
    default:
        m_message.Begin() << "E6601_APP_TYPE enum value of \"" << m_currentApplication << "\" not yet supported. "
                          << operation;
        m_message.Throw();
    }
    const double lower = pathLoss + low;
    const double upper = pathLoss + high;
    if (lower <= level && level <= upper)
        return true;
    message = tester_levels::OutOfRange(m_message, prefix, level,
                                        main ? tester_levels::kInOutPort : tester_levels::kOutOnlyPort, upper, lower,
                                        pathLoss);
    return false;
}

void CE6601CommonManager::GetAnalyzerInputRange(double& maximum, double& minimum, double)
{
    maximum = 85;
    minimum = -110;
}

bool CE6601CommonManager::IsValidULLevel(double expectedPower, double pathLoss, std::string& message)
{
    double maximum = 0;
    double minimum = 0;
    GetAnalyzerInputRange(maximum, minimum, pathLoss);
    return tester_levels::CheckAnalyzerInput(m_message, expectedPower, minimum, maximum, pathLoss,
                                             tester_levels::kInOutPort, message);
}

std::string CE6601CommonManager::GetMeasurementIndicatorSummary(int code)
{
    switch (code) {
    case 0: return "Normal";
    case 1: return "No Result Available";
    case 2: return "Measurement Timeout";
    case 3: return "Hardware Not Installed";
    case 4: return "Hardware Error";
    case 5: return "Over Range";
    case 6: return "Under Range";
    case 7: return "Burst Short";
    case 8: return "Trigger Early or Fall Early";
    case 9: return "Trigger Late or Rise Late";
    case 10: return "Signal Too Noisy";
    case 11: return "Sync Not Found";
    case 13: return "Unidentified Error";
    case 19: return "Uncalibrated Due To Temperature";
    case 21: return "Parameter Error";
    case 24: return "Calibration Error";
    case 30: return "Autoranging Failed To Converge";
    case 34: return "Error Requesting Samples";
    case 38: return "Uncalibrated Due To Time";
    case 41: return "Sampler Memory Overflow; Retry Measurement";
    case 42: return "State Machine Overflow; Retry Measurement";
    default: break;
    }
    m_message.Begin() << "Measurement Indicator value of " << code << " not yet supported. "
                      << "CE6601CommonManager::GetMeasurementIndicatorSummary";
    m_message.Throw();
}
