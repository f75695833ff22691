#include <gtest/gtest.h>

#include <memory>

#include "ImageDecoder.h"
#include "sweep/CMatrixModeSequence.h"

namespace {

enum class Kind { Radio, Retune, Fbrx, Wait };

// A segment as the builders leave it, and its segment timing (one timing per
// segment, the FBRx measurements tester-measured).
void Add(sweep& sw, Kind kind, uint16_t us)
{
    CalSeqSegment s;
    CalSeqSegmentHeader_Init(s);
    s.Set<uint16_t>(SweepSlot::kSegDuration, us);
    if (kind == Kind::Radio || kind == Kind::Retune) {
        s.bytes[16] = 1;
        s.Set<uint16_t>(SweepSlot::kSegBuildCode, 1);
        s.radioSetup = std::make_unique<ftm_cal_seq_bld_radio_setup_params>();
        s.radioSetup->bytes[0] = 1;
        s.radioSetup->bytes[1] = kind == Kind::Retune ? 3 : 0;
    } else if (kind == Kind::Fbrx) {
        s.bytes[0] = 1;
        s.bytes[17] = 1;
        s.Set<uint16_t>(SweepSlot::kSegExecCode, 9);
        s.fbrxExec = std::make_unique<ftm_seq_cal_exec_fbrxgain_parameters>();
        s.fbrxExec->variant = 1;
    }
    TesterStepRecord t = BlankTesterStep();
    t.durationMs = us / 1000.0;
    t.execute = kind == Kind::Fbrx ? 1 : 0;
    t.segmentIndex = int32_t(sw.segments.size());
    sw.AppendSegment(s);
    sw.testerSteps.push_back(t);
}

sweep Build(const std::vector<std::pair<Kind, uint16_t>>& list)
{
    sweep sw;
    for (const auto& [k, us] : list)
        Add(sw, k, us);
    return sw;
}

std::vector<uint16_t> Durations(const sweep& sw)
{
    std::vector<uint16_t> d;
    for (const CalSeqSegment& s : sw.segments)
        d.push_back(s.Get<uint16_t>(SweepSlot::kSegDuration));
    return d;
}

std::vector<double> StepTimes(const sweep& sw)
{
    std::vector<double> d;
    for (const TesterStepRecord& t : sw.testerSteps)
        d.push_back(t.durationMs);
    return d;
}

} // namespace

TEST(MatrixModeSequence, MeasurementsAreMovedOntoWholeFrames)
{
    sweep sw = Build({{Kind::Radio, 1000}, {Kind::Fbrx, 1000}, {Kind::Wait, 2000}, {Kind::Radio, 1000},
                      {Kind::Fbrx, 1000}});
    CMatrixModeSequence m;
    m.Transform(sw);
    EXPECT_EQ(m.framePeriod, 4000);
    EXPECT_EQ(m.step, 1000);
    EXPECT_EQ(m.startPosition, 1);
    // One whole period between the measurements already: one more period.
    EXPECT_EQ(Durations(sw), (std::vector<uint16_t>{1000, 1000, 2000, 5000, 1000}));
    EXPECT_EQ(StepTimes(sw), (std::vector<double>{1, 1, 2, 1, 1, 1, 1, 1, 1}));
    // Frames of four steps from the step before the first measured one; the
    // last, incomplete group is dropped.
    ASSERT_EQ(sw.keyedTesterSteps.size(), 2u);
    EXPECT_EQ(sw.keyedTesterSteps[0].size(), 4u);
    EXPECT_EQ(sw.keyedTesterSteps[1].size(), 4u);
    EXPECT_EQ(sw.keyedTesterSteps[0][1].execute, 1);
    EXPECT_EQ(sw.testerSteps.back().segmentIndex, 4);
}

TEST(MatrixModeSequence, FillSteps)
{
    sweep sw = Build({{Kind::Fbrx, 1000}, {Kind::Wait, 3000}, {Kind::Fbrx, 1000}, {Kind::Wait, 8000},
                      {Kind::Wait, 3000}});
    CMatrixModeSequence m;
    ASSERT_TRUE(m.FindPeriod(sw));
    EXPECT_EQ(m.framePeriod, 4000);
    struct Case {
        int32_t from, to;
        uint32_t pad;
    } cases[] = {
        {2, 4, 3},  // 9000 us: three steps to the next whole period
        {0, 2, 4},  // exactly one period: a full period more
        {1, 4, 4},  // 12000 us, three whole periods: still one full period
        {2, 5, 4},  // 17000 us
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.ComputeFillSteps(sw, c.from, c.to), c.pad) << c.from << ".." << c.to;
}

