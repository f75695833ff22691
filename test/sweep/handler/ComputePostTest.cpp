// Post-sweep computations on prepared sweeps: the compute-code dispatch and
// its texts, the per-type fix-ups, the XPT results handed to later sweeps by
// parameter index, the characterized-RGI completion of a max-bias sweep, the
// delay and Pin-calibration M-line settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"
#include "sweep/AptCharTables.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "ComputeFixtures.h"

namespace compute_post_test {

using namespace compute_fixtures;

class Recorder : public KeepingHandler {
public:
    void XPT_Populate_SegInfo_For_Pwr_Swp(CESCParams&, uint16_t, uint16_t f) override
    {
        calls.push_back("SegInfo " + std::to_string(f));
    }
    void Tx_Int_Cal_Lin_Offset_Absolute_Power_Compute(CESCParams&, uint16_t) override { calls.push_back("LinOffset"); }
    void Tx_Int_Cal_Absolute_Power_Compute(CESCParams&, uint16_t) override { calls.push_back("Absolute"); }
    void XPT_Populate_MLine_RGI_For_Delay_Swp(CESCParams&, uint16_t, uint16_t f) override
    {
        calls.push_back("Delay " + std::to_string(f));
    }
    void XPT_Populate_MLine_Bias_Rgi_For_PinCal_Swp(CESCParams&, uint16_t, uint16_t f) override
    {
        calls.push_back("Pin " + std::to_string(f));
    }
    void Char_Meas_Rgi_Pwr_Compute(CESCParams&, uint16_t) override { calls.push_back("CharMeas"); }
    void Meas_Reduction_Post_Sweep_Compute(CESCParams&, uint16_t) override { calls.push_back("Reduction"); }
    void Rfic_Meas_Reduction_Post_Sweep_Compute(CESCParams&, uint16_t) override { calls.push_back("Rfic"); }
    void Merge_Tx_And_HDET_Segments(RecordList&) override { calls.push_back("MergeHdet"); }
    void Merge_Delay_Cap_And_Delay_Proc_Segments(RecordList&) override { calls.push_back("MergeDelay"); }
    void GenerateRecordsforCApaths(RecordList&, const ESCSweepInfo&) override { calls.push_back("CAPaths"); }
    std::vector<std::string> calls;
};

TEST(PostSweepCompute, RunsTheFixUpsThenTheListWithItsTexts)
{
    const std::string longText =
        "Computing Tx Internal Cal Power Offsets and Absolute Powers. Tx Internal Cal Absolute powers cannot be used "
        "for this post Compute because INT APT/XPT3 Sweep and FullBias/XPT SWP1 rgi list is different. ";
    struct Case {
        uint16_t type;
        std::vector<uint16_t> post, computeFor;
        std::vector<std::string> calls, texts;
        std::string error;
        std::vector<uint8_t> hdet = {};
        uint8_t caPaths = 0;
    } cases[] = {
        {4, {0}, {}, {}, {"No Post Sweep Computation"}, ""},
        {4, {10}, {}, {}, {}, "Post Sweep Compute Type Incorrect"},
        {4, {3}, {}, {"Absolute"}, {"Computing Tx Internal Cal Absolute powers"}, ""},
        {4, {3, 9}, {}, {"LinOffset", "Reduction", "Rfic"},
         {longText, "Performing measurement reduction post-sweep compute.\n"}, ""},
        {6, {1, 4, 5}, {5, 6, 7}, {"SegInfo 5", "Delay 6", "Pin 7"},
         {"Performing Post XPT SWP2 Computation",
          "Performing Post XPT SWP2 Computation for saving MLine RGI for Delay Sweep",
          "Performing Post XPT SWP2 Computation for saving MLine Bias and RGI for Pin Cal Sweep"}, ""},
        // The compute-for list ends before the compute list.
        {6, {1, 4}, {5}, {"SegInfo 5"}, {"Performing Post XPT SWP2 Computation"},
         "\"Compute For Sweep\" has no entry for \"Post Sweep Compute\" position 1 of sweep 0."},
        {1, {}, {}, {"MergeHdet"}, {}, "", {0, 2}},
        {9, {}, {}, {"MergeDelay"}, {}, ""},
        {8, {}, {}, {"CAPaths"}, {}, "", {}, 1},
        {11, {8}, {}, {"CAPaths", "CharMeas"}, {"Computing Meas Pwr on Rgi based on reference XML data"}, "", {}, 1},
    };
    for (const Case& c : cases) {
        CESCParams params;
        AddSweep(params, c.type, 0, {TxRecord({})});
        auto& info = params.sweepInfos[0];
        info.groups.Compute.PostSweepComputeList = c.post;
        info.groups.Compute.ComputeForSweepList = c.computeFor;
        info.groups.LinSweep.HdetAvgsList = c.hdet;
        info.CAPathFlag = c.caPaths;
        Recorder handler;
        std::string error;
        try {
            handler.PostSweepCompute(params, 0);
        } catch (const CApplicationException& e) {
            error = e.GetMessageText();
        }
        EXPECT_EQ(error, c.error) << c.type;
        EXPECT_EQ(handler.calls, c.calls) << c.type;
        EXPECT_EQ(handler.debug, c.texts) << c.type;
    }
}

TEST(PostSweepCompute, MaxBiasSweepWithAFullCharacterizedListMustStartWithCode8)
{
    struct Case {
        std::vector<std::vector<uint8_t>> chars;
        std::vector<uint16_t> post;
        bool fails;
    } cases[] = {{{{10}, {20}}, {0}, true}, {{{10}, {20}}, {}, true}, {{{10}, {20}}, {8, 0}, false},
                 {{{10}}, {0}, false}};
    for (const Case& c : cases) {
        CESCParams params;
        AddSweep(params, 0, 0, {TxRecord({})});
        auto& info = params.sweepInfos[0];
        info.groups.LinSweep.PaStateList = {1, 2};
        info.groups.LinSweep.CharMeasRgiList = c.chars;
        info.groups.Compute.PostSweepComputeList = c.post;
        Recorder handler;
        std::string error;
        try {
            handler.PostSweepCompute(params, 0);
        } catch (const CApplicationException& e) {
            error = e.GetMessageText();
        }
        EXPECT_EQ(error.empty(), !c.fails) << error;
        if (c.fails)
            EXPECT_EQ(error, "Post Sweep Compute Type Incorrect! Must handle characterized measurement RGI List "
                             "Sweep for Max Bias Linearizer");
    }
}

// XPT sweep-2 result fields.
constexpr size_t kDpdPresent = 6675, kDpdMode = 6676, kMeasuredCount = 6677, kCalculatedCount = 6678,
                 kMeasuredPowers = 6679, kCalculatedPowers = 6699, kDetroughPresent = 6719, kDetroughMode = 6721,
                 kDetroughCount = 6728, kDetroughPowers = 6730, kMeasured = 7703, kCalculated = 8443,
                 kDetrough = 9183;

struct Dpd {
    int16_t power;
    uint8_t valid;
    uint16_t rgi;
    uint16_t bias;
    uint8_t pa;
    uint8_t dataType;
    uint16_t firstValue;
};

void PutDpd(ESCSweepRecord& r, size_t powers, size_t entries, unsigned k, const Dpd& d)
{
    r.Set<int16_t>(powers + 2 * k, d.power);
    const size_t at = entries + 74 * k;
    r.Set<uint8_t>(at, d.valid);
    r.Set<uint16_t>(at + 2, d.rgi);
    r.Set<uint16_t>(at + 4, d.bias);
    r.Set<uint8_t>(at + 6, d.pa);
    r.Set<uint8_t>(at + 7, d.dataType);
    for (unsigned v = 0; v < 32; ++v)
        r.Set<uint16_t>(at + 10 + 2 * v, uint16_t(d.firstValue + v));
}

ESCSweepRecord DpdRecord(uint8_t mode, const std::vector<Dpd>& measured, const std::vector<Dpd>& calculated = {})
{
    ESCSweepRecord r = TxRecord({.measured = 0});
    r.Set<uint8_t>(kDpdPresent, 1);
    r.Set<uint8_t>(kDpdMode, mode);
    r.Set<uint8_t>(kMeasuredCount, uint8_t(measured.size()));
    r.Set<uint8_t>(kCalculatedCount, uint8_t(calculated.size()));
    for (unsigned k = 0; k < measured.size(); ++k)
        PutDpd(r, kMeasuredPowers, kMeasured, k, measured[k]);
    for (unsigned k = 0; k < calculated.size(); ++k)
        PutDpd(r, kCalculatedPowers, kCalculated, k, calculated[k]);
    return r;
}

ESCSweepRecord DetroughRecord(int16_t power, uint8_t valid, uint8_t selector, uint16_t firstValue)
{
    ESCSweepRecord r = TxRecord({.measured = 0});
    r.Set<uint8_t>(kDetroughPresent, 1);
    r.Set<uint8_t>(kDetroughMode, 2);
    r.Set<uint8_t>(kDetroughCount, 1);
    r.Set<int16_t>(kDetroughPowers, power);
    r.Set<uint8_t>(kDetrough, valid);
    r.Set<uint8_t>(kDetrough + 1, selector);
    for (unsigned v = 0; v < 128; ++v)
        r.Set<uint16_t>(kDetrough + 2 + 2 * v, uint16_t(firstValue + v));
    return r;
}

ESCSweepRecord ApplyDpd(uint8_t mode, int16_t power, uint8_t pa = 9, uint8_t rgi = 9)
{
    ESCSweepRecord r = TxRecord({.pa = pa, .rgi = rgi, .kind = 4});
    r.Set<uint8_t>(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kXptMode, mode);
    r.Set<int16_t>(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kExpectedPower, power);
    return r;
}

// An XPT sweep 2 (sweep 0): two EPT records (only the second counts; its
// calculated 1200 replaces its measured 1200), one ET record and its
// detrough; sweeps 1 and 2 are the two halves of parameter index 7, sweep 3
// has another parameter index.
CESCParams XptParams()
{
    CESCParams params;
    AddSweep(params, 6, 0,
             {DpdRecord(1, {{800, 1, 30, 90, 2, 1, 100}}),
              DpdRecord(1, {{1000, 1, 40, 100, 2, 1, 200}, {1200, 1, 44, 110, 2, 1, 300}},
                        {{1200, 1, 50, 120, 2, 0, 400}}),
              DpdRecord(2, {{1600, 1, 64, 130, 3, 1, 500}, {1700, 0, 66, 140, 3, 1, 600}}),
              DetroughRecord(1600, 1, 1, 700), DetroughRecord(1700, 1, 0, 800)});
    AddSweep(params, 7, 7, {ApplyDpd(1, 1000), ApplyDpd(1, 1200), TxRecord({.pa = 5, .rgi = 5})});
    AddSweep(params, 7, 7, {ApplyDpd(2, 1600), ApplyDpd(2, 1700)});
    AddSweep(params, 7, 8, {ApplyDpd(1, 1000)});
    return params;
}

TEST(XptResultsForLaterSweeps, DpdTablesReachTheApplyDpdRecordsOfBothHalves)
{
    using namespace EscRole;
    CESCParams params = XptParams();
    KeepingHandler handler;
    handler.XPT_Populate_SegInfo_For_Pwr_Swp(params, 0, 7);
    const auto& first = params.sweeps[1].records;
    EXPECT_EQ(RgiOf(first[0]), 40);
    EXPECT_EQ(first[0].U8(PaState(0)), 2);
    EXPECT_EQ(first[0].U32(PaBias(0)), 100u);
    EXPECT_EQ(first[0].U8(4274), 2);
    EXPECT_EQ(first[0].U8(7710), 1);
    EXPECT_EQ(first[0].U16(7713), 200);      // measured: first table at 7713
    EXPECT_EQ(first[0].U16(7745), 216);      // second table
    EXPECT_EQ(RgiOf(first[1]), 50);          // the calculated entry replaced the measured one
    EXPECT_EQ(first[1].U8(7710), 0);
    EXPECT_EQ(first[1].U16(8453), 400);      // calculated: first calculated entry's tables
    EXPECT_EQ(RgiOf(first[2]), 5);           // not an Apply-DPD record
    const auto& second = params.sweeps[2].records;
    EXPECT_EQ(RgiOf(second[0]), 64);
    EXPECT_EQ(second[0].U8(9183), 1);
    EXPECT_EQ(second[0].U16(9185), 700);     // selector set: the first detrough table
    // A zero valid flag keeps the record's own settings; its detrough
    // still arrives (selector 0: the second table).
    EXPECT_EQ(RgiOf(second[1]), 9);
    EXPECT_EQ(second[1].U8(PaState(0)), 9);
    EXPECT_EQ(second[1].U16(11765), 800);
    EXPECT_EQ(RgiOf(params.sweeps[3].records[0]), 9);  // other parameter index
}

TEST(XptResultsForLaterSweeps, MissingModeOrPowerIsNamedWithTheSegment)
{
    struct Case {
        uint8_t mode;
        int16_t power;
        std::string error;
    } cases[] = {
        {1, 800, "Incorrect Requested Power 800 in Apply DPD segment for segment number 1."},  // first EPT record lost
        {0, 1000, "Incorrect XPT Mode 0 in Apply DPD segment for segment number 1."},
        {1, -5, "Incorrect Requested Power 65531 in Apply DPD segment for segment number 1."},
    };
    for (const Case& c : cases) {
        CESCParams params = XptParams();
        params.sweeps[1].records[1] = ApplyDpd(c.mode, c.power);
        KeepingHandler handler;
        try {
            handler.XPT_Populate_SegInfo_For_Pwr_Swp(params, 0, 7);
            FAIL() << "no exception";
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(), c.error);
        }
        EXPECT_EQ(RgiOf(params.sweeps[1].records[0]), 40);  // the record before was already updated
    }
    CESCParams params = XptParams();
    params.sweeps[0].records[0].Set<uint8_t>(kDpdMode, 3);
    KeepingHandler handler;
    EXPECT_THROW(handler.XPT_Populate_SegInfo_For_Pwr_Swp(params, 0, 7), CApplicationException);
}

