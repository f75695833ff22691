#include "cleancal/CRFLinkManager_8820.h"

#include <cstdlib>

#include "base/CApplicationException.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/LinkManagerLosses.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/CModConfig.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/C8820CommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_CRFLinkManager_8820 {
constexpr uint32_t kRfLinkMgr = 4096;
constexpr uint32_t kPersonality = 128;

// The measurements a preset switches off, by personality; a text ending in
// ";*OPC?" goes as a query.
const std::vector<const char*>* PresetTexts(int32_t personality) {
    static const std::vector<const char*> cdma{"EXTLOSSW COMMON", "ARFLVL OFF",   "APP_MEAS OFF",
                                               "MOD_MEAS OFF",    "CODE_MEAS OFF", "OBW_MEAS OFF",
                                               "SPR_MEAS OFF",    "FER_MEAS OFF",  "PWR_MEAS OFF"};
    static const std::vector<const char*> wcdma{"ULEXTLOSSW COMMON", "DLEXTLOSSW COMMON", "AUEXTLOSSW COMMON",
                                                "ADJ_MEAS OFF",      "BER_MEAS OFF",      "BLER_MEAS OFF",
                                                "FREQ_MEAS OFF",     "MOD_MEAS OFF",      "OBW_MEAS OFF",
                                                "PCDE_MEAS OFF",     "SMASK_MEAS OFF",    "PWR_MEAS OFF"};
    static const std::vector<const char*> gsm{"EXTLOSSW COMMON",
                                              "ILVLCTRL MANUAL",
                                              "OSIGPAT CCH;*OPC?",
                                              "TEMP_MEAS OFF;VSTIME_MEAS OFF",
                                              "MOD_MEAS OFF",
                                              "ORFSSW_MEAS OFF",
                                              "ORFSMD_MEAS OFF",
                                              "PWR_MEAS OFF",
                                              "BER_MEAS OFF",
                                              "BITOFS 0.5"};
    static const std::vector<const char*> lte{"EXTLOSSW COMMON", "TPUT_MEAS OFF", "ACLR_MEAS OFF", "PWR_MEAS OFF",
                                              "MOD_MEAS OFF",    "OBW_MEAS OFF",  "SEM_MEAS OFF",  "PT_WDR OFF"};
    static const std::vector<const char*> tdscdma{"EXTLOSSW COMMON", "MEASSTOP", "ALLMEASITEMS_OFF"};
    switch (personality) {
        case 0: return &cdma;
        case 1: return &wcdma;
        case 2: return &gsm;
        case 10: return &lte;
        case 11: return &tdscdma;
        default: return nullptr;
    }
}

bool EndsWithOpc(const std::string& text) {
    static const std::string opc = ";*OPC?";
    return text.size() >= opc.size() && text.compare(text.size() - opc.size(), opc.size(), opc) == 0;
}

void Debug(const std::string& text) { GetUIManager()->WriteDebug(text, true); }
}  // namespace detail_CRFLinkManager_8820
}  // namespace

IRFLinkManager* CRFLinkManager_8820::GetInstance() {
    static CRFLinkManager_8820 instance;
    return &instance;
}

void CRFLinkManager_8820::TE_Set_Technology(int32_t& technology, std::string& appName, std::string& appVersion) {
    ManagerProfile profile("CRFLinkManager_8820::TE_Set_Technology", detail_CRFLinkManager_8820::kRfLinkMgr);
    Is_Equip_Present();
    C8820CommonManager::GetInstance(m_session)->SwitchApplication(m_personality, appName, appVersion);
    m_technology = technology;
}

