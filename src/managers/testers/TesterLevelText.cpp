#include "managers/testers/TesterLevelText.h"

#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "platform/WinFormat.h"

namespace tester_levels {

std::string OutOfRange(ManagerMessage& buffer, const std::string& prefix, double level, const std::string& connector,
                       double upper, double lower, double loss)
{
    buffer.Begin() << prefix << level << connector << upper << " to " << lower << " dBm while using " << loss
                   << " dBm path loss.";
    return buffer.Text();
}

bool CheckAnalyzerInput(ManagerMessage& buffer, double power, double minimum, double maximum, double loss,
                        const std::string& connector, std::string& message)
{
    if (minimum <= power && power <= maximum)
        return true;
    buffer.Begin() << "Analyzer Expected Input Power of " << power << connector << minimum << " to " << maximum
                   << " dBm while using " << loss << " dBm path loss.";
    message = buffer.Text();
    return false;
}

CorrectionLists BuildCorrectionLists(ManagerMessage& buffer, const std::vector<std::pair<double, double>>& table,
                                     double minLoss, double maxLoss, const std::string& limitsText,
                                     const char* operation)
{
    CorrectionLists lists;
    for (const auto& [frequency, loss] : table) {
        if (frequency < 1 || frequency > 2700) {
            buffer.Begin() << "Warning: Given frequency of \"" << frequency << "\" MHz is not allowed and will be ignored."
                           << " Use values between 1 and 2700 MHz inclusive. " << operation;
            GetUIManager()->WriteError(buffer.Text(), true);
            continue;
        }
        if (loss < minLoss || loss > maxLoss) {
            buffer.Begin() << "Given path loss of \"" << loss << "\" dB is not allowed." << " Use values between"
                           << limitsText << " dB inclusive. " << operation;
            buffer.Throw();
        }
        if (!lists.frequencies.empty()) {
            lists.frequencies += ",";
            lists.gains += ",";
        }
        lists.frequencies += platform::WinFormat("%g", frequency) + "MHz";
        lists.gains += platform::WinFormat("%g", RoundToDecimalPlaces(loss, 3));
    }
    return lists;
}

} // namespace tester_levels
