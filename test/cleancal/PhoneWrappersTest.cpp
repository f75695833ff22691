// The measurement manager's GSM receiver, path, transmitter and V4 sweep
// wrappers, the RxTx-versus-frequency phone sweep, the Tx data loads and the
// unified queries, and the algorithm base's DVGA calibration and GSM data
// pushes, against the emulated phone: bytes the phone receives, values
// returned, and the refusals that come before the phone is addressed.
#include <gtest/gtest.h>

#include <atomic>

#include "CleanCalTestSupport.h"
#include "cleancal/CRFCalCleanCommonAlg.h"
#include "cleancal/CRFCalCleanCommonAlgManager.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/StubMeasurementManagers.h"
#include "core/nodebase/PhoneSeams.h"
#include "phone_emulator/FtmEngine.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/SequencePayloads.h"
#include "support/StreamCapture.h"

namespace {
namespace detail_PhoneWrappersTest {

using cleancal_test::ThrownText;
using Bytes = std::vector<uint8_t>;

const StubManagerTexts kTexts = {"GsmManager", "", "", "", "", ""};
const std::string N = "IRFCalCleanMeasurementManager::";

class GsmManager : public StubMeasurementManager {
public:
    GsmManager() : StubMeasurementManager(((void)cleancal_test::InstallRoot(), kTexts)) {}
};

class EmulatedPhoneAccess : public phone_seam::IPhoneServices {
public:
    phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return handle; }
    phone_seam::PhoneHandle handle = nullptr;
};

uint16_t NextPort() {
    static std::atomic<uint16_t> next{2760};
    return next++;
}

void Add16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Add32(Bytes& b, uint32_t v) {
    Add16(b, static_cast<uint16_t>(v & 0xFFFF));
    Add16(b, static_cast<uint16_t>(v >> 16));
}

class PhoneWrappers : public ::testing::Test {
protected:
    void SetUp() override {
        model.Install();
        const uint16_t port = NextPort();
        CSerialPort::SetDevicePath(port, phone.OpenPty());
        handle = DLIX_ConnectServer(port);
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(DLIX_ConfigureTimeOut(handle, TRUX_Timeout_SendSync, 400), 1);
        access.handle = handle;
        phone_seam::SetPhoneServices(&access);
        manager.TE_Set_Technology(2);
        ASSERT_EQ(DLIX_FTM_SET_MODE_ID(handle, 2), 1);
        manager.Set_Phone_Handle(handle);
    }
    void TearDown() override {
        phone_seam::SetPhoneServices(nullptr);
        if (handle) DLIX_DisconnectServer(handle);
        phone.Stop();
    }
    std::vector<Bytes> SentSince(size_t mark) {
        std::vector<Bytes> all = phone.Requests();
        return std::vector<Bytes>(all.begin() + static_cast<long>(mark), all.end());
    }
    Bytes Last() { return phone.Requests().back(); }
    Bytes LastFrom(size_t from) {
        const Bytes b = Last();
        return from <= b.size() ? Bytes(b.begin() + static_cast<long>(from), b.end()) : Bytes{};
    }
    Bytes LastTail(size_t n) {
        const Bytes b = Last();
        return n <= b.size() ? Bytes(b.end() - static_cast<long>(n), b.end()) : Bytes{};
    }
    static uint16_t Command(const Bytes& r) { return static_cast<uint16_t>(r[4] | (r[5] << 8)); }
    static uint16_t Mode(const Bytes& r) { return static_cast<uint16_t>(r[2] | (r[3] << 8)); }

    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    emu::FtmEngine ftm{model};
    void* handle = nullptr;
    EmulatedPhoneAccess access;
    GsmManager manager;
};

// Eight int32 values per receiver at offset 11 of the reply, the value of
// range r being 100 x (block + 1) + r.
Bytes GainRangeReply(int blocks) {
    Bytes data{0, 0, 0, 0, 0};
    for (int b = 0; b < blocks; ++b)
        for (int r = 0; r < 8; ++r) Add32(data, static_cast<uint32_t>(100 * (b + 1) + r));
    return data;
}

TEST_F(PhoneWrappers, GainRangesBecomeAMaskAndResultsFollowTheRequestOrder) {
    ftm.SetAnswer(2, 246, {false, 0, GainRangeReply(1)});
    struct Case {
        std::vector<int32_t> ranges;
        uint8_t mask;
        std::vector<int32_t> rssi;
    };
    for (const Case& c : {Case{{0, 2, 3}, 13, {100, 102, 103}}, Case{{3, 0}, 9, {103, 100}},
                          Case{{7}, 128, {107}}}) {
        std::vector<int32_t> rssi{-1};
        manager.UUT_GSM_Rx_Gain_Range_Cal(c.ranges, 4, true, rssi, false);
        EXPECT_EQ(rssi, c.rssi);
        const Bytes sent = Last();
        ASSERT_GE(sent.size(), 11u);
        EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 11), (Bytes{75, 11, 2, 0, 246, 0, 0, 0, c.mask, 4, 1}));
    }
    // The high-linearity form sends the same command.
    std::vector<int32_t> rssi;
    manager.UUT_GSM_Rx_Gain_Range_Cal_Std_Lin({1}, 2, false, rssi);
    EXPECT_EQ(rssi, std::vector<int32_t>{101});

    ftm.SetAnswer(2, 269, {false, 0, GainRangeReply(2)});
    std::vector<int32_t> prx, drx;
    manager.UUT_GSM_Rx_Gain_Range_Cal_PRx_DRx({5, 1}, 1, false, prx, drx, true);
    EXPECT_EQ(prx, (std::vector<int32_t>{105, 101}));
    EXPECT_EQ(drx, (std::vector<int32_t>{205, 201}));

    // DC values only with DC cal on and the high-linearity flag off.
    ftm.SetAnswer(2, 1053, {false, 0, GainRangeReply(3)});
    std::vector<int32_t> dcI{9}, dcQ{9};
    manager.UUT_GSM_Rx_Gain_Range_Cal_V2({2, 6}, 1, false, rssi, false, dcI, dcQ, true);
    EXPECT_EQ(rssi, (std::vector<int32_t>{102, 106}));
    EXPECT_EQ(dcI, (std::vector<int32_t>{202, 206}));
    EXPECT_EQ(dcQ, (std::vector<int32_t>{302, 306}));
    manager.UUT_GSM_Rx_Gain_Range_Cal_V2({2}, 1, false, rssi, true, dcI, dcQ, true);
    EXPECT_EQ(rssi, std::vector<int32_t>{102});
    EXPECT_TRUE(dcI.empty());
    EXPECT_TRUE(dcQ.empty());
}

