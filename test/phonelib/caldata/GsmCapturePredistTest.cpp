// GSM Tx predistortion from captured waveforms on an emulator handle:
// synthetic captures made from the built-in envelope through a known PA
// (gain compression, AM-PM, a phase ramp, a known delay) give back the
// ramp, the delay and a monotonic curve staged under the mapping's types;
// the window-start clamps, the swapped burst start and its 5,500 points;
// the self-cal DPD's reference dump; the joined item built from a capture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "CalExceptionCapture.h"
#include "GsmCaptureSynth.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/GsmCapturePredist.h"
#include "phonelib/caldata/GsmPredistReference.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "platform/PathMap.h"

namespace {

constexpr uint16_t kGsmMode = 10;

using gsm_capture_synth::CapturedValue;
using gsm_capture_synth::CaptureShape;
using gsm_capture_synth::DpdReferenceDb;
using gsm_capture_synth::LinearReferenceDb;
using gsm_capture_synth::NewCapture;
using gsm_capture_synth::PaLevel;
using gsm_capture_synth::Point;
using gsm_capture_synth::SetSample;

class GsmCapturePredistTest : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        TRUX_CalDataManager& m = Manager();
        int id = 64000;
        for (int type : {168, 171})
            for (int index : {1, 2})
                m.RegisterElement(id++, "GSM_PREDIST", 64, 3, 1, type, kGsmMode, index);
        m.RegisterElement(id++, "GSM_REF_POWER", 2, 3, 1, 131, kGsmMode, 0);
        m.RegisterElement(id++, "GSM_LIN_TX_GAIN", 1, 1, 1, 180, kGsmMode, 0);
        for (int type : {193, 194})
            m.RegisterElement(id++, "GSM_TX_CAL_DATA", 1, 0, 1, type, kGsmMode, 0);
        result_ = NewResult();
    }
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    static std::unique_ptr<GsmPredistResultBlock> NewResult()
    {
        auto r = std::make_unique<GsmPredistResultBlock>();
        std::memset(r.get(), 0, sizeof(GsmPredistResultBlock));
        return r;
    }
    unsigned char Linear(const GsmPredistCapture& c, bool swapped)
    {
        return swapped ? DLIX_DEVUD_GSM_Tx_Linear_Process_Swapped_PreDist_Cal_Results(handle, kGsmMode, &c,
                                                                                     result_.get(), 1)
                       : DLIX_DEVUD_GSM_Tx_Linear_Process_PreDist_Cal_Results(handle, kGsmMode, &c, result_.get(), 1);
    }

    std::unique_ptr<GsmPredistResultBlock> result_;
};

TEST_F(GsmCapturePredistTest, PhaseWindowStartIsHeldBetween10And60Percent)
{
    // The ramp steps 0.01 degrees per sample up to 40 % of the burst
    // (sample 3000) and 0.03 after; the window ends at 90 % (sample 5500).
    struct Case {
        float start;
        double expected;
    } const cases[] = {
        {0.0f, 0.03},                                // as 60 %
        {5.0f, (1500 * 0.01 + 2500 * 0.03) / 4000},  // as 10 %
        {30.0f, (500 * 0.01 + 2500 * 0.03) / 3000},
        {75.0f, 0.03},                               // as 60 %
    };
    CaptureShape shape;
    shape.rampChange = 3000;
    shape.firstSlope = 0.01;
    shape.secondSlope = 0.03;
    auto capture = NewCapture(shape, 1);
    for (const Case& c : cases) {
        capture->phaseWindowStart = c.start;
        ASSERT_EQ(Linear(*capture, false), 1);
        EXPECT_NEAR(CapturedValue(result_->phaseSlope[0]), c.expected, 1e-4) << c.start;
    }
}

