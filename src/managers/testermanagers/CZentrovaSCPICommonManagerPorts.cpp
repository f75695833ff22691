// RF port routing and level limits of the ZSCPI manager.
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"

#include "core/VOVIRE_CTest.h"
#include "equipment/CMultiplexManager.h"
#include "managers/testermanagers/TesterPortCodes.h"
#include "managers/testers/ManagerProfile.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"

#include <cstdlib>

namespace detail_CZentrovaSCPICommonManagerPorts {

constexpr double kUnknown = -999.0;
constexpr double kDefaultULReferenceMax = 30.0;
constexpr double kULRangeBelowLoss = 60.0;

// The integer at the start of a text (leading blanks, sign, digits), 0 when
// there is none; values beyond the long range saturate.
long LeadingInteger(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace detail_CZentrovaSCPICommonManagerPorts

std::string CZentrovaSCPICommonManager::GetPortName(int portCode)
{
    if (TesterPortCodes::IsRFPort(portCode))
        return std::to_string(portCode - TesterPortCodes::RF_PORT_1 + 1);
    return "NONE";
}

int CZentrovaSCPICommonManager::AuxOutPortNumber()
{
    IGlobalRepository* repository = GetGlobalRepository();
    if (repository->HasKey("OverrideAuxOutPort")) {
        const long port = repository->GetInt("OverrideAuxOutPort");
        if (port > 0)
            return static_cast<int>(port);
    }
    return 2;
}

void CZentrovaSCPICommonManager::SetRFInPort(int portCode)
{
    ManagerProfile profile("SetRFInPort");
    IsEquipmentPresent();
    m_lossTablePort1 = portCode;
    m_pEquip->Query("ZNTV:SENSe:ROUTe:PORT:CLOSe (@" + GetPortName(portCode) + ");*OPC?");
    m_appliedInPort = m_lossTablePort1;
}

void CZentrovaSCPICommonManager::SetLossTablePorts(int firstPortCode, int secondPortCode)
{
    m_lossTablePort1 = firstPortCode;
    m_lossTablePort2 = secondPortCode;
}

void CZentrovaSCPICommonManager::SetRFOutPort(int selection)
{
    ManagerProfile profile("SetRFOutPort");
    IsEquipmentPresent();
    const char* const operation = "CZentrovaSCPICommonManager::SetRFOutPort";
    if (selection != 0 && selection != 1) {
        m_text.Begin() << "RF_PORT_ENUM enum value of \"" << selection << "\" not yet supported. " << operation;
        m_text.Throw();
    }
    std::string sense = "1";
    std::string source = std::to_string(selection == 0 ? 1 : AuxOutPortNumber());
    const double version = Get_ZNTV_SCPI_Version();
    if (version >= 1.8) {
        CMultiplexManager& multiplexer = CMultiplexManager::GetInstance();
        const std::string disable = multiplexer.GetGlobalVariable("MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE");
        if (disable.empty() || detail_CZentrovaSCPICommonManagerPorts::LeadingInteger(disable) <= 0) {
            if (multiplexer.IsEnabled()) {
                std::string config = multiplexer.GetGlobalVariable(
                    std::string("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG_DUT") +
                    VOVIRE_CTest::GetSuiteEnvironmentVar("DUT_INDEX"));
                if (config.empty())
                    config = multiplexer.GetGlobalVariable("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG");
                const std::vector<std::string> fields = SplitString(config, ':');
                if (fields.size() != 3) {
                    m_text.Begin() << "Multiplex Manager RF Port configuration " << config << " is not valid.";
                    m_text.Throw();
                }
                sense = fields[1];
                source = fields[2];
            }
            m_pEquip->Write("ZNTV:SOURce:ROUTe:PORT:CLOSe (@" + source + ")");
            m_pEquip->Write("ZNTV:SENSe:ROUTe:PORT:CLOSe (@" + sense + ")");
        }
    } else if (version >= 1.52) {
        m_pEquip->Write("ZNTV:SOURce:OUTPut:PORT " + source);
    } else if (selection == 1) {
        m_text.Begin() << "Error: ZVX SCPI v1.52 or above is required from the Test Equipment to use RF Output Port 1"
                       << operation;
        m_text.Throw();
    }
    m_rfOutPort = selection;
}

bool CZentrovaSCPICommonManager::IsValidDLLevel(double power, double pathLoss, std::string& message)
{
    namespace D = detail_CZentrovaSCPICommonManagerPorts;
    ManagerProfile profile("IsValidDLLevel");
    IsEquipmentPresent();
    if (pathLoss < m_minPathLoss || pathLoss > m_maxPathLoss) {
        m_text.Begin() << "Given path loss of \"" << pathLoss << "\" dB is not allowed."
                       << " Use values between" << m_minPathLoss << " and " << m_maxPathLoss << " dB inclusive. "
                       << "CZentrovaSCPICommonManager::IsValidDLLevel";
        m_text.Throw();
    }
    if (m_dlMaxLevel == D::kUnknown || m_dlMinLevel == D::kUnknown) {
        const char separator = Get_ZNTV_SCPI_Version() >= 1.5 ? ',' : ' ';
        m_text.Begin() << "ZNTV:SOURce:POWer:LEVel:MAXimum? 2700" << separator << m_unitNumber << separator
                       << m_sourcePortNumber;
        m_dlMaxLevel = m_pEquip->QueryDouble(m_text.Text());
        m_text.Begin() << "ZNTV:SOURce:POWer:LEVel:MINimum? 2700" << separator << m_unitNumber << separator
                       << m_sourcePortNumber;
        m_dlMinLevel = m_pEquip->QueryDouble(m_text.Text());
    }
    if (m_dlMaxLevel == D::kUnknown || m_dlMinLevel == D::kUnknown) {
        m_text.Begin() << "Unable to determine if " << power << " dBm is an acceptable DL level.";
        message = m_text.Text();
        return false;
    }
    const double upper = m_dlMaxLevel - pathLoss;
    const double lower = m_dlMinLevel - pathLoss;
    if (upper < power || power < lower) {
        m_text.Begin() << "Output Power of " << power << " dBm falls outside port[\"" << m_sourcePortNumber
                       << "\"] capability range of " << upper << " to " << lower << " dBm while using " << pathLoss
                       << " dBm path loss.";
        message = m_text.Text();
        return false;
    }
    return true;
}

void CZentrovaSCPICommonManager::GetULLevelRange(double pathLoss, double& upper, double& lower)
{
    namespace D = detail_CZentrovaSCPICommonManagerPorts;
    if (m_ulReferenceMax == D::kUnknown)
        m_ulReferenceMax = Get_ZNTV_SCPI_Version() >= 1.9
                               ? m_pEquip->QueryDouble("ZNTV:SENSe:POWer:REFerence:MAXimum?")
                               : D::kDefaultULReferenceMax;
    upper = pathLoss + m_ulReferenceMax;
    lower = pathLoss - D::kULRangeBelowLoss;
}

bool CZentrovaSCPICommonManager::IsValidULLevel(double power, double pathLoss, std::string& message)
{
    double upper = 0;
    double lower = 0;
    GetULLevelRange(pathLoss, upper, lower);
    if (power < lower || power > upper) {
        m_text.Begin() << "Analyzer Expected Input Power of " << power
                       << " dBm falls outside \"RFx COM\" port capability range of " << lower << " to " << upper
                       << " dBm while using " << pathLoss << " dBm path loss.";
        message = m_text.Text();
        return false;
    }
    return true;
}