void CRFLinkManager_8820::TE_Preset() {
    namespace D = detail_CRFLinkManager_8820;
    ManagerProfile profile("CRFLinkManager_8820::TE_Preset", D::kRfLinkMgr);
    Is_Equip_Present();
    Reset_Link_Info();
    RefPtr<C8820CommonManager> common = C8820CommonManager::GetInstance(m_session);
    m_session->Query("*RST;*OPC?");
    common->ClearStatus();
    m_session->Write(m_displayFlag ? "SCREEN ON" : "SCREEN OFF");
    m_session->Write("MEASMODE FAST");
    m_session->Query("CALLPROC OFF;*OPC?");
    const std::vector<const char*>* texts = D::PresetTexts(m_personality);
    if (!texts) {
        m_message.str("");
        m_message << "Technology \"" << CBandHelper::TechnologyToString(m_personality) << "\" not yet supported. "
                  << "CRFLinkManager_8820::TE_Preset";
        ThrowMessage();
    }
    for (const char* text : *texts) {
        if (D::EndsWithOpc(text))
            m_session->Query(text);
        else
            m_session->Write(text);
    }
    common->SetRFOutPort(RF_PORT_MAIN);
    common->ClearStatus();
}

void CRFLinkManager_8820::TE_Set_DL_Mod_Type(CModConfig* modulation) {
    ManagerProfile profile("CRFLinkManager_8820::TE_Set_DL_Mod_Type", detail_CRFLinkManager_8820::kRfLinkMgr);
    Is_Equip_Present();
    if (!modulation) {
        m_message.str("");
        m_message << "Mod Cfg Parameter is NULL. " << "CRFLinkManager_8820::TE_Set_DL_Mod_Type";
        ThrowMessage();
    }
    const uint32_t type = modulation->GetType();
    if (static_cast<int32_t>(type) == m_linkInfo.modulationType) return;
    switch (type) {
        case 19:
            if (modulation->GetAMModFrequency() != 20.0) {
                m_message.str("");
                m_message << "Given AM modulation frequency of " << modulation->GetAMModFrequency()
                          << " kHz is not supported." << " Use 20 kHz only. "
                          << "CRFLinkManager_8820::TE_Set_DL_Mod_Type";
                ThrowMessage();
            }
            if (modulation->GetAMModDepth() != 56.0) {
                m_message.str("");
                m_message << "Given AM modulation depth of " << modulation->GetAMModDepth() << " % is not supported."
                          << " Use 56 % only. " << "CRFLinkManager_8820::TE_Set_DL_Mod_Type";
                ThrowMessage();
            }
            m_session->Query("AM ON;*OPC?");
            break;
        case 21: m_session->Query("MOD OFF;*OPC?"); break;
        case 22:
        case 23:
            m_session->Query("MOD OFF;*OPC?");
            m_session->Query("MOD ON;*OPC?");
            break;
        case 24:
            m_session->Query("MOD OFF;*OPC?");
            m_session->Query("MOD ON;*OPC?");
            m_session->Query("OSIGPAT CCH;*OPC?");
            break;
        case 43: CRFLinkManager_8820::TE_Config_ICI_Cal(); break;
        default:
            m_message.str("");
            m_message << "Modulation type \"" << ModCfgTypeToName(type) << "\" not supported. "
                      << "CRFLinkManager_8820::TE_Set_DL_Mod_Type";
            ThrowMessage();
    }
    m_linkInfo.modulationType = static_cast<int32_t>(type);
}

void CRFLinkManager_8820::TE_Set_DL_Level(double& level) {
    ManagerProfile profile("CRFLinkManager_8820::TE_Set_DL_Level", detail_CRFLinkManager_8820::kRfLinkMgr);
    Is_Equip_Present();
    if (level == m_linkInfo.dlLevel) return;
    const int32_t path = cleancal_services::GetCalPathManager()->GetOutputCalPath(m_session);
    const double loss = link_losses::PathLoss(m_calibrationManager, path, m_lossFrequency);
    std::string explanation;
    if (!C8820CommonManager::GetInstance(m_session)->IsValidDLLevel(level, -loss, explanation)) {
        m_message.str("");
        m_message << "8820 ERROR at " << m_lossFrequency << " MHz downlink frequency. " << explanation << ". "
                  << "CRFLinkManager_8820::TE_Set_DL_Level";
        ThrowMessage();
    }
    m_session->QueryFormatted("OLVL %;*OPC?", level);
    m_linkInfo.dlLevel = level;
}

