#pragma once
// What the call-box link managers share about path losses: the station's
// loss of a cal path at a frequency, and the read-back of a tester's
// correction table held as a frequency list (hertz) and a gain list.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CIEEE488_EV;
class ICalibrationManager;

namespace link_losses {

// The loss (dB) of the cal path at the frequency (MHz); raises when the
// station's calibration manager is not there.
double PathLoss(ICalibrationManager* calibration, int32_t path, double mhz);

// The tester's correction points (MHz, dB gain): none while the correction
// is off ("SYSTem:CORRection:STATe?" answers 0) or when a frequency reads as
// the not-a-number value; lists of different lengths raise the count
// message ending with `operation`.
std::vector<std::pair<double, double>> ReadCorrectionGains(CIEEE488_EV* session, const std::string& frequencyQuery,
                                                           const std::string& gainQuery, const std::string& operation);

}  // namespace link_losses
