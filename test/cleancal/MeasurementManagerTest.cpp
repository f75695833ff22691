// The measurement-manager base and the managers that drive no tester.
#include <gtest/gtest.h>

#include "CleanCalTestSupport.h"
#include "cleancal/StubMeasurementManagers.h"

namespace {

using cleancal_test::ThrownText;

const StubManagerTexts kListTexts = {"ListManager", "", "", "", "", ""};

// A manager whose segment-duration lists a test sets as a tester would.
class ListManager : public StubMeasurementManager {
public:
    ListManager() : StubMeasurementManager(((void)cleancal_test::InstallRoot(), kListTexts)) {}
    void SetLists(std::vector<int32_t> txRx, std::vector<int32_t> lin) {
        m_txRxDurations = txRx;
        m_linDurations = lin;
        m_txRxMaximum = txRx.empty() ? 0 : txRx.back() == 255 ? 1000 : txRx.back();
        m_linMaximum = lin.empty() ? 0 : lin.back() == 255 ? 1000 : lin.back();
    }
};

TEST(MeasurementManagerBase, ApplyPathLossAnswersTheFlagOnlyAfterVersionThree) {
    ListManager m;
    bool flag = false;
    m.TE_Set_Apply_Path_Loss(0);
    m.TE_Get_Apply_Path_Loss(flag);
    EXPECT_TRUE(flag);  // no initialisation yet
    m.Set_Init_Version(3);
    m.TE_Get_Apply_Path_Loss(flag);
    EXPECT_FALSE(flag);
    m.TE_Set_Apply_Path_Loss(7);
    flag = false;
    m.TE_Get_Apply_Path_Loss(flag);
    EXPECT_TRUE(flag);
    m.TE_Set_Apply_Path_Loss(0);
    m.Set_Init_Version(2);
    m.TE_Get_Apply_Path_Loss(flag);
    EXPECT_TRUE(flag);
    ListManager fresh;
    fresh.Set_Init_Version(3);
    fresh.TE_Get_Apply_Path_Loss(flag);
    EXPECT_TRUE(flag);  // true at construction
}

TEST(MeasurementManagerBase, ResolveAntennaNumberReusesTheLastOne) {
    ListManager m;
    EXPECT_EQ(m.TE_Resolve_Antenna_Number(-1), 0);
    EXPECT_EQ(m.TE_Resolve_Antenna_Number(2), 2);
    EXPECT_EQ(m.TE_Resolve_Antenna_Number(-1), 2);
    ListManager other;  // process-wide value
    EXPECT_EQ(other.TE_Resolve_Antenna_Number(-1), 2);
    EXPECT_EQ(m.TE_Resolve_Antenna_Number(0), 0);
}

TEST(MeasurementManagerBase, SegmentDurationsRoundUpWithinTheTesterLists) {
    ListManager m;
    struct Case {
        bool lin;
        int32_t in;
        bool ok;
        int32_t out;
        bool adjusted;
    };
    m.SetLists({20}, {20, 40, 80});  // the 8960 lists
    for (const Case& c : {Case{true, 30, true, 40, true}, Case{true, 80, true, 80, false}, Case{true, 100, false, 100, false},
                          Case{true, 10, true, 20, true}, Case{false, 20, true, 20, false}, Case{false, 40, false, 40, false}}) {
        int32_t d = c.in;
        bool adjusted = true;
        EXPECT_EQ(c.lin ? m.Round_Up_Lin_Segment_Duration(d, adjusted) : m.Round_Up_TxRx_Segment_Duration(d, adjusted),
                  c.ok)
            << c.in;
        EXPECT_EQ(d, c.out) << c.in;
        EXPECT_EQ(adjusted, c.adjusted) << c.in;
    }
    EXPECT_FALSE(m.Is_TxRx_Segment_Duration_Supported(40));
    EXPECT_TRUE(m.Is_TxRx_Segment_Duration_Supported(20));
    m.SetLists({255}, {255});  // the CMW lists
    int32_t d = 1000;
    bool adjusted = true;
    EXPECT_TRUE(m.Round_Up_TxRx_Segment_Duration(d, adjusted));
    EXPECT_EQ(d, 1000);
    EXPECT_FALSE(adjusted);
    d = 1001;
    EXPECT_FALSE(m.Round_Up_Lin_Segment_Duration(d, adjusted));
    EXPECT_TRUE(m.Is_TxRx_Segment_Duration_Supported(999));
    m.Clear_Step_Width_Lists();
    d = 20;
    EXPECT_FALSE(m.Round_Up_TxRx_Segment_Duration(d, adjusted));  // maximum kept, list empty
}

TEST(MeasurementManagerBase, CapabilitiesStartEmptyAndChecksNameTheBase) {
    ListManager m;
    TE_Capabilities caps;
    caps.listModeSupport = 9;
    caps.byteTable = {1, 2};
    caps.testerInternalValue = 42;
    m.Get_TE_Capabilities(caps);
    EXPECT_EQ(caps.listModeSupport, 0);
    EXPECT_TRUE(caps.byteTable.empty());
    EXPECT_EQ(caps.level, 0.0);
    EXPECT_EQ(caps.testerInternalValue, 42);  // not copied
    EXPECT_EQ(ThrownText([&] { m.Check_Phone_Handle(); }),
              "No phone was detected. Check serial communication. IRFCalCleanMeasurementManager::Check_Phone_Handle");
    EXPECT_EQ(ThrownText([&] { m.Is_Equip_Present(); }),
              "No Call_Processor1 equipment is present. Check equipment database input file for matching addresses "
              "or check remote communication. IRFCalCleanMeasurementManager::Is_Equip_Present");
    m.Set_Phone_Handle(&caps);
    EXPECT_EQ(ThrownText([&] { m.Check_Phone_Handle(); }), "");
}

TEST(MeasurementManagerBase, PowerVersusTimeIsNotImplementedWithItsSourceFile) {
    ListManager m;
    try {
        m.TE_Config_PAvT();
        FAIL();
    } catch (const CApplicationException& e) {
        std::string file;
        int32_t line = -1;
        e.GetSourceLocation(file, line);
        EXPECT_EQ(e.GetMessageText(), "Function not implemented!");
        EXPECT_EQ(file, "Components\\Managers\\IRFCalCleanMeasurementManager");
        EXPECT_GT(line, 0);
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
    }
}

struct StubCase {
    IRFCalCleanMeasurementManager* (*instance)();
    const char* className;
    const char* v4;
    const char* cbState;
    const char* retrigger;
};

class StubManagers : public ::testing::TestWithParam<StubCase> {};

TEST_P(StubManagers, FixedResultsAndOwnRefusals) {
    cleancal_test::InstallRoot();
    const StubCase& c = GetParam();
    IRFCalCleanMeasurementManager* m = c.instance();
    EXPECT_EQ(m, c.instance());
    EXPECT_EQ(m->ClassName(), c.className);
    EXPECT_EQ(m->TE_Measure_Tx_Power(), -1.0);
    EXPECT_EQ(m->TE_Measure_Tx_Power(1), -99.99);
    EXPECT_EQ(m->TE_Get_Expected_Level(-20.0), -1.0);
    EXPECT_EQ(m->TE_Get_Level_Limit(), -1.0);
    EXPECT_TRUE(m->TE_RxTx_Needs_Extra_DL_Tuning_Segment());
    std::vector<double> results = {1.5, 2.5};
    m->TE_Get_Tx_Sweep_Results(results);
    EXPECT_EQ(results, (std::vector<double>{1.5, 2.5}));
    m->TE_Get_Capabilities();
    m->LoadLossTable();
    m->TE_Check_Short_Seg_Length_Feat_Supp();
    try {
        m->TE_Start_GSM_V4_Sweep();
        FAIL();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), c.v4);
        EXPECT_EQ(e.GetContext(), std::string(c.className) + "::TE_Start_GSM_V4_Sweep");
    }
    try {
        m->TE_Store_CB_State();
        FAIL();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), c.cbState);
        EXPECT_EQ(e.GetContext(), std::string(c.className) + "::TE_Store_CB_State");
    }
    try {
        m->TE_Config_Cal_TxRx_Sweep_Retrigger();
        FAIL();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(),
                  std::string(c.retrigger) + "\n" + c.className + "::TE_Config_Cal_TxRx_Sweep_Retrigger");
        EXPECT_EQ(e.GetContext(), "");
    }
    EXPECT_EQ(ThrownText([&] { m->TE_Get_PAvT_Results(); }), "Function not implemented!");
}

INSTANTIATE_TEST_SUITE_P(
    Classes, StubManagers,
    ::testing::Values(StubCase{&CRFCalCleanMeasurementManager_2830::GetInstance, "CRFCalCleanMeasurementManager_2830",
                               "Call box not supported for GSM V4!", "Call box doesn't support this feature!",
                               "Retrigger not supported for 2830."},
                      StubCase{&CRFCalCleanMeasurementManager_EXG::GetInstance, "CRFCalCleanMeasurementManager_EXG",
                               "Call box not supported for GSM V4!", "Call box doesn't support this feature!",
                               "Retrigger not supported for EXG."},
                      StubCase{&CRFCalCleanMeasurementManager_NoCP::GetInstance, "CRFCalCleanMeasurementManager_NoCP",
                               "Call Processor 1 not present!", "Call Processor 1 not present!",
                               "Call Processor 1 not present! "}));

}  // namespace
