// Asynchronous dispatch: registration on both sides, routing by handle,
// wrappers, filters, the message formatter and the collectors, on packets
// built by the phone emulator's traffic builders.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "phone_emulator/UnsolicitedTraffic.h"
#include "phonelib/async/CTRUX_Async_Collectors.h"
#include "phonelib/async/CTRUX_Async_Dispatcher.h"
#include "phonelib/async/CTRUX_Async_Filter.h"

namespace {

using Bytes = std::vector<uint8_t>;

DLIX_HANDLE H(uintptr_t v)
{
    return reinterpret_cast<DLIX_HANDLE>(v);
}

void Dispatch(CTRUX_Async_Dispatcher& d, const Bytes& packet, DLIX_HANDLE handle)
{
    d.DispatchPacket(static_cast<uint32_t>(packet.size()), packet.data(), handle);
}

Bytes Message(const std::string& format, std::vector<uint32_t> args = {}, uint16_t subsystem = 5, uint32_t level = 4)
{
    emu::DebugMessage m;
    m.format = format;
    m.args = std::move(args);
    m.subsystem = subsystem;
    m.level = level;
    return emu::MessagePacket(m);
}

std::vector<CTRUX_Async_Message> Messages(CTRUX_Async_MessageCollector& c)
{
    std::vector<CTRUX_Async_Message> out;
    c.GetAll(out);
    return out;
}

} // namespace

TEST(AsyncRegistrationTest, BothSidesKeepOnePairAndTellEachOtherOnce)
{
    CTRUX_Async_Dispatcher d;
    CTRUX_Async_MessageCollector c;
    d.AddListener(H(7), &c);
    d.AddListener(H(7), &c);
    d.AddTextLogListener(H(7), &c);  // an existing key keeps its kind
    EXPECT_EQ(d.RegistrationCount(), 1u);
    EXPECT_EQ(d.RegistrationKind(H(7), &c), CTRUX_Async_Dispatcher::kPacketListener);
    EXPECT_EQ(c.SubscriptionCount(), 1u);

    // Listener side: subscribing registers a packet listener at the dispatcher.
    c.Subscribe(H(8), &d);
    EXPECT_EQ(d.RegistrationKind(H(8), &c), CTRUX_Async_Dispatcher::kPacketListener);
    c.Unsubscribe(H(8), &d);
    EXPECT_EQ(d.RegistrationKind(H(8), &c), -1);
    d.RemoveListener(H(7), &c);
    EXPECT_EQ(c.SubscriptionCount(), 0u);
    EXPECT_EQ(d.RegistrationCount(), 0u);
}

TEST(AsyncRegistrationTest, DestroyedListenersAndDispatchersDetach)
{
    CTRUX_Async_Dispatcher d;
    {
        CTRUX_Async_LogCollector c;
        d.AddListener(H(1), &c);
        d.AddTextLogListener(H(2), &c);
        EXPECT_EQ(d.RegistrationCount(), 2u);
    }
    EXPECT_EQ(d.RegistrationCount(), 0u);

    CTRUX_Async_MessageCollector c;
    {
        CTRUX_Async_Dispatcher other;
        other.AddListener(H(1), &c);
        EXPECT_EQ(c.SubscriptionCount(), 1u);
    }
    EXPECT_EQ(c.SubscriptionCount(), 0u);
}

TEST(AsyncRegistrationTest, ClosedObjectsIgnoreEverything)
{
    CTRUX_Async_Dispatcher d;
    CTRUX_Async_MessageCollector c;
    d.AddListener(H(1), &c);
    d.Close();
    CTRUX_Async_MessageCollector late;
    d.AddListener(H(1), &late);
    EXPECT_EQ(d.RegistrationCount(), 1u);
    Dispatch(d, Message("dropped"), H(1));
    EXPECT_EQ(c.GetCount(), 0u);

    CTRUX_Async_MessageFilter refuseAll;
    refuseAll.AddText("never");
    c.SetFilter(&refuseAll);
    c.Close();
    const Bytes log = emu::PhoneEmulator::LogPacket(0x1234, {});
    EXPECT_TRUE(c.Accept(static_cast<uint32_t>(log.size()), log.data()));  // a closed listener accepts
}

