#include "managers/testermanagers/CZentrovaSCPICommonManager.h"

#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/ManagerProfile.h"
#include "managers/testers/TesterRegistry.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"
#include "repository/config/EquipmentConfiguration.h"

#include <cctype>

namespace detail_CZentrovaSCPICommonManager {

using Registry = TesterRegistry<CZentrovaSCPICommonManager, RegistryOrder::SessionAddress>;

constexpr double kUnknown = -999.0;
constexpr unsigned kDefaultOpcTimeoutMs = 5000;
constexpr unsigned kPresetTimeoutMs = 300000;
constexpr int kPollIntervalMs = 10;
constexpr uint32_t kErrorCheckCategory = 8;

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A reply without the line end that closes it on the wire, so that a bare
// line end counts as an empty reply.
std::string WithoutLineEnd(std::string reply)
{
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r'))
        reply.pop_back();
    return reply;
}

// Restores a session's time-out however the scope is left.
class TimeoutGuard {
public:
    explicit TimeoutGuard(CIEEE488_EV& session) : session_(session), saved_(session.GetTimeout()) {}
    ~TimeoutGuard() { Restore(); }
    TimeoutGuard(const TimeoutGuard&) = delete;
    TimeoutGuard& operator=(const TimeoutGuard&) = delete;
    void Restore()
    {
        if (!restored_)
            session_.SetTimeout(saved_);
        restored_ = true;
    }

private:
    CIEEE488_EV& session_;
    double saved_;
    bool restored_ = false;
};

} // namespace detail_CZentrovaSCPICommonManager

CZentrovaSCPICommonManager::CZentrovaSCPICommonManager(CIEEE488_EV* session) : m_pEquip(session)
{
    ResetState();
    m_pUIManager = GetUIManager();
    IGlobalRepository* repository = GetGlobalRepository();
    if (repository->HasKey("ZNTV_SYSTem_OPC_PollTimeoutMs"))
        m_opcMinTimeoutMs = static_cast<int>(repository->GetInt("ZNTV_SYSTem_OPC_PollTimeoutMs"));
}

CZentrovaSCPICommonManager::~CZentrovaSCPICommonManager() = default;

void CZentrovaSCPICommonManager::IsEquipmentPresent()
{
    if (!m_pEquip) {
        m_text.Begin() << "CZentrovaSCPICommonManager" << "::IsEquipmentPresent" << " -- No equipment present.";
        m_text.Throw();
    }
}

bool CZentrovaSCPICommonManager::IsFamilyMember(const EquipmentConfigItem& item)
{
    namespace D = detail_CZentrovaSCPICommonManager;
    if (IsInTesterModelList(D::Lower(item.name)))
        return true;
    for (const std::string& language : SplitString(D::Lower(item.language), ','))
        if (language == "wan_devud_zntv_scpi")
            return true;
    return false;
}

RefPtr<CZentrovaSCPICommonManager> CZentrovaSCPICommonManager::GetInstance(CIEEE488_EV* session)
{
    namespace D = detail_CZentrovaSCPICommonManager;
    D::Registry::Get().Register(&CZentrovaSCPICommonManager::IsFamilyMember);
    return D::Registry::Get().Lookup(session, "CommonComponents\\Managers\\ZentrovaSCPICommonManager", 131);
}

double CZentrovaSCPICommonManager::Get_ZNTV_SCPI_Version()
{
    ManagerProfile profile("Get_ZNTV_SCPI_Version");
    IsEquipmentPresent();
    if (m_version == detail_CZentrovaSCPICommonManager::kUnknown)
        m_version = m_pEquip->QueryDouble("ZNTV:SYSTem:VERSion?");
    return m_version;
}

double CZentrovaSCPICommonManager::Get_ZNTV_SCPI_Version_TechSpecific(int technology)
{
    ManagerProfile profile("Get_ZNTV_SCPI_Version_TechSpecific");
    IsEquipmentPresent();
    double* cache = nullptr;
    const char* query = nullptr;
    switch (technology) {
    case 0:
        cache = &m_cdmaVersion;
        query = "ZNTV:SYSTem:VERSION? CDMA";
        break;
    case 1:
        cache = &m_wcdmaVersion;
        query = "ZNTV:SYSTem:VERSION? WCDMA";
        break;
    case 2:
        cache = &m_gsmVersion;
        query = "ZNTV:SYSTem:VERSION? GSM";
        break;
    case 10:
        cache = &m_lteVersion;
        query = "ZNTV:SYSTem:VERSION? LTE";
        break;
    case 11:
        cache = &m_tdscdmaVersion;
        query = "ZNTV:SYSTem:VERSION? TDSCDMA";
        break;
    case 18:
        cache = &m_sub6Version;
        query = "ZNTV:SYStem:VERSION? SUB6";
        break;
    default:
        m_text.Begin() << "Invalid technology code.";
        m_text.Throw();
    }
    if (*cache == detail_CZentrovaSCPICommonManager::kUnknown)
        *cache = m_pEquip->QueryDouble(query);
    return *cache;
}

