#pragma once
// The RZC view of the RF configuration that the RFM path query reads: path
// groups of a band, each with its Tx (kind 0) and Rx (kind 1) path records;
// in an Rx list the first record is the PRx path, the second the DRx path.
#include <cstdint>
#include <map>
#include <vector>

struct RfmPathRecord {
    uint32_t Signal_Path = 0;
    uint16_t Device = 0;
    uint16_t Antenna_Path = 0;
    uint16_t PLL_Id = 0;
    int32_t Tune_Order = 0;
    int32_t Antenna_Number = -1;
};

struct RfmPathGroup {
    std::map<int32_t, std::vector<RfmPathRecord>> paths;  // 0 Tx, 1 Rx
};

class IRfmPathGroupSource {
public:
    virtual ~IRfmPathGroupSource() = default;
    // The GSM band's path groups in the repository's order, selected for a
    // Tx or an Rx query and by calibration action.
    virtual std::vector<RfmPathGroup> QueryPaths(int32_t band, bool txQuery, const std::vector<uint8_t>& actions) = 0;
    // Rebuilds the group of a tune-order index; false when there is none.
    virtual bool GetPathGroupByTuneOrder(int32_t band, int32_t tuneOrder, RfmPathGroup& group) = 0;
};

namespace cleancal_services {
// The self-calibration view of the RF paths (RZCRfmPathGroupSource) unless
// another source is installed; null: none.
IRfmPathGroupSource* GetRfmPathGroupSource();
void SetRfmPathGroupSource(IRfmPathGroupSource* source);
}  // namespace cleancal_services
