// The measurement manager's Tx sweep, HDET and ADC wrappers and its
// cal-sweep phone and duration operations against the emulated phone.
#include <gtest/gtest.h>

#include <atomic>

#include "CleanCalTestSupport.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/StubMeasurementManagers.h"
#include "core/nodebase/PhoneSeams.h"
#include "phone_emulator/FtmEngine.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/LegacySweepRecord.h"
#include "platform/Clock.h"

namespace {
namespace detail_MeasurementWrappersTest {

using cleancal_test::ThrownText;
using Bytes = std::vector<uint8_t>;

const StubManagerTexts kTexts = {"PhoneManager", "", "", "", "", ""};

class PhoneManager : public StubMeasurementManager {
public:
    PhoneManager() : StubMeasurementManager(((void)cleancal_test::InstallRoot(), kTexts)) {}
    void SetDurations(std::vector<int32_t> txRx, int32_t txRxMax, std::vector<int32_t> lin, int32_t linMax) {
        m_txRxDurations = std::move(txRx);
        m_txRxMaximum = txRxMax;
        m_linDurations = std::move(lin);
        m_linMaximum = linMax;
    }
};

class EmulatedPhoneAccess : public phone_seam::IPhoneServices {
public:
    phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return handle; }
    phone_seam::PhoneHandle handle = nullptr;
};

uint16_t NextPort() {
    static std::atomic<uint16_t> next{2700};
    return next++;
}

Bytes Le16(uint16_t v) { return Bytes{static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)}; }

class MeasurementWrappers : public ::testing::Test {
protected:
    void SetUp() override {
        model.Install();
        const uint16_t port = NextPort();
        CSerialPort::SetDevicePath(port, phone.OpenPty());
        access.handle = DLIX_ConnectServer(port);
        ASSERT_NE(access.handle, nullptr);
        ASSERT_EQ(DLIX_ConfigureTimeOut(access.handle, TRUX_Timeout_SendSync, 400), 1);
        phone_seam::SetPhoneServices(&access);
    }
    void TearDown() override {
        phone_seam::SetPhoneServices(nullptr);
        if (access.handle) DLIX_DisconnectServer(access.handle);
        phone.Stop();
    }
    // Technology on the manager (which takes the phone handle) and the FTM
    // mode id the library prefixes its requests with.
    void Use(int32_t technology, uint16_t modeId) {
        manager.TE_Set_Technology(technology);
        ASSERT_EQ(DLIX_FTM_SET_MODE_ID(access.handle, modeId), 1);
    }
    size_t CountCommand(uint16_t command) {
        size_t n = 0;
        for (const Bytes& r : phone.Requests())
            n += r.size() >= 6 && r[0] == 75 && r[1] == 11 && r[4] == (command & 0xFF) && r[5] == (command >> 8);
        return n;
    }
    Bytes Last() { return phone.Requests().back(); }

    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    emu::FtmEngine ftm{model};
    EmulatedPhoneAccess access;
    PhoneManager manager;
};

TEST_F(MeasurementWrappers, TxSweepIntervalIsConvertedPerTechnology) {
    struct Case {
        int32_t technology;
        double interval;
        uint16_t sent;
    };
    for (const Case& c : {Case{1, 10.0, 327}, Case{10, 10.0, 10}, Case{10, 12.9, 12}, Case{0, 12.9, 12}}) {
        Use(c.technology, 1);
        manager.UUT_Config_Tx_Sweep_Cal(c.interval, 4);
        Bytes expected{75, 11, 1, 0, 125, 0};
        for (uint16_t w : {c.sent, uint16_t{4}})
            for (uint8_t b : Le16(w)) expected.push_back(b);
        EXPECT_EQ(Last(), expected) << c.technology << " " << c.interval;
    }
    Use(10, 1);
    manager.UUT_Config_Execute_LTE_Tx_Sweep_Cal(12.9, 3, 2);
    EXPECT_EQ(Last(), (Bytes{75, 11, 1, 0, 125, 0, 0, 0, 12, 0, 3, 2}));
    manager.UUT_Do_Tx_Sweep_Cal(true);
    EXPECT_EQ(Last(), (Bytes{75, 11, 1, 0, 116, 0, 1}));
}

