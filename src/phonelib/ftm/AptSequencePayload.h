#pragma once
// The APT build block of a sequence build segment (12270 bytes, packed,
// little-endian; byte 0 the APT version, which is the build kind), the
// tagged-message field writers of its versions 7 to 9 with their record
// defaults, and the APT body that a sweep request carries for the block.
// The version-8 record's group list (a count and a pointer slot in the
// bytes) is held as an owned typed list beside the bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/ftm/PayloadBlockPool.h"

class TaggedMessageWriter;
struct SweepByteWriter;

namespace AptBlock {

constexpr size_t kSize = 12270;
constexpr size_t kVersion = 0;  // uint8
constexpr size_t kSecond = 1;   // uint8: 1 = a Tx override duration is sent

// Version 1: APT linearizer.
constexpr size_t kLinDuration = 2, kLinStateCount = 4, kLinStates = 5, kLinPointCounts = 13, kLinPower = 21, kLinBias = 533,
                 kLinIcq = 1045, kLinGainDeltaFlag = 1557, kLinGainDelta = 1558;
constexpr size_t kMaxPoints = 256;
// Version 0: full-bias linearizer, 8 PA-state records of 272 bytes.
constexpr size_t kFullSelector = 2070, kFullChannel = 2071, kFullFrequency = 2075, kFullDuration = 2079, kFullStateCount = 2081,
                 kFullStates = 2082, kFullState = 272;
namespace Full {
constexpr size_t kPaState = 0, kBias = 1, kIcq = 3, kRgiCount = 5, kRgis = 6, kPowerOption = 134, kPowers = 135, kPaGain = 263,
                 kLimitsFlag = 265, kLimits = 266;
}
// Version 2: frequency compensation, up to 64 PA states.
constexpr size_t kFcChannels = 4258, kFcCount = 4259, kFcStates = 4260, kFcSelection = 4324, kFcPower = 4388, kFcOffset = 4516,
                 kFcRgi = 4644, kFcThreshold = 4772, kFcLimitsFlag = 4900, kFcMax = 4901, kFcMin = 5029;
constexpr size_t kFcMaxStates = 64;
// Versions 4 and 5: connected Tx linearizer, counted lists of 256 slots.
constexpr size_t kConChannel = 5157, kConStates = 5161, kConBias = 5418, kConIcq = 5931, kConRgi = 6444, kConPowerOption = 6957,
                 kConPower = 6958, kConPaGain = 7471, kConDuration = 7984;
// Version 7 record (message 65): uint32, uint16, entry count, 8 entries of 274 bytes.
constexpr size_t kV7 = 10037, kV7Entries = kV7 + 7, kV7Entry = 274, kV7MaxEntries = 8;
namespace V7 {
constexpr size_t kA = 0, kB = 1, kC = 3, kListCount = 7, kList = 8, kListMode = 136, kValues = 137, kD = 265, kE = 267, kF = 268,
                 kG = 270, kH = 272;
constexpr size_t kMaxList = 64;
} // namespace V7
// Version 8 record (message 66, 24 bytes): name length, 8 name bytes, p, q, r, s, group count, group pointer slot.
constexpr size_t kV8 = 12236;
namespace V8 {
constexpr size_t kNameLength = 0, kName = 1, kP = 9, kQ = 11, kR = 13, kS = 15, kGroupCount = 16, kGroupSlot = 20, kSize = 24;
}
// Version 9 record (message 67, 10 bytes): name length, 8 name bytes, t.
constexpr size_t kV9 = 12260;
namespace V9 {
constexpr size_t kNameLength = 0, kName = 1, kT = 9, kSize = 10;
}
constexpr size_t kMaxName = 8;

static_assert(kV7Entries + kV7MaxEntries * kV7Entry == kV8 && kV8 + V8::kSize == kV9 && kV9 + V9::kSize == kSize);
static_assert(kFullStates + 8 * kFullState == kFcChannels && V7::kH + 2 == kV7Entry);

} // namespace AptBlock

// One item (10 bytes) and one group of the version-8 group list.
#pragma pack(push, 1)
struct AptV8Item {
    int16_t i0;
    uint16_t i1;
    uint32_t i2;
    int16_t i3;
};
#pragma pack(pop)
static_assert(sizeof(AptV8Item) == 10);
struct AptV8Group {
    uint8_t groupId = 0;
    std::vector<AptV8Item> items;
};
using AptV8GroupList = std::vector<AptV8Group>;

// The block that an RZC build segment of type 6 points to.
struct ftm_cal_seq_bld_apt_seq_parameter_type {
    std::array<uint8_t, AptBlock::kSize> bytes{};
    AptV8GroupList groups;  // the version-8 group list

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_cal_seq_bld_apt_seq_parameter_type>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_cal_seq_bld_apt_seq_parameter_type>::Deallocate(p, n); }
};

// Field writers (0 = success, else the writer's first error code).
int WriteAptV7Record(TaggedMessageWriter& w, const uint8_t* record);
int WriteAptV7Entry(TaggedMessageWriter& w, const uint8_t* entry);
int WriteAptV8Record(TaggedMessageWriter& w, const uint8_t* record, const AptV8GroupList* groups);
int WriteAptV8GroupList(TaggedMessageWriter& w, const AptV8GroupList* groups);
int WriteAptV8Group(TaggedMessageWriter& w, const AptV8Group& group);
int WriteAptV8Item(TaggedMessageWriter& w, const AptV8Item& item);
int WriteAptV9Record(TaggedMessageWriter& w, const uint8_t* record);

// Record defaults (record = the block bytes at kV7, kV8 or kV9).
void SetAptV7Defaults(uint8_t* record);
void SetAptV8Defaults(uint8_t* record, AptV8GroupList& groups);
void SetAptV9Defaults(uint8_t* record);

// Group list operations: clear, deep copy (the copy shares no storage) and
// release.
void AptV8Groups_Clear(AptV8GroupList& groups);
void AptV8Groups_Copy(const AptV8GroupList& from, AptV8GroupList& to);
void AptV8Groups_Release(AptV8GroupList& groups);

// Appends the APT body of a block: version, second byte, then the version's
// fields (versions 0, 1, 2, 4, 5; 7 to 9 as tagged messages 65 to 67). False
// with the reason when a tagged message cannot be written.
bool PackAptBody(const uint8_t* block, const AptV8GroupList* groups, SweepByteWriter& w, std::string& error);