TEST_F(PhoneWrappers, GainRangeListsAreCheckedBeforeThePhone) {
    const size_t mark = phone.RequestCount();
    std::vector<int32_t> rssi{7}, other{8};
    EXPECT_EQ(ThrownText([&] { manager.UUT_GSM_Rx_Gain_Range_Cal({0, 1, 2, 3, 4, 5, 6, 7, 0}, 1, false, rssi, false); }),
              "DLIX_FTM_RX_GAIN_RANGE_CAL API cannot calibrate more than 8 gain ranges. The requested amount is 9. " +
                  N + "UUT_GSM_Rx_Gain_Range_Cal");
    EXPECT_EQ(ThrownText([&] { manager.UUT_GSM_Rx_Gain_Range_Cal({}, 1, false, rssi, true); }),
              "Do not call this API with zero ranges to calibrate. " + N + "UUT_GSM_Rx_Gain_Range_Cal");
    EXPECT_EQ(ThrownText([&] { manager.UUT_GSM_Rx_Gain_Range_Cal_PRx_DRx({8}, 1, false, rssi, other, true); }),
              "DLIX_FTM_RX_GAIN_RANGE_CAL_DRX_Hi_Lin API cannot calibrate gain range 8; gain ranges are 0 to 7. " + N +
                  "UUT_GSM_Rx_Gain_Range_Cal_PRx_DRx");
    EXPECT_EQ(phone.RequestCount(), mark);
    EXPECT_EQ(rssi, std::vector<int32_t>{7});

    ftm.SetAnswer(2, 246, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] { manager.UUT_GSM_Rx_Gain_Range_Cal({0, 2, 3}, 4, true, rssi, true); }),
              "DLIX_FTM_RX_GAIN_RANGE_CAL_Hi_Lin API failed. MAKE SURE THIS UUT SUPPORTS SUCH API. Parameters: "
              "BitMask=13 BurstAvg=4 ToggleState=1. " + N + "UUT_GSM_Rx_Gain_Range_Cal");
    EXPECT_EQ(rssi, std::vector<int32_t>{7});
    ftm.SetAnswer(2, 269, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] { manager.UUT_GSM_Rx_Gain_Range_Cal_PRx_DRx({1}, 3, false, rssi, other, false); }),
              "DLIX_FTM_RX_GAIN_RANGE_CAL_DRX API failed. MAKE SURE THIS UUT SUPPORTS SUCH API. Parameters: "
              "BitMask=2 BustAvg=3 ToggleState=0. " + N + "UUT_GSM_Rx_Gain_Range_Cal_PRx_DRx");
}

