#include "server/CRavelin_ServerApp.h"

#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include "server/ConsoleView.h"
#include "server/FrontEnd.h"
#include "server/JsonRpcServer.h"
#include "server/Registration.h"

#include "base/CApplicationException.h"
// Phone handles of the test nodes come from the phone handle manager.
#include "phone/SUITE_PhoneHandleManager.h"
#include "core/StiInterface.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testenv/PhonePowerSupplyBridge.h"
#include "nodes/datalogging/InstallationSeed.h"
#include "platform/Codepage.h"
#include "platform/ErrorReport.h"
#include "platform/StationSettings.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"

namespace {

// Nobody is connected to the message streams in an unattended run: error
// messages go to standard error so that the operator sees why a test failed.
class AutorunErrorPrinter : public SuiteSystemEventCallbackBase {
public:
    void OnSuiteMessage(int32_t& kind, const std::string& text) override
    {
        if (kind != 3 || text.empty())
            return;
        const std::string line = platform::Cp1252ToUtf8(text);
        std::fputs(line.c_str(), stderr);
        if (line.back() != '\n')
            std::fputc('\n', stderr);
    }
};

} // namespace

int RunAutorun(const CCustomCommandLineInfo& info) {
    // The console's dialog object is made before the autorun sequence: no
    // finalize test is known yet.
    front_end::FinalizeTestId() = front_end::kNoFinalizeTestId;
    StiInterfaceImpl& suite = front_end::CreateFrontEndSuiteInterface();
    static AutorunErrorPrinter errorPrinter;
    suite.GetEventSlot().Set(&errorPrinter);
    if (!front_end::LoadTestTreeToConsole(info.xttPath)) return 2;

    RunThreadParameters parameters;
    parameters.suite = &suite;
    parameters.testCount = front_end::LoadedTestCount();
    parameters.finalizeIdMinusOne = front_end::FinalizeTestId() - 1;
    parameters.uutId = info.uutId;
    parameters.xttPath = info.xttPath;
    ConsoleRunReporter reporter;
    RunOutcome outcome;
    std::thread run([&] { outcome = RunTestTreeThread(parameters, reporter); });
    run.join();

    if (::isatty(STDIN_FILENO)) {
        std::printf("Press <ENTER> to continue...\n");
        std::fflush(stdout);
        std::getchar();
    }
    return outcome.verdict == RunVerdict::Pass ? 0 : 1;
}

namespace {

int RunMode(const StandardCommandLineInfo& standard, const CCustomCommandLineInfo& custom) {
    std::string error;
    switch (standard.action) {
        case StandardCommandLineInfo::Action::Embedding:
        case StandardCommandLineInfo::Action::Automation:
            // A client that goes away must not kill the server mid-write.
            std::signal(SIGPIPE, SIG_IGN);
            platform::LoadStationSettings();
            return RunEmbeddingServer();
        case StandardCommandLineInfo::Action::Unregister:
            if (!registration::UnregisterServer(error)) {
                std::fprintf(stderr, "rfcal-server: unregistration failed: %s\n", error.c_str());
                return 1;
            }
            return 0;
        case StandardCommandLineInfo::Action::Register:
            if (!registration::RegisterServer(registration::CurrentExecutable(), error)) {
                std::fprintf(stderr, "rfcal-server: registration failed: %s\n", error.c_str());
                return 1;
            }
            return 0;
        case StandardCommandLineInfo::Action::None:
            break;
    }
    if (custom.autorun) {
        platform::LoadStationSettings();
        return RunAutorun(custom);
    }
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fprintf(stderr,
                     "rfcal-server: the operator console needs a terminal; use --embedding for a client or "
                     "'autorun xtt <file>' for an unattended run\n");
        return 2;
    }
    // The console owns the terminal: errors of the lower layers go to its
    // error stream instead of standard error.
    platform::SetErrorSink([](const std::string& text) { GetUIManager()->WriteError(text, true); });
    platform::LoadStationSettings();
    return RunOperatorConsole(custom);
}

} // namespace

int CRavelin_ServerApp::InitInstance(const std::vector<std::string>& tokens) {
    StandardCommandLineInfo standard;
    standard.Parse(tokens);
    CCustomCommandLineInfo custom;
    custom.Parse(tokens);
    // A fresh installation root gets the product's folders and stylesheets.
    SeedInstallationRoot();
    // Phone power cycles switch the bench supply of the test environment.
    InstallPhonePowerSupplyBridge();
    const int status = RunMode(standard, custom);
    // Orderly end of every mode: the calibration manager saves its pending
    // edits now (nothing is saved during static destruction).
    try {
        ShutdownCalibrationManager();
    } catch (...) {
    }
    return status;
}
