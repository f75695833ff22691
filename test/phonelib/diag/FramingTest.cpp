// Diag framing: FCS-16, HDLC escaping, frame limits and the deframer, checked
// against known vectors and against the phone emulator's own codec.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "phone_emulator/EmulatorHdlc.h"
#include "phonelib/diag/CDiagDeframer.h"
#include "phonelib/diag/CProtAHDLC.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DataLogFileHandler.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const Bytes& payload, bool leading = false)
{
    Bytes out(kHdlcFrameBufferSize);
    const size_t n = HdlcEncode(payload.data(), payload.size(), out.data(), out.size(), leading);
    out.resize(n);
    return out;
}

struct Collected {
    std::vector<Bytes> packets;
    CDiagDeframer deframer{[this](const uint8_t* d, size_t n) { packets.emplace_back(d, d + n); }};
};

// A byte sink standing in for the port: records what the framer writes.
Bytes g_written;
int CaptureSend(void*, int, uint32_t count, const uint8_t* bytes, uint32_t* written)
{
    g_written.insert(g_written.end(), bytes, bytes + count);
    *written = count;
    return 0;
}
int NoReceive(void*, int, uint32_t* count, uint8_t*)
{
    *count = 0;
    return 0;
}
int NoFlush(void*, int) { return 0; }

} // namespace

TEST(HdlcFcs, MatchesTheCheckValueAndResidue)
{
    const std::string check = "123456789";
    const uint16_t fcs = HdlcCrc16(reinterpret_cast<const uint8_t*>(check.data()), check.size());
    EXPECT_EQ(fcs, 0x906E);
    // Payload followed by its FCS (low byte first) leaves the good-frame value,
    // the complement of the RFC 1662 residue 0xF0B8.
    Bytes withFcs(check.begin(), check.end());
    withFcs.push_back(fcs & 0xFF);
    withFcs.push_back(fcs >> 8);
    EXPECT_EQ(HdlcCrc16(withFcs.data(), withFcs.size()), kHdlcGoodCheck);
    EXPECT_EQ(static_cast<uint16_t>(~kHdlcGoodCheck), 0xF0B8);
    EXPECT_EQ(emu::Fcs16(withFcs), 0x0F47);
}

TEST(HdlcEncode, LoopbackRequestFrameIsExact)
{
    const Bytes loopback{0x7B, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
    const Bytes expected{0x7B, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x9D, 0x5F, 0x7E};
    EXPECT_EQ(Encode(loopback), expected);
    Bytes withLead = expected;
    withLead.insert(withLead.begin(), 0x7E);
    EXPECT_EQ(Encode(loopback, true), withLead);
}

TEST(HdlcEncode, EscapesFlagAndEscapeBytesIncludingTheFcs)
{
    // All-flag payload: every byte doubles.
    const Bytes flags(10, 0x7E);
    const Bytes frame = Encode(flags);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(frame[2 * i], 0x7D);
        EXPECT_EQ(frame[2 * i + 1], 0x5E);
    }
    // Find payloads whose FCS contains 0x7E / 0x7D and check the FCS bytes are escaped.
    int found = 0;
    for (uint32_t v = 0; v < 200000 && found < 2; ++v) {
        const Bytes p{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16)};
        const uint16_t fcs = HdlcCrc16(p.data(), p.size());
        const uint8_t lo = fcs & 0xFF;
        if (lo != 0x7E && lo != 0x7D)
            continue;
        const Bytes f = Encode(p);
        bool plainPayload = true;
        for (uint8_t b : p)
            plainPayload = plainPayload && b != 0x7E && b != 0x7D;
        if (!plainPayload)
            continue;
        ASSERT_GE(f.size(), 6u);
        EXPECT_EQ(f[3], 0x7D);
        EXPECT_EQ(f[4], lo ^ 0x20);
        EXPECT_EQ(f, emu::HdlcFrame(p));
        ++found;
    }
    EXPECT_GT(found, 0);
}

TEST(HdlcEncode, AgreesWithTheEmulatorBothWays)
{
    std::mt19937 rng(7);
    for (size_t size : {1u, 2u, 64u, 300u, 8192u}) {
        for (int round = 0; round < 5; ++round) {
            Bytes p(size);
            for (auto& b : p)
                b = static_cast<uint8_t>(rng() % 4 == 0 ? 0x7E - (rng() % 2) : rng());
            // library frame -> emulator reader
            const Bytes frame = Encode(p);
            emu::HdlcReader reader;
            auto frames = reader.Feed(frame.data(), frame.size());
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_TRUE(frames[0].fcsOk);
            EXPECT_EQ(frames[0].payload, p);
            // emulator frame -> library deframer
            Collected c;
            const Bytes ef = emu::HdlcFrame(p);
            c.deframer.Feed(ef.data(), ef.size());
            ASSERT_EQ(c.packets.size(), 1u);
            EXPECT_EQ(Bytes(c.packets[0].begin(), c.packets[0].end() - 2), p);
        }
    }
}

