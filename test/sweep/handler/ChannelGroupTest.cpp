// The channel-group steps of carrier-aggregation sweeps over hand-built
// sweeps: runs of records without actions compacted, the first group cut to
// the size of the last, the last group of the previous sweep taken in front,
// and the whole arrangement with its PCell measurement record and levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../agents/AgentTestSupport.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace {
namespace detail_ChannelGroupTest {

constexpr uint32_t kA = 19300, kB = 19575, kC = 19850;  // LTE band 3 uplink

// A record of master device 0 on the channel with the given action bits;
// its tester segment carries the tag as step id and 10 + tag as level.
struct Item {
    uint32_t channel;
    uint16_t actions;
};

sweep Sweep(uint16_t type, const std::vector<Item>& items, int tagBase = 0)
{
    sweep s;
    s.sweepNumber = type;
    int tag = tagBase;
    for (const Item& item : items) {
        ESCSweepRecord r;
        ESC_ResetSweepRecord(&r);
        ESC_SetSweepRecordRadioConfig(r, item.actions == 0x100 ? 1 : 0, 0, 10, 3, 0, 1, 0, 0, 0, 3, 3, 0, 0, 0, 1,
                                      item.channel, 2000, 0, 0);
        ESC_SetSweepRecordTxConfig(r, 3, 40, 800, 0, 0, 60, 0, 0, 0.0, 0, 0, 0, 0b1, 0xFFFF, 0, 63, 1, 1, 0, 0, 0, 0,
                                   0, 0, 0);
        r.Set<uint16_t>(EscRec::kSweepNumber, type);
        r.Set<uint64_t>(EscRec::kOpcode, item.actions);
        s.records.push_back(r);
        ESCSegmentTiming t;
        ESC_InitSegmentTiming(t, int32_t(item.channel), 10.0 + tag, 2000, -80.0 - tag, 0, 3, 3,
                              item.actions == 0x200 ? 1 : 0, 0, -1);
        t.stepId = tag++;
        s.testerSteps.push_back(t);
    }
    return s;
}

uint16_t Actions(const ESCSweepRecord& r) { return uint16_t(r.U64(EscRec::kOpcode) & 0xFFFF); }

std::vector<int> Tags(const sweep& s)
{
    std::vector<int> out;
    for (const ESCSegmentTiming& t : s.testerSteps)
        out.push_back(t.stepId);
    return out;
}

class GroupHandler : public CESCMeasHandler {
public:
    explicit GroupHandler(uint8_t deviceSwitch) : CESCMeasHandler(nullptr, nullptr)
    {
        TE_Capabilities c;
        c.featureFlags1to4[1] = deviceSwitch;
        SetTesterCapabilities(c);
    }
    void WriteDebug(const std::string& text) override { debug += text + "\n"; }
    std::string debug;
};

// The wait and configuration records the steps insert get their opcodes
// through the station's current phone: the emulated one.
class ChannelGroups : public ::testing::Test {
protected:
    agent_test::CurrentPhone phone;
};

int32_t Band3RfMode() { return int32_t(CBandHelper::NVModeToRFMode(CBandHelper::LTEULChannelToBand(kA))); }

} // namespace detail_ChannelGroupTest
} // namespace

using detail_ChannelGroupTest::ChannelGroups;
using detail_ChannelGroupTest::GroupHandler;
using detail_ChannelGroupTest::kA;
using detail_ChannelGroupTest::kB;
using detail_ChannelGroupTest::kC;
using detail_ChannelGroupTest::Tags;

TEST_F(ChannelGroups, RunsWithoutActionsAreCompacted)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> actions;
        uint32_t wait;
        std::vector<int> kept;  // tags of the records left, in order
    };
    const Case cases[] = {
        {"runs before a configuration or Tx measurement go", {0x100, 0, 0, 0x200, 0x4000, 0, 0x100}, 0, {0, 3, 4, 6}},
        {"a run before another record stays", {0x100, 0, 0, 0, 0x4000, 0x200}, 0, {0, 1, 2, 3, 4, 5}},
        {"a run up to the end stays", {0x100, 0x200, 0, 0}, 90000, {0, 1, 2, 3}},
        {"long wait: cut after the shortest run up to the split record",
         {0x100, 0, 0, 0, 0x4000, 0x200, 0x200, 0x4020, 0x200},
         90000,
         {0, 1, 2, 3, 7, 8}},
        {"wait of 60000 keeps them", {0x100, 0, 0, 0, 0x4000, 0x200, 0x200, 0x4020, 0x200}, 60000,
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"shortest run of 2 keeps them", {0x100, 0, 0, 0x4000, 0x200, 0x200, 0x4220}, 90000, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        std::vector<detail_ChannelGroupTest::Item> items;
        for (uint16_t a : c.actions)
            items.push_back({kA, a});
        sweep s = detail_ChannelGroupTest::Sweep(8, items);
        GroupHandler handler(1);
        handler.Compact_NoOp_Runs(s, c.wait);
        EXPECT_EQ(Tags(s), c.kept) << c.name;
        ASSERT_EQ(s.records.size(), s.testerSteps.size()) << c.name;
        for (size_t k = 0; k < s.records.size(); ++k)
            EXPECT_EQ(detail_ChannelGroupTest::Actions(s.records[k]), c.actions[size_t(s.testerSteps[k].stepId)])
                << c.name << " " << k;
    }
}

