#include "cleancal/CRFLinkManager_8960.h"

#include <cstdlib>
#include <memory>

#include "base/CApplicationException.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/LinkManagerLosses.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/CModConfig.h"
#include "logging/LogUtilities.h"
#include "managers/testers/C8960CommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/Clock.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_CRFLinkManager_8960 {
constexpr uint32_t kRfLinkMgr = 4096;

// The application format and operating mode of a modulated downlink.
struct Personality {
    const char* format;
    const char* mode;
};

const Personality* PersonalityOf(uint32_t type) {
    static const Personality cdma{"'IS-2000/IS-95/AMPS'", "D2KTEST"};
    static const Personality wcdma{"'WCDMA'", "FDDTEST"};
    static const Personality gsm{"'GSM/GPRS'", "GBTT"};
    switch (type) {
        case 22: return &cdma;
        case 23: return &wcdma;
        case 24: return &gsm;
        default: return nullptr;
    }
}

std::unique_ptr<CRFLinkManager_8960>& Instance() {
    static std::unique_ptr<CRFLinkManager_8960> instance;
    return instance;
}
}  // namespace detail_CRFLinkManager_8960
}  // namespace

IRFLinkManager* CRFLinkManager_8960::GetInstance() {
    std::unique_ptr<CRFLinkManager_8960>& instance = detail_CRFLinkManager_8960::Instance();
    if (!instance) instance = std::make_unique<CRFLinkManager_8960>();
    return instance.get();
}

void CRFLinkManager_8960::ReleaseInstance() { detail_CRFLinkManager_8960::Instance().reset(); }

void CRFLinkManager_8960::TE_Set_Technology(int32_t& technology, std::string& appName, std::string& appVersion) {
    ManagerProfile profile("CRFLinkManager_8960::TE_Set_Technology", detail_CRFLinkManager_8960::kRfLinkMgr);
    Is_Equip_Present();
    C8960CommonManager::GetInstance(m_session)->SwitchApplication(m_personality, appName, appVersion);
    m_technology = technology;
}

void CRFLinkManager_8960::TE_Preset() {
    ManagerProfile profile("CRFLinkManager_8960::TE_Preset", detail_CRFLinkManager_8960::kRfLinkMgr);
    Is_Equip_Present();
    Reset_Link_Info();
    RefPtr<C8960CommonManager> common = C8960CommonManager::GetInstance(m_session);
    m_session->Query("*RST;*OPC?");
    common->ClearStatus();
    m_session->Write(m_displayFlag ? "DISPLAY:MODE TRAC" : "DISPLAY:MODE FAST");
    const char* mode = nullptr;
    switch (m_personality) {
        case 0: mode = "D2KTEST"; break;
        case 1:
        case 10: mode = "FDDTEST"; break;
        case 2: mode = "GBTT"; break;
        case 11: mode = "TDT"; break;
        default:
            m_message.str("");
            m_message << "Technology \"" << CBandHelper::TechnologyToString(m_personality) << "\" not yet supported. "
                      << "CRFLinkManager_8960::TE_Preset";
            ThrowMessage();
    }
    m_session->SendFormatted("CALL:CELL:OPERATING:MODE %", mode);
    if (m_personality == 1) m_session->Write("CALL:SERVice:RBTest:RAB RMC12");
    m_session->Write("CALL:CONTROL:DOWNLINK:FREQUENCY:AUTO OFF");
    m_session->Write("RFANalyzer:CONTrol:MEASurement:FREQuency:AUTO OFF");
    if (m_personality == 0 || m_personality == 1 || m_personality == 11) m_session->Write("CALL:AWGN:POW:STAT:SEL OFF");
    common->SetRFOutPort(RF_PORT_MAIN);
    common->ClearStatus();
}

