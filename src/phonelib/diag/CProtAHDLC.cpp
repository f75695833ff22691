#include "phonelib/diag/CProtAHDLC.h"

#include <array>
#include <cstring>

#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "platform/Clock.h"

namespace {

constexpr std::array<uint16_t, 256> MakeTable()
{
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int b = 0; b < 8; ++b)
            c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0x8408) : static_cast<uint16_t>(c >> 1);
        t[i] = c;
    }
    return t;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();

} // namespace

uint16_t HdlcCrc16(const uint8_t* data, size_t n)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < n; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFF]);
    return static_cast<uint16_t>(~crc);
}

size_t HdlcEncode(const uint8_t* payload, size_t n, uint8_t* out, size_t outCapacity, bool leadingFlag)
{
    if (n > kHdlcMaxPayload)
        return 0;
    const uint16_t fcs = HdlcCrc16(payload, n);
    size_t at = 0;
    if (leadingFlag) {
        if (outCapacity < 1)
            return 0;
        out[at++] = 0x7E;
    }
    auto put = [&](uint8_t b) {
        if (b == 0x7D || b == 0x7E) {
            if (at + 2 > outCapacity)
                return false;
            out[at++] = 0x7D;
            out[at++] = static_cast<uint8_t>(b ^ 0x20);
        } else {
            if (at + 1 > outCapacity)
                return false;
            out[at++] = b;
        }
        return true;
    };
    for (size_t i = 0; i < n; ++i)
        if (!put(payload[i]))
            return 0;
    if (!put(static_cast<uint8_t>(fcs)) || !put(static_cast<uint8_t>(fcs >> 8)))
        return 0;
    if (at + 1 > outCapacity)
        return 0;
    out[at++] = 0x7E;
    return at;
}

size_t NonHdlcEncode(const uint8_t* payload, size_t n, uint8_t* out, size_t outCapacity)
{
    if (n > 0xFFFF || n + 5 > outCapacity)
        return 0;
    out[0] = 0x7E;
    out[1] = 0x01;
    out[2] = static_cast<uint8_t>(n);
    out[3] = static_cast<uint8_t>(n >> 8);
    if (n != 0)
        std::memcpy(out + 4, payload, n);
    out[4 + n] = 0x7E;
    return n + 5;
}

namespace {
// One buffer serves both framed modes; an HDLC frame still has to fit into
// kHdlcFrameBufferSize of it.
constexpr size_t kFramerBufferSize = kNonHdlcFrameMaxSize > kHdlcFrameBufferSize ? kNonHdlcFrameMaxSize : kHdlcFrameBufferSize;
} // namespace

CProtAHDLC::CProtAHDLC() : m_frame(new uint8_t[kFramerBufferSize]) {}

CProtAHDLC::~CProtAHDLC()
{
    delete[] m_frame;
}

bool CProtAHDLC::SetPort(CSerialPort* port)
{
    if (port == nullptr)
        return false;
    m_port = port;
    return true;
}

void CProtAHDLC::SetLog(DataLogFileHandler* log)
{
    m_log = log;
    if (m_port != nullptr)
        m_port->SetLog(log);
}

bool CProtAHDLC::SetLeadingFlag(bool on)
{
    const bool previous = m_leadingFlag;
    m_leadingFlag = on;
    return previous;
}

void CProtAHDLC::SetPacketMode(int mode)
{
    m_packetMode = mode;
}

int CProtAHDLC::FlushPhoneBuffer()
{
    if (m_port == nullptr)
        return 0;
    const uint8_t flag = 0x7E;
    m_port->Send(&flag, 1);
    return 1;
}