// The framer works on words and blocks of 8 and 16 bytes; these runs put
// every length remainder and start offset against the emulator's bytewise
// codec.
TEST(HdlcFcs, AgreesWithTheBitwiseReferenceAtEveryLengthAndOffset)
{
    std::mt19937 rng(3);
    Bytes data(1200);
    for (auto& b : data)
        b = static_cast<uint8_t>(rng());
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t n = 0; n <= 70; ++n)
            ASSERT_EQ(HdlcCrc16(data.data() + offset, n), emu::Fcs16(data.data() + offset, n)) << offset << " " << n;
    for (size_t n = 1000; n < 1040; ++n)
        ASSERT_EQ(HdlcCrc16(data.data() + 1, n), emu::Fcs16(data.data() + 1, n)) << n;
}

TEST(HdlcEncode, ControlBytesAtWordBoundariesAndExactCapacity)
{
    std::mt19937 rng(11);
    Bytes base(40);
    for (auto& b : base)
        b = static_cast<uint8_t>(0x20 + rng() % 0x40);  // no control bytes
    // One control byte, and a pair of them, at every position.
    for (size_t at = 0; at < base.size(); ++at) {
        for (uint8_t control : {uint8_t{0x7D}, uint8_t{0x7E}}) {
            Bytes one = base;
            one[at] = control;
            EXPECT_EQ(Encode(one), emu::HdlcFrame(one)) << at;
            if (at + 1 < base.size()) {
                Bytes two = one;
                two[at + 1] = static_cast<uint8_t>(control ^ 0x03);  // the other control byte
                EXPECT_EQ(Encode(two), emu::HdlcFrame(two)) << at;
            }
        }
    }
    // A frame fits a buffer of exactly its size; one byte less is refused
    // without writing past the buffer, wherever the last byte falls.
    for (size_t size : {7u, 8u, 9u, 15u, 16u, 17u, 100u}) {
        Bytes p(size);
        for (auto& b : p)
            b = static_cast<uint8_t>(rng() % 3 == 0 ? 0x7E : rng());
        const Bytes expected = emu::HdlcFrame(p, false, true);
        for (size_t capacity = expected.size() - 4; capacity <= expected.size(); ++capacity) {
            Bytes out(capacity + 16, 0xA5);
            const size_t n = HdlcEncode(p.data(), p.size(), out.data(), capacity, true);
            if (capacity == expected.size()) {
                ASSERT_EQ(n, expected.size());
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
            } else {
                EXPECT_EQ(n, 0u) << size << " " << capacity;
            }
            for (size_t i = capacity; i < out.size(); ++i)
                ASSERT_EQ(out[i], 0xA5) << size << " " << capacity;
        }
    }
}

