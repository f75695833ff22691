// A connected FBRx gain sweep from the emulated phone to the result chain,
// the FBRx gain results repository and its log, common-cal bands and the
// calibration-time chain: the phone library runs the sweep on the emulated
// phone, whose DATA segment answers with FBRx gain results computed from the
// RF bench's Tx model and FBRx coupling; the emulated tester measures the
// powers of the FBRx gain execute segments from the same bench.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../phonelib/diag/FamilyFixture.h"
#include "FbrxGainTestSupport.h"
#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "logging/CalTimeDetailsCollector.h"
#include "phone_emulator/RzcResultSections.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/RzcSegmentPacker.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "repository/IGlobalRepository.h"
#include "rfbench/FbrxGainBench.h"
#include "rfbench/RfBench.h"
#include "rfbench/ZscpiBenchTester.h"
#include "rzc/FbrxGainResultsRepository.h"
#include "rzc/RZCCalTimeDetailsHandlerMgr.h"
#include "rzc/RZCDataHandleMgr.h"
#include "sweep/FbrxBuildBlock.h"
#include "sweep/Sweep.h"
#include "sweep/SweepParams.h"

namespace fbrx_sweep_e2e {

class FbrxGainSweepEndToEnd : public family::PhoneFixture {
protected:
    static constexpr int32_t kTechnology = 10;
    static constexpr uint16_t kSignalPath = 5, kDevice = 1, kAntenna = 0;
    static constexpr uint8_t kNvContainer = 4;
    static constexpr double kCouplingDb = -12.0;
    // The calibrated frequencies (kHz) and the three Tx overrides: RGIs 60, 40
    // and 20 give 10, 0 and -10 dBm on the bench's Tx model.
    static inline const std::vector<uint32_t> kFrequencies{1930000, 1990000};
    static inline const std::vector<rfbench::FbrxGainStep> kSteps{{0, 0, 60}, {1, 0, 40}, {2, 0, 20}};
    static inline const std::vector<int16_t> kExpectedDbm{10, 0, -10};

    // A segment of that length with its build and execute activities (0:
    // none); `fill` adds the payloads before the opcode is generated.
    template <class Fill>
    static CalSeqSegment Segment(uint16_t length, uint16_t build, uint16_t exec, Fill fill)
    {
        CalSeqSegment s;
        CalSeqSegment_Init(&s);
        s.Set<uint16_t>(CalSeq::kInterval, length);
        s.Set<uint16_t>(CalSeq::kBuildType, build);
        s.Set<uint16_t>(CalSeq::kExecType, exec);
        fill(s);
        s.bytes[CalSeq::kResultsFlag] = 1;
        GenerateRzcOpcode(&s);
        return s;
    }

    // A version-1 radio set-up (build and execute) of one Tx path on a
    // frequency; PLL id 0xFFFF.
    static CalSeqSegment RadioSetupSegment(uint16_t band, uint32_t khz, uint16_t length)
    {
        return Segment(length, 1, 1, [&](CalSeqSegment& s) {
            s.radioSetup = std::make_unique<ftm_cal_seq_bld_radio_setup_params>();
            uint8_t* p = s.radioSetup->bytes.data();
            p[0] = 1;
            fbrx_test::Put<uint16_t>(p + 2, uint16_t(kTechnology));
            p[5] = 1;
            uint8_t* e = p + 6;
            fbrx_test::Put<uint16_t>(e, band);
            e[4] = 1;  // the frequency at 6
            fbrx_test::Put<uint32_t>(e + 6, khz);
            fbrx_test::Put<uint16_t>(e + 71, kDevice);
            fbrx_test::Put<uint16_t>(e + 73, kSignalPath);
            fbrx_test::Put<uint16_t>(e + 75, kAntenna);
            fbrx_test::Put<uint16_t>(e + 79, 0xFFFF);
        });
    }

