#include "phonelib/caldata/TRUX_CalNVManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "phonelib/caldata/CalNvCatalogue.h"
#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "phonelib/nvtool/NVItem.h"
#include "phonelib/nvtool/NVItemCollectionItem.h"
#include "phonelib/nvtool/NVTool_Manager.h"

namespace detail_TRUX_CalNVManager {

constexpr size_t kEntryNameOffset = 4;
constexpr size_t kEntryNameSize = 50;
constexpr size_t kEntryAccessOffset = 54;

bool IsCdmaBandClass(int32_t nvModeId)
{
    return nvModeId == 5 || nvModeId == 6 || (nvModeId >= 100 && nvModeId <= 115) || nvModeId == 150 ||
           nvModeId == 151;
}

bool IsCompressedTableType(int32_t measurementType)
{
    switch (measurementType) {
    case 222:
    case 223:
    case 230:
    case 241:
    case 242:
    case 243:
    case 247:
    case 248:
        return true;
    default:
        return false;
    }
}

void PutU16(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

// Copies the name NUL-terminated into a field of the given size.
void PutName(uint8_t* at, size_t fieldSize, const std::string& name)
{
    const size_t n = std::min(name.size(), fieldSize - 1);
    std::memcpy(at, name.data(), n);
    at[n] = 0;
}

// Width of a value in SetElementBinaryData's data length: as in the binary
// form, with 8 bytes for types 6 and 7 and 1 byte for every other type.
int BinaryDataWidth(int32_t dataType)
{
    if (dataType == 6 || dataType == 7)
        return 8;
    return std::max(TRUX_CalSpecElement::WidthOf(dataType), 1);
}

// Value 0 of an item as bytes, compressed when its definition says so.
bool ValueBytes(const NVItem& item, std::vector<uint8_t>& work, std::vector<uint8_t>& out)
{
    uint32_t length = static_cast<uint32_t>(work.size());
    if (!item.GetValueByteStream(work.data(), length, 0, item.IsCompressed()))
        return false;
    out.assign(work.begin(), work.begin() + std::min<size_t>(length, work.size()));
    return true;
}

} // namespace detail_TRUX_CalNVManager

TRUX_CalNVManager::TRUX_CalNVManager()
{
    RegisterCatalogue();
    m_earlyExit = false;
}

TRUX_CalNVManager::~TRUX_CalNVManager() = default;

void TRUX_CalNVManager::SetPhoneInterface(DiagFtmCellular* ftm, Diag_FTM* phone)
{
    m_ftm = ftm;
    m_phone = phone;
    for (auto& e : m_elements)
        e->SetPhoneInterface(m_phone, m_ftm);
}

void TRUX_CalNVManager::SetPhoneInterface(DiagFtmCellular* ftm)
{
    SetPhoneInterface(ftm, ftm != nullptr ? ftm->GetDiagFtm() : nullptr);
}

void TRUX_CalNVManager::SetLogHandler(DataLogFileHandler* log)
{
    m_log = log;
    for (auto& e : m_elements)
        e->SetLogHandler(log);
}

void TRUX_CalNVManager::RegisterCatalogue()
{
    for (size_t i = 0; i < kCalNvCatalogueSize; ++i) {
        const CalNvCatalogueRow& r = kCalNvCatalogue[i];
        RegisterElement(r.nvId, r.name, r.valueCount, r.dataType, r.flag, r.measurementType, r.nvModeId, r.state);
    }
}

bool TRUX_CalNVManager::RegisterElement(int32_t nvId, const std::string& name, int32_t count, int32_t dataType,
                                        int32_t, int32_t measurementType, int32_t nvModeId, int32_t state)
{
    namespace d = detail_TRUX_CalNVManager;
    std::unique_ptr<TRUX_CalSpecElement> e;
    if (measurementType == 1 && d::IsCdmaBandClass(nvModeId))
        e = std::make_unique<TRUX_CalSpec_CDMATxLin>(nvId, name, count, measurementType, nvModeId, state, dataType);
    else if (measurementType == 141)
        e = std::make_unique<TRUX_CalSpec_GSMIM2>(nvId, name, count, measurementType, nvModeId, state, dataType);
    else if (d::IsCompressedTableType(measurementType))
        e = std::make_unique<TRUX_CalSpec_CompressedTable>(nvId, name, count, measurementType, nvModeId, state,
                                                           dataType);
    else if (measurementType == 232)
        e = std::make_unique<TRUX_CalSpec_GSM_CompressedTempComp>(nvId, name, count, measurementType, nvModeId,
                                                                  state, dataType);
    else
        e = std::make_unique<TRUX_CalSpecElement>(nvId, name, count, measurementType, nvModeId, state, dataType);
    e->SetPhoneInterface(m_phone, m_ftm);
    e->SetLogHandler(m_log);
    m_elements.push_back(std::move(e));
    return true;
}

void TRUX_CalNVManager::AddOemElement(std::unique_ptr<TRUX_CalSpecElement> element)
{
    if (element == nullptr)
        return;
    element->SetPhoneInterface(m_phone, m_ftm);
    element->SetLogHandler(m_log);
    m_oemElements.push_back(std::move(element));
}

bool TRUX_CalNVManager::Clear()
{
    m_oemElements.clear();
    m_elements.clear();
    return true;
}

bool TRUX_CalNVManager::ClearData()
{
    // Fresh elements from the same registrations: values, binary and stored
    // data and the holds-data flags all start again from zero.
    m_elements.clear();
    RegisterCatalogue();
    return true;
}

TRUX_CalSpecElement& TRUX_CalNVManager::ElementAt(size_t index)
{
    if (index >= m_elements.size())
        throw new TRUX_CalDataManager_Exception("TRUX_CalNVManager: Index Not Found");
    return *m_elements[index];
}

TRUX_CalSpecElement& TRUX_CalNVManager::GetElementSpecByMeasurementType(int nvModeId, int measurementType, int state)
{
    for (auto& e : m_elements)
        if (e->NvModeId() == nvModeId && e->MeasurementType() == measurementType && e->State() == state)
            return *e;
    const std::string text =
        "TRUX_CalNVManager::GetElementSpecByMeasurementType::Enumeration Not Found. Searching for nv mode id (" +
        std::to_string(nvModeId) + "), measurement type (" + std::to_string(measurementType) + "), state (" +
        std::to_string(state) + "). ";
    throw CTRUX_Exception("GENERAL_EXCEPTION", text, "", -1);
}

bool TRUX_CalNVManager::HasElementSpec(int nvModeId, int measurementType, int state) const
{
    return std::any_of(m_elements.begin(), m_elements.end(), [&](const auto& e) {
        return e->NvModeId() == nvModeId && e->MeasurementType() == measurementType && e->State() == state;
    });
}

int32_t TRUX_CalNVManager::GetNvIdByMeasurementType(int nvModeId, int measurementType, int state) const
{
    for (const auto& e : m_elements)
        if (e->NvModeId() == nvModeId && e->MeasurementType() == measurementType && e->State() == state)
            return e->NvId();
    return -1;
}

bool TRUX_CalNVManager::HasEnumeration(int nvId) const
{
    if (nvId < 0)
        return false;
    return std::any_of(m_elements.begin(), m_elements.end(), [&](const auto& e) { return e->NvId() == nvId; });
}

TRUX_CalSpecElement* TRUX_CalNVManager::GetElementByEnumeration(int nvId)
{
    if (nvId < 0)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDatamanager: Invalid enumeration number");
    for (auto& e : m_elements)
        if (e->NvId() == nvId)
            return e.get();
    return nullptr;
}

bool TRUX_CalNVManager::SetElementBinaryData(int32_t nvId, const uint8_t* data, bool writeToPhone)
{
    TRUX_CalSpecElement* element = GetElementByEnumeration(nvId);
    if (element == nullptr)
        return false;
    const int64_t length = static_cast<int64_t>(element->ValueCount()) *
                           detail_TRUX_CalNVManager::BinaryDataWidth(element->DataType());
    if (length > static_cast<int64_t>(TRUX_CalSpecElement::kBinarySize))
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalNVManager::SetElementBinaryData, Not able to get the enough data length for the selected NV  ");
    if (data == nullptr && length > 0)
        return false;
    std::memset(element->BinaryData(), 0, TRUX_CalSpecElement::kBinarySize);
    if (length > 0)
        std::memcpy(element->BinaryData(), data, static_cast<size_t>(length));
    element->Decode();
    element->SetHoldsData(true);
    element->MaskValues();
    if (writeToPhone && !m_deferredWrite)
        return WriteElementToPhone(nvId);
    return true;
}

bool TRUX_CalNVManager::SetElementValues(const TRUX_NamedIntVector& values, int nvModeId, int measurementType,
                                         int state, bool dump, bool holdsData, uint8_t* valuesRecord)
{
    TRUX_CalSpecElement& element = GetElementSpecByMeasurementType(nvModeId, measurementType, state);
    element.SetValues(values.values);
    element.RaiseValuesBelowOne();
    element.Encode();
    element.SetHoldsData(holdsData);
    if (dump)
        element.Dump();
    if (valuesRecord != nullptr) {
        namespace rec = cal_nv_item_record;
        namespace d = detail_TRUX_CalNVManager;
        d::PutU16(valuesRecord + rec::kNvIdOffset, static_cast<uint32_t>(element.NvId()));
        d::PutName(valuesRecord + rec::kValueNameOffset, rec::kValueNameSize, element.Name());
        uint8_t* data = valuesRecord + rec::kValueDataOffset;
        std::memcpy(data, element.BinaryData(), rec::kValueDataSize);
        valuesRecord[rec::kValueSizeOffset] = static_cast<uint8_t>(element.GetBinarySize() & 0xFF);
        // Zero pairs read as "no value" by the phone become 1, 0. The rule
        // stays inside the record's 128 data bytes.
        const size_t pairBytes = std::min<size_t>(2 * static_cast<size_t>(element.ValueCount()), rec::kValueDataSize);
        for (size_t i = 0; i < pairBytes; i += 2)
            if (data[i] == 0 && data[i + 1] == 0)
                data[i] = 1;
    }
    return true;
}

bool TRUX_CalNVManager::SetElementBlob(const uint8_t* data, int32_t length, int nvModeId, int measurementType,
                                       int state, bool dump, bool holdsData, uint8_t* infoRecord)
{
    TRUX_CalSpecElement& element = GetElementSpecByMeasurementType(nvModeId, measurementType, state);
    element.SetBlob(data, length);
    element.SetHoldsData(holdsData);
    if (infoRecord != nullptr) {
        namespace rec = cal_nv_item_record;
        namespace d = detail_TRUX_CalNVManager;
        std::memset(infoRecord, 0, rec::kSize);
        d::PutU16(infoRecord + rec::kNvIdOffset, static_cast<uint32_t>(element.NvId()));
        d::PutName(infoRecord + rec::kPayloadNameOffset, rec::kPayloadNameSize, element.Name());
        uint32_t copied = rec::kPayloadDataSize;
        // Data larger than the area leave it zero, with length 0.
        if (!element.GetBlob(infoRecord + rec::kPayloadDataOffset, &copied))
            copied = 0;
        d::PutU32(infoRecord + rec::kPayloadLengthOffset, copied);
    }
    if (dump)
        element.Dump();
    return true;
}

bool TRUX_CalNVManager::GetElementBlob(uint8_t* destination, uint32_t* lengthInOut, int nvModeId,
                                       int measurementType, int state)
{
    TRUX_CalSpecElement& element = GetElementSpecByMeasurementType(nvModeId, measurementType, state);
    if (!element.HoldsData() || destination == nullptr || lengthInOut == nullptr)
        return false;
    std::vector<uint8_t> work(kWorkBufferSize, 0);
    uint32_t length = kWorkBufferSize;
    if (!element.GetBlobData(work.data(), &length) || length > *lengthInOut)
        return false;
    std::memset(destination, 0, length);
    std::memcpy(destination, work.data(), length);
    *lengthInOut = length;
    return true;
}

bool TRUX_CalNVManager::SetWriteToPhoneMethod(int method)
{
    if (method > 2)
        return false;
    m_writeMethod = method;
    return true;
}

bool TRUX_CalNVManager::SetEarlyExit(bool enable, int count, const uint16_t* nvIds)
{
    m_earlyExit = enable;
    m_earlyExitExceptions.clear();
    for (int i = 0; nvIds != nullptr && i < count; ++i)
        m_earlyExitExceptions.push_back(nvIds[i]);
    return true;
}

void TRUX_CalNVManager::DetectRfnvAccess()
{
    if (m_access != 0 || m_ftm == nullptr)
        return;
    uint8_t buffer[TRUX_CalSpecElement::kBinarySize] = {};
    uint32_t length = sizeof buffer;
    uint16_t status = 0;
    m_access = m_ftm->RfnvRead(0, buffer, &length, &status) ? 1 : 0;
    uint16_t size = 0;
    uint16_t sizeStatus = 0;
    if (!m_ftm->GetMaxTransferSize(&size, &sizeStatus))
        return;
    m_maxTransfer = size;
    length = sizeof buffer;
    status = 0xFFFF;
    if (m_ftm->RfnvReadV2(0, buffer, &length, m_maxTransfer, &status, true) && status == 0)
        m_access = 2;
}

bool TRUX_CalNVManager::WriteOne(TRUX_CalSpecElement& element, uint8_t* results, uint32_t& entries, bool catalogue)
{
    namespace d = detail_TRUX_CalNVManager;
    uint16_t status = 0;
    const bool ok = element.WriteToPhone(&status, 0, m_access, m_maxTransfer);
    if (entries < kResultEntries) {
        uint8_t* entry = results + entries * kResultEntrySize;
        d::PutU16(entry, static_cast<uint32_t>(element.NvId()));
        d::PutU16(entry + 2, status);
        if (catalogue) {
            d::PutName(entry + d::kEntryNameOffset, d::kEntryNameSize, element.Name());
            d::PutU16(entry + d::kEntryAccessOffset, static_cast<uint32_t>(m_access));
        }
        ++entries;
        d::PutU32(results + kResultCountOffset, entries);
    }
    return ok;
}

bool TRUX_CalNVManager::WriteToPhone(uint8_t* results)
{
    bool result = true;
    if (m_writeMethod == 0 || m_writeMethod == 2)
        DetectRfnvAccess();
    else if (m_writeMethod == 1)
        m_access = 0;
    // The record is checked before the sequencer is set up, so a refused
    // pass never leaves it in batch mode.
    if (results == nullptr) {
        const int firstId = m_elements.empty() ? 0 : m_elements.front()->NvId();
        if (m_log != nullptr)
            m_log->TextOut(LOG_IO, "Failed to write NV item %d due to incorrect status of the phone", firstId);
        return false;
    }
    const bool sequenced = m_writeMethod == 2 && m_phone != nullptr;
    if (sequenced) {
        uint16_t error = 0;
        m_phone->FTM_SEQ_SetSequencerMode(false);
        m_phone->FTM_SEQ_ActivateBatchMode();
        m_phone->FTM_SEQ_CLEAR_QUEUE(&error);
    }
    std::memset(results, 0, kResultsSize);
    uint32_t entries = 0;
    for (auto& e : m_elements) {
        if (e == nullptr || !e->HoldsData())
            continue;
        const bool ok = WriteOne(*e, results, entries, true);
        result = result && ok;
        if (ok || !m_earlyExit)
            continue;
        const int id = e->NvId();
        if (m_log != nullptr)
            m_log->TextOut(LOG_IO, "Failed to write NV item %d. Try to activate early exit", id);
        if (std::find(m_earlyExitExceptions.begin(), m_earlyExitExceptions.end(), id) != m_earlyExitExceptions.end()) {
            if (m_log != nullptr)
                m_log->TextOut(LOG_IO, "Early exit did not activate.  Failed NV item %d is on exception list !", id);
            continue;
        }
        if (m_log != nullptr)
            m_log->TextOut(LOG_IO, "Early exit activated.  Failed NV item %d is not on exception list !", id);
        break;
    }
    for (auto& e : m_oemElements) {
        if (e == nullptr || !e->HoldsData())
            continue;
        const bool ok = WriteOne(*e, results, entries, false);
        result = result && ok;
    }
    if (sequenced) {
        uint16_t error = 0;
        uint8_t completed = 0;
        m_phone->FTM_SEQ_EXECUTE_QUEUE(&error, &completed);
        m_phone->FTM_SEQ_DeactivateBatchMode();
    }
    return result;
}

bool TRUX_CalNVManager::WriteElementToPhone(int32_t nvId)
{
    TRUX_CalSpecElement* element = GetElementByEnumeration(nvId);
    if (element == nullptr)
        return false;
    uint16_t status = 0;
    return element->WriteToPhone(&status, 0, m_access, m_maxTransfer);
}

bool TRUX_CalNVManager::ReadRfnv(uint16_t nvId, uint8_t* buffer, uint32_t* length, uint16_t* status)
{
    if (m_ftm == nullptr)
        return false;
    if (m_access == 1)
        return m_ftm->RfnvRead(nvId, buffer, length, status);
    return m_ftm->RfnvReadV2(nvId, buffer, length, m_maxTransfer, status, true);
}

bool TRUX_CalNVManager::ReadRfnvItemFromPhone(int32_t nvId, NvItemRecord* out, uint16_t* status)
{
    DetectRfnvAccess();
    uint16_t localStatus = 0;
    uint16_t& st = status != nullptr ? *status : localStatus;
    std::vector<uint8_t> work(kWorkBufferSize, 0);
    uint32_t length = kWorkBufferSize;
    const auto id = static_cast<uint16_t>(nvId);
    if (!ReadRfnv(id, work.data(), &length, &st) || st != 0)
        return false;
    if (out != nullptr) {
        out->nvId = id;
        out->data.assign(work.begin(), work.begin() + std::min<uint32_t>(length, kWorkBufferSize));
    }
    return true;
}

void TRUX_CalNVManager::BackupNVItems(const uint16_t* nvIds, uint16_t* statuses, uint16_t count)
{
    m_backupItems.clear();
    DetectRfnvAccess();
    if (nvIds == nullptr)
        return;
    std::vector<uint8_t> work(kWorkBufferSize, 0);
    for (uint16_t i = 0; i < count; ++i) {
        std::fill(work.begin(), work.end(), 0);
        uint32_t length = kWorkBufferSize;
        uint16_t status = 0;
        if (ReadRfnv(nvIds[i], work.data(), &length, &status) && status == 0)
            m_backupItems.push_back(
                {nvIds[i], std::vector<uint8_t>(work.begin(), work.begin() + std::min<uint32_t>(length, kWorkBufferSize))});
        if (statuses != nullptr)
            statuses[i] = status;
    }
}

void TRUX_CalNVManager::CopyRfnvItemsFromNvTool(NVTool_Manager* tool, uint16_t* count)
{
    if (count != nullptr)
        *count = 0;
    if (tool == nullptr)
        return;
    m_rfnvItems.clear();
    NVItemCollectionItem& collection = tool->GetCollection(0);
    std::vector<uint8_t> work(kWorkBufferSize, 0);
    std::vector<uint8_t> bytes;
    for (uint32_t id = 0; id < 65535; ++id) {
        const auto nvId = static_cast<uint16_t>(id);
        if (!collection.HasItem(nvId))
            continue;
        const NVItem* item = collection.GetItem(nvId);
        if (item == nullptr || !item->HasValue(0))
            continue;
        if (detail_TRUX_CalNVManager::ValueBytes(*item, work, bytes))
            m_rfnvItems.push_back({item->GetID(), bytes});
    }
    if (count != nullptr)
        *count = static_cast<uint16_t>(m_rfnvItems.size());
    for (const std::string& path : collection.GetEfsFilePaths()) {
        const NVItem* item = collection.GetEfsItem(path);
        if (item == nullptr || !item->HasValue(0))
            continue;
        if (detail_TRUX_CalNVManager::ValueBytes(*item, work, bytes))
            m_efsItems.push_back({path, bytes});
    }
}

bool TRUX_CalNVManager::UpdateElementFromNvTool(NVTool_Manager* tool, uint16_t nvId, int32_t nvModeId)
{
    if (tool == nullptr)
        return false;
    NVItemCollectionItem& collection = tool->GetCollection(0);
    const NVItem* item = collection.HasItem(nvId) ? collection.GetItem(nvId) : nullptr;
    if (item == nullptr || !item->HasValue(0))
        return false;
    std::vector<uint8_t> work(kWorkBufferSize, 0);
    std::vector<uint8_t> bytes;
    if (!detail_TRUX_CalNVManager::ValueBytes(*item, work, bytes))
        return false;
    m_rfnvItems.push_back({nvId, bytes});
    TRUX_CalSpecElement* element = GetElementByEnumeration(nvId);
    if (element == nullptr)
        return false;
    if (element->MeasurementType() == 232) {
        TRUX_CalSpecElement& target = GetElementSpecByMeasurementType(nvModeId, 232, element->State());
        target.SetBlob(bytes.data(), static_cast<int32_t>(bytes.size()));
        target.SetHoldsData(true);
        target.Dump();
        return true;
    }
    // A value shorter than the element's binary form reads as zeros past
    // its end.
    bytes.resize(std::max<size_t>(bytes.size(), TRUX_CalSpecElement::kBinarySize), 0);
    SetElementBinaryData(nvId, bytes.data(), false);
    return true;
}

bool TRUX_CalNVManager::RemoveRfnvItems(NVTool_Manager* tool, uint16_t* countInOut, uint16_t* nvIds)
{
    if (tool == nullptr || nvIds == nullptr || countInOut == nullptr)
        return false;
    std::vector<uint16_t> removed;
    for (uint16_t i = 0; i < *countInOut; ++i) {
        auto it = std::find_if(m_rfnvItems.begin(), m_rfnvItems.end(),
                               [&](const NvItemRecord& r) { return r.nvId == nvIds[i]; });
        if (it == m_rfnvItems.end())
            continue;
        m_rfnvItems.erase(it);
        removed.push_back(nvIds[i]);
    }
    *countInOut = static_cast<uint16_t>(removed.size());
    std::copy(removed.begin(), removed.end(), nvIds);
    return true;
}

bool TRUX_CalNVManager::NotAvailable(const char* operation) const
{
    LogLine(LOG_ERR, std::string(operation) + ": not available in this build yet");
    return false;
}

bool TRUX_CalNVManager::CreateZBK(const char*, int)
{
    return NotAvailable("TRUX_CalNVManager::CreateZBK");
}

bool TRUX_CalNVManager::CreateZBKByNVList(const char*, int, const void*)
{
    return NotAvailable("TRUX_CalNVManager::CreateZBKByNVList");
}

void TRUX_CalNVManager::LogLine(uint32_t category, const std::string& text) const
{
    if (m_log != nullptr && m_log->IsCategoryEnabled(category))
        m_log->LineTextOut(text.c_str(), category);
}
