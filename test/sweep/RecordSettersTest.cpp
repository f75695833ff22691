// ESC record section setters, sweep-type predicates, power split and the
// record finders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/CApplicationException.h"
#include "sweep/CESCParams.h"
#include "sweep/ESCParamBlock.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/Sweep.h"
#include "sweep/SweepParams.h"

namespace {

ESCSweepRecord Reset()
{
    using namespace EscField;
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    return r;
}

void Radio(ESCSweepRecord& r, uint32_t config, uint32_t noop, uint32_t tech, uint32_t count, uint16_t len)
{
    using namespace EscField;
    ESC_SetSweepRecordRadioConfig(r, config, noop, tech, 3, 1, 2, 3, 4, 3, 10, 20, 50, 7, 0x1234, count, 18300, len,
                                  0, 0);
}

void SetTx(ESCSweepRecord& r, uint8_t mask, uint32_t actionMask, uint8_t overrideType, double power, uint8_t hdet = 0,
        uint8_t pairB = 0, uint8_t extra = 0)
{
    using namespace EscField;
    ESC_SetSweepRecordTxConfig(r, /*pa*/ 2, /*rgi*/ 40, /*bias*/ 800, /*iq*/ 0xFFFF, /*env*/ 0x8001, /*icq*/ 60,
                               /*xpt*/ 1, /*a2*/ 777, power, /*powerOption*/ 9, hdet, 0, mask, /*purpose*/ 5, extra,
                               /*paramMask*/ 63, actionMask, overrideType, /*configOption*/ 0x1FF, 1, 321, 1, 1,
                               /*pairA*/ 4, pairB);
}

} // namespace

TEST(RecordSetters, TailPositionsAgreeWithTheLibraryAndTheResetMarkers)
{
    using namespace EscField;
    ESCSweepRecord r = Reset();
    for (unsigned d = 0; d < 8; ++d) {
        EXPECT_EQ(r.U8(TxEntry(d) + Tx::kPaState), 255);
        EXPECT_EQ(r.U16(RxEntryAt(d) + RxEntry::kAction), 0xFFFF);
    }
    EXPECT_EQ(r.U16(kTxPurpose), 0xFFFF);
    EXPECT_EQ(r.U8(kExpectsUEResult), 0);
    EXPECT_EQ(r.U16(kAuxActionType), 0xFFFF);
    EXPECT_EQ(int32_t(r.U32(kSeqBuildIndex)), -1);
    EXPECT_EQ(int32_t(r.U32(kSeqExecIndex)), -1);
    EXPECT_EQ(int32_t(r.U32(kMeasSectionMarker)), -1);
}

TEST(RecordSetters, RadioConfigFieldsTechMappingAndSegmentLength)
{
    using namespace EscField;
    struct Case {
        uint32_t config, noop, tech;
        uint16_t len;
        uint8_t wantTech, wantTE;
        uint16_t wantLen;
    };
    const Case cases[] = {
        {0, 0, 10, 500, 3, 1, 500}, {1, 0, 11, 0, 4, 0, 77}, {0, 1, 12, 0, 12, 0, 77}, {0, 0x100, 1, 9, 1, 1, 9},
    };
    for (const Case& c : cases) {
        ESCSweepRecord r = Reset();
        r.Set<uint16_t>(kSegmentLength, 77);
        r.bytes[kExpectsUEResult] = 1;
        Radio(r, c.config, c.noop, c.tech, 1, c.len);
        EXPECT_EQ(r.U8(kTech), c.wantTech) << c.tech;
        EXPECT_EQ(r.U8(kExpectsTEMeasurement), c.wantTE) << c.config << "/" << c.noop;
        EXPECT_EQ(r.U16(kSegmentLength), c.wantLen);
        EXPECT_EQ(r.U8(kExpectsUEResult), 0);
        EXPECT_EQ(r.U16(kBand), 3);
        EXPECT_EQ(r.U32(Channel(0)), 18300u);
        EXPECT_EQ(r.U32(RxBandwidth(0)), 20u);
        EXPECT_EQ(r.U32(TxBandwidth(0)), 10u);
        EXPECT_EQ(r.U8(RadioDevice(0)), 1);
        EXPECT_EQ(r.U8(RadioDevice(3)), 4);
        EXPECT_EQ(r.U8(kWaveformType), 3);
        EXPECT_EQ(r.U8(kNumRBs), 50);
        EXPECT_EQ(r.U8(kStartRB), 7);
        EXPECT_EQ(r.U16(kEulWaveformType), 0x1234);
    }
}

