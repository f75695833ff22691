// The measurement part of Tx internal-calibration records by mode (the
// alternating measurement action, the measurement pair, the FBRx gain
// measurement from the characterized power and the reference-cal data) and
// the RGI-to-power table filled from the XPT sweep-1 powers.
#include <gtest/gtest.h>

#include <string>

#include "base/CApplicationException.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscTxIntCalMeasurement.h"

namespace tx_int_cal_measurement_test {

using namespace EscField;

ESCSweepRecord Fresh()
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    return r;
}

struct IntCalSetup {
    ESCFBGainCalParams fbGain;
    ESCTxInternalCalParams intCal;
    ESCDeviceParams devices;
    AptRgiPowerTable table;
    RefCalV2Map refCal;
    uint8_t toggle = 0;
    uint32_t last = 0;

    ESCSweepRecord Measure(uint32_t channel, uint32_t pa, uint32_t rgi, uint32_t m1, uint32_t m2)
    {
        ESCSweepRecord r = Fresh();
        ESC_SetTxIntCalMeasurement(r, fbGain, intCal, devices, table, refCal, channel, pa, rgi, m1, m2, toggle, last,
                                   0);
        return r;
    }
};

TEST(TxIntCalMeasurement, MeasurementActionAlternatesWithTheToggle)
{
    IntCalSetup s;
    s.intCal.FbRxGainCalMode = 0;
    s.devices.MasterDevice = 1;
    s.devices.FeedbackDevice = 4;
    s.devices.RxDeviceMask = 0x3;
    struct Step {
        uint32_t m2;
        uint16_t type;
        uint8_t p7;
    } steps[] = {{7, 1, 1}, {7, 0, 1}, {8, 1, 0}, {8, 0, 1}};
    for (const Step& step : steps) {
        const ESCSweepRecord r = s.Measure(9612, 2, 30, 11, step.m2);
        EXPECT_EQ(r.U16(kMeasActionType), step.type) << step.m2;
        EXPECT_EQ(r.U8(MeasParam(1)), step.p7) << step.m2;
        EXPECT_EQ(r.U8(kMeasDevice), 1);
        EXPECT_EQ(r.U8(kMeasOption), 4);
        EXPECT_EQ(r.U8(MeasParam(6)), 11);
        EXPECT_EQ(r.U8(kRxDeviceMaskCopy), 0x3);
        EXPECT_EQ(s.toggle, 1);
        EXPECT_EQ(s.last, step.m2);
    }
}

TEST(TxIntCalMeasurement, MeasurementPairTouchesOnlyTheMasterDevicesEntry)
{
    IntCalSetup s;
    s.intCal.FbRxGainCalMode = 3;
    s.devices.MasterDevice = 2;
    ESCSweepRecord r = Fresh();
    r.Set<uint16_t>(TxMeasEntry(2) + TxMeas::kFlags, 0x0B);
    r.Set<uint16_t>(TxMeasEntry(1) + TxMeas::kFlags, 0x01);
    ESC_SetTxIntCalMeasurement(r, s.fbGain, s.intCal, s.devices, s.table, s.refCal, 9612, 3, 30, 21, 0x1F5, s.toggle,
                               s.last, 0);
    EXPECT_EQ(r.U8(kTxMeasDeviceMask), 0x4);
    EXPECT_EQ(r.U16(TxMeasEntry(2) + TxMeas::kFlags), 0x10);
    EXPECT_EQ(r.U16(TxMeasEntry(1) + TxMeas::kFlags), 0x01);
    EXPECT_EQ(r.U8(TxMeasEntry(2) + TxMeas::kMeasPairA), 0xF5);
    EXPECT_EQ(r.U8(TxMeasEntry(2) + TxMeas::kMeasPairB), 1);
    EXPECT_EQ(r.U8(kExpectsUEResult), 1);
    EXPECT_EQ(r.U8(MeasParam(6)), 21);
    EXPECT_EQ(r.U8(MeasParam(5)), 3);
    EXPECT_EQ(r.U8(MeasParam(2)), 0xF5);
    EXPECT_EQ(s.toggle, 0);
}

std::string Thrown(IntCalSetup& s, uint32_t rgi)
{
    try {
        s.Measure(9612, 1, rgi, 0, 0);
    } catch (const CApplicationException& e) {
        return e.GetMessageText();
    }
    return "";
}

TEST(TxIntCalMeasurement, FBRxGainMeasurementNeedsCharacterizedPowers)
{
    IntCalSetup s;
    s.intCal.FbRxGainCalMode = 2;
    s.fbGain.GainStateList = {3};
    EXPECT_EQ(Thrown(s, 0), " RGI vs Pwr Char XML file not present/ format incorrect ");
    s.table[1] = {{40, 10.0}};
    EXPECT_EQ(Thrown(s, 50), "Char RGI vs PWR XML does not contain entry for PA State 1 and RGI 50");
}

