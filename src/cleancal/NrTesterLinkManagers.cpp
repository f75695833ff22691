#include "cleancal/NrTesterLinkManagers.h"

#include <map>

#include "cleancal/CleanCalServices.h"
#include "managers/testers/ManagerProfile.h"

namespace {
namespace detail_NrTesterLinkManagers {
constexpr uint32_t kRfLinkMgr = 4096;

std::map<std::string, NrCommonManagerLookup>& Lookups() {
    static std::map<std::string, NrCommonManagerLookup> lookups;
    return lookups;
}

const char* ManagerClassOf(NrTesterLinkManager::Family f) {
    switch (f) {
        case NrTesterLinkManager::Family::UXM: return "CUXMCommonManager";
        case NrTesterLinkManager::Family::CMP200: return "CCMP200CommonManager";
        case NrTesterLinkManager::Family::MT8000: return "CMT8000CommonManager";
        case NrTesterLinkManager::Family::IQGIG: return "CIQGIGCommonManager";
        case NrTesterLinkManager::Family::E7760: return "CE7760CommonManager";
    }
    return "";
}

std::shared_ptr<INrTesterCommonManager> LookUp(NrTesterLinkManager::Family f, const char* linkClass,
                                               CIEEE488_EV* session) {
    const std::string manager = ManagerClassOf(f);
    const std::string missing = manager + " (for " + linkClass + ")";
    auto it = Lookups().find(manager);
    if (it == Lookups().end() || !it->second) cleancal_services::ThrowNotAvailable(missing);
    std::shared_ptr<INrTesterCommonManager> found = it->second(session);
    if (!found) cleancal_services::ThrowNotAvailable(missing);
    return found;
}
}  // namespace detail_NrTesterLinkManagers
}  // namespace

void SetNrCommonManagerLookup(const std::string& managerClass, NrCommonManagerLookup lookup) {
    if (lookup) detail_NrTesterLinkManagers::Lookups()[managerClass] = std::move(lookup);
    else detail_NrTesterLinkManagers::Lookups().erase(managerClass);
}

NrTesterLinkManager::NrTesterLinkManager(Family family)
    : m_family(family), m_common(detail_NrTesterLinkManagers::LookUp(family, ClassName(), m_session)) {}

const char* NrTesterLinkManager::ClassName() const {
    switch (m_family) {
        case Family::UXM: return "CRFLinkManager_UXM";
        case Family::CMP200: return "CRFLinkManager_CMP200";
        case Family::MT8000: return "CRFLinkManager_MT8000";
        case Family::IQGIG: return "CRFLinkManager_IQGIG";
        case Family::E7760: return "CRFLinkManager_E7760";
    }
    return "";
}

void NrTesterLinkManager::CheckPresence(const char* operation) {
    ManagerProfile profile(std::string(ClassName()) + "::" + operation, detail_NrTesterLinkManagers::kRfLinkMgr);
    Is_Equip_Present();
}

void NrTesterLinkManager::TE_Set_Technology(int32_t& technology, std::string&, std::string&) {
    CheckPresence("TE_Set_Technology");
    m_technology = technology;
}

void NrTesterLinkManager::TE_Set_Band(int32_t& band, int32_t, bool skipPresenceCheck) {
    ManagerProfile profile(std::string(ClassName()) + "::TE_Set_Band", detail_NrTesterLinkManagers::kRfLinkMgr);
    if (!skipPresenceCheck) Is_Equip_Present();
    m_band = band;
}

void NrTesterLinkManager::TE_Preset() {
    ManagerProfile profile(std::string(ClassName()) + "::TE_Preset", detail_NrTesterLinkManagers::kRfLinkMgr);
    Is_Equip_Present();
    Reset_Link_Info();
    m_common->Preset();
    switch (m_family) {
        case Family::UXM:
            m_common->ClearStatus();
            m_common->SetOutputOff();
            m_common->SetRFInPort(51);
            break;
        case Family::CMP200: m_common->SetRFInPort(51); break;
        case Family::MT8000:
            m_common->SetLossTablePorts(51, 52);
            m_common->SetRFInPort(51);
            break;
        case Family::IQGIG:
            m_common->SetLossTablePorts(51, 52);
            m_common->SetRFInPort(52);
            break;
        case Family::E7760:
            m_common->ClearStatus();
            m_common->SetOutputAndPortsOff();
            m_common->SetRFInPort(51);
            break;
    }
}

void NrTesterLinkManager::TE_Set_Loss_Table_Ports(int32_t a, int32_t b) {
    if (m_family == Family::MT8000) return;
    m_common->SetLossTablePorts(50 + a, 50 + b);
}

void NrTesterLinkManager::TE_Clear_Path_Losses() {
    CheckPresence("TE_Clear_Path_Losses");
    m_common->Clear_Path_Loss_Table();
}

IRFLinkManager* CRFLinkManager_UXM::GetInstance() {
    static CRFLinkManager_UXM instance;
    return &instance;
}
IRFLinkManager* CRFLinkManager_CMP200::GetInstance() {
    static CRFLinkManager_CMP200 instance;
    return &instance;
}
IRFLinkManager* CRFLinkManager_MT8000::GetInstance() {
    static CRFLinkManager_MT8000 instance;
    return &instance;
}
IRFLinkManager* CRFLinkManager_IQGIG::GetInstance() {
    static CRFLinkManager_IQGIG instance;
    return &instance;
}
IRFLinkManager* CRFLinkManager_E7760::GetInstance() {
    static CRFLinkManager_E7760 instance;
    return &instance;
}