TEST(XptResultsForLaterSweeps, MLineRgiOfTheDelaySweepAndItsCeiling)
{
    struct Case {
        uint8_t rgi;
        uint8_t expected;
        bool reported;
    } cases[] = {{20, 86, false}, {189, 255, false}, {240, 255, true}};
    for (const Case& c : cases) {
        CESCParams params = XptParams();
        ESCSweepRecord capture = TxRecord({.rgi = c.rgi, .kind = 7});
        AddSweep(params, 9, 4, {capture, TxRecord({.rgi = c.rgi, .kind = 6})});
        KeepingHandler handler;
        handler.XPT_Populate_MLine_RGI_For_Delay_Swp(params, 0, 4);
        // The ET M-line RGI is the one of the highest requested power (1700: 66).
        EXPECT_EQ(RgiOf(params.sweeps[4].records[0]), c.expected);
        EXPECT_EQ(RgiOf(params.sweeps[4].records[1]), c.rgi);
        EXPECT_EQ(handler.ErrorHas("exceeds 255"), c.reported);
    }
    CESCParams params = XptParams();
    KeepingHandler handler;
    try {
        handler.XPT_Populate_MLine_RGI_For_Delay_Swp(params, 0, 4);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Delay Cal Sweep Index not Found");
    }
}