TEST(RecordSetters, ChannelListsStopAtTheRecordCapacity)
{
    using namespace EscField;
    ESCSweepRecord r = Reset();
    Radio(r, 0, 0, 1, 40, 0);  // 40 channels asked for, 16 fit
    EXPECT_EQ(r.U32(Channel(15)), 18300u);
    EXPECT_EQ(r.U32(Channel(16)), 0u);
    EXPECT_EQ(r.U8(kChannelCount), 40);

    ESCSweepRecord m = Reset();
    std::vector<uint32_t> channels(20);
    for (size_t i = 0; i < channels.size(); ++i)
        channels[i] = 100 + uint32_t(i);
    ESC_SetSweepRecordRadioConfigMulti(m, 0, 0, 10, 3, 1, 0, 0, 0, 3, 10, 20, 0, 0, 0, 20, channels, 600, 5, 6);
    EXPECT_EQ(m.U32(Channel(0)), 100u);
    EXPECT_EQ(m.U32(Channel(15)), 115u);
    EXPECT_EQ(m.U32(Channel(16)), 0u);
    EXPECT_EQ(m.U32(TxBandwidth(15)), 10u);
    EXPECT_EQ(m.U8(kChannelCount), 20);
    EXPECT_EQ(m.U8(kRadioOption1), 5);
    EXPECT_EQ(m.U8(kRadioOption2), 6);

    // A count above the list given reads no further than the list.
    ESCSweepRecord s = Reset();
    ESC_SetSweepRecordRadioConfigMulti(s, 0, 0, 1, 3, 1, 0, 0, 0, 3, 10, 20, 0, 0, 0, 3, {7, 8}, 600, 0, 0);
    EXPECT_EQ(s.U32(Channel(1)), 8u);
    EXPECT_EQ(s.U32(Channel(2)), 0u);
}

TEST(RecordSetters, TxConfigWritesOnlyTheSelectedEntriesAndItsSection)
{
    using namespace EscField;
    ESCSweepRecord r = Reset();
    Radio(r, 0, 0, 1, 1, 500);
    const ESCSweepRecord before = r;
    SetTx(r, 0b0100, 3, 1, 0.0, /*hdet*/ 2);
    const size_t e = TxEntry(2);
    EXPECT_EQ(r.U8(e + Tx::kPaState), 2);
    EXPECT_EQ(r.U8(e + Tx::kRgi), 40);
    EXPECT_EQ(r.U32(e + Tx::kBias), 800u);
    EXPECT_EQ(r.U32(e + Tx::kIqGain), 0xFFFFu);  // widened without sign
    EXPECT_EQ(r.U32(e + Tx::kEnvScale), 0x8001u);
    EXPECT_EQ(r.U32(e + Tx::kParam7Value), 321u);
    EXPECT_EQ(r.U16(e + Tx::kAction2Value), 0);  // bit 0 set: no action-2 value
    EXPECT_EQ(r.U16(kTxConfigOption), 0xFF);
    EXPECT_EQ(r.U16(kTxPurpose), 5);
    EXPECT_EQ(r.U16(TxMeasEntry(2) + TxMeas::kFlags), 0x01);
    EXPECT_EQ(r.U8(kExpectsUEResult), 1);
    for (unsigned d : {0u, 1u, 3u, 7u})
        EXPECT_EQ(r.U8(TxEntry(d) + Tx::kPaState), 255) << d;
    // Nothing outside the Tx section and its tail fields changed.
    size_t changed = 0;
    for (size_t i = 0; i < EscRec::kSize; ++i)
        if (r.bytes[i] != before.bytes[i] && !(i >= EscRec::kTxOverride && i < EscRec::kTxPower) &&
            i != kTxPurpose && i != kTxPurpose + 1 && i != kExpectsUEResult)
            ++changed;
    EXPECT_EQ(changed, 0u);
}