void CRFLinkManager_8960::TE_Set_DL_Mod_Type(CModConfig* modulation) {
    namespace D = detail_CRFLinkManager_8960;
    ManagerProfile profile("CRFLinkManager_8960::TE_Set_DL_Mod_Type", D::kRfLinkMgr);
    Is_Equip_Present();
    if (!modulation) {
        m_message.str("");
        m_message << "Mod Cfg Parameter is NULL. " << "CRFLinkManager_8960::TE_Set_DL_Mod_Type";
        ThrowMessage();
    }
    const uint32_t type = modulation->GetType();
    if (static_cast<int32_t>(type) == m_linkInfo.modulationType) return;
    if (type == 19) {
        // Checked before anything is sent or the state forgotten.
        if (modulation->GetAMModFrequency() != 20.0) {
            m_message.str("");
            m_message << "Given AM modulation frequency of " << modulation->GetAMModFrequency()
                      << " kHz is not supported." << " Use 20 kHz only. " << "CRFLinkManager_8960::TE_Set_DL_Mod_Type";
            ThrowMessage();
        }
        if (modulation->GetAMModDepth() != 56.0) {
            m_message.str("");
            m_message << "Given AM modulation depth of " << modulation->GetAMModDepth() << " % is not supported."
                      << " Use 56 % only. " << "CRFLinkManager_8960::TE_Set_DL_Mod_Type";
            ThrowMessage();
        }
    }
    const D::Personality* personality = D::PersonalityOf(type);
    if (type != 19 && type != 21 && type != 43 && !personality) {
        m_message.str("");
        m_message << "Modulation type \"" << ModCfgTypeToName(type) << "\" not supported. "
                  << "CRFLinkManager_8960::TE_Set_DL_Mod_Type";
        ThrowMessage();
    }
    m_linkInfo.dlState = 2;
    if (type == 19) {
        if (m_session->QueryTrimmed("SYSTem:APPLication:FORMat?") == "\"GSM/GPRS\"")
            m_session->Write("SYSTem:APPLication:FORMat 'WCDMA'");
        m_session->Query("CALL:OPER:MODE CW;*OPC?");
        m_session->Query("CALL:WAV:TYPE:CW AM;*OPC?");
    } else if (type == 21) {
        m_session->Query("CALL:OPER:MODE CW;*OPC?");
        m_session->Query("CALL:WAV:TYPE:CW CW;*OPC?");
    } else if (type == 43) {
        CRFLinkManager_8960::TE_Config_ICI_Cal();
    } else {
        const std::string format = personality->format;
        const std::string bare = format.substr(1, format.size() - 2);
        if (m_session->QueryTrimmed("SYSTEM:APPLICATION:FORMAT:NAME?").find(bare) == std::string::npos)
            m_session->QueryFormatted("SYSTEM:APPLICATION:FORMAT:NAME %;*OPC?", format);
        const std::string mode = m_session->QueryTrimmed("CALL:CELL:OPERATING:MODE?");
        if (std::string(personality->mode).find(mode) == std::string::npos)
            m_session->QueryFormatted("CALL:CELL:OPERATING:MODE %;*OPC?", personality->mode);
    }
    m_session->Write("CALL:CONTROL:DOWNLINK:FREQUENCY:AUTO OFF");
    m_linkInfo.modulationType = static_cast<int32_t>(type);
}

void CRFLinkManager_8960::TE_Set_DL_Level(double& level) {
    ManagerProfile profile("CRFLinkManager_8960::TE_Set_DL_Level", detail_CRFLinkManager_8960::kRfLinkMgr);
    Is_Equip_Present();
    if (level == m_linkInfo.dlLevel) return;
    const int32_t path = cleancal_services::GetCalPathManager()->GetOutputCalPath(m_session);
    const double offset = -link_losses::PathLoss(m_calibrationManager, path, m_lossFrequency);
    std::string explanation;
    if (!C8960CommonManager::GetInstance(m_session)->IsValidDLLevel(level, offset, explanation)) {
        m_message.str("");
        m_message << "8960 ERROR at " << m_lossFrequency << " MHz downlink frequency. " << explanation << ". "
                  << "CRFLinkManager_8960::TE_Set_DL_Level";
        ThrowMessage();
    }
    m_session->QueryFormatted("CALL:CELL:POWER:AMPLITUDE %DBM;*OPC?", level);
    platform::SleepMs(150);
    m_linkInfo.dlLevel = level;
}

void CRFLinkManager_8960::TE_Set_DL_State(bool& on) {
    ManagerProfile profile("CRFLinkManager_8960::TE_Set_DL_State", detail_CRFLinkManager_8960::kRfLinkMgr);
    Is_Equip_Present();
    if ((on ? 1 : 0) == m_linkInfo.dlState) return;
    C8960CommonManager::GetInstance(m_session)->SetGeneratorOutputState(on);
    if (on && m_linkInfo.modulationType == 21) {
        // A CW cell needs a moment before its power is there.
        ManagerProfile settle("CRFLinkManager_8960::TE_Set_DL_State", detail_CRFLinkManager_8960::kRfLinkMgr);
        platform::SleepMs(100);
    }
    m_linkInfo.dlState = on ? 1 : 0;
}

void CRFLinkManager_8960::TE_Set_DL_Out_Port(int32_t& port) {
    ManagerProfile profile("CRFLinkManager_8960::TE_Set_DL_Out_Port", detail_CRFLinkManager_8960::kRfLinkMgr);
    Is_Equip_Present();
    if (port == m_linkInfo.outputPort) return;
    C8960CommonManager::GetInstance(m_session)->SetRFOutPort(static_cast<RF_PORT_ENUM>(port));
    m_linkInfo.outputPort = port;
}

