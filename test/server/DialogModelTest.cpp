// The operator console's dialog model without a terminal: state machine,
// hot keys, texts, messages from the run and demonstration threads, and the
// stream listener.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "core/VOVIRE_CTest.h"
#include "platform/Clock.h"
#include "server/CRavelin_ServerDlg.h"
#include "ServerTestSupport.h"

namespace {

// A test that asks the operator through the dialog.
CRavelin_ServerDlg* g_askDialog = nullptr;
class AskNode : public VOVIRE_CTest {
public:
    bool Run() override {
        if (g_askDialog) g_askDialog->ShowOperatorError("never shown");
        return true;
    }
};
VOVIRE_CTest* CreateAsk() { return new AskNode(); }
void DeclareAsk(VOVIRE_CTestClassInfo&) {}
VOVIRE_CTestClassInfo g_askClass(&CreateAsk, &DeclareAsk, "DEVud_TestOnlyAsk", "1");

class ServerDialog : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.SetMessageBox([this](const std::string& caption, const std::string& text) {
            boxes.push_back(caption + "|" + text);
        });
        dlg.OnInitDialog();
    }
    void TearDown() override { dlg.JoinRunThread(); }

    std::string WriteTree(const std::string& tests) { return root.Write("t.xtt", "<TestTree>" + tests + "</TestTree>"); }
    void Finish() {
        dlg.JoinRunThread();
        dlg.ProcessMessages();
    }

    server_test::ScratchRoot root;
    platform::ManualClock clock{1000};
    platform::ScopedClock useClock{clock};
    CRavelin_ServerDlg dlg;
    std::vector<std::string> boxes;
};

TEST_F(ServerDialog, StartsIdleWithLoadAndRunDisabled) {
    EXPECT_EQ(dlg.status, "IDLE");
    EXPECT_EQ(dlg.versionText, "1.0.120.0");
    EXPECT_FALSE(dlg.IsEnabled(IDC_LOAD));
    EXPECT_FALSE(dlg.IsEnabled(IDC_RUN));
    EXPECT_TRUE(dlg.IsEnabled(IDC_INITIALIZE));
    EXPECT_FALSE(dlg.IsEnabled(IDC_COM));  // multi-DUT not ticked
    EXPECT_EQ(dlg.streamChoices, (std::vector<std::string>{"Debug Message", "Log Message", "Error Message"}));
    EXPECT_TRUE(dlg.selectedStream.empty());
    EXPECT_TRUE(dlg.IsVisible(IDC_DEBUG_VIEW));
    EXPECT_FALSE(dlg.IsVisible(IDC_LOG_VIEW));
    EXPECT_EQ(front_end::FinalizeTestId(), front_end::kNoFinalizeTestId);
}

TEST_F(ServerDialog, HotKeysFollowTheState) {
    dlg.xttPath = WriteTree("<Test name='A' class='DEVud_TestOnlyVerdict'/>");
    dlg.OnHotKey(0, VK_F4);  // Run before Initialize: nothing
    dlg.OnHotKey(0, VK_F3);  // Load before Initialize: nothing
    EXPECT_FALSE(dlg.loaded);
    EXPECT_FALSE(dlg.RunThreadActive());
    dlg.OnHotKey(0, VK_I);   // I without Control: nothing
    EXPECT_FALSE(dlg.initialised);
    dlg.OnHotKey(MOD_CONTROL, VK_I);
    EXPECT_TRUE(dlg.initialised);
    EXPECT_FALSE(dlg.IsEnabled(IDC_INITIALIZE));
    EXPECT_TRUE(dlg.IsEnabled(IDC_LOAD));
    dlg.OnHotKey(0, VK_F3);
    EXPECT_TRUE(dlg.loaded);
    EXPECT_EQ(dlg.listLines, std::vector<std::string>{"(0) A"});
    dlg.OnHotKey(0, VK_F9);
    EXPECT_TRUE(dlg.compactNow);
    dlg.OnHotKey(0, VK_F9);
    EXPECT_FALSE(dlg.compactNow);
    dlg.OnHotKey(0, VK_F4);
    Finish();
    EXPECT_EQ(dlg.status, "PASS (0 seconds)");
    dlg.OnHotKey(0, VK_F8);
    EXPECT_TRUE(dlg.closeRequested);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(ServerDialog, LoadErrorsAreShownAndLoadStaysPossible) {
    dlg.OnInitialize();
    dlg.xttPath = (root.Path() / "missing.xtt").string();
    dlg.OnLoad();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "RF Calibration|Cannot find XTT file !");
    dlg.xttPath = root.Write("bad.xtt", "<TestTree><Test/></TestTree>");
    dlg.OnLoad();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].rfind("RF Calibration|Error loading XTT! not a test tree", 0), 0u) << boxes[1];
    EXPECT_FALSE(dlg.loaded);
    EXPECT_TRUE(dlg.IsEnabled(IDC_LOAD));
    EXPECT_FALSE(dlg.IsEnabled(IDC_RUN));
    // Run without tests: refused.
    dlg.OnRun();
    EXPECT_EQ(boxes.back(), "RF Calibration|Invalid argument.");
    EXPECT_FALSE(dlg.RunThreadActive());
}