TEST(RecordSetters, TxPowerIsTruncatedTowardZeroAndActionTwoStandsAlone)
{
    using namespace EscField;
    struct Case {
        double power;
        int16_t db100;
    };
    for (const Case& c : {Case{21.379, 2137}, Case{-0.5, -50}, Case{-21.379, -2137}, Case{0.009, 0}}) {
        ESCSweepRecord r = Reset();
        SetTx(r, 1, 1, 2, c.power);
        EXPECT_EQ(r.Get<int16_t>(TxEntry(0) + Tx::kPowerDb100), c.db100) << c.power;
        EXPECT_EQ(r.U32(TxEntry(0) + Tx::kPowerOption), 9u);
        EXPECT_EQ(r.U32(TxEntry(0) + Tx::kPaQuiescentCurrent), 60u);
        EXPECT_EQ(r.U8(TxEntry(0) + Tx::kPaState), 255);  // by power: no PA state written
        EXPECT_EQ(r.U8(kExpectsUEResult), 0);              // no measurement asked for
    }
    ESCSweepRecord r = Reset();
    SetTx(r, 1, 2, 1, 0.0);
    EXPECT_EQ(r.U16(TxEntry(0) + Tx::kAction2Value), 777);
    EXPECT_EQ(r.U8(TxEntry(0) + Tx::kPaState), 255);
}

TEST(RecordSetters, MeasurementFlagsRebuildThenFbrxBitsAreAdded)
{
    using namespace EscField;
    ESCSweepRecord r = Reset();
    r.Set<uint16_t>(TxMeasEntry(0) + TxMeas::kFlags, 0x20);
    SetTx(r, 1, 1, 1, 0.0, /*hdet*/ 3, /*pairB*/ 6, /*extra*/ 1);
    EXPECT_EQ(r.U16(TxMeasEntry(0) + TxMeas::kFlags), 0x01 | 0x04 | 0x10);
    EXPECT_EQ(r.U8(TxMeasEntry(0) + TxMeas::kMeasPairA), 4);
    EXPECT_EQ(r.U8(TxMeasEntry(0) + TxMeas::kMeasPairB), 6);

    r.Set<uint16_t>(kSubMode, 12);
    ESC_SetSweepRecordFBRxMeas(r, 1, 2, 0x1FF, 5, 6, 0xBEEF, 33, 0);
    const size_t m = TxMeasEntry(0);
    EXPECT_EQ(r.U16(m + TxMeas::kFlags), 0x01 | 0x04 | 0x10 | 0x08);
    EXPECT_EQ(r.U16(m + TxMeas::kFBRxGainComp), 0xFF);  // low byte widened
    EXPECT_EQ(r.U8(m + TxMeas::kFBRxGainState), 5);
    EXPECT_EQ(r.U8(m + TxMeas::kFBRxUBias), 6);
    EXPECT_EQ(r.U16(m + TxMeas::kFBRxRxScale), 0xBEEF);
    EXPECT_EQ(r.U8(m + TxMeas::kFBRxThermRead), 33);
    EXPECT_EQ(r.U16(kFBRxMeasMode), 3);
    EXPECT_EQ(r.U8(kFBRxMeasType), 2);

    ESCFBRxPowerMeasSpec spec;
    spec.DeviceMask = 2;
    spec.GainState = 0x102;
    spec.Power = -12.37;
    spec.Option1 = 7;
    spec.Option2 = 8;
    spec.ExtraFlag = 1;
    ESC_SetSweepRecordFBRxPowerMeas(spec, r);
    const size_t p = TxMeasEntry(1);
    EXPECT_EQ(r.U16(p + TxMeas::kFlags), 0x20 | 0x04);
    EXPECT_EQ(r.U8(p + TxMeas::kFBRxPowerGainState), 2);
    EXPECT_EQ(r.Get<int16_t>(p + TxMeas::kFBRxPowerDb10), -123);
    EXPECT_EQ(r.U8(p + TxMeas::kFBRxPowerOption2), 8);
    EXPECT_EQ(r.U8(kTxMeasDeviceMask), 2);

    // Sub-modes outside 11..14 leave the FBRx measurement mode alone.
    for (uint16_t sub : {11, 13, 14, 10}) {
        ESCSweepRecord s = Reset();
        s.Set<uint16_t>(kFBRxMeasMode, 99);
        s.Set<uint16_t>(kSubMode, sub);
        ESC_SetSweepRecordFBRxMeas(s, 1, 0, 0, 0, 0, 0, 0, 0);
        const uint16_t want = sub == 11 ? 1 : sub == 13 ? 4 : sub == 14 ? 5 : 99;
        EXPECT_EQ(s.U16(kFBRxMeasMode), want) << sub;
    }
}

