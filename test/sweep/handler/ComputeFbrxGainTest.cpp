// FBRx gain computations on prepared sweeps: the feedback-path gain of an
// FBRx calibration sweep (last tester record per channel, signed powers),
// the absolute Tx powers of an internal-calibration sweep from the FBRx
// readings scaled against reference-cal data (signed readings and gains,
// uBias steps, anchoring to the reference RGI table, gain-state switches,
// frequency-compensation deltas, the failures), and the FB gain parameters
// from the characterized powers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "sweep/AptCharTables.h"
#include "sweep/RefCalData.h"
#include "ComputeFixtures.h"

namespace compute_fbrx_gain_test {

using namespace compute_fixtures;

constexpr int kRfMode = 34;
constexpr uint32_t kChannel = 18200, kOther = 18300;

std::string Error(const std::function<void()>& run)
{
    try {
        run();
    } catch (const CApplicationException& e) {
        return e.GetMessageText();
    }
    return "";
}

// A record of an FBRx calibration sweep: tester-measured with its gain state
// at 4271, and/or a phone result with the reading at 4259 and state at 4261.
ESCSweepRecord CalRecord(uint32_t channel, double testerDbm, uint8_t testerState, bool tester, bool result,
                         int16_t reading = 0, uint8_t resultState = 0)
{
    ESCSweepRecord r = TxRecord({.dbm = testerDbm, .measured = uint8_t(tester), .channel = channel});
    r.Set<uint8_t>(4271, testerState);
    r.Set<uint8_t>(EscRole::kResultExpected, uint8_t(result));
    r.Set<int16_t>(4259, reading);
    r.Set<uint8_t>(4261, resultState);
    return r;
}

TEST(FBRxPathGain, ReadingMinusTheChannelsLastTesterPower)
{
    CESCParams params;
    const uint16_t i = AddSweep(
        params, 9, 0,
        {
            CalRecord(kChannel, 10.0, 0, true, false),
            CalRecord(kChannel, 12.0, 1, true, false),
            CalRecord(kChannel, 0, 0, false, true, 500, 0),        // state 0 replaced by the later record
            CalRecord(kChannel, 0, 0, false, true, 1500, 1),       // 1500 - 1200
            CalRecord(kOther, -12.3, 2, true, true, -1000, 2),     // tester and result: -1000 - (-1230)
            CalRecord(kOther + 1, 0, 0, false, true, -32000, 0),   // no tester record on the channel
            CalRecord(kOther, 30.0, 3, true, true, -30000, 3),     // -30000 - 3000 kept modulo 65536
        });
    KeepingHandler handler;
    handler.FBRx_Cal_Fb_Path_Gain_Compute(params, i);
    const auto& r = params.sweeps[i].records;
    const int expected[] = {-1, -1, 500, 300, 230, -32000, -33000 + 65536};
    for (size_t k = 0; k < r.size(); ++k) {
        if (expected[k] == -1) {
            EXPECT_EQ(r[k].U16(4291), 0u) << k;  // tester-only records are not computed
            continue;
        }
        EXPECT_EQ(r[k].U16(4291), uint16_t(expected[k])) << k;
        EXPECT_EQ(r[k].Get<int16_t>(4289), r[k].Get<int16_t>(4259)) << k;
    }
}

// A tester-measured FBRx gain record (action word 0x8200) of device 0 with
// the requested gain state, uBias index and rxScale, the reading at 1467 and
// the PA state of the reference table at 4274.
struct Fb {
    uint32_t channel = kChannel;
    uint8_t rgi = 30;
    uint8_t pa = 2;
    uint8_t state = 0;
    uint8_t uBias = 2;
    uint16_t rxScale = 1000;
    int16_t reading = 1000;
    int16_t level = 0;
    uint16_t type = 106;
};

ESCSweepRecord FbRecord(const Fb& f)
{
    ESCSweepRecord r = TxRecord({.pa = f.pa, .rgi = f.rgi, .channel = f.channel});
    r.Set<uint64_t>(EscRec::kOpcode, 0x18200);
    r.Set<uint8_t>(4274, f.pa);
    r.Set<uint8_t>(799, f.state);
    r.Set<uint8_t>(800, f.uBias);
    r.Set<uint16_t>(801, f.rxScale);
    r.Set<int16_t>(1467, f.reading);
    r.Set<uint32_t>(1481, uint32_t(uint16_t(f.level)) << 16);
    r.Set<uint16_t>(EscRec::kSweepNumber, f.type);
    return r;
}

void StoreReference(const RefCalV2Map& records, const RefCalRgiPowerMap& table = {})
{
    RefCalData::GetInstanceV2().Clear();
    RefCalData::GetInstanceV2().StoreV2(kRfMode, 0, 3, records);
    RefCalData::GetInstanceV2().StoreV2RgiVsPwr(kRfMode, 0, table);
}

uint16_t UKernelSweep(CESCParams& params, uint16_t type, const std::vector<ESCSweepRecord>& records)
{
    params.rfMode = kRfMode;
    params.txDevice = 0;
    const uint16_t i = AddSweep(params, type, 0, records);
    params.sweepInfos[i].Channel = int32_t(kChannel);
    params.sweepInfos[i].TxIntCal.FBGainStates.GainStates = {0, 1, 2};
    return i;
}

double PowerOf(const ESCSweepRecord& r)
{
    return ESC_GetMeasuredTxPowerRaw(r);
}

TEST(FBGainUKernelPower, ReadingScaledAgainstTheReferenceRecord)
{
    struct Case {
        const char* name;
        Fb record;
        RefCalV2Record reference;
        double power;  // tenths of a dB, or NAN when it fails
        std::string error;
    } cases[] = {
        {"equal to the reference", {}, {12.3, 1000, 2, 1000}, 123, ""},
        {"one uBias step below", {.uBias = 1}, {12.3, 1000, 2, 1000}, 183, ""},  // +6.02 dB
        {"signed reading and gain", {.reading = -400}, {12.3, -400, 2, 1000}, 123, ""},
        {"half the rxScale", {.rxScale = 500}, {-3.0, 1000, 2, 1000}, 30, ""},  // -3 + 6.02 dB
        {"reference gain 0", {}, {12.3, 0, 2, 1000}, NAN,
         "FBRx reading 1000 of record 0 (Channel 18200, FBRx gain state 0) gives no power: reference gain 0, "
         "rxScale 1000."},
        {"rxScale 0", {.rxScale = 0}, {12.3, 1000, 2, 1000}, NAN,
         "FBRx reading 1000 of record 0 (Channel 18200, FBRx gain state 0) gives no power: reference gain 1000, "
         "rxScale 0."},
        {"negative ratio", {.reading = -5}, {12.3, 1000, 2, 1000}, NAN,
         "FBRx reading -5 of record 0 (Channel 18200, FBRx gain state 0) gives no power: reference gain 1000, "
         "rxScale 1000."},
        {"no reference for the channel", {.channel = kOther}, {12.3, 1000, 2, 1000}, NAN,
         "Data for Channel 18300 not present in Ref Cal XML file. Please check Ref Cal results"},
    };
    for (const Case& c : cases) {
        StoreReference({{{int32_t(kChannel), 0}, c.reference}});
        CESCParams params;
        const uint16_t i = UKernelSweep(params, 106, {FbRecord(c.record)});
        KeepingHandler handler;
        EXPECT_EQ(Error([&] { handler.FB_Gain_uKernel_Power_Compute(params, i); }), c.error) << c.name;
        if (c.error.empty())
            EXPECT_DOUBLE_EQ(PowerOf(params.sweeps[i].records[0]), c.power) << c.name;
        else
            EXPECT_DOUBLE_EQ(PowerOf(params.sweeps[i].records[0]), 0.0) << c.name;  // nothing stored
    }
    RefCalData::GetInstanceV2().Clear();
}

TEST(FBGainUKernelPower, PowerModeReadsThePhonesValues)
{
    StoreReference({{{int32_t(kChannel), 1}, {5.0, 800, 3, 400}}});
    CESCParams params;
    ESCSweepRecord r = FbRecord({.state = 0, .uBias = 0, .rxScale = 0, .reading = 0});
    r.Set<uint8_t>(1553, 1);
    r.Set<uint8_t>(1558, 3);
    r.Set<uint16_t>(1559, 400);
    r.Set<int16_t>(1556, 1600);  // twice the reference gain: +6.02 dB
    const uint16_t i = UKernelSweep(params, 106, {r, FbRecord({})});
    params.sweeps[i].records[1].Set<uint8_t>(EscRole::kTesterMeasured, 0);  // passed over
    params.sweepInfos[i].TxIntCal.FBGainStates.PowerMode = 1;
    KeepingHandler handler;
    handler.FB_Gain_uKernel_Power_Compute(params, i);
    EXPECT_DOUBLE_EQ(PowerOf(params.sweeps[i].records[0]), 110.0);
    RefCalData::GetInstanceV2().Clear();
}

TEST(FBGainUKernelPower, AnchoredToTheReferenceTableAndGainStateSwitches)
{
    // Each gain state's reference power is what a reading equal to its gain
    // gives, so the raw power of a record is its state's reference power.
    StoreReference({{{int32_t(kChannel), 0}, {10.0, 1000, 2, 1000}},
                    {{int32_t(kChannel), 1}, {4.0, 1000, 2, 1000}},
                    {{int32_t(kChannel), 2}, {7.0, 1000, 2, 1000}}},
                   {{{int32_t(kChannel), 2}, {{40, 20.0}, {41, 20.5}, {50, 30.0}}}});
    CESCParams params;
    const uint16_t i = UKernelSweep(params, 106,
                                    {
                                        FbRecord({.rgi = 30, .state = 0, .level = 1000}),  // raw 10.0
                                        // same RGI, new state, lower level: state 1 gets 10 - 4
                                        FbRecord({.rgi = 30, .state = 1, .level = 500}),
                                        FbRecord({.rgi = 31, .state = 1, .level = 600}),   // 4 + 6
                                        FbRecord({.rgi = 40, .state = 0, .level = 900}),   // anchor: 10 - 20
                                        FbRecord({.rgi = 50, .state = 1, .level = 900}),   // table 30 - 10
                                        FbRecord({.rgi = 60, .state = 2, .level = 900}),   // outside: raw 7
                                        FbRecord({.rgi = 41, .pa = 3, .state = 0}),        // no table for PA 3
                                    });
    params.sweepInfos[i].TxIntCal.GainStateSwitchComp = 1;
    KeepingHandler handler;
    handler.FB_Gain_uKernel_Power_Compute(params, i);
    const auto& r = params.sweeps[i].records;
    const double expected[] = {100, 100, 100, 100, 200, 70, 100};
    for (size_t k = 0; k < r.size(); ++k)
        EXPECT_DOUBLE_EQ(PowerOf(r[k]), expected[k]) << k;

    // Without the compensation flag state 1 keeps its raw powers.
    params.sweepInfos[i].TxIntCal.GainStateSwitchComp = 0;
    handler.FB_Gain_uKernel_Power_Compute(params, i);
    EXPECT_DOUBLE_EQ(PowerOf(r[1]), 40.0);
    EXPECT_DOUBLE_EQ(PowerOf(r[2]), 40.0);
    RefCalData::GetInstanceV2().Clear();
}

TEST(FBGainUKernelPower, FrequencyCompensationTakesTheLinearizerPowerPlusTheChannelDelta)
{
    StoreReference({{{int32_t(kChannel), 0}, {10.0, 1000, 2, 1000}}, {{int32_t(kOther), 0}, {10.5, 1000, 2, 1000}}});
    struct Case {
        const char* name;
        uint8_t rgi;
        std::string error;
    } cases[] = {
        {"measured RGI", 30, ""},
        {"RGI the linearizer did not measure", 77,
         "Swept Powers for RGI 77 and PA State 2 not present in Sweep 0 results."},
    };
    for (const Case& c : cases) {
        CESCParams params;
        params.rfMode = kRfMode;
        AddSweep(params, 102, 0, {TxRecord({.pa = 2, .rgi = 30, .dbm = 15.0})});
        const uint16_t i = UKernelSweep(params, 104,
                                        {FbRecord({.rgi = c.rgi, .type = 104}),
                                         FbRecord({.channel = kOther, .rgi = c.rgi, .type = 104})});
        KeepingHandler handler;
        EXPECT_EQ(Error([&] { handler.FB_Gain_uKernel_Power_Compute(params, i); }), c.error) << c.name;
        if (!c.error.empty())
            continue;
        EXPECT_DOUBLE_EQ(PowerOf(params.sweeps[i].records[0]), 150.0) << c.name;
        EXPECT_DOUBLE_EQ(PowerOf(params.sweeps[i].records[1]), 155.0) << c.name;  // + 0.5 dB at the other channel
    }
    RefCalData::GetInstanceV2().Clear();
}

TEST(FBGainUKernelPower, GainCalibrationSweepKeepsItsGainsByChannel)
{
    StoreReference({{{int32_t(kChannel), 0}, {10.0, 1000, 2, 1000}}, {{int32_t(kOther), 0}, {11.0, 1000, 2, 1000}}});
    auto withResult = [](ESCSweepRecord r, uint16_t gain) {
        r.Set<uint8_t>(1464, 0);
        r.Set<uint16_t>(1471, gain);
        return r;
    };
    CESCParams params;
    const uint16_t i = UKernelSweep(params, 106,
                                    {withResult(FbRecord({}), 1000), withResult(FbRecord({.channel = kOther}), 2000)});
    params.sweepInfos[i].groups.Common.RfMode = kRfMode;
    KeepingHandler handler;
    handler.FB_Gain_uKernel_Power_Compute(params, i);
    EXPECT_TRUE(handler.FBGainByChannel.empty());  // not an FBRx gain-calibration sweep
    params.sweepInfos[i].groups.FBGainCal.Mode = 1;
    handler.FB_Gain_uKernel_Power_Compute(params, i);
    const auto& gains = handler.FBGainByChannel[0][0];
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_NEAR(gains.at(kChannel), 0.0, 1e-9);
    EXPECT_NEAR(gains.at(kOther), 20.0 * std::log10(2.0) + 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(PowerOf(params.sweeps[i].records[1]), 110.0);  // the Tx powers as before
    RefCalData::GetInstanceV2().Clear();
}

TEST(FBGainParameters, UBiasIndexAndScaleFromTheCharacterizedPower)
{
    AptCharTables_Clear();
    APTCharTableGeneratorV6& v6 = APTCharTableGeneratorV6::GetInstance();
    v6.uuts["uut"].tables[{0, kRfMode, 0, 22.0}][{int32_t(kChannel), 2, 1}] = {{30, 0, 0, -3.0}, {31, 0, 0, 0.0}};
    v6.uuts["uut"].tables[{0, kRfMode, 0, 22.0}][{int32_t(kChannel), 5, 1}] = {{30, 0, 0, 4.0}};
    RefCalData::GetInstanceV2().Clear();
    RefCalData::GetInstanceV2().StoreV2(kRfMode, 0, 3, {{{int32_t(kChannel), 2}, {10.0, 0, 1, 1000}}});
    struct Case {
        const char* name;
        uint8_t rgi;
        uint16_t kind, type;
        int uBias;
        uint32_t scale;
        std::string error;
    } cases[] = {
        // 10 - (-3) = 13 dB above index 1: two 6 dB steps and 1 dB of scale.
        {"Apply DPD record", 30, 4, 0, 3, uint32_t(std::trunc(1000 * std::pow(10.0, 1.0 / 20.0))), ""},
        {"sweep type 109", 31, 0, 109, 3, uint32_t(std::trunc(1000 * std::pow(10.0, -2.0 / 20.0))), ""},
        // Type 108 runs on the source sweep's XPT PA state 5 (no reference
        // record: all zero) and takes its XPT action.
        {"XPT PA state of the source", 30, 4, 108, 0, 0, ""},
        {"no characterized power", 33, 4, 0, 0, 0, "Char power corresponding to rgi 33 not found in char data"},
    };
    for (const Case& c : cases) {
        CESCParams params;
        params.rfMode = kRfMode;
        const uint16_t source = AddSweep(params, 106, 2, {});
        params.sweepInfos[source].PinCalPaStateList = {5};
        params.sweepInfos[source].PinCalXptActionList = {0x102};
        ESCSweepRecord r = TxRecord({.pa = 2, .rgi = c.rgi, .kind = c.kind});
        r.Set<uint16_t>(EscRec::kSweepNumber, c.type);
        ESCSweepRecord skipped = TxRecord({.pa = 2, .rgi = c.rgi});
        const uint16_t i = AddSweep(params, 106, 3, {r, skipped});
        params.sweepInfos[i].Channel = int32_t(kChannel);
        KeepingHandler handler;
        EXPECT_EQ(Error([&] { handler.FB_Gain_Param_Compute(params, i, 2); }), c.error) << c.name;
        if (!c.error.empty())
            continue;
        const ESCSweepRecord& out = params.sweeps[i].records[0];
        EXPECT_EQ(out.U8(800), c.uBias) << c.name;
        EXPECT_EQ(out.U16(801), c.scale) << c.name;
        EXPECT_EQ(out.U8(4275), c.type == 108 ? 0x02 : 0) << c.name;
        EXPECT_EQ(params.sweeps[i].records[1].bytes, skipped.bytes) << c.name;  // kind 0, type 0: untouched
    }
    AptCharTables_Clear();
    RefCalData::GetInstanceV2().Clear();
}

} // namespace compute_fbrx_gain_test
