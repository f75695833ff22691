#pragma once
// The common manager of an MT8870A tester: presence and the RF switch keys
// its switch driver keeps in the global repository.
#include "base/RefPtr.h"
#include "equipment/CIEEE488_EV.h"
#include "managers/testers/ManagerMessage.h"

class C8870ACommonManager {
public:
    // Resets "MT8870A_RFSWITCH_CAPABILITY" (false) and
    // "MT8870A_RFSWITCH_POSITION" (0), lifetime 3.
    explicit C8870ACommonManager(CIEEE488_EV* session);
    virtual ~C8870ACommonManager();
    C8870ACommonManager(const C8870ACommonManager&) = delete;
    C8870ACommonManager& operator=(const C8870ACommonManager&) = delete;

    // Throws when the manager has no session.
    virtual void IsEquipmentPresent();

    // The manager of the session; for a null session that of the station's
    // call processor (else the first registered).
    static RefPtr<C8870ACommonManager> GetInstance(CIEEE488_EV* session);
    static void RegisterStationTesters();

    void EnableRFSwitchCapability();
    // Stores the position only while the switch capability is on.
    void SetRFSwitchPosition(unsigned position);

private:
    CIEEE488_EV* m_pEquip;
    ManagerMessage m_message;
};
