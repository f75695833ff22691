#include "phonelib/nvtool/NVTool_Manager.h"

#include <algorithm>
#include <cstdarg>

#include "phonelib/nvtool/NVToolResultCodes.h"
#include "phonelib/nvtool/NVVariantNumber.h"
#include "platform/PathMap.h"

namespace detail_NVTool_Manager {

// Primitive names in code order (unsigned even, signed odd).
constexpr const char* kPrimitiveNames[] = {"uint8", "int8", "uint16", "int16", "uint32", "int32", "uint64", "int64"};

// Reserved dictionary names: the primitives and the 35 bit fields.
bool IsReservedTypeName(const std::string& name)
{
    const NVTypeCode code = NVTypeCodeOfName(name);
    return code != nvtypecode::kStructure && code != nvtypecode::kVariantMarker;
}

}  // namespace detail_NVTool_Manager

NVTypeCode NVTypeCodeOfName(const std::string& typeName)
{
    for (NVTypeCode code = 0; code < 8; ++code)
        if (typeName == detail_NVTool_Manager::kPrimitiveNames[code])
            return code;
    if (typeName == "Variant_Marker")
        return nvtypecode::kVariantMarker;
    // bitsA_B: one digit each, exactly as written in the definitions.
    if (typeName.size() == 7 && typeName.compare(0, 4, "bits") == 0 && typeName[5] == '_' && typeName[4] >= '0' &&
        typeName[4] <= '9' && typeName[6] >= '0' && typeName[6] <= '9') {
        const NVTypeCode code = nvtypecode::BitFieldCode(typeName[4] - '0', typeName[6] - '0');
        if (code >= 0)
            return code;
    }
    return nvtypecode::kStructure;
}

std::vector<platform::xml::Element> ElementsNamed(const platform::xml::Document& document, const std::string& name)
{
    std::vector<platform::xml::Element> found;
    const platform::xml::Element root = document.Root();
    if (!root)
        return found;
    if (root.Name() == name)
        found.push_back(root);
    for (const platform::xml::Element& element : root.Descendants(name))
        found.push_back(element);
    return found;
}

NVTool_Manager::NVTool_Manager() = default;

void NVTool_Manager::DebugPrintf(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    NVDebugVPrintf(format, args);
    va_end(args);
}

NVTool_Manager::~NVTool_Manager()
{
    ClearDataTypeDictionary();
}

NVItemCollectionItem& NVTool_Manager::GetCollection(uint8_t subscription)
{
    return CreateCollection(subscription);
}

NVItemCollectionItem& NVTool_Manager::CreateCollection(uint8_t subscription)
{
    uint64_t& word = subscriptionSet_[subscription / 64];
    const uint64_t bit = uint64_t{1} << (subscription % 64);
    if ((word & bit) == 0) {
        collections_[subscription] = std::make_unique<NVItemCollectionItem>(subscription);
        word |= bit;
    }
    return *collections_[subscription];
}

bool NVTool_Manager::HasNVItem(uint16_t id)
{
    return GetCollection(currentSubscription_).HasItem(id);
}

NVItem* NVTool_Manager::GetNVItem(uint16_t id)
{
    return GetCollection(currentSubscription_).GetItem(id);
}

int32_t NVTool_Manager::GetNVItemCount()
{
    return GetCollection(currentSubscription_).GetItemCount();
}

bool NVTool_Manager::AddNVItem(std::unique_ptr<NVItem> item)
{
    if (!item)
        return false;
    const uint8_t subscription = item->GetSubscriptionID();
    return GetCollection(subscription).AddItem(std::move(item));
}

bool NVTool_Manager::NVItemPassesFilter(const NVItem* item, int filter)
{
    if (item == nullptr)
        return false;
    return GetCollection(item->GetSubscriptionID()).PassesFilter(item, filter);
}

bool NVTool_Manager::CreateGenericNVDefinition(uint16_t id, int32_t count)
{
    if (HasNVItem(id))
        return false;
    auto item = std::make_unique<NVItem>(id);
    item->SetSubscriptionID(0);
    item->AddTypeCodes(nvtypecode::kUint8, count);
    item->AddTypeNames("uint8", count);
    item->AddMemberNames("UNKNOWN", count);
    AddNVItem(std::move(item));
    return true;
}

void NVTool_Manager::ClearNVValues()
{
    GetCollection(currentSubscription_).ClearAllValues();
}

void NVTool_Manager::ClearNVDefinition()
{
    GetCollection(0).Clear();
    GetCollection(1).Clear();
    prlTable_.clear();
    ClearDataTypeDictionary();
}

void NVTool_Manager::GetNVValueByteStreamByNVID(uint16_t id, uint8_t* buffer, uint32_t& size, int32_t& result)
{
    NVItem* item = GetNVItem(id);
    if (item == nullptr)
        result = 9;
    else if (!item->HasValue(0))
        result = 10;
    else
        result = item->GetValueByteStream(buffer, size, 0, false) ? 0 : 12;
    LogText("NVTool_Manager::GetNVValueByteStreamByNVID", FormatResultMessage(id, result));
}

