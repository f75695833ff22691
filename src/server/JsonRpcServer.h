#pragma once
// The automation server on a byte stream: JSON-RPC 2.0, one UTF-8 JSON
// message per line. Each request names one of the server object's methods;
// params by name (the argument names of the methods) or by position; the
// result is an object of the out-argument names ({} when there is none).
// Stream messages become notifications ReceiveMessageDebug ...
// ReceiveMessageHTML with params {"data": text}, written before the response
// of the call that caused them. Only malformed JSON (-32700), invalid
// requests (-32600), unknown methods (-32601) and parameters of the wrong
// type or missing numbers (-32602) are errors; a failing test is passFail 0.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json_fwd.hpp>

class CRFCalibration;

// Serialised writer of whole lines to a file descriptor.
class ProtocolWriter {
public:
    explicit ProtocolWriter(int fd) : fd_(fd) {}
    void WriteMessage(const nlohmann::json& message);
    bool Failed() const { return failed_; }

private:
    std::mutex mutex_;
    int fd_;
    bool failed_ = false;
};

class JsonRpcServer {
public:
    // Creates the server object; its events are written to the writer.
    explicit JsonRpcServer(ProtocolWriter& writer);
    ~JsonRpcServer();
    JsonRpcServer(const JsonRpcServer&) = delete;
    JsonRpcServer& operator=(const JsonRpcServer&) = delete;

    // Handles one line of input (a request, a notification or a batch) and
    // writes what it causes: notifications, then the response(s).
    void HandleLine(const std::string& line);

    CRFCalibration& Object() { return *object_; }

private:
    // The response to one request, or null for a notification.
    nlohmann::json HandleRequest(const nlohmann::json& request);

    ProtocolWriter& writer_;
    std::unique_ptr<CRFCalibration> object_;
};

// Serves one client on inFd/outFd until end of input; the server object is
// then destroyed (the suite shuts down). Returns the process exit status.
int ServeJsonRpc(int inFd, int outFd);

// The embedding mode of the executable: keeps a private copy of the real
// standard output for the protocol, points descriptor 1 at standard error
// (so that stray output never reaches the protocol), and serves standard
// input. Returns the process exit status.
int RunEmbeddingServer();
