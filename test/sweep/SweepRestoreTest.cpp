// The per-radio restore of a sweep: the radio's values into the sweep and
// the parameter block, and the radio's run of records (technology mapping
// 10 -> 3 unless Rx NV is consolidated, band and group key, the run ending
// at the next radio of the technology).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "sweep/CESCParams.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscSweepSnapshot.h"

namespace sweep_restore_test {

ESCSweepRecord Radio(uint8_t tech, uint16_t band, uint8_t key, uint32_t channel)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint8_t>(EscRec::kTechnology, tech);
    r.Set<uint16_t>(EscRec::kBand, band);
    r.Set<uint8_t>(EscRec::kGroupKey, key);
    r.Set<uint32_t>(EscRec::kChannels, channel);
    return r;
}

std::vector<uint32_t> Channels(const sweep& s)
{
    std::vector<uint32_t> v;
    for (const ESCSweepRecord& r : s.records)
        v.push_back(r.U32(EscRec::kChannels));
    return v;
}

TEST(SweepRestoreForRadio, TakesTheRadiosRunOfRecordsAndValues)
{
    // Saved records of three radios; channel numbers name the records.
    const std::vector<ESCSweepRecord> saved = {
        Radio(1, 1, 0, 1),                                         // WCDMA
        Radio(3, 3, 0, 2),  Radio(3, 3, 0, 3),                     // LTE band 3, group 0
        Radio(1, 1, 0, 4),                                         // other technology: inside the run
        Radio(3, 3, 1, 5),                                         // LTE band 3, group 1: ends it
        Radio(3, 7, 0, 6),                                         // LTE band 7
        Radio(10, 3, 0, 7), Radio(10, 3, 0, 8), Radio(10, 41, 0, 9),  // kept as 10
    };
    struct Case {
        const char* name;
        int32_t technology;
        uint16_t band;
        uint8_t key;
        uint8_t consolidated;
        std::vector<uint32_t> channels;
    } cases[] = {
        {"LTE as 3", 10, 3, 0, 0, {2, 3, 4}},
        {"second group", 10, 3, 1, 0, {5}},  // band 7 of the same technology ends it
        {"consolidated keeps 10", 10, 3, 0, 1, {7, 8}},
        {"WCDMA", 1, 1, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"no record of the radio", 0, 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        CESCParams params;
        params.paramBlock.run.Use_Consolidated_Rx_NV = c.consolidated;
        params.sweeps.resize(2);
        params.sweepInfos.resize(2);
        params.sweeps[1].records = {Radio(9, 9, 9, 99)};
        ESCSweepSnapshot snapshot;
        snapshot.SweepIndex = 1;
        snapshot.Technology = c.technology;
        snapshot.Band = c.band;
        snapshot.GroupKey = c.key;
        snapshot.Records = saved;
        snapshot.RfMode = 0x1234;
        snapshot.RefChannel = 19575;
        snapshot.NvMode = 77;
        snapshot.DualCarrNvMode = 78;
        snapshot.SweepType = 114;
        snapshot.RxFComp.RefChannel = 1300;
        snapshot.Devices.MasterDevice = 2;
        ESC_RestoreSweepForRadio(params, snapshot);
        EXPECT_EQ(Channels(params.sweeps[1]), c.channels) << c.name;
        EXPECT_TRUE(params.sweeps[0].records.empty()) << c.name;
        const ESCSweepInfo& info = params.sweepInfos[1];
        EXPECT_EQ(info.groups.Common.RfMode, 0x1234) << c.name;
        EXPECT_EQ(info.Channel, 19575) << c.name;
        EXPECT_EQ(info.groups.RxFComp.RefChannel, 1300u) << c.name;
        EXPECT_EQ(info.groups.Devices.MasterDevice, 2) << c.name;
        EXPECT_EQ(params.sweeps[1].sweepNumber, 114) << c.name;
        EXPECT_EQ(params.paramBlock.rfMode, 0x34) << c.name;
        EXPECT_EQ(params.paramBlock.band, c.band) << c.name;
        EXPECT_EQ(params.paramBlock.run.NV_Mode, 77) << c.name;
        EXPECT_EQ(params.paramBlock.run.Dual_Carr_NV_Mode, 78) << c.name;
        EXPECT_EQ(params.paramBlock.technology, c.technology) << c.name;
    }
}

TEST(SweepRestoreForRadio, RejectsAnIndexOutsideTheSweeps)
{
    CESCParams params;
    params.sweeps.resize(1);
    params.sweepInfos.resize(1);
    ESCSweepSnapshot snapshot;
    snapshot.SweepIndex = 1;
    try {
        ESC_RestoreSweepForRadio(params, snapshot);
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "ESC_RestoreSweepForRadio: no sweep 1 to restore.");
    }
}

} // namespace sweep_restore_test