TEST(XptResultsForLaterSweeps, PinCalRecordsTakeTheSecondHighestPowersRgiAndBias)
{
    CESCParams params;
    AddSweep(params, 6, 0,
             {DpdRecord(1, {{100, 1, 10, 500, 1, 1, 0}, {200, 1, 20, 600, 1, 1, 0}, {300, 1, 30, 700, 1, 1, 0}})});
    AddSweep(params, 15, 4, {TxRecord({.pa = 3, .rgi = 5, .kind = 8}), TxRecord({.pa = 3, .rgi = 5, .kind = 9})});
    params.sweepInfos[1].PinCalPaStateList = {2, 3};
    params.sweepInfos[1].PinCalXptActionList = {2, 1};
    KeepingHandler handler;
    handler.XPT_Populate_MLine_Bias_Rgi_For_PinCal_Swp(params, 0, 4);
    EXPECT_EQ(RgiOf(params.sweeps[1].records[0]), 25);
    EXPECT_EQ(params.sweeps[1].records[0].U32(EscRole::PaBias(0)), 600u);
    EXPECT_EQ(RgiOf(params.sweeps[1].records[1]), 5);

    params.sweeps[1].records[0] = TxRecord({.pa = 4, .rgi = 5, .kind = 8});
    try {
        handler.XPT_Populate_MLine_Bias_Rgi_For_PinCal_Swp(params, 0, 4);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Pin Cal is enabled but MLine data is not available for XPT Action:65535 or PA "
                                      "State:4. Either include this PA State in MLine sweep or remove in Pin Cal "
                                      "sweep.");
    }
    EXPECT_THROW(handler.XPT_Populate_MLine_Bias_Rgi_For_PinCal_Swp(params, 0, 9), CApplicationException);
}

