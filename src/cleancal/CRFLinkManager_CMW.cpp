#include "cleancal/CRFLinkManager_CMW.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/LinkManagerLosses.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/CModConfig.h"
#include "equipment/CMultiplexManager.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/CCMWCommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "platform/Clock.h"
#include "platform/WinFormat.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_CRFLinkManager_CMW {
constexpr uint32_t kRfLinkMgr = 4096;
const char* const kWaveformFolder = "D:\\Rohde-Schwarz\\CMW\\Data\\waveform\\library1";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace detail_CRFLinkManager_CMW
}  // namespace

IRFLinkManager* CRFLinkManager_CMW::GetInstance() {
    static CRFLinkManager_CMW instance;
    return &instance;
}

void CRFLinkManager_CMW::TE_Set_Technology(int32_t& technology, std::string& appName, std::string& appVersion) {
    ManagerProfile profile("CRFLinkManager_CMW::TE_Set_Technology", detail_CRFLinkManager_CMW::kRfLinkMgr);
    Is_Equip_Present();
    const std::vector<std::string> items = SplitString(m_session->QueryTrimmed("*IDN?"), ',');
    appName = "BASE";
    appVersion = items.size() >= 4 ? items[3] : "N/A";
    m_technology = technology;
    CCMWCommonManager::GetInstance(m_session)->SwitchApplication(m_technology);
}

void CRFLinkManager_CMW::TE_Set_Band(int32_t& band, int32_t algorithmType, bool skipPresenceCheck) {
    ManagerProfile profile("CRFLinkManager_CMW::TE_Set_Band", detail_CRFLinkManager_CMW::kRfLinkMgr);
    if (!skipPresenceCheck) {
        Is_Equip_Present();
        RefPtr<CCMWCommonManager> cmw = CCMWCommonManager::GetInstance(m_session);
        if (algorithmType == 14 || (algorithmType == 26 && m_technology == 10)) {
            cmw->SetUseGPRF(false);
            bool km200 = false;
            bool km500 = false;
            for (const std::string& raw :
                 SplitString(m_session->QueryTrimmed("SYSTem:BASE:OPTion:LIST? SWOPtion, VALid"), ',')) {
                const std::string item = StripControlChars(raw);
                if (item == "0") continue;
                if (CountOccurrences(item, "KM200") > 0) km200 = true;
                if (CountOccurrences(item, "KM500") > 0) km500 = true;
            }
            if (algorithmType == 14 && !km200) {
                m_message.str("");
                m_message << "Option type KM200 for GSM Measurement not present. Cannot do GSM Delay Cal. "
                          << "CRFLinkManager_CMW::TE_Set_Band";
                ThrowMessage();
            }
            if (algorithmType == 26 && !km500) {
                m_message.str("");
                m_message << "Option type KM500 for LTE Measurement not present. Cannot do LTE APT characterization. "
                          << "CRFLinkManager_CMW::TE_Set_Band";
                ThrowMessage();
            }
        } else {
            cmw->SetUseGPRF(true);
        }
    }
    m_band = band;
}

void CRFLinkManager_CMW::TE_Preset() {
    ManagerProfile profile("CRFLinkManager_CMW::TE_Preset", detail_CRFLinkManager_CMW::kRfLinkMgr);
    Is_Equip_Present();
    Reset_Link_Info();
    {
        RefPtr<CCMWCommonManager> cmw = CCMWCommonManager::GetInstance(m_session);
        cmw->ResetState();
        cmw->PresetBox();
        cmw->ClearStatus();
        cmw->Clear_Path_Loss();
        cmw->Clear_Path_Loss_Table();
    }
    int32_t port = 0;
    CRFLinkManager_CMW::TE_Set_DL_Out_Port(port);
}