void CRFLinkManager_8960::TE_Config_ICI_Cal() {
    ManagerProfile profile("CRFLinkManager_8960::TE_Config_ICI_Cal", detail_CRFLinkManager_8960::kRfLinkMgr);
    Is_Equip_Present();
    m_session->Write("CALL:FDDTest:CCPChannel:PRIMary:STATe OFF");
    m_session->Write("CALL:FDDTest:PICHannel:STATe OFF");
    m_session->Write("CALL:FDDTest:DPCHannel:STATe OFF");
    m_session->Write("CALL:FDDTest:CPIChannel -0.3");
    m_session->Write("CALL:CELL:SCODE 4");
}

void CRFLinkManager_8960::TE_Clear_Path_Losses() {
    ManagerProfile profile("CRFLinkManager_8960::TE_Clear_Path_Losses", detail_CRFLinkManager_8960::kRfLinkMgr);
    Is_Equip_Present();
    C8960CommonManager::GetInstance(m_session)->Clear_Path_Loss_Table();
}

void CRFLinkManager_8960::TE_Pre_Do_Linearizer() {
    ManagerProfile profile("CRFLinkManager_8960::TE_Pre_Do_Linearizer", detail_CRFLinkManager_8960::kRfLinkMgr);
    Is_Equip_Present();
    if (m_personality == 0 && m_linkInfo.modulationType == 21) {
        m_savedModulationType = 21;
        CModConfig is95(22);
        TE_Set_DL_Mod_Type(&is95);
    } else {
        m_savedModulationType = 81;
    }
}

void CRFLinkManager_8960::TE_Post_Do_Linearizer() {
    ManagerProfile profile("CRFLinkManager_8960::TE_Post_Do_Linearizer", detail_CRFLinkManager_8960::kRfLinkMgr);
    Is_Equip_Present();
    if (m_savedModulationType == 81) return;
    CModConfig saved(static_cast<uint32_t>(m_savedModulationType));
    TE_Set_DL_Mod_Type(&saved);
    m_savedModulationType = 81;
}

void CRFLinkManager_8960::CheckPersonality(const char* operation) {
    switch (m_personality) {
        case 0:
        case 1:
        case 2:
        case 10:
        case 11: return;
        default:
            m_message.str("");
            m_message << "TECHNOLOGY \"" << CBandHelper::TechnologyToString(m_personality) << "\""
                      << " not yet supported. " << "CRFLinkManager_8960::" << operation;
            ThrowMessage();
    }
}

void CRFLinkManager_8960::AppendCorrection(double mhz, double loss) {
    std::vector<CorrectionGainEntry> table;
    TE_Get_Current_Losses(table);
    table.emplace_back(mhz, -loss);
    C8960CommonManager::GetInstance(m_session)->Set_Path_Loss_Table(table);
}

void CRFLinkManager_8960::TE_Set_DL_Frequency(double& mhz, bool applyLoss) {
    ManagerProfile profile("CRFLinkManager_8960::TE_Set_DL_Frequency", detail_CRFLinkManager_8960::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.dlFrequency) return;
    CheckPersonality("TE_Set_DL_Frequency");
    m_session->QueryFormatted("CALL:CELL:RFGENERATOR:FREQUENCY %MHz;*OPC?", mhz);
    if (applyLoss) {
        const int32_t path = cleancal_services::GetCalPathManager()->GetOutputCalPath(m_session);
        AppendCorrection(mhz, RoundToDecimalPlaces(link_losses::PathLoss(m_calibrationManager, path, mhz), 1));
    }
    m_lossFrequency = mhz;
    m_linkInfo.dlFrequency = mhz;
}

void CRFLinkManager_8960::TE_Set_UL_Frequency(double& mhz, bool applyLoss) {
    ManagerProfile profile("CRFLinkManager_8960::TE_Set_UL_Frequency", detail_CRFLinkManager_8960::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.ulFrequency) return;
    m_session->Write("RFANalyzer:CONTrol:MEASurement:FREQuency:AUTO OFF");
    CheckPersonality("TE_Set_UL_Frequency");
    m_session->QueryFormatted("RFANalyzer:MANual:MEASurement:MFREQuency %MHz;*OPC?", mhz);
    if (applyLoss) {
        const int32_t path = cleancal_services::GetCalPathManager()->GetInputCalPath(m_session);
        const double loss = RoundToDecimalPlaces(link_losses::PathLoss(m_calibrationManager, path, mhz), 1);
        m_ulLoss = -loss;
        AppendCorrection(mhz, loss);
    }
    m_linkInfo.ulFrequency = mhz;
}

void CRFLinkManager_8960::TE_Get_Current_Losses(std::vector<CorrectionGainEntry>& table) {
    table = link_losses::ReadCorrectionGains(m_session, "SYSTem:CORRection:SFREQuency?", "SYSTem:CORRection:GAIN?",
                                             "CRFLinkManager_8960::TE_Get_Current_Losses");
}