TEST_F(PhoneWrappers, PathSelections) {
    // The alternate path never carries the band.
    manager.UUT_GSM_Rx_Set_Alternate_Path(10, 0, 1, 3);
    const Bytes first = Last();
    manager.UUT_GSM_Rx_Set_Alternate_Path(11, 0, 1, 3);
    EXPECT_EQ(Last(), first);
    EXPECT_EQ(Bytes(first.end() - 2, first.end()), (Bytes{1, 3}));

    // The default antenna path sends nothing.
    size_t mark = phone.RequestCount();
    manager.UUT_GSM_Set_Antenna_Path(65535);
    EXPECT_EQ(phone.RequestCount(), mark);
    manager.UUT_GSM_Set_Antenna_Path(4);
    EXPECT_EQ(Last(), (Bytes{75, 11, 17, 0, 0x5C, 1, 1, 0, 0, 0, 4}));

    // Linearity modes above 1 are refused first.
    mark = phone.RequestCount();
    EXPECT_EQ(ThrownText([&] { manager.UUT_GSM_Rx_Set_Linearity(10, 20, 2); }),
              "LNA linearity mode 2 not supported. " + N + "UUT_GSM_Rx_Set_Linearity");
    EXPECT_EQ(phone.RequestCount(), mark);

    RfmPathTriple p;
    for (int k = 0; k < 3; ++k) {
        p.Device[k] = static_cast<uint16_t>(0x101 * (k + 1));
        p.Signal_Path[k] = static_cast<uint32_t>(0x10020 + k);
        p.Antenna_Path[k] = static_cast<uint16_t>(0x300 + k);
        p.PLL_Id[k] = static_cast<uint16_t>(0x400 + k);
    }
    manager.UUT_GSM_Set_Device_And_SigPath(10, p);
    EXPECT_EQ(LastTail(6), (Bytes{0x01, 0x02, 0x03, 0x20, 0x21, 0x22}));

    manager.UUT_GSM_Set_RFM_Path({0x10A}, {p});
    const Bytes v1 = Last();
    ASSERT_EQ(v1.size(), 10u + 1u + 16u);
    EXPECT_EQ(Bytes(v1.begin() + 10, v1.end()),
              (Bytes{1, 0x0A, 0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x20, 0x21, 0x22, 0x00, 3, 0x01, 3, 0x02, 3}));
    manager.UUT_GSM_Set_RFM_Path_V2({10, 11}, {p, p});
    const Bytes v2 = Last();
    ASSERT_EQ(v2.size(), 10u + 1u + 50u);
    EXPECT_EQ(v2[10], 2);
    EXPECT_EQ(Bytes(v2.begin() + 11, v2.begin() + 36),
              (Bytes{10,   0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x20, 0x00, 0x21, 0x00, 0x22, 0x00,
                     0x00, 0x03, 0x01, 0x03, 0x02, 0x03, 0x00, 0x04, 0x01, 0x04, 0x02, 0x04}));
    mark = phone.RequestCount();
    EXPECT_EQ(ThrownText([&] { manager.UUT_GSM_Set_RFM_Path({10, 11}, {p}); }),
              "RFM path entries need one path record per RF mode; there are 2 RF modes and 1 path records. " + N +
                  "UUT_GSM_Set_RFM_Path");
    EXPECT_EQ(phone.RequestCount(), mark);

    ftm.SetAnswer(17, 348, {true, 0, Bytes{}, 20});
    const std::string text = ThrownText([&] { manager.UUT_GSM_Set_Antenna_Path(4); });
    EXPECT_EQ(text.rfind("DLIX_FTM_GSM_SET_ASDIV_PATH( 4 ) failed. " + N + "UUT_GSM_Set_Antenna_Path line", 0), 0u)
        << text;
    ftm.SetAnswer(2, 335, {true, 0, Bytes{}, 20});
    const std::string alt = ThrownText([&] { manager.UUT_GSM_Rx_Set_Alternate_Path(10, 0, 1, 3); });
    EXPECT_EQ(alt.rfind("DLIX_FTM_GSM_SET_ALT_PATH() failed for band 10, primary path 0, alternate path 3\nPlease "
                        "disable GSM Rx alternate path cal if it is unsupported.\n" + N +
                            "UUT_GSM_Rx_Set_Alternate_Path ",
                        0),
              0u)
        << alt;
}

TEST_F(PhoneWrappers, NvContainerAndKvcoResultsComeFromThePhone) {
    ftm.SetAnswer(2, 336, {false, 0, Bytes{0, 0, 0, 0, 7, 8, 9}});
    std::vector<uint8_t> container(8, 0xFF);
    manager.UUT_GSM_Get_NV_Container(10, 0, 5, container);
    EXPECT_EQ(container, (Bytes{7, 8, 9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(LastTail(3), (Bytes{10, 5, 0}));
    ftm.SetAnswer(2, 336, {true, 0, Bytes{}, 20});
    const std::string text = ThrownText([&] { manager.UUT_GSM_Get_NV_Container(10, 0, 5, container); });
    EXPECT_EQ(text.rfind("DLIX_FTM_GSM_GET_NV_CONTAINER() failed for band 10, primary path 0\n" + N +
                             "UUT_GSM_Get_NV_Container ",
                         0),
              0u)
        << text;

    Bytes pairs;
    for (uint16_t w = 100; w < 108; ++w) Add16(pairs, w);
    ftm.SetAnswer(2, 254, {false, 0, pairs});
    const uint16_t bands[2] = {1, 2};
    uint16_t channels[4] = {10, 20, 30, 40};
    manager.UUT_Do_Kvco_Cal_V2(2, 3, 4, bands, channels);
    EXPECT_EQ(channels[0], 100);
    EXPECT_EQ(channels[3], 103);
    // The library answers true for any phone it reaches; a refused command
    // leaves zero results.
    ftm.SetAnswer(2, 254, {true, 0, Bytes{}, 20});
    manager.UUT_Do_Kvco_Cal_V2(2, 3, 4, bands, channels);
    EXPECT_EQ(channels[0], 0);
    manager.Set_Phone_Handle(nullptr);
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_Kvco_Cal_V2(2, 3, 4, bands, channels); }),
              "No phone was detected. Check serial communication. " + N + "Check_Phone_Handle");
}

