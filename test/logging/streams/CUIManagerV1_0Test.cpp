#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "platform/PathMap.h"
#include "StreamTestSupport.h"

namespace {

namespace fs = std::filesystem;

const char kBanner[] = "================================================================";
enum { kDebug = 1, kLog = 2, kError = 3, kTpl = 4, kHtml = 5 };

class UIManagerTest : public ::testing::Test {
protected:
    // Output on, with optional switches.
    std::unique_ptr<CUIManagerV1_0> MakeEnabled() {
        repo.SetBool("enableServerDebugLogsOutput", true, 3);
        return std::make_unique<CUIManagerV1_0>(repo);
    }
    fs::path TempFolder(const std::string& sub = "") {
        fs::path p = root.Path() / "drive_c" / "ZENTROVA" / "KIVRA" / "Temp";
        return sub.empty() ? p : p / sub;
    }

    TempInstallRoot root;
    TestRepository repo;
    HookRecorder hooks;
};

SYSTEMTIME Time(int minute, int second, int ms) {
    SYSTEMTIME t;
    t.wMinute = static_cast<uint16_t>(minute);
    t.wSecond = static_cast<uint16_t>(second);
    t.wMilliseconds = static_cast<uint16_t>(ms);
    return t;
}

TEST_F(UIManagerTest, OutputOffKeepsFilesAndStreamsOffButErrorsReachTheClient) {
    repo.SetBool("disableLogOut", false, 3);  // does not switch anything on
    CUIManagerV1_0 ui(repo);
    ui.WriteLog("log", true);
    ui.WriteDebug("debug", true);
    ui.BeginNode("node", Time(1, 2, 3));
    ui.WriteStartBanner("T1");
    ui.WriteError("failure", true);
    ui.WriteCompleteBanner("T1");
    ui.FlushMessageFiles();
    ui.ResetMessageFiles();
    EXPECT_EQ(hooks.Count(kLog), 0u);
    EXPECT_EQ(hooks.Count(kDebug), 0u);
    EXPECT_EQ(hooks.Count(kTpl), 0u);
    EXPECT_EQ(hooks.Text(kError), std::string(kBanner) + "\nT1 start\n" + kBanner + "\nfailure\n\nT1 complete\n" +
                                      kBanner + "\n\n\n");
    EXPECT_FALSE(fs::exists(root.Path() / "drive_c"));
    std::string name = "unchanged";
    ui.GetLogFileName(name);
    EXPECT_EQ(name, "");
    EXPECT_FALSE(repo.HasKey("DatabasesPath"));
}

TEST_F(UIManagerTest, MessageFilesHeaderAndFlush) {
    auto ui = MakeEnabled();
    const struct { const char* file; } files[] = {{"Suite_Log_Window_Messages.txt"},
                                                   {"Suite_Debug_Window_Messages.txt"},
                                                   {"Suite_Error_Window_Messages.txt"},
                                                   {"Suite_tpl_Window_Messages.txt"}};
    const std::regex header("Starting Log at :[0-3][0-9](Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)"
                            "[0-9]{4}_[0-2][0-9]h[0-5][0-9]m[0-6][0-9]s\n");
    std::string headers[4];
    for (int i = 0; i < 4; ++i) {
        headers[i] = ReadFile(TempFolder(files[i].file));
        EXPECT_TRUE(std::regex_match(headers[i], header)) << files[i].file << ": " << headers[i];
    }
    std::string path;
    ui->GetLogFileName(path);
    EXPECT_EQ(path, "C:\\Zentrova\\KIVRA\\Temp\\Suite_Log_Window_Messages.txt");
    ui->GetDebugFileName(path);
    EXPECT_EQ(path, "C:\\Zentrova\\KIVRA\\Temp\\Suite_Debug_Window_Messages.txt");
    ui->GetErrorFileName(path);
    EXPECT_EQ(path, "C:\\Zentrova\\KIVRA\\Temp\\Suite_Error_Window_Messages.txt");
    ui->GetMessageFileExtension(path);
    EXPECT_EQ(path, ".txt");
    EXPECT_EQ(repo.GetString("ExecutablePath"), "");
    EXPECT_EQ(repo.GetString("DatabasesPath"), "C:\\Zentrova\\KIVRA\\Databases");

    ui->WriteLog("a", false);
    ui->WriteLog("b", true);
    ui->WriteDebug("d", true);
    ui->WriteError("e", true);
    ui->WriteTpl(Time(0, 1, 2), "t", "KIND");
    ui->FlushMessageFiles();
    EXPECT_EQ(ReadFile(TempFolder(files[0].file)), headers[0] + "ab\n\n");
    EXPECT_EQ(ReadFile(TempFolder(files[1].file)), headers[1] + "d\n\n");
    EXPECT_EQ(ReadFile(TempFolder(files[2].file)), headers[2] + "e\n\n");
    EXPECT_EQ(ReadFile(TempFolder(files[3].file)), headers[3] + "t\n\n");
    // Buffers were emptied: a second flush adds one line end each.
    ui->FlushMessageFiles();
    EXPECT_EQ(ReadFile(TempFolder(files[0].file)), headers[0] + "ab\n\n\n");

    // Reset empties log, debug and error files but leaves the TPL file.
    ui->WriteLog("discarded", true);
    ui->ResetMessageFiles();
    ui->FlushMessageFiles();
    EXPECT_EQ(ReadFile(TempFolder(files[0].file)), "\n");
    EXPECT_EQ(ReadFile(TempFolder(files[3].file)), headers[3] + "t\n\n\n\n");

    // The client saw every message at once.
    EXPECT_EQ(hooks.Text(kLog), "ab\ndiscarded\n");
    EXPECT_EQ(hooks.Text(kTpl), "0:1:2,KIND,t\n");
}

TEST_F(UIManagerTest, SwitchesTurnSingleStreamsOff) {
    repo.SetBool("disableDebugOut", true, 3);
    repo.SetBool("disableTPLOut", true, 3);
    auto ui = MakeEnabled();
    ui->WriteAll("x", true);
    ui->BeginNode("n", Time(0, 0, 0));
    EXPECT_EQ(hooks.Text(kLog), "x\n");
    EXPECT_EQ(hooks.Text(kError), "x\n");
    EXPECT_EQ(hooks.Count(kDebug), 0u);
    EXPECT_EQ(hooks.Count(kTpl), 0u);
    // WriteAll order: log, error, debug.
    auto all = hooks.All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, kLog);
    EXPECT_EQ(all[1].kind, kError);
}

