// The XO calibration result handler: records collected from the results
// that pass the chain, the path and measurement logs with their limits,
// the status texts, the post-DC trim window and the temperature limits.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ServiceHooks.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/RfCalResults.h"
#include "repository/IGlobalRepository.h"
#include "rzc/RZCDataHandleMgr.h"
#include "rzc/RZCXOCalDataHandler.h"
#include "sweep/SweepParams.h"

namespace xo_handler_test {

struct XoValues {
    uint16_t state = 0x0001;
    uint8_t trim = 30;
    int32_t tempStart = 40 * 1024;
    int32_t tempEnd = 50 * 1024;
    int32_t status = 0;
    uint32_t signalPath = 0x40;
};

std::vector<uint8_t> XoRecord(const XoValues& v)
{
    std::vector<uint8_t> r(RZCXOCalDataHandler::kRecordSize, 0);
    auto put = [&r](size_t at, auto value) { std::memcpy(r.data() + at, &value, sizeof value); };
    put(0, uint16_t{3});
    put(2, v.signalPath);
    put(6, uint16_t{1});
    put(8, uint16_t{7});
    r[18] = 1;
    r[19] = 0;
    put(20, uint16_t{8});
    put(22, int32_t{10700});
    put(26, v.state);
    put(58, int32_t{-3});
    put(62, int32_t{2});
    put(66, int32_t{-1});
    put(70, int32_t{100000});
    put(78, int32_t{3210});
    r[86] = 4;
    r[89] = v.trim;
    r[90] = 17;
    put(116, v.tempStart);
    put(128, v.tempEnd);
    put(164, v.status);
    return r;
}

std::vector<std::string>* g_xoErrors = nullptr;
std::vector<std::string>* g_xoDebug = nullptr;
void CaptureXoError(const std::string& text)
{
    if (g_xoErrors != nullptr)
        g_xoErrors->push_back(text);
}
void CaptureXoDebug(const std::string& text)
{
    if (g_xoDebug != nullptr)
        g_xoDebug->push_back(text);
}

class XOCalHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGlobalRepository()->RemoveValuesUpToLifetime(2);  // a fresh unit under test
        g_xoErrors = &errors;
        g_xoDebug = &debug;
        core_services::InstallErrorLineWriter(&CaptureXoError);
        core_services::InstallDebugLineWriter(&CaptureXoDebug);
        mgr.AddDataHandler(11);
        handler = std::dynamic_pointer_cast<RZCXOCalDataHandler>(mgr.Head());
        ASSERT_NE(handler, nullptr);
        bands[0].xoCal.fixedValueA = 85.7;
        bands[0].xoCal.fixedValueB = 60.0;
        bands[0].xoCal.fixedValueC = 1;
        bands[0].xoCal.DL_Level_dBm = -60.0;
        bands[0].xoCal.LNA_Gain_State = 2;
    }
    void TearDown() override
    {
        g_xoErrors = nullptr;
        g_xoDebug = nullptr;
        GetGlobalRepository()->RemoveValuesUpToLifetime(2);
    }
    // One data segment whose results carry the record.
    void Feed(const XoValues& v)
    {
        CalSeqSegment s;
        CalSeqSegment_Init(&s);
        s.dataResponse = std::make_unique<ftm_seq_cal_data_opcode_res>();
        s.rfCalResults = std::make_shared<RfCalResults>();
        s.rfCalResults->xoRecord = XoRecord(v);
        mgr.HandleSweepSegment(s, nullptr);
    }
    std::vector<RefPtr<CDataSetCollection>> Log()
    {
        list = CDataSetCollectionList();
        handler->LogXOCalResults(list, 1, bands);
        return {list.Collections().begin(), list.Collections().end()};
    }
    RefPtr<IDataSet> Measurement(size_t record = 0) { return (*Log()[2 + 2 * record])[0]; }

    std::vector<std::string> errors, debug;
    RZCDataHandleMgr mgr;
    std::shared_ptr<RZCXOCalDataHandler> handler;
    std::vector<RZCSweepParamBlock> bands{1};
    CDataSetCollectionList list;
};

} // namespace xo_handler_test

using xo_handler_test::XOCalHandlerTest;
using xo_handler_test::XoValues;

