#include "platform/Process.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::ChildProcess;
using platform::ProcessOptions;
using platform::RunProcess;
using platform_test::TempRoot;
using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Process state letter from /proc ('Z' for a zombie), or 0 when gone.
char ProcState(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return 0;
    auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

// The child is gone and reaped: no /proc entry (so no zombie), and it is no
// longer our child to wait for.
void ExpectReaped(pid_t pid)
{
    ASSERT_GT(pid, 0);
    EXPECT_EQ(ProcState(pid), 0) << "process " << pid << " still has a /proc entry (zombie?)";
    errno = 0;
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1) << "process " << pid << " was not reaped";
    EXPECT_EQ(errno, ECHILD);
}

// Waits until a process that is not our child (a grandchild) is no longer
// running: gone, or a zombie waiting for its new parent.
bool GoneWithin(pid_t pid, int ms)
{
    auto start = Clock::now();
    while (ElapsedMs(start) < ms) {
        char s = ProcState(pid);
        if (s == 0 || s == 'Z')
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

ProcessOptions Capture()
{
    ProcessOptions o;
    o.captureOutput = true;
    return o;
}

TEST(Process, RunsWithAnArgumentVectorAndNoShell)
{
    auto r = RunProcess({"printf", "%s|", "a b", "$HOME", "*", "'q'"}, 10000, Capture());
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.output, "a b|$HOME|*|'q'|");
    ExpectReaped(r.pid);
}

TEST(Process, ExitCodesAndSignals)
{
    struct {
        std::vector<std::string> argv;
        int exitCode;
    } cases[] = {
        {{"true"}, 0},
        {{"false"}, 1},
        {{"sh", "-c", "exit 3"}, 3},
        {{"/bin/sh", "-c", "kill -KILL $$"}, 128 + SIGKILL},
    };
    for (const auto& c : cases) {
        auto r = RunProcess(c.argv, 10000);
        ASSERT_TRUE(r.started) << r.error;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.argv.back();
        ExpectReaped(r.pid);
    }
}

TEST(Process, MissingProgramIsAClearError)
{
    for (const char* program : {"rfcal-no-such-program", "/nonexistent/folder/prog", "./rfcal-no-such-program"}) {
        auto r = RunProcess({program}, 1000);
        EXPECT_FALSE(r.started) << program;
        EXPECT_EQ(r.error, std::string("program not found: ") + program);
    }
    ChildProcess child;
    EXPECT_FALSE(child.Start({}));
    EXPECT_FALSE(child.LastError().empty());
}

TEST(Process, NotExecutableFileIsRefused)
{
    TempRoot root;
    auto file = root.File("script.sh", "#!/bin/sh\necho hi\n");
    auto r = RunProcess({file.string()}, 1000);
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.error.find("Permission denied"), std::string::npos) << r.error;
}

TEST(Process, WorkingDirectoryAndEnvironment)
{
    TempRoot root;
    auto dir = root.Dir("work dir");
    ProcessOptions o = Capture();
    o.workingDirectory = dir.string();
    auto r = RunProcess({"pwd"}, 10000, o);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.output, dir.string() + "\n");

    o.workingDirectory = (root.Path() / "missing").string();
    r = RunProcess({"pwd"}, 10000, o);
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.error.find("working directory does not exist"), std::string::npos) << r.error;

    setenv("RFCAL_PROCESS_TEST", "old", 1);
    ProcessOptions e = Capture();
    e.extraEnvironment = {"RFCAL_PROCESS_TEST=new value", "RFCAL_PROCESS_TEST2=2"};
    r = RunProcess({"printenv", "RFCAL_PROCESS_TEST", "RFCAL_PROCESS_TEST2"}, 10000, e);
    EXPECT_EQ(r.output, "new value\n2\n");
    unsetenv("RFCAL_PROCESS_TEST");
}

TEST(Process, StdinIsNullAndStderrIsCaptured)
{
    auto r = RunProcess({"cat"}, 10000, Capture());  // would hang on an inherited terminal
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0);
    r = RunProcess({"sh", "-c", "echo out; echo err >&2"}, 10000, Capture());
    EXPECT_EQ(r.output, "out\nerr\n");
}