TEST_F(GsmCapturePredistTest, DelayRampAndCurvesOfAKnownPa)
{
    CaptureShape shape;
    auto capture = NewCapture(shape, 2);
    capture->nvMapping[1] = 0; // takes the mapping of the capture before it
    ASSERT_EQ(Linear(*capture, false), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(CapturedValue(result_->alignmentOffset[i]), shape.delay - 399) << i;
        EXPECT_NEAR(CapturedValue(result_->phaseSlope[i]), 0.01, 1e-5) << i;
    }
    // Pmin: the highest output level over the extracted samples.
    double highest = -1e9, lowest = 1e9;
    for (size_t j = 88; j < 5000 - 88; ++j) {
        const double out = PaLevel(LinearReferenceDb(gsm_predist_reference::kTableA[j]));
        highest = std::max(highest, out);
        lowest = std::min(lowest, out);
    }
    EXPECT_EQ(CapturedValue(result_->referencePower), static_cast<int32_t>(static_cast<float>(highest) * 100.0f));
    EXPECT_NEAR(CapturedValue(result_->lowestLevel[0]), lowest, 1e-3);
    EXPECT_EQ(CapturedValue(result_->linearTxGain), 77u);
    EXPECT_EQ(CapturedValue(result_->amamMonotonic), 1);

    // AM-AM: the input amplitude that reaches each output level k/128 of
    // the full scale below Pmin (k = 100 and 120: inside the compression).
    const GsmEnhLinTxChannelBlock& block = result_->channels[0];
    const size_t amHigh = offsetof(GsmEnhLinTxChannelBlock, amamHigh);
    const size_t amLow = offsetof(GsmEnhLinTxChannelBlock, amamLow);
    for (int k : {100, 120}) {
        const double target = static_cast<float>(highest) + 20.0 * std::log10(k * 0.007812977);
        double x = 60.0;
        while (PaLevel(x) < target)
            x += 0.0005;
        const double amplitude = std::pow(10.0, x / 20.0);
        EXPECT_NEAR(Point(block, amHigh, static_cast<size_t>(k - 1 - 64)), amplitude, 0.01 * amplitude) << k;
    }
    for (size_t k = 1; k < 64; ++k)
        EXPECT_GE(Point(block, amLow, k), Point(block, amLow, k - 1)) << k;

    // Both captures staged under mapping 1 (the second one's last write wins).
    const auto& staged = Manager().GetElementSpecByMeasurementType(kGsmMode, 168, 2).Values();
    ASSERT_EQ(staged.size(), 64u);
    EXPECT_EQ(staged[63], Point(result_->channels[1], amHigh, 63));
    const auto& power = Manager().GetElementSpecByMeasurementType(kGsmMode, 131, 0).Values();
    EXPECT_EQ(power[0], CapturedValue(result_->referencePower));
    EXPECT_EQ(Manager().GetElementSpecByMeasurementType(kGsmMode, 180, 0).Values()[0], 77);
    uint16_t nvId;
    std::memcpy(&nvId, block.amamHighNv, 2);
    EXPECT_EQ(nvId, 64001);
}

TEST_F(GsmCapturePredistTest, DefaultScalingCorrelatesWithTheLinearReference)
{
    // The dB capture against the linear envelope, no refinement.
    CaptureShape shape;
    shape.delay = 210;
    auto capture = NewCapture(shape, 1);
    capture->explicitScaling = 0;
    capture->gain1Denominator = 0.0f; // not read without explicit scaling
    ASSERT_EQ(Linear(*capture, false), 1);
    EXPECT_EQ(CapturedValue(result_->alignmentOffset[0]), 210 - 399);
    EXPECT_EQ(CapturedValue(result_->amamMonotonic), 1);
}

