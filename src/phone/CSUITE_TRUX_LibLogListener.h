#pragma once
// The phone library's log listener: switches the library's debug log on into
// the station's temporary folder (a folder per DUT on a multi-DUT station)
// and turns every text-log record of the library into a time point of the
// time profiler, so phone traffic shows in the profile next to test steps.
// One per process, registered for every phone by the phone handle manager.
#include <cstdint>
#include <string>

#include "phonelib/async/CTRUX_Async_Listener.h"

class CSUITE_TRUX_LibLogListener : public CTRUX_Async_Listener {
public:
    static constexpr char kLogRoot[] = "C:\\Zentrova\\KIVRA\\Temp\\";
    static constexpr char kLogFileName[] = "PhoneLog.txt";

    // Reads the debug mask and the DUT index, hands mask and log file to the
    // phone library and records file and folder in the repository.
    CSUITE_TRUX_LibLogListener();

    // A record: the 16-bit message kind, then the text 8 bytes further.
    // Never throws.
    void Collect(uint32_t size, const uint8_t* record) override;

    // The log folder ("...\Temp\" or "...\Temp\DUT_<n>\") of a DUT index.
    static std::string LogFolder(long dutIndex);
};

// The process's listener, built and registered with the dispatcher for all
// phones on the first call.
CSUITE_TRUX_LibLogListener& GetPhoneLibraryLogListener();
