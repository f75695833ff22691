#include "phonelib/caldata/TRUX_CalNVManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "phonelib/caldata/CalNvCatalogue.h"
#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_TRUX_CalNVManager {

bool IsCdmaBandClass(int32_t nvModeId)
{
    return nvModeId == 5 || nvModeId == 6 || (nvModeId >= 100 && nvModeId <= 115) || nvModeId == 150 ||
           nvModeId == 151;
}

void PutU16(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Copies the name NUL-terminated into a field of the given size.
void PutName(uint8_t* at, size_t fieldSize, const std::string& name)
{
    const size_t n = std::min(name.size(), fieldSize - 1);
    std::memcpy(at, name.data(), n);
    at[n] = 0;
}

} // namespace detail_TRUX_CalNVManager

TRUX_CalNVManager::TRUX_CalNVManager()
{
    RegisterCatalogue();
}

TRUX_CalNVManager::~TRUX_CalNVManager() = default;

void TRUX_CalNVManager::SetPhoneInterface(DiagFtmCellular* ftm, Diag_FTM* phone)
{
    m_ftm = ftm;
    m_phone = phone;
}

void TRUX_CalNVManager::RegisterCatalogue()
{
    for (size_t i = 0; i < kCalNvCatalogueSize; ++i) {
        const CalNvCatalogueRow& r = kCalNvCatalogue[i];
        RegisterElement(r.nvId, r.name, r.valueCount, r.dataType, r.flag, r.measurementType, r.nvModeId, r.state);
    }
    m_catalogueSize = m_elements.size();
}

void TRUX_CalNVManager::RegisterElement(int32_t nvId, const char* name, int32_t count, int32_t dataType, int32_t,
                                        int32_t measurementType, int32_t nvModeId, int32_t state)
{
    if (measurementType == 1 && detail_TRUX_CalNVManager::IsCdmaBandClass(nvModeId))
        m_elements.push_back(
            std::make_unique<TRUX_CalSpec_CDMATxLin>(nvId, name, count, measurementType, nvModeId, state, dataType));
    else
        m_elements.push_back(
            std::make_unique<TRUX_CalSpecElement>(nvId, name, count, measurementType, nvModeId, state, dataType));
}

bool TRUX_CalNVManager::ClearAll()
{
    m_elements.resize(m_catalogueSize);
    return ClearData();
}

bool TRUX_CalNVManager::ClearData()
{
    // Fresh elements from the same registrations: values, binary and stored
    // data and the pending state all start again from zero.
    m_elements.clear();
    RegisterCatalogue();
    return true;
}

