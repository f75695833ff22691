#include "cleancal/PowerTableLookup.h"

#include "phonelib/caldata/TRUX_2DVECTOR.h"

void PowerTable_LookupGain(const std::map<double, int32_t>& table, double targetPower, int32_t& outPdm,
                           int32_t limitA, int32_t limitB) {
    TRUX_NamedVector<double> powers;
    TRUX_NamedVector<int32_t> pdms;
    for (const auto& [power, pdm] : table) {
        powers.values.push_back(power);
        pdms.values.push_back(pdm);
    }
    outPdm = TRUX_2DVECTOR<double, int32_t>(&powers, &pdms).InterpolateClamped(targetPower, limitA, limitB);
}