TEST_F(MeasurementWrappers, FailuresCarryTheApiParametersAndMethod) {
    Use(1, 1);
    for (uint16_t command : {125, 116, 161, 59, 127, 144, 119})
        ftm.SetAnswer(1, command, {true, 0, Bytes{}, 20});
    const std::string n = "IRFCalCleanMeasurementManager::";
    EXPECT_EQ(ThrownText([&] { manager.UUT_Config_Tx_Sweep_Cal(10.0, 4); }),
              "DLIX_FTM_CONFIGURE_TX_SWEEP_CAL API failed. Parameters: TimeInterval: 327 Averages: 4. " + n +
                  "UUT_Config_Tx_Sweep_Cal");
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_Tx_Sweep_Cal(false); }),
              "DLIX_FTM_TX_SWEEP_CAL API failed. Parameters: Action: 0. " + n + "UUT_Do_Tx_Sweep_Cal");
    EXPECT_EQ(ThrownText([&] { manager.UUT_Enable_LPM_HDET(1); }),
              "DLIX_FTM_ENABLE_LPM_HDET API failed." + n + "UUT_Enable_LPM_HDET");
    uint32_t average = 77;
    EXPECT_EQ(ThrownText([&] { manager.UUT_Get_ADC_Val(3, average, 2, 0); }),
              "DLIX_FTM_GET_ADC_VAL API failed. Parameters: ADC_Index: 3. " + n + "UUT_Get_ADC_Val");
    std::vector<int32_t> readings{9};
    EXPECT_EQ(ThrownText([&] { manager.UUT_Get_Tx_Sweep_HDET(4, readings, false, false); }),
              "DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL API failed. Parameters: NONE. " + n + "UUT_Get_Tx_Sweep_HDET");
    EXPECT_EQ(ThrownText([&] { manager.UUT_Get_Tx_Sweep_HDET(4, readings, true, false); }),
              "DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL_V2 API failed. Parameters: NONE. " + n +
                  "UUT_Get_Tx_Sweep_HDET");
    EXPECT_EQ(ThrownText([&] { manager.UUT_Get_Tx_Sweep_HDET(40, readings, false, false); }),
              "DLIX_FTM_GET_HDET_FROM_TX_SWEEP_CAL API failed. Parameters: Index: 0. " + n + "UUT_Get_Tx_Sweep_HDET");
    EXPECT_EQ(readings, std::vector<int32_t>{});  // emptied before the one-by-one reads
    EXPECT_EQ(ThrownText([&] { manager.UUT_Get_ADC_Val(3, average, 0, 0); }),
              "Number of samples cannot be less than 1. It is 0. " + n + "UUT_Get_ADC_Val");
}

TEST_F(MeasurementWrappers, NoPhoneStopsEverythingButThePdmStepSize) {
    manager.TE_Set_Technology(1);
    manager.Set_Phone_Handle(nullptr);
    const size_t before = phone.RequestCount();
    const std::string noPhone =
        "No phone was detected. Check serial communication. IRFCalCleanMeasurementManager::Check_Phone_Handle";
    std::vector<int32_t> readings;
    uint32_t average = 0;
    int32_t therm = 0;
    EXPECT_EQ(ThrownText([&] { manager.UUT_Config_Tx_Sweep_Cal(1.0, 1); }), noPhone);
    EXPECT_EQ(ThrownText([&] { manager.UUT_Get_Tx_Sweep_HDET(3, readings, false, false); }), noPhone);
    EXPECT_EQ(ThrownText([&] { manager.UUT_Get_ADC_Val(1, average, 1, 0); }), noPhone);
    EXPECT_EQ(ThrownText([&] { manager.UUT_Get_Therm_Val(therm, true); }), noPhone);
    // This one reaches the library, which refuses the missing handle itself.
    EXPECT_EQ(ThrownText([&] { manager.UUT_Config_Tx_Sweep_PDMs_Per_Step(4); }),
              "DLIX_FTM_SET_TX_SWEEP_STEP_SIZE API failed. MAKE SURE THIS UUT SUPPORTS SUCH API. Parameters: PDM "
              "Count: 4. IRFCalCleanMeasurementManager::UUT_Config_Tx_Sweep_PDMs_Per_Step");
    EXPECT_EQ(phone.RequestCount(), before);
}

