#include "phonelib/diag/DataLogFileHandler.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <sys/time.h>

#include "platform/Clock.h"
#include "platform/WinFormat.h"

namespace {

const char* const kCategoryNames[16] = {
    "LOG_IO",        "LOG_FN",        "LOG_RET",       "LOG_ASYNC",
    "LOG_ERR",       "LOG_IO_AHDLC",  "LOG_FN_AHDLC",  "LOG_RET_AHDLC",
    "LOG_INF_AHDLC", "LOG_C_HIGH_LEVEL_START", "LOG_IO_DEV", "LOG_FN_DEV",
    "LOG_RET_DEV",   "LOG_INF_DEV",   "LOG_C_HIGH_LEVEL_STOP", "LOG_NV_MANAGER_DEBUG",
};

void PutLe16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

uint16_t GetLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t GetLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t GetLe64(const uint8_t* p) { return static_cast<uint64_t>(GetLe32(p)) | (static_cast<uint64_t>(GetLe32(p + 4)) << 32); }

constexpr uint8_t kSpcCommand = 65;
constexpr size_t kSpcCodeLength = 6;

} // namespace

const char* LogCategoryName(uint32_t category)
{
    if (category == 0)
        return kCategoryNames[0];
    int bit = 0;
    while ((category & (1u << bit)) == 0)
        ++bit;
    return bit < 16 ? kCategoryNames[bit] : "INVALID LOG LEVEL";
}

const char* LogCategoryIndent(uint32_t category)
{
    switch (category) {
    case LOG_IO_AHDLC:
    case LOG_FN_AHDLC:
    case LOG_RET_AHDLC:
    case LOG_INF_AHDLC:
        return "  ";
    case LOG_IO_DEV:
    case LOG_FN_DEV:
    case LOG_RET_DEV:
    case LOG_INF_DEV:
        return "    ";
    default:
        return "";
    }
}

std::vector<uint8_t> RedactDiagPacket(const uint8_t* data, size_t n)
{
    std::vector<uint8_t> copy(data, data + n);
    size_t codeStart = 0;
    if (n > 0 && copy[0] == kSpcCommand)
        codeStart = 1;
    else if (n > 1 && copy[1] == kSpcCommand && (copy[0] == 19 || copy[0] == 20 || copy[0] == 21 || copy[0] == 24))
        codeStart = 2;
    if (codeStart != 0)
        for (size_t i = codeStart; i < n && i < codeStart + kSpcCodeLength; ++i)
            copy[i] = '*';
    return copy;
}

std::string PacketHexText(const uint8_t* data, size_t n)
{
    const std::vector<uint8_t> safe = RedactDiagPacket(data, n);
    return DataLogFileHandler::HexText(safe.data(), static_cast<long>(n));
}

std::vector<uint8_t> SpcStreamRedactor::Apply(const uint8_t* data, size_t n)
{
    auto isDigit = [](uint8_t b) { return b >= '0' && b <= '9'; };
    std::vector<uint8_t> out(data, data + n);
    size_t i = 0;
    // digits that continue a code begun at the end of the previous chunk
    while (m_pending > 0 && i < n && isDigit(out[i])) {
        out[i++] = '*';
        --m_pending;
    }
    m_pending = 0;
    for (; i < n; ++i) {
        if (out[i] != kSpcCommand)
            continue;
        size_t j = i + 1;
        size_t digits = 0;
        while (j < n && digits < kSpcCodeLength && isDigit(out[j])) {
            ++j;
            ++digits;
        }
        // a whole code, or one that may go on in the next chunk
        if (digits == kSpcCodeLength || j == n) {
            for (size_t k = i + 1; k < j; ++k)
                out[k] = '*';
            if (j == n)
                m_pending = kSpcCodeLength - digits;
        }
        i = j - 1;
    }
    return out;
}

// ---------------------------------------------------------------------------
// DLF log

DLF_LogFileHandler::~DLF_LogFileHandler()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

