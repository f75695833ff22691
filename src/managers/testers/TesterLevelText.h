#pragma once
// Texts and lists the tester managers share: the out-of-range message of a
// downlink or analyzer level check, and the frequency and gain lists of a
// correction table with frequencies of 1 to 2700 MHz.
#include "managers/testers/ManagerMessage.h"

#include <string>
#include <utility>
#include <vector>

namespace tester_levels {

// The connector texts of the level messages.
inline constexpr char kInOutPort[] = " dBm falls outside \"RF IN/OUT\" Port capability range of ";
inline constexpr char kOutOnlyPort[] = " dBm falls outside \"RF OUT ONLY\" Port capability range of ";

// prefix + level + connector + upper + " to " + lower + " dBm while using " +
// loss + " dBm path loss.", composed in the manager's buffer.
std::string OutOfRange(ManagerMessage& buffer, const std::string& prefix, double level, const std::string& connector,
                       double upper, double lower, double loss);

// True when minimum <= power <= maximum (message untouched); otherwise the
// message names the power, the connector, minimum, maximum and the loss.
bool CheckAnalyzerInput(ManagerMessage& buffer, double power, double minimum, double maximum, double loss,
                        const std::string& connector, std::string& message);

// The frequency ("<f>MHz") and gain (3 decimals) lists of a correction table,
// ","-joined in the table's order. Frequencies outside 1-2700 MHz are skipped
// with a warning on the error stream; a loss outside [minLoss, maxLoss]
// throws "... Use values between" + limitsText + " dB inclusive. " + operation.
struct CorrectionLists {
    std::string frequencies;
    std::string gains;
};
CorrectionLists BuildCorrectionLists(ManagerMessage& buffer, const std::vector<std::pair<double, double>>& table,
                                     double minLoss, double maxLoss, const std::string& limitsText,
                                     const char* operation);

} // namespace tester_levels
