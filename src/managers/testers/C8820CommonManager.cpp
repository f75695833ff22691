#include "managers/testers/C8820CommonManager.h"

#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/ManagerProfile.h"
#include "managers/testers/TesterLevelText.h"
#include "managers/testers/TesterRegistry.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/WinFormat.h"

namespace detail_C8820CommonManager {
std::string Number(double value) { return platform::WinFormat("%g", value); }
} // namespace detail_C8820CommonManager

C8820CommonManager::C8820CommonManager(CIEEE488_EV* session) : m_pEquip(session), m_pUIManager(GetUIManager()) {}

C8820CommonManager::~C8820CommonManager() = default;

void C8820CommonManager::IsEquipmentPresent()
{
    if (!m_pEquip) {
        m_message.Begin() << "C8820CommonManager::IsEquipmentPresent" << " -- No equipment present.";
        m_message.Throw();
    }
}

void C8820CommonManager::RegisterStationTesters()
{
    TesterRegistry<C8820CommonManager>::Get().Register(
        {"ANRITSUMT8820", "MT8820", "ANRITSUMT8821", "MT8821", "ANRITSUMT8000"});
}

RefPtr<C8820CommonManager> C8820CommonManager::GetInstance(CIEEE488_EV* session)
{
    RegisterStationTesters();
    return TesterRegistry<C8820CommonManager>::Get().Lookup(session, "CommonComponents\\Managers\\8820CommonManager",
                                                           106);
}

void C8820CommonManager::ClearStatus()
{
    IsEquipmentPresent();
    m_pEquip->Write("*CLS");
}

int C8820CommonManager::QueryMeasurementStatus()
{
    IsEquipmentPresent();
    return m_pEquip->QueryInt("MSTAT?");
}

std::string C8820CommonManager::GetMeasurementStatusText(int status)
{
    switch (status) {
    case 0: return "Normal termination";
    case 2: return "Level over";
    case 3: return "Level under";
    case 4: return "Measurement cannot be performed";
    case 5: return "Synchronization word cannot be detected";
    case 6: return "Establishing synchronization";
    case 7: return "Synchronization loss";
    case 9: return "Not yet measured";
    case 12: return "Transmission measurement timeout";
    case 13: return "Reception measurement timeout";
    default: return "Add support in automated code.";
    }
}

bool C8820CommonManager::Has6GHzOption()
{
    const std::string reply = m_pEquip->Query("MCSOPT?");
    const bool mt8821 = reply.find("MX882") != std::string::npos && reply.find("MX8820") == std::string::npos &&
                        reply.find("MT8821") != std::string::npos;
    if (!mt8821)
        return false;
    return m_pEquip->QueryTrimmed("MCOPT? MT8821C").find("19") != std::string::npos;
}

bool C8820CommonManager::Has3800MHzOption()
{
    const std::string reply = m_pEquip->Query("MCSOPT?");
    if (reply.find("MX882") != std::string::npos && reply.find("MX8820") == std::string::npos)
        return true;
    return m_pEquip->QueryTrimmed("MCOPT? MT8820C").find("18") != std::string::npos;
}

void C8820CommonManager::Clear_Path_Loss_Table()
{
    ManagerProfile profile("Clear_Path_Loss_Table");
    IsEquipmentPresent();
    m_pEquip->Write("DELLOSSTBL");
}

void C8820CommonManager::SetGeneratorOutputState(bool on)
{
    ManagerProfile profile("SetGeneratorOutputState");
    IsEquipmentPresent();
    m_pEquip->Query(on ? "LVL ON;*OPC?" : "LVL OFF;*OPC?");
}

void C8820CommonManager::SetRFOutPort(RF_PORT_ENUM port)
{
    ManagerProfile profile("SetRFOutPort");
    IsEquipmentPresent();
    if (port == RF_PORT_MAIN)
        m_pEquip->Query("RFOUT MAIN;*OPC?");
    else if (port == RF_PORT_AUX)
        m_pEquip->Query("RFOUT AUX;*OPC?");
    m_outputPort = port;
}

void C8820CommonManager::ThrowTechnology(const char* operation)
{
    m_message.Begin() << "Technology \"" << CBandHelper::TechnologyToString(m_technology) << "\" not yet supported. "
                      << operation;
    m_message.Throw();
}

void C8820CommonManager::SwitchExternalLoss(const std::string& state)
{
    if (m_technology == 1) {
        m_pEquip->Write("ULEXTLOSSW " + state);
        m_pEquip->Write("DLEXTLOSSW " + state);
        m_pEquip->Write("AUEXTLOSSW " + state);
    } else {
        m_pEquip->Write("EXTLOSSW " + state);
    }
}

