// The Rx lists of a serial sweep reduced to one entry per measurement step,
// and the per-device delta losses applied to a sweep's fetched Rx results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace {
namespace detail_SerialRxListsTest {

TEST(SerialRxLists, RepeatedPowerModesReduceTheStepLists)
{
    struct Case {
        std::vector<int> modes, lna;
        std::vector<double> levels;
        std::vector<int> agc;
        std::vector<int> modesAfter, lnaAfter;
        std::vector<double> levelsAfter;
        std::vector<int> agcAfter;
    };
    const Case cases[] = {
        // Two power modes: the steps are listed once per mode, interleaved.
        {{1, 1, 2}, {10, 11, 12, 13, 14, 15}, {-60, -61, -62, -63, -64, -65}, {1, 2, 3, 4, 5, 6},
         {1, 2}, {10, 12, 14}, {-60, -62, -64}, {1, 3, 5}},
        // One power mode: only its list shrinks.
        {{3, 3}, {10, 11}, {-60, -61}, {1, 2}, {3}, {10, 11}, {-60, -61}, {1, 2}},
        {{}, {10}, {-60}, {1}, {}, {10}, {-60}, {1}},
    };
    CESCMeasHandlerLite handler(nullptr, nullptr);
    for (Case c : cases) {
        handler.RemoveDuplicateRxParams(c.modes, c.lna, c.levels, c.agc);
        EXPECT_EQ(c.modes, c.modesAfter);
        EXPECT_EQ(c.lna, c.lnaAfter);
        EXPECT_EQ(c.levels, c.levelsAfter);
        EXPECT_EQ(c.agc, c.agcAfter);
    }
}

// A WCDMA Rx record of devices 0 and 2 with results on bit 0.
ESCSweepRecord Rx(uint8_t devices, int16_t result)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint8_t>(EscRec::kTechnology, 1);
    r.Set<uint16_t>(EscRec::kRxAction, 1);
    r.Set<uint8_t>(EscRec::kExpectResults, 1);
    r.Set<uint8_t>(EscRec::kRxMeasMask, devices);
    for (unsigned d = 0; d < 8; ++d) {
        r.Set<uint16_t>(EscRec::RxMeasEntry(d) + EscRec::RxMeas::kAction, ((devices >> d) & 1u) ? 1 : 0xFFFF);
        r.Set<int16_t>(EscRec::RxOffset(d, 0), result);
    }
    return r;
}

TEST(SerialRxLists, DeltaLossesGoToTheDevicesInFirstUseOrder)
{
    CESCMeasHandlerLite handler(nullptr, nullptr);
    sweep s;
    s.records = {Rx(0b100, -100), Rx(0b101, -200)};
    ESCSweepInfo info;
    info.rxOffsetsDb = {1.25, -0.5};  // device 2 first, then device 0
    handler.Apply_Enable_Delta_Loss(s, info);
    EXPECT_EQ(s.records[0].Get<int16_t>(EscRec::RxOffset(2, 0)), -100 + 12);
    EXPECT_EQ(s.records[1].Get<int16_t>(EscRec::RxOffset(2, 0)), -200 + 12);
    EXPECT_EQ(s.records[1].Get<int16_t>(EscRec::RxOffset(0, 0)), -200 - 5);

    // A list of the wrong length changes nothing.
    const sweep before = s;
    info.rxOffsetsDb = {1.0};
    try {
        handler.Apply_Enable_Delta_Loss(s, info);
        ADD_FAILURE() << "no error";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Parameter \"Enable_Delta_Loss\" has been populated with the incorrect number of "
                                      "0,1s.Number of offsets in parameters:1. Expected :2");
    }
    for (size_t k = 0; k < s.records.size(); ++k)
        EXPECT_EQ(s.records[k].bytes, before.records[k].bytes);
}

} // namespace detail_SerialRxListsTest
} // namespace