TEST_F(MeasurementWrappers, HdetReadingsByQueryOrOneByOne) {
    Use(1, 1);
    Bytes narrow;
    for (int i = 0; i < 32; ++i) narrow.push_back(static_cast<uint8_t>(200 + i));
    ftm.SetAnswer(1, 127, {false, 0, narrow});
    Bytes wide;
    for (int i = 0; i < 32; ++i)
        for (uint8_t b : Le16(static_cast<uint16_t>(1000 + i))) wide.push_back(b);
    ftm.SetAnswer(1, 144, {false, 0, wide});
    ftm.SetAnswer(1, 119, {false, 0, Le16(321)});

    std::vector<int32_t> readings{5, 5};
    manager.UUT_Get_Tx_Sweep_HDET(3, readings, false, false);
    EXPECT_EQ(readings, (std::vector<int32_t>{200, 201, 202}));  // 8-bit readings, widened unsigned
    manager.UUT_Get_Tx_Sweep_HDET(32, readings, true, false);
    EXPECT_EQ(readings.size(), 32u);
    EXPECT_EQ(readings.back(), 1031);
    manager.UUT_Get_Tx_Sweep_HDET(0, readings, false, false);
    EXPECT_TRUE(readings.empty());
    // TD-SCDMA always uses the second form.
    Use(11, 1);
    manager.UUT_Get_Tx_Sweep_HDET(2, readings, false, false);
    EXPECT_EQ(readings, (std::vector<int32_t>{1000, 1001}));
    // More than one query holds: one read per index.
    Use(1, 1);
    const size_t single = CountCommand(119);
    manager.UUT_Get_Tx_Sweep_HDET(33, readings, false, false);
    EXPECT_EQ(CountCommand(119) - single, 33u);
    EXPECT_EQ(readings, std::vector<int32_t>(33, 321));
    EXPECT_EQ(Last(), (Bytes{75, 11, 1, 0, 119, 0, 32, 0, 0, 0}));
}

TEST_F(MeasurementWrappers, AdcAverageTruncates) {
    Use(1, 1);
    for (uint16_t v : {100, 101, 103}) {
        Bytes reply{75, 11, 1, 0, 59, 0, 3, 0};
        for (uint8_t b : Le16(v)) reply.push_back(b);
        phone.QueueReplies(75, {emu::Reply{reply}});
    }
    uint32_t average = 0;
    manager.UUT_Get_ADC_Val(3, average, 3, 0);
    EXPECT_EQ(average, 101u);
    EXPECT_EQ(CountCommand(59), 3u);
}

TEST_F(MeasurementWrappers, EscSweepFailureWithoutAPhone) {
    Use(10, 1);
    std::vector<ESCSweepRecord> records(1);
    ESC_ResetSweepRecord(&records[0]);
    access.handle = nullptr;
    manager.Set_Phone_Handle(nullptr);
    EXPECT_EQ(ThrownText([&] { manager.UUT_Cfg_and_Exec_Esc_Sweep(records, 0, 0); }),
              "No phone was detected. Check serial communication. DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP failed."
              "IRFCalCleanMeasurementManager::CheckPhoneConnectionAndThrowApplicationException");
}

