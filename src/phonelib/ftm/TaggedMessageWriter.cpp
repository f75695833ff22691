#include "phonelib/ftm/TaggedMessageWriter.h"

#include <new>

TaggedMessageWriter::TaggedMessageWriter(size_t fixedCapacity) : m_fixedCapacity(fixedCapacity)
{
    m_bytes.reserve(fixedCapacity != 0 ? fixedCapacity : 128);
}

void TaggedMessageWriter::AppendVarint(std::vector<uint8_t>& out, uint64_t value)
{
    while (value >= 127) {
        out.push_back(static_cast<uint8_t>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

int TaggedMessageWriter::Append(const std::vector<uint8_t>& bytes)
{
    if (m_fixedCapacity != 0 && m_bytes.size() + bytes.size() > m_fixedCapacity)
        return kFixedBufferFull;
    try {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        return kAllocationFailure;
    }
    return kOk;
}

int TaggedMessageWriter::AppendVarintChecked(uint64_t value)
{
    std::vector<uint8_t> v;
    AppendVarint(v, value);
    return Append(v);
}

int TaggedMessageWriter::Tag(uint32_t field, uint32_t wireType)
{
    if (field > kMaxFieldNumber)
        return kFieldNumberTooLarge;
    return AppendVarintChecked(static_cast<uint64_t>(field) * 8 + wireType);
}

int TaggedMessageWriter::WriteScalar(uint32_t field, uint64_t value)
{
    if (field > kMaxFieldNumber)
        return kFieldNumberTooLarge;
    std::vector<uint8_t> bytes;  // a field goes in whole or not at all
    AppendVarint(bytes, static_cast<uint64_t>(field) * 8);
    AppendVarint(bytes, value);
    return Append(bytes);
}

int TaggedMessageWriter::WriteSint16(uint32_t field, int16_t value)
{
    const uint16_t v = static_cast<uint16_t>(value);
    const uint16_t zigzag = static_cast<uint16_t>((v << 1) ^ (value < 0 ? 0xFFFF : 0));
    return WriteScalar(field, zigzag);
}

template <typename T, typename Encode>
int TaggedMessageWriter::WriteArray(uint32_t field, const T* data, size_t count, Encode encode)
{
    if (data == nullptr)
        count = 0; // no elements: an empty array
    if (count > kMaxFieldNumber)
        return kFieldNumberTooLarge;
    std::vector<uint8_t> body;
    AppendVarint(body, static_cast<uint64_t>(count) * 8);
    for (size_t i = 0; i < count; ++i)
        AppendVarint(body, encode(data[i]));
    int r = Tag(field, 4);
    if (r == kOk)
        r = AppendVarintChecked(body.size());
    return r != kOk ? r : Append(body);
}

int TaggedMessageWriter::WriteBytes(uint32_t field, const uint8_t* data, size_t count)
{
    return WriteArray(field, data, count, [](uint8_t v) { return static_cast<uint64_t>(v); });
}

int TaggedMessageWriter::WriteUint16Array(uint32_t field, const uint16_t* data, size_t count)
{
    return WriteArray(field, data, count, [](uint16_t v) { return static_cast<uint64_t>(v); });
}

int TaggedMessageWriter::WriteSint16Array(uint32_t field, const int16_t* data, size_t count)
{
    return WriteArray(field, data, count, [](int16_t value) {
        const uint16_t v = static_cast<uint16_t>(value);
        return static_cast<uint64_t>(static_cast<uint16_t>((v << 1) ^ (value < 0 ? 0xFFFF : 0)));
    });
}

int TaggedMessageWriter::WriteNested(uint32_t field, const FieldWriter& fields, const void* record)
{
    TaggedMessageWriter body;
    int r = fields(body, record);
    if (r == kOk)
        r = Tag(field, 3);
    if (r == kOk)
        r = AppendVarintChecked(body.Length());
    return r != kOk ? r : Append(body.m_bytes);
}

int TaggedMessageWriter::WriteRecordArray(uint32_t field, size_t count,
                                          const std::function<int(TaggedMessageWriter&, size_t index)>& fields)
{
    if (count > kMaxFieldNumber)
        return kFieldNumberTooLarge;
    std::vector<uint8_t> body;
    AppendVarint(body, static_cast<uint64_t>(count) * 8 + 3);
    for (size_t i = 0; i < count; ++i) {
        TaggedMessageWriter item;
        const int r = fields(item, i);
        if (r != kOk)
            return r;
        AppendVarint(body, item.Length());
        body.insert(body.end(), item.m_bytes.begin(), item.m_bytes.end());
    }
    int r = Tag(field, 4);
    if (r == kOk)
        r = AppendVarintChecked(body.size());
    return r != kOk ? r : Append(body);
}

int TaggedMessageWriter::WriteMessage(uint32_t messageId, const FieldWriter& fields, const void* record)
{
    TaggedMessageWriter body;
    const int r = fields(body, record);
    if (r != kOk)
        return r;
    std::vector<uint8_t> head{90, 1};
    AppendVarint(head, messageId);
    AppendVarint(head, body.Length());
    const int h = Append(head);
    return h != kOk ? h : Append(body.m_bytes);
}
