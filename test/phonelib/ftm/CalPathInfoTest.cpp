// Calibration path information (version-0 property streams, plain and
// compressed answers) and RF path information (packets, compression, length
// checks), on hand-made streams and against the emulated phone.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/ftm/CalPathInfo.h"
#include "phonelib/ftm/DlixFtmUnifiedApi.h"

namespace cal_path_info_test {

using Bytes = std::vector<uint8_t>;
using diagwire::Put16;
using diagwire::Put32;

void Prop(Bytes& s, uint32_t type, const Bytes& data, uint32_t length = 0xFFFFFFFF)
{
    Put32(s, type);
    Put32(s, length == 0xFFFFFFFF ? static_cast<uint32_t>(data.size()) : length);
    Put32(s, 0);
    s.insert(s.end(), data.begin(), data.end());
}

template <typename T>
T At(const UnifiedTxRxCalPathInfo& o, size_t at)
{
    T v;
    std::memcpy(&v, o.bytes.data() + at, sizeof v);
    return v;
}

struct Parser {
    DataLogFileHandler log;
    std::string path;
    std::unique_ptr<UnifiedTxRxCalPathInfo> out = std::make_unique<UnifiedTxRxCalPathInfo>();
    Parser()
    {
        path = ::testing::TempDir() + "cal_path_" + std::to_string(getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".txt";
        log.SetFileName(path);
        log.SetMask(0xFFFF);
        log.SetLoggingOn(true);
        log.Start();
    }
    ~Parser() { std::remove(path.c_str()); }
    bool Run(const Bytes& s) { return FTM_UNIFIED_TX_RX_CAL_PATH_PROCESS_VERSION0_INFO(s.data(), s.size(), *out, log); }
    bool Logged(const std::string& text)
    {
        std::ifstream f(path);
        std::stringstream t;
        t << f.rdbuf();
        return t.str().find(text) != std::string::npos;
    }
};

constexpr size_t Band0 = CalPath::kBands;
constexpr size_t Path0 = Band0 + CalPath::Band::kPaths;

Bytes FullStream()
{
    Bytes s;
    Prop(s, 2, {66, 0});
    Prop(s, 3, {9});
    Prop(s, 16, {1, 0, 0, 0, 2, 0, 0, 0});
    Prop(s, 4, {0x34, 0x12});
    Prop(s, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Prop(s, 6, {0xAA, 4, 3, 2, 1});
    Prop(s, 7, {0x11, 0x22});
    Prop(s, 8, {0x33});
    Prop(s, 9, {2, 5, 0, 6, 0});
    Prop(s, 10, {1, 7, 0});
    Prop(s, 11, {}, 24);  // container: its properties follow
    Prop(s, 99, {1, 2, 3, 4});
    Prop(s, 0, {});       // length 0: skipped
    Bytes ndr{0xEE, 0x01, 0x02, 0x03};  // leading byte, then uint16, byte
    Put32(ndr, 100);
    Put32(ndr, 200);
    ndr.insert(ndr.end(), {6, 1, 2, 3, 4, 5, 6});
    Prop(s, 17, ndr);
    Bytes second{0x05, 0x00, 0x07};
    Put32(second, 300);
    Put32(second, 400);
    second.push_back(0);
    Prop(s, 17, second);
    Prop(s, 14, {3});
    Bytes entries;
    Put16(entries, 1);
    Put16(entries, 10);
    Put16(entries, 11);
    Put32(entries, 12);
    entries.push_back(2);
    Put32(entries, 13);
    Put32(entries, 14);
    Prop(s, 15, entries);
    return s;
}

TEST(CalPathParse, VersionZeroStreamFillsTheRecord)
{
    Parser p;
    ASSERT_TRUE(p.Run(FullStream()));
    const auto& o = *p.out;
    using namespace CalPath;
    EXPECT_EQ(At<uint16_t>(o, kBandCount), 1);
    EXPECT_EQ(At<uint16_t>(o, Band0 + Band::kBandId), 66);
    EXPECT_EQ(o.bytes[Band0 + Band::kByte], 9);
    EXPECT_EQ(At<uint32_t>(o, Band0 + Band::kValueB), 2u);
    EXPECT_EQ(At<uint16_t>(o, Band0 + Band::kPathCount), 1);
    EXPECT_EQ(At<uint16_t>(o, Path0 + Path::kId), 0x1234);
    EXPECT_EQ(o.bytes[Path0 + Path::kRfm + 9], 10);
    EXPECT_EQ(o.bytes[Path0 + Path::kProp6Byte], 0xAA);
    EXPECT_EQ(At<uint32_t>(o, Path0 + Path::kProp6Value), 0x01020304u);
    EXPECT_EQ(o.bytes[Path0 + Path::kProp7First], 0x11);
    EXPECT_EQ(o.bytes[Path0 + Path::kProp7Second], 0x22);
    EXPECT_EQ(o.bytes[Path0 + Path::kProp8], 0x33);
    EXPECT_EQ(o.bytes[Path0 + Path::kRxCount], 2);
    EXPECT_EQ(At<uint16_t>(o, Path0 + Path::kRx + 2), 6);
    EXPECT_EQ(At<uint16_t>(o, Path0 + Path::kTx), 7);
    EXPECT_EQ(o.bytes[Path0 + Path::kNdrLead], 0xEE);
    const size_t n0 = Path0 + Path::kNdr;
    EXPECT_EQ(At<uint16_t>(o, n0), 0x0201);
    EXPECT_EQ(o.bytes[n0 + 3], 6);
    EXPECT_EQ(o.bytes[n0 + 7], 4);  // four of the six extra bytes kept
    EXPECT_EQ(At<uint32_t>(o, n0 + 12), 200u);
    EXPECT_EQ(At<uint32_t>(o, n0 + 16 + 8), 300u);  // the second state has no leading byte
    const size_t idc = Band0 + Band::kIdcs;
    EXPECT_EQ(o.bytes[Band0 + Band::kIdcCount], 1);
    EXPECT_EQ(o.bytes[idc + Idc::kType], 3);
    EXPECT_EQ(At<uint16_t>(o, idc + Idc::kEntryCount), 1);
    EXPECT_EQ(At<uint32_t>(o, idc + Idc::kEntries + Idc::kValues + 4), 14u);
    EXPECT_TRUE(p.Logged("Unsupported data type 99, skip."));
}

TEST(CalPathParse, StreamsThatFail)
{
    struct Case {
        const char* name;
        Bytes stream;
        const char* text;
    };
    Bytes pathFirst;
    Prop(pathFirst, 4, {1, 0});
    Bytes rxShort;
    Prop(rxShort, 2, {1, 0});
    Prop(rxShort, 4, {1, 0});
    Prop(rxShort, 9, {3, 1, 0, 2, 0, 3});
    Bytes fiveIdc;
    Prop(fiveIdc, 2, {1, 0});
    for (int i = 0; i < 5; ++i)
        Prop(fiveIdc, 14, {static_cast<uint8_t>(i)});
    Bytes tooManyNdr;
    Prop(tooManyNdr, 2, {1, 0});
    Prop(tooManyNdr, 4, {1, 0});
    for (int i = 0; i < 33; ++i) {
        Bytes state;
        if (i == 0)
            state.push_back(1);
        state.insert(state.end(), {static_cast<uint8_t>(i), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        Prop(tooManyNdr, 17, state);
    }
    Bytes pastEnd;
    Prop(pastEnd, 2, {1, 0});
    Put32(pastEnd, 3);
    Put32(pastEnd, 50);
    Put32(pastEnd, 0);
    pastEnd.push_back(1);
    Bytes rfmSize;
    Prop(rfmSize, 2, {1, 0});
    Prop(rfmSize, 4, {1, 0});
    Prop(rfmSize, 5, {1, 2, 3});
    const Case cases[] = {
        {"path first", pathFirst, "Cannot receive this data type ahead of band data type ."},
        {"rx list length", rxShort, "Incorrect FTM_RF_PATH_INFO_TX_RX_ASSOCIATED_RX_PROP data type size."},
        {"fifth IDC", fiveIdc, "Number of IDC properties received exceeds Max Number of IDC Types."},
        {"33 NDR states", tooManyNdr, "Max number of NDR states exceeded ."},
        {"data past the end", pastEnd, "Not enough Bytes to parse ."},
        {"RFM size", rfmSize, "Incorrect FTM_RF_PATH_INFO_TX_RX_RFM_PATH_PROP blob type size ."},
    };
    Parser p;  // one record, cleared between the cases
    for (const Case& c : cases) {
        std::fill(p.out->bytes.begin(), p.out->bytes.end(), 0);
        EXPECT_FALSE(p.Run(c.stream)) << c.name;
        EXPECT_TRUE(p.Logged(c.text)) << c.name;
    }
    // A path with 32 states is accepted.
    std::fill(p.out->bytes.begin(), p.out->bytes.end(), 0);
    Bytes ok = tooManyNdr;
    ok.resize(ok.size() - 24);
    ASSERT_TRUE(p.Run(ok));
    EXPECT_EQ(p.out->bytes[Path0 + CalPath::Path::kNdr + 16 * 31], 31);
}

class CalPathFetchTest : public family::PhoneFixture {
protected:
    // The phone's answer: uint16, uint32 total (payload + 18), payload.
    static Bytes Answer(const Bytes& payload)
    {
        Bytes a;
        Put16(a, 0);
        Put32(a, static_cast<uint32_t>(payload.size() + 18));
        a.insert(a.end(), payload.begin(), payload.end());
        return a;
    }
    static Bytes Plain(uint32_t header, const Bytes& stream)
    {
        Bytes p;
        Put32(p, header);
        p.resize(16, 0);
        Put32(p, 0);  // version
        p.insert(p.end(), stream.begin(), stream.end());
        return p;
    }
    emu::FtmEngine ftm{model};
};

TEST_F(CalPathFetchTest, PlainAndCompressedAnswers)
{
    FtmPropertyList request;
    request.count = 1;
    request.entries[0] = {3, 4};
    auto out = std::make_unique<UnifiedTxRxCalPathInfo>();
    out->bytes[CalPath::kSize - 1] = 0x77;  // cleared by the fetch
    ftm.SetDelayedAnswer(122, 7, Answer(Plain(0x0100, FullStream())));
    ASSERT_EQ(DLIX_FTM_GET_UNIFIED_TX_RX_CAL_PATH_INFO(handle, &request, out.get()), 1) << LogText();
    EXPECT_EQ(out->bytes[CalPath::kSize - 1], 0);
    EXPECT_EQ(At<uint32_t>(*out, CalPath::kHeaderValue), 0x0100u);
    EXPECT_EQ(At<uint16_t>(*out, Path0 + CalPath::Path::kId), 0x1234);
    const auto requests = phone.Requests();
    const Bytes& sent = requests.back();
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 8), (Bytes{128, 11, 122, 0, 7, 0, 18 + 4 + 12, 0}));

    // Compressed: the inflated block carries the header value at 12.
    Bytes block(12, 0);
    Put32(block, 0xBEEF);
    Put32(block, 0);
    const Bytes stream = FullStream();
    block.insert(block.end(), stream.begin(), stream.end());
    Bytes packed(compressBound(block.size()) + block.size());
    uLongf packedLength = packed.size();
    ASSERT_EQ(compress(packed.data(), &packedLength, block.data(), block.size()), Z_OK);
    packed.resize(packedLength);
    packed.resize(block.size(), 0);  // the answer's payload length is the inflated size
    ftm.SetDelayedAnswer(122, 7, Answer(packed));
    ASSERT_EQ(DLIX_FTM_GET_UNIFIED_TX_RX_CAL_PATH_INFO(handle, &request, out.get()), 1) << LogText();
    EXPECT_EQ(At<uint32_t>(*out, CalPath::kHeaderValue), 0xBEEFu);
    EXPECT_EQ(At<uint16_t>(*out, Band0 + CalPath::Band::kBandId), 66);

    Bytes shortTotal;
    Put16(shortTotal, 0);
    Put32(shortTotal, 18);
    shortTotal.push_back(0);
    ftm.SetDelayedAnswer(122, 7, shortTotal);
    EXPECT_EQ(DLIX_FTM_GET_UNIFIED_TX_RX_CAL_PATH_INFO(handle, &request, out.get()), 0);
    EXPECT_TRUE(Logged("FTM_GET_UNIFIED_TX_RX_CAL_PATH_INFO(). Incorrect Response packet length ."));
    EXPECT_EQ(DLIX_FTM_GET_UNIFIED_TX_RX_CAL_PATH_INFO(handle, nullptr, out.get()), 0);
}

TEST_F(CalPathFetchTest, RfPathInformationInPackets)
{
    const uint8_t request[5] = {1, 2, 0, 3, 4};
    auto out = std::make_unique<RfPathInformation>();
    Bytes data;
    Put16(data, 1);
    Put16(data, 2);
    for (int i = 0; i < 86; ++i)
        data.push_back(static_cast<uint8_t>(i));
    Bytes first{0, 0, 0};
    first.insert(first.end(), data.begin(), data.begin() + 50);
    Bytes second{1, 0, 0};
    second.insert(second.end(), data.begin() + 50, data.end());
    ftm.SetRfPathPackets({first, second});
    ASSERT_EQ(DLIX_FTM_GET_RF_PATH_INFORMATION(handle, request, out.get()), 1) << LogText();
    EXPECT_EQ(out->bytes[RfPath::kLastPacket], 1);
    EXPECT_EQ(out->bytes[RfPath::kVersion], 1);
    EXPECT_EQ(out->bytes[RfPath::kEntryCount], 2);
    EXPECT_EQ(out->bytes[7], 0);
    EXPECT_EQ(out->bytes[50], 43);
    EXPECT_EQ(out->bytes[50 + 42], 85);
    const auto requests = phone.Requests();
    const Bytes& sent = requests.back();
    EXPECT_EQ(Bytes(sent.end() - 5, sent.end()), (Bytes{1, 2, 0, 3, 4}));

    // Compressed, version 0.
    Bytes v0;
    Put16(v0, 0);
    Put16(v0, 1);
    for (int i = 0; i < 26; ++i)
        v0.push_back(static_cast<uint8_t>(100 + i));
    Bytes packed(compressBound(v0.size()));
    uLongf n = packed.size();
    ASSERT_EQ(compress(packed.data(), &n, v0.data(), v0.size()), Z_OK);
    packed.resize(n);
    Bytes one{1, 1, 0};
    one.insert(one.end(), packed.begin(), packed.end());
    ftm.SetRfPathPackets({one});
    ASSERT_EQ(DLIX_FTM_GET_RF_PATH_INFORMATION(handle, request, out.get()), 1) << LogText();
    EXPECT_EQ(out->bytes[7 + 25], 125);
    EXPECT_EQ(out->bytes[50], 0);  // cleared by the fetch

    struct Case {
        std::vector<Bytes> packets;
        int skew;
        const char* text;
    };
    Bytes wrongCount = one;
    wrongCount[1] = 0;
    const Case failures[] = {
        {{second}, 1, "packet length in response Header  54 and Response Length received by Diag 53 in bytes are different"},
        {{Bytes{1, 0}}, 0, "FTM_GET_RF_PATH_INFORMATION(): Not enough response bytes to process"},
        {{Bytes{1, 0, 0, 1, 0, 2, 0, 9}}, 0, " Insufficient response bytes for Version 1 to process "},
    };
    for (const Case& c : failures) {
        ftm.SetRfPathPackets(c.packets, c.skew);
        EXPECT_EQ(DLIX_FTM_GET_RF_PATH_INFORMATION(handle, request, out.get()), 0) << c.text;
        EXPECT_TRUE(Logged(c.text)) << c.text;
    }
    EXPECT_EQ(DLIX_FTM_GET_RF_PATH_INFORMATION(handle, nullptr, out.get()), 0);
    EXPECT_TRUE(Logged("FTM_GET_RF_PATH_INFORMATION(). Request or response packet is NULL."));
}

} // namespace cal_path_info_test
