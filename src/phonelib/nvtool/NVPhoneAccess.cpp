// NV items between the NV tool and the phone: the access method, reading
// one item, writing everything, and EFS item files.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/nvtool/NVTool_Manager.h"

namespace detail_NVPhoneAccess {

// Every phone operation works in one buffer of this size.
constexpr uint32_t kWorkBufferSize = 786432;
constexpr uint32_t kClassicItemSize = 128;
constexpr uint32_t kPrlChunk = 120;

// Statuses above 10 are reported as 11.
int32_t ReportedStatus(uint16_t status)
{
    return status > 10 ? 11 : status;
}

bool Allocate(std::vector<uint8_t>& buffer)
{
    try {
        buffer.assign(kWorkBufferSize, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace detail_NVPhoneAccess

void NVTool_Manager::DetectRfnvAccess()
{
    using namespace detail_NVPhoneAccess;
    accessMethod_ = 0;
    if (cellular_ == nullptr)
        return;
    std::vector<uint8_t> buffer;
    if (!Allocate(buffer))
        return;
    uint16_t size = 0;
    uint16_t status = 0;
    uint32_t length = kWorkBufferSize;
    if (cellular_->GetMaxTransferSize(&size, &status)) {
        maxTransferSize_ = size;
        accessMethod_ = cellular_->RfnvReadV2(0, buffer.data(), &length, size, &status, false) ? 2 : 1;
    } else {
        accessMethod_ = cellular_->RfnvRead(0, buffer.data(), &length, &status) ? 1 : 0;
    }
}

bool NVTool_Manager::ReadItemFromPhone(uint16_t id, uint8_t* buffer, uint32_t& length, uint16_t& status)
{
    switch (accessMethod_) {
    case 1:
        return cellular_ != nullptr && cellular_->RfnvRead(id, buffer, &length, &status);
    case 2:
        return cellular_ != nullptr && cellular_->RfnvReadV2(id, buffer, &length, maxTransferSize_, &status, true);
    default:
        length = std::min(length, detail_NVPhoneAccess::kClassicItemSize);
        if (diag_ == nullptr || !diag_->DIAG_NV_READ_F(id, buffer, static_cast<int>(detail_NVPhoneAccess::kClassicItemSize), &status))
            return false;
        length = detail_NVPhoneAccess::kClassicItemSize;
        return true;
    }
}

void NVTool_Manager::ReadNVItemFromMobileByNVID(int32_t id, int32_t& result)
{
    using namespace detail_NVPhoneAccess;
    std::vector<uint8_t> buffer;
    if (!Allocate(buffer))
        return;
    result = 0;
    if (diag_ == nullptr || !diag_->IsPhoneConnected()) {
        result = 16;
        return;
    }
    const uint16_t id16 = static_cast<uint16_t>(id);
    NVItem* item = GetNVItem(id16);
    if (item == nullptr) {
        result = 9;
        return;
    }
    std::fill(buffer.begin(), buffer.end(), 0);
    uint32_t length = kWorkBufferSize;
    DetectRfnvAccess();
    uint16_t status = 0;
    if (!ReadItemFromPhone(id16, buffer.data(), length, status) || status != 0) {
        result = 10;
    } else {
        // A value that does not match the layout is reported by the item and stored all the same.
        if (item->IsVariantType())
            item->SetVariantValueFromByteStream(buffer.data(), length, 0, true, *this);
        else
            item->SetValueFromByteStream(buffer.data(), length, 0, true);
        result = 0;
    }
    ReportNVEvent(id, 6, ReportedStatus(status), 100);
    LogText("NVTool_Manager::ReadNVItemFromMobileByNVID",
            "NV_READ NV or FTM_RFNV_READ ID:" + std::to_string(id) + " Status:" + std::to_string(status));
}

void NVTool_Manager::WriteNVsToMobile(int32_t& result)
{
    using namespace detail_NVPhoneAccess;
    const char* const where = "NVTool_Manager::WriteNVsToMobile";
    std::vector<uint8_t> buffer;
    if (!Allocate(buffer)) {
        result = 16;
        return;
    }
    result = 0;
    if (diag_ == nullptr || !diag_->IsPhoneConnected()) {
        result = 16;
        return;
    }
    DetectRfnvAccess();

    for (const auto& entry : prlTable_) {
        const std::vector<uint8_t>& bytes = entry.second.bytes;
        const size_t n = bytes.size();
        if (n == 0)
            continue;
        const uint8_t nam = entry.first;
        uint8_t sequence = 0;
        uint8_t prlStatus = 0;
        uint16_t nvStatus = 0;
        const size_t whole = n / kPrlChunk;
        const size_t rest = n % kPrlChunk;
        uint8_t chunk[kPrlChunk];
        for (size_t j = 0; j < whole; ++j) {
            std::memcpy(chunk, bytes.data() + kPrlChunk * j, kPrlChunk);
            const uint8_t more = (j + 1 == whole && rest == 0) ? 0 : 1;
            if (!diag_->DIAG_PRL_SINGLE_WRITE(sequence, more, nam, kPrlChunk * 8, chunk, &prlStatus, &nvStatus))
                result = 23;
            ++sequence;
        }
        if (rest > 0) {
            std::memset(chunk, 0, sizeof chunk);
            std::memcpy(chunk, bytes.data() + kPrlChunk * whole, rest);
            if (!diag_->DIAG_PRL_SINGLE_WRITE(sequence, 0, nam, static_cast<uint16_t>(rest * 8), chunk, &prlStatus, &nvStatus))
                result = 23;
        }
    }

    NVItemCollectionItem& collection = GetCollection(0);
    int32_t withValue = 0;
    collection.CountItemsWithValue(withValue);
    const std::vector<std::string> efsPaths = collection.GetEfsFilePaths();
    const int32_t total = withValue + static_cast<int32_t>(efsPaths.size());
    int32_t written = 0;
    uint16_t progress = 0;
    for (int32_t p = 0; p < collection.GetItemCount(); ++p) {
        const uint16_t id = static_cast<uint16_t>(collection.GetIDAt(p));
        NVItem* item = collection.GetItem(id);
        if (item == nullptr || !item->HasValue(0))
            continue;
        for (int index = 0; index < NVItem::kValueCount; ++index) {
            if (!item->HasValue(index))
                continue;
            std::fill(buffer.begin(), buffer.end(), 0);
            uint32_t length = kWorkBufferSize;
            if (!item->GetValueByteStream(buffer.data(), length, index, true))
                continue;
            uint16_t status = 0;
            bool exchanged = false;
            if (accessMethod_ == 1 && cellular_ != nullptr)
                exchanged = length <= 0xFFFF && cellular_->RfnvWrite(id, buffer.data(), static_cast<uint16_t>(length), &status);
            else if (accessMethod_ == 2 && cellular_ != nullptr)
                exchanged = length <= 0xFFFF &&
                            cellular_->RfnvWriteV2(id, buffer.data(), static_cast<uint16_t>(length), maxTransferSize_, &status);
            else  // a classic write carries the first 128 bytes
                exchanged = diag_->DIAG_NV_WRITE_F(id, buffer.data(), static_cast<int>(std::min(length, kClassicItemSize)),
                                                   &status);
            // Statuses are not judged; a request without an answer is.
            if (!exchanged)
                result = 23;
            if (index == 0) {
                ++written;
                progress = static_cast<uint16_t>(total == 0 ? 0 : 100 * written / total);
            }
            LogText(where, "DIAG_NV_WRITE_F NV Id:" + std::to_string(id) + " Index " + std::to_string(index) +
                               " Status:" + std::to_string(status));
            ReportNVItemEvent(0, id, 5, ReportedStatus(status), progress);
        }
    }

    for (const std::string& path : efsPaths) {
        const bool ok = WriteEfsItemToMobile(0, path);
        const int32_t code = ok ? 2 : 3;
        LogText(where, "WriteNVsToMobile EFS filename:" + path + " Status: " + std::to_string(code));
        ReportEfsFileEvent(0, path, 5, code, progress);
    }
}

bool NVTool_Manager::WriteEfsItemToMobile(uint8_t subscription, const std::string& path)
{
    NVItem* item = GetCollection(subscription).GetEfsItem(path);
    if (item == nullptr || diag_ == nullptr)
        return false;
    std::vector<uint8_t> buffer;
    if (!detail_NVPhoneAccess::Allocate(buffer))
        return false;
    uint32_t size = detail_NVPhoneAccess::kWorkBufferSize;
    if (!item->GetValueByteStream(buffer.data(), size, 0, false))
        return false;
    const size_t slash = path.rfind('/');
    // A file at the root needs no directory.
    if (slash != std::string::npos && slash > 0 && !MakeEfsDirectories(path.substr(0, slash)))
        return false;
    return diag_->EfsWriteFromMemory(path.c_str(), buffer.data(), 1, size);
}

bool NVTool_Manager::MakeEfsDirectories(const std::string& directory)
{
    if (diag_ == nullptr)
        return false;
    const auto exists = [this, &directory]() {
        int32_t error = -1, mode = 0, size = 0, links = 0, atime = 0, mtime = 0, ctime = 0;
        return diag_->EFS2_DIAG_STAT(directory.c_str(), &error, &mode, &size, &links, &atime, &mtime, &ctime) && error == 0;
    };
    if (exists())
        return true;
    for (size_t slash = directory.find('/'); slash != std::string::npos; slash = directory.find('/', slash + 1))
        if (slash > 0)
            diag_->EFS2_DIAG_MKDIR(directory.substr(0, slash).c_str());
    diag_->EFS2_DIAG_MKDIR(directory.c_str());
    return exists();
}