void CRFLinkManager_8820::TE_Set_DL_State(bool& on) {
    ManagerProfile profile("CRFLinkManager_8820::TE_Set_DL_State", detail_CRFLinkManager_8820::kRfLinkMgr);
    Is_Equip_Present();
    if ((on ? 1 : 0) == m_linkInfo.dlState) return;
    C8820CommonManager::GetInstance(m_session)->SetGeneratorOutputState(on);
    m_linkInfo.dlState = on ? 1 : 0;
}

void CRFLinkManager_8820::TE_Set_DL_Out_Port(int32_t& port) {
    ManagerProfile profile("CRFLinkManager_8820::TE_Set_DL_Out_Port", detail_CRFLinkManager_8820::kRfLinkMgr);
    Is_Equip_Present();
    if (port == m_linkInfo.outputPort) return;
    C8820CommonManager::GetInstance(m_session)->SetRFOutPort(static_cast<RF_PORT_ENUM>(port));
    m_linkInfo.outputPort = port;
}

void CRFLinkManager_8820::TE_Config_ICI_Cal() {
    ManagerProfile profile("CRFLinkManager_8820::TE_Config_ICI_Cal", detail_CRFLinkManager_8820::kRfLinkMgr);
    Is_Equip_Present();
    static const char* const texts[] = {"PRISCRCODE 4;*OPC?", "CPICH ON;*OPC?",    "PCCPCH OFF;*OPC?",
                                        "SCH OFF;*OPC?",      "PICH OFF;*OPC?",    "DDPCH OFF;*OPC?",
                                        "SCH OFF;*OPC?",      "SCCPCH OFF;*OPC?",  "AICH OFF;*OPC?",
                                        "DDPDCH OFF;*OPC?",   "DDPCCH OFF;*OPC?",  "CPICHPWR 0;*OPC?"};
    for (const char* text : texts) m_session->Query(text);
}

void CRFLinkManager_8820::TE_Clear_Path_Losses() {
    ManagerProfile profile("CRFLinkManager_8820::TE_Clear_Path_Losses", detail_CRFLinkManager_8820::kRfLinkMgr);
    Is_Equip_Present();
    C8820CommonManager::GetInstance(m_session)->Clear_Path_Loss_Table();
}

void CRFLinkManager_8820::TE_Set_UL_Frequency(double& mhz, bool applyLoss) {
    ManagerProfile profile("CRFLinkManager_8820::TE_Set_UL_Frequency", detail_CRFLinkManager_8820::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.ulFrequency) return;
    SetFrequency(mhz, applyLoss, true);
}

void CRFLinkManager_8820::TE_Set_DL_Frequency(double& mhz, bool applyLoss) {
    ManagerProfile profile("CRFLinkManager_8820::TE_Set_DL_Frequency", detail_CRFLinkManager_8820::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.dlFrequency) return;
    SetFrequency(mhz, applyLoss, false);
}