TEST_F(MeasurementWrappers, DvgaOffsetThroughTheLinkManagersModeId) {
    cleancal_test::SetCallProcessor(nullptr, nullptr);
    IRFLinkManager* link = CRFLinkManagerFactory::getObject();
    link->UUT_Set_Command_Code(75);
    manager.TE_Set_Technology(1);
    Bytes answer = Le16(400);
    for (uint8_t b : Le16(static_cast<uint16_t>(-12))) answer.push_back(b);
    ftm.SetAnswer(1, 117, {false, 0, answer});
    std::vector<int32_t> offsets{99, 98};
    manager.UUT_Calibrate_DVGA(false, {0}, 0, 400, offsets);
    EXPECT_EQ(offsets, std::vector<int32_t>{-12});
    // The request carries the mode id of WCDMA on the link manager's Rx path.
    EXPECT_EQ(Last(), (Bytes{75, 11, 1, 0, 117, 0, 0x90, 0x01}));
    EXPECT_EQ(link->GetFtmModeId(), 1);

    // One offset for three power modes fails the count after the read.
    EXPECT_EQ(ThrownText([&] { manager.UUT_Calibrate_DVGA(false, {0, 1, 2}, 0, 400, offsets); }),
              "The number of available measurements and Rx Power Modes must be equal. There are 1 and 3 "
              "respectively. IRFCalCleanMeasurementManager::UUT_Calibrate_DVGA");
    EXPECT_EQ(ThrownText([&] { manager.UUT_Calibrate_DVGA(false, {}, 0, 400, offsets); }),
              "Total Rx Power Modes cannot be less than one. IRFCalCleanMeasurementManager::UUT_Calibrate_DVGA");
    ftm.SetAnswer(1, 117, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] { manager.UUT_Calibrate_DVGA(false, {0}, 0, 400, offsets); }),
              "DLIX_FTM_GET_DVGA_OFFSET API failed. MAKE SURE THIS UUT SUPPORTS SUCH API. Parameters: RxAGC:400. "
              "IRFCalCleanMeasurementManager::UUT_Calibrate_DVGA");
}

TEST_F(MeasurementWrappers, LnaOffsetRetriesAnImplausibleFirstRange) {
    Use(10, 29);
    const auto reply = [&](Bytes head, std::vector<uint16_t> words) {
        for (uint16_t w : words)
            for (uint8_t b : Le16(w)) head.push_back(b);
        phone.QueueReplies(75, {emu::Reply{head}});
    };
    reply({75, 11, 29, 0, 58, 0}, {0});
    reply({75, 11, 29, 0, 118, 0}, {0, 500, 150});
    reply({75, 11, 29, 0, 58, 0}, {1});
    reply({75, 11, 29, 0, 118, 0}, {1, 500, 77});
    reply({75, 11, 29, 0, 58, 0}, {0});
    reply({75, 11, 29, 0, 118, 0}, {0, 500, static_cast<uint16_t>(-30)});
    const size_t before = phone.RequestCount();
    std::vector<int32_t> offsets;
    manager.UUT_Calibrate_LNA(false, {0}, 0, 500, 0, offsets);
    EXPECT_EQ(offsets, std::vector<int32_t>{-30});
    std::vector<Bytes> sent = phone.Requests();
    sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
    const std::vector<Bytes> expected = {
        {75, 11, 29, 0, 58, 0, 0, 0},        {75, 11, 29, 0, 118, 0, 0, 0, 0xF4, 0x01},
        {75, 11, 29, 0, 58, 0, 1, 0},        {75, 11, 29, 0, 118, 0, 1, 0, 0xF4, 0x01},
        {75, 11, 29, 0, 58, 0, 0, 0},        {75, 11, 29, 0, 118, 0, 0, 0, 0xF4, 0x01}};
    EXPECT_EQ(sent, expected);
    // On another path no LNA range is set.
    ftm.SetAnswer(29, 118, {false, 0, Bytes{1, 0, 0xF4, 0x01, 5, 0}});
    const size_t mark = phone.RequestCount();
    manager.UUT_Calibrate_LNA(false, {0}, 1, 500, 1, offsets);
    EXPECT_EQ(offsets, std::vector<int32_t>{5});
    EXPECT_EQ(phone.RequestCount() - mark, 1u);
}

