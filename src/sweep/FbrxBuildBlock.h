#pragma once
// The FBRx gain build block (2705 bytes): gain-state entries with their
// expected Tx power and one 24-byte Tx settings entry each.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/RZCFBRxGainParams.h"

namespace FbrxBuild {
constexpr size_t kSize = 2705;
constexpr size_t kVersion = 0, kMode = 1, kCount = 2, kEntries = 4, kEntry = 3, kSettings = 304, kSetting = 24,
                 kMaxEntries = 100, kRgiSweepMarker = 2704;
namespace Setting {
constexpr size_t kMask = 1, kPaState = 2, kRgi = 3, kBias = 5, kIqKind = 7, kIq = 8, kSecondKind = 12, kSecond = 13,
                 kIcq = 17, kThirdKind = 19, kThird = 20;
}
static_assert(kSettings + kMaxEntries * kSetting + 1 == kSize);
} // namespace FbrxBuild

// Fills the block: version, mode, one entry per parameter index (p of entry
// k), the RGI-sweep marker; list values missing for an index are written 0.
void FillFbrxBuildBlock(uint8_t* block, uint8_t version, uint8_t mode, const RZCFBRxGainParams& p,
                        const std::vector<size_t>& indexes, uint8_t rgiSweepMarker);

// The entry for an empty gain-state list (with the receive-only sentences in
// mode 1); empty text when the list is not empty.
std::string FbrxNoGainStatesMessage(const RZCFBRxGainParams& p, int32_t mode);
