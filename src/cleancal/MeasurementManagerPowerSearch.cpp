// The Tx power search: steps the phone's Tx gain until the tester measures
// a power inside the tolerance window, first by the slope estimate and, once
// two powers are known, by interpolation in the table of measured points.
#include <algorithm>
#include <cmath>
#include <map>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/PowerTableLookup.h"
#include "cleancal/MeasurementManagerMessages.h"
#include "managers/testers/ManagerProfile.h"

namespace {
namespace detail_MeasurementManagerPowerSearch {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kName = "IRFCalCleanMeasurementManager::Search_For_Power";


std::string PowerLine(double power, int32_t pdm) {
    std::ostringstream os;
    os << "\tTx power: " << power << " PDM: " << pdm;
    return os.str();
}
}  // namespace detail_MeasurementManagerPowerSearch
}  // namespace

void IRFCalCleanMeasurementManager::Search_For_Power(int32_t startPdm, double targetPower, double slope,
                                                     double minTolerance, double maxTolerance, int32_t& outPdm,
                                                     double& outPower, int32_t limitA, int32_t limitB) {
    namespace d = detail_MeasurementManagerPowerSearch;
    ManagerProfile profile("Search_For_Power", d::kMeasMgr);
    if (slope == 0.0) {
        m_message.str("");
        m_message << "Slope of zero is not allowed. " << d::kName;
        throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
    }
    if (!(maxTolerance > minTolerance)) {
        m_message.str("");
        m_message << "Min tolerance must be lower than max tolerance." << " They are " << minTolerance << " and "
                  << maxTolerance << " respectively. " << d::kName;
        throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
    }
    std::map<double, int32_t> table;
    int32_t pass = 1;
    MeasurementManager_WriteDebug("Tx power search...");

    outPdm = startPdm;
    double measured = 0.0;
    UUT_Set_Tx_Gain_And_TE_Level(outPdm, targetPower, measured);
    outPower = measured;
    table[measured] = startPdm;
    MeasurementManager_WriteDebug(d::PowerLine(measured, startPdm));

    const int32_t lo = std::min(limitA, limitB);
    const int32_t hi = std::max(limitA, limitB);
    int32_t current = startPdm;
    double previousPower = measured;
    int32_t previousPdm = startPdm;
    double powerDiff = slope;
    int32_t pdmDiff = 1;
    const int32_t sign = slope > 0 ? 1 : -1;
    const double low = targetPower + minTolerance;
    const double high = targetPower + maxTolerance;

    while (measured < low || measured > high) {
        if (pass >= 10) {
            ++pass;
            break;
        }
        ++pass;
        if (pdmDiff == 0) pdmDiff = 1;
        double estimate = sign * std::fabs(powerDiff / pdmDiff);
        if (estimate == 0.0 || std::fabs(estimate - slope) > std::fabs(slope * 0.25)) estimate = slope;
        int32_t next = 0;
        if (table.size() < 2) {
            auto step = static_cast<int32_t>((targetPower - measured) / estimate);
            if (step == 0) step = sign;
            next = current + step;
        } else {
            PowerTable_LookupGain(table, targetPower, next, limitA, limitB);
            if (next == current) next = current - sign;
        }
        next = std::min(hi, std::max(lo, next));

        outPdm = next;
        UUT_Set_Tx_Gain_And_TE_Level(outPdm, targetPower, measured);
        outPower = measured;
        table[measured] = next;
        MeasurementManager_WriteDebug(d::PowerLine(measured, next));

        powerDiff = previousPower - measured;
        pdmDiff = previousPdm - next;
        previousPower = measured;
        previousPdm = next;
        current = next;
    }
    MeasurementManager_WriteDebug("Tx power search done.");
    if (measured >= low && measured <= high) return;

    m_message.str("");
    m_message << "Tx power search loop ran " << pass << " times searching for " << targetPower << " dBm +"
              << maxTolerance << "/-" << minTolerance << " dB of tolerance" << " with " << startPdm
              << " for starting tx agc pdm." << " The search did not converge. The last level and pdm are " << outPower
              << " and " << outPdm << ". Try relaxing"
              << " the tolerance(s) or make sure the UUT can consistently reach the desired level. " << d::kName;
    throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
}
