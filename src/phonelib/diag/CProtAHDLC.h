#pragma once
// Async HDLC framing of diag packets (FCS-16, 0x7D/0x7E escaping), the
// length-prefixed non-HDLC frame and raw mode, over a CSerialPort.
#include <atomic>
#include <cstddef>
#include <cstdint>

class CSerialPort;
class DataLogFileHandler;

// CRC-16/X-25 over a byte run (reflected 0x1021, init 0xFFFF, result
// complemented). Over a payload it gives the FCS; over payload plus FCS of a
// good frame it gives kHdlcGoodCheck.
uint16_t HdlcCrc16(const uint8_t* data, size_t n);
constexpr uint16_t kHdlcGoodCheck = 0x0F47;

constexpr size_t kHdlcMaxPayload = 16381;
constexpr size_t kHdlcFrameBufferSize = 16384;
// A non-HDLC frame of the largest payload: five framing bytes around it.
constexpr size_t kNonHdlcFrameMaxSize = kHdlcMaxPayload + 5;

// Frames a payload (FCS appended low byte first, escaped, trailing 0x7E and
// optionally a leading one) into out; returns the frame length, or 0 when the
// payload is too long or the frame would not fit into outCapacity.
size_t HdlcEncode(const uint8_t* payload, size_t n, uint8_t* out, size_t outCapacity, bool leadingFlag);
// Non-HDLC frame: 0x7E 0x01 len16 payload 0x7E. Returns its length or 0.
size_t NonHdlcEncode(const uint8_t* payload, size_t n, uint8_t* out, size_t outCapacity);

class CProtAHDLC {
public:
    CProtAHDLC();
    virtual ~CProtAHDLC();
    CProtAHDLC(const CProtAHDLC&) = delete;
    CProtAHDLC& operator=(const CProtAHDLC&) = delete;

    virtual int Data2DM(int baudRateMask);
    virtual int FlushPhoneBuffer();
    virtual bool SetLeadingFlag(bool on);
    virtual void SetPacketMode(int mode);
    virtual bool Send(const uint8_t* data, uint32_t size, uint32_t timeoutMs, bool leading);
    virtual int Receive(uint8_t* buffer, uint32_t& size, uint32_t timeoutMs);

    bool SetPort(CSerialPort* port);
    void SetLog(DataLogFileHandler* log);
    CSerialPort* GetPort() const { return m_port; }
    int GetPacketMode() const { return m_packetMode; }

private:
    bool m_leadingFlag = false;
    CSerialPort* m_port = nullptr;
    std::atomic<DataLogFileHandler*> m_log{nullptr};
    int m_packetMode = 0;
    uint8_t* m_frame;  // kFramerBufferSize bytes
};
