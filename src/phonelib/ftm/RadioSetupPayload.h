#pragma once
// The radio set-up block of a sequence build segment (4854 bytes, packed,
// little-endian) and the radio set-up body that a sweep request carries for
// it. Block head: entry format (0: 163-byte path entries, 1: 202-byte path
// entries), set-up kind, technology (uint16), operation (0 set up, 1 tear
// down), path count, then the path entries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "phonelib/ftm/PayloadBlockPool.h"

struct SweepByteWriter;

namespace RadioSetup {

constexpr size_t kSize = 4854;
constexpr size_t kVersion = 0;     // uint8 entry format
constexpr size_t kSetupKind = 1;   // uint8: 0 full, 1 band, 2 path, 3 channel, 4 bandwidth, 5 antenna, 6 dynamic IBW
constexpr size_t kTechnology = 2;  // uint16
constexpr size_t kTearDown = 4;    // uint8 operation: 1 = tear down
constexpr size_t kPathCount = 5;   // uint8
constexpr size_t kPaths = 6;

// Format-0 path entry (163 bytes, at most 29).
namespace V0 {
constexpr size_t kEntry = 163;
constexpr size_t kMaxPaths = 29;
constexpr size_t kBand = 0, kSubBand = 2, kBandwidth = 3, kChannelCount = 4, kChannels = 5, kDevice = 37, kSignalPath = 39,
                 kAntennaPath = 43, kReserved = 45, kNvContainer = 47, kRole = 48, kWaveform = 49, kWaveformValue = 50,
                 kRbCount = 54, kStartRb = 55, kKind17Flag = 56, kKind17Count = 57, kKind17Items = 58;
} // namespace V0

// Format-1 path entry (202 bytes, at most 24).
namespace V1 {
constexpr size_t kEntry = 202;
constexpr size_t kMaxPaths = 24;
constexpr size_t kBand = 0, kSubBand = 2, kBandwidth = 3, kListSelector = 4, kFirstCount = 5, kFirstList = 6, kSecondCount = 38,
                 kSecondList = 39, kDevice = 71, kSignalPath = 73, kAntennaPath = 75, kPathValue = 77, kPllId = 79,
                 kDirection = 81, kWaveform = 82, kWaveformValue = 83, kRbCount = 87, kStartRb = 88, kBandValue = 89,
                 kKind17Flag = 93, kKind17Count = 94, kKind17Items = 95, kIbw = 186, kChannelOverride = 200;
} // namespace V1

// Extra path fields of set-up kind 17: a flag, an item count and items of
// 13 bytes (uint8, uint16, uint16, uint32 sent).
constexpr size_t kKind17Item = 13;
constexpr size_t kMaxKind17Items = 7;
static_assert(V0::kKind17Items + kMaxKind17Items * kKind17Item <= V0::kEntry);
static_assert(V1::kKind17Items + kMaxKind17Items * kKind17Item <= V1::kIbw && V1::kIbw < V1::kChannelOverride);

constexpr size_t kMaxListValues = 8;

static_assert(kPaths + V1::kMaxPaths * V1::kEntry == kSize);
static_assert(kPaths + V0::kMaxPaths * V0::kEntry <= kSize);
static_assert(V1::kChannelOverride + 2 == V1::kEntry && V0::kStartRb < V0::kEntry);

} // namespace RadioSetup

// The block that an RZC build segment of type 1 points to.
struct ftm_cal_seq_bld_radio_setup_params {
    std::array<uint8_t, RadioSetup::kSize> bytes{};

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_cal_seq_bld_radio_setup_params>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_cal_seq_bld_radio_setup_params>::Deallocate(p, n); }
};

// Appends the radio set-up body of a block (its version byte first).
bool PackRadioSetupBody(const uint8_t* block, SweepByteWriter& w, std::string& error);

// Log name of a radio set-up block ("RS_TUNE", "RS_V1_BAND", ...).
const char* GetRadioSetupTypeName(const uint8_t* block);
