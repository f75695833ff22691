// The executable's unattended run and registration, as separate processes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Process.h"
#include "server/RFCalibrationClient.h"
#include "ServerTestSupport.h"

namespace {

platform::ProcessResult RunServer(const server_test::ScratchRoot& root, const std::vector<std::string>& argv) {
    platform::ProcessOptions options;
    options.captureOutput = true;
    options.extraEnvironment = {root.Env()};
    return platform::RunProcess(argv, 60000, options);
}

// The run's console lines only: error-stream messages go to standard error,
// which the capture interleaves with them.
std::string ConsoleLines(const std::string& output) {
    std::istringstream in(output);
    std::string line, kept;
    while (std::getline(in, line)) {
        for (const char* prefix : {"XTT: ", "[Test ID:", "Running test id ", "PASS", "FAIL at Test ID:", "ABORT"}) {
            if (line.rfind(prefix, 0) == 0) {
                kept += line + "\n";
                break;
            }
        }
    }
    return kept;
}

std::string Tree(const std::vector<std::pair<std::string, std::string>>& tests) {
    std::string text = "<TestTree>";
    for (const auto& [name, cls] : tests) text += "<Test name='" + name + "' class='" + cls + "'/>";
    return text + "</TestTree>";
}

TEST(ServerAutorun, PassingTreeExitsZeroWithTheUutIdAndTreeNameInTheRun) {
    server_test::ScratchRoot root;
    const std::string tree = root.Write("trees/pass.xtt", Tree({{"Print", "DEVud_TestOnlyPrint"}}));
    const auto r = RunServer(root, {server_test::FixtureServerExe(), "autorun", "-xtt", tree, "uutid", "SN-0042"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string expected = "XTT: " + tree + "\n[Test ID:0] Print\nRunning test id 0\n";
    EXPECT_EQ(r.output.substr(0, expected.size()), expected) << r.output;
    EXPECT_NE(r.output.find("SN=SN-0042 TreeFileName=" + tree + "\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\nPASS\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Press <ENTER>"), std::string::npos) << r.output;  // stdin is no terminal
}

TEST(ServerAutorun, FailureRunsTheFinalizeTestAndExitsOne) {
    server_test::ScratchRoot root;
    const std::string tree = root.Write(
        "fail.xtt", Tree({{"A", "DEVud_TestOnlyStartLog"},
                          {"B", "DEVud_TestOnlyThrow"},
                          {"C", "DEVud_TestOnlyStartLog"},
                          {"DEVud_KIVRA_FinalizeDataLogging", "DEVud_TestOnlyFinalizeLog"}}));
    const auto r = RunServer(root, {server_test::FixtureServerExe(), "autorun", "xtt", tree});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(ConsoleLines(r.output).find("Running test id 0\nRunning test id 1\nRunning test id 3\nFAIL at Test ID:1\n"),
              std::string::npos)
        << r.output;
    // Nobody listens to the error stream in this mode: its messages reach the operator.
    EXPECT_NE(r.output.find("ended by an exception: test-only failure"), std::string::npos) << r.output;
}

TEST(ServerAutorun, ATreeThatCannotBeLoadedExitsTwoWithoutPass) {
    server_test::ScratchRoot root;
    const std::string broken = root.Write("broken.xtt", "<TestTree><Test name='a'></TestTree>");
    for (const std::string& tree : {(root.Path() / "missing.xtt").string(), broken}) {
        const auto r = RunServer(root, {server_test::FixtureServerExe(), "autorun", "xtt", tree});
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("ERROR: cannot load XTT file " + tree), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("PASS"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Running test id"), std::string::npos) << r.output;
    }
}

TEST(ServerAutorun, ExampleTreePassesOnAFreshRootAndLeavesItsLogs) {
    server_test::ScratchRoot root;
    const std::string example = server_test::SourceDir() + "/examples/example.xtt";
    const auto r = RunServer(root, {server_test::ServerExe(), "autorun", "xtt", example});
    EXPECT_NE(r.output.find("XTT: " + example + "\n[Test ID:0] "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Running test id 3\nPASS\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::filesystem::path logs = root.Path() / "drive_c" / "Zentrova" / "KIVRA" / "Logs" / "example";
    const auto count = [](const std::filesystem::path& folder, const std::string& extension) {
        size_t n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            n += e.path().extension() == extension ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count(logs / "XML", ".xml"), 1u);
    EXPECT_EQ(count(logs / "HTML", ".HTML"), 1u);
    EXPECT_TRUE(std::filesystem::exists(root.Path() / "drive_c" / "Zentrova" / "KIVRA" / "Temp" / "LogFileList.txt"));
}

// A test edits the process-wide calibration manager; the orderly end of the
// unattended run and of the automation server (the client's release) saves
// the edit to the calibration database.
TEST(ServerShutdown, EveryModeSavesTheCalibrationManagersPendingEdits) {
    const char* modes[] = {"autorun", "embedding"};
    for (const std::string mode : modes) {
        server_test::ScratchRoot root;
        const std::string database = root.Write("drive_c/Zentrova/KIVRA/Databases/CalDB_NET.xml",
                                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CalibrationData/>");
        if (mode == "autorun") {
            const std::string tree = root.Write("edit.xtt", Tree({{"Edit", "DEVud_TestOnlyCalibrationEdit"}}));
            const auto r = RunServer(root, {server_test::FixtureServerExe(), "autorun", "xtt", tree});
            EXPECT_EQ(r.exitCode, 0) << r.output;
        } else {
            RFCalibrationClient client;
            ASSERT_TRUE(client.Start(server_test::FixtureServerExe(), {"--embedding"}, {root.Env()}));
            client.AddTest("Edit", "DEVud_TestOnlyCalibrationEdit");
            EXPECT_EQ(client.ExecuteTestId(0), 1);
            EXPECT_EQ(client.Close(), 0);
        }
        std::ifstream in(database);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("<CalConfig name=\"SAVED_AT_SHUTDOWN\""), std::string::npos)
            << mode << ": " << text.str();
    }
}

nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

TEST(ServerRegistration, RegisterAndUnregisterRoundTrip) {
    server_test::ScratchRoot root;
    const std::filesystem::path file = root.Path() / "registration" / "RFCalibration.json";
    for (const char* reg : {"--RegServer", "/regserverperuser", "-Register"}) {
        const auto r = RunServer(root, {server_test::ServerExe(), reg});
        EXPECT_EQ(r.exitCode, 0) << reg << r.output;
        EXPECT_EQ(r.output, "") << reg;  // no UI, nothing printed
        ASSERT_TRUE(std::filesystem::exists(file)) << reg;
        const nlohmann::json j = ReadJson(file);
        EXPECT_EQ(j["ProgID"], "RFCalibration.1");
        EXPECT_EQ(j["VersionIndependentProgID"], "RFCalibration");
        EXPECT_EQ(j["Version"], "1.0");
        EXPECT_FALSE(j["AppID"].get<std::string>().empty());
        EXPECT_EQ(j["ServerExecutable"], std::filesystem::canonical(server_test::ServerExe()).string());

        const auto u = RunServer(root, {server_test::ServerExe(), "-UnregServer"});
        EXPECT_EQ(u.exitCode, 0) << u.output;
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // Unregistering twice is no error.
    EXPECT_EQ(RunServer(root, {server_test::ServerExe(), "/Unregister"}).exitCode, 0);
}

TEST(ServerRegistration, AnUnwritableRootIsReported) {
    server_test::ScratchRoot root;
    root.Write("registration", "a file where the folder should be");
    const auto r = RunServer(root, {server_test::ServerExe(), "/RegServer"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("registration failed"), std::string::npos) << r.output;
}

TEST(ServerConsole, WithoutATerminalTheConsoleRefusesToStart) {
    server_test::ScratchRoot root;
    const auto r = RunServer(root, {server_test::ServerExe()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("needs a terminal"), std::string::npos) << r.output;
}

}  // namespace