TEST(CProtAHDLCSend, RefusesPayloadsOverTheLimitAndFramesTheLargestOne)
{
    CSerialPort port;
    ASSERT_EQ(port.OpenUserDefined(nullptr, 0, &CaptureSend, &NoReceive, &NoFlush), 1);
    DataLogFileHandler log;
    log.SetMask(0xFFFFFFFF);
    CProtAHDLC framer;
    framer.SetPort(&port);
    framer.SetLog(&log);

    Bytes big(kHdlcMaxPayload + 1, 0x11);
    g_written.clear();
    EXPECT_FALSE(framer.Send(big.data(), static_cast<uint32_t>(big.size()), 100, false));
    EXPECT_TRUE(g_written.empty());

    big.resize(kHdlcMaxPayload);
    EXPECT_TRUE(framer.Send(big.data(), static_cast<uint32_t>(big.size()), 100, false));
    EXPECT_EQ(g_written.size(), kHdlcMaxPayload + 3);

    // Escaping that would overflow the 16384-byte frame buffer is refused.
    Bytes flags(9000, 0x7E);
    g_written.clear();
    EXPECT_FALSE(framer.Send(flags.data(), static_cast<uint32_t>(flags.size()), 100, false));
    EXPECT_TRUE(g_written.empty());

    // Non-HDLC frame: unescaped, length-prefixed.
    framer.SetPacketMode(3);
    const Bytes p{0x4B, 0x7E, 0x7D};
    g_written.clear();
    EXPECT_TRUE(framer.Send(p.data(), 3, 100, false));
    EXPECT_EQ(g_written, (Bytes{0x7E, 0x01, 0x03, 0x00, 0x4B, 0x7E, 0x7D, 0x7E}));

    // The payload limit holds in this mode too: 16380 and 16381 bytes are
    // framed (five framing bytes around them), 16382 is refused.
    for (const size_t n : {kHdlcMaxPayload - 1, kHdlcMaxPayload}) {
        big.assign(n, 0x7E);
        g_written.clear();
        EXPECT_TRUE(framer.Send(big.data(), static_cast<uint32_t>(n), 100, false)) << n;
        ASSERT_EQ(g_written.size(), n + 5) << n;
        EXPECT_EQ(g_written[2] | (g_written[3] << 8), static_cast<int>(n));
        EXPECT_EQ(g_written.back(), 0x7E);
    }
    big.assign(kHdlcMaxPayload + 1, 0x11);
    g_written.clear();
    EXPECT_FALSE(framer.Send(big.data(), static_cast<uint32_t>(big.size()), 100, false));
    EXPECT_TRUE(g_written.empty());

    // Raw: as given.
    framer.SetPacketMode(2);
    g_written.clear();
    EXPECT_TRUE(framer.Send(p.data(), 3, 100, false));
    EXPECT_EQ(g_written, p);
}

TEST(CDiagDeframer, ReassemblesAcrossReadsAndSplitsBackToBackFrames)
{
    Collected c;
    const Bytes a = emu::HdlcFrame({0x4B, 0x7E, 0x01});
    const Bytes b = emu::HdlcFrame({0x7B, 0x7D, 0x02});
    // a split in the middle of an escape pair, then b in the same chunk as a's tail
    const size_t cut = 2;
    c.deframer.Feed(a.data(), cut);
    EXPECT_TRUE(c.packets.empty());
    Bytes rest(a.begin() + cut, a.end());
    rest.insert(rest.end(), b.begin(), b.end());
    c.deframer.Feed(rest.data(), rest.size());
    ASSERT_EQ(c.packets.size(), 2u);
    EXPECT_EQ(c.packets[0][1], 0x7E);
    EXPECT_EQ(c.packets[1][1], 0x7D);
    EXPECT_EQ(c.packets[0].size(), 5u);  // payload + FCS
}

// The deframer copies plain runs in bulk and decodes escape pairs in a tight
// loop; whatever the chunk boundaries, the packets must come out the same.
TEST(CDiagDeframer, AnyChunkSplitGivesTheSamePackets)
{
    std::mt19937 rng(5);
    std::vector<Bytes> payloads;
    for (size_t size : {1u, 7u, 8u, 9u, 33u, 300u, 2000u}) {
        Bytes p(size);
        for (auto& b : p)
            b = static_cast<uint8_t>(rng() % 5 == 0 ? 0x7D + rng() % 2 : rng());
        p[0] = 0x4B;
        payloads.push_back(p);
    }
    Bytes flags(500, 0x7E);
    flags[0] = 0x4B;
    payloads.push_back(flags);
    Bytes stream;
    for (const Bytes& p : payloads) {
        const Bytes f = emu::HdlcFrame(p);
        stream.insert(stream.end(), f.begin(), f.end());
    }
    // An oversize frame whose limit falls among escape pairs, then one more.
    Bytes huge(CDiagDeframer::kHdlcBufferSize + 50, 0x11);
    for (size_t i = CDiagDeframer::kHdlcBufferSize - 20; i < huge.size(); i += 2)
        huge[i] = 0x7D;
    const Bytes hugeFrame = emu::HdlcFrame(huge);
    stream.insert(stream.end(), hugeFrame.begin(), hugeFrame.end());
    const Bytes last = emu::HdlcFrame({0x7B, 0x7E, 0x7D, 0x7E});
    stream.insert(stream.end(), last.begin(), last.end());
    payloads.push_back({0x7B, 0x7E, 0x7D, 0x7E});

    for (int round = 0; round < 40; ++round) {
        Collected c;
        for (size_t at = 0; at < stream.size();) {
            const size_t n = std::min<size_t>(stream.size() - at, round == 0 ? 1 : 1 + rng() % (round < 20 ? 20 : 3000));
            c.deframer.Feed(stream.data() + at, n);
            at += n;
        }
        ASSERT_EQ(c.packets.size(), payloads.size()) << round;
        for (size_t k = 0; k < payloads.size(); ++k) {
            ASSERT_EQ(c.packets[k].size(), payloads[k].size() + 2) << round << " " << k;
            EXPECT_TRUE(std::equal(payloads[k].begin(), payloads[k].end(), c.packets[k].begin())) << round << " " << k;
        }
    }
}

