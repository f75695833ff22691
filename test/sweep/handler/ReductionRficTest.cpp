// Measurement reduction from RFIC characterization against the emulated
// phone, which names its chip and the Tx LUT index of each PA state: the
// cut keeps the measured RGIs and one record per RGI range whose measured
// RGI the sweep lacks, the restore predicts from the range's measured RGI
// (or the nearest measured one below it) and interpolates HDET over the
// measured readings; a phone without data for its LUTs fails the sweep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../agents/AgentTestSupport.h"
#include "ComputeFixtures.h"
#include "phone_emulator/FtmEngine.h"
#include "repository/IGlobalRepository.h"
#include "sweep/MeasReductionData.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace reduction_rfic_test {

using namespace compute_fixtures;
using agent_test::Thrown;
using Kind = MeasReductionKind;

constexpr uint32_t kChannel = 9612;
constexpr uint8_t kPa = 2;

RficChipKey Chip()
{
    RficChipKey chip;
    chip.mfgId = 0x1A2;
    chip.productId = 0x33;
    chip.revisionId = 2;
    return chip;
}

class ReductionRfic : public ::testing::Test {
protected:
    void SetUp() override
    {
        RficMeasReductionData::GetInstance().Clear();
        params.technology = 1;
        params.rfMode = 9;
        AnswerLuts({7});
    }
    void TearDown() override { RficMeasReductionData::GetInstance().Clear(); }

    // The phone's answer: the chip ids (product, manufacturer, revision), a
    // spare byte, then one LUT index per PA state.
    void AnswerLuts(const std::vector<uint16_t>& luts)
    {
        emu::Bytes data;
        auto word = [&data](uint16_t v) {
            data.push_back(uint8_t(v & 0xFF));
            data.push_back(uint8_t(v >> 8));
        };
        word(Chip().productId);
        word(Chip().mfgId);
        word(Chip().revisionId);
        data.push_back(0);
        for (uint16_t lut : luts)
            word(lut);
        ftm.SetAnswer(20, 652, {true, 0, data});
    }

    static void Load(uint16_t lut, std::vector<uint8_t> meas, std::vector<RgiRange> ranges, RgiPowerMap charTable)
    {
        RficLutRecord r;
        r.MeasRGIList = std::move(meas);
        r.RgiRanges = std::move(ranges);
        r.CharPwrTable = std::move(charTable);
        RficMeasReductionData::GetInstance().LoadLutRecord(Kind::RficFullBias, Chip(), lut, r);
    }

    // Tx records of PA state kPa, each followed by its HDET segment.
    uint16_t AddSweep(const std::vector<uint8_t>& rgis, std::vector<uint8_t> paStates,
                      std::vector<std::vector<uint8_t>> rgiLists, bool hdetMeasured = true)
    {
        std::vector<ESCSweepRecord> records{ConfigRecord(kChannel)};
        for (uint8_t rgi : rgis) {
            records.push_back(TxRecord({kPa, rgi, -30.0 + rgi}));
            records.back().Set<uint16_t>(EscRec::kSegmentKind, 1);
            ESCSweepRecord h = TxRecord({255, 0, 0.0, uint8_t(hdetMeasured ? 1 : 0)});
            h.Set<uint16_t>(EscRole::TxMeasFlags(0), 1);
            records.push_back(h);
        }
        const uint16_t s = compute_fixtures::AddSweep(params, 0, 0, records);
        params.sweepInfos[s].groups.Common.Band = 1;
        params.sweepInfos[s].groups.LinSweep.PaStateList = std::move(paStates);
        params.sweepInfos[s].groups.LinSweep.RgiList = std::move(rgiLists);
        params.sweepInfos[s].groups.LinSweep.HdetAvgsList = std::vector<uint8_t>(
            params.sweepInfos[s].groups.LinSweep.PaStateList.size(), 1);
        return s;
    }

    std::vector<int> TxRgis(uint16_t s) const
    {
        std::vector<int> out;
        for (const ESCSweepRecord& r : params.sweeps[s].records)
            if (r.U8(EscRole::PaState(0)) != 255)
                out.push_back(RgiOf(r));
        return out;
    }

    agent_test::CurrentPhone phone;
    emu::FtmEngine ftm{phone.model};
    CESCParams params;
    KeepingHandler handler;
};