TEST_F(MeasurementWrappers, DcCalWritesFalseBeforeItThrows) {
    Use(1, 1);
    bool success = true;
    manager.UUT_Do_DC_Cal(success);
    EXPECT_TRUE(success);
    ftm.SetAnswer(1, 133, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_DC_Cal(success); }),
              "DLIX_FTM_DO_DC_CAL API failed. MAKE SURE THIS UUT SUPPORTS SUCH API. Parameters: NONE. "
              "IRFCalCleanMeasurementManager::UUT_Do_DC_Cal");
    EXPECT_FALSE(success);
}

TEST_F(MeasurementWrappers, StrovikRefusesMoreModesThanTheReplyHolds) {
    Use(0, 0);
    std::vector<Strovik_Cal_Reading> readings{{1, 2, 3}};
    const size_t before = phone.RequestCount();
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_Strovik_Cal(true, std::vector<int32_t>(32, 0), 0, -60, readings); }),
              "Total Rx Power Modes cannot be more than 31. There are 32. "
              "IRFCalCleanMeasurementManager::UUT_Do_Strovik_Cal");
    EXPECT_EQ(phone.RequestCount(), before);
    EXPECT_EQ(readings, (std::vector<Strovik_Cal_Reading>{{1, 2, 3}}));
}

TEST_F(MeasurementWrappers, XoBlocksGoOutAndResultsComeBack) {
    Use(1, 1);
    Bytes result136(136);
    for (size_t i = 0; i < result136.size(); ++i) result136[i] = static_cast<uint8_t>(i);
    ftm.SetAnswer(20, 134, {true, 0, result136});
    XO_Cal_Params p;
    p.Offset = 5;
    p.Temp_Span = 2560;
    p.Min_FT_Samples = 3;
    p.Max_FT_Samples = 9;
    p.PA_Range = 1;
    p.PDM_Value = 200;
    p.TimeOut = 40;
    p.Write_NV = 1;
    XO_Cal_Result result{};
    manager.UUT_Do_XO_DC_Cal(p, result);
    EXPECT_EQ(Bytes(result.begin(), result.end()), result136);
    const int32_t offsetAfter = p.Offset;
    EXPECT_EQ(offsetAfter, 5);  // the caller's block is left alone
    const Bytes sent = Last();
    ASSERT_EQ(sent.size(), 10u + 26u);
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 6), (Bytes{75, 11, 20, 0, 134, 0}));
    EXPECT_EQ(Bytes(sent.begin() + 12, sent.begin() + 16), (Bytes{0x88, 0x13, 0, 0}));  // 5000

    ftm.SetAnswer(20, 134, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_XO_DC_Cal(p, result); }),
              "DLIX_FTM_DO_XO_DC_CAL API failed. MAKE SURE THIS UUT SUPPORTS SUCH API.\n\tParameters: "
              "\n\tMax_FT_Samples: 9\n\tMin_FT_Samples: 3\n\tOffset: 5\n\tPA_Range: 1\n\tPDM_Value: 200"
              "\n\tReserved: 0\n\tSubstage_Time: 0\n\tTemp_Span: 2.5\n\tTimeOut: 40\n\tWrite_NV: 1. "
              "IRFCalCleanMeasurementManager::UUT_Do_XO_DC_Cal");

    // The enhanced V2 form sends its block unchanged into a 156-byte result.
    Bytes result156(156, 0xA5);
    ftm.SetAnswer(20, 157, {true, 0, result156});
    ENH_XO_Cal_Params e;
    e.Offset = 7;
    e.Cal_Tech = 1;
    e.Rx_Freq = 2140000;
    XO_Cal_Result_V2 result2{};
    manager.UUT_Do_ENH_XO_DC_Cal_V2(e, result2);
    EXPECT_EQ(Bytes(result2.begin(), result2.end()), result156);
    const Bytes enhanced = Last();
    EXPECT_EQ(Bytes(enhanced.begin() + 12, enhanced.begin() + 16), (Bytes{7, 0, 0, 0}));
    ftm.SetAnswer(20, 154, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_ENH_XO_DC_Cal(e, result); }),
              "DLIX_FTM_DO_ENH_XO_DC_CAL failed. MAKE SURE THIS UUT SUPPORTS SUCH API.\n\tParameters: "
              "\n\tMax_FT_Samples: 0\n\tMin_FT_Samples: 0\n\tOffset: 7\n\tRx Freq: 2140000\n\tCal Tech: 1"
              "\n\tSubstage_Time: 0\n\tTemp_Span: 0\n\tTimeOut: 0\n\tWrite_NV: 0. "
              "IRFCalCleanMeasurementManager::UUT_Do_ENH_XO_DC_Cal");
    const size_t before = phone.RequestCount();
    XO_Generic_Block block{};
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_XO_Calibration(1, 2, block, result2); }),
              "IRFCalCleanMeasurementManager::UUT_Do_XO_Calibration");
    EXPECT_EQ(phone.RequestCount(), before);
}

