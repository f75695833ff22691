// The automation server process over real pipes: the protocol's error
// cases, the method edge cases, events before each response, test logs,
// stray output kept off the protocol stream, and the client's release.
#include <gtest/gtest.h>

#include "server/RFCalibrationClient.h"
#include "ServerTestSupport.h"

using nlohmann::json;

namespace {

class ServerWire : public ::testing::Test {
protected:
    void Start(const char* exe = server_test::FixtureServerExe()) {
        ASSERT_TRUE(client.Start(exe, {"--embedding"}, {root.Env()})) << client.LastError();
    }
    int ErrorCode(const std::string& line) {
        const auto response = client.SendLine(line);
        if (!response || !response->is_object() || !response->contains("error")) return 0;
        return (*response)["error"]["code"].get<int>();
    }

    server_test::ScratchRoot root;
    RFCalibrationClient client;
};

TEST_F(ServerWire, ProtocolErrorsGetTheStandardCodes) {
    Start(server_test::ServerExe());
    const std::pair<std::string, int> cases[] = {
        {"{", -32700},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"AddTest\",\"params\":{\"testName\":\"\xff\"}}", -32700},
        {"42", -32600},
        {"[]", -32600},
        {"{\"id\":1,\"method\":\"ClearTestDB\"}", -32600},
        {"{\"jsonrpc\":\"1.0\",\"id\":1,\"method\":\"ClearTestDB\"}", -32600},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":5}", -32600},
        {"{\"jsonrpc\":\"2.0\",\"id\":{},\"method\":\"ClearTestDB\"}", -32600},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ClearTestDB\",\"params\":3}", -32600},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"clearTestDB\"}", -32601},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"AddTest\",\"params\":{\"testName\":5}}", -32602},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"AddTest\",\"params\":{\"TestName\":\"a\"}}", -32602},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"AddTest\",\"params\":[\"a\",\"b\",\"c\"]}", -32602},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ExecuteTestId\",\"params\":{}}", -32602},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ExecuteTestId\",\"params\":[1.5]}", -32602},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ExecuteTestId\",\"params\":[\"1\"]}", -32602},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ExecuteTestId\",\"params\":[2147483648]}", -32602},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"LoadSingleRfNetLoss\",\"params\":[900,\"1\"]}", -32602},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"LoadSingleRfNetLoss\",\"params\":[900]}", -32602},
        // Nesting deep enough to exhaust the stack when copied is refused.
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"Execute\",\"params\":" + std::string(300000, '[') +
             std::string(300000, ']') + "}",
         -32600},
        {"{\"jsonrpc\":\"2.0\",\"id\":" + std::string(300000, '[') + std::string(300000, ']') +
             ",\"method\":\"ClearTestDB\"}",
         -32600},
        // 512 levels are still read (here: parameters of the wrong type).
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"AddTest\",\"params\":{\"testName\":" + std::string(510, '[') +
             std::string(510, ']') + "}}",
         -32602},
        // Brackets inside strings do not count.
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"AddTest\",\"params\":{\"testName\":\"" + std::string(600, '[') +
             "\\\"\",\"realName\":5}}",
         -32602},
    };
    for (const auto& [line, code] : cases) EXPECT_EQ(ErrorCode(line), code) << line;
    // The server is still serving.
    EXPECT_EQ(client.ExecuteAll(), 1);
    EXPECT_EQ(client.Close(), 0);
}

TEST_F(ServerWire, IdsNotificationsBatchesAndLineEnds) {
    Start(server_test::ServerExe());
    auto r = client.SendLine("{\"jsonrpc\":\"2.0\",\"id\":\"abc\",\"method\":\"AddTest\",\"params\":[\"A\",\"C\"]}\r");
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)["id"], "abc");
    EXPECT_EQ((*r)["result"], json({{"testId", 0}}));
    // A notification runs and gets no response: the next response is the
    // next request's.
    client.Notify("AddTest", {{"testName", "B"}, {"realName", "C"}});
    r = client.SendLine(
        "[{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"GetTestList\",\"params\":[0]},"
        "{\"jsonrpc\":\"2.0\",\"method\":\"ClearTestDB\"},5]");
    ASSERT_TRUE(r && r->is_array());
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[0]["result"]["arrTestList"], json({"A\n", "B\n"}));
    EXPECT_EQ((*r)[1]["error"]["code"], -32600);
    EXPECT_EQ(client.GetTestList(0), std::vector<std::string>{});
    EXPECT_EQ(client.Close(), 0);
}

