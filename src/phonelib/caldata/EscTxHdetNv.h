#pragma once
// HDET versus AGC, LPM HDET, HDET offset and span and the limit-versus-
// frequency item of an ESC Tx NV run.
#include <cstdint>
#include <vector>

class TRUX_CalDataManager;

namespace esc_tx_nv {

struct HdetInput {
    int member = 0;  // 0 first, 1 V2, 2 prototype-calibration member
    uint16_t nvMode = 0;
    uint16_t chain = 0;
    const uint8_t* records = nullptr;
    uint32_t count = 0;
    const uint8_t* params = nullptr;  // HdetNvParams
    uint8_t* hdetResult = nullptr;    // HdetNvResult
    uint8_t* limResult = nullptr;     // LimVsFreqNvResult
    int32_t referenceChannel = 0;
    bool cache = false;
};

class EscTxHdetNv {
public:
    EscTxHdetNv(TRUX_CalDataManager& manager, const HdetInput& in);
    // Fills the manager's power, HDET and LPM HDET stores from the records
    // and logs them as "Measurement Data::Power vs HDET".
    void Collect();
    // The HDET tables, offsets, spans and items, then limit versus
    // frequency over the run's uplink channels.
    void Generate(const std::vector<int32_t>& uplink);

private:
    struct Curve {
        std::vector<double> power;
        std::vector<double> reading;
    };
    Curve Filter(bool lpm) const;
    int32_t Value(const Curve& curve, double power) const;
    void Warn(const char* text) const;
    void LimitVsFrequency(const Curve& hdet, const std::vector<int32_t>& uplink);

    TRUX_CalDataManager& m_manager;
    HdetInput m_in;
};

} // namespace esc_tx_nv
