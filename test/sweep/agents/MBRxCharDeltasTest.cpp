// The multi-band Rx characterized agent's prediction of unmeasured
// channels: deltas taken on the reference channel's records, predicted
// records (characterized offset + delta) inserted after the band's run, the
// channel list filled from the table, the carrier-aggregation channel rule
// and the two "not found" stops; the lowest-bit index and the factory name.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/RxOffsetCharTableGenerator.h"
#include "sweep/agents/CESCSweepAgentMBRxFreqComp.h"
#include "sweep/agents/CreateESCSweepAgent.h"

namespace {
namespace detail_MBRxCharDeltasTest {

struct MBRxCharDeltasTest : ::testing::Test {
    static constexpr uint16_t kBand = 3, kOtherBand = 7;

    static int32_t RfMode() { return CBandHelper::BandNumberToRFMode(3, 10); }

    static uint32_t Channel(const ESCSweepRecord& r) { return r.U32(EscRec::kChannels); }
    static int16_t Result(const ESCSweepRecord& r, unsigned d) { return r.Get<int16_t>(EscRec::kRxOffset + 64 * d); }

    // An Rx record of devices 0 and 1 (action code 1 each: kind 0 unless the
    // sweep type says otherwise) with one measured result per device.
    static ESCSweepRecord RxRecord(uint16_t type, uint16_t band, uint32_t channel, uint16_t lnaMask, uint8_t pm,
                            std::vector<int16_t> results)
    {
        ESCSweepRecord r;
        ESC_ResetSweepRecord(&r);
        r.Set<uint16_t>(EscField::kSweepType, type);
        r.Set<uint16_t>(EscRec::kBand, band);
        r.Set<uint32_t>(EscRec::kChannels, channel);
        r.Set<uint64_t>(EscRec::kOpcode, 0x4000);
        r.Set<uint16_t>(EscRec::kRxAction, lnaMask);
        r.Set<uint8_t>(EscRec::kRxPowerMode, pm);
        r.Set<uint8_t>(EscRec::kRxFlag, 0x3);
        r.Set<uint16_t>(EscRec::RxMeasEntry(0) + EscRec::RxMeas::kAction, 1);
        r.Set<uint16_t>(EscRec::RxMeasEntry(1) + EscRec::RxMeas::kAction, 1);
        for (unsigned d = 0; d < results.size(); ++d)
            r.Set<int16_t>(EscRec::kRxOffset + 64 * d, results[d]);
        return r;
    }

    static ESCSweepRecord OtherRecord(uint16_t band, uint32_t channel)
    {
        ESCSweepRecord r;
        ESC_ResetSweepRecord(&r);
        r.Set<uint16_t>(EscRec::kBand, band);
        r.Set<uint32_t>(EscRec::kChannels, channel);
        return r;
    }

    // Characterized offset of (device, kind, LNA state, channel, power mode):
    // distinct per key so that a mixed-up key shows.
    static int16_t Char(unsigned d, uint32_t kind, uint32_t lna, uint32_t channel, uint32_t pm)
    {
        return int16_t(10 * d + 3 * lna + channel / 10 + 7 * pm + kind);
    }

    static void FillTable(uint32_t kind, const std::vector<uint32_t>& channels, uint8_t instance = 0)
    {
        for (unsigned d = 0; d < 2; ++d) {
            RxCharOffsetMap m;
            for (uint32_t c : channels)
                for (uint32_t lna = 0; lna < 2; ++lna)
                    for (uint32_t pm = 0; pm < 2; ++pm)
                        m[RxCharOffsetKey(kind, lna, c, pm)] = Char(d, kind, lna, c, pm);
            RxOffsetCharTableGenerator::GetInstance().SetRxOffsets(RfMode(), d, instance, m);
        }
    }

    void SetUp() override
    {
        agent_test::InstallRoot();
        RxOffsetCharTableGenerator::GetInstance().Clear();
        info.groups.Devices.RxDeviceMask = 0x3;
    }
    void TearDown() override { RxOffsetCharTableGenerator::GetInstance().Clear(); }

    std::shared_ptr<CESCSweepAgentMBRxFreqComp> agent = std::make_shared<CESCSweepAgentMBRxFreqComp>();
    sweep entry;
    ESCSweepInfo info;
    ESCRxParamBlock rx;
};

} // namespace detail_MBRxCharDeltasTest
} // namespace

