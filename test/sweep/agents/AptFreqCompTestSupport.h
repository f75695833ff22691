#pragma once
// Shared pieces of the APT frequency-compensation agent tests: a parser that
// hands out prepared groups (the ESC test node's parse operations are not in
// this build), a tester that plays back scripted calibration-sweep results
// and records its configuration, and the groups of a small LTE sweep.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cleancal/StubMeasurementManagers.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/CESCSweepAgentAPTFreqCompListMode.h"
#include "sweep/agents/ESCFreqCompParser.h"
#include "ClassicTxSupport.h"

namespace aptfc_test {

// The groups one sweep parses into, handed out by both parse interfaces.
class PreparedParser : public classic_test::GroupParser, public IESCFreqCompParser {
public:
    using ErrorList = std::vector<std::string>;
    void ValidateAndParseExecutionFlags(ESCParamBlock&, ESCExecutionFlags& out, uint16_t, ErrorList&) override
    {
        out = groups.Execution;
    }
    void ValidateAndParseTxFCompSweepParams(ESCParamBlock&, ESCTxFCompParams& out, uint16_t, ErrorList&) override
    {
        const std::vector<double> offsets = out.AptFreqcompOffsetList;
        out = groups.TxFComp;
        out.AptFreqcompOffsetList = offsets;
    }
    void ValidateAndParseRxFCompSweepParams(ESCParamBlock&, ESCRxFCompParams& out, uint16_t, ErrorList&) override
    {
        out = groups.RxFComp;
    }
    void ValidateAndParseAptTxFCompSweepParams(ESCParamBlock&, ESCTxFCompParams& out, uint16_t, ErrorList&) override
    {
        out.AptFreqcompOffsetList = groups.TxFComp.AptFreqcompOffsetList;
    }
    void ValidateAndParseFBGainCalParams(ESCParamBlock&, ESCFBGainCalParams& out, uint16_t, ErrorList&) override
    {
        ++fbGainAsked;
        out = groups.FBGainCal;
    }

    int fbGainAsked = 0;
};

// Installs both parse interfaces of one parser for a test.
class FreqCompParserScope {
public:
    FreqCompParserScope() : parser(std::make_shared<PreparedParser>()), previous(SetESCTestParser(parser))
    {
        SetESCFreqCompParser(parser.get());
    }
    ~FreqCompParserScope()
    {
        SetESCFreqCompParser(nullptr);
        SetESCTestParser(previous);
    }
    std::shared_ptr<PreparedParser> parser;
    std::shared_ptr<IESCTestParser> previous;
};

inline const StubManagerTexts& ScriptedTexts()
{
    static const StubManagerTexts texts{"ScriptedTester", "no feature", "no gsm", "no gsm v4", "no gsm rx", "no"};
    return texts;
}

// A tester without radio hardware: capabilities as set, calibration-sweep
// configuration recorded, results played back.
class ScriptedTester : public StubMeasurementManager {
public:
    ScriptedTester() : StubMeasurementManager(ScriptedTexts()) {}
    void SetCapabilities(const TE_Capabilities& caps) { m_capabilities = caps; }

    using IRFCalCleanMeasurementManager::TE_Config_Cal_Sweep;
    void TE_Config_Cal_Sweep(std::vector<TE_Segment>& segments, int32_t first, int32_t steps, bool forceTxRx,
                             int32_t waveform, int32_t pilot, bool retrigger) override
    {
        configured = segments;
        configFirst = first;
        configSteps = steps;
        configForce = forceTxRx;
        configWaveform = waveform;
        configPilot = pilot;
        configRetrigger = retrigger;
    }
    void TE_Start_Cal_Sweep(bool forceTxRx) override { started.push_back(forceTxRx); }
    using IRFCalCleanMeasurementManager::TE_Get_Cal_Sweep_Results;
    void TE_Get_Cal_Sweep_Results(std::vector<std::vector<double>>& out, int32_t count, int32_t parts, int32_t b,
                                  int32_t c, bool forceTxRx) override
    {
        fetchArgs = {count, parts, b, c, forceTxRx ? 1 : 0};
        out = results;
    }

