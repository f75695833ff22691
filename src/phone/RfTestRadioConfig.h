#pragma once
// FTM RF-test radio configuration of allocated carriers, its drop, and the
// Tx control of a list of Tx settings (with the two-group power split).
#include <cstdint>
#include <string>
#include <vector>

#include "phone/CFtmRfTestContext.h"
#include "phonelib/diag/DlixTypes.h"

// Carriers 0 to lastIndex; false when lastIndex is outside the carriers or
// the list would exceed its limit (nothing past either is read or written).
bool BuildRadioConfigureRequest(const std::vector<RfTestCarrier>& carriers, FtmPropertyList& list, uint32_t lastIndex);
bool BuildCarrierConfigureProperties(const std::vector<RfTestCarrier>& carriers, FtmPropertyList& list,
                                     uint32_t carrierIndex);
// False with the reason in `error` for a request that cannot be made (a
// power split whose allocation B is not positive, a list beyond its limit).
bool BuildTxControlRequest(const std::vector<RfTestTxSetting>& settings, FtmPropertyList& list, std::string& error);
// The two groups' powers of a split (tenths of dB); false when allocation B
// is not positive (the split has no finite value then).
bool SplitTxPower(uint32_t power, int32_t allocationB, uint32_t& first, uint32_t& second);
