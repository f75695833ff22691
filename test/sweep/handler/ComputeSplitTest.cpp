// Sweep reshaping on prepared sweeps: a split at the current record keeps
// the closing record, a frequency-compensation sweep becomes all its Tx
// sweeps then its Rx sweeps per channel (or one Rx-only copy), the
// carrier-aggregation path records, and the FBRx gain offset copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "sweep/EscRecordGenerators.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "ComputeFixtures.h"

namespace compute_split_test {

using namespace compute_fixtures;

TEST(SplitSweep, TheFirstPartKeepsItsClosingRecordAndTheRestFollowsWithTheSameInformation)
{
    CESCParams params;
    std::vector<ESCSweepRecord> records;
    for (uint8_t k = 0; k < 10; ++k)
        records.push_back(TxRecord({.pa = 1, .rgi = uint8_t(10 + k)}));
    AddSweep(params, 1, 6, records);
    AddSweep(params, 1, 7, {TxRecord({})});
    KeepingHandler handler;
    sweep& first = params.sweeps[0];
    auto position = first.records.begin() + 1;
    auto segment = first.testerSteps.begin() + 1;
    auto sweepPosition = params.sweeps.begin();
    auto infoPosition = params.sweepInfos.begin();
    handler.SplitSweep(position, segment, sweepPosition, infoPosition, params);

    ASSERT_EQ(params.sweeps.size(), 3u);
    ASSERT_EQ(params.sweepInfos.size(), 3u);
    const sweep& shortened = params.sweeps[0];
    ASSERT_EQ(shortened.records.size(), 2u);
    EXPECT_EQ(shortened.testerSteps.size(), 2u);
    EXPECT_EQ(RgiOf(shortened.records[0]), 10);
    EXPECT_EQ(shortened.records[1].U8(EscRole::PaState(0)), 0);  // the closing Tx record
    EXPECT_EQ(RgiOf(shortened.records[1]), 0);
    EXPECT_EQ(shortened.testerSteps[1].execute, 0);
    const sweep& rest = params.sweeps[1];
    ASSERT_EQ(rest.records.size(), 9u);
    EXPECT_EQ(rest.testerSteps.size(), 9u);
    EXPECT_EQ(RgiOf(rest.records.front()), 11);
    EXPECT_EQ(rest.sweepNumber, 1);
    EXPECT_EQ(params.sweepInfos[1].groups.Compute.ParamIndex, 6);
    EXPECT_EQ(params.sweepInfos[2].groups.Compute.ParamIndex, 7);
    EXPECT_TRUE(sweepPosition == params.sweeps.begin());
    EXPECT_TRUE(infoPosition == params.sweepInfos.begin());
    EXPECT_TRUE(position == params.sweeps[0].records.end() - 1);
    EXPECT_TRUE(handler.DebugHas("Splitting Sweep"));
}

constexpr uint32_t kA = 9612, kB = 9750;

ESCSweepRecord RxRecord(uint32_t channel)
{
    ESCSweepRecord r = TxRecord({.pa = 255, .measured = 0, .channel = channel});
    r.Set<uint8_t>(EscRec::kRxMeasMask, 0x1);
    r.Set<uint16_t>(EscRole::RxDevice(0), 0x0100);
    return r;
}

ESCSweepRecord MeasuredTx(uint32_t channel)
{
    ESCSweepRecord r = TxRecord({.pa = 1, .rgi = 40, .channel = channel});
    r.Set<uint8_t>(EscRec::TxMeasEntry(0), 0x01);
    return r;
}

// A frequency-compensation sweep over channels A and B, each with its
// configuration record, a Tx record and an Rx record; then a sweep after it.
CESCParams FreqCompParams(uint16_t type)
{
    CESCParams params;
    AddSweep(params, 1, 0, {TxRecord({})});
    AddSweep(params, type, 1,
             {ConfigRecord(kA), MeasuredTx(kA), RxRecord(kA), ConfigRecord(kB), MeasuredTx(kB), RxRecord(kB)});
    AddSweep(params, 1, 2, {TxRecord({})});
    ESCSweepInfo& info = params.sweepInfos[1];
    info.ueActionByAgent = 1;
    info.testerActionByAgent = 1;
    info.MeasRx = 1;
    info.groups.Compute.PreSweepComputeList = {3};
    return params;
}

TEST(SplitFreqCompIntoTxAndRx, MaxBiasSweepGivesItsTxSweepsThenItsRxSweepsPerChannel)
{
    CESCParams params = FreqCompParams(3);
    KeepingHandler handler;
    auto sweepPosition = params.sweeps.begin() + 1;
    auto infoPosition = params.sweepInfos.begin() + 1;
    handler.SplitFreqCompSwpIntoSepTxRxSwps(params.sweeps, params.sweepInfos, sweepPosition, infoPosition, 0);

    ASSERT_EQ(params.sweeps.size(), 6u);
    ASSERT_EQ(params.sweepInfos.size(), 6u);
    EXPECT_TRUE(sweepPosition == params.sweeps.begin() + 1);
    EXPECT_TRUE(infoPosition == params.sweepInfos.begin() + 1);
    const std::vector<uint16_t> types = {1, 12, 12, 13, 13, 1};
    const std::vector<uint32_t> channels = {0, kA, kB, kA, kB, 0};
    for (size_t k = 1; k <= 4; ++k) {
        const sweep& s = params.sweeps[k];
        const ESCSweepInfo& info = params.sweepInfos[k];
        EXPECT_EQ(s.sweepNumber, types[k]) << k;
        EXPECT_EQ(s.records.size(), s.testerSteps.size()) << k;
        EXPECT_EQ(info.testerActionByAgent, 0u) << k;
        for (const ESCSweepRecord& r : s.records) {
            EXPECT_EQ(r.U16(EscRec::kSweepNumber), types[k]) << k;
            EXPECT_EQ(r.U32(EscRec::kChannels), channels[k]) << k;
        }
        const std::vector<uint32_t>& channelList =
            types[k] == 12 ? info.groups.TxFComp.TxChannelList : info.groups.RxFComp.RxChannelList;
        EXPECT_EQ(channelList, std::vector<uint32_t>{channels[k]}) << k;
    }
    // Tx sweep A: configuration, Tx record, and the closing record kept
    // before channel B; Tx sweep B ends with its Tx record.
    const auto& txA = params.sweeps[1].records;
    ASSERT_EQ(txA.size(), 3u);
    EXPECT_EQ(txA[0].U8(EscRec::kConfigSegment), 1);
    EXPECT_EQ(RgiOf(txA[1]), 40);
    EXPECT_EQ(txA[1].U8(EscRole::kResultExpected), 1);
    EXPECT_EQ(txA[1].U16(EscRec::kRxAction), 255);
    EXPECT_EQ(txA[2].U8(EscRole::PaState(0)), 0);  // the closing record
    EXPECT_EQ(params.sweeps[2].records.size(), 2u);
    EXPECT_EQ(params.sweepInfos[1].groups.TxFComp.TxChannelList, std::vector<uint32_t>{kA});
    // Rx sweeps: configuration and Rx record, phone action off, no computations.
    const auto& rxB = params.sweeps[4].records;
    ASSERT_EQ(rxB.size(), 2u);
    EXPECT_EQ(rxB[1].U8(EscRole::PaState(0)), 255);
    EXPECT_EQ(rxB[1].U16(EscRec::kTxLevelKey), 0xFFFF);
    EXPECT_EQ(params.sweepInfos[4].ueActionByAgent, 0);
    EXPECT_TRUE(params.sweepInfos[4].groups.Compute.PreSweepComputeList.empty());
    EXPECT_EQ(params.sweepInfos[4].groups.RxFComp.RxChannelList, std::vector<uint32_t>{kB});
    EXPECT_EQ(params.sweepInfos[1].ueActionByAgent, 1);
}

TEST(SplitFreqCompIntoTxAndRx, AptSweepGivesItsTxSweepsThenOneRxOnlyCopy)
{
    CESCParams params = FreqCompParams(4);
    KeepingHandler handler;
    auto sweepPosition = params.sweeps.begin() + 1;
    auto infoPosition = params.sweepInfos.begin() + 1;
    handler.SplitFreqCompSwpIntoSepTxRxSwps(params.sweeps, params.sweepInfos, sweepPosition, infoPosition, 0);
    ASSERT_EQ(params.sweeps.size(), 5u);
    EXPECT_EQ(params.sweeps[1].sweepNumber, 12);
    EXPECT_EQ(params.sweeps[2].sweepNumber, 12);
    EXPECT_EQ(params.sweeps[3].sweepNumber, 17);
    EXPECT_EQ(params.sweeps[3].records.size(), 6u);
    EXPECT_EQ(params.sweepInfos[3].ueActionByAgent, 0);
    EXPECT_EQ(params.sweepInfos[3].testerActionByAgent, 1u);

    // Without the phone action only the Rx-only copy is left.
    params = FreqCompParams(4);
    params.sweepInfos[1].ueActionByAgent = 0;
    sweepPosition = params.sweeps.begin() + 1;
    infoPosition = params.sweepInfos.begin() + 1;
    handler.SplitFreqCompSwpIntoSepTxRxSwps(params.sweeps, params.sweepInfos, sweepPosition, infoPosition, 0);
    ASSERT_EQ(params.sweeps.size(), 3u);
    EXPECT_EQ(params.sweeps[1].sweepNumber, 17);
}

// An FBRx gain record (tester-measured, FBRx measurement bit of its device,
// FBRx record kind 3) of a gain state with its expected gain.
ESCSweepRecord FbrxGainRecord(uint8_t gainState, uint16_t expected)
{
    ESCSweepRecord r = TxRecord({.pa = 1, .rgi = 30});
    r.Set<uint8_t>(EscRec::TxMeasEntry(0), 0x08);
    r.Set<uint8_t>(1464, gainState);
    r.Set<uint8_t>(1465, 3);
    r.Set<uint16_t>(1467, expected);
    return r;
}

TEST(FBRxGainOffsetDeltas, CopiesPerBandwidthWithTheDeltaOfTheirGainState)
{
    CESCParams params;
    AddSweep(params, 100, 0, {FbrxGainRecord(2, 1000), FbrxGainRecord(4, 1000), TxRecord({})});
    ESCSweepInfo& info = params.sweepInfos[0];
    info.fbrxGainOffsetEnable = 1;
    info.fbrxGainOffsetMode = 2;
    info.fbrxGainOffsetDeltas = {{5, {{2, 3.0}}}, {7, {{2, -6.0}, {4, 0.0}}}};
    KeepingHandler handler;
    handler.ApplyFBRxGainOffsetDeltas(params, 0);
    const auto& records = params.sweeps[0].records;
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(params.sweeps[0].testerSteps.size(), 7u);
    struct Expected {
        uint8_t bandwidthIndex;
        uint16_t gain;
    } expected[] = {{1, 707}, {1, 1000}, {2, 1995}, {2, 1000}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(records[2 + k].U8(1469), expected[k].bandwidthIndex) << k;
        EXPECT_EQ(records[2 + k].U16(1471), expected[k].gain) << k;
    }
    EXPECT_EQ(records[6].U8(1465), 0);  // the record after the selected ones stays last

    // An unsupported bandwidth code fails and inserts nothing.
    const ESCSweepInfo selectedInfo = info;
    AddSweep(params, 100, 0, {FbrxGainRecord(2, 1000)});
    params.sweepInfos[1] = selectedInfo;
    params.sweepInfos[1].fbrxGainOffsetDeltas = {{5, {{2, 3.0}}}, {9, {{2, 3.0}}}};
    try {
        handler.ApplyFBRxGainOffsetDeltas(params, 1);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(),
                  "FBRx Gain Offset Delta Bandwidth = 9 Not Supported CESCMeasHandler::ApplyFBRxGainOffsetDeltas7612");
    }
    EXPECT_EQ(params.sweeps[1].records.size(), 1u);

