#include "phonelib/ftm/Diag_FTM_AP.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/Dlix_ResourceManager.h"
#include "platform/PathMap.h"

namespace detail_Diag_FTM_AP {

void Header(Diag_FTM* diag, DiagPacketBuffer& p, uint16_t mode, uint16_t command)
{
    diag->BuildFtmHeader(p, mode);
    p.PushWord(command);
    p.PushWord(0);
    p.PushWord(0);
}

uint16_t Word(const DiagPacketBuffer& p, uint32_t at)
{
    return at + 2 <= p.responseLength ? static_cast<uint16_t>(p.response[at] | (p.response[at + 1] << 8)) : 0;
}

template <typename T>
T* Resolve(DLIX_HANDLE handle, const std::string& name)
{
    DlixContextSlot* slot = Dlix_ResourceManager::FindContext(handle);
    if (slot == nullptr)
        return nullptr;
    void* existing = nullptr;
    if (Dlix_ResourceManager::FindResource(slot, name, &existing))
        return static_cast<T*>(existing);
    Diag_FTM* diag = Dlix_ResourceManager::GetDiagFtm(handle, true);
    if (diag == nullptr)
        return nullptr;
    T* object = new (std::nothrow) T(diag);
    if (object == nullptr)
        return nullptr;
    Dlix_ResourceManager::AddResource<T>(slot, name, &object, [](T** o) {
        delete *o;
        *o = nullptr;
    });
    return object;
}

} // namespace detail_Diag_FTM_AP

Diag_FTM_FFBM::Diag_FTM_FFBM(Diag_FTM* diag) : m_diag(diag)
{
    m_packet.Clear();
}

bool Diag_FTM_FFBM::SetMode(uint8_t bootMode, uint8_t subBootMode, uint16_t* status)
{
    detail_Diag_FTM_AP::Header(m_diag, m_packet, 53, 0);
    m_packet.PushByte(bootMode);
    m_packet.PushByte(subBootMode);
    if (!m_diag->SendPacket(m_packet))
        return false;
    uint16_t st = 0;
    if (!m_packet.PopWord(st))
        return false;
    if (status != nullptr)
        *status = st;
    return true;
}

bool Diag_FTM_FFBM::GetMode(uint16_t* status, uint8_t* bootMode, uint8_t* subBootMode, uint8_t* third, uint8_t* fourth)
{
    detail_Diag_FTM_AP::Header(m_diag, m_packet, 53, 1);
    if (!m_diag->SendPacket(m_packet))
        return false;
    uint8_t b4 = 0, b3 = 0, sub = 0, boot = 0;
    uint16_t st = 0;
    if (!m_packet.PopByte(b4) || !m_packet.PopByte(b3) || !m_packet.PopByte(sub) || !m_packet.PopByte(boot) || !m_packet.PopWord(st))
        return false;
    if (status != nullptr)
        *status = st;
    if (bootMode != nullptr)
        *bootMode = boot;
    if (subBootMode != nullptr)
        *subBootMode = sub;
    if (third != nullptr)
        *third = b3;
    if (fourth != nullptr)
        *fourth = b4;
    return true;
}

Diag_FTM_AP::Diag_FTM_AP(Diag_FTM* diag) : m_diag(diag)
{
    m_packet.Clear();
}

DataLogFileHandler& Diag_FTM_AP::Log()
{
    return m_diag->Log();
}

bool Diag_FTM_AP::Utility(uint16_t* status, uint8_t first, uint8_t second)
{
    detail_Diag_FTM_AP::Header(m_diag, m_packet, 52, 11);
    m_packet.PushByte(first);
    m_packet.PushByte(second);
    if (!m_diag->SendPacket(m_packet))
        return false;
    uint16_t st = 0;
    if (!m_packet.PopWord(st))
        return false;
    if (status != nullptr)
        *status = st;
    return true;
}

bool Diag_FTM_AP::ReadFileBlock(uint16_t* status, const char* phoneFile, uint16_t blockSize, uint32_t offset, uint32_t* fileSize,
                                uint16_t* dataLength, uint8_t* data)
{
    using namespace detail_Diag_FTM_AP;
    if (phoneFile == nullptr)
        return false;
    Header(m_diag, m_packet, 52, 5);
    m_packet.PushDword(offset);
    m_packet.PushWord(blockSize);
    m_packet.PushBytes(phoneFile, static_cast<uint32_t>(std::strlen(phoneFile)));
    m_packet.PushByte(0);
    if (!m_diag->SendFtmPacket(m_packet))
        return false;
    const uint16_t st = Word(m_packet, 10);
    if (status != nullptr)
        *status = st;
    const uint32_t size = static_cast<uint32_t>(Word(m_packet, 12)) | (static_cast<uint32_t>(Word(m_packet, 14)) << 16);
    const uint16_t n = Word(m_packet, 20);
    if (fileSize != nullptr)
        *fileSize = size;
    // The block never reaches past what arrived or past the caller's block.
    if (n > blockSize || 22u + n > m_packet.responseLength) {
        Log().TextOut(LOG_ERR, "FTM_AP_READ_FILE: block of %d bytes announced, %d bytes received", n,
                      m_packet.responseLength > 22 ? m_packet.responseLength - 22 : 0);
        return false;
    }
    if (dataLength != nullptr)
        *dataLength = n;
    if (data != nullptr && n != 0)
        std::memcpy(data, m_packet.response + 22, n);
    return true;
}

