#pragma once
// Brings an 8960 tester to a test application and revision that the station
// configuration allows ("8960:name=rev1,rev2=fs1" items separated by ";"),
// switching and waiting for the tester when it runs another one.
#include "base/RefPtr.h"
#include "equipment/CIEEE488_EV.h"

#include <string>

class CUIManagerV1_0;

class C8960AppLoader {
public:
    explicit C8960AppLoader(CIEEE488_EV* session);
    virtual ~C8960AppLoader();
    C8960AppLoader(const C8960AppLoader&) = delete;
    C8960AppLoader& operator=(const C8960AppLoader&) = delete;

    // Throws "GENERAL_COULD_NOT_SET_CALLPROCSYSTEM" without a session.
    virtual void IsCallProcessorPresent();

    static RefPtr<C8960AppLoader> GetInstance(CIEEE488_EV* session);
    static void RegisterStationTesters();

    // Keeps an allowed running application, else selects the best allowed
    // installed one and waits up to `timeoutSeconds` (process clock) until
    // the tester reports it. `name` and `revision` tell what runs now.
    void SwitchTestApplication(unsigned timeoutSeconds, bool& switched, const std::string& allowedList,
                               std::string& name, std::string& revision);
    // True when the chosen application may not use the fast format switch.
    bool IsFastSwitchDisabled() const { return m_bFastSwitchDisabled; }

private:
    void Switch(unsigned timeoutSeconds, bool& switched, const std::string& allowedList, std::string& name,
                std::string& revision);

    CIEEE488_EV* m_pEquip;
    bool m_bFastSwitchDisabled = false;
    CUIManagerV1_0* m_pUIManager;
};
