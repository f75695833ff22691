#pragma once
// A stand-in for the PIRN box application: a TCP server on loopback that
// takes one "\r\n"-ended command per connection, records it and answers
// "no error\r\n" (or what the test scripted for that command). Header-only,
// for every test program.
#include <arpa/inet.h>
#include <atomic>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pirn_app {

class FakePirnServer {
public:
    // What the server does with one command.
    struct Behaviour {
        enum class Kind { Reply, CloseWithoutReply, Silent } kind = Kind::Reply;
        std::string reply = "no error\r\n";  // sent as it stands (Kind::Reply)
    };

    // port 0: a free port (see Port()).
    explicit FakePirnServer(int port = 0)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0)
            throw std::runtime_error("FakePirnServer: cannot listen");
        socklen_t length = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakePirnServer()
    {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    FakePirnServer(const FakePirnServer&) = delete;
    FakePirnServer& operator=(const FakePirnServer&) = delete;

    int Port() const { return port_; }

    // Behaviour for commands that begin with `prefix` (longest prefix wins);
    // "" sets the default.
    void Script(const std::string& prefix, Behaviour behaviour)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        scripts_[prefix] = std::move(behaviour);
    }
    void ScriptReply(const std::string& prefix, const std::string& reply)
    {
        Behaviour b;
        b.reply = reply;
        Script(prefix, b);
    }

    // Commands received (without "\r\n"), in order.
    std::vector<std::string> Commands() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return commands_;
    }
    // Raw bytes of each connection, as received.
    std::vector<std::string> RawLines() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return raw_;
    }
    size_t Connections() const { return connections_; }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.clear();
        raw_.clear();
    }

private:
    Behaviour BehaviourFor(const std::string& command)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Behaviour chosen;
        size_t best = 0;
        bool found = false;
        for (const auto& [prefix, b] : scripts_) {
            if (command.compare(0, prefix.size(), prefix) == 0 && (!found || prefix.size() >= best)) {
                chosen = b;
                best = prefix.size();
                found = true;
            }
        }
        if (!found && command.rfind("GetPIRNVersion", 0) == 0)
            chosen.reply = "6.00\r\n";
        return chosen;
    }

    void Serve()
    {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            ++connections_;
            Handle(client);
            ::close(client);
        }
    }

    void Handle(int client)
    {
        std::string data;
        char buffer[256];
        while (!stop_ && data.find("\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            data.append(buffer, static_cast<size_t>(n));
        }
        const std::string command = data.substr(0, data.find("\r\n"));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            raw_.push_back(data);
            commands_.push_back(command);
        }
        const Behaviour b = BehaviourFor(command);
        if (b.kind == Behaviour::Kind::Reply) {
            ::send(client, b.reply.data(), b.reply.size(), MSG_NOSIGNAL);
        } else if (b.kind == Behaviour::Kind::Silent) {
            // Hold the connection open without a word until the client gives up.
            while (!stop_) {
                pollfd p{client, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0)
                    break;
            }
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> connections_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Behaviour> scripts_;
    std::vector<std::string> commands_;
    std::vector<std::string> raw_;
    std::thread thread_;
};

} // namespace pirn_app