TEST_F(ReductionRfic, CutKeepsOneRecordPerRangeAndRestorePredictsFromItsMeasuredRgi)
{
    // Measured 10 stands for 8..13, 20 for 14..23 and 30 (not in the sweep)
    // for 24..33: the first record of that range runs in its place.
    Load(7, {10, 20, 30}, {{10, 8, 13}, {20, 14, 23}, {30, 24, 33}},
         {{8, -21.0}, {10, -20.0}, {12, -19.0}, {14, -18.5}, {16, -17.0}, {20, -15.0}, {26, -12.0}, {28, -11.0}});
    const uint16_t s = AddSweep({10, 12, 16, 20, 26, 28}, {kPa}, {{10, 12, 16, 20, 26, 28}});
    const size_t fullCount = params.sweeps[s].records.size();

    ASSERT_EQ(Thrown([&] { handler.Rfic_RGI_Reduction_Pre_Compute(params, s, Kind::RficFullBias); }),
              "no exception");
    EXPECT_TRUE(handler.DebugHas("TXLUT INFO for  mfg_id: 418  product_id: 51 revision_id: 2"));
    EXPECT_TRUE(handler.DebugHas(" pa_state:  2 lut index:  7"));
    // 10, 20 and, for the range of 30, 26 with its HDET segment (Tx PA
    // state, its own RGI).
    EXPECT_EQ(TxRgis(s), (std::vector<int>{10, 20, 26, 0}));
    EXPECT_EQ(params.sweepInfos[s].groups.LinSweep.RgiList[0], (std::vector<uint8_t>{10, 20, 30}));

    // After the run (HDET segments merged with their Tx record): the tester
    // measured 1 dB above the characterization, the phone read HDET 100 +
    // 10 per dBm over -25 dBm.
    std::vector<ESCSweepRecord>& ran = params.sweeps[s].records;
    for (size_t k = 1; k < ran.size(); ++k) {
        ESCSweepRecord& r = ran[k];
        if ((r.U16(EscRole::TxMeasFlags(0)) & 1) != 0) {
            r.Set<uint8_t>(EscRole::PaState(0), ran[k - 1].U8(EscRole::PaState(0)));
            r.Set<uint8_t>(EscRole::Rgi(0), ran[k - 1].U8(EscRole::Rgi(0)));
            r.Set<uint8_t>(EscRole::HdetAvg(0), 1);
        }
        const uint8_t rgi = RgiOf(r);
        if (r.U8(EscRole::PaState(0)) == 255)
            continue;
        const double dbm = (rgi == 10 ? -20.0 : rgi == 20 ? -15.0 : -12.0) + 1.0;
        ESC_SetMeasuredTxPower(r, Pattern(dbm));
        r.Set<uint16_t>(EscRec::TxMeasRes(0), uint16_t(100 + 10 * (dbm + 25.0)));
    }
    ASSERT_EQ(Thrown([&] {
                  handler.Rfic_RGI_Reduction_Restore_And_Predict(
                      params, s, &CESCMeasHandler::Rfic_Id_Predicted_Power_Compute, Kind::RficFullBias);
              }),
              "no exception");
    const sweep& full = params.sweeps[s];
    // Each Tx record folds into its HDET segment.
    EXPECT_EQ(full.records.size(), fullCount - 6);
    EXPECT_EQ(TxRgis(s), (std::vector<int>{10, 12, 16, 20, 26, 28}));
    EXPECT_EQ(params.sweepInfos[s].groups.LinSweep.RgiList[0], (std::vector<uint8_t>{10, 12, 16, 20, 26, 28}));
    struct Expect {
        uint8_t rgi;
        int db10;
        int hdet;
    } expected[] = {{10, -190, 160}, {12, -180, 170}, {16, -160, 190}, {20, -140, 210}, {26, -110, 240},
                    {28, -100, 250}};
    size_t k = 0;
    for (const ESCSweepRecord& r : full.records) {
        if (r.U8(EscRole::PaState(0)) == 255)
            continue;
        ASSERT_LT(k, std::size(expected));
        EXPECT_EQ(RgiOf(r), expected[k].rgi);
        EXPECT_EQ(ESC_GetMeasuredTxPowerDb10(r), expected[k].db10) << "RGI " << int(expected[k].rgi);
        EXPECT_NEAR(r.U16(EscRec::TxMeasRes(0)), expected[k].hdet, 1) << "RGI " << int(expected[k].rgi);
        ++k;
    }
    // One result per measured Tx record.
    ASSERT_EQ(handler.GetRficReductionResults().size(), 3u);
    EXPECT_EQ(handler.GetRficReductionResults()[1], (std::vector<double>{2, 20, -14.0, 210, -999}));
}