// A dispatch holds the dispatcher's lock and then takes the listener's;
// registration started on the listener side must never hold the listener's
// lock while it waits for the dispatcher's (that would deadlock here).
TEST(AsyncRegistrationTest, ListenerSideRegistrationDuringDispatchesDoesNotDeadlock)
{
    CTRUX_Async_Dispatcher d;
    CTRUX_Async_MessageCollector c;
    CTRUX_Async_MessageFilter f;
    f.AddText("never");
    c.SetFilter(&f);
    d.AddListener(H(1), &c);
    const Bytes packet = Message("a message the filter reads");
    std::atomic<bool> stop{false};
    std::thread dispatching([&] {
        while (!stop)
            Dispatch(d, packet, H(1));
    });
    for (int i = 0; i < 2000; ++i) {
        c.Subscribe(H(2), &d);
        c.Unsubscribe(H(2), &d);
    }
    stop = true;
    dispatching.join();
    EXPECT_EQ(d.RegistrationKind(H(2), &c), -1);
    EXPECT_EQ(d.RegistrationKind(H(1), &c), CTRUX_Async_Dispatcher::kPacketListener);
}

TEST(AsyncRoutingTest, OneHandleOrEveryPhoneAndTheKindDecide)
{
    CTRUX_Async_Dispatcher d;
    CTRUX_Async_MessageCollector one, all, text;
    d.AddListener(H(3), &one);
    d.AddListener(TRUX_AllPhones(), &all);
    d.AddTextLogListener(H(3), &text);
    Dispatch(d, Message("from three"), H(3));
    Dispatch(d, Message("from four"), H(4));
    ASSERT_EQ(one.GetCount(), 1u);
    EXPECT_EQ(Messages(one)[0].text, "from three");
    EXPECT_EQ(all.GetCount(), 2u);
    EXPECT_EQ(text.GetCount(), 0u);
    const Bytes line = Message("text line");
    d.DispatchTextLog(static_cast<uint32_t>(line.size()), line.data(), H(3));
    EXPECT_EQ(text.GetCount(), 1u);
    EXPECT_EQ(one.GetCount(), 1u);
}

TEST(AsyncRoutingTest, WrappedItemsArriveUnwrappedWithTheirWrapperFields)
{
    CTRUX_Async_Dispatcher d;
    CTRUX_Async_MessageCollector messages;
    CTRUX_Async_LogCollector logs;
    CTRUX_Async_EventCollector events;
    for (CTRUX_Async_Listener* l : std::initializer_list<CTRUX_Async_Listener*>{&messages, &logs, &events})
        d.AddListener(H(1), l);
    Dispatch(d, emu::Wrapped(Message("wrapped %d", {7}), 0xBEEF, 0x12345678), H(1));
    Dispatch(d, Message("plain"), H(1));
    Dispatch(d, emu::Wrapped(emu::PhoneEmulator::LogPacket(0x5082, {1, 2}), 0x0102, 0xA0B0C0D0), H(1));
    Dispatch(d, emu::Wrapped(emu::TimedEventReport({{0x123, {9}, false, 5}}), 3, 4), H(1));
    // A wrapper without an item inside reaches no one.
    Dispatch(d, Bytes{0x98, 0, 1, 0, 2, 0, 0}, H(1));
    Dispatch(d, Bytes{0x98, 0, 1, 0, 2, 0, 0, 0}, H(1));

    const auto m = Messages(messages);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, "wrapped 7");
    EXPECT_EQ(m[0].wrapperId, 0x12345678u);
    EXPECT_EQ(m[0].wrapperWord, 0xBEEFu);
    EXPECT_EQ(m[1].wrapperId, 0xFFFFFFFFu);
    EXPECT_EQ(m[1].wrapperWord, 0xFFFFu);
    CTRUX_Async_LogPacket log;
    ASSERT_TRUE(logs.GetFirst(log));
    EXPECT_EQ(log.GetLogCode(), 0x5082);
    EXPECT_EQ(log.GetWrapperId(), 0xA0B0C0D0u);
    EXPECT_EQ(log.GetWrapperWord(), 0x0102u);
    CTRUX_Async_Event ev;
    ASSERT_TRUE(events.GetFirst(ev));
    EXPECT_EQ(ev.eventId, 0x123u);
    EXPECT_EQ(ev.wrapperId, 4u);
    EXPECT_EQ(ev.wrapperWord, 3u);
}