void CRFLinkManager_CMW::TE_Set_DL_Out_Port(int32_t& port) {
    ManagerProfile profile("CRFLinkManager_CMW::TE_Set_DL_Out_Port", detail_CRFLinkManager_CMW::kRfLinkMgr);
    Is_Equip_Present();
    // With a multiplexer another phone's test may have moved the routing.
    if (port == m_linkInfo.outputPort && !CMultiplexManager::GetInstance().IsEnabled()) return;
    RF_PORT_ENUM rfPort = static_cast<RF_PORT_ENUM>(port);
    CCMWCommonManager::GetInstance(m_session)->SetRFOutPort(rfPort, 1);
    m_linkInfo.outputPort = port;
}

void CRFLinkManager_CMW::TE_Clear_Path_Losses() {
    ManagerProfile profile("CRFLinkManager_CMW::TE_Clear_Path_Losses", detail_CRFLinkManager_CMW::kRfLinkMgr);
    Is_Equip_Present();
    RefPtr<CCMWCommonManager> cmw = CCMWCommonManager::GetInstance(m_session);
    cmw->Clear_Path_Loss();
    cmw->Clear_Path_Loss_Table();
}

void CRFLinkManager_CMW::TE_Config_ICI_Cal() {
    ManagerProfile profile("CRFLinkManager_CMW::TE_Config_ICI_Cal", detail_CRFLinkManager_CMW::kRfLinkMgr);
    Is_Equip_Present();
    m_session->Query("SOURce:GPRF:GENerator:BBMode ARB;*OPC?");
    m_session->Query(std::string("SOURce:GPRF:GENerator:ARB:FILE '") + detail_CRFLinkManager_CMW::kWaveformFolder +
                     "\\WCDMA_CPICH_only_04.wv';*OPC?");
}

void CRFLinkManager_CMW::TE_Set_DL_Level(double& level) {
    ManagerProfile profile("CRFLinkManager_CMW::TE_Set_DL_Level", detail_CRFLinkManager_CMW::kRfLinkMgr);
    Is_Equip_Present();
    if (level == m_linkInfo.dlLevel) return;
    const std::string keyword = CCMWCommonManager::GetInstance(m_session)->GetTechString();
    m_session->Query("SOURce:" + keyword + ":GEN:RFSettings:LEVel " + platform::WinFormat("%g", level) + "; *OPC?");
    m_linkInfo.dlLevel = level;
}

std::string CRFLinkManager_CMW::GeneratorMessage() {
    std::ostringstream m;
    m << "The GPRF generator cannot be turned on because the required ARB file is not present at "
      << "D:\\Rohde-Schwarz\\CMW\\Data\\waveform\\library1. Please run the latest KV110 waveform library installers "
      << "to ensure all required ARB files are installed to the correct location on the CMW.\n\n"
      << "NOTE: The CMW does not need to have the KV110 option installed in order to run the  "
      << "KV110 waveform library installers. However, for the GPRF generator to be turned on, "
      << "the CMW must be equipped with the following options:\n\n";
    const char* const rows[][3] = {{"Technology", "Waveform", "Required Option \n"},
                                   {nullptr, nullptr, nullptr},
                                   {"GSM", "gmskdigmod.wv", "KV110 or KW200 \n"},
                                   {"WCDMA", "WCDMA_DL.wv", "KV110 or KW400 \n"},
                                   {"CDMA", "CDMA_DL.wv", "KV110 or KW800 \n"},
                                   {"LTE", "CW  (no ARB)", "None           \n"}};
    for (const auto& row : rows) {
        if (!row[0]) {
            m << std::string(68, '-') << "\n";
            continue;
        }
        m << std::left << std::setw(13) << row[0] << std::setw(16) << row[1] << std::setw(15) << row[2];
    }
    return m.str();
}

