// EFS2 file operations over diag: whole-file reads and writes, item files,
// directory listing, removal, status, file-system statistics and sync.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/diag/Diag_FTM.h"
#include "platform/Clock.h"

using namespace diagwire;

namespace {

constexpr uint8_t kEfsSubsystem = 19;
constexpr int kAttempts = 5;
constexpr uint32_t kFixedTimeoutMs = 2000;
constexpr size_t kMaxEfsRequest = 256;
constexpr int kItemFileMax = 1024;
constexpr int32_t kReadFlags = 0, kReadMode = 0444;
constexpr int32_t kWriteFlags = 577, kWriteMode = 0666;
constexpr int32_t kErrnoExists = 6;
constexpr int32_t kErrnoInSync = 306;

enum : uint16_t {
    kOpen = 2, kClose = 3, kRead = 4, kWrite = 5, kUnlink = 8, kMkdir = 9, kRmdir = 10, kOpenDir = 11, kReadDir = 12,
    kCloseDir = 13, kStat = 15, kStatfs = 19, kDelTree = 37, kPutItem = 38, kGetItem = 39, kSyncNoWait = 48,
    kGetSyncStatus = 49,
};

std::vector<uint8_t> Header(uint16_t command)
{
    std::vector<uint8_t> v;
    Put8(v, 75);
    Put8(v, kEfsSubsystem);
    Put16(v, command);
    return v;
}

uint16_t TickSequence()
{
    return static_cast<uint16_t>(platform::GetTickCount());
}

std::string Str(const char* s)
{
    return s != nullptr ? std::string(s) : std::string();
}

// The path, or the root when none is given.
std::string PathOrRoot(const char* s)
{
    return (s != nullptr && *s != 0) ? std::string(s) : std::string(1, '/');
}

// Blocks times block size of a statfs answer: the phone's 32-bit counts can
// give products beyond 64 signed bits, which end at the largest value.
int64_t EfsBlockBytes(int64_t blocks, int64_t blockSize)
{
    int64_t bytes = 0;
    if (__builtin_mul_overflow(blocks, blockSize, &bytes))
        return (blocks < 0) != (blockSize < 0) ? INT64_MIN : INT64_MAX;
    return bytes;
}

} // namespace

void Diag_FTM::ConfigureEfs2CallBacks(void* user, EfsProgressFn progress, EfsDirectoryFn directory)
{
    m_efsCallbackUserData = user;
    m_efsProgressCallback = progress;
    m_efsDirectoryCallback = directory;
}

uint32_t Diag_FTM::EfsTimeoutId0()
{
    return static_cast<uint32_t>(GetTimeOut(TRUX_Timeout_SendSync));
}

bool Diag_FTM::EfsExchange(std::vector<uint8_t>& request, std::vector<uint8_t>& response, uint16_t& responseSize,
                           uint32_t timeoutMs)
{
    const bool ok = Exchange(request, response, timeoutMs) && response.size() >= 4 && response[1] == kEfsSubsystem &&
                    response[2] == request[2] && response[3] == request[3];
    responseSize = static_cast<uint16_t>(response.size());
    return ok;
}

bool Diag_FTM::EFS2FileOpen(const char* path, int32_t flags, int32_t mode, int32_t& fd)
{
    const std::string p = Str(path);
    std::vector<uint8_t> request = Header(kOpen), response;
    Put32(request, static_cast<uint32_t>(flags));
    Put32(request, static_cast<uint32_t>(mode));
    PutPath(request, p);
    if (request.size() > kMaxEfsRequest)
        return false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        uint16_t size = 0;
        if (EfsExchange(request, response, size, EfsTimeoutId0()) && size >= 12) {
            if (LeI32(response.data() + 8) != 0)
                return false;
            fd = LeI32(response.data() + 4);
            return true;
        }
    }
    return false;
}