TEST(AsyncMessageFilterTest, SubsystemMasksAndTexts)
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, uint32_t>> masks;
        std::vector<std::string> texts;
        Bytes packet;
        bool accepted;
    };
    emu::DebugMessage ext;
    ext.extended = true;
    ext.format = "no text test";
    const std::vector<Case> cases = {
        {"no rules: a message", {}, {}, Message("x"), true},
        {"no rules: a log is not", {}, {}, emu::PhoneEmulator::LogPacket(1, {}), false},
        {"no rules: 0x92", {}, {}, emu::MessagePacket(ext), true},
        {"mask refuses level 2", {{5, 0x0C}}, {}, Message("x", {}, 5, 0x02), false},
        {"mask passes level 4", {{5, 0x0C}}, {}, Message("x", {}, 5, 0x04), true},
        {"other subsystem passes", {{5, 0x0C}}, {}, Message("x", {}, 6, 0x02), true},
        {"first mask of the id decides", {{5, 0x01}, {5, 0x04}}, {}, Message("x", {}, 5, 0x04), false},
        {"rules refuse a log", {{5, 0x0C}}, {}, emu::PhoneEmulator::LogPacket(1, {}), false},
        {"text in the formatted text", {}, {"fault 12"}, Message("fault %d here", {12}), true},
        {"text missing", {}, {"overheat"}, Message("fault %d here", {12}), false},
        {"second text hits", {}, {"abc", "here"}, Message("fault here"), true},
        {"0x92 skips the text test", {}, {"absent"}, emu::MessagePacket(ext), true},
        {"mask before text", {{5, 0x01}}, {"fault"}, Message("fault", {}, 5, 0x04), false},
    };
    for (const Case& c : cases) {
        CTRUX_Async_MessageFilter f;
        for (const auto& m : c.masks)
            f.AddSubsystemMask(m.first, m.second);
        for (const auto& t : c.texts)
            f.AddText(t);
        EXPECT_EQ(f.Accept(static_cast<uint32_t>(c.packet.size()), c.packet.data()), c.accepted) << c.name;
        std::unique_ptr<CTRUX_Async_Filter> clone(f.Clone());
        EXPECT_EQ(clone->Accept(static_cast<uint32_t>(c.packet.size()), c.packet.data()), c.accepted) << c.name;
    }
}

TEST(AsyncMessageFilterTest, ListenerKeepsItsOwnCloneOfTheFilter)
{
    CTRUX_Async_Dispatcher d;
    CTRUX_Async_MessageCollector c;
    CTRUX_Async_MessageFilter f;
    f.AddText("keep");
    c.SetFilter(&f);
    f.Clear();  // no effect on the listener's copy
    d.AddListener(H(1), &c);
    Dispatch(d, Message("drop"), H(1));
    Dispatch(d, Message("keep me"), H(1));
    ASSERT_EQ(c.GetCount(), 1u);
    EXPECT_EQ(Messages(c)[0].text, "keep me");
}

TEST(AsyncMessageTest, FormatterConversions)
{
    struct Case {
        const char* format;
        std::vector<uint32_t> args;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"a %d b", {0xFFFFFFF6u}, "a -10 b"},
        {"a %u b", {0xFFFFFFF6u}, "a 4294967286 b"},
        {"x=%x.", {255}, "x=ff."},
        {"%c%c", {0x141, 'k'}, "Ak"},
        {"%lx and %ld", {0xABCu, 0xFFFFFFFFu}, "abc and -1"},
        {"a%sb", {1}, "asb"},
        {"%d then %d", {1}, "1 then %d"},
        {"100\\% of %d", {3}, "100\\% of 3"},
        {"no args %d", {}, "no args %d"},
        {"", {1}, ""},
        {"end %", {1}, "end "},
    };
    CTRUX_Async_Dispatcher d;
    CTRUX_Async_MessageCollector c;
    d.AddListener(H(1), &c);
    for (const Case& k : cases) {
        c.Clear();
        Dispatch(d, Message(k.format, k.args), H(1));
        const auto m = Messages(c);
        ASSERT_EQ(m.size(), 1u) << k.format;
        EXPECT_EQ(m[0].text, k.text) << k.format;
        EXPECT_EQ(m[0].arguments, k.args) << k.format;
    }
}