const std::string& NVTool_Manager::GetResultCodeText(int32_t code)
{
    return NVToolResultCodeText(code);
}

std::string NVTool_Manager::FormatResultMessage(uint16_t id, int32_t code)
{
    return "Enumeration:" + std::to_string(id) + ":" + GetResultCodeText(code);
}

void NVTool_Manager::LoadNVDataTypeDictionary(const std::string& path, int32_t& count, int32_t& result)
{
    count = 0;
    result = 0;
    platform::xml::Document document;
    try {
        document = platform::xml::Document::Load(platform::MapPath(path).string());
    } catch (const platform::xml::XmlError&) {
        result = 4;
        return;
    }
    try {
        for (const platform::xml::Element& dataType : ElementsNamed(document, "DataType")) {
            if (!dataType.HasAttribute("name"))
                throw NVComError(NVComError::kPointer, "DataType without name");
            const std::string name = dataType.Attribute("name");
            if (detail_NVTool_Manager::IsReservedTypeName(name))
                continue;
            const int32_t typeId = dataType.HasAttribute("typeid") ? VariantToInt32(dataType.Attribute("typeid")) : 0;
            NVDataTypeDefinition entry(name, typeId);
            LoadDataTypeMembers(dataType.Children("Member"), entry);
            // A structure that contains itself would expand without end.
            if (dataTypes_.count(name) != 0 || ReachesItself(entry))
                continue;
            auto filed = dataTypes_.emplace(name, std::move(entry)).first;
            filed->second.ComputeSize(dataTypes_);
        }
    } catch (const NVComError&) {
        // Entries filed before the faulty element stay.
        result = 4;
    }
    count = static_cast<int32_t>(dataTypes_.size());
}

void NVTool_Manager::LoadDataTypeMembers(const std::vector<platform::xml::Element>& members,
                                         NVDataTypeDefinition& entry)
{
    for (const platform::xml::Element& member : members) {
        if (!member.HasAttribute("type") || !member.HasAttribute("sizeOf") || !member.HasAttribute("name"))
            throw NVComError(NVComError::kPointer, "Member without type, sizeOf or name");
        const int32_t count = VariantToInt32(member.Attribute("sizeOf"));
        std::string name = member.Attribute("name");
        if (name.empty())
            name = "UNKNOWN";
        entry.AddElementTypes(member.Attribute("type"), count);
        entry.AddMember(name, count);
    }
}

bool NVTool_Manager::ReachesItself(const NVDataTypeDefinition& entry) const
{
    std::vector<std::string> pending;
    std::set<std::string> seen;
    for (int32_t i = 0; i < entry.GetElementCount(); ++i)
        pending.push_back(entry.GetElementType(i));
    while (!pending.empty()) {
        const std::string type = pending.back();
        pending.pop_back();
        if (type == entry.GetName())
            return true;
        if (!seen.insert(type).second)
            continue;
        const auto found = dataTypes_.find(type);
        if (found == dataTypes_.end())
            continue;
        for (int32_t i = 0; i < found->second.GetElementCount(); ++i)
            pending.push_back(found->second.GetElementType(i));
    }
    return false;
}

std::string NVTool_Manager::GetDataTypeNameByTypeId(int32_t typeId) const
{
    for (const auto& entry : dataTypes_)
        if (entry.second.GetTypeID() == typeId)
            return entry.first;
    return {};
}

int32_t NVTool_Manager::GetDataTypeSizeByTypeId(int32_t typeId) const
{
    for (const auto& entry : dataTypes_)
        if (entry.second.GetTypeID() == typeId)
            return entry.second.GetSize();
    return 0;
}

void NVTool_Manager::ClearDataTypeDictionary()
{
    dataTypes_.clear();
}

void NVTool_Manager::AppendCodes(const std::string& typeName, std::vector<NVTypeCode>& codes,
                                 std::vector<std::string>& expanding) const
{
    const auto found = dataTypes_.find(typeName);
    if (found == dataTypes_.end())
        return;
    // Filing refuses self-containing structures; this guards the expansion all the same.
    if (std::find(expanding.begin(), expanding.end(), typeName) != expanding.end())
        return;
    expanding.push_back(typeName);
    const NVDataTypeDefinition& entry = found->second;
    for (int32_t i = 0; i < entry.GetElementCount(); ++i) {
        const std::string element = entry.GetElementType(i);
        const NVTypeCode code = NVTypeCodeOfName(element);
        if (code == nvtypecode::kStructure || code == nvtypecode::kVariantMarker)
            AppendCodes(element, codes, expanding);
        else
            codes.push_back(code);
    }
    expanding.pop_back();
}

void NVTool_Manager::AppendDataTypeCodes(const std::string& typeName, NVItem& item) const
{
    std::vector<std::string> expanding;
    AppendCodes(typeName, item.TypeCodes(), expanding);
}

