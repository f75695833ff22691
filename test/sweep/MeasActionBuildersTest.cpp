// Radio-setup actions of a device pair and the measurement actions of the
// reference-cal record lists.
#include <gtest/gtest.h>

#include <string>

#include "base/CApplicationException.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscMeasActionBuilders.h"

namespace {

using namespace EscField;

ESCSweepRecord Fresh()
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    return r;
}

ESCDeviceParams Devices()
{
    ESCDeviceParams d;
    d.MasterDevice = 1;
    d.FeedbackDevice = 3;
    d.FeedbackDeviceMask = 1 << 3;
    d.ActionTwoValueByDevice[1] = 11;
    d.ActionTwoValueByDevice[2] = 12;
    d.ActionOneValueByDevice[2] = 22;
    return d;
}

TEST(MeasActionBuilders, RadioSetupActionsOfAPathPair)
{
    ESCRadioSetupContext context{1, Devices()};
    const struct {
        int32_t mode;
        uint16_t device1, device2;
        uint32_t mask;
        uint8_t two[2], one[2];
    } cases[] = {
        {1, 1, 2, 3, {11, 12}, {255, 22}},  // one action-1 value: both actions
        {1, 1, 0, 2, {11, 255}, {0, 0}},    // no action-1 value: action 2 alone
        {1, 1, 40, 2, {11, 255}, {0, 0}},   // a device without a table entry has no value
        {0, 1, 2, 0, {0, 0}, {0, 0}},       // not asked for: nothing written
    };
    for (const auto& c : cases) {
        context.Mode = c.mode;
        ESCSweepRecord r = Fresh();
        r.Set<uint8_t>(kRadioSetupAction1, 0);
        r.Set<uint8_t>(kRadioSetupAction1 + 1, 0);
        ESC_SetRadioSetupActionsForPathPair(context, c.device1, c.device2, r);
        EXPECT_EQ(r.U32(kRadioSetupActionMask), c.mask) << c.device2;
        EXPECT_EQ(r.U8(kRadioSetupAction2), c.two[0]) << c.device2;
        EXPECT_EQ(r.U8(kRadioSetupAction2 + 1), c.two[1]) << c.device2;
        EXPECT_EQ(r.U8(kRadioSetupAction1), c.one[0]) << c.device2;
        EXPECT_EQ(r.U8(kRadioSetupAction1 + 1), c.one[1]) << c.device2;
        EXPECT_EQ(r.U8(EscRec::kRadioVersion), c.mode == 1 ? 1 : 0) << c.device2;
    }
}

TEST(MeasActionBuilders, UnknownRadioSetupActionTypeThrows)
{
    ESCSweepRecord r = Fresh();
    const ESCSweepRecord before = r;
    try {
        ESC_WriteRadioSetupAction(ESCRadioSetupContext{}, 1, 2, 3, r);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        EXPECT_EQ(e.GetMessageText().rfind("Invalid Radio Setup Action Type Requested : 3", 0), 0u);
    }
    EXPECT_EQ(r.bytes, before.bytes);
}

TEST(MeasActionBuilders, MeasurementPairsForSelectorThree)
{
    ESCRefCalSweepGroup group;
    group.Selector = 3;
    group.ValueList = {0x105, 7};
    ESCFBGainCalParams fb;
    fb.Mode = 1;  // ignored with selector 3
    uint16_t count = 0;
    uint8_t toggle = 0;
    uint32_t last = 0;
    ESCSweepRecord r = Fresh();
    ESC_SetMultiBandTxRefCalMeasurement(r, fb, group, Devices(), count, 0, 0, 0, toggle, last);
    EXPECT_EQ(r.U8(kTxMeasDeviceMask), 2);
    EXPECT_EQ(r.U8(TxMeasEntry(1) + TxMeas::kMeasPairA), 5);
    EXPECT_EQ(r.U8(TxMeasEntry(1) + TxMeas::kMeasPairB), 1);
    EXPECT_EQ(r.U16(TxMeasEntry(1) + TxMeas::kFlags), 0x10);
    EXPECT_EQ(r.U8(kExpectsUEResult), 1);
    EXPECT_EQ(count, 0);
}