TEST_F(MeasurementWrappers, RffeDeviceIdentity) {
    // 38-byte device-information answer: header, status, then five
    // manufacturer, product and revision ids.
    const auto info = [](uint16_t status) {
        Bytes b{75, 11, 20, 0, 0x5F, 0x03};
        for (uint16_t w : std::vector<uint16_t>{status, 0x217, 0, 0, 0, 0, 0x1A2, 0, 0, 0, 0, 3, 0, 0, 0, 0})
            for (uint8_t x : Le16(w)) b.push_back(x);
        return b;
    };
    uint16_t mfg = 0, product = 0, revision = 0;
    struct Case {
        uint16_t status;
        bool ok;
    };
    for (const Case& c : {Case{0, true}, Case{2, true}, Case{1, false}}) {
        const Bytes reply = info(c.status);
        ftm.SetAnswer(20, 863, {false, 0, Bytes(reply.begin() + 6, reply.end())});
        mfg = product = revision = 9;
        const std::string text =
            ThrownText([&] { manager.UUT_Get_RFFE_Device_Info(10, 1, 4, mfg, product, revision, 0); });
        if (c.ok) {
            EXPECT_EQ(text, "") << c.status;
            EXPECT_EQ(mfg, 0x217);
            EXPECT_EQ(product, 0x1A2);
            EXPECT_EQ(revision, 3);
        } else {
            EXPECT_EQ(text, "DLIX_FTM_GET_RFFE_DEVICE_INFO API failed."
                            "IRFCalCleanMeasurementManager::UUT_Get_RFFE_Device_Info");
            EXPECT_EQ(mfg, 9);
        }
    }
    EXPECT_EQ(Last(), (Bytes{75, 11, 20, 0, 0x5F, 0x03, 10, 1, 4}));
    // The enhanced command fails on its error code although the call passed.
    ftm.SetAnswer(20, 949, {false, 0, Le16(3)});
    EXPECT_EQ(ThrownText([&] { manager.UUT_Get_RFFE_Device_Info(10, 1, 4, mfg, product, revision, 1); }),
              "DLIX_FTM_GET_RFFE_DEVICE_IDS API failed.IRFCalCleanMeasurementManager::UUT_Get_RFFE_Device_Info");
    // Without a phone nothing is sent.
    access.handle = nullptr;
    try {
        manager.UUT_Get_RFFE_Device_Info(10, 1, 4, mfg, product, revision, 0);
        ADD_FAILURE() << "no phone must be refused";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(),
                  " Please double check the setup!\nIRFCalCleanMeasurementManager::UUT_Get_RFFE_Device_Info");
    }
    uint8_t response[8] = {};
    manager.UUT_Get_Static_Info(response, response, 0);  // no query: no phone needed
}

TEST_F(MeasurementWrappers, RffeSecondGenerationRetriesWithPauses) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    uint16_t mfg = 0, product = 0, revision = 0;
    ftm.SetAnswer(20, 1000, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] {
                  manager.UUT_Get_RFFE_Device_Info_V2(10, 0, 1, 0, 1, 4, mfg, product, revision, access.handle);
              }),
              "DLIX_FTM_GET_RFFE_DEVICE_INFO_V2 API failed."
              "IRFCalCleanMeasurementManager::UUT_Get_RFFE_Device_Info_V2");
    EXPECT_EQ(CountCommand(1000), 5u);
    EXPECT_EQ(clock.TotalSlept(), 5000);
}

