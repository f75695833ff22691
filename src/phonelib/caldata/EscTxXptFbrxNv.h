#pragma once
// XPT delay, pin-calibration, peak-compression, FBRx gain and FBRx DC items
// of an ESC Tx NV run, written into their sections of the result record.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class TRUX_CalDataManager;

namespace esc_tx_nv {

struct XptFbrxInput {
    uint16_t nvMode = 0;
    uint16_t chain = 0;
    const uint8_t* records = nullptr;
    uint32_t count = 0;
    uint8_t* result = nullptr;  // ESCTxNvResult
    bool cache = false;
};

class EscTxXptFbrxNv {
public:
    EscTxXptFbrxNv(TRUX_CalDataManager& manager, const XptFbrxInput& in);
    // Presets: XPT delay counts 0, FBRx gain marker 255, pin compensation
    // 0x7FFF.
    void Preset();
    // The FBRx channel list (converted, 16 bits); more than 16 fails.
    const std::vector<uint16_t>& BuildFbrxChannels();
    // Record pass: XPT delays, pin calibration and FBRx gain entries.
    void Collect();
    void StoreFbrxDc();
    // XPT delay, pin-compensation, peak-compression items and the pin
    // channel list.
    void StoreXptAndPinItems();
    void StoreFbrxGain();

private:
    void AddLteDelay(uint16_t channel, int32_t code, int32_t base, int16_t o1, int16_t o2, int16_t o3);
    void AddDelayVsFreq(size_t payload, uint8_t& count, uint16_t channel, int32_t delay);

    TRUX_CalDataManager& m_manager;
    XptFbrxInput m_in;
    std::vector<uint16_t> m_fbrxChannels;
    // XPT delay.
    int m_i3 = 0, m_i5 = 0, m_lteCount = 0;
    uint8_t m_wcdmaCount = 0, m_tdsCount = 0;
    // Pin calibration.
    std::map<uint8_t, std::vector<uint16_t>> m_pinValues;
    std::map<int32_t, int32_t> m_peaks;
    std::vector<int32_t> m_pinChannels;
    int m_pinReference = 0;
    // FBRx gain.
    bool m_fbrxPresent = false;
    uint16_t m_fbrxEntries = 0;
    size_t m_fbrxUsed = 0;
    std::vector<uint8_t> m_fbrxModes;
};

} // namespace esc_tx_nv
