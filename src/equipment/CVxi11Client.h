#pragma once
// A small ONC RPC client for the VXI-11 instrument protocol over TCP: the
// portmapper's GETPORT and the core channel's create_link, device_write,
// device_read and destroy_link. Messages are built and parsed word by word
// (32-bit big-endian words, record marking). Every connect and every reply
// wait is bounded; a time-out gives error 17 and drops the link, so a late
// reply can never answer a later call.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IUIManager;

class CVxi11Client {
public:
    // VXI-11 error codes used by the client.
    enum : int32_t {
        kOk = 0,
        kConnectError = 3,
        kInvalidLinkId = 4,
        kParameterError = 5,
        kIoError = 17,
    };
    static constexpr uint32_t kCoreProgram = 395183;
    static constexpr uint32_t kAbortProgram = 395184;
    static constexpr uint32_t kPortmapProgram = 100000;
    static constexpr uint32_t kClientId = 0xDEADBEEFu;
    static constexpr size_t kMaxMessage = 1048832;
    static constexpr size_t kMaxData = 1048576;
    static constexpr size_t kMaxReadResult = 1048584;

    struct Result {
        int32_t error = kOk;
        int32_t linkId = 0;
        int32_t abortPort = 0;
        uint32_t maxReceiveSize = 0;
        uint32_t bytesWritten = 0;
        int32_t reason = 0;
        std::string data;  // device_read data
    };

    explicit CVxi11Client(int portmapperPort = 111);
    ~CVxi11Client();
    CVxi11Client(const CVxi11Client&) = delete;
    CVxi11Client& operator=(const CVxi11Client&) = delete;

    int Connect(const std::string& host, int port);
    int GetPort(const std::string& host, uint32_t program, uint32_t version, uint32_t protocol);
    Result CreateLink(uint32_t clientId, int32_t lockDevice, uint32_t lockTimeout, const std::string& host,
                      int instrument);
    Result DeviceWrite(int32_t linkId, uint32_t ioTimeoutMs, uint32_t lockTimeout, uint32_t flags,
                       const std::string& data);
    Result DeviceRead(int32_t linkId, uint32_t requestSize, uint32_t ioTimeoutMs, uint32_t lockTimeout,
                      uint32_t flags, uint32_t termChar);
    Result DestroyLink(int32_t linkId);

    int32_t LinkId() const { return linkId_; }
    uint32_t TransactionId() const { return xid_; }
    size_t MaxMessageSize() const { return maxMessage_; }

    // Extra wait, beyond an I/O time-out, for a reply to arrive; also the
    // bound of connects and of calls without an I/O time-out. Process-wide.
    static void SetReplyMarginMs(int ms);
    static int ReplyMarginMs();

    // ---- message layouts (also used by the benchmarks) ----
    static void PutWord(std::string& out, uint32_t word);
    static uint32_t GetWord(const char* p);
    // Text and data: length word, the bytes, a line feed, zero bytes up to
    // the next multiple of four (count / 4 + 1 words after the length).
    static void PutText(std::string& out, const char* data, size_t count);
    // Record mark, ten header words and the arguments.
    static std::string BuildCall(uint32_t xid, uint32_t program, uint32_t version, uint32_t procedure,
                                 const std::string& args);

    // Reassembles one reply from a byte source. `take(buffer, n)` returns the
    // bytes received (>0), 0 when the peer closed, <0 on error or time-out.
    // On success `results` holds the result bytes after the six header words.
    class ReplyReader {
    public:
        ReplyReader(uint32_t expectedXid, size_t resultBytes);
        template <class Take>
        int Read(Take&& take, std::string& results, std::string& error);

    private:
        uint32_t xid_;
        size_t limit_;
    };

private:
    // SendCall's result when the call was refused before any byte was sent.
    static constexpr int kNothingSent = -2;
    int SendCall(uint32_t program, uint32_t procedure, uint32_t version, int socket, const std::string& args);
    int ReceiveReply(int socket, size_t resultBytes, std::string& results, int timeoutMs);
    // One call on the core channel whose reply carries at least minBytes of
    // results; false after a failure, which drops the link unless nothing
    // was sent.
    bool CoreExchange(uint32_t procedure, const std::string& args, size_t resultBytes, size_t minBytes,
                      uint32_t ioTimeoutMs, std::string& results);
    void Error(const std::string& text);
    void DropLink();
    static void CloseSocket(int& fd);

    int portmapperPort_;
    int abortPort_ = 0;
    int abortSocket_ = -1;
    int corePort_ = 0;
    int coreSocket_ = -1;
    int32_t linkId_ = 0;
    uint32_t xid_ = 0;
    size_t maxMessage_ = kMaxMessage;
};

// ---- template body ----

template <class Take>
int CVxi11Client::ReplyReader::Read(Take&& take, std::string& results, std::string& error)
{
    // Fragments are gathered until the last one; the six header words may
    // span fragments.
    std::string payload;
    bool first = true;
    size_t firstLength = 0;
    char mark[4];
    auto takeAll = [&](char* p, size_t n) {
        size_t got = 0;
        while (got < n) {
            const long k = take(p + got, n - got);
            if (k <= 0)
                return false;
            got += static_cast<size_t>(k);
        }
        return true;
    };
    for (;;) {
        if (!takeAll(mark, 4)) {
            error = "TCP/IP Error: receive failed.";
            return -1;
        }
        const uint32_t m = GetWord(mark);
        const bool last = (m & 0x80000000u) != 0;
        const size_t length = (m & 0x7FFFFFFFu) & ~size_t(3);
        if (first) {
            firstLength = length;
            first = false;
        } else if (length > firstLength) {
            error = "TCP/IP Error: Larger than expected fragment detected. Expected maximum (" +
                    std::to_string(firstLength) + ") is less than current size (" + std::to_string(length) + ")";
            return -1;
        }
        if (payload.size() + length > 24 + limit_) {
            error = "TCP/IP Error: Potential buffer overflow. Total bytes received " +
                    std::to_string(payload.size() + length + 4) + " exceeds " + std::to_string(28 + limit_);
            return -1;
        }
        const size_t at = payload.size();
        payload.resize(at + length);
        if (!takeAll(payload.data() + at, length)) {
            error = "TCP/IP Error: receive failed.";
            return -1;
        }
        if (last)
            break;
    }
    if (payload.size() < 24) {
        error = "TCP/IP Error: receive failed.";
        return -1;
    }
    const uint32_t xid = GetWord(payload.data());
    const uint32_t type = GetWord(payload.data() + 4);
    if (xid != xid_) {
        error = "TCP/IP Error: RPC xid recieved (" + std::to_string(xid) + ") does not match expected xid (" +
                std::to_string(xid_) + ")";
        return -1;
    }
    if (type != 1) {
        error = "TCP/IP Error: RPC message type recieved (" + std::to_string(type) +
                ") does not match expected message type (1)";
        return -1;
    }
    for (int w = 2; w < 6; ++w)
        if (GetWord(payload.data() + 4 * w) != 0) {
            error = "TCP/IP Error: Unexpected RPC authentication protocol";
            return -1;
        }
    results.assign(payload, 24, std::string::npos);
    return 0;
}
