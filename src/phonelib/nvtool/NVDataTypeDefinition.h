#pragma once
// A structure data type of the NV data-type dictionary: its element types
// (one per element, arrays repeated), its members and its computed size.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct NVDataTypeMember {
    int32_t count = 0;
    std::string name;
};

class NVDataTypeDefinition;
// Structure name (byte-wise order) to its definition.
using NVDataTypeDictionary = std::map<std::string, NVDataTypeDefinition>;

class NVDataTypeDefinition {
public:
    NVDataTypeDefinition(std::string name, int32_t typeId);

    void AddElementTypes(const std::string& typeName, int32_t count);
    void AddMember(const std::string& name, int32_t count);
    // Computes and stores the size in bytes; gives the number of element types.
    int32_t ComputeSize(const NVDataTypeDictionary& dictionary);

    int32_t GetElementCount() const { return static_cast<int32_t>(elementTypes_.size()); }
    std::string GetElementType(int32_t i) const;
    int32_t GetSize() const { return size_; }
    int32_t GetTypeID() const { return typeId_; }
    const std::string& GetName() const { return name_; }
    const std::vector<NVDataTypeMember>& GetMembers() const { return members_; }
    // The members' expanded names joined with ",".
    std::string GetMemberNamesText() const;

private:
    std::string name_;
    std::vector<std::string> elementTypes_;
    std::vector<NVDataTypeMember> members_;
    int32_t typeId_ = 0;
    int32_t size_ = 0;
};
