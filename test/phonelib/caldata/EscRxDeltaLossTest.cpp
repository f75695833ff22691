// Delta-loss correction of ESC LNA offset results in the caller's records.
#include <gtest/gtest.h>

#include <vector>

#include "phonelib/caldata/EscRxDeltaLoss.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

namespace {

ESCSweepRecord Measured(uint8_t tech, uint8_t deviceMask, unsigned device, uint8_t actionMask, int16_t offset)
{
    ESCSweepRecord r;
    r.bytes[EscRec::kExpectResults] = 1;
    r.bytes[EscRec::kTechnology] = tech;
    r.Set<uint16_t>(EscRec::kRxAction, 1);
    r.bytes[EscRec::kRxMeasMask] = deviceMask;
    r.bytes[EscRec::RxMeasEntry(device)] = actionMask;
    for (unsigned k = 0; k < 8; ++k)
        r.Set<int16_t>(EscRec::RxOffset(device, k), offset);
    return r;
}

int16_t Offset(const ESCSweepRecord& r, unsigned d, unsigned k)
{
    return r.Get<int16_t>(EscRec::RxOffset(d, k));
}

TEST(EscRxDeltaLoss, AddsOrSubtractsTenthsPerDevice)
{
    std::vector<ESCSweepRecord> recs;
    recs.push_back(Measured(3, 0x02, 1, 0x05, 100));  // subtracts
    recs.push_back(Measured(0, 0x02, 1, 0x01, 100));  // adds
    recs.push_back(Measured(1, 0x02, 1, 0x01, 100));  // Rx measurement type 1: adds
    recs.push_back(Measured(1, 0x02, 1, 0x01, 100));
    recs[3].Set<uint16_t>(EscRec::kRxAction, 2);      // other type: unchanged
    recs.push_back(Measured(0, 0x02, 1, 0x01, 100));
    recs[4].bytes[EscRec::kExpectResults] = 0;        // no results: unchanged
    recs.push_back(Measured(4, 0x01, 0, 0x01, -32768));  // device 0: -0.35 dB, wraps
    EscRecordArray array{static_cast<uint16_t>(recs.size()), recs.data()};
    uint16_t devices[] = {1, 0, 1};
    double deltas[] = {0.5, -0.35, 1.0};  // the later entry for device 1 wins
    ASSERT_EQ(DLIX_DEVUD_Apply_ESC_Rx_Delta_Loss(3, &array, devices, deltas), 1);
    EXPECT_EQ(Offset(recs[0], 1, 0), 90);
    EXPECT_EQ(Offset(recs[0], 1, 1), 100);
    EXPECT_EQ(Offset(recs[0], 1, 2), 90);
    EXPECT_EQ(Offset(recs[1], 1, 0), 110);
    EXPECT_EQ(Offset(recs[2], 1, 0), 110);
    EXPECT_EQ(Offset(recs[3], 1, 0), 100);
    EXPECT_EQ(Offset(recs[4], 1, 0), 100);
    EXPECT_EQ(Offset(recs[5], 0, 0), -32768 + 3);  // subtracting -3 tenths
}

TEST(EscRxDeltaLoss, UnsupportedTechChangesNothing)
{
    std::vector<ESCSweepRecord> recs;
    recs.push_back(Measured(0, 0x01, 0, 0x01, 50));
    recs.push_back(Measured(5, 0x01, 0, 0x01, 50));
    EscRecordArray array{2, recs.data()};
    uint16_t devices[] = {0};
    double deltas[] = {1.0};
    try {
        DLIX_DEVUD_Apply_ESC_Rx_Delta_Loss(1, &array, devices, deltas);
        FAIL();
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        const TRUX_CalDataManager_Exception& e = *owned;
        EXPECT_STREQ(e.what(), "Unsupported Tech");
    }
    EXPECT_EQ(Offset(recs[0], 0, 0), 50);
    EXPECT_EQ(DLIX_DEVUD_Apply_ESC_Rx_Delta_Loss(1, nullptr, devices, deltas), 0);
    EXPECT_EQ(DLIX_DEVUD_Apply_ESC_Rx_Delta_Loss(1, &array, nullptr, deltas), 0);
    EXPECT_EQ(DLIX_DEVUD_Apply_ESC_Rx_Delta_Loss(1, &array, devices, nullptr), 0);
}

} // namespace