TEST_F(GsmCapturePredistTest, SwappedModeStartsAtTheBurstOffsetAndTakes5500Points)
{
    CaptureShape shape;
    shape.swapped = true;
    shape.burstOffset = 2000;
    shape.delay = 90;
    shape.rampChange = 2000 + 4096 + 3500; // the swapped window is moved by the correlation length
    shape.firstSlope = 0.02;
    shape.secondSlope = 0.01;
    auto capture = NewCapture(shape, 1);
    // A dip beyond the first 5,000 reference points.
    const size_t aligned = 2000 - 400 + 90;
    SetSample(*capture, offsetof(GsmPredistCapture, level), 0, aligned + 5200, -20.0f);
    ASSERT_EQ(Linear(*capture, true), 1);
    EXPECT_EQ(CapturedValue(result_->alignmentOffset[0]), 90 - 399);
    EXPECT_FLOAT_EQ(CapturedValue(result_->lowestLevel[0]), -20.0f);
    // Window 60 % .. 90 % of the burst, both moved by 4,096: 2000 + 3000 +
    // 4096 to 2000 + 4500 + 4096, the change at 500 samples into it.
    EXPECT_NEAR(CapturedValue(result_->phaseSlope[0]), (500 * 0.02 + 1000 * 0.01) / 1500, 1e-4);

}

TEST_F(GsmCapturePredistTest, CapturesOutsideTheirSamplesAreRefused)
{
    CaptureShape shape;
    auto capture = NewCapture(shape, 1);
    capture->burstOffset = 62000; // window and segment past the capture
    EXPECT_TRUE(RaisesCalException([&] { Linear(*capture, false); }));
    capture->burstOffset = 1000;
    capture->correlationLength = 1;
    EXPECT_TRUE(RaisesCalException([&] { Linear(*capture, false); }));
    capture->correlationLength = 4096;
    capture->gain1Denominator = 0.0f;
    EXPECT_TRUE(RaisesCalException([&] { Linear(*capture, false); }));
    // No element for the mapping's types: the store's exception.
    capture->gain1Denominator = 128.0f;
    capture->nvMapping[0] = 2;
    bool raised = false;
    try {
        Linear(*capture, false);
    } catch (CTRUX_Exception&) {
        raised = true;
    } catch (TRUX_CalDataManager_Exception* e) {
        delete e;
        raised = true;
    }
    EXPECT_TRUE(raised);
}

TEST_F(GsmCapturePredistTest, SelfCalDpdDumpsTheReferenceAndStagesNothing)
{
    const std::filesystem::path drive =
        std::filesystem::path(RFCAL_BINARY_DIR) / ("dpd_drive_" + std::to_string(getpid()));
    std::filesystem::create_directories(drive);
    platform::SetDriveFolder('C', drive);
    auto capture = std::make_unique<GsmPredistCapture>();
    std::memset(capture.get(), 0, sizeof(GsmPredistCapture));
    capture->captureCount = 1;
    capture->derotationEnd = 60000;
    capture->linearTxGain = 5;
    capture->explicitScaling = 1; // normalised alignment
    const int delay = 120;
    for (size_t n = 0; n < GsmPredistCapture::kSamples; ++n) {
        const long long j = static_cast<long long>(n) - delay;
        double x = 30.0;
        if (j >= 0 && j < static_cast<long long>(gsm_predist_reference::kTableBSize))
            x = DpdReferenceDb(gsm_predist_reference::kTableB[j]);
        SetSample(*capture, offsetof(GsmPredistCapture, level), 0, n, static_cast<float>(x - 60.0));
        SetSample(*capture, offsetof(GsmPredistCapture, phase), 0, n, static_cast<float>(0.02 * n));
    }
    auto result = NewResult();
    result->amamMonotonic = 7;
    ASSERT_EQ(DLIX_DEVUD_GSM_Tx_Self_Cal_Process_DPD(handle, kGsmMode, capture.get(), result.get(), 0), 1);
    platform::SetDriveFolder('C', {});
    EXPECT_EQ(CapturedValue(capture->sampleRate), 9600000u);
    EXPECT_EQ(CapturedValue(capture->gain1), 47);
    EXPECT_EQ(CapturedValue(capture->gain2), 9800);
    EXPECT_EQ(CapturedValue(result->alignmentOffset[0]), delay - 499);
    EXPECT_NEAR(CapturedValue(result->phaseSlope[0]), 0.02, 1e-4);
    EXPECT_EQ(CapturedValue(result->linearTxGain), 5u);
    EXPECT_EQ(CapturedValue(result->amamMonotonic), 7); // not the DPD's to set
    EXPECT_FALSE(Manager().GetElementSpecByMeasurementType(kGsmMode, 168, 1).HoldsData());

    std::ifstream dump(drive / "Reference_Waveform.csv");
    ASSERT_TRUE(dump.good());
    const std::regex line(R"(-?[0-9]+\.[0-9]{6},[0-9]+\.[0-9]{6})");
    std::string text;
    int lines = 0;
    while (std::getline(dump, text)) {
        EXPECT_TRUE(std::regex_match(text, line)) << text;
        ++lines;
    }
    EXPECT_EQ(lines, 625);
    std::filesystem::remove_all(drive);
}

