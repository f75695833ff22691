#include "platform/Process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <utility>

extern char** environ;

namespace platform {
namespace {

using ProcessClock = std::chrono::steady_clock;

int DecodeStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

int OpenPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    long fd = syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#else
    (void)pid;
#endif
    return -1;  // older kernel or refused: Wait polls instead
}

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        bool replaced = false;
        for (const auto& x : extra)
            if (nameOf(x) == nameOf(entry))
                replaced = true;
        if (!replaced)
            env.emplace_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> CStrings(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

} // namespace

ChildProcess::~ChildProcess() { Abandon(); }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)),
      m_outFd(std::exchange(other.m_outFd, -1)),
      m_pidFd(std::exchange(other.m_pidFd, -1)),
      m_exitCode(std::exchange(other.m_exitCode, -1)),
      m_reaped(std::exchange(other.m_reaped, false)),
      m_output(std::move(other.m_output)),
      m_error(std::move(other.m_error))
{
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other) {
        Abandon();
        m_pid = std::exchange(other.m_pid, -1);
        m_outFd = std::exchange(other.m_outFd, -1);
        m_pidFd = std::exchange(other.m_pidFd, -1);
        m_exitCode = std::exchange(other.m_exitCode, -1);
        m_reaped = std::exchange(other.m_reaped, false);
        m_output = std::move(other.m_output);
        m_error = std::move(other.m_error);
    }
    return *this;
}

void ChildProcess::CloseFds()
{
    if (m_outFd >= 0)
        close(m_outFd);
    if (m_pidFd >= 0)
        close(m_pidFd);
    m_outFd = m_pidFd = -1;
}

void ChildProcess::Abandon()
{
    if (m_pid > 0 && !m_reaped) {
        Kill(SIGKILL);
        TryReap(true);
    }
    CloseFds();
}

void ChildProcess::Kill(int signal)
{
    if (m_pid <= 0 || m_reaped)
        return;
    // The group first (what the child started), then the child itself in case
    // it left the group.
    kill(-m_pid, signal);
    kill(m_pid, signal);
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    if (m_pid > 0 && !m_reaped && !TryReap(false)) {
        m_error = "a child of this object is still running";
        return false;
    }
    CloseFds();
    m_pid = -1;
    m_exitCode = -1;
    m_reaped = false;
    m_output.clear();
    m_error.clear();

    if (argv.empty() || argv[0].empty()) {
        m_error = "no program given";
        return false;
    }
    const std::string& program = argv[0];
    if (!options.workingDirectory.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.workingDirectory, ec)) {
            m_error = "working directory does not exist: " + options.workingDirectory;
            return false;
        }
    }

    int pipeFds[2] = {-1, -1};
    if (options.captureOutput && pipe2(pipeFds, O_CLOEXEC) != 0) {
        m_error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.inheritStdin)
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (options.captureOutput) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    }
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<std::string> args(argv.begin(), argv.end());
    std::vector<char*> cargs = CStrings(args);
    std::vector<std::string> env = MergedEnvironment(options.extraEnvironment);
    std::vector<char*> cenv = CStrings(env);

    pid_t pid = -1;
    int rc = program.find('/') == std::string::npos
                 ? posix_spawnp(&pid, program.c_str(), &actions, &attr, cargs.data(), cenv.data())
                 : posix_spawn(&pid, program.c_str(), &actions, &attr, cargs.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (pipeFds[1] >= 0)
        close(pipeFds[1]);

    if (rc != 0) {
        if (pipeFds[0] >= 0)
            close(pipeFds[0]);
        if (rc == ENOENT)
            m_error = "program not found: " + program;
        else
            m_error = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    m_pid = pid;
    m_outFd = pipeFds[0];
    if (m_outFd >= 0)
        fcntl(m_outFd, F_SETFL, fcntl(m_outFd, F_GETFL) | O_NONBLOCK);
    m_pidFd = OpenPidFd(pid);
    return true;
}

bool ChildProcess::TryReap(bool block)
{
    if (m_pid <= 0)
        return false;
    if (m_reaped)
        return true;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(m_pid, &status, block ? 0 : WNOHANG);
        if (r == m_pid) {
            m_exitCode = DecodeStatus(status);
            break;
        }
        if (r == 0)
            return false;
        if (errno == EINTR)
            continue;
        m_exitCode = -1;  // ECHILD: reaped elsewhere (SIGCHLD ignored)
        break;
    }
    m_reaped = true;
    // What the child wrote before it ended is in the pipe: take it, then let
    // go of the pipe (a grandchild that still holds it cannot block us).
    ReadAvailable();
    CloseFds();
    return true;
}

void ChildProcess::ReadAvailable()
{
    if (m_outFd < 0)
        return;
    char buf[65536];
    for (;;) {
        ssize_t n = read(m_outFd, buf, sizeof buf);
        if (n > 0) {
            m_output.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0) {  // every writer closed it
            close(m_outFd);
            m_outFd = -1;
        }
        return;  // EAGAIN or an error
    }
}

bool ChildProcess::Running()
{
    if (m_pid <= 0 || m_reaped)
        return false;
    ReadAvailable();
    return !TryReap(false);
}

std::optional<int> ChildProcess::ExitCode() const
{
    if (m_pid > 0 && m_reaped)
        return m_exitCode;
    return std::nullopt;
}

std::optional<int> ChildProcess::Wait(int timeoutMs)
{
    if (m_pid <= 0)
        return std::nullopt;
    auto deadline = ProcessClock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        ReadAvailable();
        if (TryReap(false))
            return m_exitCode;
        int waitMs = -1;
        if (timeoutMs >= 0) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - ProcessClock::now()).count();
            if (left <= 0)
                return std::nullopt;
            waitMs = static_cast<int>(left);
        }
        pollfd fds[2];
        nfds_t n = 0;
        if (m_pidFd >= 0)
            fds[n++] = {m_pidFd, POLLIN, 0};
        if (m_outFd >= 0)
            fds[n++] = {m_outFd, POLLIN, 0};
        if (m_pidFd < 0 && (waitMs < 0 || waitMs > 10))
            waitMs = 10;  // no process descriptor: look again soon
        if (poll(fds, n, waitMs) < 0 && errno != EINTR)
            usleep(1000);
    }
}

void ChildProcess::Terminate(int graceMs)
{
    if (m_pid <= 0 || m_reaped)
        return;
    Kill(SIGTERM);
    if (Wait(graceMs < 0 ? 0 : graceMs))
        return;
    Kill(SIGKILL);
    while (!TryReap(false))
        Wait(100);  // keeps reading output; SIGKILL ends it at once
}

std::string ChildProcess::TakeOutput()
{
    ReadAvailable();
    return std::exchange(m_output, std::string());
}

ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs, const ProcessOptions& options)
{
    ProcessResult result;
    ChildProcess child;
    if (!child.Start(argv, options)) {
        result.error = child.LastError();
        return result;
    }
    result.started = true;
    result.pid = child.Pid();
    std::optional<int> code = child.Wait(timeoutMs);
    if (!code) {
        result.timedOut = true;
        child.Terminate();
        code = child.ExitCode();
    }
    result.exitCode = code.value_or(-1);
    result.output = child.TakeOutput();
    return result;
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

bool StartDetached(const std::string& commandLine, int inputFd, int outputFd)
{
    const std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty())
        return false;
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
        posix_spawn_file_actions_adddup2(&actions, outputFd, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace platform