bool Diag_FTM::EFS2FileClose(int32_t fd)
{
    std::vector<uint8_t> request = Header(kClose), response;
    Put32(request, static_cast<uint32_t>(fd));
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        uint16_t size = 0;
        if (EfsExchange(request, response, size, EfsTimeoutId0()) && size >= 8)
            return LeI32(response.data() + 4) == 0;
    }
    return false;
}

bool Diag_FTM::EfsRead(const char* localFile, const char* efsFile)
{
    m_log.TextOut(LOG_FN, "DLIX_EfsRead( sLocalFile = %s, sEFS_File = %s)", Str(localFile).c_str(), Str(efsFile).c_str());
    bool ok = false;
    int32_t fd = -1;
    if (EFS2FileOpen(efsFile, kReadFlags, kReadMode, fd)) {
        std::string sourceName = Str(localFile);
        if (sourceName.empty()) {
            const std::string e = Str(efsFile);
            const size_t slash = e.rfind('/');
            sourceName = slash == std::string::npos ? e : e.substr(slash + 1);
        }
        FILE* out = (localFile != nullptr && *localFile != 0) ? std::fopen(localFile, "wb") : nullptr;
        if (out == nullptr) {
            m_log.TextOut(LOG_ERR, "fopen() failed to open PC file %s", Str(localFile).c_str());
            EFS2FileClose(fd);
        } else {
            const bool read = EFS2ReadToFile(fd, sourceName.c_str(), localFile, out);
            const bool written = std::fclose(out) == 0;
            const bool closed = EFS2FileClose(fd);
            ok = read && written && closed;
        }
    }
    m_log.TextOut(LOG_RET, "DLIX_EfsRead() - %s", ok ? "PASS" : "FAIL");
    return ok;
}

bool Diag_FTM::EFS2ReadToFile(int32_t fd, const char* sourceName, const char* localPath, FILE* out)
{
    const uint32_t chunk = m_efsReadPacketSize - 20u;
    uint32_t offset = 0;
    int total = 0;
    for (;;) {
        std::vector<uint8_t> request = Header(kRead), response;
        Put32(request, static_cast<uint32_t>(fd));
        Put32(request, chunk);
        Put32(request, offset);
        bool got = false;
        int32_t count = 0;
        for (int attempt = 0; attempt < kAttempts && !got; ++attempt) {
            uint16_t size = 0;
            if (!EfsExchange(request, response, size, EfsTimeoutId0()) || size < 20)
                continue;
            const int32_t error = LeI32(response.data() + 16);
            if (error != 0) {
                m_log.TextOut(LOG_ERR, "EFS Read error code %d", error);
                return false;
            }
            count = LeI32(response.data() + 12);
            if (count < 0 || static_cast<uint32_t>(count) > chunk || 20u + static_cast<uint32_t>(count) > size) {
                m_log.TextOut(LOG_ERR, "EFS Read returned an invalid byte count %d", count);
                return false;
            }
            got = true;
        }
        if (!got) {
            m_log.TextOut(LOG_ERR, "all read retries failed");
            return false;
        }
        if (count > 0 && std::fwrite(response.data() + 20, 1, static_cast<size_t>(count), out) != static_cast<size_t>(count)) {
            m_log.TextOut(LOG_ERR, "fwrite() failed on PC file %s", Str(localPath).c_str());
            return false;
        }
        offset += static_cast<uint32_t>(count);
        total += count;
        if (m_efsProgressCallback != nullptr)
            m_efsProgressCallback(sourceName, localPath, 4, 0, total, total, m_efsCallbackUserData);
        m_log.TextOut(LOG_RET, " EFS Read Transferred %d", total);
        if (static_cast<uint32_t>(count) < chunk)
            return true;
    }
}

