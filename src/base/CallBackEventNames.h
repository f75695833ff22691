#pragma once
// Names of the callback events as the logs show them.

#include <cstdint>
#include <string>

// The event's log name; "UnknownEvent" for numbers without a name.
inline std::string GetCallBackEventName(int32_t event) {
    static const char* const kNames[] = {"AfterResetMobile",    "BeforeRecoverCallDrop",    "AfterRecoverCallDrop",
                                         "CDMA2000DebugOnFail", "InternalEventCsmMmUpdate", "RFSwitchPathUpdate",
                                         "PowerDown",           "BeforeResetMobile"};
    if (event == -1) return "AllEvents";
    if (event >= 0 && event < 8) return kNames[event];
    return "UnknownEvent";
}
