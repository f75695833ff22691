#pragma once
// The emulator's own diag framing (async HDLC with FCS-16 and the non-HDLC
// frame). Written independently of the library's framer, with a bitwise CRC,
// so that tests check the library against a second implementation.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace emu {

// CRC-16/X-25: reflected 0x1021, init 0xFFFF, result complemented.
uint16_t Fcs16(const uint8_t* data, size_t n);
inline uint16_t Fcs16(const std::vector<uint8_t>& data) { return Fcs16(data.data(), data.size()); }

// Payload + FCS (low byte first), escaped, closing 0x7E. corruptFcs flips the FCS.
std::vector<uint8_t> HdlcFrame(const std::vector<uint8_t>& payload, bool corruptFcs = false, bool leadingFlag = false);
// 0x7E 0x01 len16 payload 0x7E.
std::vector<uint8_t> NonHdlcFrame(const std::vector<uint8_t>& payload);

struct ReceivedFrame {
    std::vector<uint8_t> payload;  // without the FCS
    bool fcsOk = false;
};

// Reassembles HDLC frames from a byte stream.
class HdlcReader {
public:
    std::vector<ReceivedFrame> Feed(const uint8_t* data, size_t n);

private:
    std::vector<uint8_t> m_current;
    bool m_escape = false;
};

// Reassembles non-HDLC frames from a byte stream.
class NonHdlcReader {
public:
    std::vector<std::vector<uint8_t>> Feed(const uint8_t* data, size_t n);

private:
    std::vector<uint8_t> m_current;
};

} // namespace emu