    // Without a selected record, or with the mode off, nothing happens.
    params.sweeps[1].records = {TxRecord({})};
    EXPECT_NO_THROW(handler.ApplyFBRxGainOffsetDeltas(params, 1));
    EXPECT_EQ(params.sweeps[1].records.size(), 1u);
    params.sweeps[1].records = {FbrxGainRecord(2, 1000)};
    params.sweepInfos[1].fbrxGainOffsetMode = 1;
    handler.ApplyFBRxGainOffsetDeltas(params, 1);
    EXPECT_EQ(params.sweeps[1].records.size(), 1u);
}

// A path-record generator that records what it was given and returns one
// record per call, marked with the device.
class RecordingCAGenerator : public CAPathRecordGenerator {
public:
    explicit RecordingCAGenerator(std::vector<std::string>& log) : log_(log) {}
    void SetRadio(int32_t technology, uint16_t band, int32_t nvMode, uint8_t instance) override
    {
        log_.push_back("radio " + std::to_string(technology) + " " + std::to_string(band) + " " +
                       std::to_string(nvMode) + " " + std::to_string(instance));
    }
    void SetDevice(uint8_t primary, uint8_t device) override
    {
        log_.push_back("device " + std::to_string(primary) + " " + std::to_string(device));
        device_ = device;
    }
    void Generate(const std::vector<ESCSweepRecord>& records) override
    {
        log_.push_back("generate " + std::to_string(records.size()));
        out_ = {TxRecord({.rgi = uint8_t(200 + device_)})};
    }
    const std::vector<ESCSweepRecord>& Records() const override { return out_; }

private:
    std::vector<std::string>& log_;
    uint8_t device_ = 0;
    std::vector<ESCSweepRecord> out_;
};