TEST(CDiagDeframer, DropsBadFcsExceptForUncheckedKinds)
{
    struct Case {
        uint8_t code;
        bool delivered;
    };
    const Case cases[] = {{0x4B, false}, {0x7B, false}, {0x13, false}, {16, true}, {31, true}, {96, true}, {121, true}, {146, true}};
    for (const Case& k : cases) {
        Collected c;
        const Bytes bad = emu::HdlcFrame({k.code, 1, 2, 3}, true);
        c.deframer.Feed(bad.data(), bad.size());
        EXPECT_EQ(c.packets.size(), k.delivered ? 1u : 0u) << int(k.code);
    }
}

TEST(CDiagDeframer, OversizeFrameIsDroppedWithALogLineAndTheNextFrameSurvives)
{
    DataLogFileHandler log;
    std::vector<std::string> lines;
    log.SetMask(LOG_IO);
    log.SetCallback([](uint32_t, const uint8_t* record, void* user) {
        static_cast<std::vector<std::string>*>(user)->emplace_back(reinterpret_cast<const char*>(record + 8));
    }, &lines);
    Collected c;
    c.deframer.SetLog(&log);
    Bytes huge = emu::HdlcFrame(Bytes(20000, 0x4B));
    const Bytes good = emu::HdlcFrame({0x7B, 1, 2});
    huge.insert(huge.end(), good.begin(), good.end());
    // fed in pieces to cross the read boundaries as the receive thread would
    for (size_t at = 0; at < huge.size(); at += 4096)
        c.deframer.Feed(huge.data() + at, std::min<size_t>(4096, huge.size() - at));
    ASSERT_EQ(c.packets.size(), 1u);
    EXPECT_EQ(c.packets[0][0], 0x7B);
    bool logged = false;
    for (const auto& l : lines)
        logged = logged || l.find("ERROR THREAD READ---NON-HDLC data") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(CDiagDeframer, ErasesAnAllZeroTail)
{
    Collected c;
    const Bytes zeros(5, 0);
    c.deframer.Feed(zeros.data(), zeros.size());
    const Bytes good = emu::HdlcFrame({0x7B, 9});
    c.deframer.Feed(good.data(), good.size());
    ASSERT_EQ(c.packets.size(), 1u);
    EXPECT_EQ(c.packets[0].size(), 4u);
}

TEST(CDiagDeframer, NonHdlcFramesAcrossChunksAndOversize)
{
    Collected c;
    c.deframer.SetMode(3);
    Bytes stream = emu::NonHdlcFrame({0x4B, 0x7E, 0x05});
    Bytes tooBig = emu::NonHdlcFrame(Bytes(5000, 0xAB));
    stream.insert(stream.end(), tooBig.begin(), tooBig.end());
    Bytes last = emu::NonHdlcFrame({0x01, 0x02});
    stream.insert(stream.end(), last.begin(), last.end());
    for (size_t at = 0; at < stream.size(); at += 3)
        c.deframer.Feed(stream.data() + at, std::min<size_t>(3, stream.size() - at));
    ASSERT_EQ(c.packets.size(), 2u);
    EXPECT_EQ(c.packets[0], (Bytes{0x4B, 0x7E, 0x05}));
    EXPECT_EQ(c.packets[1], (Bytes{0x01, 0x02}));
}

TEST(CDiagDeframer, RawAnswersEndAtOkOrError)
{
    Collected c;
    c.deframer.SetMode(1);
    const std::string plain = "anything";
    c.deframer.Feed(reinterpret_cast<const uint8_t*>(plain.data()), plain.size());
    ASSERT_EQ(c.packets.size(), 1u);  // not waiting: the chunk as it came

    c.packets.clear();
    c.deframer.SetRawSend(true);
    const std::string answer = "\r\nO";
    const std::string tail = "K\r\nnoise\r\nERROR";
    c.deframer.Feed(reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
    EXPECT_TRUE(c.packets.empty());
    c.deframer.Feed(reinterpret_cast<const uint8_t*>(tail.data()), tail.size());
    ASSERT_EQ(c.packets.size(), 1u);
    EXPECT_EQ(std::string(c.packets[0].begin(), c.packets[0].end()), "\r\nOK");
}
