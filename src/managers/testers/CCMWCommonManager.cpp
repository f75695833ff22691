#include "managers/testers/CCMWCommonManager.h"

#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/ManagerProfile.h"
#include "managers/testers/TesterLevelText.h"
#include "managers/testers/TesterRegistry.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/WinFormat.h"
#include "repository/TextHelpers.h"

#include <cmath>

namespace detail_CCMWCommonManager {
// Technology numbers of the band helper.
constexpr int kCdma = 0;
constexpr int kWcdma = 1;
constexpr int kGsm = 2;
constexpr int kEvdo = 9;
constexpr int kLte = 10;
constexpr int kTdscdma = 11;
constexpr int kNr5gSub6 = 18;

std::string Number(double value) { return platform::WinFormat("%g", value); }
} // namespace detail_CCMWCommonManager

CCMWCommonManager::CCMWCommonManager(CIEEE488_EV* session)
    : m_pEquip(session), m_pUIManager(GetUIManager()),
      m_standardConnectors{"RFAC", "RFBC", "RFAO", "RF1C", "RF1O", "RF2C", "RF3C", "RF3O", "RF4C"}
{
    ResetState();
    m_switchKeys.Reset();
}

CCMWCommonManager::~CCMWCommonManager() = default;

void CCMWCommonManager::IsEquipmentPresent()
{
    if (!m_pEquip) {
        m_message.Begin() << "CCMWCommonManager" << "::IsEquipmentPresent" << " -- No equipment present.";
        m_message.Throw();
    }
}

void CCMWCommonManager::RegisterStationTesters()
{
    TesterRegistry<CCMWCommonManager>::Get().Register({"CMW", "CMW500", "CMW100"});
}

RefPtr<CCMWCommonManager> CCMWCommonManager::GetInstance(CIEEE488_EV* session)
{
    RegisterStationTesters();
    return TesterRegistry<CCMWCommonManager>::Get().Lookup(session, "CommonComponents\\Managers\\CMWCommonManager", 128);
}

void CCMWCommonManager::ResetState()
{
    m_bUseGPRF = true;
    m_bThreeH570 = false;
}

bool CCMWCommonManager::HasOptionH1()
{
    if (m_bH1QueryPending) {
        m_bOptionH1 = m_pEquip->Query("*OPT?").find("CMW-H1") != std::string::npos;
        m_bH1QueryPending = false;
    }
    return m_bOptionH1;
}

bool CCMWCommonManager::HasOptionH80()
{
    if (m_bH80QueryPending) {
        if (HasOptionH1()) {
            m_bOptionH80 = false;
            return false;
        }
        m_bOptionH80 = m_pEquip->Query("*OPT?").find("CMWS-H80") != std::string::npos;
        m_bH80QueryPending = false;
    }
    return m_bOptionH80;
}

void CCMWCommonManager::ClearStatus()
{
    ManagerProfile profile("ClearStatus");
    IsEquipmentPresent();
    m_pEquip->Query("*CLS; *OPC?");
}

void CCMWCommonManager::PresetBox()
{
    ManagerProfile profile("PresetBox");
    m_pEquip->Query("SYSTem:PRESet;*OPC?");
}

void CCMWCommonManager::FetchOptions()
{
    ManagerProfile profile("FetchOptions");
    if (!m_pEquip)
        return;
    HasOptionH1();
    const std::string reply = m_pEquip->QueryTrimmed("SYSTem:BASE:OPTion:LIST? HWOPtion, FUNCtional");
    std::vector<std::string> items = SplitString(reply, ',');
    if (!items.empty()) {
        if (!items.front().empty())
            items.front().erase(0, 1);
        if (!items.back().empty())
            items.back().pop_back();
    }
    for (const std::string& item : items)
        if (item == "KB036")
            m_bExtendedFreqRange = true;
    if (m_bOptionH1)
        m_bExtendedFreqRange = true;
    m_bThreeH570 = CountOccurrences(reply, "H570B") >= 3 || CountOccurrences(reply, "H570H") >= 3;
    m_h500iCount = CountOccurrences(reply, "H500I");
}