TEST_F(PhoneWrappers, PolarSweepAlwaysEndsInTheGsmMode) {
    size_t mark = phone.RequestCount();
    manager.UUT_Do_GSM_Polar_Tx_Sweep({100, 200, 300}, 40);
    std::vector<Bytes> sent = SentSince(mark);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Bytes(sent[0].begin() + 10, sent[0].end()), (Bytes{100, 0, 40, 0, 200, 0, 40, 0, 0x2C, 1, 40, 0}));
    manager.UUT_GSM_Set_Tx_Burst(1, 2, 3, 4, 1);
    EXPECT_EQ(Mode(Last()), 2);  // back in the GSM mode
    EXPECT_EQ(LastFrom(8), (Bytes{1, 2, 0, 3, 4, 0, 0, 0, 1}));

    ftm.SetAnswer(17, 300, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_GSM_Polar_Tx_Sweep({1, 2, 3}, 40); }),
              "DLIX_FTM_GSM_POLAR_TX_SWEEP_CAL API failed. Parameters: Total_DACs: 3. " + N +
                  "UUT_Do_GSM_Polar_Tx_Sweep");
    manager.UUT_GSM_Set_Tx_Burst(1, 2, 3, 4, 1);
    EXPECT_EQ(Mode(Last()), 2);
}

TEST_F(PhoneWrappers, TxSweepStatusesAndReturnedValues) {
    // An RSB status other than 0 fails although the call succeeded.
    ftm.SetAnswer(17, 301, {false, 0, Bytes{3, 0}});
    EXPECT_EQ(ThrownText([&] { manager.UUT_GSM_Tx_RSB_DC_Sweep({{1, 2}, {0x10003, 4}}, 20); }),
              "DLIX_FTM_TX_RSB_DC_SWEEP API provided a RSB status of FAIL. " + N + "UUT_GSM_Tx_RSB_DC_Sweep");
    EXPECT_EQ(LastFrom(10),
              (Bytes{1, 0, 2, 0, 0, 0, 20, 0, 3, 0, 4, 0, 0, 0, 20, 0}));
    ftm.SetAnswer(17, 301, {false, 0, Bytes{0, 0}});
    manager.UUT_GSM_Tx_RSB_DC_Sweep({{1, 2}}, 20);

    ftm.SetAnswer(17, 304, {false, 0, Bytes{1, 0}});
    EXPECT_EQ(ThrownText([&] { manager.UUT_GSM_Tx_CS_Sweep({{5, 6}}, 30); }),
              "DLIX_FTM_TX_CS_SWEEP API failed. Parameters: ListSize: 1 ,SegmentLen: 30. " + N + "UUT_GSM_Tx_CS_Sweep");

    // Detector: outputs written only on success; the error code is reported.
    int32_t vga = -5, detector = -6;
    ftm.SetAnswer(17, 302, {false, 0, Bytes{0x21, 0x42, 7, 0}});
    EXPECT_EQ(ThrownText([&] { manager.UUT_GSM_Tx_Dectector_Cal(10, 2, true, vga, detector); }),
              "DLIX_FTM_GSM_DO_TX_DETECTOR_CAL API failed. Parameters: DetectorInput: 10 Tolerance: 2 WriteNV: 1 "
              "ErrorCode: 7. " + N + "UUT_GSM_Tx_Dectector_Cal");
    EXPECT_EQ(vga, -5);
    EXPECT_EQ(detector, -6);
    ftm.SetAnswer(17, 302, {false, 0, Bytes{0x21, 0x42, 0, 0}});
    manager.UUT_GSM_Tx_Dectector_Cal(10, 2, false, vga, detector);
    EXPECT_EQ(vga, 0x21);
    EXPECT_EQ(detector, 0x42);

    // The path delay comes back from the phone.
    Bytes delay;
    Add32(delay, static_cast<uint32_t>(-37));
    ftm.SetAnswer(2, 237, {false, 0, delay});
    int32_t out = 0;
    manager.UUT_GSM_Set_Path_Delay(12, out);
    EXPECT_EQ(out, -37);

    // The pre-distortion result, widened without sign, and the switch back.
    ftm.SetAnswer(17, 309, {false, 0, Bytes{0xFE, 0xFF, 0, 0}});
    int32_t result = 0;
    manager.UUT_Send_PreDistortion_Sweep(5, 6, 7, false, 0, result, 0);
    EXPECT_EQ(result, 0xFFFE);

    ftm.SetAnswer(2, 242, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] { manager.UUT_GSM_Tx_4xFMod_Sweep(100, 40, 67); }),
              "DLIX_FTM_SET_TWOTONE_FREQ_OFFSET API failed. Parameters: FreqOffsetKHz: 67. " + N +
                  "UUT_GSM_Tx_4xFMod_Sweep");
}

TEST_F(PhoneWrappers, KvcoSwitchesModeBeforeTheHandleCheck) {
    manager.Set_Phone_Handle(nullptr);
    // Without a phone the mode switch is what fails.
    EXPECT_EQ(ThrownText([&] {
                  uint16_t a = 0, b = 0;
                  manager.UUT_Do_Kvco_Cal(10, 20, a, b, 0);
              }),
              "DLIX_FTM_SET_MODE_ID API failed. Parameters: FTM_MODE_ID_GSM. " + N + "UUT_FTM_SET_MODE_ID_GSM");
}

