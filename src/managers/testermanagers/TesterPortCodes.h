#pragma once
// Port codes shared by the tester managers and their callers, and the cal
// path numbers of a port in the station's calibration database.
#include <cstdint>

namespace TesterPortCodes {

inline constexpr int32_t NONE = 0;
// IF ports 1 to 3.
inline constexpr int32_t IF_PORT_1 = 1;
inline constexpr int32_t IF_PORT_3 = 3;
// RF ports 1 to 6: the callers' 1-based RF port number plus 50.
inline constexpr int32_t RF_PORT_1 = 51;
inline constexpr int32_t RF_PORT_6 = 56;

inline constexpr bool IsRFPort(int32_t code) { return code >= RF_PORT_1 && code <= RF_PORT_6; }

// The receive side of a port (the tester measures the phone there).
inline constexpr int32_t ReceiveCalPath(int32_t code) { return code * 10 + 1004; }
// The transmit side of a port (the tester's generator output there).
inline constexpr int32_t TransmitCalPath(int32_t code) { return code * 10 + 1005; }

} // namespace TesterPortCodes
