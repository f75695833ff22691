#pragma once
// Pieces of the classic Tx agent tests: a stand-in for the ESC test's
// parameter parsing that hands out the groups a test fills, typical groups
// of a WCDMA linearizer sweep, and a compact text per record of a built
// sweep so that whole record lists compare as tables.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "phonelib/ftm/EscDataExchangeSection.h"
#include "sweep/CESCParams.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/ESCTestParser.h"

namespace classic_test {

class GroupParser : public IESCTestParser {
public:
    void ValidateAndParseCommonParams(ESCParamBlock&, ESCCommonParams& out, uint16_t, ErrorList& e) override
    {
        Note("common", e);
        out = groups.Common;
    }
    void ValidateAndParseDeviceParams(ESCParamBlock&, ESCDeviceParams& out, uint16_t, ErrorList& e) override
    {
        Note("device", e);
        out = groups.Devices;
    }
    void ValidateAndParseWfmParams(ESCParamBlock&, ESCWaveformParams& out, uint16_t, ErrorList& e) override
    {
        Note("waveform", e);
        out = groups.Waveform;
    }
    void ValidateAndParseLinSweepParams(ESCParamBlock&, ESCLinSweepParams& out, uint16_t, ErrorList& e) override
    {
        Note("linearizer", e);
        out = groups.LinSweep;
    }
    void ValidateAndParseComputeParams(ESCParamBlock&, ESCComputeParams&, uint16_t, ErrorList& e) override
    {
        Note("compute", e);
    }
    void ValidateAndParseXPTSwp1Params(ESCParamBlock&, ESCXptSwp1Params& out, uint16_t, ErrorList& e) override
    {
        Note("xpt1", e);
        out = groups.XptSwp1;
    }
    void ValidateAndParseXPTSwp2Params(ESCParamBlock&, ESCXptSwp2Params& out, uint16_t, ErrorList& e) override
    {
        Note("xpt2", e);
        out = groups.XptSwp2;
    }
    void ValidateAndParseXPTSwp3Params(ESCParamBlock&, ESCXptSwp3Params& out, uint16_t, ErrorList& e) override
    {
        Note("xpt3", e);
        out = groups.XptSwp3;
    }
    void ValidateAndParseMLineResParams(ESCParamBlock&, ESCMLineResParams& out, uint16_t, ErrorList& e) override
    {
        Note("mline", e);
        out = mline;
    }
    void GetPaParamsForRfMode(int32_t, uint8_t, ESCPaParamsRecord& out, ErrorList& e) override
    {
        Note("pa", e);
        out = pa;
    }
    void RefreshSweepXptSettings(ESCParamBlock&, uint16_t, ErrorList& e) override { Note("refresh", e); }
    void OverrideXptParamsFromCharData(ESCParamBlock&, uint16_t) override { calls.push_back("override"); }
    void AppendTxRsbCalRecords(ESCParamBlock&, sweep& out, ESCSweepInfo&, uint16_t, ErrorList&) override
    {
        calls.push_back("rsb");
        rsbAppendedAfter = out.records.size();
    }

