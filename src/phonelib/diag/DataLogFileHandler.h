#pragma once
// Text log of one phone connection (category mask, optional callback) with
// the embedded binary DLF log of packets, messages, requests and responses.
#include <cstdarg>
#include <cstdint>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "phonelib/diag/DlixTypes.h"

enum : uint32_t {
    LOG_IO = 0x1,
    LOG_FN = 0x2,
    LOG_RET = 0x4,
    LOG_ASYNC = 0x8,
    LOG_ERR = 0x10,
    LOG_IO_AHDLC = 0x20,
    LOG_FN_AHDLC = 0x40,
    LOG_RET_AHDLC = 0x80,
    LOG_INF_AHDLC = 0x100,
    LOG_C_HIGH_LEVEL_START = 0x200,
    LOG_IO_DEV = 0x400,
    LOG_FN_DEV = 0x800,
    LOG_RET_DEV = 0x1000,
    LOG_INF_DEV = 0x2000,
    LOG_C_HIGH_LEVEL_STOP = 0x4000,
    LOG_NV_MANAGER_DEBUG = 0x8000,
};

// Name of a category: the lowest set bit decides; 0 is LOG_IO.
const char* LogCategoryName(uint32_t category);
// Indent of a category (only for the exact single-bit values that have one).
const char* LogCategoryIndent(uint32_t category);

// Copy of a diag packet with the service programming code replaced by '*',
// so that the code never reaches a log line or a DLF record: the code bytes of
// the code command (65) and of a diag error response that echoes it.
std::vector<uint8_t> RedactDiagPacket(const uint8_t* data, size_t n);
// Hex text of a packet with the code redacted.
std::string PacketHexText(const uint8_t* data, size_t n);

// The same for a raw received byte stream (chunks of framed data): a code
// command (0x41) followed by code digits has its digits replaced, also when
// the code runs on into the next chunk.
class SpcStreamRedactor {
public:
    std::vector<uint8_t> Apply(const uint8_t* data, size_t n);

private:
    size_t m_pending = 0;
};

class DLF_LogFileHandler {
public:
    enum : uint16_t {
        kCodeHeader = 0x1FFD,
        kCodeText = 0x1FFC,
        kCodeEvent = 0x1FFB,
        kCodeResponse = 0x1FF0,
        kCodePacket31 = 0x1FEC,
        kCodeMessage = 0x1FEB,
        kCodeRequest = 0x1FEA,
    };
    static constexpr size_t kMaxPayload = 13312;

    DLF_LogFileHandler() = default;
    virtual ~DLF_LogFileHandler();
    DLF_LogFileHandler(const DLF_LogFileHandler&) = delete;
    DLF_LogFileHandler& operator=(const DLF_LogFileHandler&) = delete;

    bool StartDLF(const std::string& path);
    virtual bool Open();
    void Close();
    bool IsOpen() const { return m_open; }

    void WriteHeader(uint16_t type, uint16_t flag, const char* build, const char* libraryName, const char* date);
    void WritePacket(const uint8_t* packet, size_t length);
    void WriteEvent(const uint8_t* record, size_t length);
    void WriteRequest(const uint8_t* packet, size_t length);
    void WriteResponse(const uint8_t* packet, size_t length);
    void WriteText(const char* text);

    // Diag time stamp of the PC clock: 1.25 ms units since 6 Jan 1980, in bits 16..63.
    static uint64_t PcTimeStamp();

private:
    void WriteRecord(uint16_t code, uint64_t timeStamp, const uint8_t* payload, size_t n);
    void WriteMessage(const uint8_t* packet, size_t length);

    std::string m_fileName;
    std::FILE* m_file = nullptr;
    std::atomic<bool> m_open{false};
    bool m_pcTime = true;
    std::mutex m_writeLock;
};

class DataLogFileHandler {
public:
    static constexpr size_t kMaxText = 39999;
    static constexpr uint32_t kCallbackRecordSize = 12403;
    static constexpr size_t kCallbackTextMax = 12394;

    explicit DataLogFileHandler(const char* fileName = nullptr);
    virtual ~DataLogFileHandler();
    DataLogFileHandler(const DataLogFileHandler&) = delete;
    DataLogFileHandler& operator=(const DataLogFileHandler&) = delete;

    void TextOut(uint32_t category, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void VTextOut(uint32_t category, const char* format, va_list args);
    void LineTextOut(const char* text, uint32_t category);

    virtual bool Start();
    void Stop();

    bool IsCategoryEnabled(uint32_t category) const { return (m_mask & category) != 0; }
    void SetMask(uint32_t mask) { m_mask = mask; }
    uint32_t GetMask() const { return m_mask; }
    void SetFileName(const std::string& name);
    std::string GetFileName();
    void SetLoggingOn(bool on) { m_loggingOn = on; }
    bool IsLoggingOn() const { return m_loggingOn; }
    void SetCallback(DlixTextLogCallback callback, void* userValue);

    void AddComponent(const char* name, bool enable);
    bool SetComponentEnable(size_t index, bool enable);
    bool IsComponentLogEnabled(size_t index) const;

    // Upper-case hex with a blank after each byte, at most 13312 bytes.
    static std::string HexText(const uint8_t* bytes, long count);

    DLF_LogFileHandler& Dlf() { return m_dlf; }

private:
    struct Component {
        char name[31];
        bool enable;
    };
    void CloseFileWithStopLine();

    std::string m_fileName;
    std::atomic<uint32_t> m_mask{0};
    std::FILE* m_file = nullptr;
    std::atomic<bool> m_loggingOn{false};
    std::atomic<int64_t> m_startTick{0};
    DlixTextLogCallback m_callback = nullptr;
    void* m_callbackUser = nullptr;
    std::vector<Component> m_components;
    DLF_LogFileHandler m_dlf;
    std::mutex m_fileLock;
};
