// Tx limit versus frequency (V2) through its entry point on a handle
// connected to the emulated phone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "CalExceptionCapture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLimVsFreqV2.h"

namespace {

namespace t = tx_lim_vs_freq;
constexpr uint16_t kCdmaBc0 = 5;

template <typename T>
void Set(std::vector<uint8_t>& b, size_t offset, T value)
{
    std::memcpy(b.data() + offset, &value, sizeof(T));
}

template <typename T>
T Get(const std::vector<uint8_t>& b, size_t offset)
{
    T v;
    std::memcpy(&v, b.data() + offset, sizeof(T));
    return v;
}

struct Point {
    int16_t pdm;
    double power;
    uint32_t hdet;
};

class TxLimVsFreqV2Test : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        m = Dlix_ResourceManager::GetCalDataManager(handle);
        ASSERT_NE(m, nullptr);
        Dlix_ResourceManager::GetDiagFtm(handle, 1)->Log().SetComponentEnable(2, true);
        m->RegisterElement(30201, "LIM_V2", 16, 1, 1, t::kMeasurementType, kCdmaBc0, 0);
        measurement.assign(t::kMeasurementSize, 0);
        reference.assign(t::kMeasurementSize, 0);
        channels.assign(38, 0);
        result.assign(t::kResultSize, 0xEE);
        // Reference sweep: the segment 25 .. 23 dBm rises 16 HDET per dB.
        SetReference({26.0, 25.0, 23.0, 20.0}, {300, 272, 240, 180});
    }
    void SetReference(const std::vector<double>& powers, const std::vector<int32_t>& hdets)
    {
        for (size_t i = 0; i < powers.size(); ++i) {
            Set<double>(reference, t::kRefPower + 8 * i, powers[i]);
            Set<int32_t>(reference, t::kRefHdet + 4 * i, hdets[i]);
        }
        Set<int32_t>(reference, t::kRefPointCount, static_cast<int32_t>(powers.size()));
    }
    void AddChannel(uint16_t channel, const std::vector<Point>& points)
    {
        const uint32_t j = Get<uint32_t>(channels, t::kChannelCount);
        Set<uint16_t>(channels, t::kChannelList + 2 * j, channel);
        Set<uint32_t>(channels, t::kChannelCount, j + 1);
        for (size_t k = 0; k < points.size(); ++k) {
            Set<int16_t>(measurement, t::kPdm + 2 * (20 * j + k), points[k].pdm);
            Set<double>(measurement, t::kPower + 8 * (20 * j + k), points[k].power);
            Set<uint32_t>(measurement, t::kHdet + 4 * (20 * j + k), points[k].hdet);
        }
        Set<int32_t>(measurement, t::kPointCount + 4 * j, static_cast<int32_t>(points.size()));
        nvChannels.push_back(channel);
    }
    unsigned char Run(double maxPower)
    {
        return DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results_V2(handle, kCdmaBc0, maxPower, measurement.data(),
                                                       reference.data(), channels.data(), nvChannels.data(),
                                                       result.data(), 1);
    }

    TRUX_CalDataManager* m = nullptr;
    std::vector<uint8_t> measurement, reference, channels, result;
    std::vector<uint16_t> nvChannels;
};

TEST_F(TxLimVsFreqV2Test, CorrectionsInTxAgcCountsRoundHalvesAwayFromZero)
{
    // Reference HDET at 24 dBm: 256; 0.0625 dB per HDET count, 10 counts
    // per dB for CDMA.
    AddChannel(300, {{500, 24.75, 0}, {490, 23.5, 252}});    // 260: +2.5 -> 3
    AddChannel(400, {{600, 24.25, 256}, {610, 23.75, 999}});  // tie: first point, 252: -2.5 -> -3
    AddChannel(500, {{700, 24.0, 576}});                      // +200 -> int8 -56
    ASSERT_EQ(Run(24.0), 1);
    EXPECT_TRUE(Logged("DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results_V2"));
    const int8_t lim[] = {3, -3, -56};
    const int16_t hdet[] = {260, 252, 576};
    const int16_t pdm[] = {490, 600, 700};
    const double power[] = {23.5, 24.25, 24.0};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(static_cast<int8_t>(result[t::kResultLim + k]), lim[k]) << k;
        EXPECT_EQ(Get<int16_t>(result, t::kResultHdet + 2 * k), hdet[k]) << k;
        EXPECT_EQ(Get<int16_t>(result, t::kResultPdm + 2 * k), pdm[k]) << k;
        EXPECT_DOUBLE_EQ(Get<double>(result, t::kResultPower + 8 * k), power[k]) << k;
    }
    EXPECT_EQ(result[t::kResultLim + 3], 0);
    EXPECT_EQ(Get<uint16_t>(result, t::kResultBlock), 30201);
    EXPECT_EQ(m->GetElementSpecByMeasurementType(kCdmaBc0, t::kMeasurementType, 0).Values()[2], 200);
    EXPECT_TRUE(Logged("Desired Max Power (dBm) 24 Ref Ch HDET at max power 256"));
    EXPECT_TRUE(Logged("Tx_LIM_vs_FREQ_Measurement_Data"));
    EXPECT_TRUE(Logged("300_PDM 300_Power 300_HDET 400_PDM"));
    EXPECT_TRUE(Logged("Tx_LIM_vs_FREQ_Interpolation_Result"));
    EXPECT_EQ(m->TxLimVsFreqStore(1).values.size(), 3u);
}

TEST_F(TxLimVsFreqV2Test, NoReferenceSegmentLeavesTheResultZero)
{
    AddChannel(300, {{500, 24.0, 250}});
    for (double x : {26.5, 19.0}) {
        result.assign(t::kResultSize, 0xEE);
        ASSERT_EQ(Run(x), 1);
        EXPECT_EQ(result, std::vector<uint8_t>(t::kResultSize, 0)) << x;
    }
    EXPECT_TRUE(Logged("Max power can't be found in ref ch measurement.  No NV values will be generated."));
    EXPECT_FALSE(m->GetElementSpecByMeasurementType(kCdmaBc0, t::kMeasurementType, 0).HoldsData());
    // A sweep of one step has no segment either; x on a step bounds the
    // first segment holding it.
    SetReference({25.0}, {272});
    ASSERT_EQ(Run(25.0), 1);
    EXPECT_EQ(result, std::vector<uint8_t>(t::kResultSize, 0));
    SetReference({26.0, 25.0, 23.0, 20.0}, {300, 272, 240, 180});
    ASSERT_EQ(Run(25.0), 1);
    EXPECT_TRUE(Logged("Ref Ch HDET at max power 272"));
}

TEST_F(TxLimVsFreqV2Test, FlatReferenceSegmentIsRefused)
{
    AddChannel(300, {{500, 24.0, 250}});
    SetReference({26.0, 25.0, 23.0}, {300, 250, 250});
    EXPECT_EQ(CalExceptionText([&] { Run(24.0); }),
              "Tx limit versus frequency: the reference sweep steps 1 and 2 have equal HDET readings or powers.");
    SetReference({26.0, 24.0, 24.0, 20.0}, {300, 280, 260, 200});
    EXPECT_EQ(CalExceptionText([&] { Run(24.0); }), "(no exception)");  // the first segment 26 .. 24 holds 24
    SetReference({24.0, 24.0, 20.0}, {300, 280, 200});
    EXPECT_EQ(CalExceptionText([&] { Run(24.0); }),
              "Tx limit versus frequency: the reference sweep steps 0 and 1 have equal HDET readings or powers.");
}

} // namespace
