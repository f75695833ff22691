// RF routing of the CMW manager: the connectors of the current port (own
// connectors, the H1 extension, a CMW100 switch or the multiplexer's RF-port
// configuration), the routing commands and the activation of correction
// tables on those connectors.
#include "managers/testers/CCMWCommonManager.h"

#include "core/VOVIRE_CTest.h"
#include "equipment/CMultiplexManager.h"
#include "managers/testers/ManagerProfile.h"
#include "managers/testers/TesterCalPaths.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"

#include <cstdlib>

void CCMWCommonManager::GetRFConnectors(std::string& output, std::string& input, std::vector<std::string>& txConnectors)
{
    input = "RFAC";
    output = m_rfPort != RF_PORT_MAIN ? "RFAO" : "RFAC";
    const bool switchCapability = m_switchKeys.IsEnabled();
    if (m_bOptionH1) {
        input = "RA1";
        output = "RA18";
        std::string tx = m_rfPort != RF_PORT_MAIN ? "RA2" : "RA1";
        if (switchCapability) {
            tx = "RA" + std::to_string(m_switchKeys.Position());
            input = tx;
        }
        txConnectors.push_back(tx);
    }
    CMultiplexManager& multiplexer = CMultiplexManager::GetInstance();
    const std::string disable = multiplexer.GetGlobalVariable("MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE");
    const bool applies = (!disable.empty() && std::atoi(disable.c_str()) > 0) || (multiplexer.GetDutIndex() & 1) != 0;
    if (applies) {
        if (switchCapability) {
            m_message.Begin() << "CMW100 Switch Capability cannot be used with Multiplex manager";
            m_message.Throw();
        }
        std::string config = multiplexer.GetGlobalVariable(std::string("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG_DUT") +
                                                           VOVIRE_CTest::GetSuiteEnvironmentVar("DUT_INDEX"));
        if (config.empty())
            config = multiplexer.GetGlobalVariable("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG");
        if (config.empty())
            return;
        const std::vector<std::string> fields = SplitString(config, ':');
        if (fields.size() != 3) {
            m_message.Begin() << "Multiplex Manager RF Port configuration is not valid.";
            m_message.Throw();
        }
        input = fields[1];
        output = fields[2];
        for (const std::string& part : SplitString(fields[2], ','))
            txConnectors.push_back(part);
        if (m_bOptionH1)
            return;
        const bool auxFromConfig = m_rfPort == RF_PORT_AUX && config.find("RF") != std::string::npos;
        if (auxFromConfig && !txConnectors.empty())
            output = txConnectors.back();
        if (input != "RFAC" && input != "RFBC" && input != "RFAO") {
            if (!txConnectors.empty())
                output = txConnectors.front();
            if (auxFromConfig && !txConnectors.empty())
                output = txConnectors.back();
        }
        return;
    }
    if (m_bOptionH1) {
        m_pEquip->Query("CONFigure:GPRF:GEN:CMWS:USAGe:TX:ALL RA18, OFF, OFF, OFF, OFF, OFF, OFF, OFF, OFF; *OPC?");
        m_pEquip->Query("CONFigure:GPRF:GEN:CMWS:USAGe:TX " + txConnectors.front() + ", ON; *OPC?");
    }
}

void CCMWCommonManager::GetRFConnectors(std::string& output, std::string& input)
{
    std::vector<std::string> own;
    GetRFConnectors(output, input, own);
}

void CCMWCommonManager::CreatePathLossTablesFromCalOffsets(const std::string& txTable, const std::string& rxTable)
{
    ITesterCalPaths& paths = GetTesterCalPaths();
    const int inputPath = paths.GetInputCalPathNumber(m_pEquip);
    const int outputPath = paths.GetOutputCalPathNumber(m_pEquip);
    Clear_Path_Loss_Table();
    Clear_Path_Loss();
    LossTable losses;
    GetCalibrationManager()->GetLossTable(inputPath, losses);
    Create_Path_Loss_Table(rxTable, losses);
    GetCalibrationManager()->GetLossTable(outputPath, losses);
    Create_Path_Loss_Table(txTable, losses);
}

void CCMWCommonManager::ActivatePathLossTables(const std::string& txTable, const std::string& rxTable)
{
    const std::string catalogue = m_pEquip->QueryTrimmed("CONFigure:BASE:FDCorrection:CTABle:CATalog?");
    std::string output;
    std::string input;
    GetRFConnectors(output, input);
    if (m_standardConnectors.count(input) == 0) {
        std::vector<std::string> tx;
        GetRFConnectors(output, input, tx);
        CreatePathLossTablesFromCalOffsets(txTable, rxTable);
        for (const std::string& c : tx)
            m_pEquip->Query("CONFigure:CMWS:FDCorrection:ACTivate:TX " + c + ", '" + txTable + "'; *OPC?");
        for (const std::string& c : SplitString(input, ','))
            m_pEquip->Query("CONFigure:CMWS:FDCorrection:ACTivate:RX " + c + ", '" + rxTable + "'; *OPC?");
        return;
    }
    if (catalogue.find(txTable) == std::string::npos)
        return;
    m_pEquip->Query("CONFigure:FDCorrection:ACTivate " + output + ", '" + txTable + "', TX; *OPC?");
    m_pEquip->Query("CONFigure:FDCorrection:ACTivate " + input + ", '" + rxTable + "', RX; *OPC?");
}

