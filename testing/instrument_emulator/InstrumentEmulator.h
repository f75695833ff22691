#pragma once
// An emulated SCPI instrument for tests: serves one dialect table over raw
// TCP (LF-ended lines), VXI-11 (portmapper, core and abort channels; ONC RPC
// with record marking) and a pseudo-terminal (CR-ended lines, CR LF
// replies), all on loopback. Scripted delays, silence, garbled replies,
// VXI-11 error codes, a small maximum receive size, odd-sized pieces,
// record fragments and a wrong transaction id can be switched on. Every
// command received is logged.
#include "instrument_emulator/Dialect.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace instrument_emulator {

struct EmulatorScript {
    // Milliseconds before the reply of a command matching the pattern.
    std::map<std::string, int> delays;
    // Commands matching these patterns are processed but never answered.
    std::vector<std::string> silent;
    // Replies to commands matching these patterns are garbled.
    std::vector<std::string> garbled;
    // The next `vxi11ErrorCount` core calls answer with this error code.
    int32_t vxi11ErrorCode = 0;
    int vxi11ErrorCount = 0;
    // create_link's maximum receive size.
    uint32_t maxReceiveSize = 0x100000;
    // Bytes written per send (0: all at once), with a short pause between.
    size_t pieceSize = 0;
    // VXI-11 replies split into record fragments of this many bytes (0: one).
    size_t fragmentSize = 0;
    // The next VXI-11 reply carries a transaction id one lower.
    bool wrongXid = false;
    // VXI-11 calls are read but never answered.
    bool rpcSilent = false;
};

class InstrumentEmulator {
public:
    explicit InstrumentEmulator(Dialect dialect);
    ~InstrumentEmulator();
    InstrumentEmulator(const InstrumentEmulator&) = delete;
    InstrumentEmulator& operator=(const InstrumentEmulator&) = delete;

    // Each returns the loopback port (0 asks for a free one) or throws.
    int StartTcp(int port = 0);
    // Portmapper on `portmapperPort`; the core and abort channels get free ports.
    int StartVxi11(int portmapperPort = 0);
    // Returns the pseudo-terminal's device path.
    std::string StartPty();
    void Stop();

    int Vxi11CorePort() const { return corePort_; }
    // The I/O time-outs (ms) of the latest device_write and device_read calls.
    uint32_t LastWriteIoTimeout() const { return lastWriteIoTimeout_; }
    uint32_t LastReadIoTimeout() const { return lastReadIoTimeout_; }

    std::vector<std::string> CommandLog() const;
    // The commands with the time each arrived (platform::NowMs, so a test's
    // manual clock stamps them).
    std::vector<std::pair<int64_t, std::string>> TimedCommandLog() const;
    // Every program message received, whole (before splitting at ";").
    std::vector<std::string> MessageLog() const;
    void ClearLog();
    // Appends every command to the file as well.
    void SetLogFile(const std::string& path);

    void Configure(const std::function<void(EmulatorScript&)>& change);
    // Consulted before the dialect: a reply (or nothing) for a command it handles.
    using BenchHook = std::function<bool(const std::string& command, std::optional<std::string>& reply)>;
    void SetBenchHook(BenchHook hook);

    std::string StateValue(const std::string& var) const;
    void SetStateValue(const std::string& var, const std::string& value);
    // A named table of the instrument (dialect "table" rules).
    std::optional<DataTable> Table(const std::string& name) const;

    // One program message: logs its commands and returns the reply (none for
    // a message without queries or one scripted silent) and its delay.
    std::optional<std::string> Handle(const std::string& message, int& delayMs);

private:
    struct Listener;
    void AcceptLoop(int listenFd, int kind);
    void ServeLines(int fd, bool crLines);
    void ServeRpc(int fd, int kind);
    bool WaitReadable(int fd, int timeoutMs) const;
    bool SendAll(int fd, const std::string& data);
    void Spawn(std::function<void()> body);
    int Listen(int port);

    mutable std::mutex lock_;
    InstrumentState state_;
    EmulatorScript script_;
    BenchHook hook_;
    std::vector<std::string> log_;
    std::vector<int64_t> logTimes_;
    std::vector<std::string> messages_;
    std::string logFile_;

    std::atomic<bool> stopping_{false};
    int stopPipe_[2] = {-1, -1};
    std::mutex threadsLock_;
    std::vector<std::thread> threads_;
    std::vector<int> listenFds_;
    int corePort_ = 0;
    int abortPort_ = 0;
    int ptyMaster_ = -1;
    std::atomic<int32_t> nextLink_{1};
    std::atomic<uint32_t> lastWriteIoTimeout_{0};
    std::atomic<uint32_t> lastReadIoTimeout_{0};
};

} // namespace instrument_emulator
