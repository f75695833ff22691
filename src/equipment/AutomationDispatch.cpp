#include "equipment/AutomationDispatch.h"

#include "platform/InstallRoot.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace detail_AutomationDispatch {

class ProgramDispatch : public IAutomationDispatch {
public:
    // `fd`: our end of a socket pair whose other end is the program's
    // standard input and output (a socket, so that writing to a program
    // that ended fails instead of raising SIGPIPE).
    ProgramDispatch(pid_t pid, int fd, int timeoutMs) : pid_(pid), fd_(fd), timeoutMs_(timeoutMs) {}
    ~ProgramDispatch() override
    {
        ::shutdown(fd_, SHUT_WR);  // end of input: the program ends
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            ::usleep(5000);
        }
        ::close(fd_);
    }

    bool Invoke(int32_t member, std::vector<AutomationArg>& args) override
    {
        if (broken_)
            return false;
        nlohmann::json list = nlohmann::json::array();
        for (const AutomationArg& a : args) {
            nlohmann::json j;
            switch (a.kind) {
            case AutomationArg::Kind::String: j = {{"type", "string"}, {"value", a.text}}; break;
            case AutomationArg::Kind::Int32: j = {{"type", "int32"}, {"value", a.int32}}; break;
            case AutomationArg::Kind::Byte: j = {{"type", "byte"}, {"value", a.byte}}; break;
            case AutomationArg::Kind::Double: j = {{"type", "double"}, {"value", a.real}}; break;
            }
            j["byRef"] = a.byRef;
            list.push_back(j);
        }
        const int id = ++id_;
        const nlohmann::json request = {
            {"jsonrpc", "2.0"}, {"id", id}, {"method", "Invoke"}, {"params", {{"member", member}, {"args", list}}}};
        const std::string line = request.dump() + "\n";
        if (!WriteAll(line)) {
            broken_ = true;
            return false;
        }
        std::string reply;
        if (!ReadLine(reply)) {
            broken_ = true;  // no late reply may answer a later call
            return false;
        }
        const nlohmann::json response = nlohmann::json::parse(reply, nullptr, false);
        if (response.is_discarded() || !response.is_object() || response.value("id", -1) != id ||
            response.contains("error") || !response.contains("result"))
            return false;
        const nlohmann::json& result = response["result"];
        if (!result.is_object() || !result.contains("args") || !result["args"].is_array() ||
            result["args"].size() != args.size())
            return false;
        try {
            for (size_t i = 0; i < args.size(); ++i) {
                if (!args[i].byRef)
                    continue;
                const nlohmann::json& v = result["args"][i];
                switch (args[i].kind) {
                case AutomationArg::Kind::String: args[i].text = v.get<std::string>(); break;
                case AutomationArg::Kind::Int32: args[i].int32 = v.get<int32_t>(); break;
                case AutomationArg::Kind::Byte: args[i].byte = v.get<uint8_t>(); break;
                case AutomationArg::Kind::Double: args[i].real = v.get<double>(); break;
                }
            }
        } catch (const nlohmann::json::exception&) {
            return false;
        }
        return true;
    }

private:
    bool WriteAll(const std::string& data)
    {
        size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0 && errno != EINTR)
                return false;
            if (n > 0)
                sent += static_cast<size_t>(n);
        }
        return true;
    }

    bool ReadLine(std::string& line)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
        for (;;) {
            const size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buffer_.append(chunk, static_cast<size_t>(n));
            if (buffer_.size() > (16u << 20))
                return false;
        }
    }

    pid_t pid_;
    int fd_;
    int timeoutMs_;
    int id_ = 0;
    bool broken_ = false;
    std::string buffer_;
};

} // namespace detail_AutomationDispatch

std::filesystem::path AutomationRegistrationFile(const std::string& name)
{
    return platform::InstallRoot() / "registration" / (name + ".json");
}

std::unique_ptr<IAutomationDispatch> CreateRegisteredDispatch(const std::string& name, uint32_t& hresult,
                                                              int replyTimeoutMs)
{
    hresult = 0x80040154u;  // class not registered
    std::ifstream in(AutomationRegistrationFile(name));
    if (!in)
        return nullptr;
    const nlohmann::json reg = nlohmann::json::parse(in, nullptr, false);
    if (reg.is_discarded() || !reg.is_object() || !reg.contains("ServerExecutable") ||
        !reg["ServerExecutable"].is_string())
        return nullptr;
    const std::string exe = reg["ServerExecutable"].get<std::string>();
    hresult = 0x80080005u;  // server execution failed
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 1);
    std::vector<char*> argv = {const_cast<char*>(exe.c_str()), const_cast<char*>("--embedding"), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (rc != 0) {
        ::close(pair[0]);
        return nullptr;
    }
    hresult = 0;
    return std::make_unique<detail_AutomationDispatch::ProgramDispatch>(pid, pair[0], replyTimeoutMs);
}
