#pragma once
// The multi-linearizer image of the ESC Tx NV generation, built from the
// sweep records of one calibration run. The records are read in place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace esc_tx_nv {

enum class Member { Esc, EscV2, ProtoCal };

struct MultiLinInput {
    Member member = Member::Esc;
    uint16_t nvMode = 0;
    const uint8_t* records = nullptr;  // count records of 58,158 bytes, back to back
    uint32_t count = 0;
    int32_t referenceChannel = 0;
    int32_t defaultUpperChannel = 0;
    // FBRx channels (converted, 16 bits): where a reference channel outside
    // the uplink list may have been measured.
    std::vector<uint16_t> fbrxChannels;
};

} // namespace esc_tx_nv

namespace detail_EscTxNvGenerator {
class Builder;
}

namespace esc_tx_nv {
// The multi-linearizer item in two stages: the tables (channel list,
// linearizers, DPDs, reference check, frequency compensation), then, after
// the other items of the run, the delta-gain variants and the header.
class MultiLinearizer {
public:
    MultiLinearizer(const MultiLinInput& in, uint8_t* area);
    ~MultiLinearizer();
    void BuildTables();
    const std::vector<int32_t>& UplinkChannels() const;
    // Returns the item length (4 plus the variants).
    size_t Finish();
    uint16_t VariantCount() const;

private:
    std::unique_ptr<detail_EscTxNvGenerator::Builder> m_builder;
};
} // namespace esc_tx_nv

namespace esc_tx_nv {
// Fills the multi-linearizer payload area (kMultiLinArea bytes at area) and
// returns the item length (4 plus the variants; 4 alone when none were
// written). Throws TRUX_CalDataManager_Exception* on the generation's
// errors and when the variants would not fit the area.
size_t BuildMultiLinearizer(const MultiLinInput& in, uint8_t* area);

} // namespace esc_tx_nv