void CCMWCommonManager::SwitchApplication(int& technology)
{
    ManagerProfile profile("SwitchApplication");
    IsEquipmentPresent();
    if (!m_bOptionsFetched) {
        FetchOptions();
        m_bOptionsFetched = true;
    }
    m_technology = technology;
}

std::string CCMWCommonManager::TechKeyword(int technology, bool uplink, const char* operation)
{
    namespace D = detail_CCMWCommonManager;
    switch (technology) {
    case D::kCdma: return "CDMA";
    case D::kWcdma: return "WCDMA";
    case D::kGsm: return "GSM";
    case D::kEvdo: return "EVDO";
    case D::kLte: return "LTE";
    case D::kTdscdma: return "TDSCDMA";
    case D::kNr5gSub6:
        if (uplink)
            return "NR5G_SUB6";
        break;
    default: break;
    }
    m_message.Begin() << operation << " -- Technology \"" << technology << "\" not yet supported.";
    m_message.Throw();
}

std::string CCMWCommonManager::GetTechString()
{
    if (m_bUseGPRF)
        return "GPRF";
    return TechKeyword(m_technology, false, "CCMWCommonManager::GetTechString");
}

std::string CCMWCommonManager::GetUplinkTechString()
{
    if (m_bUseGPRF)
        return "GPRF";
    return TechKeyword(m_technology, true, "CCMWCommonManager::GetUplinkTechString");
}

std::string CCMWCommonManager::QueryOnSignallingInstance(int instance, const std::string& command)
{
    std::string text = command;
    if (instance >= 1 && instance <= 3) {
        const size_t at = text.find("SIGN:");
        if (at != std::string::npos)
            text.replace(at, 5, "SIGN" + std::to_string(instance) + ":");
    }
    return m_pEquip->Query(text);
}

void CCMWCommonManager::Clear_Path_Loss()
{
    ManagerProfile profile("Clear_Path_Loss");
    IsEquipmentPresent();
    const std::string keyword = GetTechString();
    if (!m_bUseGPRF && keyword == "EVDO")
        m_pEquip->Query("SOURce:EVDO:SIGN:RFSettings:TX:EATTenuation 0.0;*OPC?");
    else
        m_pEquip->Query("SOURce:" + keyword + ":GENerator:RFSettings:EATTenuation 0.0;*OPC?");
    m_pEquip->Query("CONFigure:" + GetUplinkTechString() + ":MEAS:RFSettings:EATTenuation 0.0;*OPC?");
}

void CCMWCommonManager::Set_Path_Loss(double& loss, int direction)
{
    ManagerProfile profile("Set_Path_Loss");
    IsEquipmentPresent();
    const std::string value = detail_CCMWCommonManager::Number(std::floor(loss * 100.0 + 0.5) / 100.0);
    if (direction != 2) {
        const std::string uplink = GetUplinkTechString();
        if (!m_bUseGPRF && uplink == "TDSCDMA")
            m_pEquip->Query("CONFigure:TDSCdma:SIGN:RFSettings:EATTenuation:INPut " + value + ";*OPC?");
        else
            m_pEquip->Query("CONFigure:" + uplink + ":MEAS:RFSettings:EATTenuation " + value + ";*OPC?");
    }
    if (direction != 1) {
        const std::string keyword = GetTechString();
        if (!m_bUseGPRF && keyword == "EVDO")
            m_pEquip->Query("SOURce:EVDO:SIGN:RFSettings:TX:EATTenuation " + value + ";*OPC?");
        else if (!m_bUseGPRF && keyword == "TDSCDMA")
            m_pEquip->Query("CONFigure:TDSCdma:SIGN:RFSettings:EATTenuation:OUTPut " + value + ";*OPC?");
        else
            m_pEquip->Query("SOURce:" + keyword + ":GENerator:RFSettings:EATTenuation " + value + ";*OPC?");
    }
    if (m_bTablesActive) {
        m_pEquip->Query("CONFigure:FDCorrection:DEACtivate RFAC; *OPC?");
        m_pEquip->Query("CONFigure:FDCorrection:DEACtivate RFAO; *OPC?");
    }
    m_bTablesActive = false;
}