TEST_F(MeasurementWrappers, GsmDaSweepSegmentsAndEnvelopeDcValues) {
    Use(2, 2);
    GSM_Tx_DA_Sweep_Params p;
    p.PA_Ranges = {2, 3};
    p.Start_RGI = 10;
    p.Stop_RGI = 14;
    p.RGI_Step = 2;
    p.Opening_Segment = true;
    p.Closing_Segment = true;
    p.Trigger_RGI = 30;
    p.Trigger_PA = 2;
    p.Segment_Length = 8;
    manager.UUT_Do_GSM_Tx_DA_Sweep(p);
    const std::vector<Bytes> sent = phone.Requests();
    // Extended mode, the sweep, then back to the GSM mode.
    const Bytes& da = sent[sent.size() - 1];
    ASSERT_GE(da.size(), 10u);
    EXPECT_EQ(Bytes(da.begin(), da.begin() + 6), (Bytes{75, 11, 17, 0, 0x36, 0x01}));
    ASSERT_EQ((da.size() - 10) % 5, 0u);
    std::vector<std::pair<int, int>> segments;  // (RGI, mode)
    for (size_t at = 10; at + 5 <= da.size(); at += 5) segments.push_back({da[at + 2], da[at + 3]});
    const std::vector<std::pair<int, int>> expected = {
        {30, 1}, {10, 0}, {10, 1}, {12, 0}, {12, 1}, {14, 0}, {14, 1}, {0, 1},
        {0, 0},  {10, 0}, {10, 1}, {12, 0}, {12, 1}, {14, 0}, {14, 1}, {0, 1}};
    EXPECT_EQ(segments, expected);

    // Descending: 20, 15, 10 in both modes.
    p = GSM_Tx_DA_Sweep_Params{};
    p.PA_Ranges = {1};
    p.Start_RGI = 20;
    p.Stop_RGI = 10;
    p.RGI_Step = 5;
    manager.UUT_Do_GSM_Tx_DA_Sweep(p);
    const Bytes down = phone.Requests().back();
    std::vector<int> rgis;
    for (size_t at = 10; at + 5 <= down.size(); at += 5) rgis.push_back(down[at + 2]);
    EXPECT_EQ(rgis, (std::vector<int>{0, 20, 20, 15, 15, 10, 10}));

    const size_t before = phone.RequestCount();
    p.RGI_Step = 0;
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_GSM_Tx_DA_Sweep(p); }).rfind("RGI step of 0 is not allowed.", 0), 0u);
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_GSM_Tx_ENV_DC_Sweep(std::vector<int16_t>(513, 0), 4, 0); }),
              "Envelope DC list with 513 items exceeds the limit of 512. "
              "IRFCalCleanMeasurementManager::UUT_Do_GSM_Tx_ENV_DC_Sweep");
    EXPECT_EQ(phone.RequestCount(), before);
    EXPECT_EQ(ThrownText([&] { manager.UUT_FTM_SET_MODE_ID_GSM(1, 2); }),
              "Error: Only RF chains supported are: 0, 2, and 4.IRFCalCleanMeasurementManager::UUT_FTM_SET_MODE_ID_GSM");

    manager.UUT_Do_GSM_Tx_ENV_DC_Sweep({-1, -2048, 100}, 5, 0);
    Bytes env;
    for (const Bytes& r : phone.Requests())
        if (r.size() > 6 && r[4] == (308 & 0xFF) && r[5] == (308 >> 8)) env = r;
    ASSERT_GE(env.size(), 12u);
    const Bytes tail(env.end() - 12, env.end());
    EXPECT_EQ(tail, (Bytes{5, 0, 0xFF, 0x0F, 5, 0, 0x00, 0x08, 5, 0, 100, 0}));
}

