#pragma once
// Type codes of the elements of an NV item layout: integers, the variant
// marker, bit fields bitsA_B (B bits from bit A of one byte) and structures.
#include <cstdint>

using NVTypeCode = int32_t;

namespace nvtypecode {

inline constexpr NVTypeCode kUint8 = 0;
inline constexpr NVTypeCode kInt8 = 1;
inline constexpr NVTypeCode kUint16 = 2;
inline constexpr NVTypeCode kInt16 = 3;
inline constexpr NVTypeCode kUint32 = 4;
inline constexpr NVTypeCode kInt32 = 5;
inline constexpr NVTypeCode kUint64 = 6;
inline constexpr NVTypeCode kInt64 = 7;
inline constexpr NVTypeCode kVariantMarker = 8;
inline constexpr NVTypeCode kFirstBitField = 9;
inline constexpr NVTypeCode kLastBitField = 43;
inline constexpr NVTypeCode kStructure = 44;

inline constexpr bool IsBitField(NVTypeCode code) { return code >= kFirstBitField && code <= kLastBitField; }

// Start bit A and width B of a bit-field code; the codes run by start bit,
// then by width (bits0_1..bits0_7, bits1_1..bits1_7, bits2_1..bits2_6, ...).
struct BitField {
    int start = 0;
    int width = 0;
};
inline constexpr BitField BitFieldOf(NVTypeCode code)
{
    NVTypeCode next = kFirstBitField;
    for (int start = 0; start < 8; ++start) {
        const int widths = start == 0 ? 7 : 8 - start;
        if (code < next + widths)
            return BitField{start, code - next + 1};
        next += widths;
    }
    return BitField{};
}
// The bit-field code of bitsA_B, or -1 when there is none.
inline constexpr NVTypeCode BitFieldCode(int start, int width)
{
    if (start < 0 || start > 7 || width < 1 || start + width > 8 || (start == 0 && width == 8))
        return -1;
    NVTypeCode code = kFirstBitField;
    for (int a = 0; a < start; ++a)
        code += a == 0 ? 7 : 8 - a;
    return code + width - 1;
}
// A field that reaches bit 7 closes its byte in the packed layout.
inline constexpr bool BitFieldEndsByte(NVTypeCode code)
{
    const BitField field = BitFieldOf(code);
    return field.start + field.width == 8;
}

// Bytes the element adds to the (packed) layout size: bit fields count once,
// at their start-bit-0 element; other codes count 0.
inline constexpr int LayoutBytes(NVTypeCode code)
{
    switch (code) {
    case kUint8: case kInt8: return 1;
    case kUint16: case kInt16: return 2;
    case kUint32: case kInt32: return 4;
    case kUint64: case kInt64: return 8;
    default: return code >= kFirstBitField && code < kFirstBitField + 7 ? 1 : 0;
    }
}

static_assert(BitFieldCode(0, 1) == 9 && BitFieldCode(0, 7) == 15 && BitFieldCode(1, 1) == 16 && BitFieldCode(7, 1) == 43);
static_assert(BitFieldCode(2, 6) == 28 && BitFieldCode(3, 5) == 33 && BitFieldCode(4, 4) == 37 && BitFieldCode(5, 3) == 40);
static_assert(BitFieldCode(6, 2) == 42 && BitFieldOf(33).start == 3 && BitFieldOf(33).width == 5);

}  // namespace nvtypecode
