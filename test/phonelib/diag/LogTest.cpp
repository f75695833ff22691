// Library text log (categories, indents, mask, callback, components) and the
// DLF log records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "phonelib/diag/DataLogFileHandler.h"

namespace {

struct CallbackLines {
    std::vector<uint32_t> categories;
    std::vector<std::string> texts;
    static void Record(uint32_t size, const uint8_t* record, void* user)
    {
        auto* self = static_cast<CallbackLines*>(user);
        EXPECT_EQ(size, DataLogFileHandler::kCallbackRecordSize);
        self->categories.push_back(record[0] | (record[1] << 8));
        self->texts.emplace_back(reinterpret_cast<const char*>(record + 8));
    }
};

std::string ReadLogFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string LogTempPath(const std::string& name)
{
    return std::string(RFCAL_BINARY_DIR) + "/diag_log_test_" + std::to_string(getpid()) + "_" + name;
}

} // namespace

TEST(DataLogFileHandler, CategoryNamesAndIndents)
{
    struct Case {
        uint32_t category;
        const char* name;
        const char* indent;
    };
    const Case cases[] = {
        {0, "LOG_IO", ""},
        {0x1, "LOG_IO", ""},
        {0x10, "LOG_ERR", ""},
        {0x20, "LOG_IO_AHDLC", "  "},
        {0x30, "LOG_ERR", ""},
        {0x100, "LOG_INF_AHDLC", "  "},
        {0x200, "LOG_C_HIGH_LEVEL_START", ""},
        {0x800, "LOG_FN_DEV", "    "},
        {0x2000, "LOG_INF_DEV", "    "},
        {0x4000, "LOG_C_HIGH_LEVEL_STOP", ""},
        {0x8000, "LOG_NV_MANAGER_DEBUG", ""},
        {0x10000, "INVALID LOG LEVEL", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(LogCategoryName(c.category), c.name) << c.category;
        EXPECT_STREQ(LogCategoryIndent(c.category), c.indent) << c.category;
    }
}

TEST(DataLogFileHandler, WritesLinesByMaskToFileAndCallback)
{
    const std::string path = LogTempPath("lines.txt");
    std::remove(path.c_str());
    DataLogFileHandler log;
    CallbackLines cb;
    log.SetCallback(&CallbackLines::Record, &cb);
    // mask 0: nothing anywhere
    log.SetFileName(path);
    log.SetLoggingOn(true);
    log.TextOut(LOG_IO, "never %d", 1);
    EXPECT_TRUE(cb.texts.empty());

    log.SetMask(LOG_FN | LOG_IO_AHDLC | LOG_C_HIGH_LEVEL_START);
    ASSERT_TRUE(log.Start());
    log.TextOut(LOG_IO_AHDLC, "framed %d", 5);
    log.TextOut(LOG_ERR, "filtered");
    log.TextOut(LOG_C_HIGH_LEVEL_START, "DLIX_FTM_SET_MODE( eNewMode = %d )", 3);
    const std::string content = ReadLogFile(path);
    EXPECT_NE(content.find(",LOG_FN,Start Log\n"), std::string::npos);
    EXPECT_NE(content.find(",LOG_IO_AHDLC,  framed 5\n"), std::string::npos);
    EXPECT_NE(content.find(",LOG_C_HIGH_LEVEL_START,DLIX_FTM_SET_MODE( eNewMode = 3 )\n"), std::string::npos);
    EXPECT_EQ(content.find("filtered"), std::string::npos);
    EXPECT_NE(content.find("Enabled Log Flag Mask: 546 (0x222)"), std::string::npos);
    // each line begins with minute:second:millisecond and a tab
    int mm, ss, ms;
    EXPECT_EQ(std::sscanf(content.c_str(), "%2d:%2d:%3d\t", &mm, &ss, &ms), 3);
    ASSERT_FALSE(cb.texts.empty());
    EXPECT_EQ(cb.texts.back(), "DLIX_FTM_SET_MODE( eNewMode = 3 )");
    EXPECT_EQ(cb.categories.back(), LOG_C_HIGH_LEVEL_START);

    // a long text reaches the file whole and the callback cut
    const std::string longText(20000, 'x');
    log.TextOut(LOG_FN, "%s", longText.c_str());
    EXPECT_NE(ReadLogFile(path).find(longText), std::string::npos);
    EXPECT_EQ(cb.texts.back().size(), DataLogFileHandler::kCallbackTextMax);

    log.SetFileName("");
    log.Stop();
    const size_t sizeAfterStop = ReadLogFile(path).size();
    log.TextOut(LOG_FN, "after stop");
    EXPECT_EQ(ReadLogFile(path).size(), sizeAfterStop);
    std::remove(path.c_str());
}

TEST(DataLogFileHandler, ComponentsAndHexText)
{
    DataLogFileHandler log;
    for (const char* name : {"a", "b", "c", "d", "e"})
        log.AddComponent(name, false);
    EXPECT_TRUE(log.SetComponentEnable(4, true));
    EXPECT_TRUE(log.IsComponentLogEnabled(4));
    EXPECT_FALSE(log.SetComponentEnable(5, true));
    EXPECT_FALSE(log.IsComponentLogEnabled(5));

    const uint8_t bytes[] = {0x7E, 0x01, 0xAB};
    EXPECT_EQ(DataLogFileHandler::HexText(bytes, 3), "7E 01 AB ");
    EXPECT_EQ(DataLogFileHandler::HexText(bytes, 0), "");
    std::vector<uint8_t> big(20000, 0x11);
    EXPECT_EQ(DataLogFileHandler::HexText(big.data(), static_cast<long>(big.size())).size(), 13312u * 3);
}

TEST(DataLogFileHandler, ServiceProgrammingCodeIsRedacted)
{
    using Bytes = std::vector<uint8_t>;
    struct Case {
        Bytes packet;
        Bytes expected;
    };
    const Case cases[] = {
        {{65, '1', '2', '3', '4', '5', '6'}, {65, '*', '*', '*', '*', '*', '*'}},
        {{65, '1', '2'}, {65, '*', '*'}},
        {{20, 65, '1', '2', '3', '4', '5', '6', 9}, {20, 65, '*', '*', '*', '*', '*', '*', 9}},
        {{19, 65, '1', '2', '3', '4', '5', '6'}, {19, 65, '*', '*', '*', '*', '*', '*'}},
        {{75, '1', '2'}, {75, '1', '2'}},
        {{20, 75, '1', '2'}, {20, 75, '1', '2'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RedactDiagPacket(c.packet.data(), c.packet.size()), c.expected);
    EXPECT_EQ(PacketHexText(cases[0].packet.data(), 3), "41 2A 2A ");

    // a raw stream: the code is found in a frame and across a chunk border
    SpcStreamRedactor stream;
    const Bytes first{0x7E, 0x14, 0x41, '9', '8'};
    const Bytes second{'7', '6', '5', '4', 0x12, 0x34, 0x7E, 0x41, 'x'};
    const std::string a(reinterpret_cast<const char*>(stream.Apply(first.data(), first.size()).data()), first.size());
    const auto secondOut = stream.Apply(second.data(), second.size());
    const std::string b(secondOut.begin(), secondOut.end());
    EXPECT_EQ(a.substr(2), "A**");
    EXPECT_EQ(b.substr(0, 4), "****");
    EXPECT_EQ(b.substr(7), "Ax");  // not followed by digits: left alone
}

namespace {

struct DlfRecord {
    uint16_t length;
    uint16_t code;
    uint64_t timeStamp;
    std::string payload;
};

std::vector<DlfRecord> ReadDlf(const std::string& path)
{
    const std::string data = ReadLogFile(path);
    std::vector<DlfRecord> records;
    size_t at = 0;
    while (at + 12 <= data.size()) {
        DlfRecord r;
        const auto* p = reinterpret_cast<const uint8_t*>(data.data() + at);
        r.length = static_cast<uint16_t>(p[0] | (p[1] << 8));
        r.code = static_cast<uint16_t>(p[2] | (p[3] << 8));
        r.timeStamp = 0;
        for (int i = 7; i >= 0; --i)
            r.timeStamp = (r.timeStamp << 8) | p[4 + i];
        if (r.length < 12 || at + r.length > data.size())
            break;
        r.payload = data.substr(at + 12, r.length - 12);
        records.push_back(r);
        at += r.length;
    }
    EXPECT_EQ(at, data.size());
    return records;
}

} // namespace

TEST(DLF_LogFileHandler, WritesRecordsOfEachKind)
{
    const std::string path = LogTempPath("log.dlf");
    DLF_LogFileHandler dlf;
    ASSERT_TRUE(dlf.StartDLF(path));
    dlf.WriteHeader(6, 1, "432", "TRUX", "01/01/1970");
    const uint8_t spc[] = {65, '9', '9', '9', '9', '9', '9'};
    dlf.WriteRequest(spc, sizeof spc);
    const uint8_t response[] = {65, 1};
    dlf.WriteResponse(response, sizeof response);
    dlf.WriteText("note");
    // log packet: code 0x10, byte, outer length, item length 14, code 0x1234, ts 8 bytes, payload 2 bytes
    const uint8_t logPacket[] = {0x10, 0, 14, 0, 14, 0, 0x34, 0x12, 1, 2, 3, 4, 5, 6, 7, 8, 0xAA, 0xBB};
    dlf.WritePacket(logPacket, sizeof logPacket);
    // compressed message with two arguments
    std::vector<uint8_t> msg(32, 0);
    msg[0] = 146;
    msg[2] = 2;
    for (int i = 0; i < 8; ++i)
        msg[4 + i] = static_cast<uint8_t>(0x10 + i);
    msg[20] = 0xEF; msg[21] = 0xBE; msg[22] = 0xAD; msg[23] = 0xDE;
    msg[24] = 7;
    msg[28] = 9;
    dlf.WritePacket(msg.data(), msg.size());
    const uint8_t response99[] = {99, 1, 2};
    dlf.WritePacket(response99, sizeof response99);  // not a logged kind
    dlf.Close();
    dlf.WriteText("after close");

    const auto records = ReadDlf(path);
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].code, 0x1FFD);
    EXPECT_EQ(records[0].payload.size(), 152u);
    EXPECT_EQ(records[0].payload[0], 6);
    EXPECT_EQ(records[0].payload.substr(4, 3), "432");
    EXPECT_EQ(records[0].payload.substr(12, 4), "TRUX");
    EXPECT_EQ(records[0].payload.substr(53, 10), "01/01/1970");
    EXPECT_EQ(records[1].code, 0x1FEA);
    EXPECT_EQ(records[1].payload, std::string("A******"));  // the code never reaches the file
    EXPECT_EQ(records[2].code, 0x1FF0);
    EXPECT_EQ(records[3].code, 0x1FFC);
    EXPECT_EQ(records[3].payload, std::string("note", 5));
    EXPECT_EQ(records[4].code, 0x1234);
    EXPECT_EQ(records[4].timeStamp, 0x0807060504030201ull);
    EXPECT_EQ(records[4].payload, "\xAA\xBB");
    EXPECT_EQ(records[5].code, 0x1FEB);
    const std::string& m = records[5].payload;
    ASSERT_GE(m.size(), 28u);
    EXPECT_EQ(static_cast<uint8_t>(m[0]), 121);
    EXPECT_EQ(m[2], 2);
    EXPECT_EQ(m[20], 7);
    EXPECT_EQ(m[24], 9);
    EXPECT_EQ(m.substr(28), "KZT MSG: Hash <deadbeef>");
    EXPECT_EQ(records[5].timeStamp, 0x1716151413121110ull);
    // PC-clock stamps: units of 1.25 ms since 1980 in bits 16..63
    EXPECT_EQ(records[2].timeStamp & 0xFFFF, 0u);
    const double seconds = static_cast<double>(records[2].timeStamp >> 16) * 1.25 / 1000.0;
    EXPECT_GT(seconds, 1.3e9);
    std::remove(path.c_str());
}