    // The FBRx gain build of the three overrides.
    static CalSeqSegment FbrxBuildSegment()
    {
        return Segment(500, 9, 0, [](CalSeqSegment& s) {
            RZCFBRxGainParams p;
            for (const rfbench::FbrxGainStep& step : kSteps) {
                p.Gain_State_List.push_back(step.gainState);
                p.PA_State_List.push_back(uint16_t(step.paState));
                p.RGI_List.push_back(uint16_t(step.rgi));
            }
            p.Tx_Power_dBm_List = kExpectedDbm;
            p.Bias_List = {800, 800, 800};
            p.Icq_List = {0, 0, 0};
            s.fbrxGain = std::make_unique<ftm_seq_cal_bld_fbrxgain_parameters>();
            *s.fbrxGain = {};
            FillFbrxBuildBlock(s.fbrxGain->bytes, 1, 0, p, {0, 1, 2}, 0);
        });
    }

    static CalSeqSegment FbrxExecSegment(uint16_t overrideIndex)
    {
        return Segment(3000, 0, 9, [&](CalSeqSegment& s) {
            s.fbrxExec = std::make_unique<ftm_seq_cal_exec_fbrxgain_parameters>();
            *s.fbrxExec = {};
            s.fbrxExec->variant = 1;
            s.fbrxExec->value16 = overrideIndex;
        });
    }

    static CalSeqSegment DataSegment()
    {
        return Segment(12000, 0, 0, [](CalSeqSegment& s) {
            s.dataRequest = std::make_unique<ftm_seq_cal_data_opcode_req>();
            s.dataRequest->isDataRequest = 1;
            s.dataRequest->action4096 = 1;
            s.dataResponse = std::make_unique<ftm_seq_cal_data_opcode_res>();
            s.rfCalResults = std::make_shared<RfCalResults>();
        });
    }

    // The sweep of one band: per frequency the radio set-up, the FBRx build and
    // one execute per override; then the DATA segment that fetches the results.
    static std::vector<CalSeqSegment> BandSweep(uint16_t band)
    {
        std::vector<CalSeqSegment> segments;
        for (uint32_t khz : kFrequencies) {
            segments.push_back(RadioSetupSegment(band, khz, 6000));
            segments.push_back(FbrxBuildSegment());
            for (uint16_t n = 0; n < kSteps.size(); ++n)
                segments.push_back(FbrxExecSegment(n));
        }
        segments.push_back(DataSegment());
        return segments;
    }

    static std::vector<double> Numbers(const std::string& text)
    {
        std::vector<double> out;
        std::stringstream in(text);
        std::string cell;
        while (std::getline(in, cell, ','))
            out.push_back(std::stod(cell));
        return out;
    }

    // The log's parameters of the band: the expected powers, a 3 dB power
    // tolerance, the thermistor spread limit.
    static ESCSweepParams LogParams(const std::vector<uint16_t>& bands, int32_t thermSpread)
    {
        ESCSweepParams sweep;
        sweep.sweepType = 2000;
        sweep.rxOptions.Enable_FBRx_Gain = 1;
        for (uint16_t band : bands) {
            RZCSweepParamBlock b;
            b.band = band;
            b.common.Meas_Seg_Duration_us = 3000;
            b.common.Frequency_List.assign(kFrequencies.begin(), kFrequencies.end());
            RZCTxLinCharParams p;
            p.Gain_State_List = {0, 1, 2};
            p.Tx_Power_dBm_List = kExpectedDbm;
            p.PA_State_List = {0, 0, 0};
            p.RGI_List = {60, 40, 20};
            p.Meas_Tx_pwr_margin = 3.0;
            p.Therm_ADC_Limit = thermSpread;
            b.txLinChar.Set(ESCLookupKey::Wildcard(), p);
            sweep.bands.push_back(b);
        }
        return sweep;
    }

    // The collection at a position of the log.
    static RefPtr<CDataSetCollection> Nth(const CDataSetCollectionList& list, size_t n)
    {
        auto it = list.Collections().begin();
        std::advance(it, n);
        return *it;
    }

