// The RF-test Rx measurement: its request, the result record and text, the
// IQ capture file and the IQ failure check. The phone library's blob command
// is played by a scripted command that hands out blobs as the library does.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "PhoneTestSupport.h"
#include "base/CApplicationException.h"
#include "phone/CFtmRfTestContext.h"
#include "phone/RfTestRxMeasure.h"
#include "phonelib/ftm/FtmPropertyList.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"

using namespace phone_test;

namespace {

struct Script {
    uint32_t code = 0;
    std::vector<std::pair<uint32_t, int64_t>> properties;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> blobs;
    std::vector<std::pair<uint32_t, uint64_t>> request;  // what was sent
    std::pair<uint32_t, uint32_t> words{0, 0};
};
Script g_script;

unsigned char ScriptedMeasure(DLIX_HANDLE, uint32_t first, uint32_t second, const FtmPropertyList* request,
                              FtmPropertyList* response, RfTestBlobList* blobs, uint32_t*, uint32_t* code)
{
    g_script.words = {first, second};
    g_script.request.clear();
    for (uint32_t i = 0; i < request->count; ++i) {
        const uint32_t id = request->entries[i].type;
        const uint64_t value = request->entries[i].value;
        g_script.request.emplace_back(id, value);
    }
    response->count = 0;
    for (const auto& [id, value] : g_script.properties) {
        response->entries[response->count].type = id;
        response->entries[response->count].value = static_cast<uint64_t>(value);
        ++response->count;
    }
    blobs->count = 0;
    for (const auto& [id, bytes] : g_script.blobs) {
        RfTestBlob& b = blobs->entries[blobs->count++];
        b.id = id;
        b.size = static_cast<uint32_t>(bytes.size());
        b.data = new uint8_t[bytes.size()];
        std::memcpy(b.data, bytes.data(), bytes.size());
    }
    *code = g_script.code;
    return 1;
}

std::vector<uint8_t> Int32s(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return out;
}

class RfTestRxMeasureTest : public PhoneLayerTest {
protected:
    void SetUp() override
    {
        PhoneLayerTest::SetUp();
        g_script = Script();
        SetRfTestRxMeasureBlobCommand(&ScriptedMeasure);
        phone.Attach(NextPort());
        repository->SetString("UUTID", "UNIT7", 3);
        repository->RemoveValue("PLL_ID_info");
        temp = platform::MapPath("C:\\Zentrova\\KIVRA\\Temp\\");
        std::filesystem::remove_all(temp);
        setting.technology = 3;
        setting.commandWord = 5;
        setting.carrier = 1;
        setting.device = 2;
        setting.expectedLevel = -65.7;
    }
    void TearDown() override
    {
        SetRfTestRxMeasureBlobCommand(nullptr);
        PhoneLayerTest::TearDown();
    }
    std::vector<std::filesystem::path> TempFiles()
    {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(temp))
            for (const auto& e : std::filesystem::directory_iterator(temp))
                if (e.path().filename() != "PhoneLog.txt")  // the phone library's own log lives here too
                    files.push_back(e.path());
        return files;
    }
    uint32_t Measure(bool verbose, const std::string& base = "")
    {
        RfTestRxMeasureRequest request;
        request.settings = {setting};
        request.result = &result;
        request.iqFileBaseName = base;
        request.verbose = verbose ? 1 : 0;
        return context.FTM_RF_TEST_RxMeasure(request);
    }

    IGlobalRepository* repository = GetGlobalRepository();
    EmulatedPhone phone;
    CFtmRfTestContext context;
    RfTestRxMeasureSetting setting;
    RfTestRxMeasureResult result;
    std::filesystem::path temp;
};

