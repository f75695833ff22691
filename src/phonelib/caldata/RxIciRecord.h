#pragma once
// Byte layout of the Rx ICI calibration record (packed, little-endian).
#include <cstddef>

namespace rx_ici_record {

constexpr size_t kSize = 25754;
constexpr size_t kCapture = 0; // 12800 (I, Q) pairs of int8
constexpr size_t kTaps = 25600; // 16 (int32 real, int32 imaginary)
constexpr size_t kCarrier = 25728;
constexpr size_t kSnr = 25730; // double
constexpr size_t kArrayNv = 25738;
constexpr size_t kKeepExisting = 25742;
constexpr size_t kExponent = 25746;
constexpr size_t kTapCount = 25750;
constexpr size_t kMaxTaps = 16;

} // namespace rx_ici_record
