#pragma once
// The NV tool of one phone handle: NV item definitions with their values,
// kept per subscription, and the data-type dictionary of structure types.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "phonelib/nvtool/NVDataTypeDefinition.h"
#include "phonelib/nvtool/NVItem.h"
#include "platform/xml/XmlDocument.h"

class NVTool_Manager {
public:
    NVTool_Manager();
    virtual ~NVTool_Manager();
    NVTool_Manager(const NVTool_Manager&) = delete;
    NVTool_Manager& operator=(const NVTool_Manager&) = delete;

    // The name-loading switch: definitions loaded while it is on keep item
    // and member names and descriptions.
    void SetLoadNames(bool on) { loadNames_ = on; }
    bool GetLoadNames() const { return loadNames_; }

    // Data-type dictionary. result: 0, 1 (no parser) or 4 (file missing or
    // not well-formed); count: the entries the dictionary holds.
    void LoadNVDataTypeDictionary(const std::string& path, int32_t& count, int32_t& result);
    void LoadDataTypeMembers(const std::vector<platform::xml::Element>& members, NVDataTypeDefinition& entry);
    std::string GetDataTypeNameByTypeId(int32_t typeId) const;
    // The size of the first entry in name order with the type id; 0 when none.
    int32_t GetDataTypeSizeByTypeId(int32_t typeId) const;
    void ClearDataTypeDictionary();
    const NVDataTypeDictionary& GetDataTypeDictionary() const { return dataTypes_; }

    // Member layouts: structure expansion and the members of one item
    // definition element.
    void AppendDataTypeCodes(const std::string& typeName, NVItem& item) const;
    void AppendDataTypeCodesToList(const std::string& typeName, std::vector<NVTypeCode>& codes) const;
    void LoadNVItemMembers(const platform::xml::Element& itemElement, NVItem* item) const;

private:
    void AppendCodes(const std::string& typeName, std::vector<NVTypeCode>& codes,
                     std::vector<std::string>& expanding) const;
    bool ReachesItself(const NVDataTypeDefinition& entry) const;

    NVDataTypeDictionary dataTypes_;
    bool loadNames_ = false;
};

// The type code of a primitive, bit-field or "Variant_Marker" type name;
// kStructure for any other name.
NVTypeCode NVTypeCodeOfName(const std::string& typeName);