double CZentrovaSCPICommonManager::Get_TE_Max_Frequency()
{
    ManagerProfile profile("Get_TE_Max_Frequency");
    IsEquipmentPresent();
    if (m_maxSourceFrequency == detail_CZentrovaSCPICommonManager::kUnknown)
        m_maxSourceFrequency = m_pEquip->QueryDouble("ZNTV:SOURce:FREQuency:MAXimum?");
    return m_maxSourceFrequency;
}

void CZentrovaSCPICommonManager::WaitForOperationComplete(unsigned timeoutMs)
{
    namespace D = detail_CZentrovaSCPICommonManager;
    if (!m_pEquip)
        IsEquipmentPresent();  // fails: no session to wait on
    if (timeoutMs == 0)
        timeoutMs = D::kDefaultOpcTimeoutMs;
    if (m_opcMinTimeoutMs > 0 && static_cast<unsigned>(m_opcMinTimeoutMs) > timeoutMs)
        timeoutMs = static_cast<unsigned>(m_opcMinTimeoutMs);
    // The cached version only: before the first version query the common
    // query is used.
    if (!(m_version > 1.0)) {
        const std::string reply = D::WithoutLineEnd(m_pEquip->Query("*OPC?"));
        if (reply.empty() || reply == "0") {
            m_text.Begin() << "WaitForOperationComplete FAILED to recieve complete status.";
            m_text.Throw();
        }
        return;
    }
    const char* const query = "ZNTV:SYSTem:OPC?";
    std::string reply;
    {
        // The first reply may take the whole wait; the session takes
        // fractions of a second, so a short wait is not cut to 0 s.
        D::TimeoutGuard guard(*m_pEquip);
        m_pEquip->SetTimeout(timeoutMs / 1000.0);
        reply = D::WithoutLineEnd(m_pEquip->Query(query));
    }
    const unsigned polls = timeoutMs / D::kPollIntervalMs;
    unsigned made = 0;
    while (polls == 0 || reply.find('1') == std::string::npos) {
        if (polls == 0 || reply.empty() || made >= polls) {
            m_text.Begin() << "WaitForOperationComplete FAILED to recieve complete status.";
            m_text.Throw();
        }
        platform::SleepMs(D::kPollIntervalMs);
        reply = D::WithoutLineEnd(m_pEquip->Query(query));
        ++made;
    }
}

void CZentrovaSCPICommonManager::PresetBox()
{
    namespace D = detail_CZentrovaSCPICommonManager;
    ManagerProfile profile("PresetBox");
    if (!m_pEquip)
        IsEquipmentPresent();
    m_pEquip->Write("ZNTV:SYSTem:PRESet");
    WaitForOperationComplete(D::kPresetTimeoutMs);
    m_dlMaxLevel = D::kUnknown;
    m_dlMinLevel = D::kUnknown;
    m_ulReferenceMax = D::kUnknown;
    Get_ZNTV_SCPI_Version();
}

void CZentrovaSCPICommonManager::ClearStatus()
{
    ManagerProfile profile("ClearStatus");
    IsEquipmentPresent();
    m_pEquip->Write("*CLS");
    WaitForOperationComplete(detail_CZentrovaSCPICommonManager::kDefaultOpcTimeoutMs);
}

void CZentrovaSCPICommonManager::CheckForErrors()
{
    ManagerProfile profile("CheckForErrors", detail_CZentrovaSCPICommonManager::kErrorCheckCategory);
    if (!m_pEquip)
        IsEquipmentPresent();
    const int32_t status = m_pEquip->QueryInt("*ESR?");
    if (status != 0) {
        m_text.Begin() << "ZNTV SCPI reported an error: " << static_cast<int>(status)
                       << " . Please check the command sent to test instrument, such as command size";
        m_text.Throw();
    }
}

std::string CZentrovaSCPICommonManager::GetMeasurementStatusText(int status)
{
    switch (status) {
    case 0: return "Measurement OK.";
    case 1: return "Trigger failure.";
    case 2: return "Input power over range.";
    case 3: return "Input power under range.";
    case -1: return "Intergrity Error.";
    default: return "Unknown Error.";
    }
}

std::string CZentrovaSCPICommonManager::GetMeasurementStatusErrorName(int status)
{
    switch (status) {
    case 0: return "";
    case 1: return "DEVUD_MEASUREMENT_TIME_OUT";
    case 2: return "DEVUD_MEASUREMENT_OVERDRIVEN";
    case 3: return "DEVUD_MEASUREMENT_UNDERDRIVEN";
    case -1: return "DEVUD_GENERAL_EXCEPTION";
    default: return "GENERAL_EXCEPTION";
    }
}

void CZentrovaSCPICommonManager::SwitchApplication(int technology)
{
    ManagerProfile profile("SwitchApplication");
    IsEquipmentPresent();
    m_technology = technology;
}

void CZentrovaSCPICommonManager::ResetState()
{
    m_resetValueA = 2;
    m_resetValueB = -1;
}
