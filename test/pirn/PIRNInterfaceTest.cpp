// The PIRN box client against a stand-in application on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/CApplicationException.h"
#include "pirn/CPIRNInterface.h"
#include "pirn_app/FakePirnServer.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "support/TempInstallRoot.h"
#include "support/WaitUntil.h"

namespace {

using pirn_app::FakePirnServer;

test_support::TempInstallRoot& Root()
{
    static test_support::TempInstallRoot root("rfcal_pirn");
    return root;
}

CPIRNInterface::Options OptionsFor(int port, int replyMs = 2000)
{
    CPIRNInterface::Options o;
    o.port = port;
    o.connectTimeoutMs = 1000;
    o.replyTimeoutMs = replyMs;
    return o;
}

// A port where nothing listens (bound, then released).
int UnusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    ::close(fd);
    return ntohs(addr.sin_port);
}

std::string StartFailure(CPIRNInterface& client)
{
    try {
        client.StartPIRN();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        return e.GetMessageText();
    }
    return "no exception";
}

class PirnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Root();
        IGlobalRepository* repo = GetGlobalRepository();
        repo->RemoveValue("PIRNAppPathAndName");
        repo->RemoveValue("PIRNAppStartTOSec");
        repo->RemoveValue("PIRNAppPort");
        CPIRNInterface::ReleaseInstance();
    }
    void TearDown() override { CPIRNInterface::ReleaseInstance(); }
};

TEST_F(PirnTest, EachOperationSendsItsLineOnAConnectionOfItsOwn)
{
    FakePirnServer server;
    CPIRNInterface client(OptionsFor(server.Port()));
    EXPECT_TRUE(client.SetPhoneVoltage(4.2));
    EXPECT_TRUE(client.SetPhoneVoltage(3.14159265));
    EXPECT_TRUE(client.SetPhoneVoltage(-0.5));
    EXPECT_TRUE(client.SetPhonePower(true));
    EXPECT_TRUE(client.SetPhonePower(false));
    EXPECT_TRUE(client.SetUSBConnection(true));
    EXPECT_TRUE(client.SetUSBConnection(false));
    std::string version;
    EXPECT_TRUE(client.GetPIRNVersion(version));
    EXPECT_EQ(version, "6.00");
    const std::vector<std::string> expected = {
        "SetPhoneVoltage(4.2)\r\n", "SetPhoneVoltage(3.14159)\r\n", "SetPhoneVoltage(-0.5)\r\n",
        "SetPhonePower(ON)\r\n",    "SetPhonePower(OFF)\r\n",       "SetUSBConnection(ON)\r\n",
        "SetUSBConnection(OFF)\r\n", "GetPIRNVersion()\r\n"};
    EXPECT_EQ(server.RawLines(), expected);
    EXPECT_EQ(server.Connections(), expected.size());
}