    ESCSweepParamGroups groups;
    ESCPaParamsRecord pa;
    ESCMLineResParams mline;
    std::string failIn;  // the parse step that reports a message
    std::vector<std::string> calls;
    size_t rsbAppendedAfter = 0;

private:
    void Note(const char* step, ErrorList& errors)
    {
        calls.push_back(step);
        if (failIn == step)
            errors.push_back(std::string("\"") + step + "\" for the sweep is invalid. ");
    }
};

// Installs a parser for the test's lifetime.
struct ParserScope {
    ParserScope() : parser(std::make_shared<GroupParser>()), previous(SetESCTestParser(parser)) {}
    ~ParserScope() { SetESCTestParser(previous); }
    std::shared_ptr<GroupParser> parser;
    std::shared_ptr<IESCTestParser> previous;
};

// WCDMA band 1 on channel 9750 (RF mode 9): PA states 3 and 2 with three
// and two RGIs of 1 ms, expected powers 20 and 5 dBm, compensation 5 and
// -3 tenths, no HDET averaging.
inline ESCSweepParamGroups LinearizerGroups()
{
    ESCSweepParamGroups g;
    g.Common.RfMode = 9;
    g.Common.Technology = 1;
    g.Common.Band = 1;
    g.Common.SegmentLength = {1000};
    g.Common.TuningSegmentLength = 2000;
    g.Common.ConfigSegmentLength = 1000;
    g.Devices.MasterDevice = 0;
    g.Devices.SlaveDevice = 1;
    g.Devices.FeedbackDevice = 2;
    g.Waveform.TxBW = 3;
    g.Waveform.RxBW = 3;
    ESCLinSweepParams& l = g.LinSweep;
    l.RefChannel = 9750;
    l.UpperBoundChannel = 9800;
    l.PaStateList = {3, 2};
    l.HdetAvgsList = {0, 0};
    l.LpmHdetAvgsList = {0, 0};
    l.MaxExpectedPowerList = {20.0, 5.0};
    l.PurposeList = {1, 2};
    l.TxLinCompPowerList = {5.0, -3.0};
    l.RgiList = {{60, 55, 50}, {40, 35}};
    l.BiasList = {{500, 510, 520}, {400, 410}};
    l.IcqList = {{11, 12, 13}, {21, 22}};
    l.IqGainList = {{0, 0, 0}, {0, 0}};
    l.EnvScaleList = {{0, 0, 0}, {0, 0}};
    l.SegmentLengthList = {{1000, 1000, 1000}, {1000, 1000}};
    return g;
}

inline CESCParams ParamsFor(uint16_t type, size_t sweeps = 1)
{
    CESCParams params;
    params.paramBlock.rfMode = 9;
    params.paramBlock.sweeps.resize(sweeps);
    for (ESCSweepParams& p : params.paramBlock.sweeps)
        p.sweepType = type;
    return params;
}

// One text per record: its channel, then
//   M<pa>/<rgi>   a Tx override (with "-" when the tester does not measure it)
//   H             an HDET read, P<dBm> a power override
//   W             a wait (no-op) record, C<k> a radio configuration of kind k
//   X             an XPT configuration, D a data exchange, F the final record
inline std::string Text(const ESCSweepRecord& r, const ESCSegmentTiming& step)
{
    using namespace EscField;
    std::ostringstream out;
    out << step.channel << ' ';
    const unsigned d = r.U8(RadioDevice(0)) & 7u;
    const size_t tx = TxEntry(d);
    const bool measured = r.U8(kExpectsTEMeasurement) == 1 && step.execute == 1;
    if (r.U8(kNoOpSegment) == 1)
        out << 'W';
    else if (r.U8(kConfigRadio) == 1)
        out << 'C' << int(r.U8(RadioDevice(2)));
    else if (r.U8(EscRec::DataEx::kEnable) != 0 || r.U32(kXptActionMask) != 0)
        out << (r.U32(kXptActionMask) != 0 ? 'X' : 'D');
    else if (r.U8(tx + Tx::kOverrideType) == 2)
        out << 'P' << int(r.Get<int16_t>(tx + Tx::kPowerDb100) / 100);
    else if (r.U8(tx + Tx::kPaState) != 255)
        out << 'M' << int(r.U8(tx + Tx::kPaState)) << '/' << int(r.U8(tx + Tx::kRgi));
    else if (r.U16(kSubMode) == 5)
        out << 'F';
    else if ((r.U16(TxMeasEntry(d) + TxMeas::kFlags) & 0x03) != 0)
        out << 'H';
    else
        out << '?';
    if (!measured && step.execute == 1)
        out << '-';
    return out.str();
}

inline std::vector<std::string> Texts(const sweep& s)
{
    std::vector<std::string> out;
    for (size_t k = 0; k < s.records.size() && k < s.testerSteps.size(); ++k)
        out.push_back(Text(s.records[k], s.testerSteps[k]));
    return out;
}

} // namespace classic_test
