#include "managers/testers/C8870ACommonManager.h"

#include "managers/testers/TesterRegistry.h"
#include "managers/testers/RFSwitchKeys.h"

namespace detail_C8870ACommonManager {
const RFSwitchKeys& SwitchKeys()
{
    static const RFSwitchKeys keys("MT8870A");
    return keys;
}
} // namespace detail_C8870ACommonManager

C8870ACommonManager::C8870ACommonManager(CIEEE488_EV* session) : m_pEquip(session)
{
    detail_C8870ACommonManager::SwitchKeys().Reset();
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
    detail_C8870ACommonManager::SwitchKeys().Enable();
}

void C8870ACommonManager::SetRFSwitchPosition(unsigned position)
{
    detail_C8870ACommonManager::SwitchKeys().SetPosition(position);
}
