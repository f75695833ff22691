#pragma once
// The 3985-byte slot in which a staging call hands a finished NV item back to
// the caller (little-endian, packed). Two fill forms share the slot.
#include <cstddef>

namespace cal_nv_item_record {

constexpr size_t kSize = 3985;
constexpr size_t kNvIdOffset = 0;

// Payload form: the whole slot is zeroed first.
constexpr size_t kPayloadNameOffset = 2;
constexpr size_t kPayloadNameSize = 179;
constexpr size_t kPayloadDataOffset = 181;
constexpr size_t kPayloadDataSize = 3800;
constexpr size_t kPayloadLengthOffset = 3981;

// Value form: only these fields are written.
constexpr size_t kValueNameOffset = 2;
constexpr size_t kValueNameSize = 50;
constexpr size_t kValueDataOffset = 52;
constexpr size_t kValueDataSize = 128;
constexpr size_t kValueSizeOffset = 180;

static_assert(kPayloadLengthOffset + 4 == kSize);
static_assert(kValueDataOffset + kValueDataSize == kValueSizeOffset);

} // namespace cal_nv_item_record
