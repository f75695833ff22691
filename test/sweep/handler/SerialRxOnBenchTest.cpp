// Serial Rx sweeps through the handler against the emulated phone and the
// emulated ZSCPI tester on one RF bench: the handler steps the tester's
// downlink, the phone measures each setting (its LNA and DVGA offsets, or
// the Rx results of a record range), and the offsets land in the sweep's
// records as the bench's Rx model gives them.
#include <string>
#include <vector>

#include "HandlerBench.h"
#include "core/nodebase/PhoneSeams.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "rfbench/SweepBench.h"

using handler_test::HandlerOnBench;

namespace {
namespace detail_SerialRxOnBenchTest {

constexpr uint32_t kLow = 19300;   // 1720 MHz uplink, 1815 MHz downlink
constexpr uint32_t kHigh = 19850;  // 1775 MHz uplink, 1870 MHz downlink

class PhoneAccess : public phone_seam::IPhoneServices {
public:
    phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return handle; }
    phone_seam::PhoneHandle handle = nullptr;
};

// An Rx record of a serial sweep: LNA state, power mode, the devices of the
// mask with Rx action 1 (one LNA offset, result bit 0), results expected.
ESCSweepRecord RxRecord(uint16_t type, uint32_t channel, uint8_t lna, uint8_t powerMode, uint8_t devices)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscRec::kSweepNumber, type);
    r.Set<uint8_t>(EscRec::kTechnology, 3);
    r.Set<uint16_t>(EscRec::kBand, 3);
    r.Set<uint32_t>(EscRec::kChannels, channel);
    r.Set<uint16_t>(EscRec::kInterval, 2000);
    r.Set<uint16_t>(EscRec::kRxAction, uint16_t(1u << lna));
    r.Set<uint8_t>(EscRec::kRxPowerMode, powerMode);
    r.Set<uint8_t>(EscRec::kRxFlag, devices);
    r.Set<uint8_t>(EscRec::kRxMeasMask, devices);
    for (unsigned d = 0; d < 8; ++d)
        r.Set<uint16_t>(EscRec::RxMeasEntry(d) + EscRec::RxMeas::kAction, ((devices >> d) & 1u) ? 1 : 0xFFFF);
    r.Set<uint8_t>(EscRec::kExpectResults, 1);
    return r;
}

class SerialRxOnBench : public HandlerOnBench {
protected:
    void SetUp() override
    {
        HandlerOnBench::SetUp();
        // The managers take the emulated phone's handle.
        access.handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
        ASSERT_NE(access.handle, nullptr);
        phone_seam::SetPhoneServices(&access);
        Manager().TE_Set_Technology(10);
        link->UUT_Set_Command_Code(75);
        // -60 dBm at the antenna reads AGC 0, 10 per dB; the downlink loss
        // rises from 1 dB at 1800 MHz to 4 dB at 1890 MHz.
        bench->SetRxModel(handler_test::Band3RfMode(), 0, model);
        bench->SetDownlinkLoss({{1800.0, 1.0}, {1890.0, 4.0}});
        Sent();
    }

    // The offset the bench's phone reads for the level at the uplink
    // channel's downlink (500 kHz above it, as LTE serial Rx tunes) less
    // the expected AGC.
    int32_t BenchOffset(uint32_t channel, double level, int32_t expected)
    {
        const int nvMode = CBandHelper::RFModeToNVMode(handler_test::Band3RfMode());
        const double mhz = CBandHelper::CalculateDLFrequency(nvMode, int(channel), true) + 0.5;
        const double input = level - rfbench::Interpolate({{1800.0, 1.0}, {1890.0, 4.0}}, mhz);
        return int32_t(model.agcPerDb * (input - model.referenceDbm)) - expected;
    }

    // Phone requests of an RF-common FTM command since `from`.
    size_t CommonCommands(uint16_t command, size_t from)
    {
        const auto requests = phone->phone.Requests();
        size_t n = 0;
        for (size_t k = from; k < requests.size(); ++k) {
            const auto& r = requests[k];
            if (r.size() >= 6 && r[0] == 75 && r[1] == 11 && r[2] == 20 && r[4] == (command & 0xFF) &&
                r[5] == (command >> 8))
                ++n;
        }
        return n;
    }

    static bool DownlinkOn(const std::vector<std::string>& commands)
    {
        for (const std::string& c : commands)
            if (c.rfind("ZNTV:SOURce:STATE ON", 0) == 0)
                return true;
        return false;
    }

    PhoneAccess access;
    rfbench::RxModel model{-60.0, 0, 10.0, -512, 511};
};