TEST(TxIntCalMeasurement, FBRxGainSettingsFromTheReferenceRecordOfTheChannelOrTheReferenceChannel)
{
    struct Case {
        uint32_t channel;
        uint32_t rgi;
        uint8_t gainState;
        uint8_t uBias;
        uint16_t rxScale;
    } cases[] = {
        // RGI 0: power 0, the first gain state; 10 dB up from the reference:
        // two 6 dB steps up from index 2 and 1000 x 10^(-2/20).
        {9612, 0, 3, 4, 794},
        // RGI 40 at 12 dBm selects gain state 5 (12 < 13); reference 10 dBm:
        // two dB up from 12 dBm, no step: 1000 x 10^(-2/20).
        {9612, 40, 5, 1, 794},
        // A channel without reference data takes the reference channel's.
        {9700, 0, 3, 3, 1000},
        // Neither: an all-zero record.
        {9700, 40, 5, 0, 0},
    };
    for (const Case& c : cases) {
        IntCalSetup s;
        s.intCal.FbRxGainCalMode = 2;
        s.intCal.RefChannel = 9800;
        s.devices.MasterDevice = 0;
        s.devices.FeedbackDevice = 1;
        s.fbGain.GainStateList = {3, 5};
        s.fbGain.XptModeList = {0, 1};
        s.fbGain.GainStateSwptList = {20.0, 13.0};
        s.fbGain.GainStateSwptOvrlpThrshldList = {0.0, 0.0};
        s.fbGain.UBiasList = {9, 9};
        s.fbGain.RxScaleList = {9, 9};
        s.table[1] = {{40, 12.0}};
        s.refCal[{9612, 3}] = {10.0, 0, 2, 1000};
        s.refCal[{9612, 5}] = {10.0, 0, 1, 1000};
        s.refCal[{9800, 3}] = {0.0, 0, 3, 1000};
        const ESCSweepRecord r = s.Measure(c.channel, 1, c.rgi, 17, 0);
        const size_t m = TxMeasEntry(0);
        EXPECT_EQ(r.U8(m + TxMeas::kFBRxGainState), c.gainState) << c.channel << " " << c.rgi;
        EXPECT_EQ(r.U8(m + TxMeas::kFBRxUBias), c.uBias) << c.channel << " " << c.rgi;
        EXPECT_EQ(r.U16(m + TxMeas::kFBRxRxScale), c.rxScale) << c.channel << " " << c.rgi;
        const size_t index = c.gainState == 3 ? 0 : 1;
        EXPECT_EQ(s.fbGain.UBiasList[index], c.uBias);
        EXPECT_EQ(s.fbGain.RxScaleList[index], c.rxScale);
        EXPECT_EQ(r.U16(kMeasActionType), 0);
        EXPECT_EQ(r.U8(kMeasDevice), 1);
        EXPECT_EQ(r.U8(MeasParam(6)), 17);
    }
}

TEST(TxIntCalMeasurement, AgcFlagWritesTheExpectedPowerInstead)
{
    IntCalSetup s;
    s.intCal.FbRxGainCalMode = 2;
    s.fbGain.AgcEnable = 1;
    s.fbGain.GainStateList = {3};
    s.table[1] = {{40, 12.5}};
    const ESCSweepRecord r = s.Measure(9612, 1, 40, 0, 0);
    EXPECT_EQ(r.U8(TxMeasEntry(0) + TxMeas::kFBRxPowerGainState), 3);
    EXPECT_EQ(r.Get<int16_t>(TxMeasEntry(0) + TxMeas::kFBRxPowerDb10), 125);
}

TEST(RgiPowerTableFromXptSweep1, OneListOrEtAndEptAtTheSamePositions)
{
    ESCXptSwp1Params xpt;
    xpt.PaState = 3;
    xpt.PaStateEt = 2;
    xpt.PaStateEpt = 1;
    xpt.RgiList = {5, 6};
    xpt.RgiPowerList = {1.5};
    xpt.RgiListEt = {10, 20};
    xpt.RgiPowerListEt = {15.0, 16.0};
    xpt.RgiListEpt = {11, 21, 31};
    xpt.RgiPowerListEpt = {11.0, 12.0, 13.0};
    AptRgiPowerTable table{{3, {{5, 99.0}}}};
    ESC_FillRgiPowerTableFromXptParams(xpt, 0, table);
    EXPECT_EQ(table, (AptRgiPowerTable{{3, {{5, 1.5}, {6, 0.0}}}}));
    table.clear();
    ESC_FillRgiPowerTableFromXptParams(xpt, 1, table);
    EXPECT_EQ(table, (AptRgiPowerTable{{2, {{10, 15.0}, {20, 16.0}}}, {1, {{11, 11.0}, {21, 12.0}}}}));
}

} // namespace tx_int_cal_measurement_test
