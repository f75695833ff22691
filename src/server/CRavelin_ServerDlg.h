#pragma once
// The operator console's dialog model: its fields, control states, texts and
// state machine (constructed -> initialised -> loaded -> running -> loaded),
// the messages that the run and demonstration threads post to it, and the
// stream listener that turns stream messages into such messages. The
// terminal view (ConsoleView) draws the model and feeds it keys; the model
// itself never touches the terminal, so it is tested on its own.
//
// Threads: the run thread and the listener only post messages (PostMessage
// is thread-safe); every other member runs on the console's thread, which
// applies the posted messages with ProcessMessages.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/StiInterface.h"
#include "server/CCustomCommandLineInfo.h"
#include "server/FrontEnd.h"

// Control ids of the dialog.
enum DialogControl : int32_t {
    IDC_EXIT = 1,
    IDC_LOAD = 1002,
    IDC_DEMO = 1013,
    IDC_MUX_CONFIG_LABEL = 1028,
    IDC_TIMEOUT_LABEL = 1031,
    IDC_COM = 1033,
    IDC_XTT = 1036,
    IDC_TEST_LIST = 1058,
    IDC_VIEW = 1075,
    IDC_BROWSE = 1079,
    IDC_INITIALIZE = 1083,
    IDC_RUN = 1085,
    IDC_ABORT = 1051,
    IDC_UUT_ID = 1093,
    IDC_DUT = 1095,
    IDC_MUX_CONFIG = 1097,
    IDC_TIMEOUT = 1099,
    IDC_MULTI_DUT = 1101,
    IDC_STREAM_SELECT = 1103,
    IDC_DEBUG_VIEW = 1089,
    IDC_LOG_VIEW = 1018,
    IDC_ERROR_VIEW = 1043,
};

// Messages posted to the dialog (numbers as WM_APP + 700 ...).
enum DialogMessageNumber : int32_t {
    WM_RUN_STATUS = 33468,     // wParam 0 idle, 1 running, 2 pass, 3 fail, 4 aborted; lParam test id
    WM_RUN_PROGRESS = 33469,   // wParam test id
    WM_DEBUG_TEXT = 33470,     // text
    WM_LOG_TEXT = 33471,
    WM_ERROR_TEXT = 33472,
    WM_RESULT_ADDRESS = 33473,
    WM_CLEAR_DEBUG = 33474,
    WM_CLEAR_LOG = 33475,
    WM_CLEAR_ERROR = 33476,
};

struct DialogMessage {
    int32_t number = 0;
    int32_t wParam = 0;
    int32_t lParam = 0;
    std::string text;
};

// Virtual keys of the hot keys.
enum HotKey : int32_t {
    VK_I = 73,
    VK_F3 = 114,
    VK_F4 = 115,
    VK_F5 = 116,
    VK_F8 = 119,
    VK_F9 = 120,
};
inline constexpr int32_t MOD_CONTROL = 2;

class CRavelin_ServerDlg;

// The process-wide dialog listener: debug, log and error texts are posted
// with "\r\n" appended, HTML texts as the result address; TPL and other
// streams are ignored.
class MySuiteSystemEventCallbackBase : public SuiteSystemEventCallbackBase {
public:
    void OnSuiteMessage(int32_t& kind, const std::string& text) override;
    void SetDialog(CRavelin_ServerDlg* dialog) { dialog_ = dialog; }
    CRavelin_ServerDlg* Dialog() const { return dialog_; }

private:
    std::atomic<CRavelin_ServerDlg*> dialog_{nullptr};
};
MySuiteSystemEventCallbackBase& DialogListener();

class CRavelin_ServerDlg {
public:
    // Modal boxes: caption and text; the console shows a prompt and waits
    // for a key.
    using MessageBoxFunction = std::function<void(const std::string& caption, const std::string& text)>;

    CRavelin_ServerDlg();
    ~CRavelin_ServerDlg();
    CRavelin_ServerDlg(const CRavelin_ServerDlg&) = delete;
    CRavelin_ServerDlg& operator=(const CRavelin_ServerDlg&) = delete;

    // Fields from the command line (XTT path, UUT id, DUT index, COM port,
    // multiplex file, time-out, size mode and initial position).
    void ApplyCommandLine(const CCustomCommandLineInfo& info);
    void SetMessageBox(MessageBoxFunction f) { messageBox_ = std::move(f); }

    void OnInitDialog();
    void OnInitialize();
    void OnLoad();
    void OnRun();
    void OnAbort();
    void OnView();
    void OnMultiDut();
    void OnStreamSelect(const std::string& choice);
    // Chosen path of the browse prompt (empty: cancelled).
    void OnBrowse(const std::string& chosenPath);
    void OnHotKey(int32_t modifiers, int32_t virtualKey);
    void OnExit() { closeRequested = true; }
    // The About box (the console's F1).
    void OnAbout();

    // The operator error box of an exception report, from any thread: shown
    // by ProcessMessages on the console's thread (at once when called there);
    // the caller waits until the operator closes it or the dialog goes away.
    void ShowOperatorError(const std::string& text);

    // Thread-safe; applied by ProcessMessages on the console's thread.
    void PostMessage(DialogMessage message);
    // Applies every posted message; the number applied.
    size_t ProcessMessages();
    void OnRunMessage(const DialogMessage& message);

    // Waits for the run thread, if any.
    void JoinRunThread();
    bool RunThreadActive() const { return runThreadActive_; }

    bool IsEnabled(int32_t control) const;
    bool IsVisible(int32_t control) const;
    void Enable(int32_t control, bool enabled) { enabled_[control] = enabled; }

    // Fields.
    std::string xttPath, uutId, dutIndex, comPort, multiDutConfigFile, timeout;
    bool demo = false;
    bool multiDut = false;
    std::vector<std::string> testNames;
    bool initialised = false;
    bool loaded = false;
    bool compactNow = false;
    bool compactAtStart = false;
    int32_t initialPosition = 0;
    int64_t runStartMs = 0;

    // What the controls show.
    std::string title = "RF Calibration";
    std::string versionText;
    std::string status;
    std::vector<std::string> listLines;
    std::string debugView, logView, errorView;
    std::string resultAddress;
    std::vector<std::string> streamChoices;
    std::string selectedStream;  // empty: none selected
    int32_t progressMin = 0, progressMax = 100, progressPos = 0;
    bool closeRequested = false;

    // The address the demonstration run shows behind "Last Result".
    static constexpr const char* kDemoResultAddress = "http://localhost/rfcal/demo-result.html";

private:
    void ShowMessageBox(const std::string& text);
    void StartThread(std::function<void()> body);

    std::map<int32_t, bool> enabled_;
    std::map<int32_t, bool> visible_;
    MessageBoxFunction messageBox_;
    std::mutex queueMutex_;
    std::deque<DialogMessage> queue_;
    struct PendingPrompt {
        std::string text;
        bool done = false;
    };
    std::condition_variable promptDone_;
    std::deque<PendingPrompt*> prompts_;  // guarded by queueMutex_
    bool closing_ = false;                // guarded by queueMutex_
    std::thread::id uiThread_ = std::this_thread::get_id();
    std::thread runThread_;
    std::atomic<bool> runThreadActive_{false};
};

// The demonstration run: posts a running status, a debug line "Running test
// ID %.3d" and the progress for each test, one second apart, then a pass or
// aborted status and the demonstration result address. Runs no test.
void DemoRunThread(CRavelin_ServerDlg& dialog, int32_t testCount);
