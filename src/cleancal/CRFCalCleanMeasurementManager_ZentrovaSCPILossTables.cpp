// The ZSCPI tester's path-loss correction tables: the station's uplink,
// main and auxiliary downlink tables through the common manager, or the
// uplink table and one table per downlink port written here.
#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManager_ZentrovaSCPI.h"
#include "cleancal/CleanCalServices.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/CMultiplexManager.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "platform/WinFormat.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/CalibrationRecords.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_ZentrovaSCPILossTables {
constexpr uint32_t kOffsets = 16;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_ZentrovaSCPI::";
constexpr const char* kPortConfig = "MCI_ZVX_SCPI_EQUIPMENT_DEVICE_RF_PORT_CONFIG";
}  // namespace detail_ZentrovaSCPILossTables
}  // namespace

std::vector<std::pair<double, double>> CRFCalCleanMeasurementManager_ZentrovaSCPI::LossPairs(int32_t calPath) {
    LossTable table;
    m_calibrationManager->GetLossTable(calPath, table);
    return std::vector<std::pair<double, double>>(table.begin(), table.end());
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::ReadPortConfiguration(std::string& uplinkPort,
                                                                       std::vector<std::string>& downlinkPorts,
                                                                       bool& present) {
    const std::string config = CMultiplexManager::GetInstance().GetGlobalVariable(detail_ZentrovaSCPILossTables::kPortConfig);
    present = !config.empty();
    uplinkPort.clear();
    downlinkPorts.clear();
    if (!present) return;
    const std::vector<std::string> fields = SplitString(config, ':');
    if (fields.size() != 3) Fail("Multiplex Manager RF Port configuration is not valid.");
    uplinkPort = fields[1];
    downlinkPorts = SplitString(fields[2], ',');
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::LoadLossTable() {
    namespace d = detail_ZentrovaSCPILossTables;
    ManagerProfile profile(std::string(d::kClass) + "LoadLossTable", d::kOffsets);
    if (!m_calPathManager || !m_calibrationManager)
        Fail(std::string("The cal path manager or the calibration database is not available. ") + d::kClass +
             "LoadLossTable");
    const int32_t inputPath = m_calPathManager->GetInputCalPath(m_session);
    const int32_t outputPath = m_calPathManager->GetOutputCalPath(m_session);
    const int32_t auxPath = m_calPathManager->GetAuxOutputCalPath(m_session);
    Common()->Clear_Path_Loss_Table();
    const std::vector<std::pair<double, double>> uplink = LossPairs(inputPath);
    const std::vector<std::pair<double, double>> downlink = LossPairs(outputPath);
    std::vector<std::pair<double, double>> aux = LossPairs(auxPath);
    CMultiplexManager& mux = CMultiplexManager::GetInstance();
    const bool multiplexed = mux.IsEnabled();
    std::string uplinkPort;
    std::vector<std::string> downlinkPorts;
    if (multiplexed) {
        bool present = false;
        ReadPortConfiguration(uplinkPort, downlinkPorts, present);
        if (!present) Fail("Multiplex Manager RF Port configuration is not valid.");
    }
    const auto missing = [this](const char* direction, int32_t path) {
        m_message.str("");
        m_message << "Failed to obtain station cal " << direction << " offsets for call box path (" << path
                  << ")  Please ensure the set cal config test node was run or check CalDB_NET.xml for missing loss "
                     "table.";
        Fail(m_message.str());
    };
    if (uplink.empty()) missing("Uplink", inputPath);
    if (downlink.empty()) missing("Downlink", outputPath);
    bool loadMain = true;
    bool loadAux = true;
    if (multiplexed) {
        if (mux.GetMultiplexerType() & 1) {
            loadAux = false;
        } else {
            if (downlinkPorts.empty())
                Fail(std::string("Multiplex Manager RF Port configuration names no downlink port. ") + d::kClass +
                     "LoadLossTable");
            const bool samePort = uplinkPort == downlinkPorts.front();
            loadMain = samePort;
            loadAux = !samePort;
        }
    }
    Common()->Set_Path_Loss_Table(0, uplink);
    if (loadMain) Common()->Set_Path_Loss_Table(1, downlink);
    if (aux.empty()) {
        CUIManagerV1_0* ui = GetUIManager();
        ui->WriteError("Aux Path losses not available. ", true);
        ui->WriteError("Main output losses will be used for both Main/Aux ports. ", true);
        ui->WriteError(
            "This is not a valid assumption if the Main->UUT and Aux->UUT paths don't have equal actual losses. ",
            true);
        aux = downlink;
    }
    if (loadAux) Common()->Set_Path_Loss_Table(2, aux);
    m_LoadedLossTableName = m_calibrationManager->GetCurrentConfigName();
    m_LoadedLossTableBand = m_band;
    m_applyPathLoss = false;
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::WriteLossTable(const std::string& table, const char* assign,
                                                                const std::string& port,
                                                                const std::vector<std::pair<double, double>>& entries) {
    const bool v19 = Version() >= 1.9;
    m_message.str("");
    m_message << (v19 ? "ZNTV:MMEMory:STORe:CORRection '" : "ZNTV:MMEM:STORe:CORRection '") << table << "'";
    m_session->Write(m_message.str());
    m_message.str("");
    m_message << assign << port;
    m_session->Write(m_message.str());
    Wait();
    std::string add = std::string(v19 ? "ZNTV:MMEMory:ADD:CORRection '" : "ZNTV:MMEM:ADD:CORRection '") + table + "'";
    for (const auto& [mhz, loss] : entries)
        add += ", " + platform::WinFormatDouble("%g", mhz * 1e6) + ", " + platform::WinFormatDouble("%g", RoundToDecimalPlaces(loss, 2));
    m_session->Write(add);
    Wait();
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Set_Path_Loss_Tables(int32_t input, int32_t output) {
    WritePathLossTables({input}, {output});
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Set_Path_Loss_Tables(int32_t) { WritePathLossTables({}, {}); }

void CRFCalCleanMeasurementManager_ZentrovaSCPI::WritePathLossTables(const std::vector<int32_t>& inputSelectors,
                                                                     const std::vector<int32_t>& outputSelectors) {
    namespace d = detail_ZentrovaSCPILossTables;
    ManagerProfile profile(std::string(d::kClass) + "TE_Set_Path_Loss_Tables", d::kOffsets);
    Is_Equip_Present();
    if (!m_calPathManager || !m_calibrationManager)
        Fail(std::string("The cal path manager or the calibration database is not available. ") + d::kClass +
             "TE_Set_Path_Loss_Tables");
    std::string uplinkPort;
    std::vector<std::string> downlinkPorts;
    bool present = false;
    ReadPortConfiguration(uplinkPort, downlinkPorts, present);
    const std::vector<int32_t> in = m_calPathManager->GetInputCalPaths(m_session, inputSelectors);
    const std::vector<int32_t> out = m_calPathManager->GetOutputCalPaths(m_session, outputSelectors);
    if (in.empty() || out.size() < downlinkPorts.size()) {
        m_message.str("");
        m_message << "The station has " << in.size() << " tester input and " << out.size()
                  << " output cal path numbers for " << downlinkPorts.size() << " downlink ports. " << d::kClass
                  << "TE_Set_Path_Loss_Tables";
        Fail(m_message.str());
    }
    Common()->Clear_Path_Loss_Table();
    WriteLossTable("UplinkLosses", "ZNTV:SENSe:CORRection 'UplinkLosses', 1, ", uplinkPort, LossPairs(in.front()));
    for (size_t k = 0; k < downlinkPorts.size(); ++k) {
        const std::string& port = downlinkPorts[k];
        const std::string assign = "ZNTV:SOURce:CORRection 'DownlinkLosses" + port + "', 1, ";
        WriteLossTable("DownlinkLosses" + port, assign.c_str(), port, LossPairs(out[k]));
    }
}