TEST_F(ChannelGroups, FirstGroupIsCutToTheLastGroupsSize)
{
    // The last group (configuration and two records on channel B) counts 3.
    struct Case {
        const char* name;
        std::vector<detail_ChannelGroupTest::Item> items;
        size_t position;
        std::vector<int> kept;
        size_t positionAfter;
        bool notConfig;
    };
    const Case cases[] = {
        {"longer group cut up to the next configuration",
         {{kA, 0x100}, {kA, 0x200}, {kA, 0x200}, {kA, 0x200}, {kB, 0x100}, {kB, 0x200}, {kB, 0x4000}},
         0,
         {0, 1, 2, 4, 5, 6},
         0,
         false},
        {"group of the same size kept",
         {{kA, 0x100}, {kA, 0x200}, {kA, 0x200}, {kB, 0x100}, {kB, 0x200}, {kB, 0x4000}},
         0,
         {0, 1, 2, 3, 4, 5},
         0,
         false},
        {"no later configuration: positions stay",
         {{kA, 0x100}, {kA, 0x200}, {kA, 0x200}, {kB, 0x100}, {kB, 0x200}, {kB, 0x4000}},
         3,
         {0, 1, 2, 3, 4, 5},
         3,
         false},
        {"not at a configuration: said, positions stay",
         {{kA, 0x100}, {kA, 0x200}, {kA, 0x200}, {kA, 0x200}, {kB, 0x100}, {kB, 0x200}, {kB, 0x4000}},
         1,
         {0, 1, 2, 3, 4, 5, 6},
         1,
         true},
    };
    for (const Case& c : cases) {
        sweep s = detail_ChannelGroupTest::Sweep(17, c.items);
        GroupHandler handler(1);
        size_t position = c.position;
        size_t segmentPosition = c.position;
        handler.Trim_First_Channel_Group(s, position, segmentPosition);
        EXPECT_EQ(Tags(s), c.kept) << c.name;
        EXPECT_EQ(s.records.size(), s.testerSteps.size()) << c.name;
        EXPECT_EQ(position, c.positionAfter) << c.name;
        EXPECT_EQ(segmentPosition, c.positionAfter) << c.name;
        EXPECT_EQ(handler.debug.find("First segment in sweep not config segment.") != std::string::npos, c.notConfig)
            << c.name << ": " << handler.debug;
    }
}

TEST_F(ChannelGroups, LastGroupOfThePreviousSweepIsTakenInFront)
{
    using detail_ChannelGroupTest::Sweep;
    const int32_t rfMode = detail_ChannelGroupTest::Band3RfMode();
    // Previous: groups on A and B; this sweep: one group on C (3 records).
    const std::vector<detail_ChannelGroupTest::Item> previousItems = {
        {kA, 0x100}, {kA, 0x200}, {kA, 0x200}, {kB, 0x100}, {kB, 0x200}, {kB, 0x200}};
    const std::vector<detail_ChannelGroupTest::Item> items = {{kC, 0x100}, {kC, 0x200}, {kC, 0x4000}};
    struct Case {
        uint8_t deviceSwitch;
        std::vector<int> tags;
        std::vector<int32_t> channels;  // of the segments
    };
    const Case cases[] = {
        {1, {103, 104, 105, 0, 1, 2}, {int32_t(kB), int32_t(kB), int32_t(kB), int32_t(kC), int32_t(kC), int32_t(kC)}},
        // The group again in front, on this sweep's last channel; the group
        // after it on the channel of the fifth step from the end (B).
        {0,
         {103, 104, 105, 103, 104, 105, 0, 1, 2},
         {int32_t(kC), int32_t(kC), int32_t(kC), int32_t(kB), int32_t(kB), int32_t(kB), int32_t(kC), int32_t(kC),
          int32_t(kC)}},
    };
    for (const Case& c : cases) {
        sweep previous = Sweep(8, previousItems, 100);
        sweep s = Sweep(8, items);
        for (ESCSweepRecord& r : previous.records)
            r.Set<uint8_t>(EscRec::kTxMeasMask, 1);
        GroupHandler handler(c.deviceSwitch);
        handler.Take_Last_Group_From_Previous_Sweep(10, s, previous);
        EXPECT_EQ(Tags(s), c.tags) << int(c.deviceSwitch);
        EXPECT_EQ(Tags(previous), (std::vector<int>{100, 101, 102})) << int(c.deviceSwitch);
        ASSERT_EQ(s.records.size(), c.channels.size());
        for (size_t k = 0; k < s.records.size(); ++k)
            EXPECT_EQ(s.testerSteps[k].channel, c.channels[k]) << int(c.deviceSwitch) << " " << k;
        for (size_t k = 0; k < 3; ++k) {
            // The taken records lost their Tx device mask copy and their
            // steps carry the RF mode of their LTE band.
            const size_t at = c.deviceSwitch ? k : k + 3;
            EXPECT_EQ(s.records[at].U8(EscRec::kTxMeasMask), 0) << k;
            EXPECT_EQ(s.testerSteps[at].rfMode, rfMode) << k;
        }
        if (c.deviceSwitch == 0)
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ(s.records[k].U32(EscRec::kChannels), kC) << k;
    }

    // A previous sweep shorter than the group: nothing taken, said.
    sweep shortPrevious = Sweep(8, {{kA, 0x100}, {kA, 0x200}}, 100);
    sweep s = Sweep(8, items);
    GroupHandler handler(1);
    handler.Take_Last_Group_From_Previous_Sweep(10, s, shortPrevious);
    EXPECT_EQ(Tags(s), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Tags(shortPrevious), (std::vector<int>{100, 101}));
    EXPECT_NE(handler.debug.find("nothing taken"), std::string::npos) << handler.debug;
}