bool DLF_LogFileHandler::StartDLF(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(m_writeLock);
        m_fileName = path.substr(0, 500);
    }
    return Open();
}

bool DLF_LogFileHandler::Open()
{
    std::lock_guard<std::mutex> lock(m_writeLock);
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_file = m_fileName.empty() ? nullptr : std::fopen(m_fileName.c_str(), "wb");
    m_open = m_file != nullptr;
    return m_open;
}

void DLF_LogFileHandler::Close()
{
    std::lock_guard<std::mutex> lock(m_writeLock);
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_open = false;
    m_pcTime = false;
}

uint64_t DLF_LogFileHandler::PcTimeStamp()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    const int64_t ms = (static_cast<int64_t>(tv.tv_sec) - 315964800) * 1000 + tv.tv_usec / 1000;
    const uint64_t units = static_cast<uint64_t>(static_cast<double>(ms) / 1.25);
    return units << 16;
}

void DLF_LogFileHandler::WriteRecord(uint16_t code, uint64_t timeStamp, const uint8_t* payload, size_t n)
{
    if (!m_open)
        return;
    if (n > kMaxPayload)
        n = kMaxPayload;
    std::vector<uint8_t> record(12 + n);
    PutLe16(record.data(), static_cast<uint32_t>(12 + n));
    PutLe16(record.data() + 2, code);
    for (int i = 0; i < 8; ++i)
        record[4 + i] = static_cast<uint8_t>(timeStamp >> (8 * i));
    if (n != 0)
        std::memcpy(record.data() + 12, payload, n);
    std::lock_guard<std::mutex> lock(m_writeLock);
    if (m_file == nullptr && !m_fileName.empty())
        m_file = std::fopen(m_fileName.c_str(), "ab");
    if (m_file == nullptr)
        return;
    std::fwrite(record.data(), 1, record.size(), m_file);
    std::fflush(m_file);
}

void DLF_LogFileHandler::WriteHeader(uint16_t type, uint16_t flag, const char* build, const char* libraryName, const char* date)
{
    uint8_t payload[152] = {};
    PutLe16(payload, type);
    PutLe16(payload + 2, flag);
    std::strncpy(reinterpret_cast<char*>(payload + 4), build, 7);
    std::strncpy(reinterpret_cast<char*>(payload + 12), libraryName, 16);
    std::memcpy(payload + 29, "DLFLOG_V01", 10);
    std::strncpy(reinterpret_cast<char*>(payload + 53), date, 18);
    WriteRecord(kCodeHeader, PcTimeStamp(), payload, sizeof payload);
}

void DLF_LogFileHandler::WriteText(const char* text)
{
    WriteRecord(kCodeText, PcTimeStamp(), reinterpret_cast<const uint8_t*>(text), std::strlen(text) + 1);
}

void DLF_LogFileHandler::WriteEvent(const uint8_t* record, size_t length)
{
    std::vector<uint8_t> payload(2 + length);
    PutLe16(payload.data(), static_cast<uint32_t>(length));
    if (length != 0)
        std::memcpy(payload.data() + 2, record, length);
    WriteRecord(kCodeEvent, PcTimeStamp(), payload.data(), payload.size());
}

void DLF_LogFileHandler::WriteRequest(const uint8_t* packet, size_t length)
{
    const std::vector<uint8_t> safe = RedactDiagPacket(packet, length);
    WriteRecord(kCodeRequest, PcTimeStamp(), safe.data(), safe.size());
}

void DLF_LogFileHandler::WriteResponse(const uint8_t* packet, size_t length)
{
    const std::vector<uint8_t> safe = RedactDiagPacket(packet, length);
    WriteRecord(kCodeResponse, PcTimeStamp(), safe.data(), safe.size());
}