void CCMWCommonManager::Create_Path_Loss_Table(const std::string& name, const std::map<double, double>& frequencyToLoss)
{
    ManagerProfile profile("Create_Path_Loss_Table");
    IsEquipmentPresent();
    const char* const operation = "CCMWCommonManager::Create_Path_Loss_Table";
    std::string command = "CONFigure:BASE:FDCorrection:CTABle:CREate '" + name + "'";
    const double limit = m_bExtendedFreqRange ? 6000.0 : 3300.0;
    for (const auto& [frequency, loss] : frequencyToLoss) {
        if (frequency < 0.4 || frequency > limit) {
            m_message.Begin() << "Warning: Given frequency of \"" << frequency << "\" MHz is not allowed and will be ignored."
                              << " Use values between 0.4 and " << limit << "  inclusive. " << operation;
            m_pUIManager->WriteError(m_message.Text(), true);
            if (frequency > 3300.0 && frequency < 6000.0) {
                m_message.Begin() << "KB036 option is needed for creating the path loss on the frequency above 3.3GHz";
                m_pUIManager->WriteError(m_message.Text(), true);
            }
            continue;
        }
        if (loss < m_minPathLoss || loss > m_maxPathLoss) {
            m_message.Begin() << "Given ul path loss of \"" << loss << "\" dB is not allowed."
                              << " Use values between" << m_minPathLoss << " and " << m_maxPathLoss
                              << " dB inclusive. " << operation;
            m_message.Throw();
        }
        command += ", " + detail_CCMWCommonManager::Number(frequency * 1e6) + ", " +
                   detail_CCMWCommonManager::Number(RoundToDecimalPlaces(loss, 2));
    }
    command += "; *OPC?";
    m_pEquip->Query(command);
}

void CCMWCommonManager::Clear_Path_Loss_Table()
{
    ManagerProfile profile("Clear_Path_Loss_Table");
    IsEquipmentPresent();
    const std::string catalogue = m_pEquip->QueryTrimmed("CONFigure:BASE:FDCorrection:CTABle:CATalog?");
    for (const std::string& table : SplitString(catalogue, ','))
        m_pEquip->Query("CONFigure:BASE:FDCorrection:CTABle:DELete " + table + ";*OPC?");
}

void CCMWCommonManager::GetAnalyzerInputBoundaries(double& maximum, double& minimum, double pathLoss)
{
    namespace D = detail_CCMWCommonManager;
    if (m_bUseGPRF) {
        maximum = pathLoss + 40;
        minimum = pathLoss - 50;
        return;
    }
    switch (m_technology) {
    case D::kCdma:
    case D::kWcdma:
    case D::kLte:
    case D::kTdscdma:
    case D::kNr5gSub6:
        maximum = pathLoss + 35;
        minimum = pathLoss - 72;
        return;
    case D::kGsm:
        maximum = pathLoss + 42;
        minimum = pathLoss - 50;
        return;
    default: break;
    }
    m_message.Begin() << "Technology \"" << CBandHelper::TechnologyToString(m_technology) << "\" not yet supported. "
                      << "CCMWCommonManager::GetAnalyzerInputBoundaries";
    m_message.Throw();
}

bool CCMWCommonManager::IsValidULLevel(double expectedPower, double pathLoss, std::string& message)
{
    m_message.Begin();
    double maximum = 0;
    double minimum = 0;
    GetAnalyzerInputBoundaries(maximum, minimum, pathLoss);
    return tester_levels::CheckAnalyzerInput(m_message, expectedPower, minimum, maximum, pathLoss,
                                             " dBm falls outside \"RFx COM\" port capability range of ", message);
}

