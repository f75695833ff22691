// The sweep record wrapper over one record: Rx fields per device, and the
// texts of a bad device or a missing Rx measurement action.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/CApplicationException.h"
#include "sweep/handler/SweepRecordWrapper.h"

namespace {
namespace detail_SweepRecordWrapperTest {

std::string Thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        return e.GetMessageText();
    }
    return "";
}

ESCSweepRecord Blank()
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    return r;
}

TEST(SweepRecordWrapper, FieldsLandInTheRecord)
{
    ESCSweepRecord r = Blank();
    SweepRecordWrapper w(r);
    w.SetTechnology(3);
    w.SetBand(66);
    w.SetInstance(2);
    w.SetChannel(132322);  // above 16 bits
    w.SetLNAStateandAction(3, 5);
    w.SetAlternatePath(7, 9);
    w.SetCalibratedRxDevice(6);
    w.SetCalibrationType(1, 2);
    EXPECT_EQ(r.U8(EscRec::kTechnology), 3);
    EXPECT_EQ(r.U16(EscRec::kBand), 66);
    EXPECT_EQ(r.U8(2), 2);
    EXPECT_EQ(w.GetChannel(), 132322u);
    EXPECT_EQ(r.U16(EscRec::kRxAction), 32);
    EXPECT_TRUE(w.IsSingleLNAAction());
    EXPECT_EQ(w.GetLNAState(3), 5);
    EXPECT_EQ(w.GetAlternatePath(7), 9);
    EXPECT_EQ(r.U8(1686 + 7), 9);
    EXPECT_EQ(r.U8(EscRec::kRxFlag), 0x40);
    EXPECT_EQ(w.GetCalibratedRxDeviceMask(), 0x40);
    EXPECT_EQ(w.GetCalibrationType(), 2);
    EXPECT_EQ(r.U16(1694), 2);
    // Type 2 is action 2 (offset index 1), other types action 1 (index 0).
    EXPECT_EQ(w.GetRxmeasAction(1), 1u);
    w.SetLNAOffset(1, -123);
    EXPECT_EQ(r.Get<int16_t>(EscRec::RxOffset(1, 1)), -123);
    EXPECT_EQ(w.GetLNAOffset(1), -123);
    w.SetCalibrationType(1, 3);
    EXPECT_EQ(w.GetRxmeasAction(1), 0u);
    EXPECT_EQ(w.GetLNAOffset(1), 0);

    for (uint16_t mask : {0, 3, 0x100, 0xFFFF}) {
        r.Set<uint16_t>(EscRec::kRxAction, mask);
        EXPECT_FALSE(w.IsSingleLNAAction()) << mask;
    }
}

TEST(SweepRecordWrapper, BadDevicesFailWithTheirTexts)
{
    ESCSweepRecord r = Blank();
    r.Set<uint16_t>(EscRec::RxMeasEntry(7) + EscRec::RxMeas::kAction, 0);  // no Rx measurement action
    SweepRecordWrapper w(r);
    const std::string bad = "Invalid Device Passed.";
    struct Case {
        std::function<void()> call;
        std::string text;
    };
    const Case cases[] = {
        {[&] { w.SetLNAStateandAction(8, 1); }, bad + "SweepRecordWrapper::SetLNAStateandAction77"},
        {[&] { w.SetAlternatePath(8, 1); }, bad + "SweepRecordWrapper::SetAlternatePath157"},
        {[&] { w.SetCalibratedRxDevice(9); }, bad + "SweepRecordWrapper::SetCalibratedRxDevice177"},
        {[&] { w.GetRxmeasAction(8); }, bad + "SweepRecordWrapper::GetRxmeasAction258"},
        {[&] { w.GetRxmeasAction(7); }, "Invalid Rx measurement actionSweepRecordWrapper::GetRxmeasAction250"},
        {[&] { w.GetLNAOffset(7); }, "Invalid Rx measurement actionSweepRecordWrapper::GetRxmeasAction250"},
        {[&] { w.GetAlternatePath(8); }, bad + "SweepRecordWrapper::GetAlternatePath308"},
        {[&] { w.GetLNAState(8); }, bad + "SweepRecordWrapper::GetLNAState328"},
        {[&] { w.GetLNAOffset(8); }, bad + "SweepRecordWrapper::GetLNAOffset348"},
        {[&] { w.SetCalibrationType(9, 2); }, bad + "SweepRecordWrapper::SetCalibrationType137"},
        {[&] { w.SetCalibrationType(8, 2); }, bad + "SweepRecordWrapper::SetRxMeasAction56"},
        {[&] { w.SetLNAOffset(8, 1); }, bad + "SweepRecordWrapper::SetLNAOffset97"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Thrown(c.call), c.text);
    // A failed device check changes nothing, except the calibration type,
    // which is stored first.
    EXPECT_EQ(r.U16(EscRec::kRxAction), Blank().U16(EscRec::kRxAction));
    EXPECT_EQ(w.GetCalibrationType(), 2);
}

} // namespace detail_SweepRecordWrapperTest
} // namespace
