#include "server/CRavelin_ServerDlg.h"

#include <cstdio>
#include <filesystem>

#include "platform/Clock.h"
#include "platform/PathMap.h"

namespace {

const char kCaption[] = "RF Calibration";

// Reports a run to the dialog through posted messages.
class DialogRunReporter : public IRunReporter {
public:
    explicit DialogRunReporter(CRavelin_ServerDlg& dialog) : dialog_(dialog) {}
    SuiteSystemEventCallbackBase* Listener() override { return &DialogListener(); }
    void ClearViews() override {
        dialog_.PostMessage({WM_CLEAR_DEBUG, 0, 0, {}});
        dialog_.PostMessage({WM_CLEAR_LOG, 0, 0, {}});
        dialog_.PostMessage({WM_CLEAR_ERROR, 0, 0, {}});
    }
    void Running(int32_t id) override { dialog_.PostMessage({WM_RUN_STATUS, 1, id, {}}); }
    void Progress(int32_t id) override { dialog_.PostMessage({WM_RUN_PROGRESS, id, 0, {}}); }
    void Aborted() override { dialog_.PostMessage({WM_RUN_STATUS, 4, 0, {}}); }
    void Passed() override { dialog_.PostMessage({WM_RUN_STATUS, 2, 0, {}}); }
    void Failed(int32_t id) override { dialog_.PostMessage({WM_RUN_STATUS, 3, id, {}}); }

private:
    CRavelin_ServerDlg& dialog_;
};

std::string Format(const char* format, int a, int b = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

}  // namespace

void MySuiteSystemEventCallbackBase::OnSuiteMessage(int32_t& kind, const std::string& text) {
    CRavelin_ServerDlg* dialog = dialog_.load();
    if (!dialog) return;
    switch (kind) {
        case 1: dialog->PostMessage({WM_DEBUG_TEXT, 0, 0, text + "\r\n"}); break;
        case 2: dialog->PostMessage({WM_LOG_TEXT, 0, 0, text + "\r\n"}); break;
        case 3: dialog->PostMessage({WM_ERROR_TEXT, 0, 0, text + "\r\n"}); break;
        case 5: dialog->PostMessage({WM_RESULT_ADDRESS, 0, 0, text}); break;
        default: break;  // TPL and anything else
    }
}

MySuiteSystemEventCallbackBase& DialogListener() {
    static MySuiteSystemEventCallbackBase listener;
    return listener;
}

CRavelin_ServerDlg::CRavelin_ServerDlg() {
    front_end::FinalizeTestId() = front_end::kNoFinalizeTestId;
    DialogListener().SetDialog(this);
}

CRavelin_ServerDlg::~CRavelin_ServerDlg() {
    // Stream messages written from now on go nowhere.
    if (DialogListener().Dialog() == this) DialogListener().SetDialog(nullptr);
    {
        // A run thread waiting for an operator box goes on.
        std::lock_guard<std::mutex> lock(queueMutex_);
        closing_ = true;
    }
    promptDone_.notify_all();
    if (runThreadActive_) front_end::AbortFlag() = 1;
    JoinRunThread();
}

void CRavelin_ServerDlg::ApplyCommandLine(const CCustomCommandLineInfo& info) {
    xttPath = info.xttPath;
    uutId = info.uutId;
    dutIndex = info.dutIndex;
    comPort = info.comPort;
    multiDutConfigFile = info.multiDutConfigFile;
    timeout = info.resourceTimeout;
    compactAtStart = info.CompactAtStart();
    compactNow = compactAtStart;
    initialPosition = info.InitialPositionIndex();
}

bool CRavelin_ServerDlg::IsEnabled(int32_t control) const {
    const auto it = enabled_.find(control);
    return it == enabled_.end() || it->second;
}

bool CRavelin_ServerDlg::IsVisible(int32_t control) const {
    const auto it = visible_.find(control);
    return it == visible_.end() || it->second;
}

void CRavelin_ServerDlg::ShowMessageBox(const std::string& text) {
    if (messageBox_) messageBox_(kCaption, text);
}

void CRavelin_ServerDlg::OnInitDialog() {
    versionText = "1.0.120.0";
    status = "IDLE";
    Enable(IDC_LOAD, false);
    Enable(IDC_RUN, false);
    for (int32_t c : {IDC_COM, IDC_DUT, IDC_MUX_CONFIG, IDC_TIMEOUT}) Enable(c, multiDut);
    compactNow = compactAtStart;
    streamChoices = {"Debug Message", "Log Message", "Error Message"};
    selectedStream.clear();
    visible_[IDC_DEBUG_VIEW] = true;
    visible_[IDC_LOG_VIEW] = false;
    visible_[IDC_ERROR_VIEW] = false;
}

void CRavelin_ServerDlg::OnInitialize() {
    if (front_end::FrontEndSuiteInterface() && initialised) return;
    front_end::CreateFrontEndSuiteInterface();
    Enable(IDC_INITIALIZE, false);
    Enable(IDC_LOAD, true);
    initialised = true;
}

void CRavelin_ServerDlg::OnLoad() {
    std::error_code ec;
    if (xttPath.empty() || !std::filesystem::is_regular_file(platform::MapPath(xttPath), ec)) {
        ShowMessageBox("Cannot find XTT file !");
        return;
    }
    StiInterfaceImpl& suite = front_end::CreateFrontEndSuiteInterface();
    try {
        std::vector<std::string> names;
        std::vector<std::string> lines;
        std::string error;
        const bool ok = front_end::LoadTestTree(
            xttPath, suite.GetTestDatabase(),
            [&](int32_t id, const std::string& name) {
                names.push_back(name);
                lines.push_back(Format("(%d) ", id) + name);
            },
            error);
        if (!ok) {
            // The operator can correct the file and load again.
            ShowMessageBox("Error loading XTT! " + error);
            return;
        }
        testNames = std::move(names);
        listLines = std::move(lines);
        Enable(IDC_LOAD, false);
        Enable(IDC_RUN, true);
        for (int32_t c : {IDC_XTT, IDC_BROWSE, IDC_COM, IDC_DUT, IDC_MUX_CONFIG, IDC_TIMEOUT}) Enable(c, false);
        loaded = true;
        title = "RF Calibration ";
        if (multiDut) title += "COM:" + comPort + " DUT:" + dutIndex;
    } catch (const std::exception& e) {
        ShowMessageBox(std::string("Error loading XTT! ") + e.what());
    }
}

void CRavelin_ServerDlg::StartThread(std::function<void()> body) {
    JoinRunThread();
    runThreadActive_ = true;
    runThread_ = std::thread([this, body = std::move(body)] {
        body();
        runThreadActive_ = false;
    });
}

void CRavelin_ServerDlg::JoinRunThread() {
    if (runThread_.joinable()) runThread_.join();
}

void CRavelin_ServerDlg::OnRun() {
    if (runThreadActive_) return;  // one run at a time
    RunThreadParameters parameters;
    parameters.suite = &front_end::CreateFrontEndSuiteInterface();
    parameters.testCount = front_end::LoadedTestCount();
    parameters.finalizeIdMinusOne = front_end::FinalizeTestId() - 1;
    parameters.uutId = uutId;
    parameters.comPort = comPort;
    parameters.dutIndex = dutIndex;
    parameters.multiDutConfigFile = multiDutConfigFile;
    parameters.timeout = timeout;
    parameters.xttPath = xttPath;
    parameters.multiDut = multiDut;

    progressMin = 0;
    progressMax = static_cast<int16_t>(parameters.testCount - 1);
    progressPos = 0;
    runStartMs = platform::NowMs();
    if (testNames.empty()) {
        ShowMessageBox("Invalid argument.");
        return;
    }
    status = testNames.front();
    Enable(IDC_RUN, false);
    if (demo) {
        const int32_t count = parameters.testCount;
        StartThread([this, count] { DemoRunThread(*this, count); });
    } else {
        StartThread([this, parameters] {
            DialogRunReporter reporter(*this);
            RunTestTreeThread(parameters, reporter);
        });
    }
}

void CRavelin_ServerDlg::OnAbout() {
    if (messageBox_) messageBox_("About Ravelin_Server", "Ravelin_NR5G_Server [2-4G, NR5G], Version 1.0");
}

void CRavelin_ServerDlg::OnAbort() { front_end::AbortFlag() = 1; }

void CRavelin_ServerDlg::OnView() { compactNow = !compactNow; }

void CRavelin_ServerDlg::OnMultiDut() {
    for (int32_t c : {IDC_COM, IDC_DUT, IDC_MUX_CONFIG, IDC_TIMEOUT}) Enable(c, loaded ? false : multiDut);
}

void CRavelin_ServerDlg::OnStreamSelect(const std::string& choice) {
    selectedStream = choice;
    const auto show = [&](bool debug, bool log, bool error) {
        visible_[IDC_DEBUG_VIEW] = debug;
        visible_[IDC_LOG_VIEW] = log;
        visible_[IDC_ERROR_VIEW] = error;
    };
    if (choice == "Debug Message")
        show(true, false, false);
    else if (choice == "Log Message")
        show(false, true, false);
    else if (choice == "Error Message")
        show(false, false, true);
    else if (choice == "Test List")
        show(false, false, false);
}

void CRavelin_ServerDlg::OnBrowse(const std::string& chosenPath) {
    if (chosenPath.empty()) return;
    xttPath = chosenPath;
}

void CRavelin_ServerDlg::OnHotKey(int32_t modifiers, int32_t virtualKey) {
    switch (virtualKey) {
        case VK_I:
            if (modifiers == MOD_CONTROL && !initialised) OnInitialize();
            break;
        case VK_F3:
            if (initialised && !loaded) OnLoad();
            break;
        case VK_F4:
            if (initialised && loaded) OnRun();
            break;
        case VK_F5:
            if (initialised && loaded) front_end::AbortFlag() = 1;
            break;
        case VK_F8: OnExit(); break;
        case VK_F9: OnView(); break;
        default: break;
    }
}

void CRavelin_ServerDlg::PostMessage(DialogMessage message) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(message));
}