void C8820CommonManager::Set_Path_Loss_Table(const std::vector<ExternalLoss>& table, int tableNumber)
{
    namespace D = detail_C8820CommonManager;
    ManagerProfile profile("Set_Path_Loss_Table");
    IsEquipmentPresent();
    const char* const operation = "C8820CommonManager::Set_Path_Loss_Table";
    if (table.empty() || table.size() > 100) {
        m_message.Begin() << "There has to be at least 1 or up to 100 path losses."
                          << " Given number of path losses is " << static_cast<unsigned>(table.size()) << " . "
                          << operation;
        m_message.Throw();
    }
    switch (m_technology) {
    case 0:
    case 1:
    case 2:
    case 10:
    case 11: break;
    default: ThrowTechnology(operation);
    }
    SwitchExternalLoss("OFF");
    double highest = Has3800MHzOption() ? 3800.0 : 2700.0;
    if (Has6GHzOption())
        highest = 6000.0;
    const std::string prefix =
        tableNumber < 2 ? std::string("LOSSTBLVAL ") : "LOSSTBLVAL_P" + std::to_string(tableNumber) + " ";
    std::string command;
    for (size_t i = 1; i <= table.size(); ++i) {
        const ExternalLoss& entry = table[i - 1];
        if (entry.frequencyMHz < 0.4 || entry.frequencyMHz > highest) {
            m_message.Begin() << "Warning: Given frequency of \"" << entry.frequencyMHz
                              << "\" MHz is not allowed and will be ignored." << " Use values between 0.4 and "
                              << highest << " MHz inclusive. " << operation;
            m_pUIManager->WriteError(m_message.Text(), true);
            continue;
        }
        const std::pair<const char*, double> losses[] = {{"Given ul path loss of \"", entry.uplinkLoss},
                                                         {"Given dl path loss (Main) of \"", entry.mainDownlinkLoss},
                                                         {"Given dl path loss (Aux) of \"", entry.auxDownlinkLoss}};
        for (const auto& [label, loss] : losses) {
            if (loss < m_minPathLoss || loss > m_maxPathLoss) {
                m_message.Begin() << label << loss << "\" dB is not allowed." << " Use values between" << m_minPathLoss
                                  << " and " << m_maxPathLoss << " dB inclusive. " << operation;
                m_message.Throw();
            }
        }
        if (!command.empty())
            command += ";";
        command += prefix + D::Number(entry.frequencyMHz) + "MHZ," +
                   D::Number(RoundToDecimalPlaces(entry.mainDownlinkLoss, 2)) + "," +
                   D::Number(RoundToDecimalPlaces(entry.uplinkLoss, 2)) + "," +
                   D::Number(RoundToDecimalPlaces(entry.auxDownlinkLoss, 2));
        if (i % 20 == 0 || i == table.size()) {
            m_pEquip->Write(command);
            command.clear();
        }
    }
    if (!command.empty())
        m_pEquip->Write(command);
    m_pEquip->Query("*OPC?");
    SwitchExternalLoss("COMMON");
}

bool C8820CommonManager::IsValidDLLevel(double level, double pathLoss, std::string& message)
{
    const char* const operation = "C8820CommonManager::IsValidDLLevel";
    if (m_outputPort != RF_PORT_MAIN && m_outputPort != RF_PORT_AUX) {
        m_message.Begin() << "RF_PORT_ENUM enum value of \"" << m_outputPort << "\" not yet supported. " << operation;
        m_message.Throw();
    }
    if (pathLoss < m_minPathLoss || pathLoss > m_maxPathLoss) {
        m_message.Begin() << "Given path loss of \"" << pathLoss << "\" dB is not allowed." << " Use values between"
                          << m_minPathLoss << " and " << m_maxPathLoss << " dB inclusive. " << operation;
        m_message.Throw();
    }
    m_message.Begin();
    const bool main = m_outputPort == RF_PORT_MAIN;
    const double lower = (main ? -140.0 : -130.0) - pathLoss;
    const double upper = (main ? -10.0 : 0.0) - pathLoss;
    const char* label = nullptr;
    switch (m_technology) {
    case 0: label = "CDMA Application Output Power of "; break;
    case 1:
    case 10:
    case 11: label = "WCDMA/LTE Application Output Power of "; break;
    case 2: label = "GSM Application Output Power of "; break;
    default: ThrowTechnology(operation);
    }
    if (lower <= level && level <= upper)
        return true;
    message = tester_levels::OutOfRange(m_message, label, level,
                                        main ? tester_levels::kInOutPort : tester_levels::kOutOnlyPort, upper, lower,
                                        pathLoss);
    return false;
}

void C8820CommonManager::GetAnalyzerInputBoundaries(double& maximum, double& minimum, double pathLoss)
{
    switch (m_technology) {
    case 0:
    case 1:
    case 10:
    case 11:
        maximum = pathLoss + 35;
        minimum = pathLoss - 65;
        return;
    case 2:
        maximum = pathLoss + 40;
        minimum = pathLoss - 30;
        return;
    default: ThrowTechnology("C8820CommonManager::GetAnalyzerInputBoundaries");
    }
}

bool C8820CommonManager::IsValidULLevel(double expectedPower, double pathLoss, std::string& message)
{
    m_message.Begin();
    double maximum = 0;
    double minimum = 0;
    GetAnalyzerInputBoundaries(maximum, minimum, pathLoss);
    return tester_levels::CheckAnalyzerInput(m_message, expectedPower, minimum, maximum, pathLoss,
                                             tester_levels::kInOutPort, message);
}
