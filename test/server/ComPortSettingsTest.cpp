// The station's settings file names the serial devices of the COM ports: the
// automation server reads it as it starts and connects a phone (the phone
// emulator on a pseudo-terminal) by COM port number; a named device that is
// missing gives one clear error and the other ports still connect.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ServerTestSupport.h"
#include "phone_emulator/PhoneEmulator.h"
#include "platform/StationSettings.h"
#include "server/RFCalibrationClient.h"

namespace {

size_t Occurrences(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

class ComPortSettings : public ::testing::Test {
protected:
    void Start() {
        root.EnableMessageStreams();
        ASSERT_TRUE(client.Start(server_test::FixtureServerExe(), {"--embedding"}, {root.Env()})) << client.LastError();
        client.SetEventHandler([&](const RFCalibrationClient::Event& e) {
            if (e.name == "ReceiveMessageLog") logLines.push_back(e.data);
        });
    }
    bool Logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line + "\n") != logLines.end();
    }

    server_test::ScratchRoot root;
    RFCalibrationClient client;
    std::vector<std::string> logLines;
};

TEST_F(ComPortSettings, PhoneOnAMappedPortConnectsAndAMissingDeviceIsReportedOnce) {
    emu::PhoneEmulator phone;
    const std::string pty = phone.OpenPty();
    const std::string missing = root.Path().string() + "/no-such-device";
    root.Write("settings.ini",
               "# two phones on this station\r\n"
               "[hardware\\devicemap\\serialcomm]\r\n"
               "COM7 = " + pty + "\r\n"
               "com8=" + missing + "\r\n");
    Start();

    const int32_t seven = client.AddTest("Phone7", "DEVud_TestOnlyPhoneLink");
    client.AddParameter(seven, "COM Port", "7");
    const int32_t eight = client.AddTest("Phone8", "DEVud_TestOnlyPhoneLink");
    client.AddParameter(eight, "COM Port", "8");
    client.AddTest("Ports", "DEVud_TestOnlyPhonePorts");

    EXPECT_EQ(client.ExecuteTestName("Phone7"), 1);
    EXPECT_TRUE(Logged("COM7 answered")) << testing::PrintToString(logLines);
    EXPECT_EQ(client.ExecuteTestName("Phone8"), 0);
    EXPECT_TRUE(Logged("COM8 did not answer"));
    // The other port still connects after the failure.
    EXPECT_EQ(client.ExecuteTestName("Phone7"), 1);
    EXPECT_EQ(client.ExecuteTestName("Phone8"), 0);
    // Only the named ports are searched; the phone answers on COM7.
    EXPECT_EQ(client.ExecuteTestName("Ports"), 1);
    EXPECT_TRUE(Logged("Phones on: COM7")) << testing::PrintToString(logLines);
    EXPECT_EQ(client.Close(), 0);

    const std::string err = client.TakeStandardError();
    EXPECT_EQ(Occurrences(err, "COM8: the serial device \"" + missing + "\" does not exist\n"), 1u) << err;
    EXPECT_EQ(err.find("COM7"), std::string::npos) << err;
    EXPECT_EQ(err.find("Station settings"), std::string::npos) << err;
}

TEST_F(ComPortSettings, MissingFileIsCreatedAndRefusedEntriesAreReportedOnce) {
    Start();
    EXPECT_EQ(client.ExecuteAll(), 1);
    EXPECT_EQ(client.Close(), 0);
    const std::filesystem::path file = root.Path() / "settings.ini";
    std::ifstream in(file, std::ios::binary);
    const std::string created((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(created, platform::SettingsFileTemplate());
    EXPECT_EQ(client.TakeStandardError(), "");

    // Refused and unknown entries: one line each, and the server still runs.
    const std::string shown = file.string();
    root.Write("settings.ini",
               "[HARDWARE\\DEVICEMAP\\SERIALCOMM]\n"
               "COM3 =\n"
               "Baud = 9600\n"
               "COM4 = /dev/a" + std::string(1, '\0') + "b\n"
               "[Software\\Other]\n"
               "x = 1\n");
    Start();
    client.AddTest("Ports", "DEVud_TestOnlyPhonePorts");
    EXPECT_EQ(client.ExecuteAll(), 1);
    EXPECT_TRUE(Logged("Phones on:")) << testing::PrintToString(logLines);
    EXPECT_EQ(client.Close(), 0);
    const std::string err = client.TakeStandardError();
    const std::string lines[] = {
        "Station settings: " + shown + " line 2: COM3 has an empty value; it is ignored\n",
        "Station settings: " + shown + " line 3: unknown entry \"Baud\" in [HARDWARE\\DEVICEMAP\\SERIALCOMM]; it is ignored\n",
        "Station settings: " + shown + " line 4: a NUL character; the line is ignored\n",
        "Station settings: " + shown + " line 5: unknown section [Software\\Other]; it is ignored\n",
    };
    for (const std::string& line : lines) EXPECT_EQ(Occurrences(err, line), 1u) << line << "\n" << err;
}

}  // namespace
