// NV item values and layouts as text.
#include <zlib.h>

#include <cerrno>
#include <cinttypes>
#include <cstdlib>

#include "phonelib/ftm/InflateToByteVector.h"
#include "phonelib/nvtool/NVItem.h"
#include "phonelib/nvtool/NVTool_Manager.h"
#include "phonelib/nvtool/NvEfsItem.h"

namespace detail_NVItemText {

constexpr const char* kSeparators = " ,\t\n";

std::vector<std::string> SplitTokens(const std::string& text)
{
    std::vector<std::string> tokens;
    size_t at = text.find_first_not_of(kSeparators);
    while (at != std::string::npos) {
        const size_t end = text.find_first_of(kSeparators, at);
        tokens.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? end : text.find_first_not_of(kSeparators, end);
    }
    return tokens;
}

std::string Format(const char* format, uint64_t value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

uint64_t LittleEndian(const std::vector<uint8_t>& value, size_t position, int bytes)
{
    uint64_t number = 0;
    for (int i = bytes - 1; i >= 0; --i)
        number = (number << 8) | value[position + static_cast<size_t>(i)];
    return number;
}

// The short name of a type name: primitives shortened, others as they are.
std::string ShortTypeName(const std::string& name)
{
    if (name.size() >= 4 && (name.compare(0, 3, "int") == 0 || name.compare(0, 4, "uint") == 0)) {
        const bool isUnsigned = name[0] == 'u';
        const std::string bits = name.substr(isUnsigned ? 4 : 3);
        if (bits == "8" || bits == "16" || bits == "32" || bits == "64")
            return (isUnsigned ? "u" : "i") + bits;
    }
    return name;
}

std::string ShortCodeName(NVTypeCode code)
{
    static const char* const primitives[] = {"u8", "i8", "u16", "i16", "u32", "i32", "u64", "i64"};
    if (code >= 0 && code < 8)
        return primitives[code];
    if (nvtypecode::IsBitField(code)) {
        const nvtypecode::BitField field = nvtypecode::BitFieldOf(code);
        return "bits" + std::to_string(field.start) + "_" + std::to_string(field.width);
    }
    return {};
}

// Bytes GetValueText moves on after an element.
size_t PrintAdvance(NVTypeCode code, bool packed)
{
    const int bytes = nvtypecode::LayoutBytes(code);
    if (code >= nvtypecode::kUint8 && code <= nvtypecode::kInt64)
        return static_cast<size_t>(bytes);
    if (!packed)
        return 1;
    return nvtypecode::IsBitField(code) && nvtypecode::BitFieldEndsByte(code) ? 1 : 0;
}

// Bytes an element occupies at its position (what must lie inside the value).
size_t ElementBytes(NVTypeCode code)
{
    return code >= nvtypecode::kUint8 && code <= nvtypecode::kInt64 ? static_cast<size_t>(nvtypecode::LayoutBytes(code))
                                                                     : 1;
}

}  // namespace detail_NVItemText

int32_t NVItem::CountTokens(const std::string& text)
{
    return static_cast<int32_t>(detail_NVItemText::SplitTokens(text).size());
}

bool NVItem::ParseTokens(const std::string& text, int32_t radix, std::vector<int64_t>& values, int32_t& count)
{
    const std::vector<std::string> tokens = detail_NVItemText::SplitTokens(text);
    values.assign(tokens.size(), 0);
    count = 0;
    for (const std::string& token : tokens) {
        char* end = nullptr;
        errno = 0;
        int64_t number = radix == 1 ? static_cast<int64_t>(std::strtoull(token.c_str(), &end, 16))
                                    : static_cast<int64_t>(std::strtoll(token.c_str(), &end, 10));
        // Unsigned 64-bit values print above the signed range; read them back whole.
        if (radix != 1 && errno == ERANGE && number == INT64_MAX)
            number = static_cast<int64_t>(std::strtoull(token.c_str(), &end, 10));
        if (end == token.c_str())
            return false;
        values[static_cast<size_t>(count++)] = number;
    }
    return true;
}

bool NVItem::AppendMemberValue(NVTypeCode code, int64_t value, int index, bool /*packed*/)
{
    std::vector<uint8_t>* target = MutableValue(index);
    if (target == nullptr)
        return true;
    const auto number = static_cast<uint64_t>(value);
    if (nvtypecode::IsBitField(code)) {
        const nvtypecode::BitField field = nvtypecode::BitFieldOf(code);
        target->push_back(static_cast<uint8_t>(number & ((1U << field.width) - 1U)));
    } else if (code >= nvtypecode::kUint8 && code <= nvtypecode::kInt64) {
        for (int i = 0; i < nvtypecode::LayoutBytes(code); ++i)
            target->push_back(static_cast<uint8_t>(number >> (8 * i)));
    }
    return true;
}

bool NVItem::SetValueFromText(int32_t mode, int32_t radix, const std::string& text, int index, bool packed)
{
    if (!ValidIndex(index))
        return false;
    valueSource_ = kValueSourceTyped;
    const int32_t count = CountTokens(text);
    std::vector<int64_t> tokens;
    int32_t read = 0;
    std::vector<uint8_t>& value = values_[static_cast<size_t>(index)];
    if (mode == 0) {
        const bool fits = (variableSize_ || variantType_) ? count >= 1
                                                            : static_cast<size_t>(count) == typeCodes_.size();
        if (!fits || !ParseTokens(text, radix, tokens, read))
            return false;
        value.clear();
        size_t t = 0;
        for (; t < tokens.size() && t < typeCodes_.size(); ++t)
            AppendMemberValue(typeCodes_[t], tokens[t], index, packed);
        if (variantType_)
            for (size_t v = 0; v < variantTypeCodes_.size() && t < tokens.size(); ++v, ++t)
                AppendMemberValue(variantTypeCodes_[v], tokens[t], index, packed);
        return true;
    }
    if (mode == 1) {
        bool fits = false;
        if (variableSize_)
            fits = count >= 1;
        else if (HasBitFields())
            fits = count > GetSize();
        else
            fits = count == GetSize();
        if (!fits)
            return false;
        ParseTokens(text, radix, tokens, read);
        value.clear();
        for (int32_t i = 0; i < read; ++i)
            value.push_back(static_cast<uint8_t>(tokens[static_cast<size_t>(i)]));
        return true;
    }
    return false;
}

bool NVItem::FormatMemberValue(int32_t radix, int32_t mode, NVTypeCode code, size_t position, std::string& text,
                               bool notLast, int index, bool packed) const
{
    const std::vector<uint8_t>& value = Value(index);
    const size_t bytes = detail_NVItemText::ElementBytes(code);
    const bool known = (code >= nvtypecode::kUint8 && code <= nvtypecode::kInt64) || nvtypecode::IsBitField(code);
    if (known && position + bytes <= value.size()) {
        uint64_t number = detail_NVItemText::LittleEndian(value, position, static_cast<int>(bytes));
        if (nvtypecode::IsBitField(code)) {
            const nvtypecode::BitField field = nvtypecode::BitFieldOf(code);
            number = ((packed ? number >> field.start : number) & ((1U << field.width) - 1U));
        }
        if (mode == 0) {
            if (radix == 0) {
                switch (code) {
                case nvtypecode::kInt8: text += std::to_string(static_cast<int8_t>(number)); break;
                case nvtypecode::kInt16: text += std::to_string(static_cast<int16_t>(number)); break;
                case nvtypecode::kInt32: text += std::to_string(static_cast<int32_t>(number)); break;
                case nvtypecode::kInt64: text += std::to_string(static_cast<int64_t>(number)); break;
                default: text += std::to_string(number); break;
                }
            } else if (code != nvtypecode::kInt8 || radix == 1) {
                text += detail_NVItemText::Format("%" PRIx64, number);
            }
        } else if (mode == 1 && (radix == 0 || radix == 1)) {
            const char* format = radix == 0 ? "%" PRIu64 : "%02" PRIx64;
            if (nvtypecode::IsBitField(code)) {
                text += detail_NVItemText::Format(format, number);
            } else {
                for (size_t i = 0; i < bytes; ++i) {
                    if (i > 0)
                        text += ' ';
                    text += detail_NVItemText::Format(format, value[position + i]);
                }
            }
        }
    }
    if (notLast) {
        if (mode == 0)
            text += ',';
        else if (mode == 1)
            text += ' ';
    }
    return true;
}

bool NVItem::GetValueText(int32_t mode, int32_t radix, std::string& text, int index, bool packed) const
{
    text.clear();
    if (!HasValue(index))
        return false;
    const std::vector<uint8_t>& value = Value(index);
    size_t position = 0;
    bool ended = false;
    for (size_t i = 0; i < typeCodes_.size(); ++i) {
        const NVTypeCode code = typeCodes_[i];
        if (position >= value.size() || position + detail_NVItemText::ElementBytes(code) > value.size()) {
            ended = true;
            break;
        }
        FormatMemberValue(radix, mode, code, position, text, i + 1 < typeCodes_.size(), index, packed);
        position += detail_NVItemText::PrintAdvance(code, packed);
    }
    if (ended && !text.empty() && (text.back() == ' ' || text.back() == ','))
        text.pop_back();
    if (!variantTypeCodes_.empty() && position < value.size()) {
        text += mode == 0 ? "," : " ";
        for (size_t i = 0; i < variantTypeCodes_.size(); ++i) {
            const NVTypeCode code = variantTypeCodes_[i];
            if (position >= value.size() || position + detail_NVItemText::ElementBytes(code) > value.size())
                break;
            FormatMemberValue(radix, mode, code, position, text, i + 1 < variantTypeCodes_.size(), index, packed);
            position += detail_NVItemText::PrintAdvance(code, packed);
        }
    }
    return true;
}

std::string NVItem::LayoutHead() const
{
    return std::string(name_.data()) + ":" + std::to_string(id_) + ":";
}

void NVItem::GetCodeLayoutText(std::string* buffer) const
{
    if (buffer == nullptr)
        return;
    std::string text = LayoutHead();
    for (size_t i = 0; i < typeCodes_.size(); ++i) {
        if (i > 0)
            text += ',';
        text += detail_NVItemText::ShortCodeName(typeCodes_[i]);
    }
    *buffer = text;
}

void NVItem::GetTypeLayoutText(std::string* buffer) const
{
    if (buffer == nullptr)
        return;
    std::string text = LayoutHead();
    for (size_t i = 0; i < typeNames_.size(); ++i) {
        if (i > 0)
            text += ',';
        text += detail_NVItemText::ShortTypeName(typeNames_[i]);
    }
    if (!variantTypeNames_.empty())
        for (const std::string& name : variantTypeNames_)
            text += "," + detail_NVItemText::ShortTypeName(name);
    *buffer = text;
}

int32_t NVItem::GetTypeLayoutTextLength() const
{
    std::string text;
    GetTypeLayoutText(&text);
    return static_cast<int32_t>(text.size()) + 1;
}

void NVItem::GetMemberNamesText(std::string& text) const
{
    text.clear();
    for (size_t i = 0; i < memberNames_.size(); ++i)
        text += (i > 0 ? "," : "") + memberNames_[i];
    if (!variantMemberNames_.empty())
        for (const std::string& name : variantMemberNames_)
            text += "," + name;
}

void NVItem::ClearVariantLists()
{
    variantTypeNames_.clear();
    variantMemberNames_.clear();
    variantTypeCodes_.clear();
}

bool NVItem::SetVariantValueFromText(int32_t mode, int32_t radix, const std::string& text, int index,
                                     const NVTool_Manager& manager)
{
    if (mode == 0 || !ValidIndex(index))
        return false;
    std::vector<int64_t> tokens;
    int32_t read = 0;
    ParseTokens(text, radix, tokens, read);
    tokens.resize(static_cast<size_t>(read));
    std::vector<uint8_t>& value = values_[static_cast<size_t>(index)];
    value.clear();
    ClearVariantLists();
    const auto byteAt = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(tokens[at])); };
    const size_t offset = static_cast<size_t>(std::max(variantOffset_, 0));
    // A value shorter than its variant header carries no pairs.
    const uint32_t pairs = offset + 4 <= tokens.size() ? byteAt(offset + 3) * 256 + byteAt(offset + 2) : 0;
    size_t position = offset + 4;
    for (uint32_t p = 0; p < pairs; ++p) {
        if (position + 2 > tokens.size()) {
            ClearVariantLists();
            return false;
        }
        const auto id = static_cast<int32_t>(byteAt(position + 1) * 256 + byteAt(position));
        const std::string name = manager.GetDataTypeNameByTypeId(id);
        if (name.empty()) {
            ClearVariantLists();
            return false;
        }
        variantTypeNames_.push_back("DataType_Header");
        variantTypeNames_.push_back(name);
        variantTypeCodes_.push_back(nvtypecode::kUint16);
        variantMemberNames_.push_back("datatype");
        variantMemberNames_.push_back(name);
        manager.AppendDataTypeCodesToList(name, variantTypeCodes_);
        position += static_cast<size_t>(std::max(manager.GetDataTypeSizeByTypeId(id), 0)) + 2;
    }
    for (int64_t token : tokens)
        value.push_back(static_cast<uint8_t>(token));
    valueSource_ = kValueSourceTyped;
    return true;
}

bool NVItem::SetVariantValueFromByteStream(const uint8_t* data, uint32_t length, int index, bool compressedInput,
                                           const NVTool_Manager& manager)
{
    if (data == nullptr && length > 0)
        return false;
    std::vector<uint8_t> bytes;
    if (compressed_) {
        if (!compressedInput)
            return false;
        bytes.resize(kInflateCapacity);
        if (InflateToByteVector(bytes, data, length) != Z_OK)
            return false;
    } else {
        bytes.assign(data, data + length);
    }
    std::string text;
    text.reserve(bytes.size() * 5);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(bytes[i]);
    }
    return SetVariantValueFromText(1, 0, text, index, manager);
}

void NvEfsItem::GetCodeLayoutText(std::string* buffer) const
{
    if (buffer == nullptr)
        return;
    std::string layout;
    GetTypeLayoutText(&layout);
    if (layout.size() > 65535)
        layout.resize(65535);
    buffer->clear();
    const size_t first = layout.find(':');
    const size_t second = first == std::string::npos ? first : layout.find(':', first + 1);
    if (second == std::string::npos)
        return;
    *buffer = layout.substr(0, first + 1) + path_ + layout.substr(second);
}
