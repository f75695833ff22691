// The 8960 measurement manager: the object, set-up, level rules,
// capabilities, the measurement wait, the integrity check and the
// operations the test set does not offer.
#include "cleancal/CRFCalCleanMeasurementManager_8960.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/CApplicationException.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CleanCalServices.h"
#include "equipment/CIEEE488_EV.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/C8960CommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/Clock.h"
#include "platform/WinFormat.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_Manager8960 {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_8960::";

std::unique_ptr<CRFCalCleanMeasurementManager_8960>& Instance() {
    static std::unique_ptr<CRFCalCleanMeasurementManager_8960> instance;
    return instance;
}

struct IntegrityRow {
    const char* text;
    const char* errorName;
};

// Codes 1 to 32; 29 has no text and no error name.
const IntegrityRow kIntegrity[] = {
    {" - No Result Available(1)", "GENERAL_RESULT_NOT_FOUND"},
    {" - Measurement Time Out(2)", "Trigger Time Out"},
    {" - Hardware Not Installed(3)", "GENERAL_NO_EQUIP_PRESENT"},
    {" - Hardware Error(4)", "GENERAL_EXCEPTION"},
    {" - Level Over(5)", "Level Over"},
    {" - Level Under(6)", "Level Under"},
    {" - Burst Duration Too Short(7)", "GENERAL_EXCEPTION"},
    {" - Trigget Too Early(8)", "GENERAL_EXCEPTION"},
    {" - Trigger Too Late(9)", "GENERAL_EXCEPTION"},
    {" - Signal Too Noisy(10)", "GENERAL_EXCEPTION"},
    {" - Synch Not Found(11)", "GENERAL_EXCEPTION"},
    {" - Oven Out of Range(12)", "GENERAL_EXCEPTION"},
    {" - Unidentifed Error(13)", "GENERAL_EXCEPTION"},
    {" - PCM Full Scale Warning(14)", "GENERAL_EXCEPTION"},
    {" - Questionable Result for Phase 1(15)", "GENERAL_EXCEPTION"},
    {" - Questionable Result(16)", "GENERAL_EXCEPTION"},
    {" - Can Not Correlate(17)", "GENERAL_EXCEPTION"},
    {" - Frequency Out of Range(18)", "GENERAL_INVALID_CALIBRATION_FREQUENCY"},
    {" - Uncalibrated Due to Temperature(19)", "GENERAL_EXCEPTION"},
    {" - Potential Receiver Saturation(20)", "GENERAL_EXCEPTION"},
    {" - Parameter Error(21)", "GENERAL_PARAMETER_OUT_OF_BOUNDS"},
    {" - Unsupported Configuration(22)", "GENERAL_EXCEPTION"},
    {" - Call Processing Operation Failed(23)", "GENERAL_EXCEPTION"},
    {" - Calibration Error(24)", "GENERAL_EXCEPTION"},
    {" - Burst Not Found(25)", "GENERAL_EXCEPTION"},
    {" - Missing Loopback Packets or Buffer Overflow(26)", "GENERAL_EXCEPTION"},
    {" - No AT Loopback Packets(27)", "GENERAL_EXCEPTION"},
    {" - Questionable MS-to-Cell Data(28)", "GENERAL_EXCEPTION"},
    {"", ""},
    {" - Trigger Missed(30)", "Trigger Time Out"},
    {" - Measurment Request Already Received(31)", "GENERAL_EXCEPTION"},
    {" - Measurement Not Licensed(32)", "GENERAL_EXCEPTION"},
};
}  // namespace detail_Manager8960
}  // namespace

CRFCalCleanMeasurementManager_8960* CRFCalCleanMeasurementManager_8960::GetInstance() {
    auto& instance = detail_Manager8960::Instance();
    if (!instance) instance = std::make_unique<CRFCalCleanMeasurementManager_8960>();
    return instance.get();
}

void CRFCalCleanMeasurementManager_8960::ReleaseInstance() { detail_Manager8960::Instance().reset(); }

CRFCalCleanMeasurementManager_8960::CRFCalCleanMeasurementManager_8960() {
    m_measTimeoutMs = 0.0;
    m_wcdmaTxPowerOffsetDb = 0.26;
}

CRFCalCleanMeasurementManager_8960::~CRFCalCleanMeasurementManager_8960() = default;

RefPtr<C8960CommonManager> CRFCalCleanMeasurementManager_8960::Common() {
    return C8960CommonManager::GetInstance(m_session);
}

IRFLinkManager* CRFCalCleanMeasurementManager_8960::Link() {
    return m_link ? m_link : CRFLinkManagerFactory::getObject();
}