TEST_F(UIManagerTest, DisabledErrorFileStillReachesTheClient) {
    repo.SetBool("disableErrorOut", true, 3);
    auto ui = MakeEnabled();
    const std::string header = ReadFile(TempFolder("Suite_Error_Window_Messages.txt"));
    ui->WriteError("oops", true);
    ui->FlushMessageFiles();
    EXPECT_EQ(hooks.Text(kError), "oops\n");
    EXPECT_EQ(ReadFile(TempFolder("Suite_Error_Window_Messages.txt")), header + "\n");
}

TEST_F(UIManagerTest, BannersWrapErrorsOnlyWhenThereAreErrors) {
    auto ui = MakeEnabled();
    const std::string start = std::string(kBanner) + "\nT1 start\n" + kBanner + "\n";
    const std::string complete = std::string("\nT1 complete\n") + kBanner + "\n\n\n";

    ui->WriteStartBanner("T1");
    ui->WriteCompleteBanner("T1");
    EXPECT_EQ(hooks.Count(kError), 0u);
    EXPECT_EQ(hooks.Text(kLog), start + complete);
    EXPECT_EQ(hooks.Text(kDebug), start + complete);

    hooks.Clear();
    ui->WriteStartBanner("T1");
    ui->WriteError("E", true);
    ui->WriteError("F", true);
    ui->WriteCompleteBanner("T1");
    EXPECT_EQ(hooks.Text(kError), start + "E\nF\n" + complete);

    // After completion the banner is closed: a later error has no banner.
    hooks.Clear();
    ui->WriteError("G", false);
    EXPECT_EQ(hooks.Text(kError), "G");

    // A second start banner without completion replaces the name.
    hooks.Clear();
    ui->WriteStartBanner("A");
    ui->WriteStartBanner2("B");
    ui->WriteError("H", true);
    EXPECT_EQ(hooks.Text(kError), std::string(kBanner) + "\nB start\n" + kBanner + "\nH\n");
    // The explicit banner entries do not touch the banner state.
    hooks.Clear();
    ui->WriteErrorStartBanner("X");
    ui->WriteDebugCompleteBanner("X");
    ui->WriteCompleteBanner2("B");
    EXPECT_EQ(hooks.Text(kError), std::string(kBanner) + "\nX start\n" + kBanner + "\n" + "\nB complete\n" +
                                      kBanner + "\n\n\n");
}