TEST(RecordSetters, RxConfigActionFollowsTheChannelCount)
{
    using namespace EscField;
    const uint16_t gains[3] = {0x101, 2, 3};
    struct Case {
        uint32_t channels;
        uint8_t special;
        uint16_t action;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{2, 0, 2}, Case{3, 0, 8}, Case{4, 0, 1}, Case{3, 1, 4}}) {
        ESCSweepRecord r = Reset();
        Radio(r, 0, 0, 1, c.channels, 0);
        r.Set<uint16_t>(RxEntryAt(1) + RxEntry::kValue, 0x5555);
        ESC_SetSweepRecordRxConfig(r, 0b10, 1, 6, 0xFF9C, 0x0203, gains, 3, c.special);
        EXPECT_EQ(r.U16(RxEntryAt(1) + RxEntry::kAction), c.action) << c.channels;
        EXPECT_EQ(r.U16(RxEntryAt(1) + RxEntry::kValue), c.special ? 0x5555 : 0xFF9C);
        EXPECT_EQ(r.U16(RxEntryAt(0) + RxEntry::kAction), 0xFFFF);
        EXPECT_EQ(r.U8(RxEntryAt(1) + RxEntry::kDevice), 1);
        EXPECT_EQ(r.U8(RxEntryAt(1) + RxEntry::kOption), 6);
        EXPECT_EQ(r.U16(kRxDeviceBit), 2);
        EXPECT_EQ(r.U8(kRxGainStates), 1);  // low byte of 0x101
        EXPECT_EQ(r.U8(kRxGainStates + 2), 3);
        EXPECT_EQ(r.U16(kRxMeasOption), 0x0203);
        EXPECT_EQ(r.U8(kExpectsUEResult), 1);
    }
    // No device: the selected entries are still filled; mask 0, no result expected.
    ESCSweepRecord r = Reset();
    ESC_SetSweepRecordRxConfig(r, 1, 0xFFFF, 0, 10, 0, gains, 1, 0);
    EXPECT_EQ(r.U8(kRxDeviceMask), 0);
    EXPECT_EQ(r.U16(kRxDeviceBit), 0xFFFF);
    EXPECT_EQ(r.U8(kExpectsUEResult), 0);
    EXPECT_EQ(r.U16(RxEntryAt(0) + RxEntry::kAction), 1);
}