TEST_F(PhoneWrappers, V4SweepDisablesPredistortionPerChainThenSendsAndExecutes) {
    Bytes payload{2, 0, 1, 0, 9, 9, 9, 9};
    size_t mark = phone.RequestCount();
    manager.UUT_Do_GSM_V4_Sweep(payload, 8, {0, 2}, false);
    std::vector<Bytes> sent = SentSince(mark);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(Mode(sent[0]), 2);
    EXPECT_EQ(Command(sent[0]), 249);
    EXPECT_EQ(Mode(sent[1]), 49);
    EXPECT_EQ(Command(sent[1]), 249);
    EXPECT_EQ(Command(sent[2]), 864);
    EXPECT_EQ(Bytes(sent[2].end() - 8, sent[2].end()), payload);
    EXPECT_EQ(Command(sent[3]), 865);

    // The first failing disable stops the sequence.
    ftm.SetAnswer(49, 249, {true, 0, Bytes{}, 20});
    mark = phone.RequestCount();
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_GSM_V4_Sweep(payload, 8, {0, 2, 4}, true); }),
              "DLIX_FTM_GSM_V4_DISABLE_PREDIST( chainID = 2 ) API failed. - " + N + "UUT_Do_GSM_V4_Sweep");
    EXPECT_EQ(SentSince(mark).size(), 2u);

    // A size past the payload is refused before anything is sent.
    mark = phone.RequestCount();
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_GSM_V4_Sweep(payload, 9, {0}, false); }),
              "GSM V4 payload size of 9 bytes does not fit the 8 bytes given. " + N + "UUT_Do_GSM_V4_Sweep");
    EXPECT_EQ(phone.RequestCount(), mark);

    ftm.SetAnswer(17, 867, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_GSM_V4_Cleanup(); }),
              "DLIX_FTM_GSM_V4_CAL_CLEANUP() API failed. - " + N + "UUT_Do_GSM_V4_Cleanup");
}

TEST_F(PhoneWrappers, V4ResultsLandInABufferThatHoldsThem) {
    // One chunk flagged last at reply byte 10, its length at 11 and the
    // results {1 payload, ...} from 13; the phone's chunks are 3413 bytes.
    Bytes data{0, 0, 0, 0, 1};
    Add16(data, 4);
    for (uint8_t b : {1, 0, 0xAB, 0xCD}) data.push_back(b);
    data.resize(3413 - 6, 0);
    ftm.SetAnswer(17, 866, {false, 0, data});
    std::vector<uint8_t> results;
    manager.UUT_Get_GSM_V4_Sweep_Results(results, true);
    ASSERT_EQ(results.size(), IRFCalCleanMeasurementManager::kGsmV4ResultBufferSize);
    EXPECT_EQ(Bytes(results.begin(), results.begin() + 4), (Bytes{1, 0, 0xAB, 0xCD}));
}

// The RxTx-versus-frequency sweep on the phone: the request the phone gets
// and the readings per channel, the closing step skipped.
TEST_F(PhoneWrappers, RxTxVsFreqSweepRunsOnThePhoneAndReadsBackPerChannel) {
    CUUT_RxTx_Vs_Freq_Cfg_Params u;
    u.Rx_Chain = 0x10001;
    u.Step_Length_ms = 10.0;
    u.Channel_List = {100, 200};
    u.Tx_PDM_List = {60, 61, 62};
    u.PA_Range_List = {1, 1, 2};
    u.HDET_Action_List = {1, 0, 1};
    u.Rx_Action_List = {1, 255, 2};
    u.Rx_AGC_List = {-10, 0, 30};
    u.Rx_Power_Mode_List = {0, 1, 2};
    int32_t closing = 5;
    manager.TE_Set_Technology(1);
    manager.UUT_Do_RxTx_Vs_Freq_Sweep(closing, u);
    const FtmTxRxFreqCalSweep& q = manager.Get_RxTx_Sweep_Request();
    EXPECT_EQ(static_cast<int>(q.rxChain), 1);
    EXPECT_EQ(static_cast<int>(q.numFreqs), 2);
    EXPECT_EQ(static_cast<int>(q.numSteps), 4);
    EXPECT_EQ(static_cast<int>(q.stepLength), 327);
    EXPECT_EQ(static_cast<int>(q.txAgcPdm[3]), 5);
    EXPECT_EQ(static_cast<int>(q.paRange[3]), 255);
    EXPECT_EQ(static_cast<int>(q.rxAction[3]), 255);
    bool sawRequest = false;
    for (const Bytes& r : phone.Requests())
        if (r.size() >= 16 && Mode(r) == 20 && Command(r) == 130) {
            sawRequest = true;
            EXPECT_EQ(Bytes(r.begin() + 10, r.begin() + 16), (Bytes{1, 0, 2, 4, 0x47, 0x01}));
        }
    EXPECT_TRUE(sawRequest);

    std::vector<std::vector<RxTx_Rx_Result>> rx{{}};
    std::vector<std::vector<int32_t>> hdet{{9}};
    manager.UUT_Get_RxTx_Vs_Freq_Sweep(0, rx, hdet);
    // The emulated phone reads Rx AGC channel + step and HDET 1000 + 20 x
    // channel index + step.
    EXPECT_EQ(rx, (std::vector<std::vector<RxTx_Rx_Result>>{{{100, 1, 0}, {102, 2, 2}}, {{200, 1, 0}, {202, 2, 2}}}));
    EXPECT_EQ(hdet, (std::vector<std::vector<int32_t>>{{1000, 1002}, {1020, 1022}}));
    // In LTE every reading reports power mode 0.
    manager.TE_Set_Technology(10);
    manager.UUT_Get_RxTx_Vs_Freq_Sweep(0, rx, hdet);
    EXPECT_EQ(rx[0], (std::vector<RxTx_Rx_Result>{{100, 1, 0}, {102, 2, 0}}));

    // Steps without Rx or HDET readings leave no lists.
    u.Rx_Action_List = {255, 255, 255};
    u.HDET_Action_List = {0, 0, 0};
    manager.UUT_Do_RxTx_Vs_Freq_Sweep(closing, u);
    manager.UUT_Get_RxTx_Vs_Freq_Sweep(0, rx, hdet);
    EXPECT_TRUE(rx.empty());
    EXPECT_TRUE(hdet.empty());

    ftm.SetFreqSweepStatus(1);
    u.Channel_List = {100};
    u.Tx_PDM_List = {60};
    u.PA_Range_List = {1};
    u.HDET_Action_List = {1};
    u.Rx_Action_List = {1};
    u.Rx_AGC_List = {-10};
    u.Rx_Power_Mode_List = {0};
    u.Step_Length_ms = 2.5;
    EXPECT_EQ(ThrownText([&] { manager.UUT_Do_RxTx_Vs_Freq_Sweep(closing, u); }),
              "DLIX_FTM_TX_RX_FREQ_CAL_SWEEP API failed.\nParameters: \nRxChain: 1\nNumFreqs: 1\nNumSteps: 2"
              "\nStepLength: 2.5\nChans: 100 \nTxPDMs: 60 5 \nRxAGCs: -10 0 \nPARanges: 1 255 \nHDETActions: 1 0 "
              "\nRxActions: 1 255 \nPMs: 0 0 . " + N + "UUT_Do_RxTx_Vs_Freq_Sweep");
}