TEST_F(ReductionRfic, FailuresNameTheChipTheLutsOrTheSegments)
{
    AnswerLuts({3, 4});
    Load(3, {10}, {{10, 8, 13}}, {{10, -20.0}, {12, -19.0}});
    uint16_t s = AddSweep({10, 12}, {kPa, 3}, {{10, 12}, {12}});
    EXPECT_EQ(Thrown([&] { handler.Rfic_RGI_Reduction_Pre_Compute(params, s, Kind::RficFullBias); }),
              "Rfic measurement reduction data do not exists for mfg_id 418 product_id 51 revision_id 2 lutIndexes 3 "
              "4. Please check the CASPO spreadsheet params.");

    // A kept stand-in record whose HDET segment the tester does not measure.
    AnswerLuts({7});
    Load(7, {30}, {{30, 8, 33}}, {{10, -20.0}, {30, -10.0}});
    params.sweeps.clear();
    params.sweepInfos.clear();
    s = AddSweep({10, 12}, {kPa}, {{10, 12}}, false);
    EXPECT_EQ(Thrown([&] { handler.Rfic_RGI_Reduction_Pre_Compute(params, s, Kind::RficFullBias); }),
              "HDET segment segment is not the next segment after Tx segment for rgi: 10Mismatched segment found in "
              "sweep Index: 0. Segment No.: 1 and 2");
    EXPECT_TRUE(handler.ErrorHas("HDET segment segment is not the next segment"));
}

TEST_F(ReductionRfic, RepeatedPaStateJoinsItsListsAndPredictionStepsDownToAMeasuredRgi)
{
    AnswerLuts({7, 7});
    Load(7, {12}, {{12, 8, 16}}, {{11, -20.0}, {12, -19.0}, {14, -18.0}});
    const uint16_t s = AddSweep({10, 12}, {kPa, kPa}, {{10, 11}, {12, 14}});
    ASSERT_EQ(Thrown([&] { handler.Rfic_RGI_Reduction_Pre_Compute(params, s, Kind::RficFullBias); }),
              "no exception");
    std::vector<uint8_t> full;
    ASSERT_TRUE(RficMeasReductionData::GetInstance().GetFullRgiList(Kind::RficFullBias, Chip(), 7, full));
    EXPECT_EQ(full, (std::vector<uint8_t>{10, 11, 12, 14}));

    // The range's measured RGI 12 has no point; RGI 11 has one.
    const CESCMeasHandler::RficMeasPoints points = {{11, {-15.0, 700, 0, 0, 0, -999.0}}};
    ESCSweepRecord r = TxRecord({kPa, 14, 0.0});
    ASSERT_EQ(Thrown([&] {
                  handler.Rfic_Id_Predicted_Power_Compute(Kind::RficFullBias, points, 14, r, Chip(), 7, 0, false,
                                                          false, {}, {});
              }),
              "no exception");
    EXPECT_EQ(ESC_GetMeasuredTxPowerDb10(r), -130);  // -15 - (-20) + (-18)
    EXPECT_EQ(r.U32(EscRole::PaBias(0)), 700u);
    EXPECT_EQ(Thrown([&] {
                  handler.Rfic_Id_Predicted_Power_Compute(Kind::RficFullBias, {}, 14, r, Chip(), 7, 0, false, false,
                                                          {}, {});
              }),
              "No RFIC measured power found for needed RGI: 0 in mfg id: 418 product_id: 51 Revision_id: 2 LUT "
              "Index: 7");
}

TEST_F(ReductionRfic, FullBiasPostComputeStoresUnderTheRficKind)
{
    Load(7, {10}, {{10, 8, 13}}, {{10, -20.0}});
    const uint16_t s = AddSweep({10}, {kPa}, {{10}});
    ESC_SetMeasuredTxPower(params.sweeps[s].records[1], Pattern(-18.5));
    ASSERT_EQ(Thrown([&] { handler.Rfic_RGI_Reduction_Full_Bias_Post_Compute(params, s); }), "no exception");
    RgiPowerMap powers;
    ASSERT_TRUE(RficMeasReductionData::GetInstance().GetMeasuredPowers(Kind::RficFullBias, Chip(), 7, powers));
    EXPECT_DOUBLE_EQ(powers.at(10), -18.5);
}

} // namespace reduction_rfic_test