bool Diag_FTM::EFS2ReadToMemory(int32_t fd, const char* efsFile, uint8_t* buffer, int* bufferSize)
{
    const uint32_t chunk = m_efsReadPacketSize - 20u;
    const int capacity = *bufferSize;
    uint32_t offset = 0;
    int total = 0;
    for (;;) {
        std::vector<uint8_t> request = Header(kRead), response;
        Put32(request, static_cast<uint32_t>(fd));
        Put32(request, chunk);
        Put32(request, offset);
        bool got = false;
        int32_t count = 0;
        for (int attempt = 0; attempt < kAttempts && !got; ++attempt) {
            uint16_t size = 0;
            const bool sent = EfsExchange(request, response, size, EfsTimeoutId0()) && size >= 20;
            if (m_efsProgressCallback != nullptr)
                m_efsProgressCallback(efsFile, "(memory_buffer)", 4, 0, total, total, m_efsCallbackUserData);
            if (!sent || LeI32(response.data() + 16) != 0) {
                m_log.TextOut(LOG_ERR, "EFS Read error, retrying... ");
                continue;
            }
            count = LeI32(response.data() + 12);
            if (count < 0 || static_cast<uint32_t>(count) > chunk || 20u + static_cast<uint32_t>(count) > size) {
                m_log.TextOut(LOG_ERR, "EFS Read returned an invalid byte count %d", count);
                return false;
            }
            got = true;
        }
        if (!got) {
            m_log.TextOut(LOG_ERR, "all read retries failed");
            return false;
        }
        if (total + count > capacity) {
            m_log.TextOut(LOG_ERR, "buffer size (%i) is too small", capacity);
            return false;
        }
        std::memcpy(buffer + total, response.data() + 20, static_cast<size_t>(count));
        offset += static_cast<uint32_t>(count);
        total += count;
        m_log.TextOut(LOG_RET, "EFS Read Transferred %d", total);
        if (static_cast<uint32_t>(count) < chunk) {
            *bufferSize = total;
            return true;
        }
    }
}

int64_t Diag_FTM::StatFSAvailSpace(const char* path)
{
    std::vector<uint8_t> request = Header(kStatfs), response;
    PutPath(request, Str(path));
    if (request.size() > kMaxEfsRequest)
        return -1;
    uint16_t size = 0;
    if (!EfsExchange(request, response, size, kFixedTimeoutMs) || size < 48)
        return 0;
    // 64-bit product: file systems above 2 GiB must not wrap.
    return EfsBlockBytes(Le32(response.data() + 28), Le32(response.data() + 20));
}