TEST(Process, ChattyChildDoesNotBlock)
{
    // Far more than a pipe holds: only a reader that drains while waiting gets
    // it all.
    auto start = Clock::now();
    auto r = RunProcess({"head", "-c", "5000000", "/dev/zero"}, 20000, Capture());
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output.size(), 5000000u);
    EXPECT_LT(ElapsedMs(start), 10000);
    ExpectReaped(r.pid);
}

TEST(Process, TimeOutEndsAndReapsTheChild)
{
    auto start = Clock::now();
    auto r = RunProcess({"sleep", "30"}, 200);
    long ms = ElapsedMs(start);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, 128 + SIGTERM);
    EXPECT_GE(ms, 200);
    EXPECT_LT(ms, 5000);
    ExpectReaped(r.pid);
}

TEST(Process, WaitIsBoundedAndTerminateEscalatesToKill)
{
    ChildProcess child;
    // Ignores SIGTERM (and so does the sleep it starts); prints the sleep's
    // pid once the trap is set.
    ASSERT_TRUE(child.Start({"sh", "-c", "trap '' TERM; sleep 30 & echo $!; wait"}, Capture())) << child.LastError();
    std::string out;
    auto start = Clock::now();
    while (out.find('\n') == std::string::npos && ElapsedMs(start) < 10000) {
        child.Wait(20);
        out += child.TakeOutput();
    }
    ASSERT_NE(out.find('\n'), std::string::npos) << "no output from the child";
    pid_t grandchild = std::stoi(out);

    auto before = Clock::now();
    EXPECT_FALSE(child.Wait(100).has_value());  // still running after 100 ms
    EXPECT_GE(ElapsedMs(before), 100);
    EXPECT_TRUE(child.Running());

    before = Clock::now();
    child.Terminate(150);
    long ms = ElapsedMs(before);
    EXPECT_GE(ms, 150);  // SIGTERM was ignored for the grace period
    EXPECT_LT(ms, 5000);
    EXPECT_EQ(child.ExitCode(), 128 + SIGKILL);
    EXPECT_FALSE(child.Running());
    ExpectReaped(child.Pid());
    EXPECT_TRUE(GoneWithin(grandchild, 5000)) << "the child's own child survived";
}

TEST(Process, DestructorKillsAndReapsARunningChild)
{
    pid_t pid = -1;
    auto start = Clock::now();
    {
        ChildProcess child;
        ASSERT_TRUE(child.Start({"sleep", "30"})) << child.LastError();
        pid = child.Pid();
        EXPECT_TRUE(child.Running());
    }
    EXPECT_LT(ElapsedMs(start), 5000);
    ExpectReaped(pid);
}

TEST(Process, MovedChildIsReapedOnce)
{
    pid_t pid = -1;
    {
        ChildProcess a;
        ASSERT_TRUE(a.Start({"sleep", "30"}));
        pid = a.Pid();
        ChildProcess b(std::move(a));
        EXPECT_EQ(b.Pid(), pid);
        EXPECT_EQ(a.Pid(), -1);  // NOLINT(bugprone-use-after-move)
        ChildProcess c;
        ASSERT_TRUE(c.Start({"true"}));
        pid_t other = c.Pid();
        c = std::move(b);  // reaps c's own child first
        ExpectReaped(other);
        EXPECT_TRUE(c.Running());
    }
    ExpectReaped(pid);
}

TEST(Process, ExitedChildIsReapedByWaitAndCanStartAgain)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start({"true"}));
    pid_t first = child.Pid();
    EXPECT_EQ(child.Wait(10000), 0);
    ExpectReaped(first);
    EXPECT_EQ(child.Wait(0), 0);  // the code stays
    ASSERT_TRUE(child.Start({"false"}));
    EXPECT_EQ(child.Wait(10000), 1);
    ExpectReaped(child.Pid());
}

} // namespace
