#pragma once
// Client of the automation server: starts "rfcal-server --embedding" as a
// child process, sends JSON-RPC requests on its standard input, reads the
// responses from its standard output and hands the event notifications that
// arrive before a response to the event handler (and keeps them for
// TakeEvents). The server's standard error is collected separately.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

#include <nlohmann/json.hpp>

class RFCalibrationClient {
public:
    struct Event {
        std::string name;  // ReceiveMessageDebug ... ReceiveMessageHTML
        std::string data;  // UTF-8
    };
    using EventHandler = std::function<void(const Event&)>;

    // A JSON-RPC error response, or a server that went away or did not answer.
    class Error : public std::runtime_error {
    public:
        Error(const std::string& message, int code = 0) : std::runtime_error(message), code_(code) {}
        int Code() const { return code_; }  // the JSON-RPC error code; 0 for a transport failure

    private:
        int code_;
    };

    RFCalibrationClient() = default;
    // Ends the server as Close does.
    ~RFCalibrationClient();
    RFCalibrationClient(const RFCalibrationClient&) = delete;
    RFCalibrationClient& operator=(const RFCalibrationClient&) = delete;

    // Starts the server (arguments default to "--embedding"); extraEnvironment
    // entries "NAME=value" are added to ours. False with LastError() set when
    // it cannot start.
    bool Start(const std::string& executable, const std::vector<std::string>& arguments = {"--embedding"},
               const std::vector<std::string>& extraEnvironment = {});

    void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }

    // Calls a method and returns its result; throws Error for an error
    // response (with its code), a closed stream or a time-out.
    nlohmann::json Call(const std::string& method, const nlohmann::json& params = nlohmann::json::object(),
                        int timeoutMs = 60000);
    // Sends a notification (no response is expected).
    void Notify(const std::string& method, const nlohmann::json& params = nlohmann::json::object());
    // Sends one raw line and returns the next message that is not an event
    // (a response, an error or a batch); nullopt when none arrives in time.
    std::optional<nlohmann::json> SendLine(const std::string& line, int timeoutMs = 10000);

    // Writes bytes as they are (no line end is added).
    void WriteRaw(const std::string& bytes);

    // Typed shorthands.
    int32_t AddTest(const std::string& testName, const std::string& className);
    void AddParameter(int32_t testId, const std::string& name, const std::string& value,
                      const std::string& upperLimit = "", const std::string& lowerLimit = "",
                      const std::string& mode = "");
    int ExecuteAll();
    int ExecuteTestId(int32_t testId);
    int ExecuteTestName(const std::string& testName);
    std::vector<std::string> GetTestList(int32_t verbose);
    std::string RequestTestLogId(int32_t mode, int32_t testId);

    // Responses that arrived after the last call, collected by Close (cleared).
    std::vector<nlohmann::json> TakeUnclaimedMessages();
    // Events received so far (cleared).
    std::vector<Event> TakeEvents();
    // The server's standard error so far (cleared).
    std::string TakeStandardError();

    // Closes the server's standard input (the client's release) and waits up
    // to timeoutMs for it to end; the exit status (128 + signal when killed),
    // or -1 when it had to be killed after the time-out.
    int Close(int timeoutMs = 10000);

    pid_t Pid() const { return pid_; }
    const std::string& LastError() const { return lastError_; }

private:
    void WriteLine(const std::string& line);
    // Reads until a complete non-event message is available.
    std::optional<nlohmann::json> ReadMessage(int timeoutMs);
    void Pump(int waitMs);
    void CloseFd(int& fd);

    pid_t pid_ = -1;
    int toServer_ = -1;
    int fromServer_ = -1;
    int errorFromServer_ = -1;
    int64_t nextId_ = 1;
    std::string outBuffer_;
    std::string errBuffer_;
    std::vector<Event> events_;
    std::vector<nlohmann::json> unclaimed_;
    EventHandler handler_;
    std::string lastError_;
};