size_t CRavelin_ServerDlg::ProcessMessages() {
    std::deque<DialogMessage> messages;
    std::deque<PendingPrompt*> prompts;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        messages.swap(queue_);
        prompts.swap(prompts_);
    }
    for (const DialogMessage& m : messages) OnRunMessage(m);
    for (PendingPrompt* p : prompts) {
        ShowMessageBox(p->text);
        std::lock_guard<std::mutex> lock(queueMutex_);
        p->done = true;
    }
    if (!prompts.empty()) promptDone_.notify_all();
    return messages.size() + prompts.size();
}

void CRavelin_ServerDlg::ShowOperatorError(const std::string& text) {
    if (std::this_thread::get_id() == uiThread_) {
        ShowMessageBox(text);
        return;
    }
    PendingPrompt prompt{text};
    std::unique_lock<std::mutex> lock(queueMutex_);
    if (closing_) return;
    prompts_.push_back(&prompt);
    promptDone_.wait(lock, [&] { return prompt.done || closing_; });
    if (!prompt.done) {
        // Not shown: take it off the queue before it goes out of scope.
        for (auto it = prompts_.begin(); it != prompts_.end(); ++it)
            if (*it == &prompt) {
                prompts_.erase(it);
                break;
            }
    }
}

void CRavelin_ServerDlg::OnRunMessage(const DialogMessage& m) {
    switch (m.number) {
        case WM_RUN_STATUS: {
            const uint32_t seconds = static_cast<uint32_t>(platform::NowMs() - runStartMs) / 1000u;
            switch (m.wParam) {
                case 0:
                    status = "IDLE";
                    Enable(IDC_RUN, true);
                    break;
                case 1:
                    if (m.lParam == 0) runStartMs = platform::NowMs();
                    if (m.lParam < 0 || static_cast<size_t>(m.lParam) >= testNames.size()) {
                        ShowMessageBox("Invalid argument.");
                        break;
                    }
                    status = testNames[static_cast<size_t>(m.lParam)];
                    Enable(IDC_RUN, false);
                    break;
                case 2:
                    status = Format("PASS (%d seconds)", static_cast<int>(seconds));
                    Enable(IDC_RUN, true);
                    break;
                case 3:
                    status = Format("FAILED (%d seconds) at Test ID %d", static_cast<int>(seconds), m.lParam);
                    Enable(IDC_RUN, true);
                    break;
                case 4:
                    status = Format("ABORTED %d seconds", static_cast<int>(seconds));
                    Enable(IDC_RUN, true);
                    break;
                default: break;
            }
            break;
        }
        case WM_RUN_PROGRESS: progressPos = m.wParam; break;
        case WM_DEBUG_TEXT: debugView += m.text; break;
        case WM_LOG_TEXT: logView += m.text; break;
        case WM_ERROR_TEXT: errorView += m.text; break;
        case WM_RESULT_ADDRESS: resultAddress = m.text; break;
        case WM_CLEAR_DEBUG: debugView.clear(); break;
        case WM_CLEAR_LOG: logView.clear(); break;
        case WM_CLEAR_ERROR: errorView.clear(); break;
        default: break;
    }
}

void DemoRunThread(CRavelin_ServerDlg& dialog, int32_t testCount) {
    front_end::AbortFlag() = 0;
    dialog.PostMessage({WM_CLEAR_DEBUG, 0, 0, {}});
    bool stopped = false;
    for (int32_t id = 0; id < testCount; ++id) {
        if (front_end::AbortFlag() == 1) {
            stopped = true;
            break;
        }
        dialog.PostMessage({WM_RUN_STATUS, 1, id, {}});
        char line[64];
        std::snprintf(line, sizeof line, "Running test ID %.3d\r\n", id);
        dialog.PostMessage({WM_DEBUG_TEXT, 0, 0, line});
        platform::SleepMs(1000);
        dialog.PostMessage({WM_RUN_PROGRESS, id, 0, {}});
    }
    dialog.PostMessage({WM_RUN_STATUS, stopped ? 4 : 2, 0, {}});
    dialog.PostMessage({WM_RESULT_ADDRESS, 0, 0, CRavelin_ServerDlg::kDemoResultAddress});
}
