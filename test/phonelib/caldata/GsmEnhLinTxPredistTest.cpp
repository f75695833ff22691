// GSM enhanced linear Tx predistortion through
// DLIX_DEVUD_GSM_EnhLinTx_Cal_Process_Predist_NV: the DA difference and
// slope corrections, normalisation across channels, the integer curves and
// their elements, and the monotonic flag.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/GsmEnhLinTxPredist.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

namespace {

template <typename T>
T Value(T v)
{
    return v;
}

class GsmEnhLinTxPredistTest : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        TRUX_CalDataManager& m = Manager();
        int id = 63000;
        for (int type : {168, 171})
            for (int index : {1, 2})
                m.RegisterElement(id++, "GSM_PREDIST", 64, 3, 1, type, 10, index);
        m.RegisterElement(id++, "GSM_REF_POWER", 2, 3, 1, 131, 10, 0);
        m.RegisterElement(id++, "GSM_LIN_TX_GAIN", 1, 1, 1, 180, 10, 0);
        options_ = std::make_unique<GsmEnhLinTxOptions>();
        sweeps_ = std::make_unique<GsmEnhLinTxSweepData>();
        result_ = std::make_unique<GsmEnhLinTxResult>();
        std::memset(options_.get(), 0, sizeof(GsmEnhLinTxOptions));
        std::memset(sweeps_.get(), 0, sizeof(GsmEnhLinTxSweepData));
        std::memset(result_.get(), 0, sizeof(GsmEnhLinTxResult));
        sweeps_->channelCount = 1;
        sweeps_->nvMapping[0] = 1;
        sweeps_->linearTxGain = 77;
        Channel(0, 0.0f);
    }
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    void Channel(int c, float powerOffset)
    {
        for (int i = 0; i < 128; ++i) {
            sweeps_->curves[c].amam[i] = 100.5f + 10.0f * static_cast<float>(i);
            sweeps_->curves[c].power[i] = 0.125f * static_cast<float>(i) + powerOffset;
            sweeps_->curves[c].ampm[i] = 5.0f + 0.5f * static_cast<float>(i);
        }
    }
    void Sweeps(int c, uint32_t count, float lastDelta)
    {
        for (uint32_t k = 0; k < count; ++k) {
            sweeps_->firstSweep[c].daCode[k] = sweeps_->secondSweep[c].daCode[k] = 100 + 10 * k;
            sweeps_->firstSweep[c].power[k] = static_cast<float>(k) - 40.0f;
            sweeps_->secondSweep[c].power[k] = static_cast<float>(k) - 41.0f; // one dB below
        }
        sweeps_->secondSweep[c].power[count - 1] = sweeps_->firstSweep[c].power[count - 1] - lastDelta;
        sweeps_->firstSweep[c].count = sweeps_->secondSweep[c].count = count;
    }
    bool Run()
    {
        return DLIX_DEVUD_GSM_EnhLinTx_Cal_Process_Predist_NV(handle, 10, 1, options_.get(), sweeps_.get(),
                                                              result_.get()) == 1;
    }

    std::unique_ptr<GsmEnhLinTxOptions> options_;
    std::unique_ptr<GsmEnhLinTxSweepData> sweeps_;
    std::unique_ptr<GsmEnhLinTxResult> result_;
};

TEST_F(GsmEnhLinTxPredistTest, IntegerCurvesReferencePowerAndElements)
{
    ASSERT_TRUE(Run());
    const GsmEnhLinTxChannelBlock& b = result_->channels[0];
    EXPECT_EQ(Value(b.amamLow[0]), 100);
    EXPECT_EQ(Value(b.amamHigh[63]), 1370);
    EXPECT_EQ(Value(b.ampmLow[0]), 0); // lowest AM-PM subtracted
    EXPECT_EQ(Value(b.ampmHigh[63]), 63);
    EXPECT_EQ(Value(result_->referencePower), 1587); // 15.875 dBm
    EXPECT_EQ(Value(result_->amamMonotonic), 1);
    EXPECT_EQ(Value(result_->linearTxGain), 77u);
    TRUX_CalDataManager& m = Manager();
    EXPECT_EQ(m.GetElementSpecByMeasurementType(10, 168, 2).Values()[63], 1370);
    EXPECT_EQ(m.GetElementSpecByMeasurementType(10, 171, 1).Values()[1], 1); // 0.5 truncated, raised to 1 by the store
    EXPECT_EQ(m.GetElementSpecByMeasurementType(10, 131, 0).Values()[0], 1587);
    EXPECT_EQ(m.GetElementSpecByMeasurementType(10, 180, 0).Values()[0], 77);
}