bool CProtAHDLC::Send(const uint8_t* data, uint32_t size, uint32_t timeoutMs, bool leading)
{
    DataLogFileHandler* const log = m_log;
    if (m_port == nullptr || log == nullptr)
        return false;
    log->TextOut(LOG_FN_AHDLC, "CProtAHDLC::Send(iSize=%d, iTimeout=%d)", static_cast<int>(size), static_cast<int>(timeoutMs));
    if (size >= kHdlcMaxPayload + 1) {
        log->TextOut(LOG_INF_AHDLC, "Error. String size exceeds maximum buffer size.");
        return false;
    }
    const uint8_t* frame = m_frame;
    size_t length = 0;
    if (m_packetMode == 0) {
        length = HdlcEncode(data, size, m_frame, kHdlcFrameBufferSize, m_leadingFlag || leading);
        if (length == 0) {
            log->TextOut(LOG_INF_AHDLC, "Error. String size exceeds maximum buffer size.");
            return false;
        }
    } else if (m_packetMode == 3) {
        length = NonHdlcEncode(data, size, m_frame, kFramerBufferSize);
        if (length == 0) {
            log->TextOut(LOG_INF_AHDLC, "Error. String size exceeds maximum buffer size.");
            return false;
        }
    } else {
        frame = data;
        length = size;
    }
    const uint32_t written = m_port->Send(frame, static_cast<uint32_t>(length));
    const bool ok = written == length;
    log->TextOut(LOG_RET_AHDLC, "CProtAHDLC::Send(_iALen=%d) ... %s", static_cast<int>(length), ok ? "OK" : "FAIL");
    return ok;
}

int CProtAHDLC::Receive(uint8_t* buffer, uint32_t& size, uint32_t timeoutMs)
{
    DataLogFileHandler* log = m_log;
    if (m_port == nullptr)
        return 0;
    const int64_t start = platform::NowMs();
    std::memset(buffer, 0xFF, size);
    size = m_port->Receive(buffer, size);
    if (size == 0) {
        if (log != nullptr)
            log->TextOut(LOG_INF_AHDLC, "Device received 0 bytes");
        return 0;
    }
    if (timeoutMs != 0 && platform::NowMs() - start > timeoutMs && log != nullptr)
        log->TextOut(LOG_INF_AHDLC, "Timeout = %d ms", static_cast<int>(timeoutMs));
    return 1;
}

int CProtAHDLC::Data2DM(int baudRateMask)
{
    if (DataLogFileHandler* log = m_log)
        log->TextOut(LOG_FN_AHDLC, "CProtAHDLC::Data2DM(baudrate_mask=%d)", baudRateMask);
    if (m_port == nullptr)
        return 0;
    int remembered = 0;
    if (m_packetMode == 0)
        m_port->GetBaudRate(remembered);
    bool gotK = false;
    static const char kCommand[] = "AT$ZVDMG\r";
    while (!gotK && (baudRateMask & 0x5) != 0) {
        int rate;
        if (baudRateMask & 0x1) {
            rate = 19200;
            baudRateMask &= ~0x1;
        } else {
            rate = 115200;
            baudRateMask &= ~0x4;
        }
        m_port->SetBaudRate(rate);
        m_port->FlushPCBuffer();
        FlushPhoneBuffer();
        for (int attempt = 0; attempt < 2 && !gotK; ++attempt) {
            m_port->Send(reinterpret_cast<const uint8_t*>(kCommand), sizeof kCommand - 1);
            const int64_t start = platform::NowMs();
            while (!gotK && platform::NowMs() - start < 200) {
                uint8_t answer[20];
                const uint32_t n = m_port->Receive(answer, sizeof answer);
                for (uint32_t i = 0; i < n; ++i)
                    if (answer[i] == 'K')
                        gotK = true;
                if (n == 0)
                    platform::SleepMs(1);
            }
        }
    }
    if (m_packetMode == 0 && remembered != 0)
        m_port->SetBaudRate(remembered);
    m_port->FlushPCBuffer();
    FlushPhoneBuffer();
    m_port->FlushPCBuffer();
    if (!gotK)
        return 0;
    platform::SleepMs(50);
    return 1;
}
