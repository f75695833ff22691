#include "sweep/EscMeasActionBuilders.h"

#include <string>

#include "base/CApplicationException.h"
#include "sweep/BuilderMessage.h"
#include "sweep/ESCRecordSetters.h"

namespace detail_EscMeasActionBuilders {

constexpr const char* kSourceFile = "ESCHelperFunctions.cpp";
// Set once the radio-setup actions of the record are written.
constexpr size_t kRadioSetupActionsSet = EscRec::kRadioVersion;  // uint8

uint16_t ByDevice(const std::array<uint16_t, 16>& table, uint16_t device)
{
    return device < table.size() ? table[device] : uint16_t{255};
}

template <typename T>
T Entry(const std::vector<T>& list, size_t index, const char* name)
{
    if (index >= list.size())
        throw CApplicationException("GENERAL_EXCEPTION", BuilderMessage(name, " has no entry ", index, " (", list.size(),
                                                                        " entries)"),
                                    kSourceFile);
    return list[index];
}

void PlainMeasAction(ESCSweepRecord& r, uint16_t type, const ESCDeviceParams& devices, uint8_t params)
{
    using namespace EscField;
    r.Set<uint16_t>(kMeasActionType, type);
    r.Set<uint8_t>(kMeasDevice, devices.MasterDevice);
    r.Set<uint8_t>(kMeasOption, devices.FeedbackDevice);
    for (unsigned n : {1u, 3u, 4u})
        r.Set<uint8_t>(MeasParam(n), params);
}

} // namespace detail_EscMeasActionBuilders

void ESC_WriteRadioSetupAction(const ESCRadioSetupContext&, uint8_t value1, uint8_t value2, uint32_t actionType,
                               ESCSweepRecord& record)
{
    using namespace EscField;
    size_t at = 0;
    if (actionType == 1)
        at = kRadioSetupAction1;
    else if (actionType == 2)
        at = kRadioSetupAction2;
    else
        throw CApplicationException("GENERAL_EXCEPTION",
                                    BuilderMessage("Invalid Radio Setup Action Type Requested : ", actionType,
                                                   detail_EscMeasActionBuilders::kSourceFile));
    record.Set<uint8_t>(at, value1);
    record.Set<uint8_t>(at + 1, value2);
    record.Set<uint32_t>(kRadioSetupActionMask, record.U32(kRadioSetupActionMask) | actionType);
}

void ESC_SetRadioSetupActionsForPathPair(const ESCRadioSetupContext& context, uint16_t device1, uint16_t device2,
                                         ESCSweepRecord& record)
{
    using detail_EscMeasActionBuilders::ByDevice;
    if (context.Mode != 1)
        return;
    const ESCDeviceParams& d = context.Devices;
    record.Set<uint32_t>(EscField::kRadioSetupActionMask, 0);
    ESC_WriteRadioSetupAction(context, uint8_t(ByDevice(d.ActionTwoValueByDevice, device1)),
                              uint8_t(ByDevice(d.ActionTwoValueByDevice, device2)), 2, record);
    const uint16_t one1 = ByDevice(d.ActionOneValueByDevice, device1);
    const uint16_t one2 = ByDevice(d.ActionOneValueByDevice, device2);
    if (one1 != 255 || one2 != 255)
        ESC_WriteRadioSetupAction(context, uint8_t(one1), uint8_t(one2), 1, record);
    record.Set<uint8_t>(detail_EscMeasActionBuilders::kRadioSetupActionsSet, 1);
}

void ESC_SetMultiBandTxRefCalMeasurement(ESCSweepRecord& r, const ESCFBGainCalParams& fb,
                                         const ESCRefCalSweepGroup& group, const ESCDeviceParams& devices,
                                         uint16_t& fbrxRecordCount, uint32_t groupIndex, uint32_t entryIndex,
                                         uint32_t channelIndex, uint8_t& toggle, uint32_t& lastValue)
{
    using namespace EscField;
    using detail_EscMeasActionBuilders::Entry;
    const uint8_t master = devices.MasterDevice;
    const uint8_t masterMask = master < 8 ? uint8_t(1u << master) : 0;
    if (group.Selector == 3) {
        const uint32_t value = Entry(group.ValueList, entryIndex, "ValueList");
        r.Set<uint8_t>(kTxMeasDeviceMask, masterMask);
        if (master < 8) {
            const size_t m = TxMeasEntry(master);
            r.Set<uint8_t>(m + TxMeas::kMeasPairA, uint8_t(value));
            r.Set<uint8_t>(m + TxMeas::kMeasPairB, 1);
            r.Set<uint16_t>(m + TxMeas::kFlags, 0x10);
        }
        r.Set<uint8_t>(kExpectsUEResult, 1);
        return;
    }
    if (fb.Mode == 1) {
        if (fbrxRecordCount >= fb.GainStateList.size())
            return;
        size_t scaleIndex = entryIndex;
        if (fb.RxScaleList.size() != fb.XptModeList.size()) {
            scaleIndex = size_t(entryIndex) + size_t(groupIndex) * fb.XptModeList.size();
            if (scaleIndex >= fb.RxScaleList.size())
                scaleIndex = entryIndex;
        }
        const uint8_t therm =
            fb.DoThermRead != 0 && group.Channel == Entry(group.ChannelList, channelIndex, "ChannelList") ? 1 : 0;
        ESC_SetSweepRecordFBRxMeas(r, masterMask, uint8_t(Entry(fb.XptModeList, entryIndex, "FBGain_Cal_XPTMode_List")),
                                   fb.GainComp, uint8_t(Entry(fb.GainStateList, entryIndex, "FBGain_Cal_Gain_State_List")),
                                   uint8_t(Entry(fb.UBiasList, entryIndex, "FBGain_Cal_UBias_List")),
                                   uint16_t(Entry(fb.RxScaleList, scaleIndex, "FBGain_Cal_RxScale_List")), therm, 0);
        ++fbrxRecordCount;
        return;
    }
    const uint32_t value = Entry(group.ValueList, entryIndex, "ValueList");
    if (toggle != 0 && lastValue == value) {
        detail_EscMeasActionBuilders::PlainMeasAction(r, 0, devices, 0);
    } else {
        ESC_SetSweepRecordMeasParams(r, 1, master, devices.FeedbackDevice, 0,
                                     uint8_t(Entry(group.ActionList, entryIndex, "ActionList")), uint8_t(value), 1);
        toggle = 1;
        lastValue = value;
    }
    ESC_SetSweepRecordRxConfig(r, devices.FeedbackDeviceMask, 0, 0, 0, 4, nullptr, 0, 0);
}

void ESC_ToggleMeasAction(ESCSweepRecord& r, const ESCRefCalSweepGroup& group, const ESCDeviceParams& devices,
                          uint32_t value, uint8_t& toggle, uint32_t& lastValue)
{
    using detail_EscMeasActionBuilders::PlainMeasAction;
    if (group.Selector == 3)
        return;
    if (toggle == 1) {
        PlainMeasAction(r, 1, devices, 0);
        toggle = 0;
        lastValue = value;
    } else {
        PlainMeasAction(r, 0, devices, toggle);
    }
}