// A type-13 sweep on two channels with three downlink steps: each record
// carries what the bench's phone read at its channel and step; the downlink
// is off and the phone out of its RF mode afterwards.
TEST_F(SerialRxOnBench, TypeThirteenSweepRunsChannelByChannelWithTheBenchOffsets)
{
    const std::vector<double> levels{-50.0, -45.0, -40.0};
    const std::vector<int32_t> expected{90, 140, 190};
    CESCParams params;
    params.rfMode = uint8_t(handler_test::Band3RfMode());
    ESCSweepInfo info;
    info.testerActionByAgent = 0;
    info.groups.Common.Technology = 10;
    info.groups.Devices.RxDeviceMask = 0b11;
    info.PrimaryRxDevice = 0;
    info.groups.RxFComp.RxChannelList = {kLow, kHigh};
    info.groups.RxFComp.RxPMList = {0, 0, 0};
    info.groups.RxFComp.RxActionsList = {0, 1, 2};
    info.groups.RxFComp.DLLevelList = levels;
    info.groups.RxFComp.ExpectedAgcList = {90, 140, 190};
    sweep s;
    s.sweepNumber = 13;
    for (uint32_t channel : {kLow, kHigh})
        for (uint8_t lna = 0; lna < 3; ++lna)
            s.records.push_back(RxRecord(13, channel, lna, 0, 0b11));
    // Device 1 is a secondary device: measured in power mode 0 only, so a
    // record asking for its power mode 1 gets 0.
    s.records.push_back(RxRecord(13, kHigh, 1, 1, 0b10));
    s.records.back().Set<int16_t>(EscRec::RxOffset(1, 0), 77);
    params.sweeps.push_back(s);
    params.sweepInfos.push_back(info);
    const size_t before = phone->phone.RequestCount();

    handler->Cfg_And_Execute_Measurements(params, 0);

    const auto& records = params.sweeps[0].records;
    size_t k = 0;
    for (uint32_t channel : {kLow, kHigh})
        for (size_t step = 0; step < 3; ++step, ++k)
            for (unsigned d : {0u, 1u})
                EXPECT_EQ(records[k].Get<int16_t>(EscRec::RxOffset(d, 0)),
                          BenchOffset(channel, levels[step], expected[step]))
                    << "channel " << channel << " step " << step << " device " << d;
    EXPECT_NE(BenchOffset(kLow, -45.0, 140), BenchOffset(kHigh, -45.0, 140));
    EXPECT_EQ(records.back().Get<int16_t>(EscRec::RxOffset(1, 0)), 0);
    EXPECT_EQ(bench->RxAgc(), model.agcMin);  // downlink off
    EXPECT_EQ(CommonCommands(614, before), 1u);
}

// Sweeps with nothing to measure serially still take the phone out of its
// RF mode, without switching the downlink on.
TEST_F(SerialRxOnBench, NothingToMeasureOnlyTearsThePhoneDown)
{
    struct Case {
        uint16_t type;
        uint8_t deviceMask;
    };
    for (const Case& c : {Case{13, 0}, Case{7, 0b1}}) {
        CESCParams params;
        params.rfMode = uint8_t(handler_test::Band3RfMode());
        ESCSweepInfo info;
        info.groups.Common.Technology = 10;
        info.groups.Devices.RxDeviceMask = c.deviceMask;
        info.groups.RxFComp.RxChannelList = {kLow};
        info.groups.RxFComp.RxPMList = {0};
        info.groups.RxFComp.RxActionsList = {0};
        info.groups.RxFComp.DLLevelList = {-50.0};
        info.groups.RxFComp.ExpectedAgcList = {0};
        sweep s;
        s.sweepNumber = c.type;
        s.records.push_back(RxRecord(c.type, kLow, 0, 0, 0b1));
        s.records.back().Set<int16_t>(EscRec::RxOffset(0, 0), 55);
        params.sweeps.push_back(s);
        params.sweepInfos.push_back(info);
        const size_t before = phone->phone.RequestCount();
        Sent();
        handler->Serial_Rx_Measurements(params, 0);
        EXPECT_FALSE(DownlinkOn(Sent())) << c.type;
        EXPECT_EQ(CommonCommands(614, before), 1u) << c.type;
        EXPECT_EQ(params.sweeps[0].records[0].Get<int16_t>(EscRec::RxOffset(0, 0)), 55) << c.type;
    }
}