TEST_F(PirnTest, VerdictIsTheReplyNoErrorInAnyCaseAndNothingElse)
{
    struct Case {
        FakePirnServer::Behaviour behaviour;
        bool success;
        const char* what;
    };
    using Kind = FakePirnServer::Behaviour::Kind;
    const std::vector<Case> cases = {
        {{Kind::Reply, "no error\r\n"}, true, "plain"},
        {{Kind::Reply, "NO ERROR\r\n"}, true, "upper case"},
        {{Kind::Reply, "No Error"}, true, "no line end, connection closed"},
        {{Kind::Reply, "no\r\n error\r\n"}, false, "only the first line is read"},
        {{Kind::Reply, "no error.\r\n"}, false, "trailing dot"},
        {{Kind::Reply, " no error\r\n"}, false, "leading blank"},
        {{Kind::Reply, "ok\r\n"}, false, "other text"},
        {{Kind::Reply, "\r\n"}, false, "empty reply"},
        {{Kind::Reply, std::string(3000, 'x')}, false, "over-long reply"},
        {{Kind::CloseWithoutReply, ""}, false, "closed without a reply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePirnServer server;
        server.Script("", c.behaviour);
        CPIRNInterface client(OptionsFor(server.Port()));
        EXPECT_EQ(client.SetPhonePower(true), c.success);
        EXPECT_EQ(client.SetUSBConnection(false), c.success);
        EXPECT_EQ(client.SetPhoneVoltage(3.8), c.success);
    }
}

TEST_F(PirnTest, ReplyIsReadToTheLineEndAndAtMost1024Bytes)
{
    FakePirnServer server;
    server.ScriptReply("GetPIRNVersion", "v6.00 build 7\r\n");
    CPIRNInterface client(OptionsFor(server.Port()));
    std::string reply;
    ASSERT_TRUE(client.SendCommand("GetPIRNVersion()", reply));
    EXPECT_EQ(reply, "v6.00 build 7");

    server.ScriptReply("Long", std::string(2000, 'a') + "\r\n");
    ASSERT_TRUE(client.SendCommand("Long()", reply));
    EXPECT_EQ(reply, std::string(1024, 'a'));

    server.ScriptReply("GetPIRNVersion", "\r\n");
    std::string version = "unchanged";
    EXPECT_FALSE(client.GetPIRNVersion(version));
    EXPECT_EQ(version, "unchanged");
}

TEST_F(PirnTest, SilentOrMissingApplicationFailsWithinTheBounds)
{
    FakePirnServer server;
    server.Script("", {FakePirnServer::Behaviour::Kind::Silent, ""});
    CPIRNInterface silent(OptionsFor(server.Port(), 200));
    EXPECT_FALSE(silent.SetPhonePower(true));  // returns once the reply bound has passed

    CPIRNInterface nobody(OptionsFor(UnusedPort()));
    EXPECT_FALSE(nobody.SetPhoneVoltage(3.8));
    std::string version;
    EXPECT_FALSE(nobody.GetPIRNVersion(version));
}

TEST_F(PirnTest, ProcessWideClientUsesThePortSetting)
{
    FakePirnServer server;
    GetGlobalRepository()->SetInt("PIRNAppPort", server.Port(), 3);
    EXPECT_EQ(GetPIRNInterface(), &CPIRNInterface::Instance());
    EXPECT_EQ(GetPIRNInterface()->GetOptions().port, server.Port());
    EXPECT_TRUE(GetPIRNInterface()->SetPhonePower(true));
    EXPECT_EQ(server.Commands(), std::vector<std::string>{"SetPhonePower(ON)"});
    GetGlobalRepository()->RemoveValue("PIRNAppPort");
    CPIRNInterface::ReleaseInstance();
    EXPECT_EQ(CPIRNInterface::Instance().GetOptions().port, 6537);
}

TEST_F(PirnTest, StartReturnsAtOnceWhenTheApplicationAnswers)
{
    FakePirnServer server;
    CPIRNInterface client(OptionsFor(server.Port()));
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    client.StartPIRN();
    EXPECT_EQ(server.Commands(), std::vector<std::string>{"GetPIRNVersion()"});
    EXPECT_EQ(clock.TotalSlept(), 0);
}

TEST_F(PirnTest, StartRefusesMissingOrWrongSettings)
{
    IGlobalRepository* repo = GetGlobalRepository();
    CPIRNInterface client(OptionsFor(UnusedPort()));
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);

    EXPECT_EQ(StartFailure(client),
              "CPIRNInterface::StartPIRN - PIRN application needs to be started. Either start the application "
              "yourself or provide information for StringItems ConfigItem name = \"PIRNAppPathAndName\" value = "
              "\"[the exact path including app name]\". Example: C:\\Program Files\\Pirn_v6_00\\harvane.exe");
    EXPECT_EQ(clock.TotalSlept(), 0);

    const std::string missing = (Root().Path() / "no_such_app.exe").string();
    repo->SetString("PIRNAppPathAndName", missing, 3);
    EXPECT_EQ(StartFailure(client), "CPIRNInterface::StartPIRN - Could not start PIRN application. StringItems "
                                    "ConfigItem name = \"PIRNAppPathAndName\" value = \"" +
                                        missing +
                                        "\". Ensure that exact path including the app name is given or check "
                                        "that the application exists.");

    // The application exists (and ends at once); the time-out settings decide.
    setenv("FAKE_PIRN_EXIT", "1", 1);
    repo->SetString("PIRNAppPathAndName", FAKE_PIRN_APP_PATH, 3);
    EXPECT_EQ(StartFailure(client), "CPIRNInterface::StartPIRN - General config is missing a necessary item. "
                                    "LongItems ConfigItem name = \"PIRNAppStartTOSec\" value = \"60\"");
    repo->SetInt("PIRNAppStartTOSec", 0, 3);
    EXPECT_EQ(StartFailure(client), "CPIRNInterface::StartPIRN - Invalid time out value. Must be greater than 0. "
                                    "LongItems ConfigItem name = \"PIRNAppStartTOSec\" value = \"0\"");
    repo->SetInt("PIRNAppStartTOSec", 3, 3);
    EXPECT_EQ(StartFailure(client), "CPIRNInterface::StartPIRN - Time out occurred while trying to start PIRN app \"" +
                                        std::string(FAKE_PIRN_APP_PATH) +
                                        "\". Try longer time out for LongItems ConfigItem name = "
                                        "\"PIRNAppStartTOSec\" value = \"3\"");
    EXPECT_EQ(clock.TotalSlept(), 3000);
    unsetenv("FAKE_PIRN_EXIT");
}

TEST_F(PirnTest, StartLaunchesTheApplicationAndWaitsForItsAnswer)
{
    const int port = UnusedPort();
    const std::string log = (Root().Path() / "pirn_app.log").string();
    setenv("FAKE_PIRN_PORT", std::to_string(port).c_str(), 1);
    setenv("FAKE_PIRN_LOG", log.c_str(), 1);
    setenv("FAKE_PIRN_IDLE_S", "5", 1);
    IGlobalRepository* repo = GetGlobalRepository();
    repo->SetString("PIRNAppPathAndName", FAKE_PIRN_APP_PATH, 3);
    repo->SetInt("PIRNAppStartTOSec", 20, 3);
    CPIRNInterface client(OptionsFor(port));
    client.StartPIRN();
    EXPECT_TRUE(client.SetUSBConnection(true));
    std::string reply;
    EXPECT_TRUE(client.SendCommand("Exit()", reply));
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("GetPIRNVersion()\nSetUSBConnection(ON)\nExit()\n"), std::string::npos) << text;
    unsetenv("FAKE_PIRN_PORT");
    unsetenv("FAKE_PIRN_LOG");
    unsetenv("FAKE_PIRN_IDLE_S");
}

} // namespace
