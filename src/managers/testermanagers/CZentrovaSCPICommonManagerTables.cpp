// Correction tables of the ZSCPI manager: the station's cal offsets, single
// losses and whole tables given by the caller.
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"

#include "equipment/CMultiplexManager.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testermanagers/StationCalOffsets.h"
#include "managers/testermanagers/TesterPortCodes.h"
#include "managers/testers/ManagerProfile.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"

#include <filesystem>

namespace detail_CZentrovaSCPICommonManagerTables {

constexpr const char* kUplink = "UplinkLosses";
constexpr const char* kDownlink = "DownlinkLosses";
constexpr const char* kAuxDownlink = "AuxDownlinkLosses";
constexpr unsigned kTableOpcTimeoutMs = 5000;
constexpr double kMinFrequencyMHz = 0.4;

std::string Number(double value) { return platform::WinFormat("%g", value); }

// ", " + frequency in Hz + ", " + loss for every offset.
std::string EntryList(const LossTable& offsets)
{
    std::string text;
    for (const auto& [frequency, loss] : offsets) {
        if (!text.empty())
            text += ", ";
        text += Number(frequency * 1e6) + ", " + Number(loss);
    }
    return text;
}

// Where a check sits in this file, at the start of its failure text.
std::string SourceLocation(const char* file, int line)
{
    return std::filesystem::path(file).filename().string() + std::to_string(line);
}

} // namespace detail_CZentrovaSCPICommonManagerTables

std::string CZentrovaSCPICommonManager::CorrectionCommand(const char* action)
{
    return std::string(Get_ZNTV_SCPI_Version() >= 1.9 ? "ZNTV:MMEMory:" : "ZNTV:MMEM:") + action + ":CORRection";
}

void CZentrovaSCPICommonManager::MultiplexPorts(const char* sourceFile, int line, std::string& sense,
                                                std::string& source)
{
    const std::string config =
        CMultiplexManager::GetInstance().GetGlobalVariable("MCI_ZVX_SCPI_EQUIPMENT_DEVICE_RF_PORT_CONFIG");
    const std::vector<std::string> fields = SplitString(config, ':');
    if (fields.size() != 3) {
        m_text.Begin() << detail_CZentrovaSCPICommonManagerTables::SourceLocation(sourceFile, line)
                       << "Multiplex Manager RF Port configuration " << config << " is not valid.";
        m_text.Throw();
    }
    sense = fields[1];
    source = fields[2];
}

bool CZentrovaSCPICommonManager::DoesTableExist(const std::string& table)
{
    ManagerProfile profile("DoesTableExist");
    IsEquipmentPresent();
    const std::string reply = m_pEquip->Query(CorrectionCommand("DIR") + "? '" + table + "'");
    return reply.find("YES") != std::string::npos || reply.find('1') != std::string::npos;
}

void CZentrovaSCPICommonManager::Load_Loss_Table()
{
    namespace D = detail_CZentrovaSCPICommonManagerTables;
    using TesterPortCodes::TransmitCalPath;
    ManagerProfile profile("Load_Loss_Table");
    IsEquipmentPresent();
    ICalibrationManager* calibration = GetCalibrationManager();
    const int portA = m_lossTablePort1;
    const int portB = m_lossTablePort2;
    LossTable uplinkA, uplinkB, downlinkA, downlinkB;
    StationCalOffsets::LoadReceiveOffsets(*calibration, portA, portB, uplinkA, uplinkB);
    calibration->GetCalOffsets(TransmitCalPath(portA), downlinkA);
    calibration->GetCalOffsets(TransmitCalPath(portB), downlinkB);
    if (downlinkA.empty() && !downlinkB.empty())
        downlinkA = downlinkB;
    else if (downlinkB.empty() && !downlinkA.empty())
        downlinkB = downlinkA;

    // Fixed texts whatever the dialect version.
    m_pEquip->Write("ZNTV:MMEMory:DELete:CORRection 'UplinkLosses'");
    m_pEquip->Write("ZNTV:MMEMory:DELete:CORRection 'DownlinkLosses'");
    for (const LossTable* downlink : {&downlinkA, &downlinkB})
        if (!downlink->empty() && m_rfOutPort != 0)
            m_pEquip->Query("ZNTV:MMEMory:ADD:CORRection 'DownlinkLosses', " + D::EntryList(*downlink) + ";*OPC?");
    const std::pair<int, const LossTable*> uplinks[] = {{portA, &uplinkA}, {portB, &uplinkB}};
    for (const auto& [port, uplink] : uplinks) {
        if (uplink->empty() || port == 0)
            continue;
        const std::string name = GetPortName(port);
        m_pEquip->Query("ZNTV:SENSe:ROUTe:PORT:CLOSe (@" + name + ");*OPC?");
        m_pEquip->Write("ZNTV:MMEM:STOR:CORR 'UplinkLosses'");
        m_pEquip->Query("ZNTV:SENS:CORR 'UplinkLosses', 1, " + name + ";*OPC?");
        m_pEquip->Query("ZNTV:MMEMory:ADD:CORRection 'UplinkLosses', " + D::EntryList(*uplink) + ";*OPC?");
    }
    m_loadedConfigName = calibration->GetCurrentConfigName();
}