using detail_MBRxCharDeltasTest::MBRxCharDeltasTest;

TEST_F(MBRxCharDeltasTest, PredictedChannelsAreTheCharacterizedOffsetPlusTheMeasuredDelta)
{
    FillTable(0, {100, 200, 300});
    entry.sweepNumber = 110;
    // Reference records on channel 200 (LNA 0 pm 0, LNA 1 pm 1), a record of
    // the band on another channel, then another band's record.
    entry.records = {RxRecord(110, kBand, 200, 0x1, 0, {40, -12}), RxRecord(110, kBand, 200, 0x2, 1, {5, 90}),
                     OtherRecord(kBand, 999), OtherRecord(kOtherBand, 200)};
    rx.Channels = {100, 300};
    agent->Apply_Rx_Char_Deltas(entry, info, rx, 200, uint32_t(RfMode()), kBand, 0);

    EXPECT_EQ(info.RxChar.RefChannel, 200);
    struct Row {
        uint32_t channel;
        uint16_t lnaMask;
        uint32_t lna, pm;
        std::vector<int16_t> measuredOnRef;
    };
    // Inserted groups in the order of the channel list, each at the end of
    // the band's (lengthened) run, before the other band's record.
    const std::vector<Row> predicted = {
        {100, 0x1, 0, 0, {40, -12}}, {100, 0x2, 1, 1, {5, 90}},
        {300, 0x1, 0, 0, {40, -12}}, {300, 0x2, 1, 1, {5, 90}},
    };
    ASSERT_EQ(entry.records.size(), 3u + predicted.size() + 1u);
    EXPECT_EQ(Channel(entry.records[2]), 999u);
    EXPECT_EQ(entry.records.back().U16(EscRec::kBand), kOtherBand);
    for (size_t k = 0; k < predicted.size(); ++k) {
        SCOPED_TRACE("predicted record " + std::to_string(k));
        const Row& e = predicted[k];
        const ESCSweepRecord& r = entry.records[3 + k];
        EXPECT_EQ(Channel(r), e.channel);
        EXPECT_EQ(r.U16(EscRec::kRxAction), e.lnaMask);
        for (unsigned d = 0; d < 2; ++d) {
            const int delta = e.measuredOnRef[d] - Char(d, 0, e.lna, 200, e.pm);
            EXPECT_EQ(Result(r, d), Char(d, 0, e.lna, e.channel, e.pm) + delta) << "device " << d;
        }
    }
    // The measured records are untouched.
    EXPECT_EQ(Result(entry.records[0], 0), 40);
    EXPECT_EQ(Channel(entry.records[1]), 200u);
}

TEST_F(MBRxCharDeltasTest, AnEmptyChannelListComesFromTheFirstDeviceInAscendingDownlinkFrequency)
{
    FillTable(0, {300, 100, 200});
    // An intra-band kind entry: only sweep type 14 lists its channels.
    RxCharOffsetMap m;
    RxOffsetCharTableGenerator::GetInstance().GetRxOffsets(RfMode(), 0, 0, m);
    m[RxCharOffsetKey(4, 0, 150, 0)] = 1;
    RxOffsetCharTableGenerator::GetInstance().SetRxOffsets(RfMode(), 0, 0, m);
    entry.sweepNumber = 110;
    entry.records = {RxRecord(110, kBand, 200, 0x1, 0, {40, -12})};

    agent->Apply_Rx_Char_Deltas(entry, info, rx, 200, uint32_t(RfMode()), kBand, 0);
    EXPECT_EQ(rx.Channels, (std::vector<int32_t>{100, 200, 300}));
    ASSERT_EQ(entry.records.size(), 4u);
    EXPECT_EQ(Channel(entry.records[1]), 100u);
    EXPECT_EQ(Channel(entry.records[2]), 200u);
    EXPECT_EQ(Result(entry.records[2], 1), -12);  // the reference channel predicts its own measurement
    EXPECT_EQ(Channel(entry.records[3]), 300u);
}

