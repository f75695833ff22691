// The handle registry: opening and reusing connections by transport type,
// the library-wide text-log settings, disconnecting one connection and the
// failures of a user transport library.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "ShutdownSupport.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/UnsolicitedTraffic.h"
#include "phonelib/async/CTRUX_Async_Collectors.h"
#include "phonelib/async/CTRUX_Async_Dispatcher.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/handles/CTRUX_HandleManager.h"

using namespace shutdown_support;

namespace {

uint16_t NextPort()
{
    static std::atomic<uint16_t> next{4100};
    return next++;
}

class HandleManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRUX_SetTransportType(0);
        TRUX_SetComPortOverride(-1);
        port = NextPort();
        CSerialPort::SetDevicePath(port, phone.OpenPty());
    }
    void TearDown() override
    {
        DLIX_CloseAllConnections();
        phone.Stop();
        for (const std::string& f : files)
            std::remove(f.c_str());
    }
    std::string File(const std::string& stem)
    {
        files.push_back(TempPath(stem));
        return files.back();
    }

    emu::PhoneEmulator phone;
    uint16_t port = 0;
    std::vector<std::string> files;
};

} // namespace

TEST_F(HandleManagerTest, SerialConnectionsAreReusedAndCarryTheLibraryLog)
{
    const std::string log = File("library_log");
    TRUX_SetLibraryLogging(0xFFFF, log);  // stored for connections opened later
    DLIX_HANDLE h = CTRUX_HandleManager::OpenConnection(port, 2000);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(CTRUX_HandleManager::OpenConnection(port, 2000), h);
    EXPECT_EQ(CTRUX_HandleManager::OpenConnection(0xFFFF, 2000), h);  // the last port opened
    CTRUX_HandleManager* manager = CTRUX_HandleManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->connections.count(port), 1u);
    EXPECT_EQ(manager->connections[port].handle, h);
    EXPECT_EQ(manager->connections[port].logFileName, log);
    EXPECT_EQ(manager->connections[port].logFlags, 0xFFFF);
    EXPECT_EQ(DLIX_IsTextLogActive(h), 1);

    // Every run starts with a fresh log file.
    { std::ofstream(log, std::ios::app) << "MARKER OF THE LAST RUN\n"; }
    TRUX_RestartAllLogs();
    DLIX_IsPhoneConnected(h);
    EXPECT_EQ(ReadFile(log).find("MARKER OF THE LAST RUN"), std::string::npos);
    EXPECT_EQ(DLIX_IsTextLogActive(h), 1);

    const std::string other = File("connection_log");
    TRUX_SetConnectionLogFile(h, other);
    EXPECT_EQ(manager->connections[port].logFileName, other);
    DLIX_IsPhoneConnected(h);
    EXPECT_NE(ReadFile(other).find("DLIX_IsPhoneConnected"), std::string::npos);

    // One connection closes; its record stays and a new open connects again.
    TRUX_DisconnectConnection(h);
    EXPECT_EQ(DLIX_IsPhoneConnected(h), 0);
    EXPECT_EQ(manager->connections.count(port), 1u);
    DLIX_HANDLE again = CTRUX_HandleManager::OpenConnection(port, 2000);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(DLIX_IsPhoneConnected(again), 1);
}

// Keeps the texts of the library text-log records it is given.
class TextLogListener : public CTRUX_Async_Listener {
public:
    ~TextLogListener() override { Detach(); }
    void Collect(uint32_t size, const uint8_t* record) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (size > 8)
            lines.emplace_back(reinterpret_cast<const char*>(record + 8), strnlen(reinterpret_cast<const char*>(record + 8), size - 8));
    }
    bool Logged(const std::string& text)
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

TEST_F(HandleManagerTest, ConnectionsDeliverTheirPacketsAndTextLogToTheDispatcher)
{
    if (CTRUX_Async_Dispatcher::Instance()->IsClosing())
        GTEST_SKIP() << "the dispatcher was closed by an earlier shut-down in this process";
    CTRUX_Async_MessageCollector collector;
    TextLogListener textLog;
    CTRUX_Async_Dispatcher::Instance()->AddListener(TRUX_AllPhones(), &collector);
    TRUX_SetLibraryLogging(0xFFFF, File("dispatched_log"));
    DLIX_HANDLE handle = CTRUX_HandleManager::OpenConnection(port, 2000);
    ASSERT_NE(handle, nullptr);
    CTRUX_Async_Dispatcher::Instance()->AddTextLogListener(handle, &textLog);
    DLIX_IsPhoneConnected(handle);
    EXPECT_TRUE(textLog.Logged("DLIX_IsPhoneConnected"));
    emu::DebugMessage m;
    m.format = "hello %d";
    m.args = {3};
    phone.SendUnsolicited(emu::MessagePacket(m));
    ASSERT_TRUE(WaitUntil([&] { return collector.GetCount() == 1; }));
    CTRUX_Async_Message got;
    collector.GetFirst(got);
    EXPECT_EQ(got.text, "hello 3");
}

TEST_F(HandleManagerTest, PortOverrideConnectsTheOverridePort)
{
    TRUX_SetComPortOverride(static_cast<int16_t>(port));
    DLIX_HANDLE h = CTRUX_HandleManager::OpenConnection(3, 2000);
    TRUX_SetComPortOverride(-1);
    ASSERT_NE(h, nullptr);
    uint16_t connected = 0;
    ASSERT_EQ(DLIX_GetComPortNumber(h, &connected), 1);
    EXPECT_EQ(connected, port);
    EXPECT_EQ(CTRUX_HandleManager::Instance()->connections.count(port), 1u);
}

TEST_F(HandleManagerTest, UserTransportLibraryFailuresAreReportedWithoutBlocking)
{
    RecordingPrompt prompt;
    TRUX_SetTransportType(2);
    TRUX_SetUserTransportDllPath("/nonexistent/transport.so");
    EXPECT_EQ(CTRUX_HandleManager::OpenConnection(0xFFFF, 100), nullptr);
    TRUX_SetUserTransportDllPath(TEST_USER_TRANSPORT_NO_RX);
    EXPECT_EQ(CTRUX_HandleManager::OpenConnection(0xFFFF, 100), nullptr);
    EXPECT_FALSE(IsLoaded(TEST_USER_TRANSPORT_NO_RX));
    // A relative name that the loader could resolve is not loaded.
    const std::string relative = std::filesystem::relative(TEST_USER_TRANSPORT).string();
    TRUX_SetUserTransportDllPath(relative);
    EXPECT_EQ(CTRUX_HandleManager::OpenConnection(0xFFFF, 100), nullptr);
    EXPECT_FALSE(IsLoaded(TEST_USER_TRANSPORT));
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{
                                "TRUX|Failed to load /nonexistent/transport.so",
                                std::string("TRUX|Failed to load function from ") + TEST_USER_TRANSPORT_NO_RX,
                                "TRUX|Failed to load " + relative,
                            }));
    TRUX_SetTransportType(0);
}