TEST(XOCalStatus, TextsByCode)
{
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {0, "TCXOMGR_CAL_FAIL_NONE"},
        {26, "TCOXMGR_CAL_FAIL_PPS_CLIENT_ENABLE_PULSE_IN"},
        {27, "TCOXMGR_CAL_FAIL_PPS_CLIENT_DISABLE_PULSE_IN"},
        {39, "TCXOMGR_CAL_FAIL_DUTY_CYCLE_PMIC_API"},
        {40, "TCXOMGR_CAL_FAIL_UNKNOWN_ERROR"},
        {41, "TCXOMGR_CAL_FAIL_UNKNOWN_ERROR"},
        {-1, "TCXOMGR_CAL_FAIL_UNKNOWN_ERROR"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(RZCXOCalDataHandler::XOCalStatusText(c.code), c.text) << c.code;
}

TEST_F(XOCalHandlerTest, TwoRecordsLogPathsLinkedAndFullMeasurements)
{
    XoValues first, second;
    second.signalPath = 0x41;
    second.status = 26;
    Feed(first);
    Feed(second);
    const auto cs = Log();
    std::vector<std::string> names;
    for (const auto& c : cs)
        names.push_back(c->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"XO Calibration: Run Info", "PARAMETERS: XO Calibration ",
                                               "MEASUREMENTS: XO Calibration ", "PARAMETERS: XO Calibration ",
                                               "MEASUREMENTS: XO Calibration "}));
    const int32_t runId = (*cs[0])[0]->GetId();
    RefPtr<IDataSet> path1 = (*cs[1])[0], path2 = (*cs[3])[0];
    std::vector<int32_t> links;
    path1->GetReferencedLogIds(links);
    EXPECT_EQ(links, (std::vector<int32_t>{0, runId}));
    path2->GetReferencedLogIds(links);
    EXPECT_EQ(links, (std::vector<int32_t>{path1->GetId(), runId}));
    EXPECT_EQ(path2->GetParameterText(ParamKey("Signal Path")), "65");
    EXPECT_EQ(path1->GetParameterText(ParamKey("Channel")), "10700");
    EXPECT_FALSE(path1->HasParameter(ParamKey("PLL ID")));
    ASSERT_FALSE(debug.empty());
    EXPECT_EQ(debug[0], "\t-------------------------------------------------\n\tPARAMETERS: XO Calibration \n"
                        "\t-------------------------------------------------\n"
                        "\tTech:           1               \n\tBand:           8               \n"
                        "\tSubBand:        0               \n\tSigPath:        64              \n"
                        "\tRfmDev:         3               \n\tAntenna Switch Path: 1               ");

    RefPtr<IDataSet> m = (*cs[4])[0];
    int c0 = 0, trim = 0;
    m->GetResult(ParamKey("CalCoeffC0"), c0);
    m->GetResult(ParamKey("PostDCXOTrim"), trim);
    EXPECT_EQ(c0, 100000);
    EXPECT_EQ(trim, 30);
    EXPECT_FALSE(m->HasResultLimits(ParamKey("PostDCXOTrim")));
    EXPECT_FALSE(m->HasResult(ParamKey("XO Duty cycle adjustment")));
    std::string status;
    m->GetResult(ParamKey("XOCal_Status"), status);
    EXPECT_EQ(status, "TCOXMGR_CAL_FAIL_PPS_CLIENT_ENABLE_PULSE_IN");
    EXPECT_TRUE(m->EvaluateResult(ParamKey("State")));
    EXPECT_EQ(debug.back(), " State received1, State expected 1");
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(handler->Records().empty());  // logged records are dropped
}

TEST_F(XOCalHandlerTest, FrequencyModeAndEmptyLog)
{
    EXPECT_EQ(Log().size(), 1u);  // no record: the run information only
    bands[0].common.Frequency_List = {1842500};
    Feed({});
    const auto cs = Log();
    RefPtr<IDataSet> path = (*cs[1])[0];
    EXPECT_FALSE(path->HasParameter(ParamKey("Channel")));
    EXPECT_EQ(path->GetParameterText(ParamKey("Frequency")), "10700");
    EXPECT_EQ(path->GetParameterText(ParamKey("PLL ID")), "7");
}

TEST_F(XOCalHandlerTest, DutyCycleOnlyReport)
{
    bands[0].xoCal.XO_Action = 5;
    for (uint16_t state : {uint16_t{0x0001}, uint16_t{0x0101}}) {
        errors.clear();
        XoValues v;
        v.state = state;
        v.status = 37;
        Feed(v);
        RefPtr<IDataSet> m = Measurement();
        std::vector<std::string> keys;
        for (const ParamKey& k : m->GetResultKeysInOrder())
            keys.push_back(k.key);
        EXPECT_EQ(keys, (std::vector<std::string>{"XO Duty cycle adjustment", "XO Duty Cycle Cal State",
                                                  "XODutyCycleCal_Status"}));
        EXPECT_EQ(m->EvaluateResult(ParamKey("XO Duty Cycle Cal State")), state == 1) << state;
        if (state == 1) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], " XO Duty Cycle Cal State received257, XO Duty Cycle Cal State expected 1 or 1"
                                 "\t LIMIT FAILURE\nFailure Reason: TCXOMGR_CAL_FAIL_DUTY_CYCLE");
        }
    }
}

