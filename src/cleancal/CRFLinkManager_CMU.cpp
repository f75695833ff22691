#include "cleancal/CRFLinkManager_CMU.h"

#include <cstdlib>

#include "base/CApplicationException.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/LinkManagerLosses.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/CModConfig.h"
#include "equipment/NumberText.h"
#include "logging/LogUtilities.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_CRFLinkManager_CMU {
constexpr uint32_t kRfLinkMgr = 4096;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
}  // namespace detail_CRFLinkManager_CMU
}  // namespace

IRFLinkManager* CRFLinkManager_CMU::GetInstance() {
    static CRFLinkManager_CMU instance;
    return &instance;
}

void CRFLinkManager_CMU::TE_Set_Technology(int32_t& technology, std::string& appName, std::string& appVersion) {
    ManagerProfile profile("CRFLinkManager_CMU::TE_Set_Technology", detail_CRFLinkManager_CMU::kRfLinkMgr);
    Is_Equip_Present();
    const std::vector<std::string> items = SplitString(m_session->QueryTrimmed("0;SYSTem:OPTions:INFO?"), ',');
    appName = "BASE";
    appVersion = items.size() >= 4 ? items[3] : "N/A";
    m_presetArmed = false;
    m_technology = technology;
}

void CRFLinkManager_CMU::TE_Set_Band(int32_t& band, int32_t algorithmType, bool /*skipPresenceCheck*/) {
    namespace D = detail_CRFLinkManager_CMU;
    ManagerProfile profile("CRFLinkManager_CMU::TE_Set_Band", D::kRfLinkMgr);
    Is_Equip_Present();
    switch (algorithmType) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 23: {
            CCMUCommonManager::GetInstance(m_session)->SwitchApplication(-1, true, -1);
            m_session->Query("1;DEFault:RFGenerator ON;*OPC?");
            const std::string options = m_session->Query("0;*OPT?");
            // A second generator would otherwise also be on.
            if (D::Contains(options, "B95") || D::Contains(options, "B96"))
                m_session->Write("1;ABORt:RFGenerator:AUXTx");
            m_presetArmed = true;
            CRFLinkManager_CMU::TE_Preset();
            m_generatorMode = 1;
            break;
        }
        case 7:
        case 8:
        case 10:
        case 11:
        case 15:
        case 17:
            CCMUCommonManager::GetInstance(m_session)->SwitchApplication(-1, true, -1);
            m_presetArmed = true;
            CRFLinkManager_CMU::TE_Preset();
            m_generatorMode = 1;
            break;
        case 5:
        case 14:
        case 18:
        case 19:
        case 24:
        case 25:
        case 26:
            CCMUCommonManager::GetInstance(m_session)->SwitchApplication(band, true, -1);
            m_presetArmed = true;
            CRFLinkManager_CMU::TE_Preset();
            switch (CBandHelper::NVModeToTechnology(band)) {
                case 0: m_session->Query("1;DEFault:RFGenerator ON;*OPC?"); break;
                case 1:
                case 10:
                case 11: m_session->Write("1;DEFault:RFGenerator:SETTings ON"); break;
                case 2: break;
                default:
                    m_message.str("");
                    m_message << "Technology " << CBandHelper::TechnologyToString(m_technology) << " not yet supported. "
                              << "CRFLinkManager_CMU::TE_Set_Band";
                    ThrowMessage();
            }
            m_generatorMode = 0;
            break;
        default:
            m_message.str("");
            m_message << "   DEVUD Algorithm Type not yet supported. " << "CRFLinkManager_CMU::TE_Set_Band";
            ThrowMessage();
    }
    m_band = band;
    m_algorithmType = algorithmType;
}

void CRFLinkManager_CMU::TE_Preset() {
    ManagerProfile profile("CRFLinkManager_CMU::TE_Preset", detail_CRFLinkManager_CMU::kRfLinkMgr);
    Is_Equip_Present();
    if (!m_presetArmed) return;
    Reset_Link_Info();
    {
        RefPtr<CCMUCommonManager> common = CCMUCommonManager::GetInstance(m_session);
        common->ResetPortState();
        common->ClearStatus();
        common->Clear_Path_Loss_Table();
        common->SetPathLossTableOnOff(true);
    }
    int32_t port = 0;
    CRFLinkManager_CMU::TE_Set_DL_Out_Port(port);
    RefPtr<CCMUCommonManager> common = CCMUCommonManager::GetInstance(m_session);
    common->SetRFInPort(2);
    common->ClearStatus();
}

