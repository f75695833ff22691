#pragma once
// What the unattended run and the operator console share: the front-end
// suite interface (made once, never destroyed), the loaded test count, the
// finalize test id, the abort flag, the loader that reads a test-tree file
// into the front-end test database, and the run thread body.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/StiInterface.h"

namespace front_end {

// Name prefix (first 20 characters) of the test that a failed run jumps to.
inline constexpr char kFinalizeTestName[] = "DEVud_KIVRA_FinalizeDataLogging";
inline constexpr int32_t kNoFinalizeTestId = 999;

// Makes the front-end suite interface when it does not exist yet.
StiInterfaceImpl& CreateFrontEndSuiteInterface();
// Null until made.
StiInterfaceImpl* FrontEndSuiteInterface();

std::atomic<int32_t>& LoadedTestCount();
std::atomic<int32_t>& FinalizeTestId();
// 1 asks the run thread to stop before the next test.
std::atomic<int32_t>& AbortFlag();

// True when the first 20 characters of the name are those of the finalize
// test's name.
bool IsFinalizeTestName(const std::string& name);

// Reads the tree file into the database. When the file cannot be read the
// database and the loaded test count stay as they were, error says why and
// the result is false. Otherwise the database is emptied and refilled, the
// loaded test count and the finalize id are set, and onTestAdded is called
// after each test is added (id, test name).
bool LoadTestTree(const std::string& path, TestDatabase& database,
                  const std::function<void(int32_t, const std::string&)>& onTestAdded, std::string& error);

// Writes "XTT: <path>" and "[Test ID:<id>] <name>" lines to stdout while
// loading into the front-end database; a file that cannot be read gives a
// clear error line on stderr and false.
bool LoadTestTreeToConsole(const std::string& path);

} // namespace front_end

// How a run reports: to the console (lines) or to the operator console's
// dialog (messages).
class IRunReporter {
public:
    virtual ~IRunReporter() = default;
    // The listener put into the suite's event slot for the run (null: the
    // slot is left as it is).
    virtual SuiteSystemEventCallbackBase* Listener() { return nullptr; }
    virtual void ClearViews() {}
    virtual void Running(int32_t id) = 0;
    virtual void Progress(int32_t /*id*/) {}
    virtual void Aborted() = 0;
    virtual void Passed() = 0;
    virtual void Failed(int32_t id) = 0;
};

// "Running test id %d", "ABORT", "PASS", "FAIL at Test ID:%d" on stdout.
class ConsoleRunReporter : public IRunReporter {
public:
    void Running(int32_t id) override;
    void Aborted() override;
    void Passed() override;
    void Failed(int32_t id) override;
};

struct RunThreadParameters {
    StiInterfaceImpl* suite = nullptr;
    int32_t testCount = 0;
    int32_t finalizeIdMinusOne = front_end::kNoFinalizeTestId - 1;
    std::string uutId;
    std::string comPort;
    std::string dutIndex;
    std::string multiDutConfigFile;
    std::string timeout;
    std::string xttPath;
    bool multiDut = false;
};

enum class RunVerdict { Pass, Fail, Abort };

struct RunOutcome {
    RunVerdict verdict = RunVerdict::Pass;
    int32_t reportedId = 0;  // the first failed test for Fail
};

// Runs the loaded tests in order. A failed test ends the judged part of the
// run: the run continues at the finalize test when it lies ahead (it and the
// tests after it run without being judged), and ends otherwise. The abort
// flag is polled before each test.
RunOutcome RunTestTreeThread(const RunThreadParameters& parameters, IRunReporter& reporter);
