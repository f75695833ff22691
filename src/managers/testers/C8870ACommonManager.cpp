#include "managers/testers/C8870ACommonManager.h"

#include "managers/testers/TesterRegistry.h"
#include "repository/IGlobalRepository.h"

namespace detail_C8870ACommonManager {
const char kCapabilityKey[] = "MT8870A_RFSWITCH_CAPABILITY";
const char kPositionKey[] = "MT8870A_RFSWITCH_POSITION";
}

C8870ACommonManager::C8870ACommonManager(CIEEE488_EV* session) : m_pEquip(session)
{
    IGlobalRepository* repository = GetGlobalRepository();
    repository->SetBool(detail_C8870ACommonManager::kCapabilityKey, false, 3);
    repository->SetInt(detail_C8870ACommonManager::kPositionKey, 0, 3);
}

C8870ACommonManager::~C8870ACommonManager() = default;

void C8870ACommonManager::IsEquipmentPresent()
{
    if (!m_pEquip) {
        m_message.Begin() << "C8870ACommonManager" << "::IsEquipmentPresent" << " -- No equipment present.";
        m_message.Throw();
    }
}

void C8870ACommonManager::RegisterStationTesters()
{
    TesterRegistry<C8870ACommonManager>::Get().Register({"ANRITSUMT8870A"});
}

RefPtr<C8870ACommonManager> C8870ACommonManager::GetInstance(CIEEE488_EV* session)
{
    RegisterStationTesters();
    return TesterRegistry<C8870ACommonManager>::Get().Lookup(session, "CommonComponents\\Managers\\8870ACommonManager",
                                                            110);
}

void C8870ACommonManager::EnableRFSwitchCapability()
{
    GetGlobalRepository()->SetBool(detail_C8870ACommonManager::kCapabilityKey, true, 3);
}

void C8870ACommonManager::SetRFSwitchPosition(unsigned position)
{
    IGlobalRepository* repository = GetGlobalRepository();
    if (repository->GetBool(detail_C8870ACommonManager::kCapabilityKey))
        repository->SetInt(detail_C8870ACommonManager::kPositionKey, static_cast<int>(position), 3);
}
