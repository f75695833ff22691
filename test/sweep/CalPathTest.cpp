#include <gtest/gtest.h>

#include "PathRecordItems.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/SweepContext.h"
#include "sweep/SweepParams.h"

namespace {

using namespace RfPathRecordKeys;

// LTE band 38 sub-band 2: path 0 (with a PLL id) whose associated record is path 1 (without one).
void AddBandPaths()
{
    BandPathInfo* band = GetHierarchicalRFConfigRepository()->GetBandPathInfo(10, 38, 2);
    if (!band->GetPaths().empty())
        return;
    BandPathRecord a;
    PutPathItem(a, kSignalPath, uint32_t(60));
    PutPathItem(a, kRFMDevice, uint16_t(1));
    PutPathItem(a, kAntennaPath, uint16_t(0));
    PutPathItem(a, kPLLId, uint16_t(2));
    PutPathItem(a, kTxRxCalibrationAction, uint32_t(1));
    PutPathItem(a, kAntennaConfigType, uint32_t(0));
    BandPathRecord b = a;
    b.items.erase(kPLLId);
    PutPathItem(b, kSignalPath, uint32_t(61));
    band->AddPath(a, 0);
    band->AddPath(b, 0);
    band->GetPath(0)->associatedRxIndex = 1;
}

} // namespace

TEST(CalPath, ChannelsAndFrequenciesOfTheCalibrationPath)
{
    AddBandPaths();
    SweepContext ctx;
    ctx.technology = 10;
    ctx.band = 38;
    ctx.subBand = 2;
    ctx.rfMode = CBandHelper::BandNumberToRFMode(38, 10);
    RZCSweepParamBlock block;
    // 20 channels of which two repeat: 18 distinct uplink frequencies.
    for (int32_t k = 19; k >= 2; --k)
        block.common.Channel_List.push_back(37750 + 10 * k);
    block.common.Channel_List.push_back(37750 + 10 * 5);
    block.common.Channel_List.push_back(37750 + 10 * 7);
    block.common.Frequency_List = {2600000, 2580000};
    RZCPathKey primary{60, 1, 0, 0xFFFF, 0xFFFF, 0xFFFF};
    block.rxGainByPath[primary].Channel_List = {37750, 37750 + 10 * 19};
    RZCPathKey primaryWithPll{60, 1, 0, 2, 0xFFFF, 0xFFFF};
    block.rxGainByPath[primaryWithPll].Frequency_List = {2590000, 2600000};
    RZCPathKey associated{61, 1, 0, 0xFFFF, 0xFFFF, 0xFFFF};
    block.rxGainByPath[associated].Frequency_List = {2570000};

    ctx.SetCalPath(3, 0, 7, block);
    EXPECT_EQ(ctx.rfPathIndex, 3);
    EXPECT_EQ(ctx.pathEntriesInUse, 1);
    const SweepPathEntry& e = ctx.paths[0];
    EXPECT_EQ(e.deviceId, 7);
    ASSERT_NE(e.primaryRecord, nullptr);
    ASSERT_NE(e.associatedRecord, nullptr);
    // 19 distinct channels with the path's own 37750: the 16 lowest, ascending.
    std::vector<int32_t> channels{37750};
    for (int32_t k = 2; k <= 16; ++k)
        channels.push_back(37750 + 10 * k);
    EXPECT_EQ(e.channels, channels);
    EXPECT_EQ(e.frequencies, (std::vector<int32_t>{2570000, 2580000, 2590000, 2600000}));

    // Without a device only the path records' own lists count.
    ctx.SetCalPath(0, 0, -1, block);
    EXPECT_EQ(ctx.paths[0].channels, (std::vector<int32_t>{37750, 37750 + 190}));
    EXPECT_EQ(ctx.paths[0].frequencies, (std::vector<int32_t>{2570000, 2590000, 2600000}));
}