TEST_F(UIManagerTest, TplLinesAndNodeMarkers) {
    auto ui = MakeEnabled();
    ui->BeginNode("Tx Cal\nsecond line", Time(3, 7, 45));
    ui->EndNode(Time(59, 0, 999));
    EXPECT_EQ(hooks.Text(kTpl), "3:7:45,NODE_BEGIN,Tx Cal\n59:0:999,NODE_END,Tx Cal\n");
    ui->FlushMessageFiles();
    const std::string tpl = ReadFile(TempFolder("Suite_tpl_Window_Messages.txt"));
    EXPECT_NE(tpl.find("Tx Cal\nsecond line\nTx Cal\nsecond line\n\n"), std::string::npos) << tpl;

    const fs::path copy = root.Path() / "drive_c" / "Logs" / "tpl_copy.txt";
    fs::create_directories(copy.parent_path());
    EXPECT_TRUE(ui->CopyLogFile("C:\\Logs\\tpl_copy.txt"));
    EXPECT_EQ(ReadFile(copy), tpl);
    EXPECT_FALSE(ui->CopyLogFile("C:\\NoSuchFolder\\x\\tpl_copy.txt"));
}

TEST_F(UIManagerTest, MultiDutIndexSelectsTheSubfolder) {
    repo.SetInt("Multi_DUT_Index", 2, 3);
    auto ui = MakeEnabled();
    std::string path;
    ui->GetErrorFileName(path);
    EXPECT_EQ(path, "C:\\Zentrova\\KIVRA\\Temp\\DUT_2\\Suite_Error_Window_Messages.txt");
    EXPECT_TRUE(fs::exists(TempFolder("DUT_2/Suite_Log_Window_Messages.txt")));
    EXPECT_TRUE(fs::exists(TempFolder("DUT_2/Suite_tpl_Window_Messages.txt")));
    EXPECT_FALSE(fs::exists(TempFolder("Suite_Log_Window_Messages.txt")));
}

TEST_F(UIManagerTest, UnreadableDutIndexIsReportedAndTheManagerStillWorks) {
    repo.SetString("Multi_DUT_Index", "two", 3);  // not an integer value
    auto ui = MakeEnabled();
    EXPECT_EQ(hooks.Text(kError), "Cannot Log to Files\n");
    ui->WriteLog("still here", true);
    EXPECT_EQ(hooks.Text(kLog), "still here\n");
    EXPECT_EQ(repo.GetString("DatabasesPath"), "C:\\Zentrova\\KIVRA\\Databases");
}