TEST_F(ServerDialog, LoadFreezesTheFieldsAndNamesTheStationInTheTitle) {
    dlg.multiDut = true;
    dlg.OnMultiDut();
    EXPECT_TRUE(dlg.IsEnabled(IDC_COM));
    dlg.comPort = "7";
    dlg.dutIndex = "2";
    dlg.xttPath = WriteTree("<Test name='A' class='X'/><Test name='B' class='Y'/>");
    dlg.OnInitialize();
    dlg.OnLoad();
    EXPECT_EQ(dlg.title, "RF Calibration COM:7 DUT:2");
    EXPECT_EQ(dlg.listLines, (std::vector<std::string>{"(0) A", "(1) B"}));
    for (int32_t c : {IDC_LOAD, IDC_XTT, IDC_BROWSE, IDC_COM, IDC_DUT, IDC_MUX_CONFIG, IDC_TIMEOUT})
        EXPECT_FALSE(dlg.IsEnabled(c)) << c;
    EXPECT_TRUE(dlg.IsEnabled(IDC_RUN));
    dlg.OnMultiDut();
    EXPECT_FALSE(dlg.IsEnabled(IDC_COM));
}

TEST_F(ServerDialog, RunThroughTheRunThreadWithStreamsAndFailure) {
    dlg.xttPath = WriteTree(
        "<Test name='A' class='DEVud_TestOnlyVerdict'/>"
        "<Test name='B' class='DEVud_TestOnlyVerdict'><Parameter name='Pass'><Value>0</Value></Parameter></Test>");
    dlg.uutId = "SN7";
    dlg.debugView = "old";
    dlg.OnInitialize();
    dlg.OnLoad();
    dlg.OnRun();
    EXPECT_EQ(dlg.status, "A");
    EXPECT_FALSE(dlg.IsEnabled(IDC_RUN));
    EXPECT_EQ(dlg.progressMax, 1);
    Finish();
    EXPECT_EQ(dlg.status, "FAILED (0 seconds) at Test ID 1");
    EXPECT_TRUE(dlg.IsEnabled(IDC_RUN));
    EXPECT_EQ(dlg.progressPos, 1);
    EXPECT_EQ(dlg.debugView, "");  // cleared by the run
    EXPECT_STREQ(VOVIRE_CTest::GetSuiteEnvironmentVar("SN"), "SN7");
    // The dialog's listener stays in the event slot after the run.
    EXPECT_EQ(front_end::FrontEndSuiteInterface()->GetEventSlot().Get(), &DialogListener());
}

TEST_F(ServerDialog, StatusTextsFromTheRunMessages) {
    dlg.testNames = {"A", "B", "C", "D"};
    dlg.OnRunMessage({WM_RUN_STATUS, 1, 0, {}});
    EXPECT_EQ(dlg.status, "A");
    clock.Advance(61900);
    dlg.OnRunMessage({WM_RUN_STATUS, 1, 3, {}});
    EXPECT_EQ(dlg.status, "D");
    dlg.OnRunMessage({WM_RUN_STATUS, 3, 3, {}});
    EXPECT_EQ(dlg.status, "FAILED (61 seconds) at Test ID 3");
    dlg.OnRunMessage({WM_RUN_STATUS, 4, 0, {}});
    EXPECT_EQ(dlg.status, "ABORTED 61 seconds");
    dlg.OnRunMessage({WM_RUN_STATUS, 2, 0, {}});
    EXPECT_EQ(dlg.status, "PASS (61 seconds)");
    dlg.OnRunMessage({WM_RUN_STATUS, 0, 0, {}});
    EXPECT_EQ(dlg.status, "IDLE");
    dlg.OnRunMessage({WM_RUN_STATUS, 1, 4, {}});  // no such test
    EXPECT_EQ(dlg.status, "IDLE");
    EXPECT_EQ(boxes.back(), "RF Calibration|Invalid argument.");
    dlg.OnRunMessage({WM_RUN_STATUS, 9, 0, {}});
    EXPECT_EQ(dlg.status, "IDLE");
}

TEST_F(ServerDialog, ListenerTurnsStreamsIntoViewTexts) {
    for (auto [kind, text] : std::vector<std::pair<int32_t, std::string>>{
             {1, "dbg"}, {2, "log"}, {3, "err"}, {4, "tpl"}, {5, "C:\\r.html"}, {9, "other"}}) {
        DialogListener().OnSuiteMessage(kind, text);
    }
    dlg.ProcessMessages();
    EXPECT_EQ(dlg.debugView, "dbg\r\n");
    EXPECT_EQ(dlg.logView, "log\r\n");
    EXPECT_EQ(dlg.errorView, "err\r\n");
    EXPECT_EQ(dlg.resultAddress, "C:\\r.html");
    for (int32_t m : {WM_CLEAR_DEBUG, WM_CLEAR_LOG, WM_CLEAR_ERROR}) dlg.PostMessage({m, 0, 0, {}});
    dlg.ProcessMessages();
    EXPECT_EQ(dlg.debugView + dlg.logView + dlg.errorView, "");
}