class DvgaAlg : public CRFCalCleanCommonAlg {
public:
    void init(RefPtr<IDataSet>) override {}
    void run(RefPtr<IDataSet>) override {}
    void exit(RefPtr<IDataSet>) override {}
    using IAlgorithm::exit;
    using IAlgorithm::init;
    using IAlgorithm::run;
    void Use(IRFCalCleanMeasurementManager* m) { m_measurementManager = m; }
};

TEST_F(PhoneWrappers, AlgorithmDvgaCalibrationReturnsAndLogsThePhonesOffsets) {
    cleancal_test::SetCallProcessor(nullptr, nullptr);
    CRFLinkManagerFactory::getObject()->UUT_Set_Command_Code(75);
    manager.TE_Set_Technology(1);
    Bytes answer;
    Add16(answer, 400);
    Add16(answer, static_cast<uint16_t>(-12));
    ftm.SetAnswer(1, 117, {false, 0, answer});
    DvgaAlg alg;
    alg.Use(&manager);
    CDVGA_Cal_Params p;
    p.powerModes = {0};
    p.rxAgc = 400;
    std::vector<int32_t> offsets{5, 6};
    test_support::StreamCapture capture;
    alg.Calibrate_DVGA(p, offsets);
    EXPECT_EQ(offsets, std::vector<int32_t>{-12});
    const std::string debug = capture.Debug();
    const size_t a = debug.find("Performing DVGA Cal.");
    const size_t b = debug.find("DVGA Cal RxAGC: 400");
    const size_t c = debug.find("DVGA => LPM0: -12 ");
    EXPECT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos && a < b && b < c)
        << debug;
}

class RecordingPush : public IDataPushSweep {
public:
    bool Run(void* phone, const std::vector<DataOpcodeItem>& sent) override {
        handle = phone;
        items = sent;
        return answer;
    }
    void* handle = nullptr;
    std::vector<DataOpcodeItem> items;
    bool answer = true;
};

uint32_t At16(const DataOpcodeItem& item, size_t at) { return item.bytes[at] | (item.bytes[at + 1] << 8); }

TEST_F(PhoneWrappers, GsmCalibrationDataPushesFiveItemsOnTheCurrentPhone) {
    std::array<uint8_t, 324> rxData{};
    for (size_t i = 0; i < rxData.size(); ++i) rxData[i] = static_cast<uint8_t>(i);
    // Until the sweep agents install their sweep, the push says so.
    EXPECT_EQ(ThrownText([&] { Do_GSM_RxCal_Data_Push(0x12345678, 7, 9, rxData, 900); }),
              "The data push sweep of Do_GSM_RxCal_Data_Push is not available in this build yet.");
    RecordingPush push;
    cleancal_services::SetDataPushSweep(&push);
    Do_GSM_RxCal_Data_Push(0x12345678, 7, 9, rxData, 900);
    EXPECT_EQ(push.handle, handle);
    ASSERT_EQ(push.items.size(), 5u);
    const auto& it = push.items;
    EXPECT_EQ(At16(it[0], 0), 0u);
    EXPECT_EQ(it[0].bytes[2], 105);
    EXPECT_EQ(At16(it[1], 0), 12u);
    EXPECT_EQ(it[1].bytes[6], 2);
    EXPECT_EQ(At16(it[1], 7), 900u);
    EXPECT_EQ(At16(it[2], 0), 32u);
    EXPECT_EQ(At16(it[2], 12), 0x5678u);
    EXPECT_EQ(At16(it[2], 14), 0x1234u);
    EXPECT_EQ(At16(it[2], 16), 0u);
    EXPECT_EQ(At16(it[2], 18), 7u);
    EXPECT_EQ(At16(it[2], 20), 9u);
    EXPECT_EQ(At16(it[3], 0), 10002u);
    EXPECT_EQ(Bytes(it[3].bytes + 2, it[3].bytes + 2 + 324), Bytes(rxData.begin(), rxData.end()));
    EXPECT_EQ(it[3].bytes[2 + 324], 0);
    EXPECT_EQ(At16(it[4], 0), 1u);

    std::array<uint8_t, 5575> txData{};
    txData.back() = 0xEE;
    push.answer = false;
    EXPECT_EQ(ThrownText([&] { Do_GSM_TxCal_Data_Push(1, 2, 3, txData, 1800); }),
              "DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP API failed.Do_GSM_TxCal_Data_Push");
    EXPECT_EQ(push.items[0].bytes[2], 104);
    EXPECT_EQ(At16(push.items[3], 0), 10001u);
    EXPECT_EQ(push.items[3].bytes[DataOpcodeItem::kSize - 1], 0xEE);
    cleancal_services::SetDataPushSweep(nullptr);
}

