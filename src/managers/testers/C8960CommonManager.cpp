#include "managers/testers/C8960CommonManager.h"

#include "managers/testers/C8960AppLoader.h"
#include "managers/testers/ManagerProfile.h"
#include "managers/testers/TesterLevelText.h"
#include "managers/testers/TesterRegistry.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextTrim.h"

#include <algorithm>

namespace detail_C8960CommonManager {
constexpr int kCdma = 0;
constexpr int kWcdma = 1;
constexpr int kGsm = 2;
constexpr int kLte = 10;
constexpr int kTdscdma = 11;

} // namespace detail_C8960CommonManager

C8960CommonManager::C8960CommonManager(CIEEE488_EV* session) : m_pEquip(session) {}

C8960CommonManager::~C8960CommonManager() = default;

void C8960CommonManager::IsEquipmentPresent()
{
    if (!m_pEquip) {
        m_message.Begin() << "C8960CommonManager::IsEquipmentPresent" << " -- No equipment present.";
        m_message.Throw();
    }
}

void C8960CommonManager::RegisterStationTesters()
{
    TesterRegistry<C8960CommonManager>::Get().Register({"HP8960", "E5515"});
}

RefPtr<C8960CommonManager> C8960CommonManager::GetInstance(CIEEE488_EV* session)
{
    RegisterStationTesters();
    return TesterRegistry<C8960CommonManager>::Get().Lookup(session, "CommonComponents\\Managers\\8960CommonManager",
                                                           99);
}

void C8960CommonManager::ClearStatus()
{
    IsEquipmentPresent();
    m_pEquip->Write("*CLS");
}

void C8960CommonManager::Clear_Path_Loss_Table()
{
    ManagerProfile profile("Clear_Path_Loss_Table");
    IsEquipmentPresent();
    m_pEquip->Write("SYSTem:CORRection:GAIN");
    m_pEquip->Write("SYSTem:CORRection:SFRequency");
    m_pEquip->Write("SYSTem:CORRection:STATe OFF");
}

void C8960CommonManager::SetGeneratorOutputState(bool on)
{
    ManagerProfile profile("SetGeneratorOutputState");
    IsEquipmentPresent();
    m_pEquip->Query(on ? "CALL:CELL:POWER:STATE ON;*OPC?" : "CALL:CELL:POWER:STATE OFF;*OPC?");
}

void C8960CommonManager::SwitchApplication(int technology, std::string& name, std::string& revision)
{
    namespace D = detail_C8960CommonManager;
    ManagerProfile profile("SwitchApplication");
    IsEquipmentPresent();
    const char* format = nullptr;
    const char* listKey = nullptr;
    switch (technology) {
    case D::kCdma:
        format = "'IS-2000/IS-95/AMPS'";
        listKey = "CDMA2000SupportedAppsInfo";
        break;
    case D::kWcdma:
    case D::kLte:
        format = "'WCDMA'";
        listKey = "WCDMA Supported Applications";
        break;
    case D::kGsm:
        format = "'GSM/GPRS'";
        listKey = "GSMSupportedAppsInfo";
        break;
    case D::kTdscdma:
        format = "'TD-SCDMA'";
        listKey = "TDSCDMASupportedAppsInfo";
        break;
    default:
        m_message.Begin() << "Technology \"" << technology << "\" not yet supported. "
                          << "C8960CommonManager::SwitchApplication";
        m_message.Throw();
    }
    const std::string allowed = GetGlobalRepository()->GetString(listKey);
    RefPtr<C8960AppLoader> loader = C8960AppLoader::GetInstance(m_pEquip);
    bool switched = false;
    loader->SwitchTestApplication(300, switched, allowed, name, revision);
    if (!loader->IsFastSwitchDisabled()) {
        const std::string current = m_pEquip->QueryTrimmed("SYSTEM:APPLICATION:FORMAT:NAME?");
        if (current.find(RemoveAllOccurrences(format, "'")) == std::string::npos)
            m_pEquip->QueryFormatted("SYSTEM:APPLICATION:FORMAT:NAME %;*OPC?", format);
    }
    m_technology = technology;
}

void C8960CommonManager::SetRFOutPort(RF_PORT_ENUM port)
{
    ManagerProfile profile("SetRFOutPort");
    IsEquipmentPresent();
    if (port == RF_PORT_MAIN)
        m_pEquip->Query("RFGenerator:OUTPut IO;*OPC?");
    else if (port == RF_PORT_AUX)
        m_pEquip->Query("RFGenerator:OUTPut OUT;*OPC?");
    m_outputPort = port;
}

void C8960CommonManager::Set_Path_Loss_Table(const std::vector<CorrectionEntry>& table)
{
    ManagerProfile profile("Set_Path_Loss_Table");
    IsEquipmentPresent();
    const char* const operation = "C8960CommonManager::Set_Path_Loss_Table";
    if (table.empty() || table.size() > 20) {
        m_message.Begin() << "There has to be at least 1 or up to 20 path losses."
                          << " Given number of path losses is " << static_cast<unsigned>(table.size()) << " . "
                          << operation;
        m_message.Throw();
    }
    std::vector<CorrectionEntry> entries;
    for (const CorrectionEntry& entry : table)
        if (std::find(entries.begin(), entries.end(), entry) == entries.end())
            entries.push_back(entry);
    const tester_levels::CorrectionLists lists =
        tester_levels::BuildCorrectionLists(m_message, entries, -100, 0, "0 and -100", operation);
    m_pEquip->QueryFormatted("SYSTem:CORRection:SFREQuency %;*OPC?", lists.frequencies);
    m_pEquip->QueryFormatted("SYSTem:CORRection:GAIN %;*OPC?", lists.gains);
    m_pEquip->Query("SYSTem:CORRection:STATe ON;*OPC?");
}