TEST_F(XOCalHandlerTest, DutyCycleAndDcStatesChecked)
{
    bands[0].xoCal.Enable_XO_Duty_Cycle_Cal = 1;
    XoValues v;
    v.state = 0x0002;  // DC state 2 against 1, duty-cycle state 0 against 1
    Feed(v);
    RefPtr<IDataSet> m = Measurement();
    EXPECT_TRUE(m->HasResult(ParamKey("XO Duty cycle adjustment")));
    EXPECT_FALSE(m->EvaluateResult(ParamKey("XO DC Cal State")));
    EXPECT_FALSE(m->EvaluateResult(ParamKey("XO Duty Cycle Cal State")));
    EXPECT_FALSE(m->HasResult(ParamKey("State")));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], " XO DC Cal State received2, XO DC Cal State expected 1\t LIMIT FAILURE\n"
                         "Failure Reason: TCXOMGR_CAL_FAIL_NONE");
    EXPECT_EQ(errors[1].rfind(" XO Duty Cycle Cal State received0", 0), 0u);
}

// The window comes from the first trim of the unit under test and goes with
// the unit: the next phone is judged against its own first trim.
TEST_F(XOCalHandlerTest, PostDcTrimWindowPerUnitUnderTest)
{
    bands[0].xoCal.Enable_All_Tech_XOCal = 1;
    const struct {
        bool newUnit;
        uint8_t trim;
        bool pass;
        int32_t minimum, maximum;
    } cases[] = {
        {false, 30, true, 28, 32},
        {false, 32, true, 28, 32},
        {false, 33, false, 28, 32},
        {true, 33, true, 31, 35},
        {false, 36, false, 31, 35},
    };
    for (const auto& c : cases) {
        if (c.newUnit)
            GetGlobalRepository()->RemoveValuesUpToLifetime(2);
        errors.clear();
        XoValues v;
        v.trim = c.trim;
        Feed(v);
        RefPtr<IDataSet> m = Measurement();
        EXPECT_EQ(m->EvaluateResult(ParamKey("PostDCXOTrim")), c.pass) << int{c.trim};
        int32_t minimum = 0, maximum = 0;
        ASSERT_TRUE(RZCXOCalDataHandler::PostDcTrimWindow(minimum, maximum));
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
        const std::string text = " PostDCXOTrim" + std::to_string(c.trim) + ", PostDCXOTrim_Min " +
                                 std::to_string(c.minimum) + ", PostDCXOTrim_Max " + std::to_string(c.maximum);
        if (c.pass) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], text + "\t LIMIT FAILURE\nFailure Reason: XO cal Post Trim not within +-2 limit about first tech");
        }
    }
}

// The configured limit counts, not its whole degrees: 85.5 degC passes a
// limit of 85.7 degC.
TEST_F(XOCalHandlerTest, TemperatureLimitsInTheirOwnUnit)
{
    const struct {
        int32_t start, end;
        std::vector<std::string> errors;
    } cases[] = {
        {87552, 60 * 1024, {}},  // 85.5 and 60.0 degC
        {87756, 0, {}},          // the last reading at or below 85.7 degC
        {87757, 60 * 1024 + 1,
         {"Initial Temperature Limit Failed. Limit: 85.7 degC. Actual Initial Temperature : 85.7002degC.\n"
          "Failure Reason: TCXOMGR_CAL_FAIL_TEMP_MORE_THAN_MAX",
          "Final Temperature Limit Failed. Limit: 60 degC. Actual Final Temperature : 60.001degC.\n"
          "Failure Reason: TCXOMGR_CAL_FAIL_TEMP_MORE_THAN_MAX"}},
    };
    for (const auto& c : cases) {
        errors.clear();
        XoValues v;
        v.tempStart = c.start;
        v.tempEnd = c.end;
        v.status = 9;
        Feed(v);
        RefPtr<IDataSet> m = Measurement();
        EXPECT_EQ(m->EvaluateResult(ParamKey("XOTempInit")), c.errors.empty());
        EXPECT_EQ(m->EvaluateResult(ParamKey("XOTempFinal")), c.errors.empty());
        EXPECT_EQ(errors, c.errors);
    }
}

TEST_F(XOCalHandlerTest, DispatchLogsWhenTheHeadIsTheXoHandlerAndResetEmpties)
{
    ESCSweepParams sweep;
    sweep.sweepType = 1004;
    sweep.bands = bands;
    sweep.rxOptions.Enable_XO_Cal = 1;
    const ESCLookupMap<RZCTxSweepParams> none;
    Feed({});
    CDataSetCollectionList out;
    mgr.DispatchSweepResults(out, 1, sweep, none);
    EXPECT_EQ(out.Collections().size(), 3u);

    Feed({});
    handler->ResetSweepResults(1, 8, 0);
    EXPECT_TRUE(handler->Records().empty());

    // Not the head: nothing is logged.
    RZCDataHandleMgr other;
    other.AddDataHandler(10);
    other.AddDataHandler(11);
    CDataSetCollectionList none2;
    sweep.rxOptions.Enable_Rx_Trigger_Cal = 0;
    other.DispatchSweepResults(none2, 1, sweep, none);
    EXPECT_TRUE(none2.Collections().empty());
}