void CRFLinkManager_CMW::TE_Set_DL_State(bool& on) {
    ManagerProfile profile("CRFLinkManager_CMW::TE_Set_DL_State", detail_CRFLinkManager_CMW::kRfLinkMgr);
    Is_Equip_Present();
    const int32_t state = on ? 1 : 0;
    if (state == m_linkInfo.dlState) return;
    const std::string keyword = CCMWCommonManager::GetInstance(m_session)->GetTechString();
    if (!on) {
        m_session->Query("SOURce:" + keyword + ":GEN:STATe OFF;*OPC?");
    } else {
        for (int retries = 3;; --retries) {
            m_session->Query("SOURce:" + keyword + ":GEN:STATe ON;*OPC?");
            if (m_session->Query("SOURce:" + keyword + ":GEN:STATe?").find("ON") != std::string::npos) break;
            if (retries <= 0) throw CApplicationException("GENERAL_EXCEPTION", GeneratorMessage(), "", -1, "");
            platform::SleepMs(50);
        }
    }
    m_linkInfo.dlState = state;
}

void CRFLinkManager_CMW::SelectWaveform(const std::string& file, const std::string& option) {
    const std::string path = std::string(detail_CRFLinkManager_CMW::kWaveformFolder) + "\\" + file;
    m_session->Query("SOURce:GPRF:GENerator:BBMode ARB;*OPC?");
    m_session->Query("SOURce:GPRF:GENerator:ARB:FILE '" + path + "';*OPC?;");
    const std::string selected = m_session->Query("SOURce:GPRF:GEN:ARB:FILE?");
    if (detail_CRFLinkManager_CMW::Lower(selected).find(detail_CRFLinkManager_CMW::Lower(path)) == std::string::npos)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "Failed to select ARB file: " + path +
                                        "\nPlease ensure that the waveform exists in the folder and the CMW500 has "
                                        "license " +
                                        option + " to play this waveform",
                                    "Components\\Managers\\RFLinkManager_CMW", 297, "");
}

void CRFLinkManager_CMW::TE_Set_DL_Mod_Type(CModConfig* modulation) {
    ManagerProfile profile("CRFLinkManager_CMW::TE_Set_DL_Mod_Type", detail_CRFLinkManager_CMW::kRfLinkMgr);
    if (!modulation) {
        m_message.str("");
        m_message << "Mod Cfg Parameter is NULL. CRFLinkManager_CMW::TE_Set_DL_Mod_Type";
        ThrowMessage();
    }
    Is_Equip_Present();
    const uint32_t type = modulation->GetType();
    if (static_cast<int32_t>(type) == m_linkInfo.modulationType) return;
    switch (type) {
        case 19: {
            const double frequency = modulation->GetAMModFrequency();
            if (frequency != 20.0) {
                m_message.str("");
                m_message << "Given AM modulation frequency of " << frequency << " kHz is not supported."
                          << " Use 20 kHz only. " << "CRFLinkManager_CMW::TE_Set_DL_Mod_Type";
                ThrowMessage();
            }
            m_session->Query("SOURce:GPRF:GEN:BBMode DTON;*OPC?");
            m_session->QueryFormatted("SOURce:GPRF:GEN:DTON:OFRequency1 %; *OPC?", -(frequency * 0.5 * 1000));
            m_session->QueryFormatted("SOURce:GPRF:GEN:DTON:OFRequency2 %; *OPC?", frequency * 0.5 * 1000);
            m_session->Query("SOURce:GPRF:GEN:DTON:RATio 0;*OPC?");
            break;
        }
        case 21: m_session->Query("SOURce:GPRF:GEN:BBMode CW;*OPC?"); break;
        case 22: SelectWaveform("CDMA_DL.wv", "KV110 or KW800"); break;
        case 23: SelectWaveform("WCDMA_DL.wv", "KV110 or KW400"); break;
        case 24: SelectWaveform("gmskdigmod.wv", "KV110 or KW200"); break;
        case 42: SelectWaveform("TD_SCDMA_cont_mod_5ms.wv", "KV110 or KW400"); break;
        case 43: SelectWaveform("WCDMA_CPICH_only_04.wv", "KV110 or KW400"); break;
        default: {
            const std::string name = ModCfgTypeToName(type);
            m_message.str("");
            m_message << "Modulation type \"" << name << "\" not supported. "
                      << "CRFLinkManager_CMW::TE_Set_DL_Mod_Type";
            ThrowMessage();
        }
    }
    m_linkInfo.modulationType = static_cast<int32_t>(type);
}

