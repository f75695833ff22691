#pragma once
// Scripted traffic the emulated phone sends on its own: debug messages
// (0x79 and the extra-word form 0x92) with arguments, format and file
// texts, log packets (0x10), event reports (0x60) with 2- and 8-byte time
// stamps, each optionally wrapped in 0x98, and malformed items. Also reads
// back the log-mask, event-mask, message-filter and event-reporting
// requests the phone received, in order.
#include <cstdint>
#include <string>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"

namespace emu {

struct DebugMessage {
    uint16_t subsystem = 5;
    uint32_t level = 4;
    std::string format;
    std::string file = "emu.c";
    uint16_t line = 1;
    std::vector<uint32_t> args;
    uint64_t timeStamp = 0x1122334455667788ull;
    bool extended = false;  // 0x92 with an extra word after the level mask
    uint32_t extraWord = 0;
};

struct TimedEvent {
    uint16_t id = 0;
    Bytes payload;  // 0, 1, 2 or up to 255 bytes
    bool shortTimeStamp = false;
    uint64_t timeStamp = 0;
};

Bytes MessagePacket(const DebugMessage& message);
Bytes TimedEventReport(const std::vector<TimedEvent>& events);
// A report whose declared stream length runs past its last event, whose
// last event declares more payload than it carries.
Bytes TruncatedEventReport(const TimedEvent& whole, uint16_t cutId);
// The item inside a 0x98 wrapper (word at bytes 2-3, id at bytes 4-7).
Bytes Wrapped(const Bytes& item, uint16_t word, uint32_t id);

class UnsolicitedTraffic {
public:
    explicit UnsolicitedTraffic(PhoneEmulator& phone) : m_phone(phone) {}
    // Scripts a packet; Play sends the script in order.
    void Add(const Bytes& packet) { m_script.push_back(packet); }
    const std::vector<Bytes>& Script() const { return m_script; }
    void Play();

    // Requests received, by kind, in order.
    std::vector<Bytes> LogMaskRequests();        // 0x73 set-mask (operation 3)
    std::vector<Bytes> EventMaskRequests();      // 0x82 set-mask
    std::vector<Bytes> MessageFilterRequests();  // 0x7D 0x04 and 0x7D 0x05
    std::vector<Bytes> EventReportingRequests(); // 0x60 on/off

private:
    std::vector<Bytes> RequestsWith(const Bytes& prefix);

    PhoneEmulator& m_phone;
    std::vector<Bytes> m_script;
};

} // namespace emu
