// Rx offset characterization data through the handler: a sweep measured at
// its reference channel completed over every characterized channel from
// the fixture's offsets, and measured offsets logged as characterization
// data to an XML file that the table reads back and xmllint accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "platform/Process.h"
#include "sweep/RxOffsetCharTableGenerator.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace {
namespace detail_RxCharDataTest {

namespace fs = std::filesystem;

constexpr uint32_t kLow = 19300, kRef = 19575, kHigh = 19850;  // band 3, 1815 / 1842.5 / 1870 MHz downlink
constexpr uint16_t kBand = 3;

int32_t RfMode() { return CBandHelper::BandNumberToRFMode(3, 10); }

std::string Fixture() { return std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/rxchar/rx_offset_char_lte_b3.xml"; }

// An Rx result record: band, instance, channel, LNA state, power mode 0,
// the devices' Rx action (1: result bit 0, 2: result bit 1) and result.
struct DeviceResult {
    unsigned device;
    uint16_t action;
    int16_t offset;
};
ESCSweepRecord RxResult(uint16_t type, uint16_t band, uint8_t instance, uint32_t channel, uint8_t lna,
                        const std::vector<DeviceResult>& results)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscRec::kSweepNumber, type);
    r.Set<uint8_t>(2, instance);
    r.Set<uint16_t>(EscRec::kBand, band);
    r.Set<uint32_t>(EscRec::kChannels, channel);
    r.Set<uint64_t>(EscRec::kOpcode, 0x4000);
    r.Set<uint16_t>(EscRec::kRxAction, uint16_t(1u << lna));
    r.Set<uint8_t>(EscRec::kRxPowerMode, 0);
    uint8_t mask = 0;
    for (const DeviceResult& d : results) {
        mask = uint8_t(mask | (1u << d.device));
        r.Set<uint16_t>(EscRec::RxMeasEntry(d.device) + EscRec::RxMeas::kAction, d.action);
        r.Set<int16_t>(EscRec::RxOffset(d.device, d.action == 2 ? 1 : 0), d.offset);
    }
    r.Set<uint8_t>(EscRec::kRxFlag, mask);
    return r;
}

// What a record says: band, channel and device 0 and 1 results (bit 0).
struct Seen {
    uint16_t band;
    uint32_t channel;
    int16_t device0;
    int16_t device1;
    bool operator==(const Seen&) const = default;
};
std::vector<Seen> Contents(const std::vector<ESCSweepRecord>& records)
{
    std::vector<Seen> out;
    for (const ESCSweepRecord& r : records)
        out.push_back({r.U16(EscRec::kBand), r.U32(EscRec::kChannels), r.Get<int16_t>(EscRec::RxOffset(0, 0)),
                       r.Get<int16_t>(EscRec::RxOffset(1, 0))});
    return out;
}
std::ostream& operator<<(std::ostream& o, const Seen& s)
{
    return o << "{band " << s.band << " ch " << s.channel << " " << s.device0 << " " << s.device1 << "}";
}

// The handler with its error stream kept.
class RecordingHandler : public CESCMeasHandlerLite {
public:
    RecordingHandler() : CESCMeasHandlerLite(nullptr, nullptr) {}
    std::vector<std::string> errors;

protected:
    void WriteError(const std::string& text) override { errors.push_back(text); }
};

