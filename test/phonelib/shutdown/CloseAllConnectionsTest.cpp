// Library shut-down with a user transport library: listeners and the
// dispatcher close first, then each connection in its order; afterwards no
// thread, descriptor or library of the connection is left and a late packet
// reaches nobody.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "ShutdownSupport.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/UnsolicitedTraffic.h"
#include "phonelib/async/CTRUX_Async_Collectors.h"
#include "phonelib/async/CTRUX_Async_Dispatcher.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/handles/CTRUX_HandleManager.h"

using namespace shutdown_support;

TEST(CloseAllConnectionsTest, UserTransportConnectionIsClosedInOrderAndLeavesNothing)
{
    CTRUX_Async_Dispatcher* dispatcher = CTRUX_Async_Dispatcher::Instance();
    if (dispatcher->IsClosing())
        GTEST_SKIP() << "the dispatcher was closed by an earlier shut-down in this process";
    const std::string callLog = TempPath("transport_calls");
    setenv("RFCAL_USER_TRANSPORT_LOG", callLog.c_str(), 1);
    emu::PhoneEmulator phone;
    const std::string connection = "127.0.0.1:" + std::to_string(phone.ListenTcp(0));
    const size_t threadsBefore = Threads();
    const size_t filesBefore = OpenFiles();

    TRUX_SetTransportType(2);
    TRUX_SetUserTransportDllPath(TEST_USER_TRANSPORT);
    TRUX_SetUserTransportConnection(connection);
    CTRUX_Async_MessageCollector collector;
    dispatcher->AddListener(TRUX_AllPhones(), &collector);
    DLIX_HANDLE h = CTRUX_HandleManager::OpenConnection(0xFFFF, 2000);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(IsLoaded(TEST_USER_TRANSPORT));
    EXPECT_EQ(CTRUX_HandleManager::Instance()->connections.count(1), 1u);

    emu::DebugMessage m;
    m.format = "before";
    phone.SendUnsolicited(emu::MessagePacket(m));
    ASSERT_TRUE(WaitUntil([&] { return collector.GetCount() == 1; }));

    DLIX_CloseAllConnections();
    EXPECT_TRUE(dispatcher->IsClosing());
    EXPECT_TRUE(collector.IsClosing());
    EXPECT_TRUE(CTRUX_HandleManager::Instance()->connections.empty());
    EXPECT_FALSE(IsLoaded(TEST_USER_TRANSPORT));
    EXPECT_EQ(ReadFile(callLog), "open " + connection + "\nclose " + connection + "\n");
    EXPECT_EQ(Threads(), threadsBefore);
    EXPECT_EQ(OpenFiles(), filesBefore);

    // A packet still in flight reaches a closed dispatcher and is dropped.
    const auto late = emu::MessagePacket(m);
    TRUX_AsyncPacketCallback(static_cast<uint32_t>(late.size()), late.data(), h);
    EXPECT_EQ(collector.GetCount(), 1u);
    CTRUX_Async_MessageCollector newcomer;
    dispatcher->AddListener(TRUX_AllPhones(), &newcomer);
    EXPECT_EQ(dispatcher->RegistrationKind(TRUX_AllPhones(), &newcomer), -1);

    // A second shut-down finds nothing to close.
    DLIX_CloseAllConnections();
    EXPECT_EQ(ReadFile(callLog), "open " + connection + "\nclose " + connection + "\n");
    phone.Stop();
    std::remove(callLog.c_str());
    unsetenv("RFCAL_USER_TRANSPORT_LOG");
    TRUX_SetTransportType(0);
}
