#include "cleancal/CRFLinkManager_ZentrovaSCPI.h"

#include <cstdlib>
#include <iomanip>

#include "base/CApplicationException.h"
#include "cleancal/CleanCalServices.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/CModConfig.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "platform/Clock.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_CRFLinkManager_ZentrovaSCPI {
constexpr uint32_t kRfLinkMgr = 4096;
constexpr unsigned kWaitMs = 5000;
const char* const kClass = "CRFLinkManager_ZentrovaSCPI::";

[[noreturn]] void Throw(const std::string& text) { throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, ""); }
}  // namespace detail_CRFLinkManager_ZentrovaSCPI
}  // namespace

IRFLinkManager* CRFLinkManager_ZentrovaSCPI::GetInstance() {
    static CRFLinkManager_ZentrovaSCPI instance;
    return &instance;
}

CRFLinkManager_ZentrovaSCPI::CRFLinkManager_ZentrovaSCPI() {
    // Without a registered tester the object is still made; its operations
    // then fail with the presence check or the registry's message.
    try {
        m_common = CZentrovaSCPICommonManager::GetInstance(m_session);
    } catch (CApplicationException& e) {
        e.Report();
    }
}

CZentrovaSCPICommonManager* CRFLinkManager_ZentrovaSCPI::Common() {
    if (!m_common) m_common = CZentrovaSCPICommonManager::GetInstance(m_session);
    return m_common.get();
}

CRFLinkManager_ZentrovaSCPI::~CRFLinkManager_ZentrovaSCPI() = default;

void CRFLinkManager_ZentrovaSCPI::Wait() { Common()->WaitForOperationComplete(detail_CRFLinkManager_ZentrovaSCPI::kWaitMs); }

std::string CRFLinkManager_ZentrovaSCPI::CallProcessorName() {
    static const std::string key = std::string("Call_Processor") + "1" + "name";
    IGlobalRepository* r = GetGlobalRepository();
    return r->HasKey(key) ? r->GetString(key) : std::string();
}

void CRFLinkManager_ZentrovaSCPI::TE_Set_Technology(int32_t& technology, std::string&, std::string& appVersion) {
    ManagerProfile profile("CRFLinkManager_ZentrovaSCPI::TE_Set_Technology",
                           detail_CRFLinkManager_ZentrovaSCPI::kRfLinkMgr);
    Is_Equip_Present();
    // The stream keeps the one-decimal form for the class's later messages.
    m_message.str("");
    m_message << std::fixed << std::setprecision(1) << Common()->Get_ZNTV_SCPI_Version();
    appVersion = m_message.str();
    m_technology = technology;
    Common()->SwitchApplication(m_technology);
}

void CRFLinkManager_ZentrovaSCPI::TE_Set_Band(int32_t& band, int32_t, bool skipPresenceCheck) {
    ManagerProfile profile("CRFLinkManager_ZentrovaSCPI::TE_Set_Band", detail_CRFLinkManager_ZentrovaSCPI::kRfLinkMgr);
    if (!skipPresenceCheck) Is_Equip_Present();
    m_band = band;
}

void CRFLinkManager_ZentrovaSCPI::TE_Preset() {
    ManagerProfile profile("CRFLinkManager_ZentrovaSCPI::TE_Preset", detail_CRFLinkManager_ZentrovaSCPI::kRfLinkMgr);
    Is_Equip_Present();
    Reset_Link_Info();
    Common()->ResetState();
    Common()->PresetBox();
    Common()->ClearStatus();
    Common()->Clear_Path_Loss_Table();
    int32_t port = 0;
    CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Out_Port(port);
    m_session->Write("ZNTV:UNIT:TIME MS");
    m_session->Write("ZNTV:UNIT:FREQuency HZ");
}

void CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Out_Port(int32_t& port) {
    ManagerProfile profile("CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Out_Port",
                           detail_CRFLinkManager_ZentrovaSCPI::kRfLinkMgr);
    Is_Equip_Present();
    // Always sent: the shared object maps the port and the multiplexer's routing.
    Common()->SetRFOutPort(port);
    m_linkInfo.outputPort = port;
}

void CRFLinkManager_ZentrovaSCPI::TE_Clear_Path_Losses() {
    ManagerProfile profile("CRFLinkManager_ZentrovaSCPI::TE_Clear_Path_Losses",
                           detail_CRFLinkManager_ZentrovaSCPI::kRfLinkMgr);
    Is_Equip_Present();
    Common()->Clear_Path_Loss_Table();
}