    static double ResultOf(const RefPtr<IDataSet>& d, const char* key)
    {
        double v = 0.0;
        d->GetResultValue(ParamKey(key))->GetValueAs(v);
        return v;
    }

    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        repo().Reset();
        FbrxGainResultsRepository::ResetThermistorTracking();
        GetCalTimeDetailsCollector().Reset();
        GetGlobalRepository()->SetString("UUTID", "fbrx-e2e-unit", 2);
        rfbench::TxModel model;
        model.dbmAtGainZero = -20.0;
        model.dbPerGainIndex = 0.5;
        model.fbrxCouplingDb = kCouplingDb;
        bench.SetTxModel(kRfMode, 0, model);
        // The uplink loss rises linearly with frequency: 1.6 dB at 1930 MHz,
        // 2.8 dB at 1990 MHz.
        bench.SetUplinkLoss({{1900.0, 1.0}, {2000.0, 3.0}});
        bench.SetThermistorAdc(1000);
    }
    void TearDown() override
    {
        repo().Reset();
        GetCalTimeDetailsCollector().Reset();
        GetGlobalRepository()->RemoveValue("UUTID");
        family::PhoneFixture::TearDown();
    }
    static FbrxGainResultsRepository& repo() { return FbrxGainResultsRepository::GetInstance(); }

    // The phone's FBRx gain results of the sweep: mode 3 on both
    // frequencies, mode 1 on the first only (never measured by the tester),
    // with DC values.
    std::vector<emu::FbrxGainPath> PhoneResults()
    {
        emu::FbrxGainPath path;
        path.technology = kTechnology;
        path.rfmDevice = kDevice;
        path.signalPath = kSignalPath;
        path.antennaPath = kAntenna;
        path.nvContainer = kNvContainer;
        path.dcPresent = true;
        emu::FbrxGainStateEntry entry;
        entry.lse = 40;
        entry.dcI = -12;
        entry.dcQ = 7;
        return {rfbench::FbrxGainPathFromBench(bench, kRfMode, 0, path, {{3, kFrequencies}, {1, {kFrequencies[0]}}}, kSteps,
                                               entry)};
    }

    // Runs the sweep on the phone and fetches its results.
    void Run(std::vector<CalSeqSegment>& segments)
    {
        engine.SetResultSections({emu::FbrxGainSection([this] { return PhoneResults(); },
                                                       [](const emu::SweepEngine::Segment&, unsigned i) { return i == kDataIndex; })});
        const auto n = static_cast<uint32_t>(segments.size());
        ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), n, 0, 1, 1), 1) << LogText();
        ASSERT_EQ(DLIX_FTM_GET_RZC_SWEEP_RESULTS_V2(handle, segments.data(), n, nullptr, nullptr, 1, 1000, 10), 1) << LogText();
    }

    // The tester's power list over the execute segments: the bench steps
    // through the overrides per frequency; one tester step per execute
    // segment with the reading.
    std::vector<std::vector<uint8_t>> MeasureExecutes()
    {
        std::vector<rfbench::TxState> states;
        std::string hz, levels;
        for (uint32_t khz : kFrequencies)
            for (size_t n = 0; n < kSteps.size(); ++n) {
                states.push_back(rfbench::FbrxGainStepState(kRfMode, 0, khz, kSteps[n]));
                hz += (hz.empty() ? "" : ",") + std::to_string(khz * 1000.0);
                levels += (levels.empty() ? "" : ",") + std::to_string(kExpectedDbm[n]);
            }
        bench.ReportSweep(states);
        std::optional<std::string> reply;
        tester.Handle("ZNTV:SENSe:LIST:SEGMent:FREQuency:CENTer " + hz, reply);
        tester.Handle("ZNTV:SENSe:LIST:SEGMent:RLEVl " + levels, reply);
        tester.Handle("ZNTV:SENSe:LIST:SEGMent:COUNt " + std::to_string(states.size()), reply);
        tester.Handle("ZNTV:POWer:LIST:INITiate", reply);
        do
            tester.Handle("ZNTV:SENSe:POWer:LIST:STATus?", reply);
        while (reply != "1");
        tester.Handle("ZNTV:FETCh:SENSe:POWer:LIST?", reply);
        const std::vector<double> cells = Numbers(reply.value_or(""));
        EXPECT_EQ(cells.size(), 2 * states.size());
        std::vector<std::vector<uint8_t>> infos;
        for (size_t k = 0; k + 1 < cells.size(); k += 2) {
            EXPECT_EQ(cells[k], 0.0) << "status of reading " << k / 2;
            ESCSegmentTiming step;
            step.testerResult = cells[k + 1];
            std::vector<uint8_t> info(sizeof step);
            std::memcpy(info.data(), &step, sizeof step);
            infos.push_back(info);
        }
        return infos;
    }

    // Feeds the fetched segments through the result chain, each execute
    // segment with its execution record.
    void Feed(RZCDataHandleMgr& mgr, const std::vector<CalSeqSegment>& segments)
    {
        const std::vector<std::vector<uint8_t>> infos = MeasureExecutes();
        size_t next = 0;
        for (const CalSeqSegment& s : segments) {
            const bool execute = s.U16(CalSeq::kExecType) == 9;
            const void* info = execute && next < infos.size() ? infos[next++].data() : nullptr;
            mgr.HandleSweepSegment(s, info);
        }
        EXPECT_EQ(next, infos.size());
    }

    double TesterDbm(size_t step, uint32_t khz)
    {
        return bench.TesterInputDbm(rfbench::FbrxGainStepState(kRfMode, 0, khz, kSteps[step]), khz / 1000.0);
    }

    static constexpr int32_t kRfMode = 10;
    static constexpr unsigned kDataIndex = 10;
    emu::SweepEngine engine{model};
    rfbench::RfBench bench;
    rfbench::ZscpiBenchTester tester{bench};
    fbrx_test::StreamCapture streams;
};

} // namespace fbrx_sweep_e2e

