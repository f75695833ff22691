// Pre-sweep computations on prepared sweeps: the compute-code dispatch and
// its texts, the per-type checks, and the frequency-compensation RGIs taken
// from an earlier linearizer sweep (source sweeps by parameter index, the
// nearest table power, step padding, the steps error).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "ComputeFixtures.h"

namespace compute_pre_test {

using namespace compute_fixtures;

// Records which computation the dispatch ran, with its argument.
class Recorder : public KeepingHandler {
public:
    void Fcomp_RGI_Compute(CESCParams&, uint16_t, uint16_t a) override { calls.push_back("Fcomp " + std::to_string(a)); }
    void Lim_Fcomp_RGI_Compute(CESCParams&, uint16_t, uint16_t a) override
    {
        calls.push_back("Lim " + std::to_string(a));
    }
    void RGI_Deltas_Compute(CESCParams&, uint16_t, uint16_t a) override
    {
        calls.push_back("Deltas " + std::to_string(a));
    }
    void FB_Gain_Param_Meas_Pwr_Compute(CESCParams&, uint16_t, uint16_t a, uint8_t x) override
    {
        calls.push_back("FBMeas " + std::to_string(a) + " " + std::to_string(x));
    }
    void Meas_Reduction_Pre_Sweep_Compute(CESCParams&, uint16_t) override { calls.push_back("Reduction"); }
    void Rfic_Meas_Reduction_Pre_Sweep_Compute(CESCParams&, uint16_t) override { calls.push_back("Rfic"); }
    void Merge_Tx_And_HDET_Segments(RecordList&) override { calls.push_back("Merge"); }
    std::vector<std::string> calls;
};

std::string RunPre(Recorder& handler, CESCParams& params, uint16_t index)
{
    try {
        handler.PreSweepCompute(params, index);
    } catch (const CApplicationException& e) {
        return e.GetMessageText();
    }
    return "";
}

TEST(PreSweepCompute, RunsTheListInOrderWithItsArgumentsAndTexts)
{
    struct Case {
        std::vector<uint16_t> pre, from;
        std::vector<std::string> calls;
        std::vector<std::string> texts;
        std::string error;
    } cases[] = {
        {{3, 5}, {2, 2}, {"Fcomp 2", "Lim 2"},
         {"Performing FreqComp RGI Computation for current sweep.",
          "Performing Limiting FreqComp RGI Computation for current sweep."}, ""},
        {{9, 10}, {1, 4}, {"FBMeas 1 0", "FBMeas 4 1"},
         {"Performing FB Gain parameter computation for current sweep.",
          "Performing FB Gain parameter computation for current sweep."}, ""},
        {{0}, {}, {}, {"No Computation for current sweep."}, ""},
        {{8, 1}, {0, 7}, {"Reduction", "Rfic", "Deltas 7"},
         {"Performing measurement reduction pre-sweep compute.\n",
          "Performing RGI Deltas Computation for current sweep."}, ""},
        {{3, 12}, {2, 2}, {"Fcomp 2"}, {"Performing FreqComp RGI Computation for current sweep."},
         "Pre Sweep Compute Type Incorrect."},
        // The compute-from list ends before the compute list.
        {{3, 5}, {2}, {"Fcomp 2"}, {"Performing FreqComp RGI Computation for current sweep."},
         "\"Compute From Sweep\" has no entry for \"Pre Sweep Compute\" position 1 of sweep 0."},
        {{}, {}, {}, {}, ""},
    };
    for (const Case& c : cases) {
        CESCParams params;
        AddSweep(params, 4, 0, {TxRecord({})});
        params.sweepInfos[0].groups.Compute.PreSweepComputeList = c.pre;
        params.sweepInfos[0].groups.Compute.ComputeFromSweepList = c.from;
        Recorder handler;
        EXPECT_EQ(RunPre(handler, params, 0), c.error);
        EXPECT_EQ(handler.calls, c.calls);
        EXPECT_EQ(handler.debug, c.texts);
    }
}

TEST(PreSweepCompute, MaxBiasSweepNeedsItsCharacterizedRgisAmongTheSweptOnes)
{
    CESCParams params;
    AddSweep(params, 0, 0, {TxRecord({})});
    auto& lin = params.sweepInfos[0].groups.LinSweep;
    lin.PaStateList = {0, 2};
    lin.RgiList = {{10, 20}, {30, 40}};
    lin.CharMeasRgiList = {{10}, {35}};
    params.sweepInfos[0].groups.Compute.PreSweepComputeList = {3};
    params.sweepInfos[0].groups.Compute.ComputeFromSweepList = {0};
    Recorder handler;
    EXPECT_EQ(RunPre(handler, params, 0), "Char Meas RGI 35 for PA state 2 not in range! Please double check Param File");
    EXPECT_TRUE(handler.calls.empty());

    lin.CharMeasRgiList = {{10}, {40}};
    EXPECT_EQ(RunPre(handler, params, 0), "");
    EXPECT_EQ(handler.calls, std::vector<std::string>{"Fcomp 0"});
}

TEST(PreSweepCompute, LinearizerSweepsWithHdetMergeOnce)
{
    struct Case {
        uint16_t type;
        std::vector<uint8_t> hdet;
        size_t merges;
    } cases[] = {{1, {0, 3}, 1}, {7, {0, 3}, 1}, {1, {0, 0}, 0}, {2, {0, 3}, 0}};
    for (const Case& c : cases) {
        CESCParams params;
        AddSweep(params, c.type, 0, {TxRecord({})});
        params.sweepInfos[0].groups.LinSweep.HdetAvgsList = c.hdet;
        Recorder handler;
        EXPECT_EQ(RunPre(handler, params, 0), "");
        EXPECT_EQ(handler.calls.size(), c.merges) << c.type;
    }
}

// A linearizer sweep (parameter index 2) measured in two halves, as a split
// sweep keeps its parameter index, and another sweep that must not count.
void AddLinearizer(CESCParams& params)
{
    AddSweep(params, 1, 2,
             {TxRecord({.pa = 1, .rgi = 30, .dbm = 12.0, .bias = 3000, .icq = 40}),
              TxRecord({.pa = 1, .rgi = 34, .dbm = 14.0, .bias = 3200, .icq = 42}),
              TxRecord({.pa = 1, .rgi = 38, .dbm = 16.0, .bias = 3400, .icq = 44})});
    AddSweep(params, 1, 2,
             {TxRecord({.pa = 1, .rgi = 42, .dbm = 18.0, .bias = 3600, .icq = 46}),
              TxRecord({.pa = 1, .rgi = 46, .dbm = 24.0, .bias = 3800, .icq = 48}),
              TxRecord({.pa = 1, .rgi = 99, .dbm = 20.0, .measured = 0}),      // not measured
              TxRecord({.pa = 1, .rgi = 98, .dbm = 21.0, .kind = 4}),          // Apply-DPD record
              TxRecord({.pa = 1, .rgi = 26, .dbm = 14.0, .bias = 1, .icq = 1})});  // same power: first stays
    AddSweep(params, 1, 5, {TxRecord({.pa = 1, .rgi = 77, .dbm = 15.0})});
}

// A frequency-compensation sweep over two channels with `measured` tester
// records per channel after each configuration record.
uint16_t AddFreqComp(CESCParams& params, uint16_t type, size_t measured)
{
    std::vector<ESCSweepRecord> records;
    for (uint32_t channel : {9612u, 9750u}) {
        records.push_back(ConfigRecord(channel));
        for (size_t k = 0; k < measured; ++k)
            records.push_back(TxRecord({.pa = 1, .rgi = 0, .channel = channel}));
    }
    const uint16_t index = AddSweep(params, type, 3, records);
    params.rfMode = 34;  // a frequency-division band
    return index;
}

void SetSteps(ESCSweepInfo& info, const std::vector<double>& powers, size_t measStepsPerChannel)
{
    auto& steps = info.groups.TxFComp;
    steps.PaStateList.assign(powers.size(), 1);
    steps.PowerList = powers;
    steps.RgiList.assign(powers.size(), 0);
    steps.UseRgiPwrList.assign(powers.size(), 0);
    steps.UseBiasList.assign(powers.size(), 0);
    steps.BiasList.assign(powers.size(), 0);
    steps.PaQuiescentCurrentList.assign(powers.size(), 0);
    steps.PurposeList.assign(powers.size(), 4);
    steps.AptFreqcompOffsetList.assign(powers.size(), 0.0);
    info.MeasStepsPerChannel.assign(measStepsPerChannel, 0.0);
}

std::vector<unsigned> MeasuredRgis(const sweep& s)
{
    std::vector<unsigned> rgis;
    for (const ESCSweepRecord& r : s.records)
        if (r.U8(EscRole::kTesterMeasured) == 1)
            rgis.push_back(RgiOf(r));
    return rgis;
}

TEST(FreqCompRgis, NearestLinearizerPowerFromBothHalvesLowerOnATieAndPaddedToTheMeasurementSteps)
{
    CESCParams params;
    AddLinearizer(params);
    const uint16_t f = AddFreqComp(params, 3, 5);
    // 13.0 lies between 12 and 14: the lower power's RGI; 23.0 is nearest
    // 24.0 (second half); 17.9 nearest 18.0.
    SetSteps(params.sweepInfos[f], {13.0, 23.0, 17.9}, 5);
    KeepingHandler handler;
    handler.Fcomp_RGI_Compute(params, f, 2);
    const std::vector<unsigned> perChannel = {30, 46, 42, 42, 42};
    std::vector<unsigned> expected = perChannel;
    expected.insert(expected.end(), perChannel.begin(), perChannel.end());
    EXPECT_EQ(MeasuredRgis(params.sweeps[f]), expected);
    EXPECT_EQ(params.sweepInfos[f].groups.TxFComp.RgiList, (std::vector<uint32_t>{30, 46, 42}));
    EXPECT_TRUE(handler.DebugHas("FreqComp Sweep RGIs"));
    EXPECT_TRUE(handler.DebugHas("Fcomp PA State : 1, RGI : 46"));
    // The other sweep's data (parameter index 5) was not used; bias and ICQ
    // of a MAX_BIAS frequency-compensation step come with its RGI.
    EXPECT_EQ(params.sweeps[f].records[1].U32(EscRole::PaBias(0)), 3000u);
    EXPECT_EQ(params.sweeps[f].records[2].U32(EscRole::PaCurrent(0)), 48u);
}

TEST(FreqCompRgis, TimeDivisionAndStaggeredTypesAppendRgiZeroSteps)
{
    struct Case {
        int rfMode;
        uint16_t type;
        std::vector<unsigned> perChannel;
    } cases[] = {{10, 3, {30, 46, 0, 0}}, {34, 10, {30, 46, 0, 0}}, {34, 3, {30, 46, 46, 46}}};
    for (const Case& c : cases) {
        CESCParams params;
        AddLinearizer(params);
        const uint16_t f = AddFreqComp(params, c.type, 4);
        params.rfMode = uint8_t(c.rfMode);
        SetSteps(params.sweepInfos[f], {13.0, 23.0}, 2);
        params.sweepInfos[f].MeasStepsPerChannel.assign(c.rfMode == 10 || c.type == 10 ? 2 : 4, 0.0);
        KeepingHandler handler;
        handler.Fcomp_RGI_Compute(params, f, 2);
        std::vector<unsigned> expected = c.perChannel;
        expected.insert(expected.end(), c.perChannel.begin(), c.perChannel.end());
        EXPECT_EQ(MeasuredRgis(params.sweeps[f]), expected) << c.rfMode << " " << c.type;
    }
}

std::string FcompError(CESCParams& params, uint16_t f)
{
    KeepingHandler handler;
    try {
        handler.Fcomp_RGI_Compute(params, f, 2);
    } catch (const CApplicationException& e) {
        return e.GetMessageText();
    }
    return "";
}

TEST(FreqCompRgis, ErrorsNameTheRangeTheStepsAndTheSweep)
{
    {
        CESCParams params;
        AddLinearizer(params);
        const uint16_t f = AddFreqComp(params, 3, 3);
        SetSteps(params.sweepInfos[f], {10.0}, 3);
        EXPECT_EQ(FcompError(params, f),
                  "FreqComp PA1 =>  FreqComp Tx power of 10 dBm falls outside the linearizer swept power range of "
                  "24 and 12 dBm.\n Either adjust the FreqComp level for this PA or adjust linearizer measurement "
                  "range to include this level.");
    }
    {
        // Power plus APT offset outside the range on an APT sweep.
        CESCParams params;
        AddLinearizer(params);
        const uint16_t f = AddFreqComp(params, 4, 3);
        SetSteps(params.sweepInfos[f], {23.0}, 3);
        params.sweepInfos[f].groups.TxFComp.AptFreqcompOffsetList = {1.5};
        EXPECT_NE(FcompError(params, f).find(" FreqComp Tx power + APT Freq Offset of 24.5 dBm falls outside"),
                  std::string::npos);
    }
    {
        // Four measured records per channel against three computed steps.
        CESCParams params;
        AddLinearizer(params);
        const uint16_t f = AddFreqComp(params, 3, 4);
        SetSteps(params.sweepInfos[f], {13.0, 23.0, 17.9}, 3);
        const std::string text = FcompError(params, f);
        EXPECT_EQ(text.rfind("Number of Measurement Steps per Channel in Fcomp Sweep cannot be greater than size of "
                             "calculated RGI List\nThey are 4 and 3 respectively.\nSweepAgent\\ESCMeasHandler::"
                             "CESCMeasHandler::Fcomp_RGI_Compute::",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find("\nFailing on sweep: 3\n30,46,42,"), std::string::npos) << text;
    }
    {
        // No linearizer data for the step's PA state.
        CESCParams params;
        AddLinearizer(params);
        const uint16_t f = AddFreqComp(params, 3, 3);
        SetSteps(params.sweepInfos[f], {13.0}, 3);
        params.sweepInfos[f].groups.TxFComp.PaStateList = {2};
        const std::string text = FcompError(params, f);
        EXPECT_NE(text.find("FreqComp PA2 => no linearizer measured powers"), std::string::npos) << text;
        EXPECT_NE(text.find("sweep 3, step 0"), std::string::npos) << text;
    }
}

TEST(FreqCompRgis, StepGivenAsRgiOnAnAptSweepTakesBiasAtItsPowerPlusOffsetClamped)
{
    struct Case {
        uint32_t rgi;
        double offset;
        uint32_t bias;
    } cases[] = {{34, 0.0, 3200}, {34, 3.9, 3600}, {46, 5.0, 3800}, {30, -9.0, 3200}};
    for (const Case& c : cases) {
        CESCParams params;
        AddLinearizer(params);
        const uint16_t f = AddFreqComp(params, 4, 1);
        SetSteps(params.sweepInfos[f], {0.0}, 1);
        auto& steps = params.sweepInfos[f].groups.TxFComp;
        steps.UseRgiPwrList = {1};
        steps.RgiList = {c.rgi};
        steps.AptFreqcompOffsetList = {c.offset};
        KeepingHandler handler;
        handler.Fcomp_RGI_Compute(params, f, 2);
        EXPECT_EQ(RgiOf(params.sweeps[f].records[1]), c.rgi);
        EXPECT_EQ(params.sweeps[f].records[1].U32(EscRole::PaBias(0)), c.bias) << c.rgi << " " << c.offset;
        EXPECT_EQ(steps.BiasList.at(0), c.bias);
    }
}

TEST(FreqCompRgis, LimitingStepGoesToItsPositionAfterEachConfiguration)
{
    CESCParams params;
    AddLinearizer(params);
    const uint16_t f = AddFreqComp(params, 3, 3);
    SetSteps(params.sweepInfos[f], {13.0, 23.0, 18.0}, 3);
    params.sweepInfos[f].groups.TxFComp.PurposeList = {4, 5, 4};
    KeepingHandler handler;
    handler.Lim_Fcomp_RGI_Compute(params, f, 2);
    // Only the second measured record of each channel gets the limiting RGI.
    EXPECT_EQ(MeasuredRgis(params.sweeps[f]), (std::vector<unsigned>{0, 46, 0, 0, 46, 0}));
}

} // namespace compute_pre_test