// A serial ESC sweep whose records share one channel and one level is one
// group: it runs on the phone (the bench's Rx reading comes back) and the
// phone stays in its RF mode.
TEST_F(SerialRxOnBench, SerialEscSweepOfOneSettingRunsItsOnlyGroup)
{
    phone->engine.SetRxResultSource(rfbench::RxAgcFromBench(*bench));
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    CESCParams params;
    params.rfMode = uint8_t(handler_test::Band3RfMode());
    ESCSweepInfo info;
    info.testerActionByAgent = 0;
    info.ueActionByAgent = 0;
    info.groups.Common.Technology = 10;
    sweep s;
    s.sweepNumber = 8;
    for (int k = 0; k < 3; ++k) {
        ESCSweepRecord r = RxRecord(8, kLow, 0, 0, 0b1);
        r.Set<uint16_t>(EscRec::kRxAction, 1);
        ASSERT_EQ(DLIX_FTM_GENERATE_ESC_OPCODE(handle, &r), 1);
        s.records.push_back(r);
        ESCSegmentTiming t;
        ESC_InitSegmentTiming(t, int32_t(kLow), 0.0, 2000.0, -55.0, handler_test::Band3RfMode(), 3, 3, 0, 0, -1);
        s.testerSteps.push_back(t);
    }
    params.sweeps.push_back(s);
    params.sweepInfos.push_back(info);
    const size_t before = phone->phone.RequestCount();

    handler->Cfg_And_Execute_Measurements(params, 0);

    const int32_t agc = BenchOffset(kLow, -55.0, 0);
    for (const ESCSweepRecord& r : params.sweeps[0].records)
        EXPECT_EQ(r.Get<int16_t>(EscRec::RxOffset(0, 0)), agc);
    EXPECT_EQ(CommonCommands(614, before), 0u);
}

// Groups of one tester setting each: the tester is retuned between them, a
// group of no-op records is not run, and a Tx-only record of a sweep
// without phone action is dropped with its segment.
TEST_F(SerialRxOnBench, SerialEscSweepRunsEachSettingAsItsOwnGroup)
{
    phone->engine.SetRxResultSource(rfbench::RxAgcFromBench(*bench));
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    CESCParams params;
    params.rfMode = uint8_t(handler_test::Band3RfMode());
    ESCSweepInfo info;
    info.testerActionByAgent = 0;
    info.ueActionByAgent = 0;
    info.groups.Common.Technology = 10;
    sweep s;
    s.sweepNumber = 8;
    struct Entry {
        uint32_t channel;
        double level;
        bool noOp;
        bool txOnly;
    };
    const Entry entries[] = {{kLow, -55.0, false, false}, {kLow, -55.0, false, true},  {kLow, -55.0, false, false},
                             {kLow, -45.0, true, false},  {kLow, -45.0, true, false},  {kHigh, -45.0, false, false},
                             {kHigh, -45.0, false, false}};
    for (const Entry& e : entries) {
        ESCSweepRecord r = RxRecord(8, e.channel, 0, 0, 0b1);
        r.Set<uint16_t>(EscRec::kRxAction, 1);
        r.Set<uint8_t>(EscRec::kNoOpSegment, e.noOp ? 1 : 0);
        ASSERT_EQ(DLIX_FTM_GENERATE_ESC_OPCODE(handle, &r), 1);
        if (e.txOnly)
            r.Set<uint64_t>(EscRec::kOpcode, r.Get<uint64_t>(EscRec::kOpcode) | 0x1000u);
        r.Set<int16_t>(EscRec::RxOffset(0, 0), 999);
        s.records.push_back(r);
        ESCSegmentTiming t;
        ESC_InitSegmentTiming(t, int32_t(e.channel), 0.0, 2000.0, e.level, handler_test::Band3RfMode(), 3, 3, 0, 0,
                              -1);
        s.testerSteps.push_back(t);
    }
    params.sweeps.push_back(s);
    params.sweepInfos.push_back(info);

    handler->Cfg_And_Execute_Measurements(params, 0);

    const auto& records = params.sweeps[0].records;
    ASSERT_EQ(records.size(), 6u);
    ASSERT_EQ(params.sweeps[0].testerSteps.size(), 6u);
    const int16_t expected[] = {int16_t(BenchOffset(kLow, -55.0, 0)), int16_t(BenchOffset(kLow, -55.0, 0)), 999, 999,
                                int16_t(BenchOffset(kHigh, -45.0, 0)), int16_t(BenchOffset(kHigh, -45.0, 0))};
    for (size_t k = 0; k < records.size(); ++k)
        EXPECT_EQ(records[k].Get<int16_t>(EscRec::RxOffset(0, 0)), expected[k]) << k;
}

} // namespace detail_SerialRxOnBenchTest
} // namespace
