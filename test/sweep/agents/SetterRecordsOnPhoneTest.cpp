// Records built with the section setters, sent to the emulated phone as an
// ESC sweep and decoded there.
#include <gtest/gtest.h>

#include "AgentTestSupport.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/CESCSweepAgent.h"

using namespace agent_test;

namespace {

ESCSweepRecord RadioRecord(uint32_t configRadio, uint16_t lengthUs)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    ESC_SetSweepRecordRadioConfig(r, configRadio, 0, 10, 3, 0, 1, 0, 0, 0, 10, 10, 0, 0, 0, 1, 18300, lengthUs, 0, 0);
    return r;
}

} // namespace

TEST(SetterRecordsOnPhone, TheEmulatorDecodesTheSectionsTheSettersWrote)
{
    SetCallProcessor(nullptr, nullptr);
    CurrentPhone phone;
    std::vector<ESCSweepRecord> records;
    records.push_back(RadioRecord(1, 2000));

    ESCSweepRecord tx = RadioRecord(0, 1500);
    ESC_SetSweepRecordTxConfig(tx, 2, 40, 800, 0, 0, 60, 0, 0, 0.0, 0, /*hdet*/ 2, 0, /*mask*/ 0b10, 5, 0, 63,
                               /*actionMask*/ 1, /*overrideType*/ 1, 0, 0, 0, 0, 0, 0, 0);
    ESC_SetSweepRecordFBRxMeas(tx, 0b10, 0, 0, 2, 0, 0, 0, 0);
    records.push_back(tx);

    ESCSweepRecord rx = RadioRecord(0, 1500);
    const uint16_t gains[2] = {0, 1};
    ESC_SetSweepRecordRxConfig(rx, 0b1, 0, 0, uint16_t(-600), 0, gains, 2, 0);
    records.push_back(rx);
    for (ESCSweepRecord& r : records)
        ASSERT_TRUE(GenerateEscOpcode(&r));

    CESCParams params = ParamsWith({records});
    auto agent = std::make_shared<CESCSweepAgent>();
    agent->UUT_Cfg_And_Execute_Sweep(params, 0);
    const auto packets = phone.engine.Packets();
    ASSERT_FALSE(packets.empty());
    EXPECT_TRUE(packets.back().decodeOk);
    const auto segments = phone.engine.Segments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].interval, 2000);
    EXPECT_EQ(segments[0].band, 3);
    EXPECT_EQ(segments[1].interval, 1500);
    EXPECT_EQ(segments[1].txOverrideMask, 0b10);
    EXPECT_EQ(segments[1].txDeviceMask, 0b10);
    EXPECT_EQ(segments[1].txActions[1], 0x01 | 0x08);  // HDET, then the FBRx gain measurement
    EXPECT_EQ(segments[2].rxDeviceMask, 0b1);
    EXPECT_EQ(segments[2].rxActions[0], 1);  // one channel: single-carrier action
    EXPECT_EQ(segments[2].rxCfgAction, 1);   // the device bit of Rx device 0
}