TEST_F(ChannelGroups, ArrangementPadsMeasuresThePCellAndAlignsTheGroups)
{
    using detail_ChannelGroupTest::Item;
    struct Case {
        const char* name;
        std::vector<Item> items;
        uint8_t deviceSwitch;
        std::vector<uint16_t> actions;  // after the arrangement
        std::vector<int> tags;
        std::vector<int> levelTags;  // the tags whose levels the first group took
    };
    const Case cases[] = {
        // Retune wait 7000 us over 2000 us records: 3 wait records; the
        // first group (with the PCell record) is cut to the 3 records of
        // the last group.
        {"long first group cut",
         {{kA, 0x100}, {kA, 0x200}, {kA, 0x200}, {kA, 0x200}, {kA, 0x200}, {kB, 0x100}, {kB, 0x200}, {kB, 0x200},
          {kC, 0x100}, {kC, 0x200}, {kC, 0x4000}},
         0,
         {0x100, 0, 0, 0x100, 0x200, 0x200, 0x100, 0x200, 0x4000},
         {0, 0, 0, 5, 6, 7, 8, 9, 10},
         {5, 6, 7}},
        // A first group of the last group's size keeps its PCell record.
        {"first group of the last group's size",
         {{kA, 0x100}, {kA, 0x200}, {kB, 0x100}, {kB, 0x200}, {kB, 0x200}, {kB, 0x200}, {kB, 0x200}, {kB, 0x4000}},
         1,
         {0x100, 0, 0, 0, 0xFFFF, 0x200, 0x100, 0x200, 0x200, 0x200, 0x200, 0x4000},
         {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7},
         {2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        CESCParams params;
        params.sweeps.push_back(detail_ChannelGroupTest::Sweep(17, c.items));
        ESCSweepInfo info;
        info.RetuneWaitTime = 7000;
        info.SetupWaitTime = 90000;
        info.ueActionByAgent = 1;
        info.GroupPaState = 2;
        info.RgiList = {61};
        info.BiasList = {900};
        info.IcqList = {70};
        info.RxDeviceList = {0, 1};
        params.sweepInfos.push_back(info);
        const sweep original = params.sweeps[0];
        GroupHandler handler(c.deviceSwitch);
        ASSERT_EQ(agent_test::Thrown([&] {
                      handler.Arrange_Channel_Group_Sweep(10, params.sweeps[0], params.sweepInfos[0], params, 0);
                  }),
                  "no exception")
            << c.name;
        const sweep& s = params.sweeps[0];
        EXPECT_EQ(Tags(s), c.tags) << c.name;
        ASSERT_EQ(s.records.size(), c.actions.size()) << c.name;
        for (size_t k = 0; k < s.records.size(); ++k) {
            if (c.actions[k] != 0xFFFF)
                EXPECT_EQ(detail_ChannelGroupTest::Actions(s.records[k]), c.actions[k]) << c.name << " " << k;
            else {
                // The PCell measurement record: the group's Tx settings,
                // measured by the tester.
                const size_t e = EscRec::TxOverrideEntry(0);
                EXPECT_EQ(s.records[k].U8(e + EscRec::TxOv::kPaState), 2) << c.name;
                EXPECT_EQ(s.records[k].U8(e + EscRec::TxOv::kRgi), 61) << c.name;
                EXPECT_EQ(s.records[k].U32(e + EscRec::TxOv::kPaBias), 900u) << c.name;
                EXPECT_EQ(s.records[k].U32(e + EscRec::TxOv::kPaCurrent), 70u) << c.name;
                EXPECT_EQ(s.records[k].U32(e + EscRec::TxOv::kFlags), 63u) << c.name;
                EXPECT_EQ(s.testerSteps[k].execute, 1) << c.name;
            }
        }
        EXPECT_EQ(s.records.front().U16(EscRec::kInterval), 60000) << c.name;
        for (size_t k = 0; k < c.levelTags.size(); ++k) {
            EXPECT_EQ(s.testerSteps[k].expectedUplinkDbm, 10.0 + c.levelTags[k]) << c.name << " " << k;
            EXPECT_EQ(s.testerSteps[k].downlinkDbm, -80.0 - c.levelTags[k]) << c.name << " " << k;
            EXPECT_EQ(s.testerSteps[k].rfMode, detail_ChannelGroupTest::Band3RfMode()) << c.name << " " << k;
        }
        EXPECT_EQ(params.sweepInfos[0].ueActionByAgent, 0) << c.name;
        EXPECT_EQ(params.sweepInfos[0].RxDeviceList, (std::vector<uint16_t>{255, 255})) << c.name;
    }
}

TEST_F(ChannelGroups, ArrangementFailsWhenOneChannelIsTheWholeSweep)
{
    CESCParams params;
    params.sweeps.push_back(detail_ChannelGroupTest::Sweep(17, {{kA, 0x100}, {kA, 0x200}, {kA, 0x4000}}));
    ESCSweepInfo info;
    info.RetuneWaitTime = 2000;
    params.sweepInfos.push_back(info);
    GroupHandler handler(1);
    EXPECT_EQ(agent_test::Thrown([&] {
                  handler.Arrange_Channel_Group_Sweep(10, params.sweeps[0], params.sweepInfos[0], params, 0);
              }),
              "The number of segments for 1 Channel cannot be bigger than the sweep size");
}

TEST_F(ChannelGroups, FirstSplitSweepHasNoPreviousGroupToTake)
{
    // A type-8 sweep at index 0: the runs are compacted, nothing is taken
    // from a previous sweep (said), the arrangement goes on.
    CESCParams params;
    params.sweeps.push_back(detail_ChannelGroupTest::Sweep(
        8, {{kA, 0x100}, {kA, 0x200}, {kB, 0x100}, {kB, 0}, {kB, 0x200}, {kB, 0x4000}}));
    ESCSweepInfo info;
    info.RetuneWaitTime = 2000;
    params.sweepInfos.push_back(info);
    GroupHandler handler(1);
    ASSERT_EQ(agent_test::Thrown([&] {
                  handler.Arrange_Channel_Group_Sweep(10, params.sweeps[0], params.sweepInfos[0], params, 0);
              }),
              "no exception");
    EXPECT_NE(handler.debug.find("has no previous sweep"), std::string::npos) << handler.debug;
    // The run before the Tx measurement on B went; the PCell record follows
    // the first record.
    EXPECT_EQ(Tags(params.sweeps[0]), (std::vector<int>{0, 0, 1, 2, 4, 5}));
}

TEST_F(ChannelGroups, LastGroupConfigurationIsPrependedForTheDevicePair)
{
    // The last group counts 2 (B records, the closing Tx measurement not
    // counted): the configuration before it goes in front with one wait.
    sweep s = detail_ChannelGroupTest::Sweep(
        17, {{kA, 0x100}, {kA, 0x4000}, {kB, 0x100}, {kB, 0x4000}, {kB, 0x200}});
    GroupHandler handler(1);
    handler.Prepend_Last_Group_Config(s);
    EXPECT_EQ(Tags(s), (std::vector<int>{2, 2, 0, 1, 2, 3, 4}));
    EXPECT_EQ(s.records[1].U8(EscRec::kNoOpSegment), 1);
    for (size_t k = 0; k < s.records.size(); ++k) {
        const bool front = k < 2;
        EXPECT_EQ(s.records[k].U8(EscRec::kMasterDevice), 0) << k;
        EXPECT_EQ(s.records[k].U8(EscRec::kSlaveDevice), 1) << k;
        EXPECT_EQ(s.records[k].U8(EscRec::kMasterDeviceState), front ? 3 : 0) << k;
        EXPECT_EQ(s.records[k].U8(EscRec::kSlaveDeviceState), front ? 2 : 0) << k;
    }
}