class RxCharData : public ::testing::Test {
protected:
    void SetUp() override
    {
        RxOffsetCharTableGenerator::GetInstance().Clear();
        folder = fs::temp_directory_path() / ("rxchar-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        RxOffsetCharTableGenerator::GetInstance().Clear();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    RecordingHandler handler;
    fs::path folder;
};

// The fixture's chains 0 and 1 at the reference channel, the phone 1.5 dB
// (device 0, LNA 0), 0.5 dB (LNA 1) and -0.4 dB (device 1) off them: the
// empty channel list is filled with the characterized channels in ascending
// downlink frequency, and each channel gets the reference records with the
// characterized offset plus the phone's deviation, after the band's records.
TEST_F(RxCharData, CharacterizedSweepPredictsEveryChannelFromTheFixture)
{
    ASSERT_TRUE(RxOffsetCharTableGenerator::GetInstance().LoadFile(Fixture()));
    sweep s;
    s.sweepNumber = 8;
    s.records.push_back(RxResult(8, 1, 0, 300, 0, {{0, 1, 7}}));  // another band before
    s.records.push_back(RxResult(8, kBand, 0, kRef, 0, {{0, 1, -5}, {1, 1, -30}}));
    s.records.push_back(RxResult(8, kBand, 0, kRef, 1, {{0, 1, -105}}));
    s.records.push_back(RxResult(8, 7, 0, 3100, 0, {{0, 1, 9}}));  // another band after
    ESCSweepInfo info;
    info.groups.Devices.RxDeviceMask = 0b11;
    ESCRxParamBlock block;

    handler.Apply_Rx_Char_Data(s, info, block, int32_t(kRef), RfMode(), kBand, 0);

    EXPECT_EQ(block.Channels, (std::vector<int32_t>{int32_t(kLow), int32_t(kRef), int32_t(kHigh)}));
    EXPECT_EQ(info.RxChar.RefChannel, int32_t(kRef));
    // Deviations: device 0 LNA 0 +15, LNA 1 +5; device 1 LNA 0 -4.
    const std::vector<Seen> expected{
        {1, 300, 7, 0},
        {kBand, kRef, -5, -30},
        {kBand, kRef, -105, 0},
        {kBand, kLow, -30 + 15, -36 - 4},
        {kBand, kLow, -120 + 5, 0},
        {kBand, kRef, -20 + 15, -26 - 4},
        {kBand, kRef, -110 + 5, 0},
        {kBand, kHigh, -10 + 15, -16 - 4},
        {kBand, kHigh, -100 + 5, 0},
        {7, 3100, 9, 0},
    };
    EXPECT_EQ(Contents(s.records), expected);
}

// A reference record whose last device measures with Rx action 8 is no
// template; without characterized data for a channel the deviation alone
// is written; sweep type 114 measures 10 channels above the given
// reference and moves every listed channel but the last 10 up.
TEST_F(RxCharData, TemplatesAndChannelRules)
{
    RxCharOffsetMap kind4;
    kind4[{4, 0, kRef + 10, 0}] = -20;
    kind4[{4, 0, 19410, 0}] = -25;
    RxOffsetCharTableGenerator::GetInstance().SetRxOffsets(RfMode(), 0, 0, kind4);
    RxCharOffsetMap device1;
    device1[{4, 0, kRef + 10, 0}] = -30;
    RxOffsetCharTableGenerator::GetInstance().SetRxOffsets(RfMode(), 1, 0, device1);

    sweep s;
    s.sweepNumber = 114;
    s.records.push_back(RxResult(114, kBand, 0, kRef + 10, 0, {{0, 1, -12}}));
    s.records.push_back(RxResult(114, kBand, 0, kRef + 10, 0, {{0, 1, -12}, {1, 8, -33}}));
    ESCSweepInfo info;
    info.groups.Devices.RxDeviceMask = 0b11;
    ESCRxParamBlock block;
    block.Channels = {19400, 19500, 19600};

    handler.Apply_Rx_Char_Data(s, info, block, int32_t(kRef), RfMode(), kBand, 0);

    EXPECT_EQ(block.Channels, (std::vector<int32_t>{19410, 19510, 19600}));
    const std::vector<Seen> expected{
        {kBand, kRef + 10, -12, 0},
        {kBand, kRef + 10, -12, -33},
        {kBand, 19410, -25 + 8, 0},
        {kBand, 19510, 8, 0},
        {kBand, 19600, 8, 0},
    };
    EXPECT_EQ(Contents(s.records), expected);
}

// The measured offsets of a sweep written as characterization data: the
// first record of a key wins, Rx action 2 logs result bit 1, the file is
// well-formed, reads back into a table, and merges into an existing file.
TEST_F(RxCharData, LoggedOffsetsReadBackAndLint)
{
    const fs::path file = folder / "char.xml";
    {
        std::ofstream(file) << "<DEVud_Data><RxOffsetCharTable chain=\"5\" rf_mode=\"44\" instance=\"0\">"
                               "<RxOffsetCharV1 channel=\"1\" rx_cal_type=\"0\"><RxOffset pm=\"0\" offset=\"3\" lna=\"0\"/>"
                               "</RxOffsetCharV1></RxOffsetCharTable></DEVud_Data>";
    }
    sweep s;
    s.sweepNumber = 8;
    s.records.push_back(RxResult(8, kBand, 0, kLow, 0, {{0, 1, -31}, {1, 2, -41}}));
    s.records.push_back(RxResult(8, kBand, 0, kLow, 0, {{0, 1, -99}}));  // same key: not logged
    s.records.push_back(RxResult(8, kBand, 0, kHigh, 2, {{0, 1, -51}}));
    ESCSweepRecord withoutResults = RxResult(8, kBand, 0, kRef, 0, {{0, 1, -77}});
    withoutResults.Set<uint64_t>(EscRec::kOpcode, 0x200);
    s.records.push_back(withoutResults);
    ESCSweepInfo info;
    info.groups.Common.RfMode = RfMode();
    info.RxOffsetCharOutputPath = file.string();

    handler.Log_Rx_Offset_Char_Data(s, info);

    EXPECT_TRUE(handler.errors.empty());
    platform::ProcessOptions options;
    options.captureOutput = true;
    const platform::ProcessResult lint = platform::RunProcess({"xmllint", "--noout", file.string()}, 30000, options);
    if (lint.started)
        EXPECT_EQ(lint.exitCode, 0) << lint.output;
    RxOffsetCharTableGenerator read;
    ASSERT_TRUE(read.LoadFile(file.string()));
    RxCharOffsetMap chain0, chain1, earlier;
    read.GetRxOffsets(RfMode(), 0, 0, chain0);
    read.GetRxOffsets(RfMode(), 1, 0, chain1);
    read.GetRxOffsets(44, 5, 0, earlier);
    EXPECT_EQ(chain0, (RxCharOffsetMap{{{0, 0, kLow, 0}, -31}, {{0, 2, kHigh, 0}, -51}}));
    EXPECT_EQ(chain1, (RxCharOffsetMap{{{1, 0, kLow, 0}, -41}}));
    EXPECT_EQ(earlier, (RxCharOffsetMap{{{0, 0, 1, 0}, 3}}));
}

// A file that cannot be written is reported on the error stream; nothing
// is thrown and no file appears.
TEST_F(RxCharData, UnwritableFileIsReportedAndLeavesNoFile)
{
    sweep s;
    s.records.push_back(RxResult(8, kBand, 0, kLow, 0, {{0, 1, -31}}));
    ESCSweepInfo info;
    info.RxOffsetCharOutputPath = (folder / "missing" / "char.xml").string();
    handler.Log_Rx_Offset_Char_Data(s, info);
    EXPECT_EQ(handler.errors, std::vector<std::string>{"Error: Rx Offset Char Data not written to specified location"});
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace detail_RxCharDataTest
} // namespace