void CRFCalCleanMeasurementManager_8960::Fail(const std::string& text) const {
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}

void CRFCalCleanMeasurementManager_8960::FailMessage() { Fail(m_message.str()); }

void CRFCalCleanMeasurementManager_8960::Refuse(const char* text, const char* method) const {
    throw CApplicationException("GENERAL_EXCEPTION", text, std::string(detail_Manager8960::kClass) + method, -1, "");
}

void CRFCalCleanMeasurementManager_8960::TechnologyNotSupported(int32_t technology, const char* method) {
    m_message.str("");
    m_message << "Technology " << CBandHelper::TechnologyToString(technology) << " not yet supported. "
              << detail_Manager8960::kClass << method;
    FailMessage();
}

std::string CRFCalCleanMeasurementManager_8960::StepPowerName(const char* method) {
    if (m_personality == 0) return "CTDP";
    if (m_personality == 1 || m_personality == 10) return "WTDP";
    TechnologyNotSupported(m_personality, method);
}

void CRFCalCleanMeasurementManager_8960::CheckGsm(const char* method) {
    if (m_technology != 2) TechnologyNotSupported(m_technology, method);
}

std::vector<std::string> CRFCalCleanMeasurementManager_8960::SplitReply(std::string reply) {
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
    return SplitString(reply, ',');
}

std::string CRFCalCleanMeasurementManager_8960::ListNumber(double value) { return platform::WinFormat("%g", value); }

double CRFCalCleanMeasurementManager_8960::NegatedLoss(int32_t calPath, double mhz) {
    if (!m_calibrationManager) cleancal_services::ThrowNotAvailable("the path-loss calibration manager");
    return RoundToDecimalPlaces(-m_calibrationManager->GetLoss(calPath, mhz), 3);
}

void CRFCalCleanMeasurementManager_8960::Wait_For_Meas_To_Complete(int32_t timeoutMs, std::string measurement) {
    const int64_t deadline = std::max<int64_t>(0, static_cast<int64_t>(timeoutMs) + 5000);
    Common()->ClearStatus();
    const int64_t start = platform::NowMs();
    for (;;) {
        const bool done = m_session->QueryTrimmed("INITiate:DONE?").find("NONE") != std::string::npos;
        if (!done) Sleep_With_Log(10);
        const int64_t now = platform::NowMs();
        if (done) return;
        if (now - start >= deadline) break;
    }
    m_message.str("");
    m_message << "Measurement with ID " << '"' << measurement << '"' << " did not complete."
              << " in the allowed timeout of " << deadline << " ms. " << detail_Manager8960::kClass
              << "Wait_For_Meas_To_Complete";
    FailMessage();
}

void CRFCalCleanMeasurementManager_8960::TE_GSM_Set_Format(int32_t& format, int32_t& tsc, int32_t& mcs) {
    ManagerProfile profile("TE_GSM_Set_Format", detail_Manager8960::kMeasMgr);
    Is_Equip_Present();
    const std::string method = std::string(detail_Manager8960::kClass) + "TE_GSM_Set_Format";
    m_message.str("");
    if (m_technology != 2) {
        m_message << "Technology " << CBandHelper::TechnologyToString(m_technology) << " is incorrect for this method."
                  << " Use technology " << CBandHelper::TechnologyToString(2) << ". " << method;
        FailMessage();
    }
    if (tsc < 0 || tsc > 7) {
        m_message << "Given TSC index of " << tsc << " not yet supported." << " Use values between 0 and 7 inclusive. "
                  << method;
        FailMessage();
    }
    if (format != 2 && format != 3) {
        m_message << "Given GSM format of " << format << " not yet supported." << " Use 2 (GMSK) or 3 (EDGE). "
                  << method;
        FailMessage();
    }
    m_session->SendFormattedInt("CALL:BURSt:TYPE TSC%", tsc);
    if (format == 2) {
        m_session->QueryFormatted("CALL:CELL:OPERATING:MODE %;*OPC?", "GBTT");
        return;
    }
    m_session->QueryFormatted("CALL:CELL:OPERATING:MODE %;*OPC?", "EBPT");
    m_session->SendFormattedInt(mcs > 6 ? "CALL:PDTCH:MCSC:EBPT MCS%P1_1" : "CALL:PDTCH:MCSC:EBPT MCS%P1", mcs);
}