TEST(DelayMerge, LaterCaptureOfAChannelWinsAndAMissingChannelIsNamed)
{
    using namespace EscRole;
    auto capture = [](uint32_t channel, uint8_t rgi) { return TxRecord({.rgi = rgi, .kind = 7, .channel = channel}); };
    auto processing = [](int32_t channel) {
        ESCSweepRecord r = TxRecord({.rgi = 1, .kind = 6, .channel = 1});
        r.Set<int32_t>(4298, channel);
        return r;
    };
    std::vector<ESCSweepRecord> records = {capture(100, 10), capture(100, 11), processing(100)};
    KeepingHandler handler;
    handler.Merge_Delay_Cap_And_Delay_Proc_Segments(records);
    EXPECT_EQ(RgiOf(records[2]), 11);
    records.push_back(processing(555));
    try {
        handler.Merge_Delay_Cap_And_Delay_Proc_Segments(records);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Incorrect Channel 555 in Delay Proc segment for segment number 3.");
    }
}

// A max-bias sweep that measured RGIs 20 and 22 of PA state 1 (its RGI list
// 20, 21, 22); the characterization gives 21 a power 0.35 dB below 20.
CESCParams CharMeasParams()
{
    CESCParams params;
    params.rfMode = 34;
    params.name = "LTE B1";
    AddSweep(params, 0, 0,
             {TxRecord({.pa = 1, .rgi = 20, .dbm = -5.0}), TxRecord({.pa = 1, .rgi = 22, .dbm = 1.0})});
    auto& lin = params.sweepInfos[0].groups.LinSweep;
    lin.PaStateList = {1};
    lin.RgiList = {{20, 21, 22}};
    lin.CharMeasRgiList = {{20, 22}};
    lin.BiasList = {{700, 710, 720}};
    lin.IcqList = {{1, 2, 3}};
    lin.SegmentLengthList = {{1000, 1000, 1000}};
    lin.HdetAvgsList = {0};
    lin.LpmHdetAvgsList = {0};
    return params;
}