bool CCMWCommonManager::IsValidDLLevel(double level, double pathLoss, std::string& message)
{
    namespace D = detail_CCMWCommonManager;
    const char* const operation = "CCMWCommonManager::IsValidDLLevel";
    std::string portName;
    if (m_rfPort == RF_PORT_MAIN)
        portName = "RFx COM";
    else if (m_rfPort == RF_PORT_AUX)
        portName = "RFx OUT";
    else {
        m_message.Begin() << "RF_PORT_ENUM enum value of \"" << m_rfPort << "\" not yet supported. " << operation;
        m_message.Throw();
    }
    if (pathLoss < m_minPathLoss || pathLoss > m_maxPathLoss) {
        m_message.Begin() << "Given path loss of \"" << pathLoss << "\" dB is not allowed."
                          << " Use values between" << m_minPathLoss << " and " << m_maxPathLoss << " dB inclusive. "
                          << operation;
        m_message.Throw();
    }
    const bool main = m_rfPort == RF_PORT_MAIN;
    double low = 0;
    double high = 0;
    if (m_bUseGPRF) {
        low = main ? -130 : -120;
        high = main ? 0 : 13;
    } else {
        switch (m_technology) {
        case D::kCdma:
            low = -130;
            high = 0;
            break;
        case D::kWcdma:
        case D::kLte:
            low = main ? -130 : -120;
            high = main ? -5 : 8;
            break;
        case D::kGsm:
            low = main ? -130 : -122;
            high = main ? -5 : 2;
            break;
        case D::kTdscdma:
            low = main ? -140 : -130;
            high = main ? -10 : 0;
            break;
        default:
            m_message.Begin() << "Technology \"" << CBandHelper::TechnologyToString(m_technology)
                              << "\" not yet supported. " << operation;
            m_message.Throw();
        }
    }
    const double lower = low - pathLoss;
    const double upper = high - pathLoss;
    if (lower <= level && level <= upper)
        return true;
    message = tester_levels::OutOfRange(m_message, GetTechString() + " Application Output Power of ", level,
                                        " dBm falls outside \"" + portName + "\" port capability range of ", upper,
                                        lower, pathLoss);
    return false;
}

std::string CCMWCommonManager::GetReliabilityText(int code)
{
    switch (code) {
    case 0: return "Measurement OK.";
    case 1: return "Measurement timeout";
    case 3: return "RF Input Overdriven. Accuracy of results may be impaired.";
    case 4: return "RF Input Underdriven. Accuracy of results may be impaired.";
    case 6: return "Trigger Timeout. No results available. No trigger event detected.";
    case 7: return "Acquisition Error. No results available.";
    case 8: return "Sync Error. No results available.";
    default: return "Add support in automated code.";
    }
}

std::string CCMWCommonManager::GetReliabilityErrorName(int code)
{
    switch (code) {
    case 0: return "";
    case 1: return "DEVUD_MEASUREMENT_TIME_OUT";
    case 3: return "DEVUD_MEASUREMENT_OVERDRIVEN";
    case 4: return "DEVUD_MEASUREMENT_UNDERDRIVEN";
    case 6: return "DEVUD_MEASUREMENT_TRIGGER_TIME_OUT";
    case 7: return "DEVUD_MEASUREMENT_ACQUISITION_ERROR";
    case 8: return "DEVUD_MEASUREMENT_SYNC_ERROR";
    default: return "GENERAL_EXCEPTION";
    }
}

void CCMWCommonManager::EnableRFSwitchCapability()
{
    m_switchKeys.Enable();
}

void CCMWCommonManager::SetRFSwitchPosition(unsigned position)
{
    m_switchKeys.SetPosition(position);
}