int CRFLinkManager_CMW::UpperLimitMhz() {
    return CCMWCommonManager::GetInstance(m_session)->HasExtendedFreqRange() ? 6000 : 3300;
}

void CRFLinkManager_CMW::CheckFrequency(double mhz, const char* direction, const char* operation) {
    const int limit = UpperLimitMhz();
    if (mhz >= 0.4 && mhz <= limit) return;
    m_message.str("");
    m_message << "Unsupported " << direction << " frequency of " << mhz << " MHz." << " Use values of 0.4 and "
              << limit << " MHz inclusive. Check input channel list. " << "CRFLinkManager_CMW::" << operation;
    ThrowMessage();
}

void CRFLinkManager_CMW::TE_Set_UL_Frequency(double& mhz, bool applyLoss) {
    ManagerProfile profile("CRFLinkManager_CMW::TE_Set_UL_Frequency", detail_CRFLinkManager_CMW::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.ulFrequency) return;
    CheckFrequency(mhz, "uplink", "TE_Set_UL_Frequency");
    RefPtr<CCMWCommonManager> cmw = CCMWCommonManager::GetInstance(m_session);
    m_session->Query("CONFigure:" + cmw->GetTechString() + ":MEASurement:RFSettings:FREQuency " +
                     platform::WinFormat("%.8g", mhz * 1e6) + ";*OPC?");
    if (applyLoss) {
        const int32_t path = cleancal_services::GetCalPathManager()->GetInputCalPath(m_session);
        double loss = RoundToDecimalPlaces(link_losses::PathLoss(m_calibrationManager, path, mhz), 1);
        m_ulLoss = loss;
        cmw->Set_Path_Loss(loss, 1);
    }
    m_linkInfo.ulFrequency = mhz;
}

void CRFLinkManager_CMW::TE_Set_DL_Frequency(double& mhz, bool applyLoss) {
    ManagerProfile profile("CRFLinkManager_CMW::TE_Set_DL_Frequency", detail_CRFLinkManager_CMW::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.dlFrequency) return;
    CheckFrequency(mhz, "downlink", "TE_Set_DL_Frequency");
    RefPtr<CCMWCommonManager> cmw = CCMWCommonManager::GetInstance(m_session);
    m_session->Query("SOURce:" + cmw->GetTechString() + ":GENerator:RFSettings:FREQuency " +
                     platform::WinFormat("%g", mhz * 1e6) + ";*OPC?");
    if (applyLoss) {
        ICalPathProvider* paths = cleancal_services::GetCalPathManager();
        const int32_t mainPath = paths->GetOutputCalPath(m_session);
        double loss = RoundToDecimalPlaces(link_losses::PathLoss(m_calibrationManager, mainPath, mhz), 1);
        if (m_linkInfo.outputPort == 1) {
            try {
                const int32_t auxPath = paths->GetAuxOutputCalPath(m_session);
                loss = RoundToDecimalPlaces(link_losses::PathLoss(m_calibrationManager, auxPath, mhz), 1);
            } catch (const CApplicationException&) {
                CUIManagerV1_0* ui = GetUIManager();
                ui->WriteError("Aux Path losses not available. ", true);
                ui->WriteError("Main output losses will be used for both Main/Aux ports. ", true);
                ui->WriteError("This is not a valid assumption if the Main->UUT and Aux->UUT paths don't have equal "
                               "actual losses. ",
                               true);
            }
        }
        cmw->Set_Path_Loss(loss, 2);
    }
    m_lossFrequency = mhz;
    m_linkInfo.dlFrequency = mhz;
}