void NVTool_Manager::AppendDataTypeCodesToList(const std::string& typeName, std::vector<NVTypeCode>& codes) const
{
    std::vector<std::string> expanding;
    AppendCodes(typeName, codes, expanding);
}

void NVTool_Manager::LoadNVItemMembers(const platform::xml::Element& itemElement, NVItem* item) const
{
    if (!itemElement)
        throw NVComError(NVComError::kPointer, "no item element");
    if (item == nullptr)
        return;
    for (const platform::xml::Element& member : itemElement.Children()) {
        NVTypeCode code = nvtypecode::kStructure;
        int32_t count = 0;
        bool typed = true;
        bool stop = false;
        std::string typeText;
        const bool hasType = member.HasAttribute("type");
        if (hasType) {
            typeText = member.Attribute("type");
            code = NVTypeCodeOfName(typeText);
            if (code == nvtypecode::kVariantMarker)
                stop = true;
            else if (code == nvtypecode::kStructure)
                typed = false;
        }
        if (member.HasAttribute("sizeOf"))
            count = VariantToInt32(member.Attribute("sizeOf"));
        std::string name = "UNKNOWN";
        std::string description = "UNKNOWN";
        if (loadNames_) {
            if (!member.Attribute("name").empty())
                name = member.Attribute("name");
            if (!member.Attribute("description").empty())
                description = member.Attribute("description");
        }
        if (code == nvtypecode::kVariantMarker) {
            item->AddMemberNames("version", 1);
            item->AddMemberNames("num_of_element", 1);
            if (loadNames_) {
                item->AddMemberDescriptions("version information", 1);
                item->AddMemberDescriptions("number of datatype/data pair", 1);
            }
        } else if (loadNames_) {
            item->AddMemberNames(name, count);
            item->AddMemberDescriptions(description, count);
        }
        if (typed && code == nvtypecode::kVariantMarker) {
            item->AddTypeCodes(nvtypecode::kUint16, 1);
            item->AddTypeCodes(nvtypecode::kUint16, 1);
            item->AddTypeNames("uint16", 1);
            item->AddTypeNames("uint16", 1);
            const int32_t size = item->GetSize();
            item->SetVariantOffset(size >= 4 ? size - 4 : 0);
        } else if (typed) {
            item->AddTypeCodes(code, count);
            if (hasType)
                item->AddTypeNames(typeText, count);
        } else {
            item->AddTypeNames(typeText, count);
            for (int32_t i = 0; i < count; ++i)
                AppendDataTypeCodes(typeText, *item);
        }
        if (stop)
            break;
    }
}

void NVTool_Manager::DestroyResource(NVTool_Manager** manager)
{
    if (manager == nullptr || *manager == nullptr)
        return;
    NVTool_Manager* object = *manager;
    object->ClearNVDefinition();
    object->DeleteCollections();
    object->prlTable_.clear();
    delete object;
    *manager = nullptr;
}

void NVTool_Manager::DeleteCollections()
{
    collections_.clear();
    subscriptionSet_.fill(0);
}

void NVTool_Manager::ReportNVEvent(int32_t id, int32_t stage, int32_t status, int32_t progress) const
{
    if (progressCallback_ == nullptr)
        return;
    const std::string text = "NV Id:" + std::to_string(id);
    progressCallback_(progressUserData_, nullptr, text.c_str(), stage, status, progress);
}

void NVTool_Manager::ReportNVItemEvent(int32_t subscription, int32_t id, int32_t stage, int32_t status,
                                       int32_t progress) const
{
    if (progressCallback_ == nullptr)
        return;
    const std::string text = "NV Id:" + std::to_string(id);
    progressCallback_(progressUserData_, &subscription, text.c_str(), stage, status, progress);
}

void NVTool_Manager::ReportEfsFileEvent(int32_t subscription, const std::string& path, int32_t stage,
                                        int32_t status, int32_t progress) const
{
    if (progressCallback_ == nullptr)
        return;
    const std::string text = "EFS File:" + path;
    progressCallback_(progressUserData_, &subscription, text.c_str(), stage, status, progress);
}

void NVTool_Manager::SetPrlRecord(uint8_t nam, std::vector<uint8_t> bytes)
{
    PrlRecord& record = prlTable_[nam];
    record.nam = nam;
    record.bytes = std::move(bytes);
}

const std::vector<uint8_t>* NVTool_Manager::GetPrlRecord(uint8_t nam) const
{
    const auto found = prlTable_.find(nam);
    return found == prlTable_.end() ? nullptr : &found->second.bytes;
}

void NVTool_Manager::LoadNVsFromZBK(const std::string& path, int32_t& loaded, int32_t& result)
{
    loaded = 0;
    result = 7;
    LogText("NVTool_Manager::LoadNVsFromZBK", "Backup files are not available in this build: " + path);
}
