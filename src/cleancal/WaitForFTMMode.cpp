#include "cleancal/WaitForFTMMode.h"

#include <string>

#include "cleancal/CleanCalServices.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phonelib/diag/DlixApi.h"
#include "platform/Clock.h"

bool WaitForFTMMode(void* handle, uint32_t timeoutMs) {
    if (!handle) {
        handle = cleancal_services::CurrentPhoneHandleOrNull();
        if (!handle) {
            GetUIManager()->WriteError("Phone handle is NULL ", true);
            return false;
        }
    }
    const uint32_t start = platform::GetTickCount();
    for (;;) {
        uint32_t mode = 0;
        if (!DLIX_GetPhoneOperatingMode(handle, &mode)) return true;
        const uint32_t elapsed = platform::GetTickCount() - start;
        if (mode == 1) {
            GetUIManager()->WriteDebug("FTM mode reached after " + std::to_string(elapsed) + " ms", true);
            return true;
        }
        if (elapsed >= timeoutMs) {
            GetUIManager()->WriteError("The operating mode did not change to FTM mode within the timeout ( = " +
                                           std::to_string(timeoutMs) + " ms )",
                                       true);
            return false;
        }
        platform::SleepMs(200);
    }
}
