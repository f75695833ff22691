// The FTM phone object's GSM sweeps, CDMA receiver calibrations, Tx/Rx
// frequency sweep and crystal-oscillator calibrations against an emulated
// phone: what goes into each request and how the answers come back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "FtmPhoneFixture.h"

using namespace phone_test;

namespace {

constexpr uint16_t kGsmExtended = 17;
constexpr uint16_t kCdmaApi2 = 18;
constexpr uint16_t kRfCommon = 20;

uint16_t Word(const emu::Bytes& b, size_t at)
{
    return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

uint32_t Dword(const emu::Bytes& b, size_t at)
{
    return Word(b, at) | (static_cast<uint32_t>(Word(b, at + 2)) << 16);
}

void AddWord(emu::Bytes& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

class FtmPhoneCal : public DLIXFTMPhoneTest {
protected:
    void SetUp() override
    {
        DLIXFTMPhoneTest::SetUp();
        ftmPhone = &CDLIXFTMPhone::Instance();
        ASSERT_NE(ftmPhone->Handle(), nullptr);
    }
    // Answer whose bytes from offset 6 on are `tail` (the request head's
    // first six bytes echoed before it).
    void AnswerFrom6(uint16_t mode, uint16_t command, emu::Bytes tail)
    {
        ftm.SetAnswer(mode, command, {false, 0, std::move(tail), 0});
    }

    CDLIXFTMPhone* ftmPhone = nullptr;
};

TEST_F(FtmPhoneCal, AllRssiAsksForTheMappedRangesAndFillsOnlyThem)
{
    ftmPhone->SetSubSysCommandCode(2);
    emu::Bytes tail(5, 0);
    for (int range = 0; range < 8; ++range) {
        const int32_t rssi = -1000 - range;
        for (int k = 0; k < 4; ++k)
            tail.push_back(static_cast<uint8_t>(static_cast<uint32_t>(rssi) >> (8 * k)));
    }
    AnswerFrom6(2, 246, tail);
    std::map<int, int> byRange{{0, 1}, {2, 1}, {3, 1}};
    EXPECT_TRUE(ftmPhone->GSM_GetAllRSSI(byRange, true));
    EXPECT_EQ(byRange, (std::map<int, int>{{0, -1000}, {2, -1002}, {3, -1003}}));
    const emu::Bytes request = FtmRequests(2, 246).back();
    EXPECT_EQ(request.at(8), 0x0D);  // ranges 0, 2 and 3
    EXPECT_EQ(request.at(9), 5);     // averages
    EXPECT_EQ(request.at(10), 1);    // toggle Rx

    // A key that is no LNA range is refused before anything is sent.
    const size_t sent = FtmRequests(2, 246).size();
    std::map<int, int> wrong{{8, 0}};
    EXPECT_FALSE(ftmPhone->GSM_GetAllRSSI(wrong, false));
    EXPECT_EQ(FtmRequests(2, 246).size(), sent);
}

TEST_F(FtmPhoneCal, TxSweepListsSendTheLowWordsAndJudgeTheStatus)
{
    EXPECT_TRUE(ftmPhone->GSM_Sweep_TxRSB_AlphaBeta({{0x12345, -2}, {7, 8}}, 40));
    const emu::Bytes rsb = FtmRequests(kGsmExtended, 301).back();
    // Per entry: alpha, beta (low 16 bits), I DC 0, Q DC 0, segment length.
    const emu::Bytes entries(rsb.begin() + 10, rsb.begin() + 26);
    EXPECT_EQ(entries, (emu::Bytes{0x45, 0x23, 0xFE, 0xFF, 0, 0, 40, 0, 7, 0, 8, 0, 0, 0, 40, 0}));

    EXPECT_TRUE(ftmPhone->GSM_Sweep_TxDC_IDcQDc({{-1, 0x10002}}, 9));
    const emu::Bytes dc = FtmRequests(kGsmExtended, 304).back();
    EXPECT_EQ(emu::Bytes(dc.begin() + 10, dc.begin() + 16), (emu::Bytes{0xFF, 0xFF, 2, 0, 9, 0}));

    // The phone's status word decides.
    ftm.SetAnswer(kGsmExtended, 301, {true, 3, {}, 0});
    EXPECT_FALSE(ftmPhone->GSM_Sweep_TxRSB_AlphaBeta({{1, 2}}, 40));
    ftm.SetAnswer(kGsmExtended, 304, {true, 1, {}, 0});
    EXPECT_FALSE(ftmPhone->GSM_Sweep_TxDC_IDcQDc({{1, 2}}, 40));

    // The library counts entries in one byte: longer lists are refused unsent.
    const size_t before = FtmRequests(kGsmExtended, 301).size();
    EXPECT_FALSE(ftmPhone->GSM_Sweep_TxRSB_AlphaBeta(std::vector<TxSweepPair>(256, {1, 1}), 40));
    EXPECT_EQ(FtmRequests(kGsmExtended, 301).size(), before);
    EXPECT_FALSE(ftmPhone->GSM_Sweep_TxDC_IDcQDc(std::vector<TxSweepPair>(256, {1, 1}), 40));
}

TEST_F(FtmPhoneCal, PolarSweepDetectorRsbAndOpllCommands)
{
    std::vector<PolarTxSweepRecord> steps(2);
    steps[0].dacValue = 0x1F0;
    steps[0].duration = 300;
    steps[1].dacValue = 0x200;
    steps[1].duration = 0x10005;
    EXPECT_TRUE(ftmPhone->GSM_PolarTxSweep(steps));
    const emu::Bytes polar = FtmRequests(kGsmExtended, 300).back();
    EXPECT_EQ(Word(polar, 6), 8);  // request length: two words per step
    EXPECT_EQ(emu::Bytes(polar.begin() + 10, polar.begin() + 18), (emu::Bytes{0xF0, 1, 0x2C, 1, 0, 2, 5, 0}));

    // Detector calibration: outputs and the status word read from the end.
    AnswerFrom6(kGsmExtended, 302, emu::Bytes{0, 0, 0, 0, 0x21, 0x42, 0, 0});
    uint8_t vga = 0, detector = 0;
    uint16_t status = 9;
    EXPECT_TRUE(ftmPhone->GSM_Do_Tx_Detector_Cal(5, 2, 1, vga, detector, status));
    EXPECT_EQ(vga, 0x21);
    EXPECT_EQ(detector, 0x42);
    EXPECT_EQ(status, 0);
    const emu::Bytes det = FtmRequests(kGsmExtended, 302).back();
    EXPECT_EQ(emu::Bytes(det.begin() + 10, det.end()), (emu::Bytes{5, 2, 1}));
    AnswerFrom6(kGsmExtended, 302, emu::Bytes{0, 0, 0, 0, 0x21, 0x42, 4, 0});
    EXPECT_FALSE(ftmPhone->GSM_Do_Tx_Detector_Cal(5, 2, 1, vga, detector, status));
    EXPECT_EQ(status, 4);

    // RSB calibration: skipped by a non-zero low byte, else the two values
    // come from the end of the answer.
    ftmPhone->SetSubSysCommandCode(2);
    uint16_t a = 1, b = 2;
    const size_t rsbBefore = FtmRequests(2, 243).size();
    EXPECT_TRUE(ftmPhone->GSM_RSB_Calibration(0x101, 3, 1, a, b));
    EXPECT_EQ(FtmRequests(2, 243).size(), rsbBefore);
    AnswerFrom6(2, 243, emu::Bytes{0, 0, 0x34, 0x12, 0x78, 0x56});
    EXPECT_TRUE(ftmPhone->GSM_RSB_Calibration(0x100, 3, 1, a, b));
    EXPECT_EQ(a, 0x1234);
    EXPECT_EQ(b, 0x5678);

    // 4xFMod: the second-tone offset, then the sweep; both must pass.
    EXPECT_TRUE(ftmPhone->GSM_Sweep_Tx_4xFMod(50, 900, 67));
    EXPECT_EQ(Word(FtmRequests(2, 242).back(), 8), 67);
    const emu::Bytes fmod = FtmRequests(kGsmExtended, 303).back();
    EXPECT_EQ(Word(fmod, 10), 50);
    EXPECT_EQ(Word(fmod, 12), 900);
    ftm.SetAnswer(kGsmExtended, 303, {true, 0, {}, 20});
    EXPECT_FALSE(ftmPhone->GSM_Sweep_Tx_4xFMod(50, 900, 67));

    EXPECT_TRUE(ftmPhone->Set_OPLL_BW_Value(3));
    EXPECT_EQ(FtmRequests(2, 245).back().at(8), 3);
    EXPECT_TRUE(ftmPhone->Set_OPLL_TwoToneFreqOffset(0x1234));
    EXPECT_EQ(Word(FtmRequests(2, 242).back(), 8), 0x1234);
    EXPECT_TRUE(ftmPhone->GSM_SetSMPSPDM(400));
    EXPECT_EQ(Word(FtmRequests(kGsmExtended, 305).back(), 10), 400);
}

TEST_F(FtmPhoneCal, CdmaReceiverCalibrationsReadTheirLists)
{
    // DVGA and LNA: a counted list of 16-bit values, sign- or zero-extended.
    const emu::Bytes list{0, 0, 0, 0, 2, 0xFD, 0xFF, 5, 0};
    AnswerFrom6(kCdmaApi2, 1, list);
    std::vector<int> dvga{99};
    EXPECT_TRUE(ftmPhone->CalibrateDVGA(1, -60, dvga));
    EXPECT_EQ(dvga, (std::vector<int>{-3, 5}));
    const emu::Bytes dvgaRequest = FtmRequests(kCdmaApi2, 1).back();
    EXPECT_EQ(emu::Bytes(dvgaRequest.begin() + 10, dvgaRequest.end()), (emu::Bytes{1, 0xC4, 0xFF}));

    AnswerFrom6(kCdmaApi2, 2, list);
    std::vector<int> lna;
    EXPECT_TRUE(ftmPhone->CalibrateLNA(0, 2, -70, lna));
    EXPECT_EQ(lna, (std::vector<int>{65533, 5}));
    const emu::Bytes lnaRequest = FtmRequests(kCdmaApi2, 2).back();
    EXPECT_EQ(emu::Bytes(lnaRequest.begin() + 10, lnaRequest.end()), (emu::Bytes{0, 2, 0xBA, 0xFF}));

    // More values than the 20 of room: refused by the library.
    emu::Bytes tooMany{0, 0, 0, 0, 21};
    tooMany.resize(tooMany.size() + 42, 1);
    AnswerFrom6(kCdmaApi2, 1, tooMany);
    EXPECT_FALSE(ftmPhone->CalibrateDVGA(1, -60, dvga));
    EXPECT_LE(dvga.size(), 20u);

    // IM2: the suppression value, then count three-byte records.
    AnswerFrom6(kCdmaApi2, 3, emu::Bytes{0, 0, 0, 0, 0x34, 0x12, 2, 1, 2, 3, 4, 5, 6});
    std::vector<IM2CalRecord> records;
    std::vector<int> values{7};
    EXPECT_TRUE(ftmPhone->CalibrateIM2(1, records, values));
    EXPECT_EQ(values, (std::vector<int>{0x1234}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].i, 4);
    EXPECT_EQ(records[1].q, 5);
    EXPECT_EQ(records[1].transconductance, 6);

    // Strovik: three records from the blob's first seven words.
    emu::Bytes strovik{0, 0, 25, 0, 1};
    for (uint16_t w : {10, 11, 12, 13, 14, 15, 16})
        AddWord(strovik, w);
    AnswerFrom6(kCdmaApi2, 4, strovik);
    std::vector<StrovikCalRecord> adaptive;
    EXPECT_TRUE(ftmPhone->CalibrateStrovik(0, -50, adaptive));
    ASSERT_EQ(adaptive.size(), 3u);
    EXPECT_EQ((std::vector<uint16_t>{adaptive[0].first, adaptive[0].second, adaptive[0].third, adaptive[1].second,
                                     adaptive[1].third, adaptive[2].first, adaptive[2].second, adaptive[2].third}),
              (std::vector<uint16_t>{10, 11, 12, 13, 14, 10, 15, 16}));
    // A failed calibration leaves the list as it was.
    AnswerFrom6(kCdmaApi2, 4, emu::Bytes{0, 0, 11, 0, 0});
    EXPECT_FALSE(ftmPhone->CalibrateStrovik(0, -50, adaptive));
    EXPECT_EQ(adaptive.size(), 3u);
}

TEST_F(FtmPhoneCal, CommitSendsTheBandClassAndAnswersZeroOnSuccess)
{
    const std::pair<int, int> modes[] = {{5, 0}, {6, 1}, {8, 4}, {14, 3}, {17, 5}, {19, 6}, {26, 14}, {32, 15},
                                         {7, 255}, {0, 255}};
    for (const auto& [mode, bandClass] : modes)
        EXPECT_EQ(CDLIXFTMPhone::RFModeIDToCDMABandClass(mode), bandClass) << mode;

    ftm.SetAnswer(kCdmaApi2, 0, {true, 0, {}, 0});
    EXPECT_EQ(ftmPhone->CommitDEVudDataToNV(14), 0);
    EXPECT_EQ(FtmRequests(kCdmaApi2, 0).back().at(10), 3);
    ftm.SetAnswer(kCdmaApi2, 0, {true, 1, {}, 0});
    EXPECT_EQ(ftmPhone->CommitDEVudDataToNV(7), 1);
    EXPECT_EQ(FtmRequests(kCdmaApi2, 0).back().at(10), 255);
}

TEST_F(FtmPhoneCal, FrequencySweepRecordAndItsReadBack)
{
    std::string error = "kept";
    // Rx power mode -1 goes out as 0; 10 ms steps are 327 units.
    ASSERT_TRUE(ftmPhone->TX_RX_FREQ_CAL_SWEEP(error, 10, {1000, 65530}, {100, 200, 300}, {-5, 6, 7}, {1, 2, 3},
                                              {1, 0, 1}, {0, 100, 255}, 0x102, {-1, 2, 3}))
        << error;
    EXPECT_EQ(error, "kept");
    const emu::Bytes request = FtmRequests(kRfCommon, 130).back();
    EXPECT_EQ(Word(request, 10), 2);  // the low byte of the Rx chain
    EXPECT_EQ(request.at(12), 2);
    EXPECT_EQ(request.at(13), 3);
    EXPECT_EQ(Word(request, 14), 327);
    const size_t powerModes = 16 + 2 * 2 + 4 * 3 + 3 * 3;
    EXPECT_EQ(emu::Bytes(request.begin() + powerModes, request.begin() + powerModes + 3), (emu::Bytes{0, 2, 3}));
    EXPECT_EQ(ftmPhone->SweepRecord().resultsValid, 1);

    // Three steps: steps 0 and 1 of every channel are read. The emulated
    // phone reports Rx = channel + step and HDET = 1000 + 20 x channel index + step.
    std::vector<int> rx100, rx0{-7}, rx1, rx2, rx3, rx4, hdet;
    EXPECT_TRUE(ftmPhone->GET_RXTX_FREQ_CAL_SWEEP({1000, 65530}, {100, 200, 300}, {1, 0, 1}, {0, 100, 255}, rx100, rx0,
                                                 rx1, rx2, rx3, rx4, 0, hdet));
    EXPECT_EQ(rx0, (std::vector<int>{-7, 1000, -6}));
    EXPECT_EQ(rx100, (std::vector<int>{1001, -5}));
    EXPECT_TRUE(rx1.empty() && rx2.empty() && rx3.empty() && rx4.empty());
    EXPECT_EQ(hdet, (std::vector<int>{1000, 1020}));
    // From HDET step 1 on, no step of the read-HDET list qualifies.
    hdet.clear();
    ftmPhone->GET_RXTX_FREQ_CAL_SWEEP({1000, 65530}, {1, 2, 3}, {1, 0, 1}, {0, 100, 255}, rx100, rx0, rx1, rx2, rx3,
                                     rx4, 1, hdet);
    EXPECT_TRUE(hdet.empty());
    // One step reads nothing.
    std::vector<int> none;
    ftmPhone->GET_RXTX_FREQ_CAL_SWEEP({1000}, {100}, {1}, {0}, none, none, none, none, none, none, 0, none);
    EXPECT_TRUE(none.empty());

    // Lists beyond the record's room are refused unsent.
    const size_t sent = FtmRequests(kRfCommon, 130).size();
    EXPECT_FALSE(ftmPhone->TX_RX_FREQ_CAL_SWEEP(error, 10, std::vector<int>(17, 1), {1}, {1}, {1}, {1}, {1}, 0, {0}));
    EXPECT_FALSE(ftmPhone->TX_RX_FREQ_CAL_SWEEP(error, 10, {1}, std::vector<int>(21, 1), {1}, {1}, {1}, {1}, 0, {0}));
    EXPECT_EQ(FtmRequests(kRfCommon, 130).size(), sent);

    // A phone that refuses the sweep.
    ftm.SetFreqSweepStatus(1);
    EXPECT_FALSE(ftmPhone->TX_RX_FREQ_CAL_SWEEP(error, 10, {1000}, {100}, {1}, {1}, {1}, {0}, 0, {0}));
    EXPECT_EQ(error, "API indicates a failed response.");
}

TEST_F(FtmPhoneCal, CrystalCalibrationsFillTheParameterRecord)
{
    emu::Bytes answer(136);
    for (size_t i = 0; i < answer.size(); ++i)
        answer[i] = static_cast<uint8_t>(i * 3);
    AnswerFrom6(kRfCommon, 134, answer);
    AnswerFrom6(kRfCommon, 135, answer);
    for (uint16_t command : {134, 135}) {
        uint8_t result[kXoCalResultSize] = {};
        if (command == 134)
            ftmPhone->FTM_DO_XO_DC_CAL(99, 1.5, 30.9, 4, 12, 250.7, 600, 0x103, 5000.2, 1, result);
        else
            ftmPhone->FTM_DO_XO_FT_CURVE_CAL(99, 1.5, 30.9, 4, 12, 250.7, 600, 0x103, 5000.2, 1, result);
        EXPECT_EQ(emu::Bytes(result, result + kXoCalResultSize), answer);
        const emu::Bytes request = FtmRequests(kRfCommon, command).back();
        ASSERT_EQ(request.size(), 10u + 26u);
        const size_t at = 10;
        EXPECT_EQ(Word(request, at + 0), 0);                               // reserved
        EXPECT_EQ(static_cast<int32_t>(Dword(request, at + 2)), 1500);     // offset x 1000
        EXPECT_EQ(Dword(request, at + 6), 30u);                            // temperature span
        EXPECT_EQ(Word(request, at + 10), 4);
        EXPECT_EQ(Word(request, at + 12), 12);
        EXPECT_EQ(Word(request, at + 14), 250);                            // substage time
        EXPECT_EQ(Word(request, at + 16), 600);
        EXPECT_EQ(Word(request, at + 18), 3);                              // PA range: its low byte
        EXPECT_EQ(Word(request, at + 20), 5000);                           // time-out
        EXPECT_EQ(Dword(request, at + 22), 1u);
    }
    // A negative offset keeps its sign; an impossible one does not upset the record.
    uint8_t result[kXoCalResultSize] = {};
    ftmPhone->FTM_DO_XO_DC_CAL(0, -2.25, 1e300, 0, 0, -1e300, 0, 0, std::nan(""), 0, result);
    const emu::Bytes request = FtmRequests(kRfCommon, 134).back();
    EXPECT_EQ(static_cast<int32_t>(Dword(request, 12)), -2250);
    EXPECT_EQ(Word(request, 30), 0);
}

TEST_F(FtmPhoneCal, AllHdetReadingsComeBackAsThirtyTwoValues)
{
    ftmPhone->SetSubSysCommandCode(0);
    emu::Bytes tail;
    for (int i = 0; i < 32; ++i)
        tail.push_back(static_cast<uint8_t>(200 + i));
    AnswerFrom6(0, 127, tail);
    std::vector<int> hdet{1, 2};
    ASSERT_TRUE(ftmPhone->GetAllHDETFromTxSweepCal(hdet));
    ASSERT_EQ(hdet.size(), 32u);
    EXPECT_EQ(hdet.front(), 200);
    EXPECT_EQ(hdet.back(), 231);
    // A short answer fails and leaves the list empty.
    AnswerFrom6(0, 127, emu::Bytes(10, 0));
    EXPECT_FALSE(ftmPhone->GetAllHDETFromTxSweepCal(hdet));
    EXPECT_TRUE(hdet.empty());
}

} // namespace
