#pragma once
// Starting outside programs: posix_spawn with an argument vector (never a
// shell), children always reaped, waits bounded in time.
//
// The child runs in a process group of its own (so a time-out also ends what
// it started, e.g. the programs of a shell command), with default signal
// handlers and an empty signal mask, stdin from /dev/null unless asked
// otherwise. argv[0] without '/' is searched on PATH (posix_spawnp); with '/'
// it is a path, relative ones resolved in the working directory.
// Waits use the real steady clock, never the replaceable platform clock.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

struct ProcessOptions {
    std::string workingDirectory;               // empty: inherit ours
    std::vector<std::string> extraEnvironment;  // "NAME=value", added to ours (replacing the same NAME)
    bool captureOutput = false;                 // stdout and stderr into one pipe, read while waiting
    bool inheritStdin = false;                  // false: stdin is /dev/null
};

struct ProcessResult {
    bool started = false;   // false: could not start (error says why)
    bool timedOut = false;  // ended by us after the time bound
    int exitCode = -1;      // exit status, or 128 + signal number
    pid_t pid = -1;         // the child's id (already reaped)
    std::string output;     // captured stdout and stderr when asked
    std::string error;      // why it could not start
};

// A running child. Not thread-safe: one thread drives one object.
// The destructor kills (SIGKILL, the whole process group) and reaps a child
// that still runs.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Returns false with LastError() set when the program cannot be started:
    // "program not found: NAME" when it does not exist, a missing working
    // directory, no permission, or a child of this object still running.
    bool Start(const std::vector<std::string>& argv, const ProcessOptions& options = {});
    // Reaps the child when it has ended.
    bool Running();
    pid_t Pid() const { return m_pid; }
    // Waits up to timeoutMs (negative: no bound) while reading captured output;
    // returns the exit code (128 + signal when killed by one), or nullopt
    // while still running (or when nothing was started).
    std::optional<int> Wait(int timeoutMs = -1);
    // SIGTERM to the process group, up to graceMs for it to end, then SIGKILL;
    // always reaps. Nothing happens when the child has already been reaped.
    void Terminate(int graceMs = 500);
    // Exit code once reaped.
    std::optional<int> ExitCode() const;
    // Output captured so far (when ProcessOptions::captureOutput); clears it.
    std::string TakeOutput();
    const std::string& LastError() const { return m_error; }

private:
    bool TryReap(bool block);
    void ReadAvailable();
    void Kill(int signal);
    void CloseFds();
    void Abandon();  // SIGKILL, reap, close

    pid_t m_pid = -1;
    int m_outFd = -1;
    int m_pidFd = -1;
    int m_exitCode = -1;
    bool m_reaped = false;
    std::string m_output;
    std::string m_error;
};

// Runs to completion, or until timeoutMs (negative: no bound), then
// Terminate()s it (SIGTERM, 500 ms, SIGKILL). Always reaped on return.
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs = -1,
                         const ProcessOptions& options = {});

// Splits a command line into words: blanks separate, double quotes group
// (the quotes themselves are dropped).
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Starts the program of a command line (its first word, searched on PATH
// when it has no '/') with standard input from inputFd and standard output
// and error to outputFd (-1: /dev/null) and does not wait for it; a
// background thread reaps it. False when it could not be started.
bool StartDetached(const std::string& commandLine, int inputFd, int outputFd);

} // namespace platform