void CRFLinkManager_ZentrovaSCPI::TE_Load_Loss_Table() { Common()->Load_Loss_Table(); }

void CRFLinkManager_ZentrovaSCPI::TE_Set_RF_In_Port(int32_t port) { Common()->SetRFInPort(port + 50); }

void CRFLinkManager_ZentrovaSCPI::TE_Set_Loss_Table_Ports(int32_t first, int32_t second) {
    Common()->SetLossTablePorts(first + 50, second + 50);
}

void CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Mod_Type(CModConfig* modulation) {
    ManagerProfile profile("CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Mod_Type",
                           detail_CRFLinkManager_ZentrovaSCPI::kRfLinkMgr);
    Is_Equip_Present();
    if (!modulation) {
        m_message.str("");
        m_message << "Mod Cfg Parameter is NULL. CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Mod_Type";
        ThrowMessage();
    }
    const uint32_t type = modulation->GetType();
    if (static_cast<int32_t>(type) == m_linkInfo.modulationType) return;
    const double version = Common()->Get_ZNTV_SCPI_Version();
    const char* waveform = nullptr;
    const char* prefix = nullptr;
    switch (type) {
        case 21: waveform = "CW"; prefix = "ZNTV:GENErator:WAVEform '"; break;
        case 22: waveform = "CDMA2000"; prefix = "ZNTV:CDMA:GENErator:WAVEform '"; break;
        case 23: waveform = "WCDMA_R99"; prefix = "ZNTV:WCDMa:GENErator:WAVEform '"; break;
        case 24: waveform = "GMSK"; prefix = "ZNTV:GSM:GENErator:WAVEform '"; break;
        case 43:
            if (version >= 1.51) {
                waveform = "WCDMA_R99_CPICH";
                prefix = "ZNTV:WCDMa:GENErator:WAVEform '";
            }
            break;
        default: break;
    }
    if (!waveform) {
        const std::string name = ModCfgTypeToName(type);
        m_message.str("");
        m_message << "Modulation type \"" << name << "\" not supported. "
                  << "CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Mod_Type";
        ThrowMessage();
    }
    m_message.str("");
    if (version < 1.8) m_message << "ZNTV:GENErator:WAVEform " << waveform;
    else m_message << prefix << waveform << "'";
    m_session->Write(m_message.str());
    Wait();
    m_linkInfo.modulationType = static_cast<int32_t>(type);
}

void CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Level(double& level) {
    ManagerProfile profile("CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Level",
                           detail_CRFLinkManager_ZentrovaSCPI::kRfLinkMgr);
    Is_Equip_Present();
    if (level == m_linkInfo.dlLevel) return;
    const bool readBack = CallProcessorName().find("CMW") == std::string::npos;
    // Six significant digits go to the tester, so the read-back is compared
    // with the value as written.
    const std::string written = platform::WinFormat("%g", level);
    const double expected = std::strtod(written.c_str(), nullptr);
    for (int retries = 3;; --retries) {
        m_session->Write("ZNTV:SOURce:POWer " + written);
        Wait();
        if (!readBack) break;
        if (std::strtod(m_session->Query("ZNTV:SOURce:POWer?").c_str(), nullptr) == expected) break;
        if (retries <= 0)
            detail_CRFLinkManager_ZentrovaSCPI::Throw(
                "Time out, the RF generator's DL level cannot be set within 150 ms.\n\n");
        platform::SleepMs(50);
    }
    m_linkInfo.dlLevel = level;
}

void CRFLinkManager_ZentrovaSCPI::TE_Set_DL_State(bool& on) {
    ManagerProfile profile("CRFLinkManager_ZentrovaSCPI::TE_Set_DL_State",
                           detail_CRFLinkManager_ZentrovaSCPI::kRfLinkMgr);
    Is_Equip_Present();
    const int32_t state = on ? 1 : 0;
    if (state == m_linkInfo.dlState) return;
    const bool readBack = on && CallProcessorName().find("CMW") == std::string::npos;
    for (int retries = 3;; --retries) {
        m_session->Write(std::string("ZNTV:SOURce:STATE ") + (on ? "ON" : "OFF"));
        Wait();
        if (!readBack) break;
        const std::string reply = m_session->Query("ZNTV:SOURce:STATE?");
        if (reply.find('1') != std::string::npos || reply.find("ON") != std::string::npos) break;
        if (retries <= 0)
            detail_CRFLinkManager_ZentrovaSCPI::Throw(
                "Time out, the RF generator's DL state cannot be set within 150 ms.\n\n");
        platform::SleepMs(50);
    }
    m_linkInfo.dlState = state;
}

