// Unsolicited traffic of an emulated phone reaches collectors through the
// library's packet callback, over a pseudo-terminal and over TCP.
#include <gtest/gtest.h>

#include <atomic>

#include "phone_emulator/PhoneModel.h"
#include "support/WaitUntil.h"
#include "phone_emulator/UnsolicitedTraffic.h"
#include "phonelib/async/CTRUX_Async_Collectors.h"
#include "phonelib/async/CTRUX_Async_Dispatcher.h"
#include "phonelib/async/CTRUX_Async_Filter.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DlixApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

enum class AsyncLink { Pty, Tcp };

uint16_t NextAsyncPort()
{
    static std::atomic<uint16_t> next{3100};
    return next++;
}

struct PhoneLink {
    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    DLIX_HANDLE handle = nullptr;

    explicit PhoneLink(AsyncLink link)
    {
        model.Install();
        const uint16_t port = NextAsyncPort();
        if (link == AsyncLink::Pty) {
            CSerialPort::SetDevicePath(port, phone.OpenPty());
            handle = DLIX_ConnectServer(port);
        } else {
            const std::string address = "127.0.0.1:" + std::to_string(phone.ListenTcp(0));
            int32_t status = -1;
            handle = DLIX_ConnectServerOverTcp(port, 1, static_cast<uint32_t>(address.size()), address.c_str(), 0, 2000, &status);
        }
        if (handle != nullptr)
            DLIX_ConfigureCallBacks(handle, nullptr, nullptr, &TRUX_AsyncPacketCallback);
    }
    ~PhoneLink()
    {
        if (handle != nullptr)
            DLIX_DisconnectServer(handle);
        phone.Stop();
    }
};

class AsyncPhoneTest : public ::testing::TestWithParam<AsyncLink> {};

} // namespace

TEST_P(AsyncPhoneTest, CollectorsReceiveExactlyTheScriptedTraffic)
{
    PhoneLink link(GetParam());
    ASSERT_NE(link.handle, nullptr);
    CTRUX_Async_Dispatcher* d = CTRUX_Async_Dispatcher::Instance();
    CTRUX_Async_MessageCollector mine, otherPhone;
    CTRUX_Async_LogCollector logs;
    CTRUX_Async_EventCollector events;
    CTRUX_Async_LogFilter logFilter;
    logFilter.AddId(0x5082);
    logs.SetFilter(&logFilter);
    d->AddListener(link.handle, &mine);
    d->AddListener(reinterpret_cast<DLIX_HANDLE>(uintptr_t{0x51}), &otherPhone);
    d->AddListener(TRUX_AllPhones(), &logs);
    d->AddListener(TRUX_AllPhones(), &events);

    emu::UnsolicitedTraffic traffic(link.phone);
    emu::DebugMessage first;
    first.format = "Tx gain %d at chan %u, flags %x";
    first.args = {0xFFFFFFFBu, 20175, 0xBEEF};
    first.file = "ftm_tx.c";
    first.line = 77;
    emu::DebugMessage extended;
    extended.extended = true;
    extended.format = "hashed";
    extended.args = {1};
    extended.subsystem = 3000;
    emu::DebugMessage wrapped;
    wrapped.format = "%c%c ok";
    wrapped.args = {'R', 'F'};
    traffic.Add(emu::MessagePacket(first));
    traffic.Add(emu::MessagePacket(extended));
    traffic.Add(emu::Wrapped(emu::MessagePacket(wrapped), 0x0203, 0x11223344));
    traffic.Add(emu::PhoneEmulator::LogPacket(0x5082, {1, 2, 3}, 42));
    traffic.Add(emu::PhoneEmulator::LogPacket(0x5260, {9}));
    traffic.Add(emu::Wrapped(emu::PhoneEmulator::LogPacket(0x5082, {4}), 7, 8));
    traffic.Add(emu::TimedEventReport({{0x101, {5}, false, 0x0000000200000001ull}, {0x102, {}, true, 0x3344}}));
    traffic.Add(emu::Wrapped(emu::TimedEventReport({{0x103, {1, 2, 3}, false, 9}}), 5, 6));
    traffic.Add(emu::TruncatedEventReport({0x104, {}, true, 1}, 0x105));
    traffic.Play();

    ASSERT_TRUE(test_support::WaitUntil([&] { return mine.GetCount() == 3 && logs.GetCount() == 2 && events.GetCount() == 5; }))
        << mine.GetCount() << " " << logs.GetCount() << " " << events.GetCount();

    std::vector<CTRUX_Async_Message> messages;
    mine.GetAll(messages);
    EXPECT_EQ(messages[0].text, "Tx gain -5 at chan 20175, flags beef");
    EXPECT_EQ(messages[0].fileName, "ftm_tx.c");
    EXPECT_EQ(messages[0].line, 77);
    EXPECT_EQ(messages[0].GetSubsystemLevelText(), "Call Manager/High");
    EXPECT_EQ(messages[0].wrapperId, 0xFFFFFFFFu);
    EXPECT_EQ(messages[1].raw, 1);
    EXPECT_EQ(messages[1].subsystemId, 3000);
    EXPECT_EQ(messages[2].text, "RF ok");
    EXPECT_EQ(messages[2].wrapperId, 0x11223344u);
    EXPECT_EQ(messages[2].wrapperWord, 0x0203u);
    EXPECT_EQ(otherPhone.GetCount(), 0u);

    std::vector<CTRUX_Async_LogPacket> logItems;
    logs.GetAll(logItems);
    EXPECT_EQ(logItems[0].GetTimeStamp(), 42u);
    EXPECT_EQ(logItems[0].GetPayloadByte(2), 3);
    EXPECT_EQ(logItems[0].GetWrapperWord(), 0xFFFFu);
    EXPECT_EQ(logItems[1].GetPayloadByte(0), 4);
    EXPECT_EQ(logItems[1].GetWrapperId(), 8u);

    std::vector<CTRUX_Async_Event> evs;
    events.GetAll(evs);
    // The cut event (0x105) ends its report as an event 9998 after the whole one.
    const std::vector<uint32_t> ids = {0x101, 0x102, 0x103, 0x104, TRUX_EVENT_UNMATCH_PAYLOAD_LENGTH};
    ASSERT_EQ(evs.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(evs[i].eventId, ids[i]) << i;
    EXPECT_EQ(evs[0].timeStampHigh, 2u);
    EXPECT_EQ(evs[1].timeStampLow, 0x3344u);
    EXPECT_EQ(evs[2].payload, (Bytes{1, 2, 3}));
    EXPECT_EQ(evs[2].wrapperId, 6u);
    EXPECT_EQ(evs[4].payloadLength, 0u);
}

TEST_P(AsyncPhoneTest, ExtendedMessageMaskRequest)
{
    PhoneLink link(GetParam());
    ASSERT_NE(link.handle, nullptr);
    emu::UnsolicitedTraffic traffic(link.phone);
    EXPECT_TRUE(TRUX_SetExtendedMessageMask(link.handle, 0x1234001F, 5000));
    const auto requests = traffic.MessageFilterRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (Bytes{0x7D, 0x04, 0x88, 0x13, 0x88, 0x13, 0, 0, 0x1F, 0x00}));
    EXPECT_EQ(link.model.MessageFilters().at(5000), 0x1Fu);
}

INSTANTIATE_TEST_SUITE_P(Links, AsyncPhoneTest, ::testing::Values(AsyncLink::Pty, AsyncLink::Tcp),
                         [](const auto& info) { return info.param == AsyncLink::Pty ? "Pty" : "Tcp"; });
