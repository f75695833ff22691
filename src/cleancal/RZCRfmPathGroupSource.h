#pragma once
// The measurement manager's RFM path groups answered by the self-calibration
// view of the band's RF paths (technology 2, sub-band 0): a Tx query groups
// the transmit paths with their receive tune order, an Rx query the receive
// paths with the transmit paths tuned with them. Each record's tune-order
// index is its RF path record index in the view.
#include "cleancal/RfmPathGroups.h"

class RZCRfmPathGroupSource : public IRfmPathGroupSource {
public:
    std::vector<RfmPathGroup> QueryPaths(int32_t band, bool txQuery, const std::vector<uint8_t>& actions) override;
    bool GetPathGroupByTuneOrder(int32_t band, int32_t tuneOrder, RfmPathGroup& group) override;

    // The process's instance, the measurement manager's default source.
    static RZCRfmPathGroupSource& Instance();
};
