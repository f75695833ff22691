#include "server/RFCalibrationClient.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using nlohmann::json;

namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int ExitStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

RFCalibrationClient::~RFCalibrationClient() {
    if (pid_ > 0) Close(5000);
}

void RFCalibrationClient::CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool RFCalibrationClient::Start(const std::string& executable, const std::vector<std::string>& arguments,
                                const std::vector<std::string>& extraEnvironment) {
    if (pid_ > 0) {
        lastError_ = "a server is already running";
        return false;
    }
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return lastError_ = std::strerror(errno), false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]);
        return lastError_ = std::strerror(errno), false;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
        return lastError_ = std::strerror(errno), false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    std::vector<std::string> argvText{executable};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extraEnvironment)
            if (x.substr(0, x.find('=')) == name) replaced = true;
        if (!replaced) envText.push_back(entry);
    }
    envText.insert(envText.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    const int rc = ::posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (rc != 0) {
        pid_ = -1;
        ::close(in[1]), ::close(out[0]), ::close(err[0]);
        lastError_ = "cannot start " + executable + ": " + std::strerror(rc);
        return false;
    }
    toServer_ = in[1];
    fromServer_ = out[0];
    errorFromServer_ = err[0];
    // A server that died must not kill the client with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

void RFCalibrationClient::WriteLine(const std::string& line) { WriteRaw(line + "\n"); }

void RFCalibrationClient::WriteRaw(const std::string& text) {
    if (toServer_ < 0) throw Error("the server's input is closed");
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(toServer_, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Error(std::string("cannot write to the server: ") + std::strerror(errno));
        }
        done += static_cast<size_t>(n);
    }
}

void RFCalibrationClient::Pump(int waitMs) {
    pollfd fds[2] = {{fromServer_, POLLIN, 0}, {errorFromServer_, POLLIN, 0}};
    const int n = ::poll(fds, 2, waitMs);
    if (n <= 0) return;
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        int& fd = i == 0 ? fromServer_ : errorFromServer_;
        const ssize_t r = ::read(fd, buffer, sizeof buffer);
        if (r > 0)
            (i == 0 ? outBuffer_ : errBuffer_).append(buffer, static_cast<size_t>(r));
        else if (r == 0 || (errno != EINTR && errno != EAGAIN))
            CloseFd(fd);
    }
}

std::optional<json> RFCalibrationClient::ReadMessage(int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        size_t nl;
        while ((nl = outBuffer_.find('\n')) != std::string::npos) {
            const std::string line = outBuffer_.substr(0, nl);
            outBuffer_.erase(0, nl + 1);
            json message = json::parse(line, nullptr, false);
            if (message.is_discarded()) throw Error("the server wrote a line that is not JSON: " + line);
            if (message.is_object() && message.contains("method") && !message.contains("id")) {
                Event event{message["method"].get<std::string>(),
                            message.value("params", json::object()).value("data", std::string())};
                events_.push_back(event);
                if (handler_) handler_(event);
                continue;
            }
            return message;
        }
        if (fromServer_ < 0) return std::nullopt;
        const int64_t left = deadline - NowMs();
        if (left <= 0) return std::nullopt;
        Pump(static_cast<int>(left));
    }
}

json RFCalibrationClient::Call(const std::string& method, const json& params, int timeoutMs) {
    const int64_t id = nextId_++;
    WriteLine(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump());
    const std::optional<json> response = ReadMessage(timeoutMs);
    if (!response) throw Error(method + ": no response from the server");
    if (!response->is_object() || response->value("id", json()) != id)
        throw Error(method + ": unexpected message " + response->dump());
    if (response->contains("error")) {
        const json& e = (*response)["error"];
        throw Error(method + ": " + e.value("message", std::string()), e.value("code", 0));
    }
    return response->value("result", json());
}

void RFCalibrationClient::Notify(const std::string& method, const json& params) {
    WriteLine(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump());
}

std::optional<json> RFCalibrationClient::SendLine(const std::string& line, int timeoutMs) {
    WriteLine(line);
    return ReadMessage(timeoutMs);
}

int32_t RFCalibrationClient::AddTest(const std::string& testName, const std::string& className) {
    return Call("AddTest", {{"testName", testName}, {"realName", className}})["testId"].get<int32_t>();
}

void RFCalibrationClient::AddParameter(int32_t testId, const std::string& name, const std::string& value,
                                       const std::string& upperLimit, const std::string& lowerLimit,
                                       const std::string& mode) {
    Call("AddParameter", {{"testId", testId},
                          {"parameterName", name},
                          {"parameterValue", value},
                          {"upperlimit", upperLimit},
                          {"lowerlimit", lowerLimit},
                          {"paramMode", mode}});
}

int RFCalibrationClient::ExecuteAll() { return Call("ExecuteAll")["passFail"].get<int>(); }

int RFCalibrationClient::ExecuteTestId(int32_t testId) {
    return Call("ExecuteTestId", {{"testId", testId}})["passFail"].get<int>();
}

int RFCalibrationClient::ExecuteTestName(const std::string& testName) {
    return Call("ExecuteTestName", {{"testName", testName}})["passFail"].get<int>();
}

std::vector<std::string> RFCalibrationClient::GetTestList(int32_t verbose) {
    return Call("GetTestList", {{"verbose", verbose}})["arrTestList"].get<std::vector<std::string>>();
}

std::string RFCalibrationClient::RequestTestLogId(int32_t mode, int32_t testId) {
    return Call("RequestTestLogId", {{"mode", mode}, {"testId", testId}})["value"].get<std::string>();
}

std::vector<json> RFCalibrationClient::TakeUnclaimedMessages() {
    std::vector<json> messages;
    messages.swap(unclaimed_);
    return messages;
}

std::vector<RFCalibrationClient::Event> RFCalibrationClient::TakeEvents() {
    std::vector<Event> events;
    events.swap(events_);
    return events;
}

std::string RFCalibrationClient::TakeStandardError() {
    while (errorFromServer_ >= 0) {
        pollfd fd{errorFromServer_, POLLIN, 0};
        if (::poll(&fd, 1, 0) <= 0) break;
        char buffer[4096];
        const ssize_t r = ::read(errorFromServer_, buffer, sizeof buffer);
        if (r <= 0) {
            CloseFd(errorFromServer_);
            break;
        }
        errBuffer_.append(buffer, static_cast<size_t>(r));
    }
    std::string text;
    text.swap(errBuffer_);
    return text;
}

int RFCalibrationClient::Close(int timeoutMs) {
    if (pid_ <= 0) return -1;
    CloseFd(toServer_);
    const int64_t deadline = NowMs() + timeoutMs;
    int status = 0;
    int result = -1;
    for (;;) {
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            result = ExitStatus(status);
            break;
        }
        if (r < 0 && errno != EINTR) break;
        if (NowMs() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            result = -1;
            break;
        }
        // Keep the pipes drained so that the server never blocks on them.
        if (fromServer_ >= 0 || errorFromServer_ >= 0)
            Pump(20);
        else
            ::usleep(10000);
    }
    // Whatever is left on the pipes (late events) is still collected.
    while (fromServer_ >= 0 || errorFromServer_ >= 0) Pump(100);
    try {
        while (std::optional<json> m = ReadMessage(0)) unclaimed_.push_back(std::move(*m));
    } catch (const Error&) {
    }
    pid_ = -1;
    return result;
}