void CRFLinkManager_ZentrovaSCPI::TE_Config_ICI_Cal() {
    ManagerProfile profile("CRFLinkManager_ZentrovaSCPI::TE_Config_ICI_Cal",
                           detail_CRFLinkManager_ZentrovaSCPI::kRfLinkMgr);
    Is_Equip_Present();
    const double version = Common()->Get_ZNTV_SCPI_Version();
    if (version >= 1.8) m_session->Write(std::string("ZNTV:WCDMa:GENErator:WAVEform '") + "WCDMA_R99_CPICH" + "'");
    else if (version >= 1.51) m_session->Write(std::string("ZNTV:GENErator:WAVEform ") + "WCDMA_R99_CPICH");
    else
        detail_CRFLinkManager_ZentrovaSCPI::Throw(
            "Pilot-only configuration is not yet supported on which Zentrova SCPI version lower than 1.51");
}

void CRFLinkManager_ZentrovaSCPI::CheckFrequency(double mhz, const char* direction, const char* operation) {
    const double maximum = Common()->Get_TE_Max_Frequency() / 1e6;
    if (mhz >= 0.4 && mhz <= maximum) return;
    m_message.str("");
    m_message << "Unsupported " << direction << " frequency of " << mhz << " MHz." << " Use values of 0.4 and "
              << maximum << "MHz inclusive. Check input channel list. " << detail_CRFLinkManager_ZentrovaSCPI::kClass
              << operation;
    ThrowMessage();
}

double CRFLinkManager_ZentrovaSCPI::RoundedLoss(int32_t path, double mhz) {
    if (!m_calibrationManager)
        detail_CRFLinkManager_ZentrovaSCPI::Throw("No calibration manager: the path loss cannot be looked up.");
    return RoundToDecimalPlaces(m_calibrationManager->GetLoss(path, mhz), 1);
}

void CRFLinkManager_ZentrovaSCPI::TE_Set_UL_Frequency(double& mhz, bool applyLoss) {
    ManagerProfile profile("CRFLinkManager_ZentrovaSCPI::TE_Set_UL_Frequency",
                           detail_CRFLinkManager_ZentrovaSCPI::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.ulFrequency) return;
    CheckFrequency(mhz, "uplink", "TE_Set_UL_Frequency");
    m_session->Write("ZNTV:SENSe:FREQ:CENTer " + platform::WinFormat("%.8g", mhz * 1e6));
    Wait();
    const double loss = RoundedLoss(cleancal_services::GetCalPathManager()->GetInputCalPath(m_session), mhz);
    m_ulLoss = loss;
    m_linkInfo.ulFrequency = mhz;
    if (applyLoss) CZentrovaSCPICommonManager::GetInstance(m_session)->Set_Path_Loss(loss, 1, mhz);
}

void CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Frequency(double& mhz, bool applyLoss) {
    ManagerProfile profile("CRFLinkManager_ZentrovaSCPI::TE_Set_DL_Frequency",
                           detail_CRFLinkManager_ZentrovaSCPI::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.dlFrequency) return;
    CheckFrequency(mhz, "downlink", "TE_Set_DL_Frequency");
    m_session->Write("ZNTV:SOURce:FREQ:CENTer " + platform::WinFormat("%.8g", mhz * 1e6));
    Wait();
    m_lossFrequency = mhz;
    m_linkInfo.dlFrequency = mhz;
    ICalPathProvider* paths = cleancal_services::GetCalPathManager();
    double loss = RoundedLoss(paths->GetOutputCalPath(m_session), mhz);
    if (!applyLoss) return;
    if (m_linkInfo.outputPort == 1) {
        // The auxiliary output's own loss where the station has it.
        try {
            loss = RoundedLoss(paths->GetAuxOutputCalPath(m_session), mhz);
        } catch (const CApplicationException&) {
            GetUIManager()->WriteError(
                "WARNING: No auxiliary output path loss; the main output loss is used for the auxiliary port.", true);
        }
    } else if (m_linkInfo.outputPort != 0) {
        return;
    }
    Common()->Set_Path_Loss(loss, 2, mhz);
}