TEST_F(ServerWire, EdgeCasesOfTheMethods) {
    Start(server_test::ServerExe());
    EXPECT_EQ(client.ExecuteAll(), 1);                                // empty database passes
    EXPECT_EQ(client.Call("GetTestList", {{"verbose", 1}}), json({{"arrTestList", json::array()}}));
    EXPECT_EQ(client.AddTest("A", "DEVud_NoSuchClass"), 0);
    EXPECT_EQ(client.ExecuteTestId(-1), 0);
    EXPECT_EQ(client.ExecuteTestId(1), 0);  // the number of tests
    EXPECT_EQ(client.ExecuteTestId(0), 0);  // unregistered class
    EXPECT_EQ(client.ExecuteTestName("a"), 0);
    EXPECT_EQ(client.Call("RequestTestLogName", {{"mode", 0}, {"testName", "nope"}}), json({{"value", ""}}));
    EXPECT_EQ(client.Call("RequestCompleteTestLog", {{"mode", 5}}), json({{"value", ""}}));

    const json keys = {"a", "b", "c"};
    EXPECT_EQ(client.Call("Execute", {{"testName", "X"}, {"realName", "DEVud_TestOnlyPrint"},
                                      {"arrParamKeys", keys}, {"arrParamValues", json({"1", "2"})}}),
              json({{"passFail", 0}}));
    for (const json& bad : {json(nullptr), json("a"), json({1, 2, 3}), json({{"a", "b"}})})
        EXPECT_EQ(client.Call("Execute", {"X", "DEVud_TestOnlyPrint", keys, bad}), json({{"passFail", 0}}))
            << bad.dump();

    // Every configuration method answers, with and without its texts.
    EXPECT_EQ(client.Call("AddStationConfigItem", {0, "TesterName", "Bench 1"}), json::object());
    EXPECT_EQ(client.Call("AddStationConfigItem", {0, nullptr, "x"}), json::object());
    EXPECT_EQ(client.Call("AddGpibEquipConfigItem", {"T1", "CMW", "Tester", nullptr}), json::object());
    EXPECT_EQ(client.Call("AddVisaEquipConfigItem", {"P1", "N6705", "PowerSupply", "TCPIP0::h::INSTR", ""}),
              json::object());
    EXPECT_EQ(client.Call("AddIpEquipConfigItem", {"S1", "FSW", "SA", "0", "10.0.0.1"}), json::object());
    EXPECT_EQ(client.Call("AddRs232EquipConfigItem", {"W1", "SW", "Switch", "3"}), json::object());
    for (const char* m : {"ClearStationConfig", "ClearEquipConfig", "LoadDatabaseConfiguration", "ClearRfNetLoss"})
        EXPECT_EQ(client.Call(m), json::object()) << m;
    EXPECT_EQ(client.Call("LoadSingleRfNetLoss", {{"freqMhz", 900}, {"lossDb", 1.5}}), json::object());
    EXPECT_EQ(client.Call("LoadMultipleRfNetLoss", {1, 900.5, 1.5}), json::object());
    EXPECT_EQ(client.Call("LoadMultipleConfigRfNetLoss", {"CFG", 1, 900.5, 1.5}), json::object());

    EXPECT_EQ(client.Call("SetEnvironmentVar", {{"key", "K"}, {"value", "V\xc3\xa9"}}), json::object());
    EXPECT_EQ(client.Call("GetEnvironmentVar", {"K"}), json({{"value", "V\xc3\xa9"}}));
    EXPECT_EQ(client.Close(), 0);
}

