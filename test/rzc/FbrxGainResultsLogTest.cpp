// The FBRx gain results log: data sets with limits and verdicts, the debug
// table and error summary, antenna variants, common-cal sources and the
// thermistor spread check between bands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FbrxGainTestSupport.h"
#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/CGenericData.h"
#include "base/IDataSet.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/DataRepositoryIndexed.h"
#include "repository/IGlobalRepository.h"
#include "rzc/FbrxGainResultsRepository.h"
#include "sweep/RZCTxLinCharParams.h"
#include "sweep/SweepParams.h"

namespace detail_FbrxGainResultsLogTest {

using namespace fbrx_test;

GainStateSpec State(uint8_t gs, int32_t expected = -125, uint16_t gain = 16384, int32_t nominal = 100)
{
    GainStateSpec s;
    s.gainState = gs;
    s.expectedPathGain = expected;
    s.measuredFbrxGain = gain;
    s.nominalTxPower = nominal;
    return s;
}

PathSpec Path(uint32_t signalPath, uint16_t antenna, uint16_t therm, std::vector<GainStateSpec> states,
              uint8_t dcPresent = 0, uint32_t channel = 18300)
{
    PathSpec p;
    p.signalPath = signalPath;
    p.device = 1;
    p.antenna = antenna;
    p.thermistor = therm;
    p.nvContainer = 7;
    p.dcPresent = dcPresent;
    ModeSpec m;
    m.mode = 3;
    m.channels.push_back(ChannelSpec{channel, std::move(states)});
    p.modes.push_back(m);
    return p;
}

RZCTxLinCharParams Params()
{
    RZCTxLinCharParams p;
    p.Gain_State_List = {0, 1};
    p.Tx_Power_dBm_List = {10, 10};
    p.PA_State_List = {3, 2};
    p.RGI_List = {40, 30};
    p.Bias_List = {700, 600};
    p.Icq_List = {1, 2};
    p.Meas_Tx_pwr_margin = 2.0;
    p.Number_Of_Captures = 2;
    p.Therm_ADC_Limit = 20;
    return p;
}

double Dbl(const RefPtr<IGenericData>& v)
{
    double d = 0.0;
    v->GetValueAs(d);
    return d;
}

std::vector<std::string> Names(const CDataSetCollectionList& list)
{
    std::vector<std::string> names;
    for (const auto& c : list.Collections())
        names.push_back(c->GetName());
    return names;
}

RefPtr<CDataSetCollection> Nth(const CDataSetCollectionList& list, size_t n)
{
    auto it = list.Collections().begin();
    std::advance(it, n);
    return *it;
}

class FbrxGainLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FbrxGainResultsRepository::ResetThermistorTracking();
        GetGlobalRepository()->SetString("UUTID", "unit-1", 2);
        params.Set(ESCLookupKey::Wildcard(), Params());
    }
    void TearDown() override { GetGlobalRepository()->RemoveValue("UUTID"); }

    void Add(int32_t band, const std::vector<PathSpec>& paths, int32_t technology = 10)
    {
        const std::vector<uint8_t> s = Section(paths);
        repo.AddFBRxGainResults(technology, band, 0, s.data(), s.size());
    }
    void Log(int32_t band, int32_t technology = 10)
    {
        repo.LogFBRxGainData(list, technology, band, 0, params, timing);
    }
    std::string LogError(int32_t band, int32_t technology = 10, int32_t* line = nullptr)
    {
        try {
            Log(band, technology);
        } catch (const CApplicationException& e) {
            std::string file;
            int32_t l = 0;
            e.GetSourceLocation(file, l);
            EXPECT_EQ(file, "FbrxGainResultsRepository::LogFBRxGainData");
            if (line != nullptr)
                *line = l;
            return e.GetMessageText();
        }
        return "<no exception>";
    }

    StreamCapture streams;
    FbrxGainResultsRepository repo;
    ESCLookupMap<RZCTxLinCharParams> params;
    RZCCommonParams timing;
    CDataSetCollectionList list;
};