TEST(MatrixModeSequence, OverlongSegmentBecomesNoOperationsAndIndicesShift)
{
    sweep sw = Build({{Kind::Radio, 1000}, {Kind::Fbrx, 1000}, {Kind::Wait, 2000}, {Kind::Radio, 1000},
                      {Kind::Fbrx, 1000}, {Kind::Wait, 1000}, {Kind::Radio, 64000}, {Kind::Fbrx, 1000}});
    CMatrixModeSequence m;
    m.Transform(sw);
    // The second fill needs 66000 us: the radio segment becomes a one-step
    // no-operation and two copies go before it.
    EXPECT_EQ(Durations(sw), (std::vector<uint16_t>{1000, 1000, 2000, 5000, 1000, 1000, 1000, 1000, 1000, 1000}));
    for (size_t k : {6u, 7u, 8u}) {
        const CalSeqSegment& s = sw.segments[k];
        EXPECT_EQ(s.bytes[1], 1);
        EXPECT_EQ(s.bytes[0], 0);
        EXPECT_EQ(s.bytes[16], 0);
        EXPECT_EQ(s.bytes[17], 0);
        EXPECT_EQ(s.radioSetup, nullptr);
    }
    EXPECT_NE(sw.segments[9].fbrxExec, nullptr);
    // The phone-side images of the no-operation segments, read independently.
    ImageDecoder dec;
    for (size_t k : {6u, 7u, 8u, 9u})
        dec.Add("segment", sw.segments[k].bytes.data(), sw.segments[k].bytes.size());
    const auto images = dec.Decode();
    ASSERT_EQ(images.size(), 4u);
    for (size_t k = 0; k < 3; ++k)
        ExpectFields(images[k], {{"filler", 1}, {"content", 0}, {"duration", 1000}, {"word16", 0}, {"build_code", 1}},
                     "no-operation " + std::to_string(k));
    ExpectFields(images[3], {{"filler", 0}, {"content", 1}, {"exec_code", 9}, {"word16", 256}}, "measurement");
    // Two 1-ms steps were inserted where the radio segment starts; the
    // measured step behind them follows its segment to position 9.
    ASSERT_EQ(sw.testerSteps.size(), 14u);
    EXPECT_EQ(sw.testerSteps[10].durationMs, 1.0);
    EXPECT_EQ(sw.testerSteps[11].durationMs, 1.0);
    EXPECT_EQ(sw.testerSteps[10].execute, 0);
    EXPECT_EQ(sw.testerSteps[12].durationMs, 64.0);
    EXPECT_EQ(sw.testerSteps[13].segmentIndex, 9);
    EXPECT_EQ(sw.testerSteps[8].segmentIndex, 4);  // before the insertion point: unchanged
}

TEST(MatrixModeSequence, SweepsLeftAsBuilt)
{
    struct Case {
        const char* what;
        sweep sw;
        bool framed;
    };
    std::vector<Case> cases;
    cases.push_back({"one FBRx measurement", Build({{Kind::Radio, 1000}, {Kind::Fbrx, 1000}, {Kind::Wait, 500}}), false});
    cases.push_back({"measurement after a retune only",
                     Build({{Kind::Radio, 1000}, {Kind::Fbrx, 1000}, {Kind::Wait, 2000}, {Kind::Retune, 1000},
                            {Kind::Fbrx, 1000}}),
                     true});
    cases.push_back({"measurement of no duration",
                     Build({{Kind::Radio, 1000}, {Kind::Fbrx, 0}, {Kind::Wait, 2000}, {Kind::Radio, 1000},
                            {Kind::Fbrx, 0}}),
                     false});
    cases.push_back({"first timing tester-measured",
                     Build({{Kind::Fbrx, 1000}, {Kind::Wait, 2000}, {Kind::Radio, 1000}, {Kind::Fbrx, 1000}}), false});
    {
        // The first timing covers three segments: the fill's insertion point
        // is found, but there is no timing at the template position.
        sweep shortSteps = Build({{Kind::Radio, 1000}, {Kind::Fbrx, 1000}, {Kind::Wait, 2000}, {Kind::Radio, 1000},
                                  {Kind::Fbrx, 1000}});
        shortSteps.testerSteps.resize(2);
        shortSteps.testerSteps[0].durationMs = 4.0;
        shortSteps.testerSteps[0].execute = 0;
        shortSteps.testerSteps[1].execute = 1;
        cases.push_back({"timings shorter than the fill template", std::move(shortSteps), false});
    }
    for (Case& c : cases) {
        const std::vector<uint16_t> before = Durations(c.sw);
        const std::vector<double> steps = StepTimes(c.sw);
        CMatrixModeSequence m;
        m.Transform(c.sw);
        EXPECT_EQ(Durations(c.sw), before) << c.what;
        EXPECT_EQ(StepTimes(c.sw), steps) << c.what;
        EXPECT_EQ(!c.sw.keyedTesterSteps.empty(), c.framed) << c.what;
    }
}

TEST(MatrixModeSequence, FramesDropTheLastGroup)
{
    for (const auto& [count, frames] : {std::pair<size_t, size_t>{11, 2}, {12, 2}, {13, 3}, {2, 0}}) {
        sweep sw;
        sw.testerSteps.assign(count, BlankTesterStep());
        if (count > 1)
            sw.testerSteps[1].execute = 1;
        CMatrixModeSequence m;
        m.framePeriod = 4000;
        m.step = 1000;
        m.BuildFrameTimingMap(sw);
        EXPECT_EQ(sw.keyedTesterSteps.size(), frames) << count;
        for (const auto& [key, f] : sw.keyedTesterSteps)
            EXPECT_EQ(f.size(), 4u);
    }
    sweep none;  // nothing measured: the walk starts at the last step
    none.testerSteps.assign(9, BlankTesterStep());
    CMatrixModeSequence m;
    m.framePeriod = 1000;
    m.step = 1000;
    m.BuildFrameTimingMap(none);
    EXPECT_TRUE(none.keyedTesterSteps.empty());
}
