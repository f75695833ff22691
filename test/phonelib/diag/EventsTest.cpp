// Event thread, packet queues and the packet listener.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"
#include "phonelib/diag/CDlixEventListener.h"
#include "phonelib/diag/CDlixEvents.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagEventNames.h"
#include "phonelib/diag/DiagPacketQueue.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Recorder : public CDlixEvents_Listener {
public:
    void OnEvent(uint32_t size, const uint8_t* data, uint32_t a, uint32_t, uint32_t, uint32_t) override
    {
        std::lock_guard<std::mutex> lock(m);
        packets.emplace_back(data, data + size);
        values.push_back(a);
        cv.notify_all();
    }
    bool WaitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(2), [&] { return packets.size() >= n; });
    }
    std::mutex m;
    std::condition_variable cv;
    std::vector<Bytes> packets;
    std::vector<uint32_t> values;
};

class OddFilter : public CDlixEvents_Filter {
public:
    uint8_t Accept(uint32_t, const uint8_t* data, uint32_t, uint32_t, uint32_t, uint32_t) override
    {
        return (data[0] & 1) ? 1 : 2;
    }
};

} // namespace

TEST(CDlixEvents, PostsBeforeTheFirstListenerAreDeliveredInOrder)
{
    CDlixEvents events;
    for (uint8_t i = 0; i < 10; ++i)
        events.PostEvent(1, &i, i, 0, 0, 0);
    Recorder r;
    events.AddListener(&r, nullptr);
    ASSERT_TRUE(r.WaitFor(10));
    for (uint8_t i = 0; i < 10; ++i) {
        EXPECT_EQ(r.packets[i][0], i);
        EXPECT_EQ(r.values[i], i);
    }
    events.PostEvent(0, nullptr, 0, 0, 0, 0);
    ASSERT_TRUE(r.WaitFor(11));
    EXPECT_TRUE(r.packets[10].empty());
    events.Stop();
}

TEST(CDlixEvents, FiltersAndRemovalAndStop)
{
    CDlixEvents never;
    never.Stop();  // never started: returns at once

    CDlixEvents events;
    Recorder all, odd;
    OddFilter filter;
    events.AddListener(&all, nullptr);
    events.AddListener(&odd, &filter);
    for (uint8_t i = 0; i < 6; ++i)
        events.PostEvent(1, &i, 0, 0, 0, 0);
    ASSERT_TRUE(all.WaitFor(6));
    ASSERT_TRUE(odd.WaitFor(3));
    EXPECT_EQ(odd.packets.size(), 3u);
    events.RemoveListener(&all);
    uint8_t seven = 7;
    events.PostEvent(1, &seven, 0, 0, 0, 0);
    ASSERT_TRUE(odd.WaitFor(4));
    EXPECT_EQ(all.packets.size(), 6u);
    events.Stop();
    events.PostEvent(1, &seven, 0, 0, 0, 0);  // after stop: kept, never delivered, freed by the destructor
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(odd.packets.size(), 4u);
}

TEST(DiagPacketQueue, DropsTheOldestAndSkipsPoisonedRecords)
{
    DiagPacketQueue q(4);
    for (uint8_t i = 0; i < 5; ++i)
        q.Push(&i, 1);
    EXPECT_EQ(q.Count(), 4u);
    auto rec = std::make_unique<DiagPacketRecord>();
    ASSERT_TRUE(q.Pop(*rec));
    EXPECT_EQ(rec->data[0], 1);  // 0 was dropped

    q.Clear();
    auto poisoned = std::make_unique<DiagPacketRecord>();
    poisoned->length = 0xCDCD;
    q.Push(*poisoned);
    rec->length = 77;
    EXPECT_FALSE(q.Pop(*rec));
    EXPECT_EQ(rec->length, 77);  // left unchanged
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_FALSE(q.Pop(*rec));
    EXPECT_EQ(rec->length, 0);
}

namespace {

struct ListenerFixture : ::testing::Test {
    DiagPacketQueue asyncQueue{4096};
    DiagPacketQueue responseQueue{4096};
    DiagEventQueue eventQueue{4096};
    CDlixEventListener listener{&asyncQueue, &responseQueue, &eventQueue};
    DataLogFileHandler log;
    std::vector<std::string> lines;
    std::vector<Bytes> callbackPackets;

