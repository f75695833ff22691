#pragma once
// Closes every phone connection of the library when the suite announces its
// shutdown (the test-execution notification "SHUTDOWN", value 0). One per
// process, built on the first phone-handle request.
#include "logging/streams/TestExecNotificationRegistry.h"

class CSUITE_PhoneHandleManager_Listener {
public:
    CSUITE_PhoneHandleManager_Listener();
    // Withdraws the registration.
    virtual ~CSUITE_PhoneHandleManager_Listener();
    CSUITE_PhoneHandleManager_Listener(const CSUITE_PhoneHandleManager_Listener&) = delete;
    CSUITE_PhoneHandleManager_Listener& operator=(const CSUITE_PhoneHandleManager_Listener&) = delete;

    // Value 0 closes every connection; any other value is ignored.
    void OnTestExecEvent(int* argument);

private:
    TestExecNotificationRegistry m_registration;
};

// The process's listener, built on the first call.
CSUITE_PhoneHandleManager_Listener& GetPhoneHandleManagerListener();