TEST_F(GsmCapturePredistTest, JoinedItemTakesTheCurvesOfTheSwappedProcessing)
{
    // Staged DA item: one channel, two DA records.
    std::vector<uint8_t> item{1, 0xCF, 0x03, 9, 9, 9, 0x02, 0x01, 2, 0};
    for (uint16_t id : {106, 110}) {
        std::vector<uint8_t> r(id == 106 ? 37 : 36, 0x33);
        r[0] = static_cast<uint8_t>(id);
        r[1] = 0;
        item.insert(item.end(), r.begin(), r.end());
    }
    Manager().SetElementBlob(item.data(), static_cast<int32_t>(item.size()), kGsmMode, 193, 0, false, true, nullptr);

    CaptureShape shape;
    shape.swapped = true;
    shape.burstOffset = 2000;
    auto capture = NewCapture(shape, 1);
    capture->destinationKind = 2;
    auto output = std::make_unique<GsmPredistCopyBuffer>();
    std::memset(output.get(), 0, sizeof(GsmPredistCopyBuffer));
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_IQ_Predist_Cal_Generate_NV(handle, kGsmMode, 0, capture.get(), output.get(), 1), 1);
    ASSERT_EQ(Linear(*capture, true), 1); // the same processing on its own
    std::vector<uint8_t> stored(3800);
    uint32_t length = static_cast<uint32_t>(stored.size());
    ASSERT_TRUE(Manager().GetElementBlob(stored.data(), &length, kGsmMode, 194, 0));
    ASSERT_EQ(length, 14u + 37 + 36 + 520);
    EXPECT_EQ(stored[12], 2 + 2); // one channel x 2, two records walked
    const int32_t reference = result_->referencePower;
    EXPECT_EQ(stored[7] | stored[8] << 8, reference & 0xFFFF);
    EXPECT_EQ(stored[9], 77);
    const uint8_t* am = stored.data() + 14 + 37 + 36;
    EXPECT_EQ(am[0] | am[1] << 8, 108);
    const auto* block = reinterpret_cast<const uint8_t*>(&result_->channels[0]);
    EXPECT_EQ(std::memcmp(am + 4, block + offsetof(GsmEnhLinTxChannelBlock, amamLow), 128), 0);
    EXPECT_EQ(std::memcmp(am + 132, block + offsetof(GsmEnhLinTxChannelBlock, amamHigh), 128), 0);
    int32_t offset;
    std::memcpy(&offset, reinterpret_cast<const uint8_t*>(output.get()) + offsetof(GsmPredistCopyBuffer, alignmentOffset), 4);
    EXPECT_EQ(offset, shape.delay - 399);

    // Without captures nothing is processed: the DA records alone.
    capture->captureCount = 0;
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_IQ_Predist_Cal_Generate_NV(handle, kGsmMode, 0, capture.get(), output.get(), 1), 1);
    length = static_cast<uint32_t>(stored.size());
    ASSERT_TRUE(Manager().GetElementBlob(stored.data(), &length, kGsmMode, 194, 0));
    EXPECT_EQ(stored[12], 2);
}

} // namespace