TEST(CarrierAggregationPaths, GeneratedPerCADeviceInTheRxDeviceMask)
{
    std::vector<std::string> log;
    CAPathRecordGenerator::Install([&log] { return std::make_unique<RecordingCAGenerator>(log); });
    ESCSweepInfo info;
    info.groups.Common.Technology = 10;
    info.groups.Common.Band = 3;
    info.groups.Common.NvMode = 20002;
    info.Instance = 1;
    info.CADevices = {2, 4};
    info.CAPrimaryRxDevices = {0, 1};
    info.groups.Devices.RxDeviceMask = 0x14;  // devices 2 and 4
    std::vector<ESCSweepRecord> records = {TxRecord({})};
    KeepingHandler handler;
    handler.GenerateRecordsforCApaths(records, info);
    EXPECT_EQ(log, (std::vector<std::string>{"radio 10 3 20002 1", "device 0 2", "generate 1", "device 1 4",
                                             "generate 2"}));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(RgiOf(records[1]), 202);
    EXPECT_EQ(RgiOf(records[2]), 204);

    info.groups.Devices.RxDeviceMask = 0x04;
    log.clear();
    records = {TxRecord({})};
    handler.GenerateRecordsforCApaths(records, info);
    EXPECT_EQ(records.size(), 2u);

    records.clear();
    try {
        handler.GenerateRecordsforCApaths(records, info);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "No input Sweep Records found. Cannot proceed with CA cal sweep record "
                                      "generation. CESCMeasHandler::GenerateRecordsforCApaths7560");
    }
    CAPathRecordGenerator::Install({});
}

} // namespace compute_split_test
