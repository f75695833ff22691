#include "phonelib/nvtool/NVItem.h"

#include <zlib.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "phonelib/ftm/InflateToByteVector.h"

namespace detail_NVItem {

void CopyText(char* field, size_t fieldSize, const std::string& text)
{
    const size_t n = std::min(text.size(), fieldSize - 1);
    std::memset(field, 0, fieldSize);
    std::memcpy(field, text.data(), n);
}

void AppendIndexed(std::vector<std::string>& list, const std::string& text, int32_t count)
{
    if (count == 1) {
        list.push_back(text);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        list.push_back(text + "[" + std::to_string(i) + "]");
}

// Bytes one skip step moves over; 0 refuses the step.
int StepBytes(NVTypeCode code)
{
    if (code >= nvtypecode::kFirstBitField && code < nvtypecode::kFirstBitField + 7)
        return 1;
    if (code >= nvtypecode::kUint8 && code <= nvtypecode::kInt64)
        return nvtypecode::LayoutBytes(code);
    return 0;
}

const std::vector<uint8_t> kNoValue;

}  // namespace detail_NVItem

NVItem::NVItem(uint16_t id) : id_(id)
{
    detail_NVItem::CopyText(name_.data(), name_.size(), "UNKNOWN");
    detail_NVItem::CopyText(description_.data(), description_.size(), "UNKNOWN");
}

NVItem::~NVItem() = default;

int32_t NVItem::GetSize() const
{
    int32_t size = 0;
    for (NVTypeCode code : typeCodes_)
        size += nvtypecode::LayoutBytes(code);
    for (NVTypeCode code : variantTypeCodes_)
        size += nvtypecode::LayoutBytes(code);
    return size;
}

bool NVItem::SetName(const std::string& text)
{
    detail_NVItem::CopyText(name_.data(), name_.size(), text);
    return true;
}

bool NVItem::SetDescription(const std::string& text)
{
    detail_NVItem::CopyText(description_.data(), description_.size(), text);
    return true;
}

void NVItem::GetName(char* buffer, size_t capacity) const
{
    if (buffer != nullptr)
        std::memcpy(buffer, name_.data(), std::min(capacity, name_.size()));
}

void NVItem::SetSubscriptionID(uint8_t subscription)
{
    subscription_ = std::min<uint8_t>(subscription, 3);
}

void NVItem::SetMaxIndex(int32_t maxIndex)
{
    maxIndex_ = std::clamp(maxIndex, 0, 5);
}

void NVItem::AddTypeCodes(NVTypeCode code, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        typeCodes_.push_back(code);
}

void NVItem::AddTypeNames(const std::string& name, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        typeNames_.push_back(name);
}

void NVItem::AddMemberNames(const std::string& name, int32_t count)
{
    detail_NVItem::AppendIndexed(memberNames_, name, count);
}

void NVItem::AddMemberDescriptions(const std::string& text, int32_t count)
{
    detail_NVItem::AppendIndexed(memberDescriptions_, text, count);
}

bool NVItem::HasBitFields() const
{
    return std::any_of(typeCodes_.begin(), typeCodes_.end(), nvtypecode::IsBitField);
}

std::unique_ptr<NVItem> NVItem::CloneDefinition() const
{
    auto clone = std::make_unique<NVItem>(id_);
    clone->name_ = name_;
    clone->compressed_ = compressed_;
    clone->variableSize_ = variableSize_;
    clone->typeCodes_ = typeCodes_;
    clone->typeNames_ = typeNames_;
    clone->memberNames_ = memberNames_;
    clone->memberDescriptions_ = memberDescriptions_;
    return clone;
}

bool NVItem::HasValue(int index) const
{
    return ValidIndex(index) && !values_[static_cast<size_t>(index)].empty();
}

void NVItem::ClearValue(int index)
{
    if (ValidIndex(index))
        values_[static_cast<size_t>(index)].clear();
}

const std::vector<uint8_t>& NVItem::Value(int index) const
{
    return ValidIndex(index) ? values_[static_cast<size_t>(index)] : detail_NVItem::kNoValue;
}

std::vector<uint8_t>* NVItem::MutableValue(int index)
{
    return ValidIndex(index) ? &values_[static_cast<size_t>(index)] : nullptr;
}

bool NVItem::SetValueFromByteStream(const uint8_t* data, uint32_t length, int index, bool compressedInput)
{
    if (!ValidIndex(index) || (data == nullptr && length > 0))
        return false;
    valueSource_ = kValueSourceTyped;
    std::vector<uint8_t>& value = values_[static_cast<size_t>(index)];
    if (compressed_) {
        if (!compressedInput)
            return false;
        std::vector<uint8_t> inflated(kInflateCapacity);
        if (InflateToByteVector(inflated, data, length) != Z_OK)
            return false;
        if (static_cast<int64_t>(inflated.size()) < GetSize() && !variableSize_)
            return false;
        value = std::move(inflated);
        return true;
    }
    const int32_t size = GetSize();
    const bool fits = static_cast<int64_t>(length) == size || variableSize_;
    if (fits) {
        std::printf("      -- NVItem DataSize: %d NVdefinition NVSize: %d   \n", static_cast<int>(length), size);
        DebugPrint("      -- NVItem DataSize: %d NVdefinition NVSize: %d   ", static_cast<int>(length), size);
    } else {
        std::printf("ERROR -- NVItem DataSize: %d less than NVdefinition NVSize: %d   \n", static_cast<int>(length), size);
        DebugPrint("ERROR -- NVItem DataSize: %d less than NVdefinition NVSize: %d   ", static_cast<int>(length), size);
    }
    value.assign(data, data + length);
    return fits;
}

bool NVItem::GetValueByteStream(uint8_t* buffer, uint32_t& length, int index, bool compressOutput) const
{
    if (!HasValue(index) || buffer == nullptr)
        return false;
    const std::vector<uint8_t>& value = values_[static_cast<size_t>(index)];
    const uint32_t capacity = length;
    if (compressed_ && compressOutput) {
        std::vector<uint8_t> work(value.size() < 100 ? 20 * value.size() : value.size());
        uLongf workLength = work.size();
        if (compress2(work.data(), &workLength, value.data(), value.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
            return false;
        if (workLength > capacity)
            return false;
        std::memcpy(buffer, work.data(), workLength);
        length = static_cast<uint32_t>(workLength);
        return true;
    }
    if (valueSource_ == kValueSourceTyped) {
        const size_t n = std::min(static_cast<size_t>(std::max(GetSize(), 0)), value.size());
        std::memset(buffer, 0, capacity);
        if (n > capacity)
            return false;
        std::memcpy(buffer, value.data(), n);
        length = static_cast<uint32_t>(n);
        return true;
    }
    if (valueSource_ == kValueSourceRaw) {
        if (value.size() > capacity)
            return false;
        std::memcpy(buffer, value.data(), value.size());
        length = static_cast<uint32_t>(value.size());
        return true;
    }
    return false;
}

bool NVItem::LoadRawValueFromFile(std::FILE* file)
{
    valueSource_ = kValueSourceRaw;
    values_[0].clear();
    if (file == nullptr)
        return false;
    std::rewind(file);
    uint8_t chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        values_[0].insert(values_[0].end(), chunk, chunk + got);
    return true;
}

bool NVItem::SetRawValue128(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return false;
    values_[0].assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(bytes.size(), 128)));
    valueSource_ = kValueSourceRaw;
    return true;
}

NVTypeCode NVItem::CodeOfElement(size_t element, bool& found) const
{
    found = true;
    if (element < typeCodes_.size())
        return typeCodes_[element];
    if (element - typeCodes_.size() < variantTypeCodes_.size())
        return variantTypeCodes_[element - typeCodes_.size()];
    found = false;
    return -1;
}

bool NVItem::GetNextMemberValue(uint8_t* destination, uint32_t capacity, NVTypeCode& typeCode, int index, int skip,
                                bool packed)
{
    if (!ValidIndex(index) || destination == nullptr)
        return false;
    const auto slot = static_cast<size_t>(index);
    const std::vector<uint8_t>& value = values_[slot];
    uint32_t& position = readPositions_[slot];
    uint32_t& element = readElements_[slot];
    if (skip >= 0) {
        position = 0;
        element = 0;
        for (int step = 0; step < skip; ++step) {
            if (position >= value.size() || element >= ElementCount())
                return false;
            bool found = false;
            const int bytes = detail_NVItem::StepBytes(CodeOfElement(element, found));
            if (bytes == 0)
                return false;
            position += static_cast<uint32_t>(bytes);
            element += 1;
        }
    }
    bool found = false;
    const NVTypeCode code = CodeOfElement(element, found);
    if (!found || code < 0 || code > nvtypecode::kLastBitField || code == nvtypecode::kVariantMarker)
        return false;
    const bool bitField = nvtypecode::IsBitField(code);
    const uint32_t n = bitField ? 1U : static_cast<uint32_t>(nvtypecode::LayoutBytes(code));
    if (static_cast<uint64_t>(position) + n > value.size() || capacity < n)
        return false;
    if (packed && bitField) {
        const nvtypecode::BitField field = nvtypecode::BitFieldOf(code);
        destination[0] = static_cast<uint8_t>((value[position] >> field.start) & ((1U << field.width) - 1U));
    } else {
        std::memcpy(destination, value.data() + position, n);
    }
    typeCode = code;
    position += n;
    element += 1;
    if (packed && bitField && !nvtypecode::BitFieldEndsByte(code))
        position -= 1;
    return true;
}

void NVDebugVPrintf(const char* format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0)
        return;
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(needed));
    if (text.empty() || text.back() != '\n')
        text += '\n';
    std::fputs(text.c_str(), stderr);
}

void NVItem::DebugPrint(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    NVDebugVPrintf(format, args);
    va_end(args);
}
