// GSM non-IQ predistortion on an emulator handle: DAC sweeps through a
// known PA give monotonic curves staged under the mapping's types; the
// sweep order, the common power with the reference offset, the DAC scale;
// the static item joining the DA tables and the curves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "CalExceptionCapture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/GsmNonIqPredist.h"
#include "phonelib/caldata/GsmTxDaCal.h"
#include "phonelib/caldata/GsmTxStaticNv.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

namespace {

constexpr uint16_t kNonIqMode = 10;
constexpr uint32_t kNonIqPoints = 64;

template <typename T>
T NonIqValue(T v)
{
    return v;
}

void PutFloat(GsmNonIqPredistSweep& s, size_t array, uint32_t channel, uint32_t point, float v)
{
    std::memcpy(reinterpret_cast<uint8_t*>(&s) + array + (channel * GsmNonIqPredistSweep::kPoints + point) * 4, &v, 4);
}

std::vector<int16_t> Curve(const GsmEnhLinTxChannelBlock& block, size_t low, size_t high)
{
    std::vector<int16_t> v(128);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&block);
    std::memcpy(v.data(), bytes + low, 128);
    std::memcpy(v.data() + 64, bytes + high, 128);
    return v;
}

std::vector<int16_t> AmAm(const GsmEnhLinTxChannelBlock& b)
{
    return Curve(b, offsetof(GsmEnhLinTxChannelBlock, amamLow), offsetof(GsmEnhLinTxChannelBlock, amamHigh));
}

std::vector<int16_t> AmPm(const GsmEnhLinTxChannelBlock& b)
{
    return Curve(b, offsetof(GsmEnhLinTxChannelBlock, ampmLow), offsetof(GsmEnhLinTxChannelBlock, ampmHigh));
}

// The PA at input level L (dB of code x 0.5): compressing output power and
// a phase that grows with the drive.
double NonIqPower(double level, double offset)
{
    return level - 32.0 - 0.02 * (level - 50.0) * (level - 50.0) * (level > 50.0) + offset;
}

// Codes 125 .. 8000 in 64 steps, ascending or descending; channel c's power
// is offset by -c dB.
std::unique_ptr<GsmNonIqPredistSweep> NewSweep(uint32_t channels, bool descending)
{
    auto s = std::make_unique<GsmNonIqPredistSweep>();
    std::memset(s.get(), 0, sizeof(GsmNonIqPredistSweep));
    s->channelCount = channels;
    s->dacPointCount = kNonIqPoints;
    s->linearTxGain = 0x1234;
    s->amamSmoothing = 3.0f;
    s->ampmSmoothing = 3.0f;
    for (uint32_t i = 0; i < kNonIqPoints; ++i) {
        const uint32_t at = descending ? kNonIqPoints - 1 - i : i;
        const auto code = static_cast<uint16_t>(125 + (8000 - 125) * i / (kNonIqPoints - 1));
        s->dacCodes[at] = code;
        const double level = 20.0 * std::log10(code * 0.5);
        for (uint32_t c = 0; c < channels; ++c) {
            s->nvMapping[c] = 1;
            PutFloat(*s, offsetof(GsmNonIqPredistSweep, power), c, at,
                     static_cast<float>(NonIqPower(level, -static_cast<double>(c))));
            PutFloat(*s, offsetof(GsmNonIqPredistSweep, phase), c, at,
                     static_cast<float>(level > 50.0 ? 0.3 * (level - 50.0) : 0.0));
        }
    }
    return s;
}