    void SetUp() override
    {
        log.SetMask(0xFFFFFFFF);
        log.SetCallback([](uint32_t, const uint8_t* record, void* user) {
            static_cast<ListenerFixture*>(user)->lines.emplace_back(reinterpret_cast<const char*>(record + 8));
        }, this);
        listener.SetLog(&log);
        listener.SetAsyncCallback([](uint32_t size, const uint8_t* p, void* user) {
            static_cast<ListenerFixture*>(user)->callbackPackets.emplace_back(p, p + size);
        }, this);
    }
    void Deliver(const Bytes& p) { listener.OnEvent(static_cast<uint32_t>(p.size()), p.data(), 0, 0, 0, 0); }
    bool HasLine(const std::string& text)
    {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

TEST_F(ListenerFixture, SortsPacketsByKindAndPhoneLoggingState)
{
    struct Case {
        Bytes packet;
        bool loggingOn;
        size_t responses;
        size_t async;
    };
    const Bytes log = emu::PhoneEmulator::LogPacket(0x1234, {1, 2});
    const Bytes event = emu::PhoneEmulator::EventReport({{256, {}}});
    Bytes wrappedResponse{0x98, 0, 0, 0, 0, 0, 0, 0, 0x4B, 0x0B};
    const Case cases[] = {
        {{0x4B, 1, 2}, false, 1, 0},
        {{0x4B, 1, 2}, true, 1, 0},
        {log, false, 0, 0},
        {log, true, 0, 1},
        {event, false, 0, 0},
        {event, true, 0, 1},
        {{0x60, 0, 0, 1}, true, 1, 0},  // invalid event report: treated as a response
        {wrappedResponse, false, 0, 0},
        {wrappedResponse, true, 0, 1},
        {{0x9D, 1}, true, 0, 0},
        {{0x79, 0, 0}, true, 0, 1},
        {{0x4B}, true, 0, 0},  // too short
        {Bytes(13313, 0x4B), true, 0, 0},  // too long
    };
    for (const Case& c : cases) {
        responseQueue.Clear();
        asyncQueue.Clear();
        callbackPackets.clear();
        listener.SetPhoneLoggingState(c.loggingOn);
        Deliver(c.packet);
        EXPECT_EQ(responseQueue.Count(), c.responses) << int(c.packet[0]) << " logging " << c.loggingOn;
        EXPECT_EQ(asyncQueue.Count(), c.async) << int(c.packet[0]) << " logging " << c.loggingOn;
        const bool accepted = c.packet.size() >= 2 && c.packet.size() <= 13312;
        ASSERT_EQ(callbackPackets.size(), accepted ? 1u : 0u);
        if (accepted) {
            EXPECT_EQ(callbackPackets[0], c.packet);  // exactly as received, wrapper included
        }
    }
}

TEST_F(ListenerFixture, ParsesEventReportsIntoRecordsAndNames)
{
    const Bytes report = emu::PhoneEmulator::EventReport({
        {0, {}},
        {256, {0x42}, true},
        {1605, {1, 2}},
        {9, {1, 2, 3, 4, 5}},
    });
    Deliver(report);
    ASSERT_EQ(eventQueue.Count(), 4u);
    DiagEventRecord r;
    ASSERT_TRUE(eventQueue.Pop(r));
    EXPECT_EQ(r.eventId, 0);
    EXPECT_EQ(r.timeStampLength, 8);
    ASSERT_TRUE(eventQueue.Pop(r));
    EXPECT_EQ(r.eventId, 256);
    EXPECT_EQ(r.timeStampLength, 2);
    EXPECT_EQ(r.payloadLength, 1);
    EXPECT_EQ(r.payload[0], 0x42);
    ASSERT_TRUE(eventQueue.Pop(r));
    EXPECT_EQ(r.payloadLength, 2);
    ASSERT_TRUE(eventQueue.Pop(r));
    EXPECT_EQ(r.payloadLength, 5);
    EXPECT_TRUE(HasLine("Event ID: 0, EVENT_DROP_ID"));
    EXPECT_TRUE(HasLine("Event ID: 1605, EVENT_LTE_RRC_TIMER_STATUS"));
    EXPECT_TRUE(HasLine("Event ID: 9, EVENT_NOT_FOUND_IN_TRUX_LIST"));
    EXPECT_TRUE(HasLine(" Event payload data: 01 02 03 04 05 "));

    // An event that runs past the end of the packet is not read beyond it.
    Bytes cut = emu::PhoneEmulator::EventReport({{300, {1, 2, 3, 4, 5, 6}}});
    cut.resize(cut.size() - 3);
    Deliver(cut);
    EXPECT_EQ(eventQueue.Count(), 0u);
}

TEST_F(ListenerFixture, SequencerLogStoresTheResponseAndCompletes)
{
    Bytes payload(40, 0);
    payload[0] = 17;   // FTM log id (payload offset 0 = packet offset 16)
    payload[2] = 1;    // SEQ_STATUS at packet offset 18
    payload[8] = 42;   // sequence id at packet offset 24
    payload[20] = 1;   // overrun flag at packet offset 36
    const Bytes log = emu::PhoneEmulator::LogPacket(0x117C, payload);
    Deliver(log);
    EXPECT_TRUE(listener.IsSequenceCompleted());
    EXPECT_TRUE(listener.IsSequenceOverrun());
    std::vector<uint8_t> stored;
    ASSERT_TRUE(listener.GetSequenceResponse(42, stored));
    EXPECT_EQ(stored.size(), 4096u);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + static_cast<long>(log.size())), log);
    EXPECT_TRUE(HasLine("Sequence Completed ID=42"));
}

TEST_F(ListenerFixture, GsmFtmLogWritesItsFieldLines)
{
    Bytes payload{0x05, 0x10, 6, 3, 1};  // FTM log id 0x1005, sub-id 6, channel type 3, CRC pass 1
    Deliver(emu::PhoneEmulator::LogPacket(0x117C, payload));
    EXPECT_TRUE(HasLine("LOG_FTM2_PH_DATA_IND"));
    EXPECT_TRUE(HasLine("      LOG_FTM2_PH_DATA_IND.iPH_ChannelType = 3"));
    EXPECT_TRUE(HasLine("         LOG_FTM2_PH_DATA_IND.iPH_CRC_Pass = 1"));
}

TEST(DiagEventNames, LooksUpIdsByTheirLow16Bits)
{
    EXPECT_EQ(kDiagEventNameCount, 1120u);
    struct Case {
        uint32_t id;
        const char* name;
    };
    const Case cases[] = {
        {0, "EVENT_DROP_ID"},
        {1, "EVENT_NOT_FOUND_IN_TRUX_LIST"},
        {256, "EVENT_BAND_CLASS_CHANGE"},
        {1063, "EVENT_VKCS_OSCAR_DEC_EXCEPTION_DETECTED"},
        {2868, "EVENT_WCDMA_TO_LTE_RESELECTION_START_EXTENDED"},
        {9998, "EVENT_TRUX_EVENT_UNMATCH_PAYLOAD_LENGTH"},
        {9999, "EVENT_TRUX_EVENT_EXCEPTION"},
        {0x10000, "EVENT_DROP_ID"},
    };
    char text[256];
    for (const Case& c : cases) {
        GetEventName(c.id, text);
        EXPECT_STREQ(text, c.name) << c.id;
    }
    for (unsigned i = 1; i < kDiagEventNameCount; ++i)
        ASSERT_LT(kDiagEventNames[i - 1].id, kDiagEventNames[i].id);
}

namespace {

Bytes FtmLog(uint16_t ftmLogId, Bytes rest)
{
    rest.insert(rest.begin(), {static_cast<uint8_t>(ftmLogId), static_cast<uint8_t>(ftmLogId >> 8)});
    return emu::PhoneEmulator::LogPacket(0x117C, rest);
}

size_t CountLines(const std::vector<std::string>& lines, const std::string& text)
{
    size_t n = 0;
    for (const auto& l : lines)
        n += l == text ? 1 : 0;
    return n;
}

} // namespace

TEST_F(ListenerFixture, EvdoAndCdma2000MarkersAndTheirLines)
{
    // finger info with searcher state 1: the state line, no event
    Deliver(emu::PhoneEmulator::LogPacket(0x108A, {1}));
    EXPECT_TRUE(HasLine("Searcher state = 1"));
    for (int k = 0; k < CDlixEventListener::kEvdoEvents; ++k)
        EXPECT_FALSE(listener.GetEvdoMarker(k));
    // state 3 -> Idle, logged twice the first time and once after
    Deliver(emu::PhoneEmulator::LogPacket(0x108A, {3}));
    Deliver(emu::PhoneEmulator::LogPacket(0x108A, {3}));
    EXPECT_TRUE(listener.GetEvdoMarker(1));
    EXPECT_EQ(CountLines(lines, "1XEVDO NS Event: FTM_EVDO_NS_Event_Idle"), 3u);
    // primary AGC (FTM log id 5) is silent
    Deliver(FtmLog(5, {}));
    EXPECT_TRUE(listener.GetEvdoMarker(4));
    EXPECT_FALSE(HasLine("FTM_EVDO_NS_Event_PrimaryAGC"));
    // 0x12A2 with carrier id 3: the error line and the event all the same
    Bytes mc(16, 0);
    mc[6] = 3;
    mc[7] = 0x34;
    mc[8] = (5 << 3) | 0x1;  // band class 5, channel 0x134
    Deliver(emu::PhoneEmulator::LogPacket(0x12A2, mc));
    EXPECT_TRUE(HasLine("MC Throughput log packet 0x12A2 received with invalid carrier id = 3, band class = 5, channel = 308."));
    EXPECT_TRUE(listener.GetEvdoMarker(12));
    // CDMA2000: RDA update raises event 3; FTM log id 6 the silent secondary AGC
    Deliver(emu::PhoneEmulator::LogPacket(0x10C9, {}));
    Deliver(FtmLog(6, {}));
    EXPECT_TRUE(listener.GetCdma2000Marker(3));
    EXPECT_TRUE(listener.GetCdma2000Marker(6));
    EXPECT_TRUE(HasLine("CDMA2000 NS Event: FTM_CDMA2000_NS_Event_RDA_Update"));
    EXPECT_FALSE(HasLine("FTM_CDMA2000_NS_Event_SecondaryAGC"));
}

TEST_F(ListenerFixture, AntBufferFillsAndStaysFull)
{
    for (int i = 0; i < 255; ++i)
        Deliver(FtmLog(13, {0x00, 0x11, 0x22, 0x33}));
    EXPECT_EQ(listener.GetAntCount(), 255);
    EXPECT_TRUE(listener.IsAntBufferFull());
    EXPECT_TRUE(HasLine("Buffer is full!"));
    CDlixEventListener::ShortLogEntry e;
    ASSERT_TRUE(listener.GetAntEntry(0, e));
    EXPECT_EQ(e.length, 4);  // outer length 18 - 14
    EXPECT_EQ(e.data[1], 0x11);
    Deliver(FtmLog(13, {0x00, 0x11}));
    EXPECT_EQ(listener.GetAntCount(), 255);
    EXPECT_TRUE(HasLine("Buffer is already full"));
}

TEST_F(ListenerFixture, NfcNotificationLines)
{
    Deliver(emu::PhoneEmulator::LogPacket(0x1802, {0x71, 0x05, 0x00}));
    EXPECT_EQ(listener.GetNfcCount(), 1);
    EXPECT_TRUE(HasLine("NCI Notification( len = 3, payload =  71 05 00 )"));
    EXPECT_TRUE(HasLine("NCI Notification type = RF_INTF_ACTIVATED_NTF"));
    Deliver(emu::PhoneEmulator::LogPacket(0x1802, {0x6F, 0x3F}));
    EXPECT_TRUE(HasLine("NCI Notification type = PROPRIETARY_NTF"));
    Deliver(emu::PhoneEmulator::LogPacket(0x1802, {0x65, 0x01}));
    EXPECT_TRUE(HasLine("NCI Notification type = UNKNOWN_NTF"));
}

TEST_F(ListenerFixture, WcnssAudioSourceAndTruncation)
{
    auto audio = [](uint32_t source, uint32_t size, size_t payloadBytes) {
        Bytes p(28 + payloadBytes, 0);
        // header words at packet offsets 8..23 are the log's time stamp area and
        // the first payload bytes; the fourth word (offset 20) is the source
        p[4] = static_cast<uint8_t>(source);
        p[5] = static_cast<uint8_t>(source >> 8);
        p[24] = static_cast<uint8_t>(size);
        p[25] = static_cast<uint8_t>(size >> 8);
        for (size_t i = 0; i < payloadBytes; ++i)
            p[28 + i] = static_cast<uint8_t>(i);
        return emu::PhoneEmulator::LogPacket(0x1558, p);
    };
    Deliver(audio(0x2000, 10, 10));
    EXPECT_EQ(listener.GetWcnssIndex(), 0u);
    EXPECT_TRUE(HasLine("is NOT the desired Audio Source (0x1003)"));
    Deliver(audio(0x1003, 2000, 2000));
    EXPECT_EQ(listener.GetWcnssIndex(), 1u);
    EXPECT_EQ(listener.GetWcnssTotalBytes(), 960u);
    EXPECT_TRUE(HasLine("Payload size 2000 exceeds buffer size (WCNSS_AUDIO_LOG_PAYLOAD_MAX_SIZE = 960)"));
    CDlixEventListener::WcnssAudioEntry e;
    ASSERT_TRUE(listener.GetWcnssEntry(0, e));
    EXPECT_EQ(e.payload[959], static_cast<uint8_t>(959));
}
