#pragma once
// The NV tool of one phone handle: NV item definitions with their values,
// kept per subscription, and the data-type dictionary of structure types.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "phonelib/nvtool/NVDataTypeDefinition.h"
#include "phonelib/nvtool/NVItem.h"
#include "phonelib/nvtool/NVItemCollectionItem.h"
#include "platform/xml/XmlDocument.h"

class DataLogFileHandler;

class NVTool_Manager {
public:
    NVTool_Manager();
    virtual ~NVTool_Manager();
    NVTool_Manager(const NVTool_Manager&) = delete;
    NVTool_Manager& operator=(const NVTool_Manager&) = delete;

    // Collections per subscription, made on first use; "current" is the
    // collection of the current subscription.
    NVItemCollectionItem& GetCollection(uint8_t subscription);
    NVItemCollectionItem& CreateCollection(uint8_t subscription);
    void SetCurrentSubscription(uint8_t subscription) { currentSubscription_ = subscription; }
    uint8_t GetCurrentSubscription() const { return currentSubscription_; }
    bool HasNVItem(uint16_t id);
    NVItem* GetNVItem(uint16_t id);
    int32_t GetNVItemCount();
    // Files the item in the collection of its own subscription; false when
    // it replaced an item.
    bool AddNVItem(std::unique_ptr<NVItem> item);
    // A uint8 array of count elements for an id without a definition.
    bool CreateGenericNVDefinition(uint16_t id, int32_t count);
    // Empties value 0 of every item of the current collection.
    void ClearNVValues();
    // Deletes the items of subscriptions 0 and 1, the PRL records and the
    // data-type dictionary.
    void ClearNVDefinition();

    // Value 0 of the current collection's item: result 0, 9 (not defined),
    // 10 (no value) or 12 (does not fit); size: capacity in, bytes out.
    void GetNVValueByteStreamByNVID(uint16_t id, uint8_t* buffer, uint32_t& size, int32_t& result);

    static const std::string& GetResultCodeText(int32_t code);
    // "Enumeration:" id ":" the code's text.
    static std::string FormatResultMessage(uint16_t id, int32_t code);

    void SetSourceSchema(uint32_t schema) { sourceSchema_ = schema; }
    uint32_t GetSourceSchema() const { return sourceSchema_; }

    // Definition files. result: 0, 4 (file missing or not well-formed) or 13
    // (an item was redefined; the later definition wins).
    void LoadNVDefinitionFile(const std::string& path, int32_t& count, int32_t& result);
    static std::string StripIncludeFragment(const std::string& href);
    static std::string ResolveIncludePath(const std::string& includingFile, const std::string& href);

    // The handle's text log (not owned); LogText writes "where:text" to it.
    void SetTextLog(DataLogFileHandler* log) { textLog_ = log; }
    void LogText(const std::string& where, const std::string& text) const;
    void DebugPrintf(const char* format, ...) const
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    size_t GetPrlRecordCount() const { return prlTable_.size(); }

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
    void LoadDefinitionFile(const std::string& path, int32_t& count, int32_t& result,
                            std::vector<std::string>& chain);
    void LoadDefinitionItem(const platform::xml::Element& element, int32_t& count, int32_t& result);
    void FileDefinition(std::unique_ptr<NVItem> item, uint8_t subscription, int32_t& result);

    struct PrlRecord {
        int32_t nam = 0;
        std::vector<uint8_t> bytes;
    };

    uint32_t sourceSchema_ = 0;
    DataLogFileHandler* textLog_ = nullptr;
    NVDataTypeDictionary dataTypes_;
    std::map<uint8_t, PrlRecord> prlTable_;
    std::map<uint8_t, std::unique_ptr<NVItemCollectionItem>> collections_;
    std::array<uint64_t, 4> subscriptionSet_{};
    uint8_t currentSubscription_ = 0;
    bool loadNames_ = false;
};

// Every element of the given name in the document, the root included, in
// document order.
std::vector<platform::xml::Element> ElementsNamed(const platform::xml::Document& document, const std::string& name);

// The type code of a primitive, bit-field or "Variant_Marker" type name;
// kStructure for any other name.
NVTypeCode NVTypeCodeOfName(const std::string& typeName);