class GsmNonIqPredistTest : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        TRUX_CalDataManager& m = Manager();
        int id = 61000;
        for (int type : {168, 171})
            for (int index : {1, 2})
                m.RegisterElement(id++, "GSM_PREDIST", 64, 3, 1, type, kNonIqMode, index);
        m.RegisterElement(id++, "GSM_REF_POWER", 2, 3, 1, 131, kNonIqMode, 0);
        m.RegisterElement(id++, "GSM_LIN_TX_GAIN", 1, 1, 1, 180, kNonIqMode, 0);
        for (int type : {193, 194})
            m.RegisterElement(id++, "GSM_TX_CAL_DATA", 1, 0, 1, type, kNonIqMode, 0);
    }
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    std::unique_ptr<GsmPredistResultBlock> Process(const GsmNonIqPredistSweep& sweep)
    {
        auto r = std::make_unique<GsmPredistResultBlock>();
        std::memset(r.get(), 0xEE, sizeof(GsmPredistResultBlock));
        EXPECT_EQ(DLIX_DEVUD_GSM_Tx_Linear_Process_NonIQ_PreDist_Cal_Results(handle, kNonIqMode, &sweep, r.get(), 1),
                  1);
        return r;
    }
};

TEST_F(GsmNonIqPredistTest, CurvesOfAKnownPaAndTheirElements)
{
    auto sweep = NewSweep(1, false);
    const auto result = Process(*sweep);
    const std::vector<int16_t> amam = AmAm(result->channels[0]);
    for (size_t k = 1; k < 128; ++k)
        EXPECT_GE(amam[k], amam[k - 1]) << k;
    EXPECT_EQ(NonIqValue(result->amamMonotonic), 1);
    // Pmin: the channel's highest power; k = 96 of the grid lies 2.5 dB
    // below it, where the input is the PA's inverse.
    const double top = NonIqPower(20.0 * std::log10(4000.0), 0.0);
    EXPECT_EQ(NonIqValue(result->referencePower), static_cast<int32_t>(static_cast<float>(top) * 100.0f));
    const double target = static_cast<float>(top) + 20.0 * std::log10(96 * 128.0 / 16383.0);
    double level = 40.0;
    while (NonIqPower(level, 0.0) < target)
        level += 0.0005;
    EXPECT_NEAR(amam[95], std::pow(10.0, level / 20.0), 0.02 * std::pow(10.0, level / 20.0));
    // The per-capture arrays are cleared.
    EXPECT_EQ(NonIqValue(result->alignmentOffset[2]), 0);
    EXPECT_EQ(NonIqValue(result->phaseSlope[0]), 0.0f);

    const auto& high = Manager().GetElementSpecByMeasurementType(kNonIqMode, 168, 2).Values();
    ASSERT_EQ(high.size(), 64u);
    EXPECT_EQ(high[63], static_cast<uint16_t>(amam[127]));
    const auto& pm = Manager().GetElementSpecByMeasurementType(kNonIqMode, 171, 1).Values();
    EXPECT_EQ(pm[10], AmPm(result->channels[0])[10]);
    EXPECT_EQ(Manager().GetElementSpecByMeasurementType(kNonIqMode, 180, 0).Values()[0], 0x1234);
}

TEST_F(GsmNonIqPredistTest, DescendingCodesGiveTheSameTables)
{
    const auto up = Process(*NewSweep(2, false));
    const auto down = Process(*NewSweep(2, true));
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(AmAm(up->channels[c]), AmAm(down->channels[c])) << c;
        EXPECT_EQ(AmPm(up->channels[c]), AmPm(down->channels[c])) << c;
    }
    EXPECT_EQ(NonIqValue(up->referencePower), NonIqValue(down->referencePower));
}

TEST_F(GsmNonIqPredistTest, CommonPowerWithTheReferenceOffset)
{
    // Channel 1 is channel 0 held to 30.25 dBm: it peaks lowest, at exactly
    // that power (channel 0 peaks near 30.34).
    auto sweep = NewSweep(2, false);
    for (uint32_t i = 0; i < kNonIqPoints; ++i) {
        float p;
        std::memcpy(&p, reinterpret_cast<const uint8_t*>(sweep.get()) + offsetof(GsmNonIqPredistSweep, power) + i * 4,
                    4);
        PutFloat(*sweep, offsetof(GsmNonIqPredistSweep, power), 1, i, std::min(p, 30.25f));
    }
    PutFloat(*sweep, offsetof(GsmNonIqPredistSweep, power), 1, kNonIqPoints - 1, 30.25f);
    sweep->referencePowerOffset = -0.5f;
    const auto result = Process(*sweep);
    EXPECT_EQ(NonIqValue(result->referencePower), 2975);
    EXPECT_EQ(Manager().GetElementSpecByMeasurementType(kNonIqMode, 131, 0).Values()[0], 2975);

    // With the first channel alone, its own highest power.
    sweep->channelCount = 1;
    const auto single = Process(*sweep);
    const auto top = static_cast<float>(NonIqPower(20.0 * std::log10(4000.0), 0.0));
    EXPECT_EQ(NonIqValue(single->referencePower), static_cast<int32_t>((top - 0.5f) * 100.0f));
}