    std::vector<TE_Segment> configured;
    int32_t configFirst = -1, configSteps = -1, configWaveform = -1, configPilot = -1;
    bool configForce = false, configRetrigger = true;
    std::vector<bool> started;
    std::vector<int32_t> fetchArgs;
    std::vector<std::vector<double>> results;
};

// An agent of class A driving the given tester.
template <class A>
class On : public A {
public:
    explicit On(IRFCalCleanMeasurementManager& tester)
    {
        this->m_measurementManager = &tester;
        tester.Get_TE_Capabilities(this->m_capabilities);
    }
    TE_Capabilities& Capabilities() { return this->m_capabilities; }
};

// LTE band 3 (FDD) or 41 (TDD): three channels, PA states {3, 2, 1} at RGI
// {60, 50, 40}, expected powers {20, 10, 0} dBm, 2000 us segments; Rx
// actions {0, 1} at DL levels {-60, -70} dBm.
inline ESCSweepParamGroups LteGroups(bool tdd)
{
    ESCSweepParamGroups g;
    const int band = tdd ? 41 : 3;
    g.Common.RfMode = CBandHelper::BandNumberToRFMode(band, 10);
    g.Common.NvMode = CBandHelper::BandNumberToBandType(band, 10);
    g.Common.Technology = 10;
    g.Common.Band = uint16_t(band);
    g.Common.TuningSegmentLength = 4000;
    g.Common.ConfigSegmentLength = 2000;
    g.Common.EnhIntCalSegmentLength = 6000;
    g.Devices.MasterDevice = 0;
    g.Devices.SlaveDevice = 1;
    g.Devices.RxDeviceMask = 1;
    g.Devices.FeedbackDevice = 2;
    g.Waveform.TxBW = 3;
    g.Waveform.RxBW = 3;
    g.Waveform.NumRBs = 50;
    g.Execution.EnableSweepMode = 1;
    ESCTxFCompParams& tx = g.TxFComp;
    tx.MeasTx = 1;
    tx.TxChannelList = tdd ? std::vector<uint32_t>{39700, 40620, 41500} : std::vector<uint32_t>{19250, 19575, 19900};
    tx.PaStateList = {3, 2, 1};
    tx.RgiList = {60, 50, 40};
    tx.RgiThresholdList = {61, 51, 41};
    tx.BiasList = {900, 800, 700};
    tx.PaQuiescentCurrentList = {30, 20, 10};
    tx.HdetAvgsList = {0, 0, 0};
    tx.LpmHdetAvgsList = {0, 0, 0};
    tx.MaxFreqCompPwrList = {20.0, 10.0, 0.0};
    tx.SegmentLengthList = {2000, 2000, 2000};
    tx.PurposeList = {1, 1, 1};
    ESCRxFCompParams& rx = g.RxFComp;
    rx.MeasRx = 1;
    rx.RefChannel = tx.TxChannelList[1];
    rx.RxCalType = 7;
    rx.RxActionsList = {0, 1};
    rx.RxPMList = {0, 0};
    rx.DLLevelList = {-60.0, -70.0};
    rx.ExpectedAgcList = {500, 400};
    return g;
}

// Field readers of a built record (master device 0).
inline uint8_t PaState(const ESCSweepRecord& r) { return r.U8(EscField::TxEntry(0) + EscField::Tx::kPaState); }
inline uint8_t Rgi(const ESCSweepRecord& r) { return r.U8(EscField::TxEntry(0) + EscField::Tx::kRgi); }
inline uint16_t RxBit(const ESCSweepRecord& r) { return r.U16(EscField::kRxDeviceBit); }
inline uint32_t ChannelOf(const ESCSweepRecord& r) { return r.U32(EscField::Channel(0)); }
inline uint16_t Purpose(const ESCSweepRecord& r) { return r.U16(EscField::kTxPurpose); }
inline uint64_t Opcode(const ESCSweepRecord& r) { return r.U64(EscRec::kOpcode); }

} // namespace aptfc_test