TEST_F(FbrxGainLogTest, PathIsLoggedOnceWithLimitsVerdictsTableAndFailureSummary)
{
    Add(3, {Path(5, 0, 1000, {State(0), State(1)})});
    repo.SetMeasuredTxPower(10, 3, 0, Key(5, 1, 0), 18300, 0, 10.0);
    Log(3);

    ASSERT_EQ(Names(list), (std::vector<std::string>{" PARAMETERS: FBRx Gain", " Measurements: FBRx Gain Thermistor Read ",
                                                     " MEASUREMENTS: FBRx Gain"}));
    RefPtr<IDataSet> input = (*Nth(list, 0))[0];
    EXPECT_EQ(input->GetParameterText(ParamKey("Signal Path")), "5");
    EXPECT_EQ(input->GetParameterText(ParamKey("NV Container ID")), "7");
    EXPECT_FALSE(input->HasParameter(ParamKey("PLL ID")));
    EXPECT_FALSE(input->HasParameter(ParamKey("Antenna Number ")));
    EXPECT_EQ(input->GetParameterText(ParamKey("Number of Measurements per Gain State")), "2");
    EXPECT_EQ(input->GetParameterText(ParamKey("Segment Duration")), "1000");

    RefPtr<IDataSet> therm = (*Nth(list, 1))[0];
    EXPECT_EQ(therm->GetResultText(ParamKey("Thermistor ADC")), "1000");
    std::vector<int32_t> links;
    therm->GetReferencedLogIds(links);
    EXPECT_EQ(links, std::vector<int32_t>{input->GetId()});

    RefPtr<CDataSetCollection> meas = Nth(list, 2);
    ASSERT_EQ(meas->Size(), 2);
    RefPtr<IDataSet> good = (*meas)[0];
    RefPtr<IDataSet> bad = (*meas)[1];
    EXPECT_EQ(good->GetParameterText(ParamKey("Channel")), "18300");
    EXPECT_EQ(good->GetParameterText(ParamKey("ExpectedFBRxPathGain")), "-12");
    EXPECT_EQ(good->GetParameterText(ParamKey("PA State")), "3");
    EXPECT_DOUBLE_EQ(Dbl(good->GetResultValue(ParamKey("FBRx Path Gain"))), -6.02);
    EXPECT_DOUBLE_EQ(Dbl(bad->GetResultValue(ParamKey("MeasuredTxPwr"))), -999.0);
    EXPECT_FALSE(good->HasResult(ParamKey("FBRX DC I")));
    EXPECT_FALSE(good->HasResult(ParamKey("AntOffsetPower")));

    const FbrxPathResults& path = repo.GetPathList(10, 3, 0)[0];
    EXPECT_EQ(path.modes[0].channels[0].gainStates[0].verdict, 1);
    EXPECT_EQ(path.modes[0].channels[0].gainStates[1].verdict, 0);

    const std::string debug = StreamCapture::AllDebug();
    const std::string rule = "\t" + std::string(49, '-') + "\n";
    EXPECT_NE(debug.find("\n" + rule + "\t     MEASUREMENTS: FBRx Gain\n" + rule + "\tTech:       10          \n"),
              std::string::npos)
        << debug;
    EXPECT_NE(debug.find("\tTherm ADC:  1000        \n\n\t   Chan  FBMode  FBGS  PA  RGI  NomDb  ExpPwr  RefPwr  TrBit  "
                         "ILPCGD  ILPCG      FBG  FBGMin  FBGMax    TxPwr  TxPMin  TxPMax"),
              std::string::npos)
        << debug;
    EXPECT_NE(debug.find("\t  18300       3     0   3   40    -12      10       0      0       0      0    -6.02     -37"
                         "      13    10.00       8      12"),
              std::string::npos)
        << debug;
    ASSERT_EQ(StreamCapture::Errors().size(), 1u);
    EXPECT_EQ(StreamCapture::Errors()[0],
              "FBRx Gain measurements failed: \nChannel: 18300 FBRx Mode: 3 FBRx Gain State: 1\nMeasured Tx "
              "Power(dBm): -999.00 Min Tx Limit: 8 Max Tx Limit: 12\nFBRx Gain (dB):1002.98 Min FBRx Gain Limit: -37 "
              "Max FBRx Gain Limit: 13");

    // Logged paths leave the key list: a second log of the band adds nothing.
    CDataSetCollectionList again;
    repo.LogFBRxGainData(again, 10, 3, 0, params, timing);
    EXPECT_TRUE(again.Collections().empty());
}

TEST_F(FbrxGainLogTest, ExpectedPathGainIsTruncatedAndLoweredForAdjustCodeTwo)
{
    struct Case {
        int32_t expected;
        uint8_t adjust;
        const char* n;
    };
    int32_t band = 10;
    for (const Case& c : {Case{-125, 0, "-12"}, Case{-125, 2, "-15"}, Case{-129, 0, "-12"}, Case{129, 0, "12"},
                          Case{-5, 2, "-3"}}) {
        SCOPED_TRACE(c.expected);
        RZCTxLinCharParams p = Params();
        p.Power_Class = c.adjust;
        params.Set(ESCLookupKey::Wildcard(), p);
        list = CDataSetCollectionList();
        Add(++band, {Path(5, 0, 1000, {State(0, c.expected)})});
        Log(band);
        EXPECT_EQ((*Nth(list, 2))[0]->GetParameterText(ParamKey("ExpectedFBRxPathGain")), c.n);
    }
}