void CRFLinkManager_CMU::TE_Set_DL_State(bool& on) {
    ManagerProfile profile("CRFLinkManager_CMU::TE_Set_DL_State", detail_CRFLinkManager_CMU::kRfLinkMgr);
    Is_Equip_Present();
    if ((on ? 1 : 0) == m_linkInfo.dlState) return;
    m_session->Query(on ? "1;INIT:RFG;*OPC?" : "1;ABOR:RFG;*OPC?");
    m_linkInfo.dlState = on ? 1 : 0;
}

void CRFLinkManager_CMU::TE_Set_DL_Out_Port(int32_t& port) {
    ManagerProfile profile("CRFLinkManager_CMU::TE_Set_DL_Out_Port", detail_CRFLinkManager_CMU::kRfLinkMgr);
    Is_Equip_Present();
    if (port == m_linkInfo.outputPort) return;
    CCMUCommonManager::GetInstance(m_session)->SetRFOutPort(port);
    m_linkInfo.outputPort = port;
}

void CRFLinkManager_CMU::TE_Clear_Path_Losses() {
    ManagerProfile profile("CRFLinkManager_CMU::TE_Clear_Path_Losses", detail_CRFLinkManager_CMU::kRfLinkMgr);
    Is_Equip_Present();
    CCMUCommonManager::GetInstance(m_session)->Clear_Path_Loss_Table();
}

void CRFLinkManager_CMU::TE_Config_ICI_Cal() {
    ManagerProfile profile("CRFLinkManager_CMU::TE_Config_ICI_Cal", detail_CRFLinkManager_CMU::kRfLinkMgr);
    Is_Equip_Present();
    // The unknown-level mark is no pilot level for the tester.
    if (m_linkInfo.dlLevel == CRFCalLinkInfo::kUnknown) {
        m_message.str("");
        m_message << "Cannot configure the ICI calibration downlink: downlink level not set. "
                  << "CRFLinkManager_CMU::TE_Config_ICI_Cal";
        ThrowMessage();
    }
    m_session->SendFormatted("1;SOURce:RFGenerator:SCHannel:LEVel:PCPich %", ToStringDouble(m_linkInfo.dlLevel));
    static const char* const texts[] = {"1;SOURce:RFGenerator:DBCHannel:LEVel:PCCPch OFF",
                                        "1;SOURce:RFGenerator:SCHannel:LEVel:PSCH OFF",
                                        "1;SOURce:RFGenerator:SCHannel:LEVel:SSCH OFF",
                                        "1;SOURce:RFGenerator:DBCHannel:LEVel:PICH OFF",
                                        "1;SOURce:RFGenerator:DBCHannel:LEVel:DPDCh OFF",
                                        "1;SOURce:HSDPa:SIGNal:ENABle OFF",
                                        "1;SOURce:RFGenerator:SCODe:PRIMary 4"};
    for (const char* text : texts) m_session->Write(text);
}

