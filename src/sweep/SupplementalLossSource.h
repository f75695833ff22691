#pragma once
// Narrow access to the supplemental-loss database of the path-loss
// calibration manager. Until a source is installed the database counts as
// not in use.
#include <cstdint>

class ISupplementalLossSource {
public:
    virtual ~ISupplementalLossSource() = default;
    virtual bool InUse() = 0;
    // Loss in dB of an antenna port (counted from 1) at a frequency in MHz.
    virtual double Loss(int32_t port, double freqMhz) = 0;
};

ISupplementalLossSource* SetSupplementalLossSource(ISupplementalLossSource* source);
ISupplementalLossSource* SupplementalLossSource();
