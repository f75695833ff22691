// The ZSCPI measurement manager: the object, tester set-up, capabilities,
// the list-measurement wait and the operations the dialect does not offer.
#include "cleancal/CRFCalCleanMeasurementManager_ZentrovaSCPI.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "base/CApplicationException.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CleanCalServices.h"
#include "equipment/CIEEE488_EV.h"
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/Clock.h"
#include "platform/WinFormat.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_ZentrovaSCPIManager {
constexpr uint32_t kMeasMgr = 8;
constexpr uint32_t kOffsets = 16;
constexpr unsigned kWaitMs = 5000;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_ZentrovaSCPI::";
constexpr const char* kSourceFile = "Components/Managers/DEVudCleanMeasurementManager_ZentrovaSCPI";

std::unique_ptr<CRFCalCleanMeasurementManager_ZentrovaSCPI>& Instance() {
    static std::unique_ptr<CRFCalCleanMeasurementManager_ZentrovaSCPI> instance;
    return instance;
}
}  // namespace detail_ZentrovaSCPIManager
}  // namespace

CRFCalCleanMeasurementManager_ZentrovaSCPI* CRFCalCleanMeasurementManager_ZentrovaSCPI::GetInstance() {
    auto& instance = detail_ZentrovaSCPIManager::Instance();
    if (!instance) instance = std::make_unique<CRFCalCleanMeasurementManager_ZentrovaSCPI>();
    return instance.get();
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::ReleaseInstance() { detail_ZentrovaSCPIManager::Instance().reset(); }

CRFCalCleanMeasurementManager_ZentrovaSCPI::CRFCalCleanMeasurementManager_ZentrovaSCPI() {
    m_GSMSweepTimeout = 0.0;
    m_LevelHeadroom = 25.0;
    m_LoadedLossTableName.clear();
    m_CommonManager = CZentrovaSCPICommonManager::GetInstance(m_session);
}

CRFCalCleanMeasurementManager_ZentrovaSCPI::~CRFCalCleanMeasurementManager_ZentrovaSCPI() = default;

CZentrovaSCPICommonManager* CRFCalCleanMeasurementManager_ZentrovaSCPI::Common() { return m_CommonManager.get(); }

IRFLinkManager* CRFCalCleanMeasurementManager_ZentrovaSCPI::Link() {
    return m_link ? m_link : CRFLinkManagerFactory::getObject();
}

double CRFCalCleanMeasurementManager_ZentrovaSCPI::Version() { return Common()->Get_ZNTV_SCPI_Version(); }

void CRFCalCleanMeasurementManager_ZentrovaSCPI::Wait() {
    Common()->WaitForOperationComplete(detail_ZentrovaSCPIManager::kWaitMs);
}

int32_t CRFCalCleanMeasurementManager_ZentrovaSCPI::LevelAttempts() const {
    const double attempts = std::ceil(m_timeBudget / 5.0);
    return attempts > 0.0 ? static_cast<int32_t>(attempts) : 0;
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::Fail(const std::string& text) const {
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::FailAt(const std::string& text, int32_t line) const {
    throw CApplicationException("GENERAL_EXCEPTION", text, detail_ZentrovaSCPIManager::kSourceFile, line, "");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::Refuse(const char* text, const char* method) const {
    throw CApplicationException("GENERAL_EXCEPTION", text, std::string(detail_ZentrovaSCPIManager::kClass) + method,
                                -1, "");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TechnologyNotSupported(const char* method) {
    m_message.str("");
    m_message << "Technology " << CBandHelper::TechnologyToString(m_technology) << " not yet supported. "
              << detail_ZentrovaSCPIManager::kClass << method;
    Fail(m_message.str());
}

bool CRFCalCleanMeasurementManager_ZentrovaSCPI::ReadInt(const std::string& field, int32_t& value) {
    const char* text = field.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool CRFCalCleanMeasurementManager_ZentrovaSCPI::ReadDouble(const std::string& field, double& value) {
    const char* text = field.c_str();
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || !std::isfinite(v)) return false;
    value = v;
    return true;
}

std::string CRFCalCleanMeasurementManager_ZentrovaSCPI::Shown(std::string reply) {
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
    return reply;
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Set_Technology(int32_t technology) {
    IRFCalCleanMeasurementManager::TE_Set_Technology(technology);
    m_technology = technology;
    m_applyPathLoss = true;
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Set_Band(int32_t band, int32_t calType, bool skipPresenceCheck) {
    ManagerProfile profile("TE_Set_Band", detail_ZentrovaSCPIManager::kMeasMgr);
    if (!skipPresenceCheck) Is_Equip_Present();
    IRFCalCleanMeasurementManager::TE_Set_Band(band, calType, skipPresenceCheck);
    m_BandCalType = calType;
    UpdateULOffsets();
    UpdateDLOffsets();
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::UpdateOffsets(const char* name) {
    ManagerProfile profile(name, detail_ZentrovaSCPIManager::kOffsets);
    if (!m_calibrationManager)
        Fail(std::string("The calibration database is not available. ") + detail_ZentrovaSCPIManager::kClass + name);
    if (m_calibrationManager->GetCurrentConfigName() != m_LoadedLossTableName || m_applyPathLoss) LoadLossTable();
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::UpdateULOffsets() { UpdateOffsets("UpdateULOffsets"); }

void CRFCalCleanMeasurementManager_ZentrovaSCPI::UpdateDLOffsets() { UpdateOffsets("UpdateDLOffsets"); }

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Set_Channel_Frequency(double mhz) {
    if (!m_session) Is_Equip_Present();
    m_ChannelFrequencyMHz = mhz;
    m_session->Write("ZNTV:SENSe:FREQ:CENTer " + platform::WinFormatDouble("%.8g", mhz * 1000000.0));
    Wait();
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_GSM_Set_Format(int32_t& format, int32_t& tsc, int32_t&) {
    ManagerProfile profile("TE_GSM_Set_Format", detail_ZentrovaSCPIManager::kMeasMgr);
    Is_Equip_Present();
    const std::string method = std::string(detail_ZentrovaSCPIManager::kClass) + "TE_GSM_Set_Format";
    m_message.str("");
    if (m_technology != 2) {
        m_message << "Technology " << CBandHelper::TechnologyToString(m_technology) << " is incorrect for this method."
                  << " Use technology " << "GSM" << ". " << method;
        Fail(m_message.str());
    }
    if (tsc < 0 || tsc > 7) {
        m_message << "Given TSC index of " << tsc << " not yet supported." << " Use values between 0 and 7 inclusive. "
                  << method;
        Fail(m_message.str());
    }
    if (format != 2 && format != 3) {
        m_message << "Given GSM format of " << format << " not yet supported."
                  << " Use 2 (GSM) or 3 (EGPRS). " << method;
        Fail(m_message.str());
    }
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Set_UL_Expected_Level(double level) {
    ManagerProfile profile("TE_Set_UL_Expected_Level", detail_ZentrovaSCPIManager::kMeasMgr);
    Is_Equip_Present();
    const char* keyword = Version() >= 1.8 ? "ZNTV:SENSe:POWer:REFerence " : "ZNTV:SENSe:RLEVl ";
    m_session->Write(keyword + platform::WinFormatDouble("%g", level));
    Wait();
    m_ulExpectedLevel = level;
}

double CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_Expected_Level(double level) {
    const double limit = TE_Get_Level_Limit();
    return (level >= limit ? level : limit) + m_LevelHeadroom + 5.0;
}

double CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_Level_Limit() {
    return std::fabs(Link()->TE_Get_UL_Loss()) - 72.0;
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_Apply_Path_Loss(bool& flag) { flag = m_applyPathLoss; }

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Check_Short_Seg_Length_Feat_Supp() {
    ManagerProfile profile("TE_Check_Short_Seg_Length_Feat_Supp", detail_ZentrovaSCPIManager::kMeasMgr);
    Is_Equip_Present();
    m_txRxDurations.push_back(255);
    m_linDurations.push_back(255);
    const double reply = m_session->QueryDouble("ZNTV:SENSe:LIST:MAXDuration?");
    // Truncated toward zero; anything not above 0 (or not a number) is 80 ms.
    int32_t maximum = 0;
    if (std::isfinite(reply) && reply > 0.0 && reply < 2147483647.0) maximum = static_cast<int32_t>(reply);
    if (maximum <= 0) maximum = 80;
    m_txRxMaximum = maximum;
    m_linMaximum = maximum;
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_Capabilities() {
    ManagerProfile profile("TE_Get_Capabilities", detail_ZentrovaSCPIManager::kMeasMgr);
    Is_Equip_Present();
    TE_Capabilities& c = m_capabilities;
    c.featureFlags1to4[0] = 1;
    c.featureFlags1to4[1] = 1;
    c.featureFlags1to4[2] = 1;
    c.featureFlags1to4[3] = 0;
    c.value1 = 2000;
    c.value2 = 2000;
    c.level = -30.0;
    c.value3 = 1;
    // Flags 5 to 12; flag 9 keeps its value.
    c.featureFlags5to10[0] = 1;
    c.featureFlags5to10[1] = 1;
    c.featureFlags5to10[2] = 1;
    c.featureFlags5to10[3] = 1;
    c.featureFlags5to10[5] = 1;
    c.listModeSupport = 1;
    c.featureFlag11 = 1;
    c.gsmFrameSweepSupport = 1;
    c.gsmFrameSweepFlag = 1;
    c.frameValues[0] = 2000;
    c.frameValues[1] = 1;
    c.frameValues[2] = 8;
    c.maxCallBoxFrames = 250;
    // Flag 15 keeps its value.
    c.rxTriggerCalSupport = 1;
    c.byteTable.clear();
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::Wait_For_Meas_To_Complete(int32_t timeoutMs,
                                                                           const std::string& measurement) {
    if (timeoutMs < 0) timeoutMs = 1000;
    Is_Equip_Present();
    Common()->ClearStatus();
    const int64_t start = platform::NowMs();
    for (;;) {
        m_message.str("");
        m_message << "ZNTV:SENSe:" << measurement << ":LIST:STATus?";
        const std::string reply = m_session->QueryTrimmed(m_message.str());
        if (reply.empty()) Fail("Received no response to query for measurement status.");
        if (reply.find('0') == std::string::npos) return;
        Sleep_With_Log(10);
        if (platform::NowMs() - start >= timeoutMs) break;
    }
    m_message.str("");
    m_message << "Measurement did not complete." << " in the allowed timeout of " << timeoutMs << " ms. "
              << detail_ZentrovaSCPIManager::kClass << "Wait_For_Meas_To_Complete";
    Fail(m_message.str());
}

// Operations this tester does not offer.

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Measure_ACLR() { Refuse("Not yet supported!", "TE_Measure_ACLR"); }

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_GSM_Self_Cal_Sweep() {
    Refuse("Call box not supported for GSM Self Cal", "TE_Config_GSM_Self_Cal_Sweep");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_GSM_Self_Cal_Sweep_Results() {
    Refuse("Call box not supported for GSM Self Cal", "TE_Get_GSM_Self_Cal_Sweep_Results");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_GSM_Tx_Sweep_Polar() {
    Refuse("Not yet supported!", "TE_Config_GSM_Tx_Sweep_Polar");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Start_GSM_Tx_Sweep_Polar() {
    Refuse("Not yet supported!", "TE_Start_GSM_Tx_Sweep_Polar");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_GSM_Tx_Sweep_Results_Polar() {
    Refuse("Not yet supported!", "TE_Get_GSM_Tx_Sweep_Results_Polar");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Store_CB_State() {
    Refuse("Call box doesn't support this feature!", "TE_Store_CB_State");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Load_Stored_CB_State() {
    Refuse("Call box doesn't support this feature!", "TE_Load_Stored_CB_State");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_ORFS() { Refuse("Not yet supported!", "TE_Config_ORFS"); }

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Measure_ORFS() { Refuse("Not yet supported!", "TE_Measure_ORFS"); }

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_ORFS() { Refuse("Not yet supported!", "TE_Get_ORFS"); }

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_GSM_RxFtmSeqCal() {
    Refuse("Call box not supported for GSM RxFTMSeqCal", "TE_Config_GSM_RxFtmSeqCal");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Close_GSM_RxFtmSeqCal_Measure() {
    Refuse("Call box not supported for GSM RxFTMSeqCal", "TE_Close_GSM_RxFtmSeqCal_Measure");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Start_GSM_RxFtmSeqCal() {
    Refuse("Call box not supported for GSM RxFTMSeqCal", "TE_Start_GSM_RxFtmSeqCal");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_PAvT_Results_By_Type() {
    throw CApplicationException("GENERAL_EXCEPTION", "This function is not used in code!\n", "", -1, "");
}

// Operations that later tester work brings to this class.

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Measure_Power_ACLR() {
    cleancal_services::ThrowNotAvailable(std::string(detail_ZentrovaSCPIManager::kClass) + "TE_Measure_Power_ACLR");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Measure_InterModulation() {
    cleancal_services::ThrowNotAvailable(std::string(detail_ZentrovaSCPIManager::kClass) +
                                         "TE_Measure_InterModulation");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_Tx_Sweep() {
    cleancal_services::ThrowNotAvailable(std::string(detail_ZentrovaSCPIManager::kClass) + "TE_Config_Tx_Sweep");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Wait_For_Tx_Sweep_To_Complete() {
    cleancal_services::ThrowNotAvailable(std::string(detail_ZentrovaSCPIManager::kClass) +
                                         "TE_Wait_For_Tx_Sweep_To_Complete");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_RxTx_Vs_Freq_Results() {
    cleancal_services::ThrowNotAvailable(std::string(detail_ZentrovaSCPIManager::kClass) +
                                         "TE_Get_RxTx_Vs_Freq_Results");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Start_GSM_V4_Sweep() {
    cleancal_services::ThrowNotAvailable(std::string(detail_ZentrovaSCPIManager::kClass) + "TE_Start_GSM_V4_Sweep");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_End_GSM_V4_Sweep() {
    cleancal_services::ThrowNotAvailable(std::string(detail_ZentrovaSCPIManager::kClass) + "TE_End_GSM_V4_Sweep");
}