bool Diag_FTM_AP::ReadFile(uint16_t* status, const char* phoneFile, const char* localPath)
{
    if (phoneFile == nullptr || localPath == nullptr)
        return false;
    uint8_t block[kBlockSize];
    uint32_t fileSize = 0;
    uint16_t n = 0;
    uint16_t st = 0;
    if (!ReadFileBlock(&st, phoneFile, kBlockSize, 0, &fileSize, &n, block))
        return false;
    if (st != 0) {
        if (status != nullptr)
            *status = st;
        return true;
    }
    const std::filesystem::path local = platform::MapPath(localPath);
    std::ofstream out(local, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (status != nullptr)
            *status = 1;
        return true;
    }
    out.write(reinterpret_cast<const char*>(block), n);
    bool ok = true;
    for (uint32_t offset = kBlockSize; offset < fileSize; offset += kBlockSize) {
        // A failed block fails the read: a partial file is not left behind.
        if (!ReadFileBlock(&st, phoneFile, kBlockSize, offset, &fileSize, &n, block) || st != 0) {
            ok = false;
            break;
        }
        out.write(reinterpret_cast<const char*>(block), n);
    }
    out.close();
    if (status != nullptr)
        *status = st;
    if (!ok || !out) {
        Log().TextOut(LOG_ERR, "FTM_AP_READ_FILE: reading %s failed, %s removed", phoneFile, localPath);
        std::error_code ec;
        std::filesystem::remove(local, ec);
        return false;
    }
    return true;
}

bool Diag_FTM_AP::WriteFileBlock(uint16_t* status, const char* phoneFile, uint8_t appendFlag, uint16_t length, const uint8_t* data)
{
    if (phoneFile == nullptr || (data == nullptr && length != 0))
        return false;
    detail_Diag_FTM_AP::Header(m_diag, m_packet, 52, 6);
    m_packet.PushBytes(phoneFile, static_cast<uint32_t>(std::strlen(phoneFile)));
    m_packet.PushByte(0);
    m_packet.PushByte(appendFlag);
    m_packet.PushWord(length);
    m_packet.PushBytes(data, length);
    if (!m_diag->SendFtmPacket(m_packet))
        return false;
    if (status != nullptr)
        *status = detail_Diag_FTM_AP::Word(m_packet, 10);
    return true;
}

bool Diag_FTM_AP::WriteFile(uint16_t* status, const char* phoneFile, const char* localPath)
{
    if (phoneFile == nullptr || localPath == nullptr)
        return false;
    std::ifstream in(platform::MapPath(localPath), std::ios::binary);
    if (!in) {
        Log().TextOut(LOG_ERR, "Failed to open %s", localPath);
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t blocks = bytes.size() / kBlockSize;
    Log().TextOut(LOG_IO, "FTM_AP_WRITE_FILE::Filename %s, size %d, num of data block %d", localPath, static_cast<int>(bytes.size()),
                  static_cast<int>(blocks + 1));
    bool result = false;
    for (size_t b = 0; b <= blocks; ++b) {
        Log().TextOut(LOG_IO, "FTM_AP_WRITE_FILE::Transfer block %d", static_cast<int>(b));
        const size_t n = b < blocks ? kBlockSize : bytes.size() % kBlockSize;
        if (n == 0)
            break;
        uint16_t st = 0;
        result = WriteFileBlock(&st, phoneFile, b == 0 ? 0 : 1, static_cast<uint16_t>(n), bytes.data() + b * kBlockSize);
        if (result && status != nullptr)
            *status = st;
        // A refused block ends the transfer: later blocks would append to a
        // file the phone did not take.
        if (!result || st != 0)
            break;
    }
    return result;
}

namespace Dlix_ResourceManager {

Diag_FTM_FFBM* GetDiagFtmFfbm(DLIX_HANDLE handle)
{
    return detail_Diag_FTM_AP::Resolve<Diag_FTM_FFBM>(handle, "TRUX_RSC_DIAG_FFBM");
}

Diag_FTM_AP* GetDiagFtmAp(DLIX_HANDLE handle)
{
    return detail_Diag_FTM_AP::Resolve<Diag_FTM_AP>(handle, "TRUX_RSC_DIAG_AP");
}

} // namespace Dlix_ResourceManager
