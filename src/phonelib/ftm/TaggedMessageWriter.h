#pragma once
// Writer of the phone's tagged messages: varint-encoded fields with a tag of
// field number x 8 + wire type (0 scalar, 3 nested message, 4 array), framed
// as byte 90, byte 1, varint message id, varint body length, body.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class TaggedMessageWriter {
public:
    enum Result : int { kOk = 0, kAllocationFailure = 1, kOverflow = 2, kFieldNumberTooLarge = 3, kFixedBufferFull = 6 };
    static constexpr uint32_t kMaxFieldNumber = 0x1FFFFFFF;

    // A growable buffer (from 128 bytes), or a fixed one of that capacity.
    explicit TaggedMessageWriter(size_t fixedCapacity = 0);

    using FieldWriter = std::function<int(TaggedMessageWriter& writer, const void* record)>;
    // Appends one message whose body the field writer produces from the record.
    int WriteMessage(uint32_t messageId, const FieldWriter& fields, const void* record);

    int WriteUint8(uint32_t field, uint8_t value) { return WriteScalar(field, value); }
    int WriteUint16(uint32_t field, uint16_t value) { return WriteScalar(field, value); }
    int WriteUint32(uint32_t field, uint32_t value) { return WriteScalar(field, value); }
    int WriteSint16(uint32_t field, int16_t value);
    int WriteBytes(uint32_t field, const uint8_t* data, size_t count);
    int WriteUint16Array(uint32_t field, const uint16_t* data, size_t count);
    int WriteSint16Array(uint32_t field, const int16_t* data, size_t count);
    int WriteNested(uint32_t field, const FieldWriter& fields, const void* record);
    // count records, each written by the field writer from records[i].
    int WriteRecordArray(uint32_t field, size_t count, const std::function<int(TaggedMessageWriter&, size_t index)>& fields);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    size_t Length() const { return m_bytes.size(); }

    // 7 bits per byte, least significant group first; values of 127 and
    // more continue (127 itself is FF 00).
    static void AppendVarint(std::vector<uint8_t>& out, uint64_t value);

private:
    int WriteScalar(uint32_t field, uint64_t value);
    int Tag(uint32_t field, uint32_t wireType);
    int Append(const std::vector<uint8_t>& bytes);
    int AppendVarintChecked(uint64_t value);
    template <typename T, typename Encode>
    int WriteArray(uint32_t field, const T* data, size_t count, Encode encode);

    std::vector<uint8_t> m_bytes;
    size_t m_fixedCapacity;
};
