#pragma once
// Items that phones send on their own, in the forms test code collects them:
// a log item, one diag event and a debug message in readable form, with the
// readers that take them out of received packets. Every read is bounded by
// the packet; a malformed item is not read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Packet kinds by first byte.
constexpr uint8_t TRUX_ASYNC_LOG = 0x10;
constexpr uint8_t TRUX_ASYNC_EVENT_REPORT = 0x60;
constexpr uint8_t TRUX_ASYNC_MESSAGE = 0x79;
constexpr uint8_t TRUX_ASYNC_MESSAGE_EXT = 0x92;
constexpr uint8_t TRUX_ASYNC_WRAPPER = 0x98;
// Event ids of a report that could not be split.
constexpr uint32_t TRUX_EVENT_UNMATCH_PAYLOAD_LENGTH = 9998;
constexpr uint32_t TRUX_EVENT_EXCEPTION = 9999;

// An owned copy of the log item of a log packet (item length, log code,
// 64-bit time stamp, payload).
class CTRUX_Async_LogPacket {
public:
    CTRUX_Async_LogPacket() = default;
    // The item of a 0x10 packet; false (and empty) when the packet does not
    // hold a whole item.
    bool Read(const uint8_t* packet, uint32_t size, uint32_t wrapperId, uint32_t wrapperWord);
    virtual ~CTRUX_Async_LogPacket() = default;

    uint16_t GetLength() const;
    uint16_t GetLogCode() const;
    uint64_t GetTimeStamp() const;
    const uint8_t* GetPayload() const;
    uint8_t GetPayloadByte(uint32_t i) const;
    uint32_t GetWrapperId() const { return m_wrapperId; }
    uint32_t GetWrapperWord() const { return m_wrapperWord; }
    const std::vector<uint8_t>& GetItem() const { return m_item; }

private:
    std::vector<uint8_t> m_item;
    uint32_t m_wrapperId = 0xFFFFFFFF;
    uint32_t m_wrapperWord = 0xFFFFFFFF;
};

// One event of an event report.
class CTRUX_Async_Event {
public:
    virtual ~CTRUX_Async_Event() = default;
    uint32_t eventId = 0;
    uint32_t timeStampLow = 0;
    uint32_t timeStampHigh = 0;  // 0 for a 2-byte truncated time stamp
    uint32_t payloadLength = 0;
    std::vector<uint8_t> payload;
    uint32_t wrapperId = 0xFFFFFFFF;
    uint32_t wrapperWord = 0xFFFFFFFF;
};

// One debug message in readable form.
struct CTRUX_Async_Message {
    std::string text;
    std::string fileName;
    uint16_t line = 0xFFFF;
    uint64_t timeStamp = 0;
    uint16_t subsystemId = 0;
    uint32_t levelMask = 0;
    uint8_t raw = 0;         // text and file name not filled (0x92 form)
    uint32_t extraWord = 0;  // the 0x92 form's extra word
    std::vector<uint32_t> arguments;
    uint32_t wrapperId = 0xFFFFFFFF;
    uint32_t wrapperWord = 0xFFFFFFFF;

    const std::string& GetFileName() const { return fileName; }
    uint16_t GetLine() const { return line; }
    uint64_t GetTimeStamp() const { return timeStamp; }
    uint16_t GetSubsystemId() const { return subsystemId; }
    uint32_t GetLevelMask() const { return levelMask; }
    // Subsystem name followed by the level name ("Boot/High").
    std::string GetSubsystemLevelText() const;
};

// Reads a 0x79 (or, with extraWordForm, a 0x92) message packet. With
// formatText the text is the format expanded with the arguments and the file
// name is kept (0x79 only). False when the packet is not a whole message.
bool TRUX_ReadAsyncMessage(const uint8_t* packet, uint32_t size, bool extraWordForm, bool formatText,
                           CTRUX_Async_Message& out);
// Splits an event report into its events (nothing for 7 bytes or fewer).
std::vector<CTRUX_Async_Event> TRUX_SplitEventReport(const uint8_t* packet, uint32_t size, uint32_t wrapperId,
                                                     uint32_t wrapperWord);
std::string TRUX_SubsystemName(uint16_t subsystemId);
std::string TRUX_LevelName(uint32_t levelMask);