TEST(CharacterizedRgiCompletion, MeasuredRgisKeepTheirRecordsOthersDeriveFromTheNearest)
{
    APTCharTableGeneratorV5_RgiVsPwr::Table()[{34, 0}] = {{1, {{20, 5.0}, {21, 4.65}, {22, 6.0}}}};
    GetGlobalRepository()->SetBool("AptCharTblV5_RgiVsPwr_Present", true, 3);
    CESCParams params = CharMeasParams();
    KeepingHandler handler;
    handler.Char_Meas_Rgi_Pwr_Compute(params, 0);
    const auto& records = params.sweeps[0].records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(RgiOf(records[0]), 20);
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(records[0]), 65486.0);
    EXPECT_EQ(RgiOf(records[1]), 21);
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(records[1]), 65482.0);  // 65486 - 3.5, truncated
    EXPECT_EQ(records[1].U32(EscRole::PaBias(0)), 710u);
    EXPECT_EQ(RgiOf(records[2]), 22);
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(records[2]), 10.0);
    EXPECT_EQ(params.sweeps[0].testerSteps.size(), 5u);  // the segment list keeps its entries

    // An RGI the characterization lacks counts as 0.0 dB.
    APTCharTableGeneratorV5_RgiVsPwr::Table()[{34, 0}] = {{1, {{20, 5.0}, {22, 6.0}}}};
    params = CharMeasParams();
    handler.Char_Meas_Rgi_Pwr_Compute(params, 0);
    EXPECT_DOUBLE_EQ(ESC_GetMeasuredTxPowerRaw(params.sweeps[0].records[1]), 65436.0);

    // Without characterization data.
    GetGlobalRepository()->RemoveValue("AptCharTblV5_RgiVsPwr_Present");
    params = CharMeasParams();
    try {
        handler.Char_Meas_Rgi_Pwr_Compute(params, 0);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(),
                  "No APT Char Data is available for the following configuration. RF Mode:34, Device:0");
        std::string file;
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        EXPECT_EQ(line, 4776);
    }
    APTCharTableGeneratorV5_RgiVsPwr::Table().erase({34, 0});
    GetGlobalRepository()->SetBool("AptCharTblV5_RgiVsPwr_Present", true, 3);
    params = CharMeasParams();
    try {
        handler.Char_Meas_Rgi_Pwr_Compute(params, 0);
        FAIL() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(),
                  "No APT Char Data is available for the following configuration. RF Mode: 34, Band: LTE B1");
    }
    GetGlobalRepository()->RemoveValue("AptCharTblV5_RgiVsPwr_Present");
}