TEST(AsyncMessageTest, RecordFieldsAndSubsystemLevelNames)
{
    emu::DebugMessage in;
    in.format = "f";
    in.file = "rf_cal.c";
    in.line = 321;
    in.subsystem = 23;
    in.level = 8;
    in.timeStamp = 0x0102030405060708ull;
    const Bytes packet = emu::MessagePacket(in);
    CTRUX_Async_Message m;
    ASSERT_TRUE(TRUX_ReadAsyncMessage(packet.data(), static_cast<uint32_t>(packet.size()), false, true, m));
    EXPECT_EQ(m.GetFileName(), "rf_cal.c");
    EXPECT_EQ(m.GetLine(), 321);
    EXPECT_EQ(m.GetTimeStamp(), 0x0102030405060708ull);
    EXPECT_EQ(m.GetSubsystemLevelText(), "Factory Test Mode/Error");

    const std::vector<std::pair<std::pair<uint16_t, uint32_t>, std::string>> names = {
        {{0, 1}, "Legacy/Low"},         {{39, 2}, "ZJP Call/Medium"}, {{3000, 4}, "UMTS/High"},
        {{3012, 16}, "NAS TC/Fatal"},   {{4010, 8}, "GSM GPRS GSNDCP/Error"},
        {{40, 3}, "SSID:40/3"},         {{3013, 0xFFFFFFFF}, "SSID:3013/4294967295"},
    };
    for (const auto& n : names) {
        CTRUX_Async_Message r;
        r.subsystemId = n.first.first;
        r.levelMask = n.first.second;
        EXPECT_EQ(r.GetSubsystemLevelText(), n.second);
    }

    emu::DebugMessage ext = in;
    ext.extended = true;
    ext.extraWord = 0xCAFE;
    const Bytes raw = emu::MessagePacket(ext);
    CTRUX_Async_Message e;
    ASSERT_TRUE(TRUX_ReadAsyncMessage(raw.data(), static_cast<uint32_t>(raw.size()), true, true, e));
    EXPECT_EQ(e.raw, 1);
    EXPECT_EQ(e.extraWord, 0xCAFEu);
    EXPECT_TRUE(e.text.empty());
    EXPECT_TRUE(e.fileName.empty());
}

TEST(AsyncMessageTest, MalformedMessagesAreDroppedWithoutReadingPastThePacket)
{
    const Bytes good = Message("fault %d", {1, 2});
    std::vector<Bytes> bad;
    bad.push_back(Bytes(good.begin(), good.begin() + 19));  // header cut
    Bytes manyArgs = good;
    manyArgs[2] = 200;  // arguments past the end
    bad.push_back(manyArgs);
    Bytes noZero(good.begin(), good.end() - 1);  // file name without its zero
    bad.push_back(noZero);
    Bytes formatOnly(good.begin(), good.begin() + 28 + 4);  // format text without its zero
    bad.push_back(formatOnly);
    CTRUX_Async_Dispatcher d;
    CTRUX_Async_MessageCollector c;
    CTRUX_Async_MessageCollector textFiltered;
    CTRUX_Async_MessageFilter f;
    f.AddText("fault");
    textFiltered.SetFilter(&f);
    d.AddListener(H(1), &c);
    d.AddListener(H(1), &textFiltered);
    for (const Bytes& b : bad) {
        // Copies of exactly the bad size, so that a read past them is caught by the sanitizers.
        auto copy = std::make_unique<uint8_t[]>(b.size());
        std::memcpy(copy.get(), b.data(), b.size());
        d.DispatchPacket(static_cast<uint32_t>(b.size()), copy.get(), H(1));
    }
    EXPECT_EQ(c.GetCount(), 0u);
    EXPECT_EQ(textFiltered.GetCount(), 0u);
    Dispatch(d, good, H(1));
    EXPECT_EQ(c.GetCount(), 1u);
    EXPECT_EQ(textFiltered.GetCount(), 1u);
}

TEST(AsyncLogTest, LogFilterAndMaximumDropTheNewest)
{
    CTRUX_Async_Dispatcher d;
    CTRUX_Async_LogCollector c;
    CTRUX_Async_LogFilter f;
    f.AddId(0x5082);
    c.SetFilter(&f);
    c.SetMaxCount(3);
    d.AddListener(H(1), &c);
    for (uint8_t i = 0; i < 5; ++i) {
        Dispatch(d, emu::PhoneEmulator::LogPacket(0x5260, {i}), H(1));
        Dispatch(d, emu::PhoneEmulator::LogPacket(0x5082, {i, 0xAA}, 1000u + i), H(1));
    }
    ASSERT_EQ(c.GetCount(), 3u);
    std::vector<CTRUX_Async_LogPacket> logs;
    c.GetAll(logs);
    for (uint8_t i = 0; i < 3; ++i) {
        EXPECT_EQ(logs[i].GetPayloadByte(0), i);
        EXPECT_EQ(logs[i].GetPayloadByte(1), 0xAA);
        EXPECT_EQ(logs[i].GetPayloadByte(2), 0);  // past the payload
        EXPECT_EQ(logs[i].GetTimeStamp(), 1000u + i);
        EXPECT_EQ(logs[i].GetLength(), 14);
    }
    c.RemoveFirst();
    Dispatch(d, emu::PhoneEmulator::LogPacket(0x5082, {9}), H(1));
    c.GetAll(logs);
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0].GetPayloadByte(0), 1);
    EXPECT_EQ(logs[2].GetPayloadByte(0), 9);

    // An item length past the packet, or shorter than the item header: dropped.
    c.Clear();
    c.SetFilter(nullptr);
    Bytes longItem = emu::PhoneEmulator::LogPacket(0x5082, {1, 2, 3});
    longItem[4] = 200;
    Bytes shortItem = emu::PhoneEmulator::LogPacket(0x5082, {1, 2, 3});
    shortItem[4] = 4;
    Dispatch(d, longItem, H(1));
    Dispatch(d, shortItem, H(1));
    Dispatch(d, Bytes{0x10, 0, 0}, H(1));
    EXPECT_EQ(c.GetCount(), 0u);
}