TEST_F(UIManagerTest, FlushReportsAFileThatDoesNotOpenAndKeepsItsBuffer) {
    auto ui = MakeEnabled();
    const fs::path log = TempFolder("Suite_Log_Window_Messages.txt");
    fs::remove(log);
    fs::create_directory(log);  // cannot be opened as a file
    ui->WriteLog("kept", true);
    ui->FlushMessageFiles();
    EXPECT_EQ(hooks.Text(kError),
              "Error Opening Log Text File: C:\\Zentrova\\KIVRA\\Temp\\Suite_Log_Window_Messages.txt\n");
    fs::remove(log);
    ui->FlushMessageFiles();
    EXPECT_EQ(ReadFile(log), "kept\n\n");
}

TEST_F(UIManagerTest, HtmlNoticeSendsThePathOfAReadableFile) {
    CUIManagerV1_0 ui(repo);  // no switch applies to the HTML notice
    const fs::path report = root.Path() / "drive_c" / "Reports" / "r.html";
    fs::create_directories(report.parent_path());
    std::ofstream(report) << "<html/>";
    ui.SendHtmlFile("C:\\Reports\\r.html");
    ui.SendHtmlFile("C:\\Reports\\missing.html");
    EXPECT_EQ(hooks.Text(kHtml), "C:\\Reports\\r.html");
    EXPECT_EQ(hooks.Text(kError), "The HTML file: [C:\\Reports\\missing.html] is invalid.\n");
}

TEST_F(UIManagerTest, NeverStopped) {
    CUIManagerV1_0 ui(repo);
    EXPECT_FALSE(ui.IsStopRequested());
    EXPECT_NO_THROW(ui.ThrowIfStopped());
}

TEST_F(UIManagerTest, ConcurrentWritersKeepEveryMessageWhole) {
    auto ui = MakeEnabled();
    constexpr int kThreads = 8;
    constexpr int kMessages = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kMessages; ++i) {
                const std::string text = "thread " + std::to_string(t) + " message " + std::to_string(i);
                ui->WriteLog(text, true);
                ui->WriteStartBanner(text);
                ui->WriteError(text, true);
                ui->WriteCompleteBanner(text);
                if (i % 50 == 0) ui->FlushMessageFiles();
            }
        });
    }
    for (auto& th : threads) th.join();
    ui->FlushMessageFiles();
    const std::string log = ReadFile(TempFolder("Suite_Log_Window_Messages.txt"));
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kMessages; i += 37) {
            const std::string line = "\nthread " + std::to_string(t) + " message " + std::to_string(i) + "\n";
            EXPECT_NE(log.find(line), std::string::npos) << line;
        }
    }
    // Each log write is one client message: the plain line, the start banner
    // and the complete banner per iteration.
    EXPECT_EQ(hooks.Count(kLog), size_t(kThreads * kMessages * 3));
}

TEST_F(UIManagerTest, AClientMayWriteFromInsideItsCallback) {
    auto ui = MakeEnabled();
    static CUIManagerV1_0* current = nullptr;
    current = ui.get();
    hooks.onMessage = [](HookRecorder&, int kind, const std::string& text) {
        if (kind == kError) current->WriteDebug("echo " + text, false);
    };
    ui->WriteError("x", false);
    hooks.onMessage = nullptr;
    EXPECT_EQ(hooks.Text(kDebug), "echo x");
}

TEST_F(UIManagerTest, AClientFunctionThatThrowsReachesTheWriterAndLeavesTheManagerUsable) {
    auto ui = MakeEnabled();
    hooks.onMessage = [](HookRecorder&, int kind, const std::string&) {
        if (kind == kLog) throw CApplicationException("GENERAL_EXCEPTION", "client gone");
    };
    EXPECT_THROW(ui->WriteLog("x", true), CApplicationException);
    hooks.onMessage = nullptr;
    ui->WriteLog("y", true);
    ui->FlushMessageFiles();
    const std::string log = ReadFile(TempFolder("Suite_Log_Window_Messages.txt"));
    EXPECT_NE(log.find("x\ny\n\n"), std::string::npos) << log;
}

}  // namespace