TEST_F(ServerDialog, StreamSelectorShowsOneView) {
    dlg.OnStreamSelect("Log Message");
    EXPECT_FALSE(dlg.IsVisible(IDC_DEBUG_VIEW));
    EXPECT_TRUE(dlg.IsVisible(IDC_LOG_VIEW));
    dlg.OnStreamSelect("Error Message");
    EXPECT_TRUE(dlg.IsVisible(IDC_ERROR_VIEW));
    EXPECT_FALSE(dlg.IsVisible(IDC_LOG_VIEW));
    dlg.OnStreamSelect("Test List");
    EXPECT_FALSE(dlg.IsVisible(IDC_DEBUG_VIEW) || dlg.IsVisible(IDC_LOG_VIEW) || dlg.IsVisible(IDC_ERROR_VIEW));
}

TEST_F(ServerDialog, DemonstrationRunWritesOneLinePerTestAndPasses) {
    dlg.xttPath = WriteTree("<Test name='A' class='X'/><Test name='B' class='X'/><Test name='C' class='X'/>");
    dlg.demo = true;
    dlg.OnInitialize();
    dlg.OnLoad();
    dlg.OnRun();
    Finish();
    EXPECT_EQ(dlg.debugView, "Running test ID 000\r\nRunning test ID 001\r\nRunning test ID 002\r\n");
    EXPECT_EQ(clock.TotalSlept(), 3000);
    // (The seconds count from when the dialog handles the first running
    // status; here every message is handled after the run.)
    EXPECT_EQ(dlg.status.rfind("PASS (", 0), 0u) << dlg.status;
    EXPECT_EQ(dlg.resultAddress, CRavelin_ServerDlg::kDemoResultAddress);
    EXPECT_EQ(dlg.progressPos, 2);
}

TEST_F(ServerDialog, OneTestMakesTheProgressRangeZeroToZero) {
    dlg.xttPath = WriteTree("<Test name='A' class='X'/>");
    dlg.demo = true;
    dlg.OnInitialize();
    dlg.OnLoad();
    dlg.OnRun();
    EXPECT_EQ(dlg.progressMin, 0);
    EXPECT_EQ(dlg.progressMax, 0);
    Finish();
}

TEST_F(ServerDialog, OperatorErrorsFromTheRunThreadBecomeBoxesOnTheConsoleThread) {
    std::atomic<bool> returned{false};
    std::thread run([&] {
        dlg.ShowOperatorError("GENERAL_EXCEPTION:  boom");
        returned = true;
    });
    while (!returned) dlg.ProcessMessages();
    run.join();
    EXPECT_EQ(boxes, std::vector<std::string>{"RF Calibration|GENERAL_EXCEPTION:  boom"});
    dlg.ShowOperatorError("same thread");  // shown at once
    EXPECT_EQ(boxes.back(), "RF Calibration|same thread");
}

TEST_F(ServerDialog, AWaitingOperatorErrorEndsWhenTheDialogGoes) {
    auto other = std::make_unique<CRavelin_ServerDlg>();
    other->OnInitDialog();
    other->xttPath = WriteTree("<Test name='Ask' class='DEVud_TestOnlyAsk'/>");
    other->OnInitialize();
    other->OnLoad();
    g_askDialog = other.get();
    other->OnRun();
    other.reset();  // the run thread's box is never shown: the run must end
    g_askDialog = nullptr;
    DialogListener().SetDialog(&dlg);
}

TEST_F(ServerDialog, AboutBox) {
    dlg.OnAbout();
    EXPECT_EQ(boxes, std::vector<std::string>{"About Ravelin_Server|Ravelin_NR5G_Server [2-4G, NR5G], Version 1.0"});
}

TEST_F(ServerDialog, CommandLineFields) {
    CCustomCommandLineInfo info;
    info.Parse({"xtt", "/t.xtt", "uutid", "U1", "com", "9", "dut_index", "3", "size", "c", "init_pos", "bottomright"});
    dlg.ApplyCommandLine(info);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.xttPath, "/t.xtt");
    EXPECT_EQ(dlg.uutId, "U1");
    EXPECT_EQ(dlg.comPort, "9");
    EXPECT_EQ(dlg.dutIndex, "3");
    EXPECT_EQ(dlg.timeout, "3000");
    EXPECT_TRUE(dlg.compactNow);
    EXPECT_EQ(dlg.initialPosition, 3);
}

}  // namespace