TEST_F(FbrxGainLogTest, PllIdReplacesTheNvContainerAndAntennaNumberComesFromTheRecordStore)
{
    repo.SetMeasuredTxPower(18, 78, 0, Key(9, 1, 1, 4), 650000, 0, 10.0);
    Add(78, {Path(9, 1, 1000, {State(0)}, 0, 650000)}, 18);
    Rfmpathrecord rec;
    rec.SetColumnValue(RfPathRecordKeys::kSignalPath.key, 9);
    rec.SetColumnValue(RfPathRecordKeys::kRFMDevice.key, 1);
    rec.SetColumnValue(RfPathRecordKeys::kAntennaPath.key, 1);
    rec.SetColumnValue(RfPathRecordKeys::kPLLId.key, 4);
    rec.SetColumnValue(RfPathRecordKeys::kAntennaNumber.key, 3);
    DataRepositoryIndexed<Rfmpathrecord>::Instance().Store(18, 78, 0, {rec});
    timing.Frequency_List = {650000};

    // The path was made by the tester's power with its PLL id; the phone's
    // results filled it.
    ASSERT_EQ(repo.GetPathList(18, 78, 0).size(), 1u);
    repo.LogFBRxGainData(list, 18, 78, 0, params, timing);
    DataRepositoryIndexed<Rfmpathrecord>::Instance().Store(18, 78, 0, {});

    ASSERT_GE(list.Collections().size(), 3u);
    RefPtr<IDataSet> input = (*Nth(list, 0))[0];
    EXPECT_EQ(input->GetParameterText(ParamKey("PLL ID")), "4");
    EXPECT_FALSE(input->HasParameter(ParamKey("NV Container ID")));
    EXPECT_EQ(input->GetParameterText(ParamKey("Antenna Number ")), "3");
    EXPECT_TRUE((*Nth(list, 2))[0]->HasParameter(ParamKey("Frequency")));
    EXPECT_NE(StreamCapture::AllDebug().find("\t   Freq  FBMode"), std::string::npos);
}

TEST_F(FbrxGainLogTest, PathsOutsideTheKeyListOrSkippedAreNotLogged)
{
    Add(3, {Path(5, 0, 1000, {State(0)}), Path(6, 0, 1000, {State(0)})});
    RZCTxLinCharParams skip = Params();
    skip.Skip_Path = 1;
    params.Set(Key(6, 1, 0), skip);
    repo.ClearPathResults(10, 3, 0, Key(77, 7, 7));  // empties the key list only
    Log(3);
    EXPECT_TRUE(list.Collections().empty());

    Add(4, {Path(5, 0, 1000, {State(0)}), Path(6, 0, 1000, {State(0)})});
    Log(4);
    ASSERT_EQ(list.Collections().size(), 3u);
    EXPECT_EQ((*Nth(list, 0))[0]->GetParameterText(ParamKey("Signal Path")), "5");
}

TEST_F(FbrxGainLogTest, MoreGainStatesThanTheParametersListThrows)
{
    Add(3, {Path(5, 0, 1000, {State(0), State(1), State(2)})});
    int32_t line = 0;
    EXPECT_EQ(LogError(3, 10, &line), "FBRx Logging: Gain State Size mismatch between data opcode and input parameters.");
    EXPECT_EQ(line, 712);
    EXPECT_TRUE(list.Collections().empty());
}