void CRFLinkManager_8820::SetFrequency(double mhz, bool applyLoss, bool uplink) {
    const char* const operation =
        uplink ? "CRFLinkManager_8820::TE_Set_UL_Frequency" : "CRFLinkManager_8820::TE_Set_DL_Frequency";
    RefPtr<C8820CommonManager> common = C8820CommonManager::GetInstance(m_session);
    const bool has6GHz = common->Has6GHzOption();
    const bool has3800MHz = common->Has3800MHzOption();
    const int limit = has6GHz ? 6000 : has3800MHz ? 3800 : 2700;
    if (mhz < 0.4 || mhz > limit) {
        m_message.str("");
        m_message << (uplink ? "Unsupported uplink frequency of " : "Unsupported downlink frequency of ") << mhz
                  << " MHz." << " Use values of 0.4 and " << limit << " MHz inclusive. Check input channel list. "
                  << operation;
        ThrowMessage();
    }
    switch (m_personality) {
        case 0: m_session->QueryFormatted(uplink ? "TXFREQ %MHZ;*OPC?" : "RXFREQ %MHZ;*OPC?", mhz); break;
        case 1:
        case 10:
        case 11: m_session->QueryFormatted(uplink ? "ULFREQ %MHZ;*OPC?" : "DLFREQ %MHZ;*OPC?", mhz); break;
        case 2:
            if (uplink) {
                m_session->QueryFormatted("ULFREQ %MHZ;*OPC?", mhz);
                m_session->QueryFormatted("CTRLULFREQ %MHZ;*OPC?", mhz);
            } else {
                m_session->QueryFormatted("DLFREQ %MHZ;*OPC?", mhz);
                m_session->QueryFormatted("CTRLDLFREQ %MHz;*OPC?", mhz);
            }
            break;
        default:
            m_message.str("");
            m_message << "TECHNOLOGY \"" << CBandHelper::TechnologyToString(m_personality) << "\""
                      << " not yet supported. " << operation;
            ThrowMessage();
    }
    if (applyLoss) {
        ICalPathProvider* paths = cleancal_services::GetCalPathManager();
        if (uplink) {
            const double loss = RoundToDecimalPlaces(link_losses::PathLoss(m_calibrationManager, paths->GetInputCalPath(m_session), mhz), 1);
            m_ulLoss = loss;
            AppendLossRow({mhz, loss, 0.0, 0.0});
        } else {
            const double main =
                RoundToDecimalPlaces(link_losses::PathLoss(m_calibrationManager, paths->GetOutputCalPath(m_session), mhz), 1);
            double aux = main;
            if (m_linkInfo.outputPort == 1)
                aux = RoundToDecimalPlaces(link_losses::PathLoss(m_calibrationManager, paths->GetAuxOutputCalPath(m_session), mhz), 1);
            AppendLossRow({mhz, 0.0, main, aux});
        }
    }
    if (uplink) {
        m_linkInfo.ulFrequency = mhz;
        m_linkInfo.ulLevel = CRFCalLinkInfo::kUnknown;
    } else {
        m_lossFrequency = mhz;
        m_linkInfo.dlFrequency = mhz;
        m_linkInfo.dlLevel = CRFCalLinkInfo::kUnknown;
    }
}

void CRFLinkManager_8820::AppendLossRow(const PathLossEntry& row) {
    std::vector<PathLossEntry> table;
    TE_Get_Current_Losses(table);
    table.push_back(row);
    std::vector<C8820CommonManager::ExternalLoss> rows;
    rows.reserve(table.size());
    for (const PathLossEntry& entry : table)
        rows.push_back({entry.frequencyMHz, entry.uplinkLoss, entry.mainDownlinkLoss, entry.auxDownlinkLoss});
    C8820CommonManager::GetInstance(m_session)->Set_Path_Loss_Table(rows, 1);
}

void CRFLinkManager_8820::TE_Get_Current_Losses(std::vector<PathLossEntry>& table) {
    table.clear();
    const int32_t count = m_session->QueryInt("LOSSTBLSAMPLE?");
    for (int32_t i = 1; i <= count; ++i) {
        const std::vector<std::string> items =
            SplitString(m_session->QueryTrimmed("LOSSTBLVAL? " + std::to_string(i)), ',');
        if (items.size() != 4) {
            m_message.str("");
            m_message << "Error while querying current path losses. Expecting 4 items while " << " an unexpected "
                      << items.size() << " are available. " << "CRFLinkManager_8820::TE_Get_Current_Losses";
            ThrowMessage();
        }
        const auto number = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
        table.push_back({number(items[0]) / 1e6, number(items[2]), number(items[1]), number(items[3])});
    }
}

