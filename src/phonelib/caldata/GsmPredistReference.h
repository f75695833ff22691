#pragma once
// The transmitted envelopes (amplitude per capture sample) that captured GSM
// waveforms are compared with: table A for the linear predistortion (5,000
// points, 5,500 in swapped mode), table B for the self-calibration DPD.
#include <cstddef>

namespace gsm_predist_reference {

constexpr size_t kTableASize = 5500;
constexpr size_t kTableBSize = 5265;
extern const float kTableA[kTableASize];
extern const float kTableB[kTableBSize];

} // namespace gsm_predist_reference
