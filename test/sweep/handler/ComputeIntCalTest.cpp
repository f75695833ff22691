// Tx internal-calibration powers on prepared sweeps: the sign rule of each
// measurement mode, reference offsets interpolated over frequency (999
// without data), HDET records merged into their Tx records, Apply-DPD
// records on the reference sweep's PA state, the linearizer offset and the
// powers below the reference RGI; FB-gain settings with their margins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/RefCalData.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "ComputeFixtures.h"

namespace compute_int_cal_test {

using namespace compute_fixtures;

constexpr int kRfMode = 34;
constexpr uint32_t kLow = 18050, kMid = 18200, kHigh = 18350;

double Uplink(uint32_t channel)
{
    return CBandHelper::CalculateULFrequency(CBandHelper::RFModeToNVMode(kRfMode), int(channel), true);
}

ESCSweepRecord Reading(uint8_t pa, uint8_t rgi, uint32_t channel, uint16_t reading, uint16_t kind = 0)
{
    ESCSweepRecord r = TxRecord({.pa = pa, .rgi = rgi, .kind = kind, .channel = channel});
    r.Set<uint16_t>(1467, reading);       // mode 2
    r.Set<uint16_t>(1549, reading);       // mode 3
    r.Set<uint16_t>(1699, uint16_t(reading - 5));  // modes 0 and 1, second device 0
    return r;
}

void Prepare(CESCParams& params, int32_t technology, uint8_t mode)
{
    params.rfMode = kRfMode;
    params.txDevice = 0;
    for (ESCSweepInfo& info : params.sweepInfos) {
        info.groups.Common.RfMode = kRfMode;
        info.groups.Common.Technology = technology;
        info.TxIntCal.FbRxGainCalMode = mode;
        info.TxIntCal.RefPaState = 255;  // no linearizer-offset step unless a test asks
        info.Channel = int32_t(kMid);
    }
}

TEST(InternalCalPowers, SignRuleOfTheModesOverInterpolatedOffsets)
{
    struct Case {
        int32_t technology;
        uint8_t mode;
        uint32_t channel;
        uint16_t reading;
        double power;
    } cases[] = {
        {10, 2, kMid, 30, 100.0},    // offset 130 - reading
        {10, 3, kMid, 30, 160.0},    // offset + reading
        {1, 2, kMid, 30, 160.0},     // other technologies: offset + reading
        {11, 0, kMid, 30, 105.0},    // mode 0 reads the second device's word
        {10, 2, kMid, 200, 65466.0},  // -70 as its unsigned 16-bit pattern
        {1, 2, kLow - 50, 30, 130.0},  // below the first frequency: the first offset
        {1, 2, kHigh + 150, 30, 190.0},
    };
    for (const Case& c : cases) {
        CESCParams params;
        AddSweep(params, 104, 0, {Reading(2, 40, c.channel, c.reading)});
        params.sweepInfos[0].groups.Compute.PostSweepComputeList = {2};
        Prepare(params, c.technology, c.mode);
        KeepingHandler handler;
        handler.RefRgiByRgi[{int32_t(kMid), 2}] = {{40, 41}};
        handler.RefOffsetByFreq[{2, 41}] = {{Uplink(kLow), 100}, {Uplink(kHigh), 160}};
        handler.Tx_Int_Cal_Absolute_Power_Compute(params, 0);
        const ESCSweepRecord& r = params.sweeps[0].records[0];
        EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(r), c.power) << c.technology << " " << int(c.mode);
        EXPECT_EQ(r.U16(4282), c.mode == 0 ? c.reading - 5 : c.reading);
    }

    // No offsets for the reference RGI: 999.
    CESCParams params;
    AddSweep(params, 104, 0, {Reading(2, 40, kMid, 30)});
    params.sweepInfos[0].groups.Compute.PostSweepComputeList = {2};
    Prepare(params, 1, 2);
    KeepingHandler handler;
    handler.Tx_Int_Cal_Absolute_Power_Compute(params, 0);
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(params.sweeps[0].records[0]), 1029.0);
}