void CRFLinkManager_8820::InitLTECalPersonality() {
    namespace D = detail_CRFLinkManager_8820;
    ManagerProfile profile("CRFLinkManager_8820::InitLTECalPersonality", D::kPersonality);
    Is_Equip_Present();
    const std::string options = StripWhitespaceToUpper(m_session->QueryTrimmed("MCSOPT?"));
    const bool wcdma = options.find("MX882000") != std::string::npos || options.find("MX882030") != std::string::npos;
    IGlobalRepository* repository = GetGlobalRepository();
    if (repository->HasKey("useLTEPersonalityForCal")) {
        if (repository->GetBool("useLTEPersonalityForCal")) {
            m_personality = 10;
            D::Debug("Using LTE personality (user input is to use LTE personality).");
        } else if (wcdma) {
            m_personality = 1;
            D::Debug("Using WCDMA personality (user input is to use WCDMA and WCDMA option is present).");
        } else {
            m_personality = 10;
            const std::string warning =
                "WARNING: Using LTE personality (user input is to use WCDMA but WCDMA option is not present). "
                "Please correct the config item \"useLTEPersonalityForCal\" in stationconfig.xml(remove or change the "
                "value to 1)";
            D::Debug(warning);
            GetUIManager()->WriteError(warning, true);
        }
    } else if (wcdma) {
        m_personality = 1;
        D::Debug("Using WCDMA personality (no user input and WCDMA option is present).");
    } else {
        m_personality = 10;
        D::Debug("Using LTE personality (no user input and WCDMA option is not present).");
    }
}

void CRFLinkManager_8820::InitTDSCDMACalPersonality() {
    namespace D = detail_CRFLinkManager_8820;
    ManagerProfile profile("CRFLinkManager_8820::InitTDSCDMACalPersonality", D::kPersonality);
    Is_Equip_Present();
    IRFLinkManager::InitTDSCDMACalPersonality();
    if (GetGlobalRepository()->HasKey("TDSCDMA_CAL_TE_PERSONALITY")) {
        D::Debug("TD-SCDMA: Using " + CBandHelper::TechnologyToString(m_personality) +
                 " personality from stationconfig input.");
        return;
    }
    const unsigned slots = StripWhitespaceToUpper(m_session->QueryTrimmed("*IDN?")).find("MT8820A") != std::string::npos
                               ? 3
                               : 4;
    if (DecideTDSCDMACalPersonality(slots)) return;
    RefPtr<C8820CommonManager> common = C8820CommonManager::GetInstance(m_session);
    for (int technology : {1, 11, 0, 10}) {
        std::string name, version;
        try {
            common->SwitchApplication(technology, name, version);
            break;
        } catch (const CApplicationException&) {
            // This standard cannot be loaded: try the next one.
        }
    }
    if (!DecideTDSCDMACalPersonality(slots)) {
        m_message.str("");
        m_message << "Did not detect any of TD-SCDMA, WCDMA, CDMA2000, or LTE standards loaded on 8820, which is "
                     "required to run TD-SCDMA calibration.";
        ThrowMessage();
    }
}

bool CRFLinkManager_8820::DecideTDSCDMACalPersonality(unsigned slotCount) {
    namespace D = detail_CRFLinkManager_8820;
    ManagerProfile profile("CRFLinkManager_8820::DecideTDSCDMACalPersonality", D::kPersonality);
    Is_Equip_Present();
    bool wcdma = false, cdma = false, lte = false, tdscdma = false;
    for (unsigned i = 1; i <= slotCount; ++i) {
        const std::string standard = StripWhitespaceToUpper(m_session->QueryTrimmed("MCMSV? " + std::to_string(i)));
        const auto startsWith = [&standard](const char* name) { return standard.rfind(name, 0) == 0; };
        if (startsWith("WCDMA"))
            wcdma = true;
        else if (startsWith("CDMA2K"))
            cdma = true;
        else if (startsWith("LTE"))
            lte = true;
        else if (startsWith("TDSCDMA"))
            tdscdma = true;
    }
    if (tdscdma) {
        m_personality = 11;
        D::Debug("TD-SCDMA: Using TD-SCDMA personality (no user input and TD-SCDMA option is present).");
        D::Debug("TD-SCDMA: Please ensure the call processor firmware is up to date.");
    } else if (wcdma) {
        m_personality = 1;
        D::Debug("TD-SCDMA: Using WCDMA personality (no user input and WCDMA option is present).");
    } else if (cdma) {
        m_personality = 0;
        D::Debug("TD-SCDMA: Using CDMA personality (no user input and CDMA option is present).");
    } else if (lte) {
        m_personality = 10;
        D::Debug("TD-SCDMA: Using LTE personality (no user input and LTE option is present).");
    } else {
        return false;
    }
    return true;
}
