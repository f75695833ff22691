// One line of the automation server's JSON-RPC input (request, notification
// or batch) through the same handling as a line read from standard input;
// responses and notifications go to /dev/null. Each input gets a new server
// object (with its own test database and logs); what the calls leave in the
// process-wide repository (station and equipment items) is cleared through
// the server object afterwards, and the calibration manager is shut down as
// at the end of a session. Suite environment variables an input sets stay:
// nothing but GetEnvironmentVar's answer depends on them.
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "FuzzScratch.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"
#include "server/CRFCalibration.h"
#include "server/JsonRpcServer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::string line(reinterpret_cast<const char*>(data), size);
    // ServeJsonRpc hands over lines without their line end.
    if (line.find('\n') != std::string::npos)
        return 0;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos)
        return 0;
    ProtocolWriter writer(sink);
    {
        JsonRpcServer server(writer);
        server.HandleLine(line);
        server.Object().ClearStationConfig();
        server.Object().ClearEquipConfig();
    }
    try {
        ShutdownCalibrationManager();
    } catch (...) {
    }
    return 0;
}