void CRFCalCleanMeasurementManager_8960::TE_Set_UL_Expected_Level(double level) {
    ManagerProfile profile("TE_Set_UL_Expected_Level", detail_Manager8960::kMeasMgr);
    Is_Equip_Present();
    m_session->Write("RFAN:CONT:POW:AUTO OFF");
    if (m_algorithmType == 23) {
        m_session->QueryFormatted("RFANALYZER:CW:EXPECTED:POWER %;*OPC?", level);
    } else if (m_technology == 0 || m_technology == 1) {
        m_session->QueryFormatted("RFANALYZER:MANUAL:POWER:SELECTED %;*OPC?", level);
    } else if (m_technology == 2) {
        m_session->QueryFormatted("RFANALYZER:MANUAL:POWER:SELECTED:BURST1 %;*OPC?", level);
    } else if (m_technology == 10 || m_technology == 11) {
        if (Link()->Get_Link_Info().modulationType == 21) {
            m_session->QueryFormatted("RFANALYZER:CW:EXPECTED:POWER %;*OPC?", level);
            if (m_personality == 1) m_session->QueryFormatted("RFANALYZER:MANUAL:POWER:SELECTED %;*OPC?", level);
        } else {
            m_session->QueryFormatted("RFANALYZER:MANUAL:POWER:SELECTED %;*OPC?", level);
        }
    } else {
        TechnologyNotSupported(m_technology, "TE_Set_UL_Expected_Level");
    }
    m_ulExpectedLevel = level;
}

double CRFCalCleanMeasurementManager_8960::TE_Get_Level_Limit() { return std::fabs(Link()->TE_Get_UL_Loss()) - 73.0; }

double CRFCalCleanMeasurementManager_8960::TE_Get_Expected_Level(double level) {
    return std::max(level + 25.0, TE_Get_Level_Limit() + 25.0);
}

bool CRFCalCleanMeasurementManager_8960::TE_Is_RxTx_Supported() {
    ManagerProfile profile("TE_Is_RxTx_Supported", detail_Manager8960::kMeasMgr);
    const char* first = nullptr;
    if (m_technology == 10)
        first = "LTE requires CW tone in the DL. Agilent 8960 doesn't support CW in DL during RxTx Cal.";
    else if (m_technology == 11)
        first = "TD-SCDMA requires CW tone in the DL. Agilent 8960 doesn't support CW in DL during RxTx Cal.";
    if (!first) return true;
    GetUIManager()->WriteDebug(std::string(first) + "Switching to SERIAL Calibration." + detail_Manager8960::kClass +
                                   "TE_Is_RxTx_Supported",
                               true);
    return false;
}

void CRFCalCleanMeasurementManager_8960::TE_Check_Short_Seg_Length_Feat_Supp() {
    ManagerProfile profile("TE_Check_Short_Seg_Length_Feat_Supp", detail_Manager8960::kMeasMgr);
    Is_Equip_Present();
    m_txRxDurations.push_back(20);
    for (int32_t d : {20, 40, 80}) m_linDurations.push_back(d);
    m_linMaximum = m_linDurations.back();
    m_txRxMaximum = m_txRxDurations.back();
}

void CRFCalCleanMeasurementManager_8960::TE_Get_Capabilities() {
    ManagerProfile profile("TE_Get_Capabilities", detail_Manager8960::kMeasMgr);
    Is_Equip_Present();
    const std::string catalogue = m_session->Query("SYST:APPL:CAT:LIC:APPL:ALL?");
    const bool option = catalogue.find("E1999A-201") != std::string::npos ||
                        catalogue.find("E1999A-202") != std::string::npos;
    std::string status;
    if (option) {
        status = m_session->Query("SYSTem:APPLication:CATalog:R2Current:STATus?");
        status.erase(std::remove(status.begin(), status.end(), '\n'), status.end());
    }
    TE_Capabilities& c = m_capabilities;
    c.featureFlags1to4[0] = option ? 1 : 0;
    c.featureFlags1to4[1] = option && status == "LIC" ? 1 : 0;
    c.featureFlags1to4[2] = 0;
    c.featureFlags1to4[3] = 0;
    c.value1 = 100;
    c.value2 = 400;
    c.level = -30.0;
    c.value3 = 1;
    for (uint8_t& f : c.featureFlags5to10) f = 0;
    c.featureFlags5to10[4] = 1;
    c.gsmFrameSweepSupport = option ? 1 : 0;
    c.gsmFrameSweepFlag = 0;
    c.frameValues[0] = option ? 50 : 0;
    c.frameValues[1] = option ? 2 : 0;
    c.frameValues[2] = option ? 7 : 0;
    c.maxCallBoxFrames = option ? 50 : 0;
    c.byteTable = {35, 54, 57, 61, 62, 64, 70, 38, 74, 78, 39, 76, 77, 88, 90, 91, 92};
}

