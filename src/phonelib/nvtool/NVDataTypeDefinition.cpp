#include "phonelib/nvtool/NVDataTypeDefinition.h"

#include <utility>

namespace detail_NVDataTypeDefinition {

// Bytes of a basic type name; -1 for a name that is no basic type.
int BasicTypeBytes(const std::string& name)
{
    if (name == "int8" || name == "uint8")
        return 1;
    if (name == "int16" || name == "uint16")
        return 2;
    if (name == "int32" || name == "uint32")
        return 4;
    if (name == "int64" || name == "uint64")
        return 8;
    if (name.size() == 7 && name.compare(0, 6, "bits0_") == 0 && name[6] >= '1' && name[6] <= '7')
        return 1;
    return -1;
}

}  // namespace detail_NVDataTypeDefinition

NVDataTypeDefinition::NVDataTypeDefinition(std::string name, int32_t typeId) : name_(std::move(name)), typeId_(typeId)
{
}

void NVDataTypeDefinition::AddElementTypes(const std::string& typeName, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        elementTypes_.push_back(typeName);
}

void NVDataTypeDefinition::AddMember(const std::string& name, int32_t count)
{
    members_.push_back(NVDataTypeMember{count, name});
}

int32_t NVDataTypeDefinition::ComputeSize(const NVDataTypeDictionary& dictionary)
{
    int64_t size = 0;
    for (const std::string& type : elementTypes_) {
        const int bytes = detail_NVDataTypeDefinition::BasicTypeBytes(type);
        if (bytes >= 0) {
            size += bytes;
            continue;
        }
        const auto entry = dictionary.find(type);
        if (entry != dictionary.end())
            size += entry->second.GetSize();
    }
    size_ = static_cast<int32_t>(size);
    return GetElementCount();
}

std::string NVDataTypeDefinition::GetElementType(int32_t i) const
{
    if (i < 0 || i >= GetElementCount())
        return {};
    return elementTypes_[static_cast<size_t>(i)];
}

std::string NVDataTypeDefinition::GetMemberNamesText() const
{
    std::string text;
    for (size_t m = 0; m < members_.size(); ++m) {
        if (m > 0)
            text += ',';
        const NVDataTypeMember& member = members_[m];
        if (member.count == 1) {
            text += member.name;
            continue;
        }
        for (int32_t i = 0; i < member.count; ++i) {
            if (i > 0)
                text += ',';
            text += member.name + "[" + std::to_string(i) + "]";
        }
    }
    return text;
}