TEST(InternalCalPowers, HdetRecordMergesIntoItsTxRecordAndApplyDpdUsesTheReferenceSweepsPaState)
{
    CESCParams params;
    ESCSweepRecord hdet = TxRecord({.pa = 255, .channel = kMid});
    hdet.Set<uint8_t>(EscRole::HdetAvg(0), 4);
    hdet.Set<uint16_t>(EscRec::TxMeasRes(0), 1234);
    hdet.Set<uint16_t>(EscRec::TxMeasRes(0) + 62, 4321);
    // Sweep 0 computed the reference tables (post compute 2); sweep 1 is
    // measured against them.
    AddSweep(params, 104, 0, {Reading(2, 40, kMid, 30)});
    AddSweep(params, 104, 1, {Reading(2, 40, kMid, 30), hdet, Reading(9, 77, kMid, 30, 4)});
    params.sweepInfos[0].groups.Compute.PostSweepComputeList = {2};
    Prepare(params, 1, 2);
    params.sweepInfos[0].TxIntCal.ApplyDpdPaState = 2;
    params.sweepInfos[0].TxIntCal.ApplyDpdRgi = 41;
    KeepingHandler handler;
    handler.RefRgiByRgi[{int32_t(kMid), 2}] = {{40, 41}};
    handler.RefOffsetByFreq[{2, 41}] = {{Uplink(kLow), 100}, {Uplink(kHigh), 160}};
    handler.Tx_Int_Cal_Absolute_Power_Compute(params, 1);
    const auto& records = params.sweeps[1].records;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(params.sweeps[1].testerSteps.size(), 2u);
    EXPECT_EQ(records[0].U8(EscRole::kResultExpected), 1);
    EXPECT_EQ(records[0].U8(EscRole::HdetAvg(0)), 4);
    EXPECT_EQ(records[0].U16(EscRec::TxMeasRes(0)), 1234);
    EXPECT_EQ(records[0].U16(EscRec::TxMeasRes(0) + 62), 4321);
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(records[0]), 160.0);
    // The Apply-DPD record (its own PA state 9 has no offsets) takes PA state
    // 2 and RGI 41 of the reference sweep.
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(records[1]), 160.0);
}

TEST(InternalCalPowers, LinearizerOffsetAtTheReferenceRgiAndPowersBelowIt)
{
    RefCalData::GetInstanceV1().Clear();
    RefCalData::GetInstanceV1().StoreV1(kRfMode, 0, {{{int32_t(kMid), 2}, {{30, {10.0, 5}}, {40, {20.0, 7}}}}});
    CESCParams params;
    auto withReference = [](ESCSweepRecord r, uint8_t reference) {
        r.Set<uint8_t>(4275, reference);
        return r;
    };
    AddSweep(params, 102, 0,
             {withReference(Reading(2, 40, kMid, 100), 40), withReference(Reading(2, 30, kMid, 100), 30),
              withReference(Reading(2, 35, kMid, 100), 40), withReference(Reading(2, 50, kMid, 100), 40)});
    params.sweepInfos[0].groups.Compute.PostSweepComputeList = {2};
    Prepare(params, 1, 2);
    params.sweepInfos[0].TxIntCal.RefPaState = 2;
    params.sweepInfos[0].TxIntCal.RefRgi = 40;
    KeepingHandler handler;
    handler.Tx_Int_Cal_Lin_Offset_Absolute_Power_Compute(params, 0);
    const auto& records = params.sweeps[0].records;
    // Reference record: 7 + 100 = 107; offset = 10 x 20.0 - 107.
    EXPECT_EQ(params.sweepInfos[0].TxIntCal.LinOffset, 93);
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(records[0]), 107.0);
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(records[1]), 7.0);   // 10 x 10.0 - 93
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(records[2]), 57.0);  // 10 x 15.0 (interpolated) - 93
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(records[3]), 107.0); // above the reference RGI: as measured
    EXPECT_EQ(records[0].U8(4288), 1);
    EXPECT_EQ(records[1].U8(4288), 1);
    EXPECT_EQ(records[2].U8(4288), 0);
    EXPECT_EQ(records[1].Get<int16_t>(4286), 5);

    // The tables stay for a later sweep (compute 3 alone).
    EXPECT_EQ(handler.RefRgiByRgi.at({int32_t(kMid), 2}).at(35), 40);
    RefCalData::GetInstanceV1().Clear();
}