TEST_F(PhoneWrappers, TxCalDataLoadsSendTheBlockAndReturnTheResult) {
    Tx_Lin_Cal_Data lin;
    lin.bytes[0] = 0x2C;  // channel 300
    lin.bytes[1] = 0x01;
    for (int k = 0; k < 4; ++k) {
        lin.bytes[Tx_Lin_Cal_Data::kPaRanges + k] = static_cast<uint8_t>(k);
        lin.bytes[Tx_Lin_Cal_Data::kCounts + k] = static_cast<uint8_t>(k == 0 ? 2 : 0);
    }
    lin.bytes[Tx_Lin_Cal_Data::kPowers] = 0xF6;  // -10
    lin.bytes[Tx_Lin_Cal_Data::kPowers + 1] = 0xFF;
    lin.bytes[Tx_Lin_Cal_Data::kPowers + 2] = 20;
    lin.bytes.back() = 0x77;
    ftm.SetAnswer(20, 191, {true, 0, Bytes{1, 2, 3, 4, 5, 6, 7, 8}});
    std::array<uint8_t, 8> result{};
    manager.UUT_Load_Tx_Lin_Cal_Data(lin, result);
    EXPECT_EQ(result, (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(LastTail(Tx_Lin_Cal_Data::kSize), Bytes(lin.bytes.begin(), lin.bytes.end()));

    ftm.SetAnswer(20, 191, {true, 0, Bytes{}, 20});
    EXPECT_EQ(ThrownText([&] { manager.UUT_Load_Tx_Lin_Cal_Data(lin, result); }),
              "DLIX_FTM_LOAD_TX_LINEARIZER_CAL_DATA API failed. MAKE SURE THIS UUT SUPPORTS SUCH API.\n\tParameters: "
              "\n\tChannel: 300\n\tNum of measurements for 1st sweep: 2\n\tNum of measurements for 2st sweep: 0"
              "\n\tNum of measurements for 3st sweep: 0\n\tNum of measurements for 4st sweep: 0"
              "\n\tPA Range for 1st sweep: 0\n\tPA Range for 2st sweep: 1\n\tPA Range for 3st sweep: 2"
              "\n\tPA Range for 4st sweep: 3\n\tTx Power Measurements for 1st sweep: -10,20"
              "\n\tTx Power Measurements for 2st sweep: \n\tTx Power Measurements for 3st sweep: "
              "\n\tTx Power Measurements for 4st sweep: . " + N + "UUT_Load_Tx_Lin_Cal_Data");

    Tx_Freq_Comp_Cal_Data comp;
    comp.bytes[Tx_Freq_Comp_Cal_Data::kChannelCount] = 2;
    comp.bytes[Tx_Freq_Comp_Cal_Data::kChannels] = 10;
    comp.bytes[Tx_Freq_Comp_Cal_Data::kChannels + 2] = 20;
    comp.bytes[Tx_Freq_Comp_Cal_Data::kPaRanges + 3] = 9;
    ftm.SetAnswer(20, 192, {true, 0, Bytes{}, 20});
    const std::string text = ThrownText([&] { manager.UUT_Load_Tx_FreqComp_Cal_Data(comp, result); });
    EXPECT_EQ(text.rfind("DLIX_FTM_LOAD_TX_FREQCOMP_CAL_DATA API failed. MAKE SURE THIS UUT SUPPORTS SUCH API.\n\t"
                         "Parameters: \n\tFreqComp Channel List: 10,20\n\tNum of channels: 2\n\tPA Range for 1st "
                         "freqcomp: 0",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\n\tPA Range for 4st freqcomp: 9\n\tTx Power Measurements for 1st Pa Range: 0,0"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with(". " + N + "UUT_Load_Tx_FreqComp_Cal_Data"));
}

// Delayed-response data: zeros up to countAt, the count, then the
// properties {type, value (64 bits)}.
Bytes PropertyAnswer(size_t countAt, const std::vector<std::pair<uint32_t, uint32_t>>& props) {
    Bytes d(countAt, 0);
    Add32(d, static_cast<uint32_t>(props.size()));
    for (const auto& [type, value] : props) {
        Add32(d, type);
        Add32(d, value);
        Add32(d, 0);
    }
    return d;
}

// Property k of a unified request: {type, low 32 bits of the value}.
std::pair<uint32_t, uint32_t> RequestProperty(const Bytes& r, size_t k) {
    const size_t at = 22 + 12 * k;
    const auto word = [&](size_t i) {
        return static_cast<uint32_t>(r[i] | (r[i + 1] << 8) | (r[i + 2] << 16) | (static_cast<uint32_t>(r[i + 3]) << 24));
    };
    return {word(at), word(at + 4)};
}

TEST_F(PhoneWrappers, UnifiedQueriesOfRffeTxOverrideAndRgiRanges) {
    std::vector<std::pair<uint32_t, uint32_t>> rffe{{10, 2}, {11, 0x217}, {12, 0x55}, {13, 3}};
    while (rffe.size() < 16) rffe.push_back({13, 0});
    ftm.SetDelayedAnswer(122, 8, PropertyAnswer(26, rffe));
    uint16_t mfg = 0, product = 0, revision = 0;
    manager.UUT_Get_RFFE_Device_Info_V3(29, {1, 2, 3, 4, 5, 6, 7, 8}, 9, mfg, product, revision);
    EXPECT_EQ(mfg, 0x217);
    EXPECT_EQ(product, 0x55);
    EXPECT_EQ(revision, 3);
    const Bytes sent = Last();
    for (uint32_t k = 0; k < 10; ++k)
        EXPECT_EQ(RequestProperty(sent, k), (std::pair<uint32_t, uint32_t>{k, k == 0 ? 29u : k})) << k;
    rffe[0] = {10, 1};  // status 1: refused
    ftm.SetDelayedAnswer(122, 8, PropertyAnswer(26, rffe));
    EXPECT_EQ(ThrownText([&] { manager.UUT_Get_RFFE_Device_Info_V3(29, {}, 9, mfg, product, revision); }),
              "DLIX_FTM_UNIFIED_RFFE_DEVICE_INFO_V3 API failed." + N + "UUT_Get_RFFE_Device_Info_V3");

    std::vector<std::pair<uint32_t, uint32_t>> tx;
    for (uint32_t t = 0; t < 10; ++t) tx.push_back({t, 100 + t});
    tx.push_back({10, 0});
    ftm.SetDelayedAnswer(122, 12, PropertyAnswer(26, tx));
    uint32_t iq = 0, env = 0, txfe = 0;
    uint8_t modulation = 0, spr = 0, scs = 0;
    uint16_t rbs = 0, start = 0, mpr = 0, bo = 0;
    manager.UUT_Get_Tx_Override_Params_Query_V1(-1, 2, 3, 4, 5, 6, 7, 8, 9, 0x00020003, 0x00050004, 0x0000000A, iq,
                                                env, txfe, modulation, rbs, start, spr, scs, mpr, bo);
    EXPECT_EQ(iq, 100u);
    EXPECT_EQ(modulation, 103);
    EXPECT_EQ(bo, 109);
    const Bytes query = Last();
    EXPECT_EQ(RequestProperty(query, 0), (std::pair<uint32_t, uint32_t>{0, 0xFFFFFFFFu}));
    EXPECT_EQ(RequestProperty(query, 9), (std::pair<uint32_t, uint32_t>{9, 2}));
    EXPECT_EQ(RequestProperty(query, 10), (std::pair<uint32_t, uint32_t>{10, 3}));
    EXPECT_EQ(RequestProperty(query, 11), (std::pair<uint32_t, uint32_t>{11, 4}));
    EXPECT_EQ(RequestProperty(query, 12), (std::pair<uint32_t, uint32_t>{12, 10}));
    EXPECT_EQ(RequestProperty(query, 13), (std::pair<uint32_t, uint32_t>{13, 5}));
    tx.back() = {10, 4};
    ftm.SetDelayedAnswer(122, 12, PropertyAnswer(26, tx));
    EXPECT_EQ(ThrownText([&] {
                  manager.UUT_Get_Tx_Override_Params_Query_V1(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, iq, env, txfe,
                                                              modulation, rbs, start, spr, scs, mpr, bo);
              }),
              "DLIX_FTM_TX_OVERRIDE_PARAMS_QUERY API failed." + N +
                  "UUT_Get_Tx_Override_Params_Query_V1FTM command status: 1DLIX_FTM_TX_OVERRIDE_PARAMS_QUERY command "
                  "status: 4");

    // Five power modes in the reply: the first four ranges are kept.
    std::vector<std::pair<uint32_t, uint32_t>> modes;
    for (uint32_t m = 0; m < 5; ++m) {
        modes.push_back({9, m});
        modes.push_back({10, 10 * m});
        modes.push_back({11, 10 * m + 5});
    }
    ftm.SetDelayedAnswer(122, 10, PropertyAnswer(22, modes));
    std::array<RGI_Range, 4> ranges{};
    manager.UUT_Get_RGI_List_Info(7, 8, 9, ranges);
    EXPECT_EQ(ranges, (std::array<RGI_Range, 4>{{{0, 5}, {10, 15}, {20, 25}, {30, 35}}}));
    EXPECT_EQ(RequestProperty(Last(), 0), (std::pair<uint32_t, uint32_t>{0, 1}));
    EXPECT_EQ(RequestProperty(Last(), 3), (std::pair<uint32_t, uint32_t>{3, 9}));
    access.handle = nullptr;
    EXPECT_EQ(ThrownText([&] { manager.UUT_Get_RGI_List_Info(7, 8, 9, ranges); }),
              "Invalid Phone Handle Received. Function: " + N + "UUT_Get_RGI_List_Info Line: 5255");
}

}  // namespace detail_PhoneWrappersTest
}  // namespace