TEST_F(MeasurementWrappers, IqMismatchCoefficientsAndIciCapture) {
    Use(1, 1);
    ftm.SetAnswer(1, 143, {false, 0, Bytes{4, 0, 0xFF, 0xFF, 2, 0}});
    bool success = false;
    int32_t a = 0, b = 0;
    manager.UUT_Do_IQMismatch_Cal(success, 2, a, b);
    EXPECT_TRUE(success);
    EXPECT_EQ(a, 65535);  // widened without sign
    EXPECT_EQ(b, 2);

    std::vector<uint8_t> iq;
    EXPECT_TRUE(manager.UUT_Get_ICI_Cal_Data(success, 1, 4, 0, iq));
    ASSERT_EQ(iq.size(), 16u * 1600u);
    EXPECT_EQ(iq[1600 * 5], static_cast<uint8_t>(5 * 7));

    ftm.SetAnswer(1, 58, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_IQMismatch_Cal(success, 2, a, b); }),
              "DLIX_FTM_SET_LNA_RANGE API failed. MAKE SURE THIS UUT SUPPORTS SUCH API. Parameters: NONE. "
              "IRFCalCleanMeasurementManager::UUT_Do_IQMismatch_Cal");
    EXPECT_FALSE(success);
    ftm.SetAnswer(1, 58, {false, 0, Bytes{}});
    ftm.SetAnswer(1, 143, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_IQMismatch_Cal(success, 2, a, b); }),
              "DLIX_FTM_DO_IQ_MISMATCH_CAL API failed. MAKE SURE THIS UUT SUPPORTS SUCH API. Parameters: NONE. "
              "IRFCalCleanMeasurementManager::UUT_Do_IQMismatch_Cal");
    EXPECT_FALSE(success);
}

TEST(CalSweepOperations, SegmentDurationsRoundUpOrRefuse) {
    PhoneManager m;
    m.SetDurations({2, 5, 10}, 10, {4, 8}, 6);
    struct Case {
        int32_t type;
        uint32_t request;
        uint32_t result;
        std::string error;
    };
    const std::vector<Case> cases = {
        {1, 3, 5, ""},
        {1, 10, 10, ""},
        {1, 1, 2, ""},
        {1, 12, 0, "TxRx : Requested segment duration not supported"},
        {0, 5, 0,
         "Lin : Requested segment exceeds the max supported duration on the callbox. Request: 8ms; Max supported: "
         "6ms."},
        {0, 4, 4, ""},
        {2, 4, 0, "Unknown TE Sweep Type requested"},
    };
    for (const Case& c : cases) {
        uint32_t got = 0;
        EXPECT_EQ(ThrownText([&] { got = m.Get_Supported_Segment_Duration(c.type, c.request); }), c.error)
            << c.type << "/" << c.request;
        if (c.error.empty()) EXPECT_EQ(got, c.result) << c.type << "/" << c.request;
    }
    m.SetDurations({255}, 20, {}, 0);
    EXPECT_EQ(m.Get_Supported_Segment_Duration(1, 17), 17u);
    EXPECT_EQ(ThrownText([&] { m.Get_Supported_Segment_Duration(1, 25); }),
              "TxRx : Requested segment exceeds the max supported duration on the callbox. Request: 25ms; Max "
              "supported: 20ms.");
}

TEST(CalSweepOperations, StatusTextNamesTheLowestBit) {
    EXPECT_EQ(IRFCalCleanMeasurementManager::Cal_Sweep_Status_Text(0x41), "ISR Overrun");
    EXPECT_EQ(IRFCalCleanMeasurementManager::Cal_Sweep_Status_Text(0x2000), "Config Rx NULL Call Back");
    EXPECT_EQ(IRFCalCleanMeasurementManager::Cal_Sweep_Status_Text(1u << 23), "Timer Update Error");
    EXPECT_EQ(IRFCalCleanMeasurementManager::Cal_Sweep_Status_Text(1u << 24), "Invalid Error Code returned");
    EXPECT_EQ(IRFCalCleanMeasurementManager::Cal_Sweep_Status_Text(0), "Invalid Error Code returned");
}

}  // namespace detail_MeasurementWrappersTest
}  // namespace