TEST(InternalCalPowers, ReferenceRecordWithoutReferenceDataIsNamed)
{
    struct Case {
        RefCalV1Map data;
        std::string error;
    } cases[] = {
        {{{{int32_t(kLow), 2}, {{40, {20.0, 7}}}}}, "Reference data not found for Channel: 18200 PA State: 2"},
        {{{{int32_t(kMid), 2}, {{41, {20.0, 7}}}}}, "Reference data not found for Channel: 18200 PA State: 2 RGI: 40"},
    };
    for (const Case& c : cases) {
        RefCalData::GetInstanceV1().Clear();
        RefCalData::GetInstanceV1().StoreV1(kRfMode, 0, c.data);
        CESCParams params;
        ESCSweepRecord r = Reading(2, 40, kMid, 100);
        r.Set<uint8_t>(4275, 40);
        AddSweep(params, 102, 0, {r});
        params.sweepInfos[0].groups.Compute.PostSweepComputeList = {2};
        Prepare(params, 1, 2);
        KeepingHandler handler;
        try {
            handler.Tx_Int_Cal_Lin_Offset_Absolute_Power_Compute(params, 0);
            FAIL() << "no exception";
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(), c.error);
        }
    }
    RefCalData::GetInstanceV1().Clear();
}

TEST(FeedbackGainFromMeasuredPowers, MarginsAddCopiesWithTheNeighbouringGainStates)
{
    RefCalData::GetInstanceV2().Clear();
    RefCalData::GetInstanceV2().StoreV2(kRfMode, 0, 3, {});
    CESCParams params;
    AddSweep(params, 1, 0, {});
    AddSweep(params, 1, 1, {});
    AddSweep(params, 1, 2,
             {TxRecord({.pa = 1, .rgi = 10, .dbm = 9.5}), TxRecord({.pa = 1, .rgi = 11, .dbm = 0.5}),
              TxRecord({.pa = 1, .rgi = 12, .dbm = -0.5})});
    const uint16_t target =
        AddSweep(params, 101, 3,
                 {TxRecord({.pa = 1, .rgi = 10}), TxRecord({.pa = 1, .rgi = 11}), TxRecord({.pa = 1, .rgi = 12}),
                  TxRecord({.pa = 1, .rgi = 10}), TxRecord({.pa = 1, .rgi = 10, .measured = 0})});
    Prepare(params, 1, 2);
    ESCFBGainStateTable& table = params.sweepInfos[target].TxIntCal.FBGainStates;
    table.Thresholds = {10.0, 0.0};
    table.GainStates = {5, 6};
    table.Margins = {1.0, 1.0};
    table.PowerMode = 1;
    KeepingHandler handler;
    handler.FB_Gain_Param_Meas_Pwr_Compute(params, target, 2, 0);
    const auto& records = params.sweeps[target].records;
    std::vector<unsigned> states, rgis;
    for (const ESCSweepRecord& r : records) {
        states.push_back(r.U8(EscRec::TxMeasEntry(0) + 14));
        rgis.push_back(RgiOf(r));
    }
    // 9.5: A; 0.5: A then B (margin added); -0.5: B then A (margin
    // subtracted); 9.5 after a record that left B: A then B.
    EXPECT_EQ(rgis, (std::vector<unsigned>{10, 11, 11, 12, 12, 10, 10, 10}));
    EXPECT_EQ(states, (std::vector<unsigned>{5, 5, 6, 6, 5, 5, 6, 0}));
    EXPECT_EQ(records[1].Get<int16_t>(EscRec::TxMeasEntry(0) + 15), 5);
    EXPECT_EQ(params.sweeps[target].testerSteps.size(), records.size());
    EXPECT_EQ(params.sweepInfos[target].TxIntCal.InternalCalDuration, 1000 + 1000 * 8);

    params.sweeps[target].records = {TxRecord({.pa = 1, .rgi = 99})};
    params.sweeps[target].testerSteps.resize(1);
    try {
        handler.FB_Gain_Param_Meas_Pwr_Compute(params, target, 2, 0);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Measured Tx Power for RGI 99 and PA state 1 not found in specified sweep. "
                                      "Please check Sweep 3 results.");
    }
    RefCalData::GetInstanceV2().Clear();
}

} // namespace compute_int_cal_test