void C8960CommonManager::ThrowTechnology(const std::string& technologyText, const char* operation)
{
    m_message.Begin() << "Technology \"" << technologyText << "\" not yet supported. " << operation;
    m_message.Throw();
}

bool C8960CommonManager::IsValidDLLevel(double level, double pathLoss, std::string& message)
{
    namespace D = detail_C8960CommonManager;
    const char* const operation = "C8960CommonManager::IsValidDLLevel";
    if (m_outputPort != RF_PORT_MAIN && m_outputPort != RF_PORT_AUX) {
        m_message.Begin() << "RF_PORT_ENUM enum value of \"" << m_outputPort << "\" not yet supported. " << operation;
        m_message.Throw();
    }
    m_message.Begin();
    const bool main = m_outputPort == RF_PORT_MAIN;
    double low = 0;
    double high = 0;
    const char* label = nullptr;
    bool outOnlyText = !main;
    switch (m_technology) {
    case D::kCdma:
        low = main ? -120 : -115;
        high = main ? -13 : -5;
        label = "CDMA Application Output Power of ";
        break;
    case D::kWcdma:
    case D::kLte:
        low = -115;
        high = main ? -13 : -5;
        label = "WCDMA Application Output Power of ";
        break;
    case D::kGsm:
        low = main ? -127 : -119;
        high = main ? -10 : -2;
        label = "GSM Application Output Power of ";
        break;
    case D::kTdscdma:
        low = -165;
        high = 37;
        label = "TD-SCDMA Application Output Power of ";
        outOnlyText = true;
        break;
    default: ThrowTechnology(CBandHelper::TechnologyToString(m_technology), operation);
    }
    const double lower = pathLoss + low;
    const double upper = pathLoss + high;
    if (lower <= level && level <= upper)
        return true;
    message = tester_levels::OutOfRange(m_message, label, level,
                                        outOnlyText ? tester_levels::kOutOnlyPort : tester_levels::kInOutPort, upper,
                                        lower, pathLoss);
    return false;
}

void C8960CommonManager::GetAnalyzerInputBoundaries(double& maximum, double& minimum, double pathLoss)
{
    namespace D = detail_C8960CommonManager;
    switch (m_technology) {
    case D::kCdma:
        maximum = 30 - pathLoss;
        minimum = -79 - pathLoss;
        return;
    case D::kWcdma:
    case D::kLte:
        maximum = 30 - pathLoss;
        minimum = -70 - pathLoss;
        return;
    case D::kGsm:
        maximum = 43 - pathLoss;
        minimum = -30 - pathLoss;
        return;
    case D::kTdscdma:
        maximum = 33 - pathLoss;
        minimum = -50 - pathLoss;
        return;
    default: break;
    }
    ThrowTechnology(CBandHelper::TechnologyToString(m_technology), "C8960CommonManager::GetAnalyzerInputBoundaries");
}

bool C8960CommonManager::IsValidULLevel(double expectedPower, double pathLoss, std::string& message)
{
    m_message.Begin();
    double maximum = 0;
    double minimum = 0;
    GetAnalyzerInputBoundaries(maximum, minimum, pathLoss);
    return tester_levels::CheckAnalyzerInput(m_message, expectedPower, minimum, maximum, pathLoss,
                                             tester_levels::kInOutPort, message);
}

std::string C8960CommonManager::GetMeasurementIndicatorSummary(int code)
{
    static const char* const texts[] = {"Normal",
                                        "No Result Available",
                                        "Measurement Timeout",
                                        "Hardware Not Installed",
                                        "Hardware Error",
                                        "Over Range",
                                        "Under Range",
                                        "Burst Short",
                                        "Trigger Early or Fall Early",
                                        "Trigger Late or Rise Late",
                                        "Signal Too Noisy",
                                        "Sync Not Found",
                                        "Oven Out of Range",
                                        "Unidentified Error",
                                        "PCM Full Scale Warning",
                                        "Questionable Result for Phase 1 Mobile",
                                        "Questionable Result",
                                        "Can not Correlate",
                                        "Frequency Out Of Range",
                                        "Uncalibrated Due To Temperature",
                                        "Potential Receiver Saturation",
                                        "Parameter Error",
                                        "Unsupported Configuration",
                                        "Call Processing Operation Failed",
                                        "Calibration Error",
                                        "Burst Not Found",
                                        "Missing Loopback Packets or AT Buffer Overflow",
                                        "No AT Loopback Packets",
                                        "Questionable MS-to-Cell Data",
                                        nullptr,
                                        "Trigger Missed",
                                        "Dual Measurement Request",
                                        "Measurement Not Licensed"};
    if (code < 0 || code > 32 || !texts[code])
        return "Add support in automated code.";
    return texts[code];
}
