// Pin-calibration capture settings carried into the processing records, and
// the det-unity table rescaling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "phonelib/ftm/EscDataExchangeSection.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscPinCalSettings.h"

namespace {

ESCSweepRecord Capture(uint8_t device, uint8_t paState, uint32_t channel, uint8_t rgi)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscField::kSubMode, 8);
    r.Set<uint8_t>(EscField::RadioDevice(0), device);
    r.Set<uint32_t>(EscField::Channel(0), channel);
    const size_t e = EscField::TxEntry(device);
    r.Set<uint8_t>(e + EscField::Tx::kPaState, paState);
    r.Set<uint8_t>(e + EscField::Tx::kRgi, rgi);
    r.Set<uint32_t>(e + EscField::Tx::kBias, 1000u + rgi);
    r.Set<uint8_t>(e + EscRec::kTxOverrideEntry - 1, rgi);  // the entry's last byte
    return r;
}

ESCSweepRecord Processing(uint8_t device, uint8_t paState, uint32_t channel)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscField::kSubMode, 9);
    r.Set<uint8_t>(EscField::RadioDevice(0), device);
    r.Set<uint8_t>(EscRec::DataEx::kPinCal, 1);
    r.Set<uint8_t>(EscRec::DataEx::kPinCalPaState, paState);
    r.Set<uint32_t>(EscRec::DataEx::kPinCalChannel, channel);
    return r;
}

std::string Thrown(std::vector<ESCSweepRecord>& records)
{
    try {
        ESC_CopyPinCaptureTxSettings(records);
    } catch (const CApplicationException& e) {
        return e.GetMessageText();
    }
    return "no exception";
}

TEST(PinCalSettings, ProcessingRecordsGetTheLastMatchingCapture)
{
    std::vector<ESCSweepRecord> records{Capture(0, 2, 18300, 40), Capture(0, 2, 18300, 41), Capture(0, 3, 18300, 50),
                                        Processing(1, 2, 18300), Processing(0, 3, 18300)};
    EXPECT_EQ(Thrown(records), "no exception");
    const size_t e0 = EscField::TxEntry(0), e1 = EscField::TxEntry(1);
    // the later of the two PA state 2 captures, whole entry, into the processing record's own device
    EXPECT_TRUE(std::equal(records[1].bytes.begin() + long(e0), records[1].bytes.begin() + long(e0 + EscRec::kTxOverrideEntry),
                           records[3].bytes.begin() + long(e1)));
    EXPECT_EQ(records[3].U8(e1 + EscField::Tx::kRgi), 41);
    EXPECT_EQ(records[3].U32(e1 + EscField::Tx::kBias), 1041u);
    EXPECT_EQ(records[3].U8(e0 + EscField::Tx::kPaState), 255);  // other devices untouched
    EXPECT_EQ(records[4].U8(e0 + EscField::Tx::kRgi), 50);
}

TEST(PinCalSettings, MissingCaptureNamesTheProcessingRecord)
{
    std::vector<ESCSweepRecord> records{Capture(0, 2, 18300, 40), Processing(0, 2, 18300), Processing(0, 2, 18301),
                                        Processing(0, 2, 18300)};
    EXPECT_EQ(Thrown(records), "Incorrect Combination of PA State:2, Channel:18301 in PinCal Proc segment for segment "
                               "number 2. Make sure this combination exists in Pin Capture Sweep.");
    EXPECT_EQ(records[1].U8(EscField::TxEntry(0) + EscField::Tx::kRgi), 40);   // before the failure: copied
    EXPECT_EQ(records[3].U8(EscField::TxEntry(0) + EscField::Tx::kRgi), 255);  // after it: not reached

    std::vector<ESCSweepRecord> badDevice{Capture(9, 2, 18300, 40)};
    EXPECT_EQ(Thrown(badDevice).rfind("Invalid radio device 9 in PinCal segment number 0", 0), 0u);
}

TEST(PinCalSettings, DetUnityRescaling)
{
    std::vector<uint16_t> in(128);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = uint16_t(i * 300);
    const auto doubled = ESC_RescaleDetUnityVector(in, 2, 0, 0, 1);
    const auto same = ESC_RescaleDetUnityVector(in, 1, 0, 0, 1);
    ASSERT_EQ(doubled.size(), 128u);
    EXPECT_EQ(same, in);
    EXPECT_EQ(doubled[5], 3000);
    EXPECT_EQ(doubled[127], uint16_t(2 * 127 * 300));  // low 16 bits kept
    // offset 32768 x (b - c) / (d - c) = -16384, scale 0.5: 300 -> 150 - 16384 -> low 16 bits
    const auto shifted = ESC_RescaleDetUnityVector(in, 1, 0.5, 1, 2);
    EXPECT_EQ(shifted[1], uint16_t(int32_t(150 - 16384)));
    EXPECT_EQ(ESC_RescaleDetUnityVector(std::vector<uint16_t>(128, 3), 1, 0, 0, 2)[0], 2);  // 1.5 rounds up

    for (size_t n : {size_t(127), size_t(0), size_t(129)}) {
        try {
            ESC_RescaleDetUnityVector(std::vector<uint16_t>(n, 1), 2, 0, 0, 1);
            ADD_FAILURE() << n;
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(), "Invalid param: detUnityVec size != 128");
            std::string file;
            int32_t line = 0;
            e.GetSourceLocation(file, line);
            EXPECT_EQ(line, 2565);
        }
    }
    EXPECT_THROW(ESC_RescaleDetUnityVector(in, 1, 0, 3, 3), CApplicationException);
}

} // namespace
