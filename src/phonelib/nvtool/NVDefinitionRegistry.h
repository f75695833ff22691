#pragma once
// The process-wide registry of NV definition files: one parsed copy of every
// distinct definition file loaded by any phone handle, for the NV tree
// readers and writers. Safe to use from several threads.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/xml/XmlDocument.h"

class CNVDefFile {
public:
    virtual ~CNVDefFile();
    // Parses and keeps the file unless its normalised path is listed already.
    virtual void AddFile(const std::string& path);
    size_t GetFileCount() const;
    // The first element the XPath selects in the listed documents, in load order.
    platform::xml::Element SelectFirst(const std::string& xpath) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<platform::xml::Document, std::string>> documents_;
};

// The layout of a data type of the definition documents. Element codes:
// 0 uint8, 1 uint16, 2 uint32, 3 uint64, 4 int8, 5 int16, 6 int32, 7 int64,
// 8 Variant_Marker, 9 a structure (its members follow).
struct NVDataTypeLayoutMember {
    uint32_t code = 0;
    uint32_t count = 0;
    std::string typeName;
    std::string name;
    std::vector<NVDataTypeLayoutMember> members;
};
struct NVDataTypeLayout {
    std::string name;
    std::vector<NVDataTypeLayoutMember> members;
};

class NVDefinitionRegistry {
public:
    static NVDefinitionRegistry& Instance();
    CNVDefFile& DefFile() { return defFile_; }

    // Name of the NvItem or NvTreeFile definition of the id, else the RFNV
    // tree name table's ("UNKNOWN" for an id it lacks).
    std::string GetNVItemName(int32_t id);
    // Name of the DataType with the typeid; "UNKNOWN" when there is none.
    std::string GetDataTypeName(int32_t typeId);
    bool GetDataTypeLayout(uint16_t typeId, NVDataTypeLayout& layout);

private:
    NVDefinitionRegistry() = default;
    CNVDefFile defFile_;
    std::mutex cacheMutex_;
    std::map<int32_t, std::string> itemNames_;
    std::map<int32_t, std::string> dataTypeNames_;
};

// The RFNV tree name table: 29618 "RFNV_TREE_TX_CAL" to 29624
// "RFNV_TREE_CMN_STATIC"; "UNKNOWN" for any other id.
std::string RfnvTreeName(int32_t id);
