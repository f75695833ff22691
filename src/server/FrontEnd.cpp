#include "server/FrontEnd.h"

#include <cstdio>

#include "core/VOVIRE_CTest.h"
#include "server/TestTreeFile.h"

namespace front_end {

namespace {
StiInterfaceImpl* g_suite = nullptr;  // lives until the process ends
}

StiInterfaceImpl& CreateFrontEndSuiteInterface() {
    if (!g_suite) g_suite = new StiInterfaceImpl();
    return *g_suite;
}

StiInterfaceImpl* FrontEndSuiteInterface() { return g_suite; }

std::atomic<int32_t>& LoadedTestCount() {
    static std::atomic<int32_t> count{0};
    return count;
}

std::atomic<int32_t>& FinalizeTestId() {
    static std::atomic<int32_t> id{kNoFinalizeTestId};
    return id;
}

std::atomic<int32_t>& AbortFlag() {
    static std::atomic<int32_t> flag{0};
    return flag;
}

bool IsFinalizeTestName(const std::string& name) {
    return name.size() >= 20 && name.compare(0, 20, kFinalizeTestName, 20) == 0;
}

bool LoadTestTree(const std::string& path, TestDatabase& database,
                  const std::function<void(int32_t, const std::string&)>& onTestAdded, std::string& error) {
    TestTreeFile tree;
    if (!tree.LoadTestTree(path)) {
        error = tree.LastError();
        return false;
    }
    database.Clear();
    const int32_t count = tree.GetTestCount();
    LoadedTestCount() = count;
    for (int32_t i = 0; i < count; ++i) {
        std::string name, className;
        int32_t parameterCount = 0;
        tree.GetTest(i, name, className, parameterCount);
        const int32_t id = database.AddTest(name, className);
        if (IsFinalizeTestName(name)) FinalizeTestId() = id;
        if (onTestAdded) onTestAdded(id, name);
        for (int32_t j = 0; j < parameterCount; ++j) {
            TestTreeParameter p;
            tree.GetTestParameter(i, j, p);
            if (p.upperLimit && p.lowerLimit)
                database.AddParameter(id, p.name, p.value, *p.upperLimit, *p.lowerLimit, p.mode);
            else
                database.AddParameter(id, p.name, p.value, "", "", p.mode);
        }
    }
    return true;
}

bool LoadTestTreeToConsole(const std::string& path) {
    std::printf("XTT: %s\n", path.c_str());
    std::fflush(stdout);
    std::string error;
    const bool ok = LoadTestTree(path, CreateFrontEndSuiteInterface().GetTestDatabase(),
                                 [](int32_t id, const std::string& name) {
                                     std::printf("[Test ID:%d] %s\n", id, name.c_str());
                                     std::fflush(stdout);
                                 },
                                 error);
    if (!ok) std::fprintf(stderr, "ERROR: cannot load XTT file %s: %s\n", path.c_str(), error.c_str());
    return ok;
}

} // namespace front_end

void ConsoleRunReporter::Running(int32_t id) {
    std::printf("Running test id %d\n", id);
    std::fflush(stdout);
}
void ConsoleRunReporter::Aborted() {
    std::printf("ABORT\n");
    std::fflush(stdout);
}
void ConsoleRunReporter::Passed() {
    std::printf("PASS\n");
    std::fflush(stdout);
}
void ConsoleRunReporter::Failed(int32_t id) {
    std::printf("FAIL at Test ID:%d\n", id);
    std::fflush(stdout);
}

RunOutcome RunTestTreeThread(const RunThreadParameters& parameters, IRunReporter& reporter) {
    TestDatabase& database = parameters.suite->GetTestDatabase();
    if (SuiteSystemEventCallbackBase* listener = reporter.Listener())
        parameters.suite->GetEventSlot().Set(listener);

    VOVIRE_CTest::SetSuiteEnvironmentVar("SN", parameters.uutId);
    SetTreeFileName(parameters.xttPath);
    if (parameters.multiDut) {
        VOVIRE_CTest::SetSuiteEnvironmentVar("COMPORT_AT_START", parameters.comPort);
        VOVIRE_CTest::SetSuiteEnvironmentVar("DUT_INDEX", parameters.dutIndex);
        VOVIRE_CTest::SetSuiteEnvironmentVar("Multi_DUT_Index", parameters.dutIndex);
        VOVIRE_CTest::SetSuiteEnvironmentVar("XTT_TIMEOUT", parameters.timeout);
        VOVIRE_CTest::SetSuiteEnvironmentVar("MULTIPLEX_MANAGER_CONFIG_FILE", parameters.multiDutConfigFile);
    }
    front_end::AbortFlag() = 0;
    reporter.ClearViews();

    bool allPass = true;
    bool tracking = true;
    int32_t reportedId = 0;
    const auto runRecord = [&](int32_t id) {
        if (static_cast<uint32_t>(id) >= database.Size()) return false;
        // Copy: a test may not change the list it is listed in, but keep the
        // record valid whatever it does.
        const TestRecord record = database.Records()[static_cast<size_t>(id)];
        return database.ExecuteRecord(record, id);
    };
    for (int32_t id = 0; static_cast<uint32_t>(id) < static_cast<uint32_t>(parameters.testCount); ++id) {
        if (front_end::AbortFlag() == 1) break;
        reporter.Running(id);
        bool ok = true;
        if (tracking) {
            ok = runRecord(id);
            allPass = allPass && ok;
            reportedId = id;
        } else {
            runRecord(id);
        }
        reporter.Progress(id);
        if (!ok) {
            tracking = false;
            // Only forwards: a finalize test that already ran (or the failing
            // test itself) is not run again; the run ends instead.
            if (parameters.finalizeIdMinusOne < id) break;
            id = parameters.finalizeIdMinusOne;
        }
    }
    RunOutcome outcome;
    outcome.reportedId = reportedId;
    if (front_end::AbortFlag() == 1) {
        outcome.verdict = RunVerdict::Abort;
        reporter.Aborted();
    } else if (allPass) {
        outcome.verdict = RunVerdict::Pass;
        reporter.Passed();
    } else {
        outcome.verdict = RunVerdict::Fail;
        reporter.Failed(reportedId);
    }
    return outcome;
}