TEST_F(GsmEnhLinTxPredistTest, DaDifferenceUsesAllButTheLastPointAbove20)
{
    // Curve powers all above the sweeps: the difference of the last point
    // used applies (1 dB with 25 points; the 10 dB of the 20th with 20).
    for (int i = 0; i < 128; ++i)
        sweeps_->curves[0].power[i] = 30.0f;
    options_->daDifferenceCorrection = 1;
    struct Case {
        uint32_t points;
        int16_t first;
    };
    for (const Case& c : {Case{25, static_cast<int16_t>(100.5 * std::pow(10.0, 1.0 / 20))},
                          Case{20, static_cast<int16_t>(100.5 * std::pow(10.0, 10.0 / 20))}}) {
        Sweeps(0, c.points, 10.0f);
        ASSERT_TRUE(Run());
        EXPECT_EQ(Value(result_->channels[0].amamLow[0]), c.first) << c.points;
        EXPECT_EQ(Value(result_->firstSweep[0].count), c.points);
    }
    // A curve point below the first sweep's first power takes the first
    // difference.
    Sweeps(0, 25, 10.0f);
    sweeps_->curves[0].power[0] = -100.0f;
    sweeps_->curves[0].power[127] = -100.0f;
    ASSERT_TRUE(Run());
    EXPECT_EQ(Value(result_->channels[0].amamLow[0]), static_cast<int16_t>(100.5 * std::pow(10.0, 1.0 / 20)));
}

TEST_F(GsmEnhLinTxPredistTest, SlopeCorrectionStatusAndRatio)
{
    options_->slopeCorrection = 1;
    for (int i = 0; i < 64; ++i)
        options_->firstSweepMask[i] = options_->secondSweepMask[i] = 1;
    Sweeps(0, 10, 1.0f); // parallel lines except the last point
    sweeps_->secondSweep[0].power[9] = sweeps_->firstSweep[0].power[9] - 1.0f;
    ASSERT_TRUE(Run());
    EXPECT_EQ(Value(result_->fits[0].status), kGsmStepDone);
    EXPECT_FLOAT_EQ(Value(result_->fits[0].slopeRatio), 1.0f);
    EXPECT_EQ(Value(result_->channels[0].amamHigh[10]), 840); // unchanged
    EXPECT_GT(Value(result_->fits[0].firstR2), 0.8f);

    // No masked point: the fit fails.
    std::memset(options_->secondSweepMask, 0, sizeof(options_->secondSweepMask));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Value(result_->fits[0].status), kGsmStepNotDone);
}

TEST_F(GsmEnhLinTxPredistTest, NormalisationAcrossChannelsAndMonotonicFlag)
{
    sweeps_->channelCount = 2;
    sweeps_->nvMapping[1] = 0; // keeps the first channel's types
    Channel(1, -6.0206f);      // its final power is the lowest
    sweeps_->curves[1].amam[70] = 0.0f;
    ASSERT_TRUE(Run());
    EXPECT_EQ(Value(result_->channels[0].amamLow[1]), 55); // 110.5 halved
    EXPECT_EQ(Value(result_->channels[1].amamLow[1]), 110);
    EXPECT_EQ(Value(result_->referencePower), static_cast<int32_t>((15.875f - 6.0206f) * 100.0f));
    EXPECT_EQ(Value(result_->amamMonotonic), 0);
    // The later channel's curves are stored all the same.
    EXPECT_EQ(Manager().GetElementSpecByMeasurementType(10, 168, 2).Values()[6], 1); // 0 raised to 1
}

} // namespace
