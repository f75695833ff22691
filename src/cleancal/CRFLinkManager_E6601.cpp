#include "cleancal/CRFLinkManager_E6601.h"

#include <cstdlib>

#include "base/CApplicationException.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/LinkManagerLosses.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/CModConfig.h"
#include "managers/testers/CE6601CommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_CRFLinkManager_E6601 {
constexpr uint32_t kRfLinkMgr = 4096;

// The command of a technology's calibration application: CCAL, WCAL, GCAL.
const char* CalibrationSuffix(int32_t technology) {
    switch (technology) {
        case 0: return "CCALibration";
        case 1: return "WCALibration";
        case 2: return "GCALibration";
        default: return nullptr;
    }
}
}  // namespace detail_CRFLinkManager_E6601
}  // namespace

IRFLinkManager* CRFLinkManager_E6601::GetInstance() {
    static CRFLinkManager_E6601 instance;
    return &instance;
}

void CRFLinkManager_E6601::ThrowTechnology(const char* operation) {
    m_message.str("");
    m_message << "TECHNOLOGY \"" << CBandHelper::TechnologyToString(m_technology) << "\" not yet supported. "
              << "CRFLinkManager_E6601::" << operation;
    ThrowMessage();
}

void CRFLinkManager_E6601::TE_Set_Technology(int32_t& technology, std::string& appName, std::string& appVersion) {
    ManagerProfile profile("CRFLinkManager_E6601::TE_Set_Technology", detail_CRFLinkManager_E6601::kRfLinkMgr);
    Is_Equip_Present();
    appVersion = "UNK";
    const char* name = nullptr;
    int application = 0;
    switch (technology) {
        case 0: name = "CDMA", application = E6601_APP_CDMA_CAL; break;
        case 1: name = "WCDMA", application = E6601_APP_WCDMA_CAL; break;
        case 2: name = "GSM", application = E6601_APP_GSM_CAL; break;
        default:
            m_message.str("");
            m_message << "Technology named \"" << CBandHelper::TechnologyToString(technology) << "\" not yet supported. "
                      << "CRFLinkManager_E6601::TE_Set_Technology";
            ThrowMessage();
    }
    CE6601CommonManager::GetInstance().SwitchApplication(application);
    appName = name;
    const std::vector<std::string> items = SplitString(m_session->QueryTrimmed("*IDN?"), ',');
    if (items.size() > 3) appVersion = items[3];
    m_technology = technology;
}

void CRFLinkManager_E6601::TE_Preset() {
    ManagerProfile profile("CRFLinkManager_E6601::TE_Preset", detail_CRFLinkManager_E6601::kRfLinkMgr);
    Is_Equip_Present();
    Reset_Link_Info();
    CE6601CommonManager& common = CE6601CommonManager::GetInstance();
    m_session->Query("*RST;*OPC?");
    common.ClearStatus();
    m_session->Write("DISPlay:MODE:TRACking OFF");
    m_session->Write("RFANalyzer:CONTrol:FREQuency:AUTO OFF");
    common.SetRFOutPort(RF_PORT_MAIN);
    m_session->Write("RFGenerator:CONTrol:FREQuency:AUTO OFF");
    switch (m_technology) {
        case 0: m_session->Write("RFANalyzer:SYSTem:TYPE:CCALibration CDMA2000"); break;
        case 1: m_session->Write("RFANalyzer:CONTrol:FREQuency:MANual FREQ"); break;
        case 2:
            m_session->Write("RFANalyzer:CONTrol:POWer:AUTO:GCALibration OFF");
            m_session->Write("RFANalyzer:BURSt 1");
            break;
        default: ThrowTechnology("TE_Preset");
    }
}

void CRFLinkManager_E6601::TE_Set_DL_State(bool& on) {
    ManagerProfile profile("CRFLinkManager_E6601::TE_Set_DL_State", detail_CRFLinkManager_E6601::kRfLinkMgr);
    Is_Equip_Present();
    if ((on ? 1 : 0) == m_linkInfo.dlState) return;
    CE6601CommonManager::GetInstance().SetGeneratorOutputState(on);
    m_linkInfo.dlState = on ? 1 : 0;
}

