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
class DiagFtmCellular;
class Diag_FTM;

// Progress of the NV tool's loaders and writers: (user data, subscription
// argument, text, stage, status, progress).
using NVToolProgressCallback = void (*)(int32_t userData, const int32_t* subscription, const char* text, int32_t stage,
                                        int32_t status, int32_t progress);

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
    // The filter of the collection of the item's own subscription.
    bool NVItemPassesFilter(const NVItem* item, int filter);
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

    // The handle's clients (not owned): the FTM command object for RF NV
    // requests and the diag client for classic NV, PRL and EFS requests.
    void SetPhoneClients(DiagFtmCellular* cellular, Diag_FTM* diag)
    {
        cellular_ = cellular;
        diag_ = diag;
    }
    DiagFtmCellular* GetCellularClient() const { return cellular_; }
    Diag_FTM* GetDiagClient() const { return diag_; }

    // The resource deleter: clears definitions, deletes every collection and
    // the PRL table, then frees the manager.
    static void DestroyResource(NVTool_Manager** manager);
    void DeleteCollections();

    // Progress reports; nothing while no callback is set.
    void SetProgressCallback(NVToolProgressCallback callback, int32_t userData)
    {
        progressCallback_ = callback;
        progressUserData_ = userData;
    }
    void ReportNVEvent(int32_t id, int32_t stage, int32_t status, int32_t progress) const;
    void ReportNVItemEvent(int32_t subscription, int32_t id, int32_t stage, int32_t status, int32_t progress) const;
    void ReportEfsFileEvent(int32_t subscription, const std::string& path, int32_t stage, int32_t status,
                            int32_t progress) const;

    // PRL table: roaming-list bytes per NAM.
    void SetPrlRecord(uint8_t nam, std::vector<uint8_t> bytes);
    const std::vector<uint8_t>* GetPrlRecord(uint8_t nam) const;

    // NV source files. result: 0, 1, 2, 9, 11 or an included file's code.
    void LoadNVsFromSource(const std::string& path, int32_t& loaded, int32_t& result);
    // result: 0 or 14 (the target cannot be replaced or opened); a schema
    // other than 0, 1 or 2 writes nothing.
    void WriteNVsToSource(const std::string& path, int32_t& result, bool flag);
    // Backups come with the backup files; this build answers result 7.
    void LoadNVsFromZBK(const std::string& path, int32_t& loaded, int32_t& result);

    // Member byte text of NV source files ("01 00 " per byte, least
    // significant first); the validity flag is only ever cleared.
    static bool IsPrimitiveMember(const platform::xml::Element& member);
    static std::string PrimitiveMemberToByteText(const platform::xml::Element& member, bool& valid);
    static std::string StructMemberToByteText(const platform::xml::Element& member, bool& valid);
    static std::string ValuesTextToByteText(const std::string& type, int32_t sizeOf, const std::string& values);

    // NV items on the phone. The access method (0 classic 128-byte NV,
    // 1 RF NV, 2 RF NV in pieces of the phone's largest transfer) is settled
    // anew by every read and write.
    void DetectRfnvAccess();
    int32_t GetAccessMethod() const { return accessMethod_; }
    uint16_t GetMaxDiagTransferSize() const { return maxTransferSize_; }
    bool ReadItemFromPhone(uint16_t id, uint8_t* buffer, uint32_t& length, uint16_t& status);
    // result: 0, 9 (not defined), 10 (the phone gave no value) or 16.
    void ReadNVItemFromMobileByNVID(int32_t id, int32_t& result);
    // result: 0, 16 (no phone) or 23 (a request got no answer; the rest
    // are still sent).
    void WriteNVsToMobile(int32_t& result);
    bool WriteEfsItemToMobile(uint8_t subscription, const std::string& path);
    bool MakeEfsDirectories(const std::string& directory);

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
    // One text-log line holding the text alone.
    void LogPlainText(const std::string& text) const;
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

    void LoadSourceFile(const std::string& path, int32_t& loaded, int32_t& result, std::vector<std::string>& chain);
    bool WriteTextStyle(const std::string& path, const std::vector<NVItem*>& items, bool flag, int32_t& result);
    bool WriteDocumentStyle(const std::string& path, const std::vector<NVItem*>& items, bool flag, int32_t& result);
    bool WriteWholeFile(const std::string& path, const std::string& bytes, int32_t& result) const;
    bool FormatMemberElement(const std::string& typeName, const std::string& memberName, NVItem& item, int index,
                             platform::xml::Element& member, bool& firstRead, bool flag) const;
    bool FillMembers(const std::vector<std::string>& types, const std::vector<std::string>& names, NVItem& item,
                     int index, platform::xml::Element& parent, bool& firstRead, bool flag, int depth) const;

    uint32_t sourceSchema_ = 0;
    DataLogFileHandler* textLog_ = nullptr;
    Diag_FTM* diag_ = nullptr;
    DiagFtmCellular* cellular_ = nullptr;
    int32_t progressUserData_ = 0;
    NVToolProgressCallback progressCallback_ = nullptr;
    uint16_t maxTransferSize_ = 0;
    int32_t accessMethod_ = 0;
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