bool Diag_FTM::EfsWrite(const char* localFile, const char* efsFile)
{
    m_log.TextOut(LOG_FN, "DLIX_EfsWrite( sLocalFile = %s, sEFS_File = %s)", Str(localFile).c_str(), Str(efsFile).c_str());
    struct stat st;
    bool ok = false;
    if (localFile != nullptr && ::stat(localFile, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 0x7FFFFFFF)
        ok = EfsWriteCommon(efsFile, localFile, 0, static_cast<uint32_t>(st.st_size), localFile);
    else
        m_log.TextOut(LOG_ERR, "fopen() failed to open PC file %s", Str(localFile).c_str());
    m_log.TextOut(LOG_RET, "DLIX_EfsWrite() - %s", ok ? "PASS" : "FAIL");
    return ok;
}

bool Diag_FTM::EfsWriteFromMemory(const char* efsFile, const void* source, int sourceKind, uint32_t dataSize)
{
    if (sourceKind == 0) {
        struct stat st;
        const char* name = static_cast<const char*>(source);
        if (name == nullptr || ::stat(name, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 0x7FFFFFFF)
            return false;
        return EfsWriteCommon(efsFile, source, 0, static_cast<uint32_t>(st.st_size), name);
    }
    if (sourceKind != 1 || (source == nullptr && dataSize > 0))
        return false;
    return EfsWriteCommon(efsFile, source, 1, dataSize, nullptr);
}

bool Diag_FTM::EfsWriteCommon(const char* efsFile, const void* source, int sourceKind, uint32_t dataSize, const char*)
{
    const int64_t available = StatFSAvailSpace("/");
    if (available == -1) {
        m_log.TextOut(LOG_ERR, "StatFSAvailSpace() returned %d", -1);
        return false;
    }
    if (available < static_cast<int64_t>(dataSize)) {
        m_log.TextOut(LOG_ERR, "Available size on local disk is insufficient.  tot_data_size = %d,  availSpace=%lld",
                      static_cast<int>(dataSize), static_cast<long long>(available));
        return false;
    }
    int32_t errorNo = 0, mode = 0, size = 0, nlink = 0, at = 0, mt = 0, ct = 0;
    if (EFS2_DIAG_STAT(efsFile, &errorNo, &mode, &size, &nlink, &at, &mt, &ct) && errorNo == 0 &&
        (static_cast<uint32_t>(mode) & 0xF000u) == 0xE000u)
        EFS2_DIAG_UNLINK(efsFile);
    int32_t fd = -1;
    if (!EFS2FileOpen(efsFile, kWriteFlags, kWriteMode, fd)) {
        m_log.TextOut(LOG_ERR, "EFS2FileOpen() failed to open file %s", Str(efsFile).c_str());
        return false;
    }
    if (!EFS2WriteEntireFile(fd, source, efsFile, sourceKind, dataSize)) {
        m_log.TextOut(LOG_ERR, "EFS2WriteEntireFile() failed");
        EFS2FileClose(fd);
        return false;
    }
    return EFS2FileClose(fd);
}

bool Diag_FTM::EFS2WriteEntireFile(int32_t fd, const void* source, const char* efsFile, int sourceKind, uint32_t size)
{
    if (size == 0)
        return true;
    const uint32_t chunk = m_efsWritePacketSize - 12u;
    FILE* in = nullptr;
    if (sourceKind == 0) {
        in = std::fopen(static_cast<const char*>(source), "rb");
        if (in == nullptr)
            return false;
    }
    const char* localName = sourceKind == 0 ? static_cast<const char*>(source) : nullptr;
    std::vector<uint8_t> data(chunk);
    uint32_t confirmed = 0;
    bool ok = false;
    for (;;) {
        // Each chunk starts at the offset the phone confirmed, so a short
        // write is followed by the bytes it left out.
        uint32_t n = 0;
        if (sourceKind == 0) {
            if (std::fseek(in, static_cast<long>(confirmed), SEEK_SET) != 0)
                break;
            n = static_cast<uint32_t>(std::fread(data.data(), 1, std::min(chunk, size - confirmed), in));
        } else {
            n = std::min(chunk, size - confirmed);
            std::memcpy(data.data(), static_cast<const uint8_t*>(source) + confirmed, n);
        }
        if (n == 0) {
            ok = true;
            break;
        }
        std::vector<uint8_t> request = Header(kWrite), response;
        Put32(request, static_cast<uint32_t>(fd));
        Put32(request, confirmed);
        PutBytes(request, data.data(), n);
        int32_t written = -1;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            uint16_t rsize = 0;
            if (!EfsExchange(request, response, rsize, kFixedTimeoutMs) || rsize < 20 || LeI32(response.data() + 16) != 0)
                continue;
            const int32_t count = LeI32(response.data() + 12);
            // A count of 0 makes no progress; more than was sent is a bad reply.
            if (count <= 0 || static_cast<uint32_t>(count) > n)
                continue;
            written = count;
            break;
        }
        if (written <= 0)
            break;
        confirmed += static_cast<uint32_t>(written);
        if (m_efsProgressCallback != nullptr)
            m_efsProgressCallback(localName, efsFile, 5, 0, static_cast<int>(confirmed), static_cast<int>(size),
                                  m_efsCallbackUserData);
        m_log.TextOut(LOG_RET, " EFS Write Transferred %d / %d bytes", static_cast<int>(confirmed), static_cast<int>(size));
        if (confirmed == size) {
            ok = true;
            break;
        }
    }
    if (in != nullptr)
        std::fclose(in);
    return ok;
}

bool Diag_FTM::Efs2ReadToMemoryBuffer(const char* efsFile, uint8_t* buffer, int* bufferSize)
{
    if (buffer == nullptr || bufferSize == nullptr || *bufferSize < 0)
        return false;
    int32_t errorNo = 0, mode = 0, size = 0, nlink = 0, at = 0, mt = 0, ct = 0;
    if (!EFS2_DIAG_STAT(efsFile, &errorNo, &mode, &size, &nlink, &at, &mt, &ct))
        return false;
    if (errorNo == 0 && (static_cast<uint32_t>(mode) & 0xF000u) == 0xE000u)
        return EFS2GetItem(efsFile, buffer, bufferSize, size);
    int32_t fd = -1;
    if (!EFS2FileOpen(efsFile, kReadFlags, kReadMode, fd))
        return false;
    const bool read = EFS2ReadToMemory(fd, efsFile, buffer, bufferSize);
    const bool closed = EFS2FileClose(fd);
    return read && closed;
}

bool Diag_FTM::EFS2GetItem(const char* path, uint8_t* buffer, int* bufferSize, int32_t itemSize)
{
    const std::string p = Str(path);
    if (itemSize < 0 || *bufferSize < itemSize || p.size() + 15 > 1039)
        return false;
    std::vector<uint8_t> request = Header(kGetItem), response;
    Put32(request, static_cast<uint32_t>(itemSize));
    Put32(request, static_cast<uint32_t>(p.size() + 1));
    Put16(request, 1);
    PutPath(request, p);
    uint16_t size = 0;
    if (!EfsExchange(request, response, size, DefaultTimeout()) || size < 14)
        return false;
    const int32_t error = LeI32(response.data() + 8);
    if (error != 0) {
        m_log.TextOut(LOG_ERR, "EFS Get item  error code %d", error);
        return false;
    }
    const int32_t n = LeI32(response.data() + 4);
    if (n < 0 || n > *bufferSize || n > 1024 || 14 + n > size)
        return false;
    std::memcpy(buffer, response.data() + 14, static_cast<size_t>(n));
    *bufferSize = n;
    if (m_efsProgressCallback != nullptr)
        m_efsProgressCallback(path, "", 39, 0, n, n, m_efsCallbackUserData);
    m_log.TextOut(LOG_RET, " EFS Get Transferred %d", n);
    return true;
}

bool Diag_FTM::EfsPutItemFromMem(const char* efsFile, const uint8_t* memory, int size)
{
    const std::string shown = (memory != nullptr && size > 0)
                                  ? std::string(reinterpret_cast<const char*>(memory), strnlen(reinterpret_cast<const char*>(memory), static_cast<size_t>(size)))
                                  : std::string();
    m_log.TextOut(LOG_FN, "EEFS2_DIAG_PUT_ITEM_FROM_BUFFER( pEfsFile = %s, sLocalMem = %s, iSize = %d)", Str(efsFile).c_str(),
                  shown.c_str(), size);
    const bool ok = EFS2PutItem(efsFile, memory, size);
    m_log.TextOut(LOG_RET, "EEFS2_DIAG_PUT_ITEM_FROM_BUFFER() - %s", ok ? "PASS" : "FAIL");
    return ok;
}

bool Diag_FTM::EFS2PutItem(const char* path, const uint8_t* data, int size)
{
    m_log.TextOut(LOG_FN, "DLIX_EFS2_DIAG_Put(memory_buffer, pEfsFile = %s)", Str(path).c_str());
    if (size > kItemFileMax) {
        m_log.TextOut(LOG_FN, "DLIX_EFS2_DIAG_Put buffer size is too big. Item file max size is %i bytes, ", kItemFileMax);
        return false;
    }
    if (size < 0 || (size > 0 && data == nullptr))
        return false;
    std::vector<uint8_t> request = Header(kPutItem), response;
    Put32(request, static_cast<uint32_t>(size));
    Put32(request, 0x80040);
    Put16(request, 1);
    PutBytes(request, data, static_cast<size_t>(size));
    PutPath(request, Str(path));
    uint16_t rsize = 0;
    return EfsExchange(request, response, rsize, DefaultTimeout()) && rsize >= 8 && LeI32(response.data() + rsize - 4) == 0;
}

bool Diag_FTM::EFS2ListDirectory(const char* path, std::vector<EfsDirectoryEntry>& entries, int& count, uint8_t kindFilter)
{
    const std::string dir = PathOrRoot(path);
    count = 0;
    std::vector<uint8_t> request = Header(kOpenDir), response;
    PutPath(request, dir);
    if (request.size() > kMaxEfsRequest)
        return false;
    uint32_t handle = 0;
    bool opened = false;
    for (int attempt = 0; attempt < kAttempts && !opened; ++attempt) {
        uint16_t size = 0;
        if (!EfsExchange(request, response, size, kFixedTimeoutMs) || size < 12)
            continue;
        if (LeI32(response.data() + 8) != 0)
            return false;
        handle = Le32(response.data() + 4);
        opened = true;
    }
    if (!opened)
        return false;
    bool listed = true;
    for (int32_t seq = 1; listed; ++seq) {
        std::vector<uint8_t> read = Header(kReadDir);
        Put32(read, handle);
        Put32(read, static_cast<uint32_t>(seq));
        bool got = false;
        uint16_t size = 0;
        for (int attempt = 0; attempt < kAttempts && !got; ++attempt)
            got = EfsExchange(read, response, size, kFixedTimeoutMs) && size >= 41 && Le32(response.data() + 4) != 0 &&
                  LeI32(response.data() + 12) == 0;
        if (!got) {
            listed = false;
            break;
        }
        const size_t nameEnd = std::find(response.begin() + 40, response.begin() + size, 0) - response.begin();
        const std::string name(response.begin() + 40, response.begin() + static_cast<long>(nameEnd));
        if (name.empty())
            break;
        const int32_t type = LeI32(response.data() + 16);
        const bool keep = kindFilter == 255 || (kindFilter == 0 && type == 0) || ((kindFilter == 1 || kindFilter == 2 || kindFilter == 15) && type == kindFilter);
        if (!keep)
            continue;
        EfsDirectoryEntry e;
        std::string full = dir;
        if (name[0] != '/')
            full += "/";
        full += name;
        std::snprintf(e.path, sizeof e.path, "%s", full.c_str());
        e.kind = type == 0 ? 1 : type == 2 ? 2 : type == 15 ? 15 : 0;
        e.creationTime = LeI32(response.data() + 36);
        e.size = LeI32(response.data() + 24);
        entries.push_back(e);
        ++count;
    }
    std::vector<uint8_t> close = Header(kCloseDir);
    Put32(close, handle);
    bool closed = false;
    for (int attempt = 0; attempt < kAttempts && !closed; ++attempt) {
        uint16_t size = 0;
        closed = EfsExchange(close, response, size, kFixedTimeoutMs) && size >= 8 && LeI32(response.data() + 4) == 0;
    }
    return listed && closed;
}

bool Diag_FTM::EfsDirectory(const char* path)
{
    m_log.TextOut(LOG_FN, "DLIX_EfsDirectory( sFolderPath = %s )", Str(path).c_str());
    std::vector<EfsDirectoryEntry> entries;
    int count = 0;
    if (!EFS2ListDirectory(path, entries, count, 255)) {
        m_log.TextOut(LOG_FN, "DLIX_EfsDirectory( sFolderPath = %s ) - Failed", Str(path).c_str());
        return false;
    }
    for (const EfsDirectoryEntry& e : entries) {
        if (m_efsDirectoryCallback != nullptr)
            m_efsDirectoryCallback(e.path, e.kind, 0, 0, 0, e.creationTime, e.size, m_efsCallbackUserData);
        m_log.TextOut(LOG_RET, " EFS DIR - '%s' %d bytes", e.path, e.size);
    }
    return true;
}

bool Diag_FTM::EFS2_DIAG_MKDIR(const char* path)
{
    m_log.TextOut(LOG_FN, "DLIX_EFS2_DIAG_MKDIR( strDir = %s )", Str(path).c_str());
    std::vector<uint8_t> request = Header(kMkdir), response;
    Put16(request, 511);
    PutPath(request, Str(path));
    if (request.size() > kMaxEfsRequest)
        return false;
    uint16_t size = 0;
    if (!EfsExchange(request, response, size, kFixedTimeoutMs) || size < 8)
        return false;
    const int32_t error = LeI32(response.data() + 4);
    if (error == kErrnoExists)
        m_log.TextOut(LOG_RET, "DLIX_EFS2_DIAG_MKDIR() - Results mkdir_rsp.errnum = %d : Directory already exists", error);
    else
        m_log.TextOut(LOG_RET, "DLIX_EFS2_DIAG_MKDIR() - Results mkdir_rsp.errnum = %d", error);
    return error == 0 || error == kErrnoExists;
}

bool Diag_FTM::EFS2_DIAG_RMDIR(const char* path)
{
    m_log.TextOut(LOG_FN, "DLIX_EFS2_DIAG_RMDIR( sFolderPath = %s)", Str(path).c_str());
    std::vector<uint8_t> request = Header(kRmdir), response;
    PutPath(request, Str(path));
    uint16_t size = 0;
    return EfsExchange(request, response, size, DefaultTimeout());
}

bool Diag_FTM::EFS2_DIAG_UNLINK(const char* path)
{
    m_log.TextOut(LOG_FN, "DLIX_EFS2_DIAG_UNLINK( sFilePath = %s )", Str(path).c_str());
    std::vector<uint8_t> request = Header(kUnlink), response;
    PutPath(request, Str(path));
    uint16_t size = 0;
    return EfsExchange(request, response, size, DefaultTimeout());
}

bool Diag_FTM::EFS2_DIAG_DELTREE(const char* path)
{
    m_log.TextOut(LOG_FN, "DLIX_EFS2_DIAG_DELTREE( sFilePath = %s )", Str(path).c_str());
    std::vector<uint8_t> request = Header(kDelTree), response;
    Put16(request, TickSequence());
    PutPath(request, Str(path));
    uint16_t size = 0;
    return EfsExchange(request, response, size, DefaultTimeout());
}

bool Diag_FTM::EFS2_DIAG_STAT(const char* path, int32_t* errorNo, int32_t* mode, int32_t* size, int32_t* nlink, int32_t* atime,
                              int32_t* mtime, int32_t* ctime)
{
    m_log.TextOut(LOG_FN, "DLIX_EFS2_DIAG_STAT( sFilePath = %s", Str(path).c_str());
    std::vector<uint8_t> request = Header(kStat), response;
    PutPath(request, Str(path));
    uint16_t rsize = 0;
    if (!EfsExchange(request, response, rsize, DefaultTimeout()) || rsize < 32)
        return false;
    int32_t* outs[7] = {errorNo, mode, size, nlink, atime, mtime, ctime};
    int32_t values[7];
    for (int i = 0; i < 7; ++i) {
        values[i] = LeI32(response.data() + 4 + 4 * i);
        if (outs[i] != nullptr)
            *outs[i] = values[i];
    }
    m_log.TextOut(LOG_RET,
                  "DLIX_EFS2_DIAG_STAT(                               sFilePath = %s, iErrorNo = 0x%X, iMode = 0x%X, iSize = 0x%X,                               iNlink = 0x%X, iAtime = 0x%X, iMtime = 0x%X, iCtime  = 0x%X)",
                  Str(path).c_str(), values[0], values[1], values[2], values[3], values[4], values[5], values[6]);
    return true;
}

bool Diag_FTM::EFS2_GetGroupInfo(const char* path, int64_t* usedBytes, int64_t* freeBytes)
{
    const std::string p = PathOrRoot(path);
    if (usedBytes != nullptr)
        *usedBytes = -1;
    if (freeBytes != nullptr)
        *freeBytes = -1;
    std::vector<uint8_t> request = Header(kStatfs), response;
    PutPath(request, p);
    uint16_t size = 0;
    if (!EfsExchange(request, response, size, DefaultTimeout()) || size < 48) {
        m_log.TextOut(LOG_ERR, "DLIX_EFS2_GetGroupInfo::EFS2_DIAG_STATFS is not supported by target");
        return false;
    }
    const int32_t error = LeI32(response.data() + 4);
    if (error != 0) {
        m_log.TextOut(LOG_ERR, "EFS Command Returned Error Number: %d, Verify file/directory exists", error);
        return false;
    }
    const int64_t block = Le32(response.data() + 20);
    const int64_t total = Le32(response.data() + 24);
    const int64_t freeBlocks = Le32(response.data() + 32);
    const int64_t used = EfsBlockBytes(total - freeBlocks, block);
    if (usedBytes != nullptr)
        *usedBytes = used;
    if (freeBytes != nullptr)
        *freeBytes = EfsBlockBytes(freeBlocks, block);
    m_log.TextOut(LOG_ERR, "Space used is: %lld bytes", static_cast<long long>(used));
    return true;
}

bool Diag_FTM::EFS2_SyncWithWait(const char* path, uint32_t timeoutMs, uint8_t* status)
{
    uint8_t localStatus = 255;
    uint8_t& st = status != nullptr ? *status : localStatus;
    st = 255;
    const std::string p = PathOrRoot(path);
    m_log.TextOut(LOG_FN, "DLIX_EFS2_SyncWithWait( iTimeOut_ms = %d )", static_cast<int>(timeoutMs));
    const int64_t start = platform::NowMs();
    std::vector<uint8_t> request = Header(kSyncNoWait), response;
    Put16(request, TickSequence());
    PutPath(request, p);
    uint16_t size = 0;
    if (!EfsExchange(request, response, size, DefaultTimeout()) || size < 12) {
        st = 2;
        m_log.TextOut(LOG_ERR, "DLIX_EFS2_SyncWithWait::_EFS2_DIAG_SYNC_NO_WAIT is not supported by target");
        return false;
    }
    const uint32_t token = Le32(response.data() + 4);
    const int32_t error = LeI32(response.data() + 8);
    if (error == kErrnoInSync) {
        st = 0;
        m_log.TextOut(LOG_RET, "DLIX_EFS2_SyncWithWait::already in sync message is received at %d ms",
                      static_cast<int>(platform::NowMs() - start));
        return true;
    }
    if (error != 0) {
        m_log.TextOut(LOG_ERR, "DLIX_EFS2_SyncWithWait received ERRNO %d when sending _EFS2_DIAG_SYNC_NO_WAIT command", error);
        st = 1;
        return false;
    }
    const int64_t waitStart = platform::NowMs();
    platform::SleepMs(500);
    while (platform::NowMs() - waitStart < static_cast<int64_t>(timeoutMs)) {
        std::vector<uint8_t> poll = Header(kGetSyncStatus);
        Put16(poll, TickSequence());
        Put32(poll, token);
        PutPath(poll, p);
        if (!EfsExchange(poll, response, size, DefaultTimeout()) || size < 9) {
            st = 2;
            m_log.TextOut(LOG_ERR, "DLIX_EFS2_SyncWithWait::_EFS2_DIAG_GET_SYNC_STATUS is not supported by target");
            return false;
        }
        if (response[8] == 1 && LeI32(response.data() + 4) == 0) {
            st = 0;
            m_log.TextOut(LOG_RET, "DLIX_EFS2_SyncWithWait::sync is complete is received at %d ms",
                          static_cast<int>(platform::NowMs() - start));
            return true;
        }
        platform::SleepMs(100);
    }
    st = 3;
    m_log.TextOut(LOG_ERR, "DLIX_EFS2_SyncWithWait timeout waiting for sync is complete response");
    return false;
}