TEST(RecordSetters, MoreThanEightGainStatesThrowAfterTheDeviceFields)
{
    using namespace EscField;
    const uint16_t gains[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ESCSweepRecord r = Reset();
    try {
        ESC_SetSweepRecordRxConfig(r, 1, 2, 5, 40, 0, gains, 9, 0);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        EXPECT_EQ(e.GetMessageText().rfind("Invalid array Size: Number of Devices cannot be greater than 8", 0), 0u);
    }
    EXPECT_EQ(r.U16(kRxDeviceBit), 4);
    EXPECT_EQ(r.U16(kRxLevel), 40);
    EXPECT_EQ(r.U8(kRxOption), 5);
    EXPECT_EQ(r.U8(kRxGainStates), 0);  // the gain states were not written
}

TEST(RecordSetters, MeasurementActionsByType)
{
    using namespace EscField;
    struct Case {
        uint16_t type;
        std::vector<std::pair<size_t, uint8_t>> bytes;
    };
    const Case cases[] = {
        {1, {{MeasParam(1), 11}, {MeasParam(2), 12}, {kMeasParam7, 0}}},
        {2, {{MeasParam(3), 11}, {MeasParam(1), 0}}},
        {4, {{MeasParam(4), 11}, {MeasParam(3), 0}}},
        {8, {{kMeasParam7, 11}, {kMeasParam8, 0x44}, {kMeasParam10, 13}, {MeasParam(1), 0}}},
        {22, {{MeasParam(1), 0}, {kMeasParam7, 0}}},
    };
    for (const Case& c : cases) {
        ESCSweepRecord r = Reset();
        ESC_SetSweepRecordMeasAction(r, c.type, 3, 4, 11, 12, 0xABCD0044, 13);
        EXPECT_EQ(r.U16(kMeasActionType), c.type);
        EXPECT_EQ(r.U8(kMeasDevice), 3);
        EXPECT_EQ(r.U8(kMeasOption), 4);
        for (const auto& [at, v] : c.bytes)
            EXPECT_EQ(r.U8(at), v) << "type " << c.type << " at " << at;
        if (c.type == 8)
            EXPECT_EQ(r.U16(kMeasParam9), 0xABCD);
    }
    ESCSweepRecord r = Reset();
    ESC_SetSweepRecordMeasParams(r, 2, 1, 0, 4, 255, 6, 7);
    EXPECT_EQ(r.U8(MeasParam(5)), 0);
    EXPECT_EQ(r.U8(MeasParam(1)), 7);
    EXPECT_EQ(r.U8(MeasParam(4)), 7);
    ESC_SetSweepRecordMeasParams(r, 2, 1, 0, 4, 5, 6, 7);
    EXPECT_EQ(r.U8(MeasParam(5)), 5);
    EXPECT_EQ(r.U8(MeasParam(6)), 4);
    EXPECT_EQ(r.U8(MeasParam(2)), 6);
}

TEST(RecordSetters, XptRxSetupAndRxAction)
{
    using namespace EscField;
    ESCSweepRecord r = Reset();
    ESCXptConfigSpec spec;
    spec.mask = 2;
    for (uint32_t i = 0; i < 8; ++i)
        spec.values[i] = 10 + i;
    spec.values[4] = 0x1234;
    ESC_SetSweepRecordXptConfig(r, spec, 900);
    EXPECT_EQ(r.U16(kSegmentLength), 900);
    EXPECT_EQ(r.U8(kXptBlock1), 0);
    EXPECT_EQ(r.U8(kXptBlock2), 10);
    EXPECT_EQ(r.U8(kXptBlock2 + 2), 13);
    EXPECT_EQ(r.U16(kXptBlock2 + 3), 0x1234);
    EXPECT_EQ(r.U8(kXptBlock2 + 7), 17);
    EXPECT_EQ(r.U8(kExpectsUEResult), 1);

    ESCSweepRecord s = Reset();
    ESC_SetSweepRecordRxSetup(s, 8, 3, 2);
    EXPECT_EQ(s.U8(kExpectsUEResult), 0);
    ESC_SetSweepRecordRxAction(s, 16, 0b101);
    EXPECT_EQ(s.U16(RxEntryAt(0) + RxEntry::kAction), 16);
    EXPECT_EQ(s.U16(RxEntryAt(1) + RxEntry::kAction), 0xFFFF);
    EXPECT_EQ(s.U16(RxEntryAt(2) + RxEntry::kAction), 16);
    EXPECT_EQ(s.U16(kRxDeviceBit), 8);
    EXPECT_EQ(s.U8(kExpectsUEResult), 1);
}

TEST(RecordSetters, ReferenceCalSectionsAndTheirCapacities)
{
    using namespace EscField;
    ESCSweepRecord r = Reset();
    std::vector<uint32_t> list(20), list2 = {0x101, 2, 3, 4, 5, 6};
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = uint32_t(i + 1);
    ESC_SetSweepRecordRefCal(r, 1, 2, 3, 0x4567, 11, 41, 39750, 8 | 1, list, 0x2222, list2, 6, 0x3333);
    EXPECT_EQ(r.U8(RefCal::kTech), 4);
    EXPECT_EQ(r.U32(RefCal::kFlags), 8u);  // bit 3 alone
    EXPECT_EQ(r.U8(RefCal::kListCount), 20);
    EXPECT_EQ(r.U8(RefCal::kList + 13), 14);  // stored up to 14
    EXPECT_EQ(r.U16(RefCal::kListValue), 0x2222);
    EXPECT_EQ(r.U8(RefCal::kList2), 1);
    EXPECT_EQ(r.U8(RefCal::kList2 + 3), 4);
    EXPECT_EQ(r.U16(RefCal::kList2Value), 0x3333);  // not overwritten by value 5
    EXPECT_EQ(r.U32(RefCal::kChannel), 39750u);

    ESCSweepRecord t = Reset();
    ESC_SetSweepRecordRefCal(t, 1, 2, 3, 0, 10, 1, 1, 4, {9}, 0, {1, 2}, 2, 7);
    EXPECT_EQ(t.U32(RefCal::kFlags), 4u);
    EXPECT_EQ(t.U8(RefCal::kList2Count), 0);
    EXPECT_EQ(t.U8(RefCal::kTech), 3);

    ESCSweepRecord x = Reset();
    std::vector<uint32_t> states(12, 0);
    for (size_t i = 0; i < states.size(); ++i)
        states[i] = uint32_t(0x100 + i);
    ESC_SetSweepRecordTxRefCal(x, 1, 0, 5, 10, 3, 18300, 6, 0x1111, 0x0A0B, 0x0701, 0xAABBCCDD, 12, states, {1},
                               0x0C0D, 99, 0x4444, 0x55555555);
    EXPECT_EQ(x.U32(RefCal::kFlags), 16u);
    EXPECT_EQ(x.U8(RefCal::kListCount), 1);
    EXPECT_EQ(x.U8(RefCal::kList), 0x0B);
    EXPECT_EQ(x.U8(RefCal::kOption), 0x0A);
    EXPECT_EQ(x.U8(RefCal::kFBRxMode), 1);
    EXPECT_EQ(x.U8(RefCal::kFBRxOption), 7);
    EXPECT_EQ(x.U8(RefCal::kFBRxByte), 0x0D);
    EXPECT_EQ(x.U8(RefCal::kFBRxGainComp), 0x0C);
    EXPECT_EQ(x.U8(RefCal::kFBRxStates + 7), 7);  // low bytes, eight stored
    EXPECT_EQ(x.U8(RefCal::kFBRxGainComp), 0x0C);  // the ninth did not spill over
    EXPECT_EQ(x.U8(RefCal::kFBRxCount), 12);
    EXPECT_EQ(x.U32(RefCal::kFBRxTail), 0x55555555u);

    ESCSweepRecord y = Reset();
    ESC_SetSweepRecordTxRefCal(y, 1, 0, 5, 1, 3, 1, 6, 0, 0, 0x0100, 0, 0, {}, {}, 0, 0, 0, 0);
    EXPECT_EQ(y.U8(RefCal::kFBRxStates), 6);
    EXPECT_EQ(y.U8(RefCal::kFBRxCount), 1);
    ESCSweepRecord z = Reset();
    ESC_SetSweepRecordTxRefCal(z, 1, 0, 5, 1, 3, 1, 6, 0, 0, 2, 0, 0, {}, {}, 0, 0, 0, 0);
    EXPECT_EQ(z.U8(RefCal::kFBRxCount), 0);
}

TEST(RecordSetters, MeasuredTxPowerAccessor)
{
    using namespace EscField;
    ESCSweepRecord r = Reset();
    struct Case {
        double stored;
        int16_t read;
    };
    for (const Case& c : {Case{235.9, 235}, Case{-47.6, -47}, Case{65536.0 + 12.0, 12}, Case{40000.0, -25536}}) {
        ESC_SetMeasuredTxPower(r, c.stored);
        EXPECT_EQ(ESC_GetMeasuredTxPowerDb10(r), c.read) << c.stored;
    }
    double raw;
    ESC_SetMeasuredTxPower(r, 12.5);
    std::memcpy(&raw, r.bytes.data() + 944, sizeof raw);
    EXPECT_EQ(raw, 12.5);
}

TEST(SweepTypePredicates, TypeListsAndMeasurementModes)
{
    using namespace EscField;
    struct Case {
        bool (*predicate)(uint16_t);
        std::vector<uint16_t> yes;
    };
    const Case cases[] = {
        {ESC_IsFreqCompSweepType, {3, 4, 8, 10, 11, 12, 13, 14, 16, 17, 100, 103, 104, 105, 109, 110, 111, 112, 113,
                                   114, 115}},
        {ESC_IsInternalCalSweepType, {101, 102, 103, 104, 106, 107, 108, 109}},
        {ESC_IsInternalCalLinearizerSweepType, {101, 102, 106, 108}},
        {ESC_IsLinearizerSweepType, {0, 1, 2, 7, 101, 102, 106, 108}},
        {ESC_IsRefCalSweepType, {100, 105, 110, 111, 114, 115}},
        {ESC_IsTxNVSweepType, {0, 1, 2, 5, 6, 7, 9, 100, 101, 102, 103, 104, 106, 107, 108, 109, 115}},
    };
    for (const Case& c : cases)
        for (uint32_t t = 0; t < 3000; ++t) {
            const bool want = std::find(c.yes.begin(), c.yes.end(), t) != c.yes.end();
            EXPECT_EQ(c.predicate(uint16_t(t)), want) << t;
        }
    for (uint32_t t = 0; t < 3000; ++t) {
        EXPECT_EQ(ESC_IsSegmentLengthDiscoverySweepType(uint16_t(t)), t == 1005 || t == 2002) << t;
        EXPECT_EQ(ESC_IsIDCSweepType(uint16_t(t)), t == 2003) << t;
    }
    EXPECT_TRUE(ESC_IsValueZeroOrOne(1));
    EXPECT_FALSE(ESC_IsValueZeroOrOne(2));
    EXPECT_TRUE(ESC_IsValueThree(3));

    ESCSweepInfo info;
    ESCSweepRecord r = Reset();
    struct Mode {
        uint16_t type;
        uint8_t pilot;
        uint16_t mode;
    };
    for (const Mode& m : {Mode{9, 0, 2}, Mode{101, 0, 1}, Mode{0, 1, 1}, Mode{0, 0, 0}, Mode{112, 0, 0},
                          Mode{115, 0, 1}, Mode{9, 1, 3}}) {
        r.Set<uint16_t>(kSweepType, m.type);
        info.UsePilotOnlyWaveform = m.pilot;
        EXPECT_EQ(ESC_GetTxMeasMode(r, info), m.mode) << m.type;
    }
    struct Kind {
        uint16_t type, sub, action;
        uint8_t kind;
    };
    for (const Kind& k : {Kind{114, 10, 4, 4}, Kind{14, 0, 1, 4}, Kind{3, 10, 1, 3}, Kind{3, 0, 1, 0},
                          Kind{3, 0, 2, 1}, Kind{3, 0, 8, 2}, Kind{3, 0, 4, 255}}) {
        ESCSweepRecord s = Reset();
        s.Set<uint16_t>(kSweepType, k.type);
        s.Set<uint16_t>(kSubMode, k.sub);
        s.Set<uint16_t>(RxEntryAt(2) + RxEntry::kAction, k.action);
        EXPECT_EQ(ESC_GetRxMeasKind(s, 2), k.kind) << k.type << "/" << k.action;
    }
}

TEST(SweepTypePredicates, ParameterSetQueries)
{
    using namespace EscField;
    CESCParams params;
    EXPECT_FALSE(ESCParams_NeedsTxNV(params));
    EXPECT_EQ(ESCSweepInfo_FreqCompFlagSet(params), 0);
    EXPECT_EQ(ESC_FindSweepParamsByType(4, params.paramBlock), 0);
    for (uint16_t t : {103, 4, 17}) {
        sweep s;
        s.sweepNumber = t;
        params.sweeps.push_back(s);
        ESCSweepInfo info;
        info.MeasRx = t == 103 ? 1 : t == 17 ? 2 : 0;
        params.sweepInfos.push_back(info);
        ESCSweepParams p;
        p.sweepType = t;
        params.paramBlock.sweeps.push_back(p);
    }
    EXPECT_TRUE(ESCParams_NeedsTxNV(params));  // 103
    EXPECT_EQ(ESCSweepInfo_FreqCompFlagSet(params), 2);  // 103 is internal cal
    EXPECT_FALSE(ESCParams_HasRxRsbSweep(params));
    EXPECT_FALSE(ESCParams_NeedsMultiBandTxRefNV(params));
    params.sweepInfos[1].TxRefCalMode = 1;
    EXPECT_TRUE(ESCParams_NeedsMultiBandTxRefNV(params));
    params.sweeps[2].sweepNumber = 112;
    EXPECT_TRUE(ESCParams_HasRxRsbSweep(params));
    EXPECT_EQ(ESC_FindSweepParamsByType(4, params.paramBlock), 1);
    EXPECT_EQ(ESC_FindSweepParamsByType(5, params.paramBlock), 3);
}

TEST(RecordFinders, RunsOfOneRadioConfiguration)
{
    using namespace EscField;
    std::vector<ESCSweepRecord> records;
    struct Radio {
        uint8_t tech;
        uint16_t band;
        uint8_t key;
    };
    for (const Radio& x : {Radio{1, 3, 0}, Radio{1, 3, 0}, Radio{9, 5, 0}, Radio{1, 3, 1}, Radio{1, 4, 0}}) {
        ESCSweepRecord r = Reset();
        r.bytes[kTech] = x.tech;
        r.Set<uint16_t>(kBand, x.band);
        r.bytes[kGroupKey] = x.key;
        records.push_back(r);
    }
    const uint32_t tb = 1u | (3u << 16);
    EXPECT_EQ(ESC_FindRecordByRadio(records.begin(), records.end(), tb, 0) - records.begin(), 0);
    EXPECT_EQ(ESC_FindRecordByRadio(records.begin(), records.end(), tb, 1) - records.begin(), 3);
    EXPECT_EQ(ESC_FindRecordByRadio(records.begin(), records.end(), tb, 7), records.end());
    // The other technology's record is skipped; the key change ends the run.
    EXPECT_EQ(ESC_FindRecordRadioChange(records.begin(), records.end(), tb, 0) - records.begin(), 3);
    EXPECT_EQ(ESC_FindRecordRadioChange(records.begin() + 4, records.end(), 1u | (4u << 16), 0), records.end());
}

TEST(PowerConversions, SixDbStepSplitAndWordPair)
{
    using namespace EscField;
    struct Case {
        int16_t start;
        uint32_t base;
        double target, ref;
        int16_t index;
        uint32_t value;
    };
    const Case cases[] = {
        {2, 1000, 15.0, 0.0, 5, 707},    {0, 1000, -7.0, 0.0, 0, 446}, {5, 40000, 0.0, 0.0, 5, 32767},
        {2, 1000, 3.0, 0.0, 3, 707},     // exactly half a step rounds away from zero
        {2, 1000, -3.0, 0.0, 1, 1412},   {1, 40000, 0.0, 0.0, 1, 40000},  // no cap below index 5
        {0, 1000, -20.0, 0.0, 0, 100},   {3, 1000, 20.0, 8.0, 5, 1000},
    };
    for (const Case& c : cases) {
        ESCPowerStepSplit out;
        ESC_SplitPowerDeltaIn6dBSteps(c.start, c.base, c.target, c.ref, out);
        EXPECT_EQ(out.Index, c.index) << c.start << " " << c.target;
        EXPECT_EQ(out.Value, c.value) << c.start << " " << c.target;
    }
    ESCWordPair w;
    ESC_UnpackWordPair(0xFFFE0003u, w);
    EXPECT_EQ(w.HighRaw, 65534);
    EXPECT_EQ(w.LowRaw, 3);
    EXPECT_EQ(w.High, -2);
    EXPECT_EQ(w.Low, 3);
    EXPECT_EQ(w.PeakMagnitude, 3);
    ESC_UnpackWordPair(0x80000001u, w);
    EXPECT_EQ(w.High, -32768);
    EXPECT_EQ(w.PeakMagnitude, int16_t(32768));
}