void CRFLinkManager_E6601::TE_Set_DL_Out_Port(int32_t& port) {
    ManagerProfile profile("CRFLinkManager_E6601::TE_Set_DL_Out_Port", detail_CRFLinkManager_E6601::kRfLinkMgr);
    Is_Equip_Present();
    if (port == m_linkInfo.outputPort) return;
    CE6601CommonManager::GetInstance().SetRFOutPort(static_cast<RF_PORT_ENUM>(port));
    m_linkInfo.outputPort = port;
}

void CRFLinkManager_E6601::TE_Clear_Path_Losses() { CE6601CommonManager::GetInstance().Clear_Path_Loss_Table(); }

void CRFLinkManager_E6601::TE_Config_ICI_Cal() {
    throw CApplicationException("GENERAL_EXCEPTION", "This algorithm is not yet supported on the E6601", "", -1, "");
}

void CRFLinkManager_E6601::TE_Set_DL_Mod_Type(CModConfig* modulation) {
    ManagerProfile profile("CRFLinkManager_E6601::TE_Set_DL_Mod_Type", detail_CRFLinkManager_E6601::kRfLinkMgr);
    Is_Equip_Present();
    if (!modulation) {
        m_message.str("");
        m_message << "Mod Cfg Parameter is NULL. CRFLinkManager_E6601::TE_Set_DL_Mod_Type";
        ThrowMessage();
    }
    const uint32_t type = modulation->GetType();
    if (static_cast<int32_t>(type) == m_linkInfo.modulationType) return;
    switch (type) {
        case 19: {
            const double frequency = modulation->GetAMModFrequency();
            const double depth = modulation->GetAMModDepth();
            if (!(frequency >= 0.1 && frequency <= 100)) {
                m_message.str("");
                m_message << "Given AM modulation frequency of " << frequency << " kHz is out of range."
                          << " Use values between 0.1 and 100 kHz inclusive. "
                          << "CRFLinkManager_E6601::TE_Set_DL_Mod_Type";
                ThrowMessage();
            }
            if (!(depth >= 0 && depth <= 99.9)) {
                m_message.str("");
                m_message << "Given AM modulation depth of " << depth << " % is out of range."
                          << " Use values between 0 and 99.9 % inclusive. " << "CRFLinkManager_E6601::TE_Set_DL_Mod_Type";
                ThrowMessage();
            }
            m_session->SendFormatted("RFGenerator:MODulation:FREQuency %KHZ", frequency);
            m_session->SendFormatted("RFGenerator:MODulation:AM:DEPTh %", depth);
            m_session->Query("RFGenerator:MODulation AM;*OPC?");
            break;
        }
        case 21: m_session->Query("RFGenerator:MODulation CW;*OPC?"); break;
        case 22:
        case 23:
        case 24: {
            static const char* const waveforms[] = {"CDMA2k_5Channel", "WCDMA_RMC_12_2", "GSM_Bch7Normals"};
            const int32_t required = static_cast<int32_t>(type) - 22;  // 0 CDMA, 1 WCDMA, 2 GSM
            const std::string waveform = waveforms[required];
            if (m_technology != required) {
                m_message.str("");
                m_message << "Modulation named " << ModCfgTypeToName(type)
                          << " not supported in the currently active Technology named "
                          << CBandHelper::TechnologyToString(m_technology) << ". "
                          << "CRFLinkManager_E6601::TE_Set_DL_Mod_Type";
                ThrowMessage();
            }
            CE6601CommonManager& common = CE6601CommonManager::GetInstance();
            m_session->Query("RFGenerator:MODulation ARB;*OPC?");
            // The error queue then holds only what the load produces.
            common.ClearStatus();
            m_session->Write("RFGenerator:AWAVeform:LOAD '" + waveform + "'");
            m_session->Write("RFGenerator:AWAVeform:SELection '" + waveform + "'");
            int code = 0;
            std::string text;
            common.GetSystemError(code, text);
            if (code != 0) {
                m_message.str("");
                m_message << "Error while loading ARB file '" << waveform << "'." << " Code " << code
                          << ", message: " << text << ". " << "CRFLinkManager_E6601::TE_Set_DL_Mod_Type";
                ThrowMessage();
            }
            m_session->Query("RFGenerator:AWAVeform:RUN START;*OPC?");
            break;
        }
        default:
            m_message.str("");
            m_message << "Modulation type \"" << ModCfgTypeToName(type) << "\" not supported. "
                      << "CRFLinkManager_E6601::TE_Set_DL_Mod_Type";
            ThrowMessage();
    }
    m_linkInfo.modulationType = static_cast<int32_t>(type);
}