TEST_F(ServerWire, TextsCrossAsUtf8AndAreWindows1252Inside) {
    Start(server_test::ServerExe());
    client.AddTest("Caf\xc3\xa9 \xe2\x82\xac", "\xe4\xb8\xad");  // "Café €", a character outside the code page
    EXPECT_EQ(client.GetTestList(1), std::vector<std::string>{"Caf\xc3\xa9 \xe2\x82\xac / ?\n"});
    EXPECT_EQ(client.Close(), 0);
}

TEST_F(ServerWire, RunWithEventsBeforeEachResponseAndTestLogs) {
    root.EnableMessageStreams();
    // The finalize test announces this report file (it must exist).
    root.Write("drive_c/Logs/result.html", "<html/>");
    const std::string html = "C:\\Logs\\result.html";
    Start();
    std::vector<std::string> order;
    client.SetEventHandler([&](const RFCalibrationClient::Event& e) { order.push_back(e.name + ":" + e.data); });

    // Stream texts end with their line end.
    const auto has = [&](const std::string& text) {
        return std::find(order.begin(), order.end(), text + "\n") != order.end();
    };
    const auto hasHtml = [&] {  // a path, without line end
        return std::find(order.begin(), order.end(), "ReceiveMessageHTML:" + html) != order.end();
    };
    // The configuration methods' messages arrive before their responses too.
    client.Call("LoadDatabaseConfiguration");
    EXPECT_TRUE(has("ReceiveMessageDebug:Loading local station configuration...")) << testing::PrintToString(order);
    order.clear();
    client.Call("AddStationConfigItem", {1, "ServerTestDouble", "abc"});
    ASSERT_EQ(order.size(), 1u);
    EXPECT_NE(order[0].find("ReceiveMessageError:"), std::string::npos) << order[0];
    EXPECT_NE(order[0].find("Invalid value [abc]"), std::string::npos) << order[0];
    order.clear();

    EXPECT_EQ(client.AddTest("Open", "DEVud_TestOnlyStartLog"), 0);
    const int32_t pass = client.AddTest("TxPass", "DEVud_TestOnlyMeasure");
    client.AddParameter(pass, "Channel", "32");
    client.AddParameter(pass, "Measured", "22.5", "24", "20");
    const int32_t fail = client.AddTest("TxFail", "DEVud_TestOnlyMeasure");
    client.AddParameter(fail, "Measured", "19.75", "24", "20");
    client.AddParameter(fail, "Label", "Low Power");
    const int32_t fin = client.AddTest("Close", "DEVud_TestOnlyFinalizeLog");

    EXPECT_EQ(client.ExecuteTestId(0), 1);
    EXPECT_EQ(client.ExecuteTestName("TxPass"), 1);
    // Everything the run wrote arrived before the response.
    EXPECT_TRUE(has("ReceiveMessageLog:Result log opened")) << testing::PrintToString(order);
    EXPECT_TRUE(has("ReceiveMessageDebug:measuring channel 32")) << testing::PrintToString(order);
    EXPECT_TRUE(has("ReceiveMessageLog:Power Check passed")) << testing::PrintToString(order);
    const std::string passLog = client.Call("RequestSingleTestLog", {{"mode", 0}})["value"];
    EXPECT_NE(passLog.find("Tx Power"), std::string::npos) << passLog;
    EXPECT_NE(passLog.find("22.5"), std::string::npos) << passLog;

    order.clear();
    EXPECT_EQ(client.ExecuteTestId(fail), 0);
    EXPECT_TRUE(has("ReceiveMessageError:Low Power: Tx Power out of limits")) << testing::PrintToString(order);
    EXPECT_TRUE(has("ReceiveMessageLog:Low Power failed"));

    order.clear();
    EXPECT_EQ(client.ExecuteTestId(fin), 1);
    EXPECT_TRUE(hasHtml()) << testing::PrintToString(order);

    EXPECT_EQ(client.RequestTestLogId(0, pass), passLog);
    const std::string failLog = client.Call("RequestTestLogName", {{"mode", 0}, {"testName", "TxFail"}})["value"];
    EXPECT_NE(failLog.find("19.75"), std::string::npos) << failLog;
    const std::string complete = client.Call("RequestCompleteTestLog", {{"mode", 0}})["value"];
    EXPECT_NE(complete.find("Low Power"), std::string::npos) << complete;
    EXPECT_EQ(client.Call("RequestTestLogId", {{"mode", 3}, {"testId", pass}}), json({{"value", ""}}));

    // Execute runs a temporary record (the last value of a name wins): no
    // per-test log, last index -1.
    order.clear();
    client.Call("Execute", {"Temp", "DEVud_TestOnlyMeasure", json({"Label", "Label"}), json({"first", "second"})});
    EXPECT_TRUE(has("ReceiveMessageLog:second failed")) << testing::PrintToString(order);
    EXPECT_EQ(client.Call("RequestSingleTestLog", {{"mode", 0}}), json({{"value", ""}}));

    // ExecuteAll: the first failure does not stop the list.
    order.clear();
    EXPECT_EQ(client.ExecuteAll(), 0);
    EXPECT_TRUE(hasHtml());
    EXPECT_EQ(client.Close(), 0);
}

