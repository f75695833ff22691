#pragma once
// A phone that speaks the diag protocol, for tests: answers requests framed
// in async HDLC (or the non-HDLC frame, or raw) over a pseudo-terminal or a
// loopback TCP connection. Replies are scripted per command code (and per
// subsystem id for subsystem dispatch), one-shot replies can be queued, and
// the phone's state lives in PhoneState, which handlers read and change.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "phone_emulator/EmulatorHdlc.h"

namespace emu {

using Bytes = std::vector<uint8_t>;

enum class Framing { Hdlc, NonHdlc, Raw };

// One packet the phone sends.
struct Reply {
    Bytes payload;
    bool corruptFcs = false;  // HDLC only: send with a wrong FCS
    int delayMs = 0;          // sent this long after the request arrived
    size_t splitAt = 0;       // non-zero: the frame goes out in two writes
};

// Everything the phone keeps between requests. Later phone features (NV
// items, file system, FTM modes, sequencer) add their state here.
struct PhoneState {
    Framing framing = Framing::Hdlc;  // how requests are read and replies framed
    int operatingMode = 0;
    std::map<uint32_t, Bytes> nvItems;
    std::map<std::string, Bytes> files;
    std::map<std::string, int64_t> values;
    std::vector<Bytes> requests;   // every request received, in order
    Bytes wire;                    // every byte received, as framed
    int badFrames = 0;             // received frames with a wrong FCS
    // Requests received before this steady-clock time (ms) get no answer:
    // the phone has dropped off the link for a while (a reset).
    int64_t silentUntilMs = 0;
};

using Handler = std::function<std::vector<Reply>(const Bytes& request, PhoneState& state)>;

class PhoneEmulator {
public:
    PhoneEmulator();
    ~PhoneEmulator();
    PhoneEmulator(const PhoneEmulator&) = delete;
    PhoneEmulator& operator=(const PhoneEmulator&) = delete;

    // Transports (one at a time). OpenPty returns the device path to open.
    std::string OpenPty();
    // Listens on 127.0.0.1 (port 0: any free port); returns the port.
    uint16_t ListenTcp(uint16_t port = 0);
    // Connects to a listening library (server role); false on failure.
    bool ConnectTcp(uint16_t port, int timeoutMs);
    void Stop();
    // Drops the TCP client connection (the phone side hangs up).
    void DisconnectClient();
    bool IsClientConnected();

    // Scripting.
    void SetHandler(uint8_t commandCode, Handler handler);
    void SetSubsystemHandler(uint8_t subsystemId, Handler handler);
    // Answers requests read while the line is in raw (AT command) mode.
    void SetRawHandler(Handler handler);
    void QueueReplies(uint8_t commandCode, std::vector<Reply> replies);  // one-shot, for the next such request
    // Every request with this command code is answered with the diag error
    // response errorCode (19 bad command, 20 bad parameter, 21 bad length,
    // 24 bad mode) followed by the request.
    void ReplyWithError(uint8_t commandCode, uint8_t errorCode);
    void SetSilent(bool silent);
    void CorruptNextReplies(int count);
    void SetFraming(Framing framing);
    void SendUnsolicited(const Bytes& payload, bool corruptFcs = false);
    void SendRawBytes(const Bytes& bytes);

    // Inspection.
    std::vector<Bytes> Requests();
    size_t RequestCount();
    bool WaitForRequests(size_t count, int timeoutMs);
    Bytes WireBytes();
    int BadFrames();
    template <typename F>
    auto WithState(F f)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return f(m_state);
    }

    // Packet builders.
    static Bytes ErrorReply(uint8_t errorCode, const Bytes& request);
    static Bytes VersionReply();
    static Bytes LogPacket(uint16_t logCode, const Bytes& payload, uint64_t timeStamp = 0);
    struct Event {
        uint16_t id;
        Bytes payload;  // 0, 1, 2 or up to 255 bytes
        bool shortTimeStamp = false;
    };
    static Bytes EventReport(const std::vector<Event>& events);
    static Bytes ExtendedMessage(const std::string& format, const std::string& file, uint16_t line, const std::vector<uint32_t>& args);

private:
    void ThreadMain();
    void StartThread();
    void HandleBytes(const uint8_t* data, size_t n);
    void HandleRequest(const Bytes& request);
    void Schedule(const Reply& reply, Framing framing);
    void WriteNow(const Bytes& bytes);
    void Wake();
    void InstallDefaults();

    std::mutex m_lock;
    std::condition_variable m_requestCv;
    PhoneState m_state;
    std::map<uint8_t, Handler> m_handlers;
    std::map<uint8_t, Handler> m_subsystemHandlers;
    std::map<uint8_t, std::deque<std::vector<Reply>>> m_scripted;
    Handler m_rawHandler;
    bool m_silent = false;
    int m_corruptCount = 0;
    HdlcReader m_hdlcReader;
    NonHdlcReader m_nonHdlcReader;
    std::multimap<int64_t, Bytes> m_pending;  // due time (ms) -> bytes

    int m_ptyMaster = -1;
    int m_ptySlave = -1;
    int m_listenFd = -1;
    int m_clientFd = -1;
    int m_wakeFd = -1;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace emu