void CRFLinkManager_CMU::TE_Set_DL_Mod_Type(CModConfig* modulation) {
    namespace D = detail_CRFLinkManager_CMU;
    ManagerProfile profile("CRFLinkManager_CMU::TE_Set_DL_Mod_Type", D::kRfLinkMgr);
    Is_Equip_Present();
    if (!modulation) {
        m_message.str("");
        m_message << "Mod Cfg Parameter is NULL. CRFLinkManager_CMU::TE_Set_DL_Mod_Type";
        ThrowMessage();
    }
    const uint32_t type = modulation->GetType();
    if (static_cast<int32_t>(type) == m_linkInfo.modulationType) return;
    switch (type) {
        case 19: {
            const double frequency = modulation->GetAMModFrequency();
            const double depth = modulation->GetAMModDepth();
            if (!(frequency >= 0 && frequency <= 300)) {
                m_message.str("");
                m_message << "Given AM modulation frequency of " << frequency << " kHz is not supported."
                          << " Use values between 0 and 300 kHz inclusive. " << "CRFLinkManager_CMU::TE_Set_DL_Mod_Type";
                ThrowMessage();
            }
            if (!(depth >= 0 && depth <= 100)) {
                m_message.str("");
                m_message << "Given AM modulation depth of " << depth << " % is not supported."
                          << " Use values between 0 adn 100 % inclusive. " << "CRFLinkManager_CMU::TE_Set_DL_Mod_Type";
                ThrowMessage();
            }
            m_session->Query("1;SOUR:RFG:LSM:STAT ON;*OPC?");
            m_session->QueryFormatted("1;SOUR:RFG:MOD:IND %;*OPC?", depth);
            m_session->QueryFormatted("1;SOUR:RFG:MOD:FREQ % KHZ;*OPC?", frequency);
            m_session->Query("1;SOUR:RFG:MOD AM;*OPC?");
            break;
        }
        case 21:
            if (m_generatorMode == 1) {
                m_session->Query("1;SOUR:RFG:LSM:STAT ON;*OPC?");
                m_session->Query("1;SOUR:RFG:MOD OFF;*OPC?");
            } else {
                m_session->Query("1;SOURce:RFGenerator:OUTPut CW;*OPC?");
            }
            break;
        case 22:
            m_session->Write("1;SOURce:RFGenerator:MODulation:MODe AUTomatic");
            m_session->Write("1;SOURce:RFGenerator:LEVel:FFCH -15.6;FPCH -12.0;FSYNc -16.0;FPICh -7.0;OCNS:ENABle ON");
            break;
        case 23:
            m_session->Query("1;SOURce:RFGenerator:OUTPut WCDMa;*OPC?");
            if (D::Contains(m_session->Query("0;*OPT?"), "K64")) m_session->Write("1;SOURce:HSDPa:SIGNal:ENABle OFF");
            break;
        case 24:
            m_session->Query("1;CONF:RFG:MOD:BIT:SEL PRBS;*OPC?");
            m_session->Query("1;CONF:RFG:MOD:TRAN CONT;*OPC?");
            break;
        case 43: CRFLinkManager_CMU::TE_Config_ICI_Cal(); break;
        default:
            m_message.str("");
            m_message << "Modulation type \"" << ModCfgTypeToName(type) << "\" not supported. "
                      << "CRFLinkManager_CMU::TE_Set_DL_Mod_Type";
            ThrowMessage();
    }
    m_linkInfo.modulationType = static_cast<int32_t>(type);
}

double CRFLinkManager_CMU::RoundedLoss(int32_t path, double mhz) {
    return RoundToDecimalPlaces(link_losses::PathLoss(m_calibrationManager, path, mhz), 1);
}

void CRFLinkManager_CMU::TE_Set_DL_Level(double& level) {
    ManagerProfile profile("CRFLinkManager_CMU::TE_Set_DL_Level", detail_CRFLinkManager_CMU::kRfLinkMgr);
    Is_Equip_Present();
    if (level == m_linkInfo.dlLevel) return;
    const double loss = RoundedLoss(cleancal_services::GetCalPathManager()->GetOutputCalPath(m_session), m_lossFrequency);
    std::string explanation;
    if (!CCMUCommonManager::GetInstance(m_session)->IsValidDLLevel(level, explanation, false, loss)) {
        m_message.str("");
        m_message << "CMU ERROR at " << m_lossFrequency << " MHz downlink frequency. " << explanation << " "
                  << "CRFLinkManager_CMU::TE_Set_DL_Level";
        ThrowMessage();
    }
    switch (m_linkInfo.modulationType) {
        case 19:
        case 21:
            m_session->QueryFormatted(m_generatorMode == 1 ? "1;SOUR:RFG:LEV %;*OPC?" : "1;SOUR:RFG:OPOW %;*OPC?",
                                      level);
            break;
        case 22: m_session->SendFormatted("1;SOUR:RFG:POW:CDMA %", level); break;
        case 23: m_session->QueryFormatted("1;SOUR:RFG:OPOW %;*OPC?", level); break;
        case 24: m_session->QueryFormatted("1;SOUR:RFG:LEV:UTIM %;*OPC?", level); break;
        default:
            m_message.str("");
            m_message << "Modulation type: " << ModCfgTypeToName(static_cast<uint32_t>(m_linkInfo.modulationType))
                      << " not yet supported. " << "CRFLinkManager_CMU::TE_Set_DL_Level";
            ThrowMessage();
    }
    m_linkInfo.dlLevel = level;
}

