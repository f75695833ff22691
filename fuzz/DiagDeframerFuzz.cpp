// The receive path of a direct diag connection: bytes as they come off the
// port, cut into chunks of varying size, through the deframer of the chosen
// packet mode into the packet listener (event reports, logs, messages, the
// response and asynchronous queues).
//
// Each chunk is also shown as the receive thread logs it (service
// programming code masked).
//
// Input: mode byte, chunk-size seed byte, then the received bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "phonelib/diag/CDiagDeframer.h"
#include "phonelib/diag/CDlixEventListener.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagPacketQueue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t control = in.Byte();
    uint32_t seed = in.Byte() | 1u;
    static const int kModes[4] = {0, 3, 1, 2};
    const int mode = kModes[control & 3];
    const bool rawSend = (control & 4) != 0;
    const bool phoneLogging = (control & 8) != 0;

    DataLogFileHandler log;
    log.SetMask(0xFFFFFFFF);
    log.Dlf().StartDLF("/dev/null");
    DiagPacketQueue asyncQueue(64);
    DiagPacketQueue responseQueue(64);
    DiagEventQueue eventQueue(64);
    CDlixEventListener listener(&asyncQueue, &responseQueue, &eventQueue);
    listener.SetLog(&log);
    listener.SetPhoneLoggingState(phoneLogging);

    // The largest packet each mode may hand over (oversize frames are dropped).
    const size_t largest = mode == 0 ? CDiagDeframer::kHdlcBufferSize
                           : mode == 3 ? CDiagDeframer::kNonHdlcBufferSize - 5
                                       : CDiagDeframer::kRawMaxPacket;
    CDiagDeframer deframer([&](const uint8_t* packet, size_t n) {
        if (n > largest)
            std::abort();
        listener.OnEvent(static_cast<uint32_t>(n), packet, 0, 0, 0, 0);
    });
    deframer.SetLog(&log);
    deframer.SetMode(mode);
    deframer.SetRawSend(rawSend);

    const std::vector<uint8_t> stream = in.Rest();
    SpcStreamRedactor redactor;
    std::vector<uint8_t> logged;
    size_t at = 0;
    while (at < stream.size()) {
        // Chunk sizes from a small generator: 1 to 4096 bytes, mostly short.
        seed = seed * 1103515245u + 12345u;
        const size_t limit = (seed >> 16) & 0x8000 ? 4096 : 64;
        const size_t chunk = std::min<size_t>(1 + (seed >> 8) % limit, stream.size() - at);
        // Each chunk in a buffer of its own size, as the port read hands it over.
        const std::vector<uint8_t> piece(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + chunk));
        // The receive thread logs each chunk with the service programming
        // code masked, then deframes it.
        const std::vector<uint8_t> shown = redactor.Apply(piece.data(), piece.size());
        DataLogFileHandler::HexText(shown.data(), static_cast<long>(shown.size()));
        logged.insert(logged.end(), shown.begin(), shown.end());
        deframer.Feed(piece.data(), piece.size());
        at += chunk;
    }
    // No code command followed by a whole code reaches the log, also when the
    // code is split across chunks.
    for (size_t i = 0; i + 6 < logged.size(); ++i) {
        if (logged[i] != 0x41)
            continue;
        bool digits = true;
        for (size_t k = 1; k <= 6 && digits; ++k)
            digits = logged[i + k] >= '0' && logged[i + k] <= '9';
        if (digits)
            std::abort();
    }
    DiagPacketRecord record;
    while (responseQueue.Pop(record)) {
    }
    while (asyncQueue.Pop(record)) {
    }
    return 0;
}