TEST(CharacterizedRgiCompletion, HdetRecordsAndRgisWithoutAMeasuredReferenceStayUnchanged)
{
    APTCharTableGeneratorV5_RgiVsPwr::Table()[{34, 0}] = {{1, {{20, 5.0}, {21, 4.65}, {22, 6.0}}}};
    GetGlobalRepository()->SetBool("AptCharTblV5_RgiVsPwr_Present", true, 3);
    // Nothing measured yet: RGI 19's nearest characterized RGI (20) has no
    // record to derive from.
    CESCParams params = CharMeasParams();
    params.sweeps[0].records.clear();
    params.sweeps[0].testerSteps.clear();
    params.sweepInfos[0].groups.LinSweep.RgiList = {{19, 20, 22}};
    KeepingHandler handler;
    handler.Char_Meas_Rgi_Pwr_Compute(params, 0);
    EXPECT_TRUE(handler.DebugHas("(PA state 1, RGI 19) has no measured reference RGI yet; unchanged."));

    // With HDET averaging every RGI gets an HDET record (PA state 255),
    // which matches no PA state.
    params = CharMeasParams();
    params.sweepInfos[0].groups.LinSweep.HdetAvgsList = {4};
    KeepingHandler hdet;
    hdet.Char_Meas_Rgi_Pwr_Compute(params, 0);
    EXPECT_TRUE(hdet.DebugHas("(PA state 255, RGI 0) matches no PA state; unchanged."));
    size_t hdetRecords = 0;
    for (const ESCSweepRecord& r : params.sweeps[0].records)
        hdetRecords += r.U8(EscRole::PaState(0)) == 255 && r.U8(EscRole::HdetAvg(0)) == 4 ? 1 : 0;
    EXPECT_EQ(hdetRecords, 3u);
    APTCharTableGeneratorV5_RgiVsPwr::Table().erase({34, 0});
    GetGlobalRepository()->RemoveValue("AptCharTblV5_RgiVsPwr_Present");
}

} // namespace compute_post_test