TEST_F(ServerWire, StrayOutputAndThrowingTestsStayOffTheProtocol) {
    Start();
    client.AddTest("Print", "DEVud_TestOnlyPrint");
    client.AddTest("Throw", "DEVud_TestOnlyThrow");
    EXPECT_EQ(client.ExecuteTestId(0), 1);  // a non-JSON line would make the client throw
    EXPECT_EQ(client.ExecuteTestId(1), 0);
    EXPECT_EQ(client.ExecuteAll(), 0);
    EXPECT_EQ(client.Close(), 0);
    const std::string err = client.TakeStandardError();
    EXPECT_NE(err.find("stray printf output"), std::string::npos) << err;
    EXPECT_NE(err.find("stray stderr output"), std::string::npos) << err;
}

TEST_F(ServerWire, OutputWrittenBeforeTheServerStartsStaysOffTheProtocol) {
    ASSERT_TRUE(client.Start(server_test::FixtureServerExe(), {"--embedding"},
                             {root.Env(), "RFCAL_TEST_STARTUP_OUTPUT=1"}))
        << client.LastError();
    EXPECT_EQ(client.ExecuteAll(), 1);  // a non-JSON line would make the client throw
    EXPECT_EQ(client.Close(), 0);
    EXPECT_TRUE(client.TakeUnclaimedMessages().empty());
    EXPECT_NE(client.TakeStandardError().find("stray start-up output\n"), std::string::npos);
}

TEST_F(ServerWire, EndOfInputShutsTheSuiteDownAndExitsZero) {
    Start();
    client.AddTest("Watch", "DEVud_TestOnlyShutdownWatch");
    EXPECT_EQ(client.ExecuteTestId(0), 1);
    EXPECT_EQ(client.TakeStandardError().find("suite shutdown notified"), std::string::npos);
    EXPECT_EQ(client.Close(), 0);
    EXPECT_NE(client.TakeStandardError().find("test-only: suite shutdown notified\n"), std::string::npos);
    EXPECT_TRUE(client.TakeUnclaimedMessages().empty());
}

TEST_F(ServerWire, EndOfInputIsTheReleaseEvenMidLine) {
    Start(server_test::ServerExe());
    client.Notify("ClearTestDB");
    EXPECT_EQ(client.Close(), 0);

    // A last request without its line end is still answered.
    RFCalibrationClient raw;
    ASSERT_TRUE(raw.Start(server_test::ServerExe(), {"-Automation"}, {root.Env()}));
    EXPECT_EQ(raw.Call("ExecuteAll"), json({{"passFail", 1}}));
    raw.WriteRaw("{\"jsonrpc\":\"2.0\",\"id\":9,\"method\":\"AddTest\",\"params\":[\"A\",\"B\"]}");
    EXPECT_EQ(raw.Close(), 0);
    const auto late = raw.TakeUnclaimedMessages();
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0]["id"], 9);
    EXPECT_EQ(late[0]["result"], json({{"testId", 0}}));
}

}  // namespace