TEST_F(FbrxGainLogTest, ThermistorSpreadBetweenBandsIsCheckedPerTechnologyAndUnit)
{
    struct Step {
        int32_t technology;
        uint16_t therm;
        const char* uut;
        int32_t line;  // 0: no exception
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"upward drift", {{10, 1000, "unit-1", 0}, {10, 1030, "unit-1", 586}}},
        {"downward drift", {{10, 1000, "unit-1", 0}, {10, 970, "unit-1", 567}}},
        {"within spread", {{10, 1000, "unit-1", 0}, {10, 1020, "unit-1", 0}, {10, 1001, "unit-1", 0}}},
        {"technology change restarts", {{10, 1000, "unit-1", 0}, {18, 1030, "unit-1", 0}}},
        {"new unit restarts", {{10, 1000, "unit-1", 0}, {10, 1030, "unit-2", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FbrxGainResultsRepository::ResetThermistorTracking();
        int32_t band = 20;
        for (const Step& s : c.steps) {
            GetGlobalRepository()->SetString("UUTID", s.uut, 2);
            Add(++band, {Path(5, 0, s.therm, {State(0)})}, s.technology);
            int32_t line = 0;
            const std::string text = LogError(band, s.technology, &line);
            if (s.line == 0) {
                EXPECT_EQ(text, "<no exception>");
            } else {
                EXPECT_EQ(text, "Delta between max and min therm Read excceds Max Therm :");
                EXPECT_EQ(line, s.line);
            }
        }
    }
    EXPECT_NE(StreamCapture::AllDebug().find("\t Delta Exceeds Therm Read Max :\nFIrst Band's Max Value:1000"),
              std::string::npos);
}

TEST_F(FbrxGainLogTest, ZeroThermistorReadingThrowsBeforeItEntersTheTracking)
{
    Add(2, {Path(5, 0, 1000, {State(0)})});
    EXPECT_EQ(LogError(2), "<no exception>");
    Add(3, {Path(5, 0, 0, {State(0)})});
    int32_t line = 0;
    EXPECT_EQ(LogError(3, 10, &line), "Thermistor ADC is 0");
    EXPECT_EQ(line, 597);
    // The next band is judged against the earlier readings, not against 0.
    Add(4, {Path(5, 0, 1005, {State(0)})});
    EXPECT_EQ(LogError(4), "<no exception>");
}

TEST_F(FbrxGainLogTest, AntennaVariantsGetTheirOffsetFromTheRunsReferencePath)
{
    // Reference path (antenna 0, DC present), then two antenna variants.
    Add(3, {Path(5, 0, 1000, {State(0), State(1)}, 1), Path(5, 1, 1000, {State(0), State(1)}, 1),
            Path(5, 2, 1000, {State(0)}, 0)});
    repo.SetMeasuredTxPower(10, 3, 0, Key(5, 1, 0), 18300, 0, 10.0);
    repo.SetMeasuredTxPower(10, 3, 0, Key(5, 1, 0), 18300, 1, 9.0);
    repo.SetMeasuredTxPower(10, 3, 0, Key(5, 1, 1), 18300, 0, 11.5);
    repo.SetMeasuredTxPower(10, 3, 0, Key(5, 1, 1), 18300, 1, 4.0);
    repo.SetMeasuredTxPower(10, 3, 0, Key(5, 1, 2), 18300, 0, 7.0);
    Log(3);
    ASSERT_EQ(list.Collections().size(), 9u);
    RefPtr<CDataSetCollection> ref = Nth(list, 2);
    RefPtr<CDataSetCollection> v1 = Nth(list, 5);
    RefPtr<CDataSetCollection> v2 = Nth(list, 8);
    EXPECT_FALSE((*ref)[0]->HasResult(ParamKey("AntOffsetPower")));
    EXPECT_EQ((*ref)[0]->GetResultText(ParamKey("FBRX DC I")), "0");
    EXPECT_DOUBLE_EQ(Dbl((*v1)[0]->GetResultValue(ParamKey("AntOffsetPower"))), 1.5);
    EXPECT_DOUBLE_EQ(Dbl((*v1)[1]->GetResultValue(ParamKey("AntOffsetPower"))), 5.0);
    EXPECT_EQ(repo.GetPathList(10, 3, 0)[1].modes[0].channels[0].gainStates[1].verdict, 0);  // beyond 4 dB
    // The second variant is still measured against the run's first path.
    EXPECT_DOUBLE_EQ(Dbl((*v2)[0]->GetResultValue(ParamKey("AntOffsetPower"))), 3.0);
    EXPECT_FALSE((*v2)[0]->HasResult(ParamKey("FBRX DC I")));
}

TEST_F(FbrxGainLogTest, CommonCalPathNamesItsSource)
{
    Add(3, {Path(5, 0, 1000, {State(0)})});
    repo.SetMeasuredTxPower(10, 3, 0, Key(5, 1, 0), 18300, 0, 10.0);
    CommonCalSpec c;
    c.targetTech = 10;
    c.targetBand = 30;
    c.sourceTech = 10;
    c.sourceBand = 3;
    c.signalPath = 5;
    c.device = 1;
    c.interpolate = 1;
    c.frequency = 18300;
    repo.AddCommonCalFBRxGainResults(CommonCal(c).data());
    Log(30);
    ASSERT_EQ(Names(list), (std::vector<std::string>{" PARAMETERS: FBRx Gain", " PARAMETERS: FBRx Gain Common Cal",
                                                     " Measurements: FBRx Gain Thermistor Read ",
                                                     " MEASUREMENTS: FBRx Gain"}));
    RefPtr<IDataSet> cc = (*Nth(list, 1))[0];
    EXPECT_EQ(cc->GetParameterText(ParamKey("Band")), "3");
    EXPECT_EQ(cc->GetParameterText(ParamKey("Signal Path")), "5");
    EXPECT_EQ(cc->GetParameterText(ParamKey("Interpolate Results?")), "Yes");
    EXPECT_FALSE(cc->HasParameter(ParamKey("PLL ID")));
}

} // namespace detail_FbrxGainResultsLogTest
