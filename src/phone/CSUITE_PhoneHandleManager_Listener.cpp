#include "phone/CSUITE_PhoneHandleManager_Listener.h"

#include "phonelib/handles/CTRUX_HandleManager.h"

CSUITE_PhoneHandleManager_Listener::CSUITE_PhoneHandleManager_Listener()
{
    m_registration.Register(new TestExecEventCallback<CSUITE_PhoneHandleManager_Listener>(
        this, &CSUITE_PhoneHandleManager_Listener::OnTestExecEvent));
}

CSUITE_PhoneHandleManager_Listener::~CSUITE_PhoneHandleManager_Listener() = default;

void CSUITE_PhoneHandleManager_Listener::OnTestExecEvent(int* argument)
{
    if (argument != nullptr && *argument == 0)
        DLIX_CloseAllConnections();
}

CSUITE_PhoneHandleManager_Listener& GetPhoneHandleManagerListener()
{
    static CSUITE_PhoneHandleManager_Listener listener;
    return listener;
}
