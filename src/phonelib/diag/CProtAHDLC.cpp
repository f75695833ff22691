#include "phonelib/diag/CProtAHDLC.h"

#include <array>
#include <cstring>

#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/HdlcRun.h"
#include "platform/Clock.h"

namespace detail_CProtAHDLC {

// Slicing-by-16 tables of the reflected polynomial 0x8408: kTables[0] is the
// usual byte table; kTables[k][i] is the CRC contribution of byte i followed
// by k more bytes. Sixteen input bytes fold into the CRC with sixteen
// look-ups, of which only the two for the bytes the running CRC is XORed
// into wait for the previous block.
constexpr size_t kSlices = 16;
using CrcTables = std::array<std::array<uint16_t, 256>, kSlices>;

constexpr CrcTables MakeTables()
{
    CrcTables t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int b = 0; b < 8; ++b)
            c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0x8408) : static_cast<uint16_t>(c >> 1);
        t[0][i] = c;
    }
    for (size_t k = 1; k < kSlices; ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    return t;
}

constexpr CrcTables kTables = MakeTables();

// The look-ups of bytes 2..15 of a block: independent of the running CRC.
inline uint32_t BlockTail(const uint8_t* p)
{
    const auto& t = kTables;
    const uint64_t lo = hdlc_run::Load8(p);
    const uint64_t hi = hdlc_run::Load8(p + 8);
    return static_cast<uint32_t>(t[13][(lo >> 16) & 0xFF] ^ t[12][(lo >> 24) & 0xFF] ^ t[11][(lo >> 32) & 0xFF] ^
                                 t[10][(lo >> 40) & 0xFF] ^ t[9][(lo >> 48) & 0xFF] ^ t[8][lo >> 56]) ^
           static_cast<uint32_t>(t[7][hi & 0xFF] ^ t[6][(hi >> 8) & 0xFF] ^ t[5][(hi >> 16) & 0xFF] ^
                                 t[4][(hi >> 24) & 0xFF] ^ t[3][(hi >> 32) & 0xFF] ^ t[2][(hi >> 40) & 0xFF] ^
                                 t[1][(hi >> 48) & 0xFF] ^ t[0][hi >> 56]);
}

// Writes the escape pair of a control byte; false when it does not fit.
inline bool PutEscaped(uint8_t b, uint8_t* out, size_t& at, size_t outCapacity)
{
    if (at + 2 > outCapacity)
        return false;
    out[at++] = 0x7D;
    out[at++] = static_cast<uint8_t>(b ^ 0x20);
    return true;
}

// Escapes data[0, n) into out at position at; false when it does not fit.
// Plain runs are found a word at a time and copied in one go.
bool EscapeInto(const uint8_t* data, size_t n, uint8_t* out, size_t& at, size_t outCapacity)
{
    size_t i = 0;
    while (i < n) {
        const size_t run = HdlcPlainRunLength(data + i, n - i);
        if (run != 0) {
            if (run > outCapacity - at)
                return false;
            std::memcpy(out + at, data + i, run);
            at += run;
            i += run;
        }
        // A stretch of control bytes (the all-flag worst case) stays in
        // this loop instead of going back to the scanner byte by byte.
        while (i < n && (data[i] == 0x7D || data[i] == 0x7E)) {
            if (!PutEscaped(data[i], out, at, outCapacity))
                return false;
            ++i;
        }
    }
    return true;
}

} // namespace detail_CProtAHDLC

uint16_t HdlcCrc16(const uint8_t* data, size_t n)
{
    const auto& t = detail_CProtAHDLC::kTables;
    uint32_t crc = 0xFFFF;
    size_t i = 0;
    for (; i + detail_CProtAHDLC::kSlices <= n; i += detail_CProtAHDLC::kSlices)
        crc = t[15][(data[i] ^ crc) & 0xFF] ^ t[14][data[i + 1] ^ (crc >> 8)] ^ detail_CProtAHDLC::BlockTail(data + i);
    for (; i < n; ++i)
        crc = (crc >> 8) ^ t[0][(crc ^ data[i]) & 0xFF];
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
    const uint8_t fcsBytes[2] = {static_cast<uint8_t>(fcs), static_cast<uint8_t>(fcs >> 8)};
    if (!detail_CProtAHDLC::EscapeInto(payload, n, out, at, outCapacity) ||
        !detail_CProtAHDLC::EscapeInto(fcsBytes, 2, out, at, outCapacity))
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