TEST_F(RfTestRxMeasureTest, RequestResultsAndTheMeasurementText)
{
    setting.rxPower = setting.lnaState = setting.selfTestSensitivity = 1;
    setting.lteOption = 1;
    setting.frequencyError = 1;
    setting.frequencyErrorParameter = 12.9;
    g_script.properties = {{4, -655}, {5, 2}, {19, -10250}, {20, 3}, {21, 1000}, {21, 2000}, {21, 3000},
                           {22, -50},  {22, -60}, {42, 1500}, {27, 0xFFFF}};
    EXPECT_EQ(Measure(true), 0u);
    const std::vector<std::pair<uint32_t, uint64_t>> expected = {
        {1, 1}, {2, 2}, {3, static_cast<uint64_t>(-650)}, {48, 1}, {4, 0}, {5, 0}, {19, 0}, {40, 0}, {41, 12}};
    EXPECT_EQ(g_script.request, expected);
    EXPECT_EQ(g_script.words, std::make_pair(5u, 3u));
    EXPECT_EQ(result.rxPower, -655);
    EXPECT_EQ(result.lnaState, 2);
    EXPECT_EQ(result.spursReported, 3u);
    EXPECT_DOUBLE_EQ(result.spurOffsets[2], 3000);
    EXPECT_DOUBLE_EQ(result.spurLevels[1], -60);
    EXPECT_EQ(result.statisticsPresent, 1);
    EXPECT_DOUBLE_EQ(result.statistics[0], -1);  // a 16-bit signed statistic
    const std::string debug = streams.Debug();
    EXPECT_NE(debug.find("\nSending Rx measure for Carrier: 1 Device: 2 with expected AGC -65\n"), std::string::npos);
    EXPECT_NE(debug.find("Rx Measure response was received with error code 0x0000\n"), std::string::npos);
    EXPECT_NE(debug.find("Measured Rx Power: -655 dBm10 Error: 0.2 dB\n Measured LNA state: 2\n Rx Self test - "
                         "Estimated Sensitivity -102.5dBm\n Rx Self Test - Num of spurs reported 3\n"
                         "Measure Rx frequency error: 1.5 KHz\nMeasured Min Rx Power: -1 dBm10\n"),
              std::string::npos)
        << debug;
    // Two spur levels for three spurs.
    EXPECT_NE(debug.find("Number of spur frequency offset and/or spur level doesn't match"), std::string::npos);
}

TEST_F(RfTestRxMeasureTest, TheIqCaptureFileHoldsExactlyTheBlob)
{
    std::vector<uint8_t> iq(6000);
    for (size_t i = 0; i < iq.size(); ++i)
        iq[i] = static_cast<uint8_t>((i * 37) ^ (i >> 3));
    setting.iqCapture = 1;
    g_script.properties = {{16, 7680000}, {15, 2}};
    g_script.blobs = {{13, iq}};
    EXPECT_EQ(Measure(true, "IQ cap/../run"), 0u);
    std::vector<std::filesystem::path> files = TempFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.rfind("IQ_cap____run_FS7680000_DF2_UNIT7_", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".bin");
    std::ifstream in(files[0], std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, iq);

    // Quiet: no sample-rate part; no base name: the blob is released unwritten.
    std::filesystem::remove_all(temp);
    EXPECT_EQ(Measure(false, "quiet"), 0u);
    files = TempFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("quietUNIT7_", 0), 0u);
    std::filesystem::remove_all(temp);
    EXPECT_EQ(Measure(true, ""), 0u);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(RfTestRxMeasureTest, AnIqCaptureFailureThrowsOnlyWhenACaptureWasAsked)
{
    struct Case {
        uint8_t iq;
        uint32_t code;
        bool throws;
    };
    const Case cases[] = {{1, 1u << 27, true}, {1, 1u << 29, true}, {1, 1u << 26, false}, {0, 1u << 27, false}};
    for (const Case& c : cases) {
        setting.iqCapture = c.iq;
        g_script.code = c.code;
        if (c.throws) {
            try {
                Measure(false);
                ADD_FAILURE() << c.code;
            } catch (const CApplicationException& e) {
                EXPECT_EQ(e.GetMessageText(), "Unable to fetch IQ data");
            }
        } else {
            EXPECT_EQ(Measure(false), c.code);
        }
    }
}

TEST_F(RfTestRxMeasureTest, MultiToneBlobsFillOnlyWhatTheyHold)
{
    setting.numberOfTones = 3;
    setting.multiToneSensitivity = setting.multiToneCToN = 1;
    result.toneCToN[2] = 77;
    g_script.properties = {{53, 3}};
    g_script.blobs = {{54, Int32s({-9000, -9100, -9200})}, {56, Int32s({1500, 1600})}};  // one C/N short
    Measure(true);
    EXPECT_EQ(g_script.request.back(), (std::pair<uint32_t, uint64_t>{54, 0}));
    EXPECT_DOUBLE_EQ(result.toneSensitivities[2], -9200);
    EXPECT_DOUBLE_EQ(result.toneCToN[1], 1600);
    EXPECT_DOUBLE_EQ(result.toneCToN[2], 77);
    EXPECT_NE(streams.Debug().find(" Number Tones 3\n Multi-Tones Estimated Sensitivity tone #0 -90dBm\n"),
              std::string::npos);
}

TEST_F(RfTestRxMeasureTest, WithoutTheLibraryCommandTheMeasurementReportsIt)
{
    SetRfTestRxMeasureBlobCommand(nullptr);
    EXPECT_EQ(Measure(false), static_cast<uint32_t>(-999));
    EXPECT_NE(streams.Error().find("DLIX_FTM_RF_TEST_CMD_RX_MEASURE_BLOB is not available in this build yet"),
              std::string::npos);
}

} // namespace