TEST_F(MBRxCharDeltasTest, CarrierAggregationTypeTakesReferenceRecordsTenAboveAndRaisesAllButTheLastChannel)
{
    // Type 114 records are of kind 4.
    FillTable(4, {60, 110, 210, 300});
    entry.sweepNumber = 114;
    entry.records = {RxRecord(114, kBand, 60, 0x1, 0, {20, 30}), RxRecord(114, kBand, 50, 0x1, 0, {0, 0})};
    rx.Channels = {100, 200, 300};
    agent->Apply_Rx_Char_Deltas(entry, info, rx, 50, uint32_t(RfMode()), kBand, 0);
    EXPECT_EQ(rx.Channels, (std::vector<int32_t>{100, 200, 300}));
    ASSERT_EQ(entry.records.size(), 5u);
    const std::vector<uint32_t> channels = {110, 210, 300};
    for (size_t k = 0; k < channels.size(); ++k) {
        const ESCSweepRecord& r = entry.records[2 + k];
        EXPECT_EQ(Channel(r), channels[k]);
        EXPECT_EQ(Result(r, 0), Char(0, 4, 0, channels[k], 0) + 20 - Char(0, 4, 0, 60, 0));
    }
}

TEST_F(MBRxCharDeltasTest, MissingOffsetOrDeltaStopsWithTheTextAndKeepsEarlierChannels)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> tableChannels;
        bool deviceWithoutDelta;
        std::string text;
        size_t recordsAfter;
    };
    const std::vector<Case> cases = {
        {"no offset for the second channel", {100, 200}, false,
         " Rx_Char_Data File does not contain data for channel300", 2},
        // Devices 0 and 3: device 0 has no characterized offset on the
        // reference channel (no delta); the last device (3) has one and makes
        // the record a template.
        {"a template device without a delta", {100, 200, 300}, true, " Rx_Char_Deltas not found", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RxOffsetCharTableGenerator::GetInstance().Clear();
        FillTable(0, c.tableChannels);
        sweep s;
        s.sweepNumber = 110;
        ESCSweepRecord r = RxRecord(110, kBand, 200, 0x1, 0, {40, -12});
        if (c.deviceWithoutDelta) {
            r.Set<uint8_t>(EscRec::kRxFlag, 0x9);
            r.Set<uint16_t>(EscRec::RxMeasEntry(3) + EscRec::RxMeas::kAction, 1);
            info.groups.Devices.RxDeviceMask = 0x9;
            RxCharOffsetMap m;
            RxOffsetCharTableGenerator::GetInstance().GetRxOffsets(RfMode(), 0, 0, m);
            RxOffsetCharTableGenerator::GetInstance().SetRxOffsets(RfMode(), 3, 0, m);
            std::erase_if(m, [](const auto& e) { return std::get<2>(e.first) == 200; });
            RxOffsetCharTableGenerator::GetInstance().SetRxOffsets(RfMode(), 0, 0, m);
        }
        s.records = {r};
        ESCRxParamBlock channels;
        channels.Channels = {100, 300};
        EXPECT_EQ(agent_test::Thrown([&] {
                      agent->Apply_Rx_Char_Deltas(s, info, channels, 200, uint32_t(RfMode()), kBand, 0);
                  }),
                  c.text);
        EXPECT_EQ(s.records.size(), c.recordsAfter);
        info.groups.Devices.RxDeviceMask = 0x3;
    }
}

TEST(MBRxFreqCompAgent, LowestSetBitIndexAndFactoryName)
{
    struct Case {
        uint16_t mask;
        uint32_t index;
    };
    for (const Case& c : std::vector<Case>{{0x0008, 3}, {0, 0}, {0x0001, 0}, {0x8000, 15}, {0x0c00, 10}}) {
        uint16_t mask = c.mask;
        uint32_t index = 99;
        BitMaskToIndex(mask, index);
        EXPECT_EQ(index, c.index) << c.mask;
        EXPECT_EQ(mask, c.mask);
    }
    agent_test::InstallRoot();
    std::shared_ptr<CESCSweepAgentInterface> agent;
    CESCParams params;
    CreateESCSweepAgent(agent, 110, nullptr, &params);
    ASSERT_TRUE(agent);
    EXPECT_EQ(std::dynamic_pointer_cast<CESCSweepAgentMBRxFreqComp>(agent)->GetAgentName(),
              "CESCSweepAgentMultibandRxFreqComp");
}