void CRFCalCleanMeasurementManager_8960::TE_Check_Integrity(uint32_t& code, std::vector<int32_t>& accepted) {
    if (code == 0) return;
    if (std::find(accepted.begin(), accepted.end(), static_cast<int32_t>(code)) != accepted.end()) return;
    m_message.str("");
    m_message << detail_Manager8960::kClass << "TE_Check_Integrity";
    std::string name;
    if (code >= 1 && code <= 32) {
        m_message << detail_Manager8960::kIntegrity[code - 1].text;
        name = detail_Manager8960::kIntegrity[code - 1].errorName;
    }
    if (!m_session) Is_Equip_Present();
    m_session->Write("INIT:PCALibration:OFF");
    throw CApplicationException(name, m_message.str(), "", -1, "");
}

// Operations the 8960 does not offer.
void CRFCalCleanMeasurementManager_8960::TE_Measure_InterModulation() {
    Refuse("Call box doesn't support this feature!", "TE_Measure_InterModulation");
}
void CRFCalCleanMeasurementManager_8960::TE_Config_GSM_Self_Cal_Sweep() {
    Refuse("Call box not supported for GSM Self Cal", "TE_Config_GSM_Self_Cal_Sweep");
}
void CRFCalCleanMeasurementManager_8960::TE_Get_GSM_Self_Cal_Sweep_Results() {
    Refuse("Call box not supported for GSM Self Cal", "TE_Get_GSM_Self_Cal_Sweep_Results");
}
void CRFCalCleanMeasurementManager_8960::TE_Get_GSM_V4_FBRx_Sweep_Results() {
    Refuse("Call box not supported for GSM V4!", "TE_Get_GSM_V4_FBRx_Sweep_Results");
}
void CRFCalCleanMeasurementManager_8960::TE_Config_GSM_V4_FBRx_Sweep() {
    Refuse("Call box not supported for GSM V4 FBRx!", "TE_Config_GSM_V4_FBRx_Sweep");
}
void CRFCalCleanMeasurementManager_8960::TE_Start_GSM_V4_FBRx_Sweep() {
    Refuse("Call box not supported for GSM V4 FBRx!", "TE_Start_GSM_V4_FBRx_Sweep");
}
void CRFCalCleanMeasurementManager_8960::TE_Store_CB_State() {
    Refuse("Call box doesn't support this feature!", "TE_Store_CB_State");
}
void CRFCalCleanMeasurementManager_8960::TE_Load_Stored_CB_State() {
    Refuse("Call box doesn't support this feature!", "TE_Load_Stored_CB_State");
}
void CRFCalCleanMeasurementManager_8960::TE_Config_GSM_RxFtmSeqCal() {
    Refuse("Call box not supported for GSM RxFTMSeqCal", "TE_Config_GSM_RxFtmSeqCal");
}
void CRFCalCleanMeasurementManager_8960::TE_Close_GSM_RxFtmSeqCal_Measure() {
    Refuse("Call box not supported for GSM RxFTMSeqCal", "TE_Close_GSM_RxFtmSeqCal_Measure");
}
void CRFCalCleanMeasurementManager_8960::TE_Start_GSM_RxFtmSeqCal() {
    Refuse("Call box not supported for GSM RxFTMSeqCal", "TE_Start_GSM_RxFtmSeqCal");
}
void CRFCalCleanMeasurementManager_8960::TE_Config_GSM_V4_Rx_Sweep() {
    Refuse("8960 doesn't support GSM Rx Frame Sweep!", "TE_Config_GSM_V4_Rx_Sweep");
}
void CRFCalCleanMeasurementManager_8960::TE_Config_Cal_TxRx_Sweep_Retrigger() {
    m_message.str("");
    m_message << "Retrigger not supported for 8960." << "\n" << detail_Manager8960::kClass
              << "TE_Config_Cal_TxRx_Sweep_Retrigger";
    FailMessage();
}
void CRFCalCleanMeasurementManager_8960::TE_Config_Cal_TxRx_Sweep_Retrigger(std::vector<TE_Segment>&, int32_t&,
                                                                            double&, int32_t, int32_t, int32_t) {
    TE_Config_Cal_TxRx_Sweep_Retrigger();
}
// The argument-less forms of the interface: the 8960 takes the records.
void CRFCalCleanMeasurementManager_8960::TE_Measure_ACLR() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8960::TE_Measure_Power_ACLR() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8960::TE_Config_Tx_Sweep() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8960::TE_Wait_For_Tx_Sweep_To_Complete() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8960::TE_Get_RxTx_Vs_Freq_Results() { ThrowNotImplemented(__LINE__); }