void CCMWCommonManager::Set_Path_Loss_Table(const std::vector<PathLossPoint>& points)
{
    ManagerProfile profile("Set_Path_Loss_Table");
    IsEquipmentPresent();
    std::map<double, double> downlink;
    std::map<double, double> uplink;
    std::map<double, double> aux;
    for (const PathLossPoint& p : points) {
        downlink[p.frequencyMHz] = p.downlinkLoss;
        uplink[p.frequencyMHz] = p.uplinkLoss;
        aux[p.frequencyMHz] = p.auxLoss;
    }
    Create_Path_Loss_Table("DownLinkLosses", downlink);
    Create_Path_Loss_Table("UplinkLinkLosses", uplink);
    Create_Path_Loss_Table("AuxLinkLosses", aux);
    double none = 0.0;
    Set_Path_Loss(none, 0);
    if (m_rfPort == RF_PORT_MAIN)
        ActivatePathLossTables("DownLinkLosses", "UplinkLinkLosses");
    else if (m_rfPort == RF_PORT_AUX)
        ActivatePathLossTables("AuxLinkLosses", "UplinkLinkLosses");
    m_bTablesActive = true;
}

void CCMWCommonManager::SetRFOutPort(RF_PORT_ENUM& port, int signallingInstance)
{
    ManagerProfile profile("SetRFOutPort");
    IsEquipmentPresent();
    m_rfPort = port;
    m_message.Begin();
    std::string output;
    std::string input;
    GetRFConnectors(output, input);
    if (m_switchKeys.IsEnabled() && port == RF_PORT_AUX) {
        m_message.Begin() << "CMW100 Switch Capability cannot be used with AUX port";
        m_message.Throw();
    }
    if (port != RF_PORT_MAIN && port != RF_PORT_AUX) {
        m_message.Begin() << "RF_PORT_ENUM enum value of \"" << static_cast<int>(port) << "\" not yet supported. "
                          << "CCMWCommonManager::SetRFOutPort";
        m_message.Throw();
    }
    const std::string keyword = GetTechString();
    if (m_bUseGPRF) {
        m_pEquip->Query("ROUTe:" + keyword + ":GENerator:SCENario:SALone " + output + ", TX1;*OPC?");
        m_pEquip->Query("ROUTe:" + GetUplinkTechString() + ":MEASurement:SCENario:SALone " + input + ", RX1;*OPC?");
    } else if (port == RF_PORT_AUX) {
        m_pEquip->Query("ROUTe:" + keyword + ":SIGN:SCENario:SCELl " + input + ",RX1," + output + ",TX1;*OPC?");
    } else {
        int instance = signallingInstance;
        const bool singleInstance = keyword == "GSM" || keyword == "EVDO";
        std::string command;
        if (signallingInstance == 3 && m_bThreeH570) {
            if (singleInstance)
                instance = 1;
            command = m_h500iCount != 0
                          ? "ROUTe:" + keyword + ":SIGN:SCENario:SCELl:FLEXible SUA3,RF3C,RX2,RF3C,TX2;*OPC?"
                          : "ROUTe:" + keyword + ":SIGN:SCENario:SCELl RF3C,RX2,RF3C,TX2;*OPC?";
        } else if (signallingInstance == 2 && m_bThreeH570) {
            if (singleInstance)
                instance = 1;
            command = "ROUTe:" + keyword + ":SIGN:SCENario:SCELl RFAC,RX3,RFAC,TX3;*OPC?";
        } else {
            const std::string n = std::to_string(signallingInstance);
            command = "ROUTe:" + keyword + ":SIGN:SCENario:SCELl " + input + ",RX" + n + "," + output + ",TX" + n + ";*OPC?";
        }
        QueryOnSignallingInstance(instance, command);
    }
    if (port == RF_PORT_AUX) {
        if (m_bTablesActive)
            ActivatePathLossTables("AuxLinkLosses", "UplinkLinkLosses");
        else
            ActivatePathLossTables("CMW_AUXLoss", "CMW_ULLoss");
    } else {
        if (m_bTablesActive)
            ActivatePathLossTables("DownLinkLosses", "UplinkLinkLosses");
        else
            ActivatePathLossTables("CMW_DLLoss", "CMW_ULLoss");
    }
}