void CRFLinkManager_E6601::TE_Set_DL_Level(double& level) {
    ManagerProfile profile("CRFLinkManager_E6601::TE_Set_DL_Level", detail_CRFLinkManager_E6601::kRfLinkMgr);
    Is_Equip_Present();
    if (level == m_linkInfo.dlLevel) return;
    const int32_t path = cleancal_services::GetCalPathManager()->GetOutputCalPath(m_session);
    const double loss = link_losses::PathLoss(m_calibrationManager, path, m_lossFrequency);
    std::string explanation;
    if (!CE6601CommonManager::GetInstance().IsValidDLLevel(level, -loss, explanation)) {
        m_message.str("");
        m_message << "E6601 ERROR at " << m_lossFrequency << " MHz downlink frequency. " << explanation << ". "
                  << "CRFLinkManager_E6601::TE_Set_DL_Level";
        ThrowMessage();
    }
    m_session->QueryFormatted("RFGenerator:POWer:AMPlitude %DBM;*OPC?", level);
    m_linkInfo.dlLevel = level;
}

void CRFLinkManager_E6601::AppendCorrection(double mhz, double gain) {
    std::vector<CorrectionGainEntry> table;
    TE_Get_Current_Losses(table);
    table.emplace_back(mhz, gain);
    CE6601CommonManager::GetInstance().Set_Path_Loss_Table(table);
}

void CRFLinkManager_E6601::TE_Set_UL_Frequency(double& mhz, bool applyLoss) {
    ManagerProfile profile("CRFLinkManager_E6601::TE_Set_UL_Frequency", detail_CRFLinkManager_E6601::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.ulFrequency) return;
    const char* suffix = detail_CRFLinkManager_E6601::CalibrationSuffix(m_technology);
    if (!suffix) ThrowTechnology("TE_Set_UL_Frequency");
    m_session->QueryFormatted(std::string("RFANalyzer:MANual:FREQuency:") + suffix + " %MHz;*OPC?", mhz);
    if (applyLoss) {
        const int32_t path = cleancal_services::GetCalPathManager()->GetInputCalPath(m_session);
        const double gain = -link_losses::PathLoss(m_calibrationManager, path, mhz);
        m_ulLoss = gain;
        AppendCorrection(mhz, gain);
    }
    m_linkInfo.ulFrequency = mhz;
}

void CRFLinkManager_E6601::TE_Set_DL_Frequency(double& mhz, bool applyLoss) {
    ManagerProfile profile("CRFLinkManager_E6601::TE_Set_DL_Frequency", detail_CRFLinkManager_E6601::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.dlFrequency) return;
    const char* suffix = detail_CRFLinkManager_E6601::CalibrationSuffix(m_technology);
    if (!suffix) ThrowTechnology("TE_Set_DL_Frequency");
    m_session->QueryFormatted(std::string("RFGenerator:FREQuency:") + suffix + " %MHz;*OPC?", mhz);
    if (applyLoss) {
        const int32_t path = cleancal_services::GetCalPathManager()->GetOutputCalPath(m_session);
        AppendCorrection(mhz, -link_losses::PathLoss(m_calibrationManager, path, mhz));
    }
    m_lossFrequency = mhz;
    m_linkInfo.dlFrequency = mhz;
}

void CRFLinkManager_E6601::TE_Get_Current_Losses(std::vector<CorrectionGainEntry>& table) {
    table = link_losses::ReadCorrectionGains(m_session, "SYSTem:CORRection:FREQuency?", "SYSTem:CORRection:GAIN?",
                                             "CRFLinkManager_E6601::TE_Get_Current_Losses");
}
