#include "cleancal/LinkManagerLosses.h"

#include <cstdlib>
#include <sstream>

#include "base/CApplicationException.h"
#include "equipment/CIEEE488_EV.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace link_losses {

double PathLoss(ICalibrationManager* calibration, int32_t path, double mhz) {
    if (!calibration)
        throw CApplicationException("GENERAL_EXCEPTION", "No calibration manager: the path loss cannot be looked up.",
                                    "", -1, "");
    return calibration->GetLoss(path, mhz);
}

std::vector<std::pair<double, double>> ReadCorrectionGains(CIEEE488_EV* session, const std::string& frequencyQuery,
                                                           const std::string& gainQuery, const std::string& operation) {
    std::vector<std::pair<double, double>> table;
    if (session->QueryInt("SYSTem:CORRection:STATe?") == 0) return table;
    const std::vector<std::string> frequencies = SplitString(session->QueryTrimmed(frequencyQuery), ',');
    const std::vector<std::string> gains = SplitString(session->QueryTrimmed(gainQuery), ',');
    if (frequencies.size() != gains.size()) {
        std::ostringstream m;
        m << "The number of frequencies and path losses are not equal." << " They are " << frequencies.size()
          << " and " << gains.size() << " respectively. " << operation;
        throw CApplicationException("GENERAL_EXCEPTION", m.str(), "", -1, "");
    }
    for (size_t i = 0; i < frequencies.size(); ++i) {
        const double mhz = std::strtod(frequencies[i].c_str(), nullptr) / 1e6;
        // 9.91E37 Hz is the testers' not-a-number: no table.
        if (mhz >= 9.91e31) return {};
        table.emplace_back(mhz, std::strtod(gains[i].c_str(), nullptr));
    }
    return table;
}

}  // namespace link_losses