TEST_F(GsmNonIqPredistTest, DacScaleShiftsTheLevels)
{
    auto sweep = NewSweep(1, false);
    const auto plain = Process(*sweep);
    // Scale 2 with the powers of the same PA at the shifted levels.
    sweep->explicitDacScale = 1;
    sweep->dacScale = 2.0f;
    for (uint32_t i = 0; i < kNonIqPoints; ++i) {
        const double level = 20.0 * std::log10(sweep->dacCodes[i] * 0.5 * 2.0);
        PutFloat(*sweep, offsetof(GsmNonIqPredistSweep, power), 0, i,
                 static_cast<float>(NonIqPower(level - 20.0 * std::log10(2.0), 0.0)));
    }
    const auto scaled = Process(*sweep);
    const std::vector<int16_t> a = AmAm(plain->channels[0]), b = AmAm(scaled->channels[0]);
    for (size_t k : {60u, 90u, 120u})
        EXPECT_NEAR(b[k], 2.0 * a[k], 0.01 * b[k]) << k;

    // DAC code 0 gives no level.
    sweep->dacCodes[5] = 0;
    EXPECT_TRUE(RaisesCalException([&] { Process(*sweep); }));
}

TEST_F(GsmNonIqPredistTest, StaticItemJoinsDaTablesAndCurves)
{
    std::vector<GsmTxDaPoint> gsm, edge;
    for (uint16_t pa = 0; pa < 2; ++pa) {
        gsm.push_back({975, 1, pa, static_cast<uint16_t>(20 + pa), 12.349});
        edge.push_back({975, 1, static_cast<uint16_t>(pa + 4), static_cast<uint16_t>(30 + pa), -1.5});
    }
    auto sweep = NewSweep(1, false);
    auto output = std::make_unique<GsmTxEnhNvBuffer>();
    std::memset(output.get(), 0xEE, sizeof(GsmTxEnhNvBuffer));
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_NonIQ_Predist_Cal_Generate_NV(handle, kNonIqMode, 2, 2, gsm.data(), 2,
                                                                     edge.data(), sweep.get(), output.get(), 1),
              1);
    const auto curves = Process(*sweep);
    std::vector<uint8_t> item(786432);
    uint32_t length = static_cast<uint32_t>(item.size());
    ASSERT_TRUE(Manager().GetElementBlob(item.data(), &length, kNonIqMode, 194, 0));
    // t = 2 tables, n = 1 channel: 4 + 1 x (2 + 4) records.
    EXPECT_EQ(item[12] | item[13] << 8, 10);
    ASSERT_EQ(length, 14u + 4 * 37 + 4 * 69 + 2 * 260);
    EXPECT_EQ(item[0], 1);
    EXPECT_EQ(item[1] | item[2] << 8, 975);
    const int32_t reference = curves->referencePower;
    EXPECT_EQ(item[7] | item[8] << 8, reference & 0xFFFF);
    EXPECT_EQ(item[9], 0x34);
    const uint8_t* am = item.data() + 14 + 4 * 37 + 4 * 69;
    EXPECT_EQ(am[0] | am[1] << 8, 108);
    const std::vector<int16_t> expected = AmAm(curves->channels[0]);
    EXPECT_EQ(std::memcmp(am + 4, expected.data(), 256), 0);
    EXPECT_EQ(std::memcmp(output->item, item.data(), length), 0);
    // The NV result block names the item (type 194).
    EXPECT_EQ(output->nvResult[0] | output->nvResult[1] << 8, 61007);
}

} // namespace