TEST(MeasActionBuilders, FBRxGainMeasurementUntilTheGainStatesAreUsed)
{
    ESCFBGainCalParams fb;
    fb.Mode = 1;
    fb.XptModeList = {1, 2};
    fb.GainStateList = {0, 1, 2};
    fb.UBiasList = {5, 6};
    fb.RxScaleList = {100, 200, 300, 400};  // not one per XPT mode: indexed by group
    fb.GainComp = 9;
    fb.DoThermRead = 1;
    ESCRefCalSweepGroup group;
    group.Channel = 18300;
    group.ChannelList = {18000, 18300};
    uint8_t toggle = 0;
    uint32_t last = 0;
    const struct {
        uint16_t count;
        uint32_t group, entry, channel;
        bool written;
        uint16_t rxScale;
        uint8_t therm;
    } cases[] = {
        {0, 1, 1, 1, true, 400, 1},   // entry + group x 2 = 3
        {1, 2, 1, 0, true, 200, 0},   // 5 is past the list: the entry index
        {3, 0, 0, 0, false, 0, 0},    // counter at the gain-state count: nothing
    };
    for (const auto& c : cases) {
        uint16_t count = c.count;
        ESCSweepRecord r = Fresh();
        ESC_SetMultiBandTxRefCalMeasurement(r, fb, group, Devices(), count, c.group, c.entry, c.channel, toggle, last);
        EXPECT_EQ(count, c.written ? c.count + 1 : c.count);
        const size_t m = TxMeasEntry(1);
        EXPECT_EQ(r.U8(kTxMeasDeviceMask), c.written ? 2 : 0);
        if (!c.written) {
            EXPECT_EQ(r.bytes, Fresh().bytes);
            continue;
        }
        EXPECT_EQ(r.U16(m + TxMeas::kFBRxRxScale), c.rxScale);
        EXPECT_EQ(r.U8(m + TxMeas::kFBRxThermRead), c.therm);
        EXPECT_EQ(r.U8(m + TxMeas::kFBRxXptMode), 2);
        EXPECT_EQ(r.U8(m + TxMeas::kFBRxGainState), 1);
        EXPECT_EQ(r.U8(m + TxMeas::kFBRxUBias), 6);
    }
    uint16_t count = 0;
    ESCSweepRecord r = Fresh();
    EXPECT_THROW(ESC_SetMultiBandTxRefCalMeasurement(r, fb, group, Devices(), count, 0, 2, 0, toggle, last),
                 CApplicationException);  // no XPT mode for entry 2
}

TEST(MeasActionBuilders, MeasurementActionAlternatesOnRepeatedValues)
{
    ESCFBGainCalParams fb;
    ESCRefCalSweepGroup group;
    group.ValueList = {4, 4, 6};
    group.ActionList = {7, 7, 8};
    uint16_t count = 0;
    uint8_t toggle = 1;
    uint32_t last = 0;
    uint16_t types[3];
    for (uint32_t k = 0; k < 3; ++k) {
        ESCSweepRecord r = Fresh();
        ESC_SetMultiBandTxRefCalMeasurement(r, fb, group, Devices(), count, 0, k, 0, toggle, last);
        types[k] = r.U16(kMeasActionType);
        EXPECT_EQ(r.U8(kMeasDevice), 1);
        EXPECT_EQ(r.U8(kMeasOption), 3);
        EXPECT_EQ(r.U8(kRxDeviceMask), 1 << 3);  // Rx configuration on the feedback device
        EXPECT_EQ(r.U16(kRxMeasOption), 4);
        if (types[k] == 1) {
            EXPECT_EQ(r.U8(MeasParam(5)), group.ActionList[k]);
            EXPECT_EQ(r.U8(MeasParam(2)), group.ValueList[k]);
            EXPECT_EQ(r.U8(MeasParam(1)), 1);
        } else {
            EXPECT_EQ(r.U8(MeasParam(1)), 0);
        }
    }
    EXPECT_EQ(types[0], 1);
    EXPECT_EQ(types[1], 0);
    EXPECT_EQ(types[2], 1);
    EXPECT_EQ(last, 6u);
}

TEST(MeasActionBuilders, ToggleMeasAction)
{
    ESCRefCalSweepGroup group;
    uint8_t toggle = 1;
    uint32_t last = 0;
    ESCSweepRecord r = Fresh();
    ESC_ToggleMeasAction(r, group, Devices(), 9, toggle, last);
    EXPECT_EQ(r.U16(kMeasActionType), 1);
    EXPECT_EQ(r.U8(MeasParam(3)), 0);
    EXPECT_EQ(toggle, 0);
    EXPECT_EQ(last, 9u);
    toggle = 5;
    ESC_ToggleMeasAction(r, group, Devices(), 10, toggle, last);
    EXPECT_EQ(r.U16(kMeasActionType), 0);
    EXPECT_EQ(r.U8(MeasParam(1)), 5);
    EXPECT_EQ(r.U8(MeasParam(4)), 5);
    EXPECT_EQ(last, 9u);
    group.Selector = 3;
    ESCSweepRecord untouched = Fresh();
    ESC_ToggleMeasAction(untouched, group, Devices(), 10, toggle, last);
    EXPECT_EQ(untouched.bytes, Fresh().bytes);
}

} // namespace