void DLF_LogFileHandler::WritePacket(const uint8_t* packet, size_t length)
{
    if (!m_open || length == 0)
        return;
    switch (packet[0]) {
    case 16: {
        // Log packet: the record is the log item itself.
        if (length < 16)
            return;
        size_t itemLength = GetLe16(packet + 2);
        if (itemLength < 12)
            return;
        if (itemLength > length - 4)
            itemLength = length - 4;
        WriteRecord(GetLe16(packet + 6), GetLe64(packet + 8), packet + 16, itemLength - 12);
        break;
    }
    case 31:
        WriteRecord(kCodePacket31, PcTimeStamp(), packet, length);
        break;
    case 121:
    case 146:
    case 153:
        WriteMessage(packet, length);
        break;
    default:
        break;
    }
}

void DLF_LogFileHandler::WriteMessage(const uint8_t* packet, size_t length)
{
    if (length < 12)
        return;
    const uint64_t ts = GetLe64(packet + 4);
    if (packet[0] == 121) {
        WriteRecord(kCodeMessage, ts, packet, length);
        return;
    }
    std::vector<uint8_t> out(20, 0);
    out[0] = 121;
    out[1] = packet[1];
    out[3] = packet[3];
    std::memcpy(out.data() + 4, packet + 4, 8);
    char text[256];
    if (packet[0] == 146) {
        if (length < 24)
            return;
        const uint8_t argCount = packet[2];
        out[2] = argCount;
        std::memcpy(out.data() + 12, packet + 12, 8);
        for (size_t a = 0; a < argCount; ++a) {
            uint8_t arg[4] = {};
            const size_t at = 24 + 4 * a;
            for (size_t i = 0; i < 4 && at + i < length; ++i)
                arg[i] = packet[at + i];
            out.insert(out.end(), arg, arg + 4);
        }
        std::snprintf(text, 200, "KZT MSG: Hash <%lx>", static_cast<unsigned long>(GetLe32(packet + 20)));
    } else {
        if (length < 18)
            return;
        uint8_t argCount = packet[2] & 0x0F;
        if (argCount > 10)
            argCount = 10;
        const size_t argSize = packet[2] >> 4;
        out[2] = argCount;
        size_t at = 18;
        for (size_t a = 0; a < argCount; ++a) {
            uint8_t arg[4] = {};
            for (size_t i = 0; i < argSize; ++i, ++at)
                if (i < 4 && at < length)
                    arg[i] = packet[at];
            out.insert(out.end(), arg, arg + 4);
        }
        std::snprintf(text, sizeof text, "`KZT4 MSG: GUID <00000000-0000-0000-0000-00000000%04x> Hash <%08x> not found.",
                      GetLe16(packet + 16), GetLe32(packet + 12));
    }
    out.insert(out.end(), text, text + std::strlen(text));
    WriteRecord(kCodeMessage, ts, out.data(), out.size());
}

// ---------------------------------------------------------------------------
// Text log

DataLogFileHandler::DataLogFileHandler(const char* fileName)
{
    if (fileName != nullptr)
        SetFileName(fileName);
}

DataLogFileHandler::~DataLogFileHandler()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

void DataLogFileHandler::SetFileName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_fileLock);
    m_fileName = name.substr(0, 500);
}

std::string DataLogFileHandler::GetFileName()
{
    std::lock_guard<std::mutex> lock(m_fileLock);
    return m_fileName;
}

void DataLogFileHandler::SetCallback(DlixTextLogCallback callback, void* userValue)
{
    std::lock_guard<std::mutex> lock(m_fileLock);
    m_callback = callback;
    m_callbackUser = userValue;
}

void DataLogFileHandler::TextOut(uint32_t category, const char* format, ...)
{
    if ((m_mask & category) == 0)
        return;
    va_list args;
    va_start(args, format);
    VTextOut(category, format, args);
    va_end(args);
}