TEST(AsyncEventTest, ReportsSplitIntoEvents)
{
    const Bytes report = emu::TimedEventReport({
        {0x101, {}, false, 0x1122334455667788ull},
        {0x102, {7}, true, 0xABCD},
        {0x103, {1, 2}, false, 5},
        {0xFFF, {1, 2, 3, 4, 5}, true, 6},
    });
    const auto events = TRUX_SplitEventReport(report.data(), static_cast<uint32_t>(report.size()), 1, 2);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].eventId, 0x101u);
    EXPECT_EQ(events[0].timeStampLow, 0x55667788u);
    EXPECT_EQ(events[0].timeStampHigh, 0x11223344u);
    EXPECT_EQ(events[0].payloadLength, 0u);
    EXPECT_EQ(events[1].timeStampLow, 0xABCDu);
    EXPECT_EQ(events[1].timeStampHigh, 0u);
    EXPECT_EQ(events[1].payload, Bytes{7});
    EXPECT_EQ(events[2].payload, (Bytes{1, 2}));
    EXPECT_EQ(events[3].eventId, 0xFFFu);
    EXPECT_EQ(events[3].payloadLength, 5u);
    EXPECT_EQ(events[3].wrapperId, 1u);
    EXPECT_EQ(events[3].wrapperWord, 2u);

    EXPECT_TRUE(TRUX_SplitEventReport(report.data(), 7, 1, 2).empty());

    const Bytes cut = emu::TruncatedEventReport({0x111, {4}, false, 9}, 0x222);
    const auto split = TRUX_SplitEventReport(cut.data(), static_cast<uint32_t>(cut.size()), 1, 2);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].eventId, 0x111u);
    EXPECT_EQ(split[1].eventId, TRUX_EVENT_UNMATCH_PAYLOAD_LENGTH);
    EXPECT_EQ(split[1].payloadLength, 0u);
    EXPECT_EQ(split[1].timeStampLow, 0x05060708u);
    EXPECT_EQ(split[1].wrapperId, 0xFFFFFFFFu);

    // A stream length past the packet: the events inside the packet only.
    Bytes overlong = emu::TimedEventReport({{0x101, {1}, true, 1}});
    overlong[1] = 0xFF;
    overlong[2] = 0x00;
    auto copy = std::make_unique<uint8_t[]>(overlong.size());
    std::memcpy(copy.get(), overlong.data(), overlong.size());
    const auto inside = TRUX_SplitEventReport(copy.get(), static_cast<uint32_t>(overlong.size()), 0, 0);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].eventId, 0x101u);
}

TEST(AsyncEventTest, EventCollectorUsesItsEventFilter)
{
    CTRUX_Async_Dispatcher d;
    CTRUX_Async_EventCollector c;
    CTRUX_Async_EventFilter f;
    f.AddId(0x102);
    c.SetFilter(&f);
    d.AddListener(H(1), &c);
    Dispatch(d, Message("not an event"), H(1));
    Dispatch(d, emu::TimedEventReport({{0x101, {}, false, 0}, {0x102, {1}, false, 0}, {0x102, {2}, true, 0}}), H(1));
    std::vector<CTRUX_Async_Event> events;
    c.GetAll(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].payload, Bytes{1});
    EXPECT_EQ(events[1].payload, Bytes{2});
    // A filter of another kind removes the event filter.
    CTRUX_Async_LogFilter logs;
    c.SetFilter(&logs);
    c.Clear();
    Dispatch(d, emu::TimedEventReport({{0x101, {}, false, 0}}), H(1));
    EXPECT_EQ(c.GetCount(), 1u);
}