void CRFLinkManager_CMU::TE_Set_UL_Frequency(double& mhz, bool applyLoss) {
    ManagerProfile profile("CRFLinkManager_CMU::TE_Set_UL_Frequency", detail_CRFLinkManager_CMU::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.ulFrequency) return;
    if (m_generatorMode != 0) {
        m_session->QueryFormatted("1;RFAN:FREQ % MHZ;*OPC?", mhz);
    } else {
        switch (m_technology) {
            case 0:
            case 1:
            case 10:
            case 11: m_session->QueryFormatted("1;RFAN:FREQ % MHZ;*OPC?", mhz); break;
            case 2: m_session->QueryFormatted("1;RFANalyzer:CHANnel % MHZ;*OPC?", mhz); break;
            default:
                m_message.str("");
                m_message << "Technology " << CBandHelper::TechnologyToString(m_technology) << " not yet supported. "
                          << "CRFLinkManager_CMU::TE_Set_UL_Frequency";
                ThrowMessage();
        }
    }
    if (applyLoss) {
        const double loss = RoundedLoss(cleancal_services::GetCalPathManager()->GetInputCalPath(m_session), mhz);
        m_ulLoss = loss;
        AppendLossLine({true, mhz, loss, loss, 0.0, loss});
    }
    m_linkInfo.ulFrequency = mhz;
}

void CRFLinkManager_CMU::TE_Set_DL_Frequency(double& mhz, bool applyLoss) {
    ManagerProfile profile("CRFLinkManager_CMU::TE_Set_DL_Frequency", detail_CRFLinkManager_CMU::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.dlFrequency) return;
    m_session->QueryFormatted("1;SOUR:RFG:FREQ % MHZ;*OPC?", mhz);
    if (applyLoss) {
        const double loss = RoundedLoss(cleancal_services::GetCalPathManager()->GetOutputCalPath(m_session), mhz);
        AppendLossLine({false, mhz, loss, loss, loss, 0.0});
    }
    m_lossFrequency = mhz;
    m_linkInfo.dlFrequency = mhz;
}

void CRFLinkManager_CMU::AppendLossLine(const CMUPathLossEntry& line) {
    std::vector<CMUPathLossEntry> table;
    TE_Get_Current_Losses(table);
    table.push_back(line);
    CCMUCommonManager::GetInstance(m_session)->Set_Path_Loss_Table(table);
}

void CRFLinkManager_CMU::TE_Get_Current_Losses(std::vector<CMUPathLossEntry>& table) {
    ManagerProfile profile("CRFLinkManager_CMU::TE_Get_Current_Losses", detail_CRFLinkManager_CMU::kRfLinkMgr);
    Is_Equip_Present();
    table.clear();
    const auto number = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
    for (const bool receive : {false, true}) {
        const std::string prefix = receive ? "0;CONFigure:USER:CORRection:LOSS:RXTable:LINE"
                                           : "0;CONFigure:USER:CORRection:LOSS:TXTable:LINE";
        for (int n = 1; n <= 50; ++n) {
            const std::vector<std::string> items = SplitString(m_session->QueryTrimmed(prefix + std::to_string(n) + "?"), ',');
            if (items.size() < 4 || items[0].find("OFF") != std::string::npos) break;
            CMUPathLossEntry entry{receive, number(items[0]) / 1e6, number(items[1]), number(items[2]), 0.0, 0.0};
            (receive ? entry.rf4Loss : entry.rf3Loss) = number(items[3]);
            table.push_back(entry);
        }
    }
}