using fbrx_sweep_e2e::FbrxGainSweepEndToEnd;

TEST_F(FbrxGainSweepEndToEnd, SweepFillsTheRepositoryAndLogsTheBenchWithLimits)
{
    std::vector<CalSeqSegment> segments = BandSweep(2);
    ASSERT_EQ(segments.size(), kDataIndex + 1);
    Run(segments);
    const FbrxGainResultSection& fetched = segments[kDataIndex].rfCalResults->fbrxGain;
    ASSERT_EQ(fetched.resultFlags, 4u);
    ASSERT_EQ(fetched.bytes.size(), 7u + 7368u);

    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(1);
    Feed(mgr, segments);

    // One record per path, mode, channel and gain state: the phone's values
    // and, in mode 3, the tester's powers.
    const std::vector<FbrxPathResults>& paths = repo().GetPathList(kTechnology, 2, 0);
    ASSERT_EQ(paths.size(), 1u);
    const FbrxPathResults& path = paths[0];
    EXPECT_EQ(path.key.SignalPath(), kSignalPath);
    EXPECT_EQ(path.key.field[2], kDevice);
    EXPECT_EQ(path.thermistorAdc, 1000);
    EXPECT_EQ(path.nvContainerId, kNvContainer);
    EXPECT_EQ(path.dcPresent, 1);
    ASSERT_EQ(path.modes.size(), 2u);
    EXPECT_EQ(path.modes[0].fbrxMode, 3);
    EXPECT_EQ(path.modes[1].fbrxMode, 1);
    ASSERT_EQ(path.modes[0].channels.size(), 2u);
    ASSERT_EQ(path.modes[1].channels.size(), 1u);
    for (size_t c = 0; c < kFrequencies.size(); ++c) {
        const FbrxChannelResults& channel = path.modes[0].channels[c];
        EXPECT_EQ(channel.channel, kFrequencies[c]);
        ASSERT_EQ(channel.gainStates.size(), kSteps.size());
        for (size_t g = 0; g < kSteps.size(); ++g) {
            const FbrxGainStateResult& s = channel.gainStates[g];
            SCOPED_TRACE(testing::Message() << kFrequencies[c] << " gain state " << g);
            EXPECT_EQ(s.gainState, kSteps[g].gainState);
            EXPECT_DOUBLE_EQ(s.measuredTxPower, TesterDbm(g, kFrequencies[c]));
            EXPECT_EQ(s.nominalTxPower, kExpectedDbm[g] * 10);
            EXPECT_EQ(s.referenceTxPower, kExpectedDbm[g] * 10);
            EXPECT_EQ(s.expectedPathGain, -120);
            EXPECT_EQ(s.measuredFbrxGain, 8231);  // 32768 x 10^(-12 / 20)
            EXPECT_EQ(s.lse, 40u);
            EXPECT_EQ(s.fbrxMode, 3);
            EXPECT_EQ(s.dcI, -12);
            EXPECT_EQ(s.dcQ, 7);
        }
    }
    EXPECT_DOUBLE_EQ(path.modes[1].channels[0].gainStates[0].measuredTxPower, -999.0);

    CDataSetCollectionList log;
    mgr.DispatchSweepResults(log, kTechnology, LogParams({2}, 50), ESCLookupMap<RZCTxSweepParams>());
    ASSERT_EQ(log.Collections().size(), 3u);
    EXPECT_EQ(Nth(log, 0)->GetName(), " PARAMETERS: FBRx Gain");
    EXPECT_EQ(Nth(log, 1)->GetName(), " Measurements: FBRx Gain Thermistor Read ");
    EXPECT_EQ(Nth(log, 2)->GetName(), " MEASUREMENTS: FBRx Gain");
    RefPtr<IDataSet> parameters = (*Nth(log, 0))[0];
    EXPECT_EQ(parameters->GetParameterText(ParamKey("Signal Path")), "5");
    EXPECT_EQ(parameters->GetParameterText(ParamKey("NV Container ID")), "4");
    EXPECT_EQ(parameters->GetParameterText(ParamKey("Segment Duration")), "3000");
    EXPECT_EQ((*Nth(log, 1))[0]->GetResultText(ParamKey("Thermistor ADC")), "1000");

    // FBRx path gain = coupling + the uplink loss the tester saw; measured
    // powers within 3 dB of the expected ones. Mode 1 was never measured.
    RefPtr<CDataSetCollection> measured = Nth(log, 2);
    ASSERT_EQ(measured->Size(), 9);
    const double lossDb[] = {1.6, 2.8};
    for (int i = 0; i < 6; ++i) {
        RefPtr<IDataSet> d = (*measured)[i];
        const size_t c = size_t(i) / 3, g = size_t(i) % 3;
        SCOPED_TRACE(i);
        EXPECT_EQ(d->GetParameterText(ParamKey("Frequency")), std::to_string(kFrequencies[c]));
        EXPECT_EQ(d->GetParameterText(ParamKey("FBRx Mode")), "3");
        EXPECT_EQ(d->GetParameterText(ParamKey("ExpectedFBRxPathGain")), "-12");
        EXPECT_NEAR(ResultOf(d, "FBRx Path Gain"), kCouplingDb + lossDb[c], 0.01);
        EXPECT_NEAR(ResultOf(d, "MeasuredTxPwr"), kExpectedDbm[g] - lossDb[c], 0.005);
        EXPECT_EQ(d->GetResultLowerLimitText(ParamKey("MeasuredTxPwr")), std::to_string(kExpectedDbm[g] - 3));
        EXPECT_EQ(d->GetResultText(ParamKey("FBRX DC I")), "-12");
        EXPECT_TRUE(d->EvaluateAllResults());
    }
    for (int i = 6; i < 9; ++i) {
        RefPtr<IDataSet> d = (*measured)[i];
        EXPECT_EQ(d->GetParameterText(ParamKey("FBRx Mode")), "1");
        EXPECT_DOUBLE_EQ(ResultOf(d, "MeasuredTxPwr"), -999.0);
        EXPECT_FALSE(d->EvaluateResult(ParamKey("MeasuredTxPwr")));
    }
    // The verdicts go back to the repository; the debug table and the
    // failure summaries to their streams.
    EXPECT_EQ(repo().GetPathList(kTechnology, 2, 0)[0].modes[0].channels[1].gainStates[2].verdict, 1);
    EXPECT_EQ(repo().GetPathList(kTechnology, 2, 0)[0].modes[1].channels[0].gainStates[0].verdict, 0);
    const std::string debug = fbrx_test::StreamCapture::AllDebug();
    EXPECT_NE(debug.find("     MEASUREMENTS: FBRx Gain"), std::string::npos);
    EXPECT_NE(debug.find("Therm ADC:  1000"), std::string::npos) << debug;
    EXPECT_NE(debug.find("   Freq  FBMode"), std::string::npos) << debug;
    size_t failures = 0;
    for (const std::string& e : fbrx_test::StreamCapture::Errors())
        failures += e.rfind("FBRx Gain measurements failed: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(failures, 3u);
}

// Common-cal bands from the calibrated one: interpolated to a frequency
// between the calibrated ones the tester's power is what the bench gives
// there (the uplink loss is linear in frequency) and the phone's values are
// the bench's; copied, both calibrated frequencies come over whole.
TEST_F(FbrxGainSweepEndToEnd, CommonCalBandsMatchTheBenchBetweenCalibratedFrequencies)
{
    std::vector<CalSeqSegment> segments = BandSweep(2);
    Run(segments);
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(1);
    Feed(mgr, segments);

    const struct {
        uint16_t band;
        uint8_t interpolate;
        uint32_t khz;
    } cases[] = {{25, 1, 1945000}, {66, 1, 1987500}, {41, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        fbrx_test::CommonCalSpec spec;
        spec.targetTech = kTechnology;
        spec.targetBand = c.band;
        spec.sourceTech = kTechnology;
        spec.sourceBand = 2;
        spec.signalPath = kSignalPath;
        spec.device = kDevice;
        spec.interpolate = c.interpolate;
        spec.frequency = c.khz;
        CalSeqSegment s;
        const std::vector<uint8_t> section = fbrx_test::CommonCal(spec);
        std::copy(section.begin(), section.end(), s.bytes.begin() + 135);
        EXPECT_FALSE(mgr.HandleCommonCalSegment(s));

        const std::vector<FbrxPathResults>& target = repo().GetPathList(kTechnology, c.band, 0);
        ASSERT_EQ(target.size(), 1u);
        EXPECT_EQ(target[0].commonCal, 1);
        EXPECT_EQ(target[0].interpolated, c.interpolate);
        EXPECT_EQ(target[0].thermistorAdc, 1000);
        ASSERT_EQ(target[0].modes.size(), 2u);
        ASSERT_EQ(target[0].modes[1].channels.size(), 1u);
        EXPECT_EQ(target[0].modes[1].channels[0].channel, kFrequencies[0]);
        const FbrxModeResults& mode3 = target[0].modes[0];
        const std::vector<uint32_t> frequencies = c.interpolate ? std::vector<uint32_t>{c.khz} : kFrequencies;
        ASSERT_EQ(mode3.channels.size(), frequencies.size());
        for (size_t f = 0; f < frequencies.size(); ++f) {
            EXPECT_EQ(mode3.channels[f].channel, frequencies[f]);
            ASSERT_EQ(mode3.channels[f].gainStates.size(), kSteps.size());
            for (size_t g = 0; g < kSteps.size(); ++g) {
                const FbrxGainStateResult& r = mode3.channels[f].gainStates[g];
                EXPECT_NEAR(r.measuredTxPower, TesterDbm(g, frequencies[f]), 1e-9);
                EXPECT_EQ(r.nominalTxPower, kExpectedDbm[g] * 10);
                EXPECT_EQ(r.measuredFbrxGain, 8231);
                EXPECT_EQ(r.dcI, -12);
                EXPECT_EQ(r.lse, c.interpolate ? 0u : 40u);
            }
        }
    }
    // Mode 1 was calibrated on the first frequency only: both interpolations
    // take it whole and warn.
    const std::vector<std::string>& warnings = fbrx_test::StreamCapture::Errors();
    ASSERT_EQ(warnings.size(), 2u);
    for (const std::string& w : warnings)
        EXPECT_NE(w.find("is above the the highest calibrated frequency (1930000Khz)"), std::string::npos) << w;
}

// The bench's thermistor drifts between the bands of one sweep: within the
// allowed spread both bands log, beyond it the second band fails.
TEST_F(FbrxGainSweepEndToEnd, ThermistorDriftBeyondTheSpreadFailsTheSecondBand)
{
    const struct {
        int32_t drift;
        bool fails;
    } cases[] = {{30, false}, {60, true}, {-60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drift);
        repo().Reset();
        FbrxGainResultsRepository::ResetThermistorTracking();
        bench.SetThermistorAdc(1000, c.drift);
        RZCDataHandleMgr mgr;
        mgr.AddDataHandler(1);
        for (uint16_t band : {2, 4}) {
            std::vector<CalSeqSegment> segments = BandSweep(band);
            Run(segments);
            Feed(mgr, segments);
        }
        EXPECT_EQ(repo().GetPathList(kTechnology, 4, 0)[0].thermistorAdc, 1000 + c.drift);
        CDataSetCollectionList log;
        std::string thrown;
        try {
            mgr.DispatchSweepResults(log, kTechnology, LogParams({2, 4}, 50), ESCLookupMap<RZCTxSweepParams>());
        } catch (const CApplicationException& e) {
            thrown = e.GetMessageText();
        }
        if (c.fails) {
            EXPECT_EQ(thrown.rfind("Delta between max and min therm Read excceds Max Therm :", 0), 0u) << thrown;
            EXPECT_EQ(log.Collections().size(), 3u);  // the first band only
        } else {
            EXPECT_EQ(thrown, "");
            EXPECT_EQ(log.Collections().size(), 6u);
        }
    }
}

// The calibration-time chain fed with the same sweep: per technology and
// band the radio set-ups, the FBRx gain builds and executes, the data
// segment, and the band's FBRx gain work from the repository. Cal type 1
// books the segments' own lengths, cal type 2 the build and execute times
// the phone reported for them (none for the data segment, which has no
// build step).
TEST_F(FbrxGainSweepEndToEnd, CalibrationTimeChainCountsTheSweep)
{
    engine.SetElapsedSource(
        [](const emu::SweepEngine::Segment&, unsigned index, bool execute) { return uint64_t(100000 + 1000 * index + (execute ? 7 : 0)); });
    std::vector<CalSeqSegment> segments = BandSweep(2);
    Run(segments);
    RZCDataHandleMgr results;
    results.AddDataHandler(1);
    Feed(results, segments);

    const struct {
        int32_t calType;
        uint64_t setupBuild, setupExecute, data;
    } cases[] = {{1, 6000, 6000, 12000}, {2, 105000, 105007, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calType);
        GetCalTimeDetailsCollector().Reset();
        RZCCalTimeDetailsHandlerMgr calTime;
        for (int kind : {1, 2, 4, 3})
            calTime.AddCalTimeHandler(kind, c.calType);
        for (const CalSeqSegment& s : segments)
            calTime.HandleSegment(s);
        calTime.CollectSweepDetails(kTechnology, LogParams({2}, 50), {});

        const CalTimeDetailsCollector::Table& table = GetCalTimeDetailsCollector().Records();
        ASSERT_EQ(table.size(), 1u);
        ASSERT_EQ(table.at(kTechnology).size(), 1u);
        const CalTimeDetailsCollector::SegmentTypeMap& types = table.at(kTechnology).at({2, 0}).at(c.calType);
        ASSERT_EQ(types.size(), 3u);

        const CalTimeDetailsRecord& radio = types.at(2);
        EXPECT_EQ(radio.radioSetupSegments[0][0], 2u);
        EXPECT_EQ(radio.radioSetupSegments[0][1], 2u);
        EXPECT_EQ(radio.radioSetupLengths[0][0], c.setupBuild);
        EXPECT_EQ(radio.radioSetupLengths[0][1], c.setupExecute);

        const CalTimeDetailsRecord& fbrx = types.at(1);
        EXPECT_EQ(fbrx.buildSegments, 2u);
        EXPECT_EQ(fbrx.executeSegments, 6u);
        EXPECT_EQ(fbrx.entryCount, 1u);
        EXPECT_EQ(fbrx.segmentLengthTotal, 3000u);  // the band's measurement segment length
        EXPECT_DOUBLE_EQ(fbrx.paths, 1.0);
        EXPECT_DOUBLE_EQ(fbrx.channels, 3.0);  // two in mode 3, one in mode 1
        EXPECT_DOUBLE_EQ(fbrx.gainStates, 3.0);

        const CalTimeDetailsRecord& data = types.at(3);
        EXPECT_EQ(data.buildSegments, 1u);
        EXPECT_EQ(data.segmentLengthTotal, c.data);
    }
}