void DataLogFileHandler::VTextOut(uint32_t category, const char* format, va_list args)
{
    if ((m_mask & category) == 0)
        return;
    std::string text(LogCategoryIndent(category));
    text += platform::WinVFormat(format, args);
    if (text.size() > kMaxText)
        text.resize(kMaxText);
    LineTextOut(text.c_str(), category);

    DlixTextLogCallback callback;
    void* user;
    {
        std::lock_guard<std::mutex> lock(m_fileLock);
        callback = m_callback;
        user = m_callbackUser;
    }
    if (callback != nullptr) {
        std::vector<uint8_t> record(kCallbackRecordSize, 0);
        PutLe16(record.data(), category);
        const uint32_t ms = static_cast<uint32_t>(platform::NowMs() - m_startTick);
        std::memcpy(record.data() + 4, &ms, 4);
        std::memcpy(record.data() + 8, text.data(), std::min(text.size(), kCallbackTextMax));
        callback(kCallbackRecordSize, record.data(), user);
    }
}

void DataLogFileHandler::LineTextOut(const char* text, uint32_t category)
{
    if (!m_loggingOn && !m_dlf.IsOpen())
        return;
    std::lock_guard<std::mutex> lock(m_fileLock);
    if (m_file == nullptr && !m_fileName.empty())
        m_file = std::fopen(m_fileName.c_str(), "w");
    if (m_file == nullptr || !m_loggingOn)
        return;
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    struct tm local;
    localtime_r(&tv.tv_sec, &local);
    std::fprintf(m_file, "%02d:%02d:%03d\t", local.tm_min, local.tm_sec, static_cast<int>(tv.tv_usec / 1000));
    if (text != nullptr)
        std::fprintf(m_file, ",%s,%s\n", LogCategoryName(category), text);
    std::fflush(m_file);
}

void DataLogFileHandler::CloseFileWithStopLine()
{
    std::FILE* old;
    {
        std::lock_guard<std::mutex> lock(m_fileLock);
        old = m_file;
        m_file = nullptr;
    }
    if (old == nullptr)
        return;
    // The stop line reaches a file only while a name is still set.
    TextOut(LOG_IO, "Stop Log");
    std::fclose(old);
}

void DataLogFileHandler::Stop()
{
    CloseFileWithStopLine();
    m_dlf.Close();
    m_startTick = platform::NowMs();
}

bool DataLogFileHandler::Start()
{
    CloseFileWithStopLine();
    m_dlf.Close();
    m_startTick = platform::NowMs();
    TextOut(LOG_FN, "Start Log");
    bool open;
    {
        std::lock_guard<std::mutex> lock(m_fileLock);
        open = m_file != nullptr;
    }
    if (open) {
        const std::time_t now = std::time(nullptr);
        struct tm local;
        localtime_r(&now, &local);
        char date[32], time[32];
        std::strftime(date, sizeof date, "%m/%d/%y", &local);
        std::strftime(time, sizeof time, "%H:%M:%S", &local);
        TextOut(LOG_FN, "%s, %s", date, time);
    }
    TextOut(LOG_FN, "Enabled Log Flag Mask: %d (0x%X)", static_cast<int>(m_mask.load()), m_mask.load());
    TextOut(LOG_FN, "Log file: %s", GetFileName().c_str());
    return true;
}

void DataLogFileHandler::AddComponent(const char* name, bool enable)
{
    Component c{};
    std::strncpy(c.name, name, 30);
    c.enable = enable;
    m_components.push_back(c);
}

bool DataLogFileHandler::SetComponentEnable(size_t index, bool enable)
{
    if (index >= m_components.size())
        return false;
    m_components[index].enable = enable;
    return true;
}

bool DataLogFileHandler::IsComponentLogEnabled(size_t index) const
{
    return index < m_components.size() && m_components[index].enable;
}

std::string DataLogFileHandler::HexText(const uint8_t* bytes, long count)
{
    if (count <= 0 || bytes == nullptr)
        return std::string();
    if (count > 13312)
        count = 13312;
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out(static_cast<size_t>(count) * 3, ' ');
    for (long i = 0; i < count; ++i) {
        out[3 * i] = kDigits[bytes[i] >> 4];
        out[3 * i + 1] = kDigits[bytes[i] & 0xF];
    }
    return out;
}