void CZentrovaSCPICommonManager::Set_Path_Loss(double loss, int type, double frequencyMHz)
{
    namespace D = detail_CZentrovaSCPICommonManagerTables;
    ManagerProfile profile("Set_Path_Loss");
    IsEquipmentPresent();
    const double rounded = RoundToDecimalPlaces(loss, 2);
    std::string downlink = D::kDownlink;
    std::string sense = "1";
    std::string sources = "1";
    if (CMultiplexManager::GetInstance().IsEnabled()) {
        MultiplexPorts(__FILE__, __LINE__, sense, sources);
    } else if (m_rfOutPort == 1) {
        downlink = D::kAuxDownlink;
        sources = std::to_string(AuxOutPortNumber());
    }
    const std::string entry = ", " + D::Number(frequencyMHz * 1e6) + ", " + D::Number(rounded);
    if (type == 1 || type == 0) {
        if (!DoesTableExist(D::kUplink)) {
            m_pEquip->Write(CorrectionCommand("STORe") + " '" + D::kUplink + "'");
            m_text.Begin() << "ZNTV:SENSe:CORRection '" << D::kUplink << "', " << m_unitNumber << "," << sense;
            m_pEquip->Write(m_text.Text());
        }
        m_pEquip->Write(CorrectionCommand("ADD") + " '" + D::kUplink + "'" + entry);
    }
    if (type == 2 || type == 0) {
        if (!DoesTableExist(downlink)) {
            m_pEquip->Write("ZNTV:MMEM:STORe:CORRection '" + downlink + "'");
            for (const std::string& port : SplitString(sources, ',')) {
                m_text.Begin() << "ZNTV:SOURce:CORRection '" << downlink << "', " << m_unitNumber << ", " << port;
                m_pEquip->Write(m_text.Text());
            }
        }
        m_pEquip->Write(CorrectionCommand("ADD") + " '" + downlink + "'" + entry);
    }
    WaitForOperationComplete(D::kTableOpcTimeoutMs);
}

void CZentrovaSCPICommonManager::Set_Path_Loss_Table(int type, const std::vector<std::pair<double, double>>& entries)
{
    namespace D = detail_CZentrovaSCPICommonManagerTables;
    ManagerProfile profile("Set_Path_Loss_Table");
    IsEquipmentPresent();
    const char* const operation = "CZentrovaSCPICommonManager::Set_Path_Loss_Table";
    if (entries.empty()) {
        m_text.Begin() << "There has to be at least 1 path loss entry."
                       << " Given number of path losses is " << static_cast<int>(entries.size()) << "." << operation;
        m_text.Throw();
    }
    std::string table;
    std::string direction;
    int port = 1;
    switch (type) {
    case 0:
        table = D::kUplink;
        direction = "SENSe";
        break;
    case 1:
        table = D::kDownlink;
        direction = "SOURce";
        break;
    case 2:
        table = D::kAuxDownlink;
        direction = "SOURce";
        port = AuxOutPortNumber();
        break;
    default:
        m_text.Begin() << "Unknown ZNTV SCPI path loss table type " << operation;
        m_text.Throw();
    }
    std::string ports = std::to_string(port);
    if (CMultiplexManager::GetInstance().IsEnabled()) {
        std::string sense;
        std::string sources;
        MultiplexPorts(__FILE__, __LINE__, sense, sources);
        ports = direction == "SOURce" ? sources : sense;
    }
    m_pEquip->Write(CorrectionCommand("STORe") + " '" + table + "'");
    for (const std::string& each : SplitString(ports, ',')) {
        m_text.Begin() << "ZNTV:" << direction << ":CORRection '" << table << "', " << m_unitNumber << ", " << each;
        m_pEquip->Write(m_text.Text());
    }
    WaitForOperationComplete(D::kTableOpcTimeoutMs);

    std::string command = CorrectionCommand("ADD") + " '" + table + "'";
    for (const auto& [frequency, loss] : entries) {
        const double maximumMHz = Get_TE_Max_Frequency() / 1e6;
        if (frequency < D::kMinFrequencyMHz || frequency > maximumMHz) {
            m_text.Begin() << "Warning: Given frequency of \"" << frequency << "\" MHz is not allowed and will be ignored."
                           << " Use values between 0.4 and " << maximumMHz << " MHz inclusive. " << operation;
            m_pUIManager->WriteError(m_text.Text(), true);
            continue;
        }
        if (loss < m_minPathLoss || loss > m_maxPathLoss) {
            m_text.Begin() << "Given " << table << " path loss of \"" << loss << "\" dB is not allowed."
                           << " Use values between" << m_minPathLoss << " and " << m_maxPathLoss << " dB inclusive. "
                           << operation;
            m_text.Throw();
        }
        command += ", " + D::Number(frequency * 1e6) + ", " + D::Number(RoundToDecimalPlaces(loss, 2));
    }
    m_pEquip->Write(command);
    WaitForOperationComplete(D::kTableOpcTimeoutMs);
}

void CZentrovaSCPICommonManager::Clear_Path_Loss_Table()
{
    namespace D = detail_CZentrovaSCPICommonManagerTables;
    ManagerProfile profile("Clear_Path_Loss_Table");
    IsEquipmentPresent();
    for (const char* table : {D::kUplink, D::kDownlink, D::kAuxDownlink})
        if (DoesTableExist(table))
            m_pEquip->Write(CorrectionCommand("DELete") + " '" + table + "'");
    WaitForOperationComplete(D::kTableOpcTimeoutMs);
}