TRUX_CalSpecElement& TRUX_CalNVManager::ElementAt(size_t index)
{
    if (index >= m_elements.size())
        throw TRUX_CalDataManager_Exception("TRUX_CalNVManager: Index Not Found");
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

bool TRUX_CalNVManager::HasEnumeration(int index) const
{
    if (index < 0)
        return false;
    return std::any_of(m_elements.begin(), m_elements.end(), [&](const auto& e) { return e->NvId() == index; });
}

TRUX_CalSpecElement* TRUX_CalNVManager::GetElementByEnumeration(int index)
{
    if (index < 0)
        throw TRUX_CalDataManager_Exception("TRUX_CalDatamanager: Invalid enumeration number");
    for (auto& e : m_elements)
        if (e->NvId() == index)
            return e.get();
    return nullptr;
}

bool TRUX_CalNVManager::SetElementIntVector(const TRUX_NamedIntVector& values, int nvModeId, int measurementType,
                                            int state, bool log, bool pending, uint8_t* record)
{
    TRUX_CalSpecElement& element = GetElementSpecByMeasurementType(nvModeId, measurementType, state);
    element.SetValues(values.values);
    element.RaiseValuesBelowOne();
    const int length = element.Encode();
    element.SetHoldsData(pending);
    if (log)
        LogElement(element, element.BinaryData(), static_cast<size_t>(length));
    if (record != nullptr) {
        namespace rec = cal_nv_item_record;
        detail_TRUX_CalNVManager::PutU16(record + rec::kNvIdOffset, static_cast<uint32_t>(element.NvId()));
        detail_TRUX_CalNVManager::PutName(record + rec::kValueNameOffset, rec::kValueNameSize, element.Name());
        uint8_t* data = record + rec::kValueDataOffset;
        std::memcpy(data, element.BinaryData(), rec::kValueDataSize);
        const size_t pairBytes = std::min<size_t>(2 * static_cast<size_t>(element.ValueCount()), rec::kValueDataSize);
        for (size_t i = 0; i + 1 < rec::kValueDataSize && i < pairBytes; i += 2)
            if (data[i] == 0 && data[i + 1] == 0)
                data[i] = 1;
        record[rec::kValueSizeOffset] = static_cast<uint8_t>(element.GetBinarySize() & 0xFF);
    }
    return true;
}

bool TRUX_CalNVManager::SetElementPayload(const uint8_t* payload, size_t size, int nvModeId, int measurementType,
                                          int state, bool log, bool pending, uint8_t* record)
{
    TRUX_CalSpecElement& element = GetElementSpecByMeasurementType(nvModeId, measurementType, state);
    element.SetBlob(payload, size);
    element.SetHoldsData(pending);
    if (record != nullptr) {
        namespace rec = cal_nv_item_record;
        std::memset(record, 0, rec::kSize);
        detail_TRUX_CalNVManager::PutU16(record + rec::kNvIdOffset, static_cast<uint32_t>(element.NvId()));
        detail_TRUX_CalNVManager::PutName(record + rec::kPayloadNameOffset, rec::kPayloadNameSize, element.Name());
        // The record carries at most its 3800-byte data area of the item.
        std::vector<uint8_t> work(std::max<size_t>(size, TRUX_CalSpecElement::kBinarySize));
        uint32_t length = static_cast<uint32_t>(work.size());
        if (!element.GetBlob(work.data(), &length))
            length = 0;
        length = std::min<uint32_t>(length, rec::kPayloadDataSize);
        std::memcpy(record + rec::kPayloadDataOffset, work.data(), length);
        const int32_t stored = static_cast<int32_t>(length);
        std::memcpy(record + rec::kPayloadLengthOffset, &stored, sizeof stored);
    }
    if (log) {
        std::vector<uint8_t> bytes(786432);
        uint32_t length = static_cast<uint32_t>(bytes.size());
        if (element.GetBlob(bytes.data(), &length))
            LogElement(element, bytes.data(), length);
    }
    return true;
}

bool TRUX_CalNVManager::GetElementPayload(uint8_t* buffer, uint32_t* size, int nvModeId, int measurementType,
                                          int state)
{
    if (buffer == nullptr || size == nullptr || !HasElementSpec(nvModeId, measurementType, state))
        return false;
    TRUX_CalSpecElement& element = GetElementSpecByMeasurementType(nvModeId, measurementType, state);
    if (!element.HoldsData())
        return false;
    std::vector<uint8_t> work(786432);
    uint32_t length = static_cast<uint32_t>(work.size());
    if (!element.GetBlob(work.data(), &length) || length > *size)
        return false;
    std::memcpy(buffer, work.data(), length);
    *size = length;
    return true;
}

bool TRUX_CalNVManager::SetWriteToPhoneMethod(int method)
{
    if (method < 0 || method > 2)
        return false;
    m_writeMethod = method;
    return true;
}

bool TRUX_CalNVManager::EnableEarlyExitWriteToPhone(bool enable, int count, const uint16_t* nvIds)
{
    m_earlyExit = enable;
    m_earlyExitExceptions.clear();
    for (int i = 0; nvIds != nullptr && i < count; ++i)
        m_earlyExitExceptions.push_back(nvIds[i]);
    return true;
}

bool TRUX_CalNVManager::NotAvailable(const char* operation) const
{
    LogLine(LOG_ERR, std::string(operation) + ": not available in this build yet");
    return false;
}

bool TRUX_CalNVManager::WriteToPhone(void*)
{
    if (m_elements.empty())
        throw TRUX_CalDataManager_Exception("TRUX_CalNVManager: Index Not Found");
    return NotAvailable("TRUX_CalNVManager::WriteToPhone");
}

bool TRUX_CalNVManager::CreateZBK(const char*, int)
{
    return NotAvailable("TRUX_CalNVManager::CreateZBK");
}

bool TRUX_CalNVManager::CreateZBKByNVList(const char*, int, const void*)
{
    return NotAvailable("TRUX_CalNVManager::CreateZBKByNVList");
}

bool TRUX_CalNVManager::BackupNVItems(const char*, const uint16_t*, int)
{
    return NotAvailable("TRUX_CalNVManager::BackupNVItems");
}

void TRUX_CalNVManager::LogLine(uint32_t category, const std::string& text) const
{
    if (m_log != nullptr && m_log->IsCategoryEnabled(category))
        m_log->LineTextOut(text.c_str(), category);
}

void TRUX_CalNVManager::LogElement(const TRUX_CalSpecElement& element, const uint8_t* bytes, size_t length) const
{
    if (m_log == nullptr || !m_log->IsCategoryEnabled(LOG_IO))
        return;
    std::string line = "  " + element.Name() + "(Enum:" + std::to_string(element.NvId()) + ")";
    char hex[8];
    for (size_t i = 0; i < length && i < 128; ++i) {
        std::snprintf(hex, sizeof hex, "%2x", bytes[i]);
        line += (i == 0 ? " " : ", ");
        line += hex;
    }
    m_log->LineTextOut(line.c_str(), LOG_IO);
}
