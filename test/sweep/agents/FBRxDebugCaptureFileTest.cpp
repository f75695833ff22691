// FBRx debug captures fetched from the emulated phone and written as text
// files under the installation's temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "phone_emulator/FbrxDebugCaptures.h"
#include "sweep/EscFBRxDebugCaptureText.h"
#include "sweep/agents/EscFBRxDebugCaptures.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct Capture {
    uint32_t channel;
    uint8_t gainState, mode, good;
    std::vector<uint32_t> tx, rx;
    uint16_t txLength, rxLength;
};

void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The capture buffer as the phone lays it out: count, then the entries.
Bytes CaptureBuffer(uint8_t count, const std::vector<Capture>& captures)
{
    using namespace FBRxDebugCapture;
    Bytes b(1 + kEntrySize * captures.size(), 0);
    b[0] = count;
    for (size_t k = 0; k < captures.size(); ++k) {
        const Capture& c = captures[k];
        const size_t e = 1 + kEntrySize * k;
        Put32(b, e + kChannel, c.channel);
        b[e + kGainState] = c.gainState;
        b[e + kFBRxMode] = c.mode;
        b[e + kIsSampleGood] = c.good;
        b[e + kTxSampleLength] = uint8_t(c.txLength);
        b[e + kTxSampleLength + 1] = uint8_t(c.txLength >> 8);
        b[e + kRxSampleLength] = uint8_t(c.rxLength);
        b[e + kRxSampleLength + 1] = uint8_t(c.rxLength >> 8);
        for (size_t i = 0; i < c.tx.size(); ++i)
            Put32(b, e + kTxSamples + 4 * i, c.tx[i]);
        for (size_t i = 0; i < c.rx.size(); ++i)
            Put32(b, e + kRxSamples + 4 * i, c.rx[i]);
    }
    return b;
}

std::vector<Capture> TwoCaptures()
{
    std::vector<uint32_t> rx;
    for (uint32_t v = 1000; v < 1800; ++v)
        rx.push_back(v);
    return {{18300, 2, 1, 1, {10, 20, 30}, {7}, 3, 0}, {4294967295u, 0, 255, 0, {1, 2}, rx, 2, 1200}};
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path TempFolder() { return agent_test::InstallRoot().Path() / "drive_c" / "Zentrova" / "KIVRA" / "Temp"; }
fs::path DebugFolder() { return TempFolder() / "Debug"; }

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class FBRxDebugCaptureFile : public ::testing::Test {
protected:
    agent_test::CurrentPhone phone;
    emu::FbrxDebugCaptures captures{phone.model};
    test_support::StreamCapture streams;
};

TEST_F(FBRxDebugCaptureFile, WritesTheGoldenFileAndOverwritesIt)
{
    captures.SetCaptures(CaptureBuffer(2, TwoCaptures()), 4000);
    ESC_SaveFBRxDebugCaptures("FBRxCapturesGolden");
    const fs::path file = DebugFolder() / "FBRxCapturesGolden.txt";
    EXPECT_EQ(ReadFile(file), ReadFile(fs::path(FBRX_DEBUG_FIXTURES) / "two_captures.txt"));
    EXPECT_EQ(captures.Requests(), 4);  // 12822 capture bytes in answers of at most 4000

    // No captures: the same name gives an empty file.
    captures.SetCaptures(CaptureBuffer(0, {}));
    ESC_SaveFBRxDebugCaptures("FBRxCapturesGolden");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadFile(file), "");
}

TEST_F(FBRxDebugCaptureFile, CountAboveTheBufferIsCutTo136)
{
    captures.SetCaptures(CaptureBuffer(200, {TwoCaptures()[0]}));
    ESC_SaveFBRxDebugCaptures("FBRxCapturesTooMany");
    const std::string text = ReadFile(DebugFolder() / "FBRxCapturesTooMany.txt");
    EXPECT_EQ(Count(text, "Channel: "), 136u);
    EXPECT_EQ(text.rfind("Channel: 18300\n", 0), 0u);
    EXPECT_NE(streams.Debug().find("reports 200 captures"), std::string::npos) << streams.Debug();
}

TEST_F(FBRxDebugCaptureFile, BaseNamesLeavingTheDebugFolderAreRefused)
{
    captures.SetCaptures(CaptureBuffer(1, {TwoCaptures()[0]}));
    for (const char* name : {"..\\FBRxEscape", "../FBRxEscape", "sub\\FBRxEscape", "sub/FBRxEscape", "..", "a..b"}) {
        streams.Clear();
        ESC_SaveFBRxDebugCaptures(name);
        EXPECT_NE(streams.Debug().find("Error in opening the FBRX file to write the debug char data"), std::string::npos)
            << name;
    }
    EXPECT_FALSE(fs::exists(TempFolder() / "FBRxEscape.txt"));
    EXPECT_FALSE(fs::exists(DebugFolder() / "sub"));
    // A plain name is written.
    streams.Clear();
    ESC_SaveFBRxDebugCaptures("FBRx_Plain-1");
    EXPECT_TRUE(fs::exists(DebugFolder() / "FBRx_Plain-1.txt"));
    EXPECT_EQ(streams.Debug().find("Error in opening"), std::string::npos);
}

TEST_F(FBRxDebugCaptureFile, FetchFailureThrowsAndWritesNothing)
{
    // No capture script: the phone answers the command with a diag error.
    const std::string thrown = agent_test::Thrown([] { ESC_SaveFBRxDebugCaptures("FBRxNotFetched"); });
    EXPECT_EQ(thrown, "Failed FTM function call: DLIX_FTM_FBRX_DEBUG_GET_SAMPLE_CAPTURES\n"
                      "   Possible causes: \n"
                      "      - Could not communicate with the device under test\n"
                      "      - Device software doesn't support the FTM command");
    EXPECT_FALSE(fs::exists(DebugFolder() / "FBRxNotFetched.txt"));
    try {
        std::vector<uint8_t> buffer;
        ESC_FetchFBRxDebugCaptures(buffer);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        std::string file;
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        EXPECT_EQ(line, 3337);
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
    }
}

TEST_F(FBRxDebugCaptureFile, FoldersThatCannotBeMadeThrow)
{
    captures.SetCaptures(CaptureBuffer(1, {TwoCaptures()[0]}));
    ESC_SaveFBRxDebugCaptures("FBRxFolders");  // both folders exist now
    fs::remove_all(DebugFolder());
    std::ofstream(DebugFolder()) << "a file where the Debug folder goes";
    EXPECT_EQ(agent_test::Thrown([] { ESC_SaveFBRxDebugCaptures("FBRxFolders"); }),
              "FBRx: Failed to create directory: C:\\Zentrova\\KIVRA\\Temp\\\\Debug");
    fs::remove(DebugFolder());
    fs::remove_all(TempFolder());
    std::ofstream(TempFolder()) << "a file where the Temp folder goes";
    EXPECT_EQ(agent_test::Thrown([] { ESC_SaveFBRxDebugCaptures("FBRxFolders"); }),
              "FBRx: Failed to create directory: C:\\Zentrova\\KIVRA\\Temp\\");
    fs::remove(TempFolder());
}

} // namespace
