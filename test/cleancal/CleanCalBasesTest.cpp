// The clean-cal node base's parameters and readers, the algorithm base's
// set-up operations, and the keys and tables of the clean-cal components.
#include <gtest/gtest.h>

#include "CleanCalTestSupport.h"
#include "cleancal/CRFCalCleanCommonAlg.h"
#include "cleancal/CleanCalKeyLists_gen.h"
#include "cleancal/CRFCalCleanCommonAlgManager.h"
#include "cleancal/CRFCal_Init.h"
#include "cleancal/CleanCalKeys.h"
#include "core/VOVIRE_CTest.h"

namespace {

using cleancal_test::RecordingLinkManager;
using cleancal_test::ThrownText;
using Lines = std::vector<std::string>;

class NullAlg : public CRFCalCleanCommonAlg {
public:
    void init(RefPtr<IDataSet>) override {}
    void run(RefPtr<IDataSet>) override {}
    void exit(RefPtr<IDataSet>) override {}
    using IAlgorithm::exit;
    using IAlgorithm::init;
    using IAlgorithm::run;
    void UseLink(IRFLinkManager* link) { m_linkManager = link; }
};

class Node : public CRFCalCleanCommonAlgManager {
public:
    Node() : CRFCalCleanCommonAlgManager(((void)cleancal_test::InstallRoot(), CTestID("Node")), nullptr) {}
};

TEST(CleanCalNodeBase, NvActionCombinesTheLogBitAndChecksTheWriteAction) {
    Node n;
    int32_t action = -1;
    n.m_nvWriteAction = 4;
    n.GetParam_NV_Action(action);
    EXPECT_EQ(action, 4);
    n.m_nvLogEnable = 1;
    n.m_nvWriteAction = 2;
    n.GetParam_NV_Action(action);
    EXPECT_EQ(action, 6);
    n.m_nvWriteAction = 5;
    EXPECT_EQ(ThrownText([&] { n.GetParam_NV_Action(action); }),
              "\"NV Log Action\" of 5 is invalid. CRFCalCleanCommonAlgManager::GetParam_NV_Action");
    n.m_nvMode = 255;
    EXPECT_EQ(ThrownText([&] { n.GetParam_NV_Mode(action); }),
              "\"NV Mode\" of 255 is invalid. CRFCalCleanCommonAlgManager::GetParam_NV_Mode");
}

TEST(CleanCalNodeBase, BlockAndAntennaKeysWithTheirValueTypes) {
    for (const auto& [nvMode, index] : std::vector<std::pair<int32_t, int>>{{150, 0}, {151, 1}, {9, -1}, {0, -1}}) {
        Node n;
        n.m_nvMode = nvMode;
        n.m_blockMask = 6;
        n.m_rxAntennaSelect = -1;
        RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
        n.LoadDataSet_Block_Params(ds);
        n.LoadDataSet_Rx_Sel_Antenna(ds);
        int blockIndex = 9;
        unsigned long mask = 0;
        long antenna = 0;
        ds->GetParameter(CleanCalKeys::kBlockIndex, blockIndex);
        ds->GetParameter(CleanCalKeys::kBlockMask, mask);
        ds->GetParameter(CleanCalKeys::kRxSelAntenna, antenna);
        EXPECT_EQ(blockIndex, index) << nvMode;
        EXPECT_EQ(mask, 6ul);
        EXPECT_EQ(antenna, -1);
    }
}

TEST(CleanCalNodeBase, RxPortChainMapAndPowerModes) {
    Node n;
    struct Case {
        int32_t selection, path, port;
    };
    for (const Case& c : {Case{0, 1, 2}, Case{0, 0, 1}, Case{0, 2, 1}, Case{0, 3, 1}, Case{0, 4, 1}, Case{1, 1, 1},
                          Case{2, 0, 2}}) {
        n.m_rxPortSelection = c.selection;
        n.m_rxPath = c.path;
        int32_t path = -1, port = -1;
        n.GetParam_Rx_Path_And_Port(path, port);
        EXPECT_EQ(port, c.port) << c.selection << "/" << c.path;
        EXPECT_EQ(path, c.path);
    }
    n.m_rxPortSelection = 3;
    int32_t path = 0, port = 0;
    try {
        n.GetParam_Rx_Path_And_Port(path, port);
        FAIL();
    } catch (const CApplicationException& e) {
        std::string file;
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        EXPECT_EQ(e.GetMessageText(), "Invalid value for \"Rx:Port Selection\".");
        EXPECT_EQ(file, "Utilities\\DEVudCleanCommonAlgManager");
    }
    bool used = true;
    int32_t master = 7, slave = 7;
    n.GetParam_Rx_Chain_Map(used, master, slave);
    EXPECT_FALSE(used);
    EXPECT_EQ(master, 0);
    n.m_rxChainMap = "1,2";
    n.GetParam_Rx_Chain_Map(used, master, slave);
    EXPECT_TRUE(used);
    EXPECT_EQ(master, 1);
    EXPECT_EQ(slave, 2);
    for (const char* bad : {"1", "1,2,3"}) {
        n.m_rxChainMap = bad;
        EXPECT_EQ(ThrownText([&] { n.GetParam_Rx_Chain_Map(used, master, slave); }),
                  "Invalid value for \"Rx:Chain map\".");
    }
    bool strovik = false;
    std::vector<int32_t> modes;
    n.m_rxPowerModes = "";
    EXPECT_EQ(ThrownText([&] { n.GetParam_Rx_Strovik(strovik, modes); }),
              "\"Rx:Power Modes\" is empty which is not allowed. CRFCalCleanCommonAlgManager::GetParam_Rx_Strovik");
    n.m_rxPowerModes = "0;2";
    n.GetParam_Rx_Strovik(strovik, modes);
    EXPECT_EQ(modes, (std::vector<int32_t>{0, 2}));
}

TEST(CleanCalNodeBase, DvgaAgcWithTheDefaultsAndTxAntenna) {
    Node n;
    n.m_dvgaRxPower = -80;
    n.m_rxMinimumRssi = -115;
    n.m_rxDynamicRange = 102.4;
    n.m_rxPowerModes = "0";
    CDVGA_Cal_Params p;
    n.GetParam_DVGA_Cal_Params(p);
    EXPECT_EQ(p.rxAgc, -162);  // -162.3 truncated toward zero
    EXPECT_EQ(p.tePort, 1);
    int32_t antenna = 9;
    n.m_txAntennaSelect = 5;
    n.GetParam_Tx_Antenna_Select(antenna);
    EXPECT_EQ(antenna, 9);
    n.m_txAntennaSelect = 2;
    n.GetParam_Tx_Antenna_Select(antenna);
    EXPECT_EQ(antenna, 2);
}

TEST(CleanCalNodeBase, ChannelListsSplitAtSemicolonsOrCommas) {
    EXPECT_EQ(ParseDelimitedListToIntVector("10562;10700"), (std::vector<int32_t>{10562, 10700}));
    EXPECT_EQ(ParseDelimitedListToIntVector("10562,10700"), (std::vector<int32_t>{10562, 10700}));
    EXPECT_EQ(ParseDelimitedListToIntVector("1,2;3"), (std::vector<int32_t>{1, 3}));  // ";" wins
    Node n;
    std::vector<int32_t> channels;
    EXPECT_EQ(ThrownText([&] { n.GetParam_Channels(channels); }),
              "\"Channel List\" is empty, which is not allowed. CRFCalCleanCommonAlgManager::GetParam_Channels");
    n.m_rfMode = 9;  // WCDMA IMT
    n.m_channelListText = "9612;9700";
    n.GetParam_Channels(channels);
    EXPECT_EQ(channels, (std::vector<int32_t>{9612, 9700}));
    n.m_channelListText = "9612,5";
    const std::string text = ThrownText([&] { n.GetParam_Channels(channels); });
    EXPECT_EQ(text.rfind("Channel \"5\" is invalid for RF MODE \"", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with("\". CRFCalCleanCommonAlgManager::GetParam_Channels")) << text;
}

// The declared parameter of that name (records are keyed by name and member).
const ParameterDescriptor* Find(const VOVIRE_CTestClassInfo& info, const std::string& name) {
    for (const auto& [key, d] : info.GetDescriptors())
        if (d.name == name) return &d;
    return nullptr;
}

TEST(CleanCalNodeBase, InitNodeDeclarationsWithTheirDefaults) {
    cleancal_test::InstallRoot();
    VOVIRE_CTestClassInfo v3(&CreateDEVud_Init_V3, &DeclareDEVud_Init_V3, "Probe_Init_V3", "1.0");
    ASSERT_NE(Find(v3, "Do Not Init Test Equipment"), nullptr);
    ASSERT_NE(Find(v3, "FTM Command Prefix"), nullptr);
    EXPECT_EQ(Find(v3, "FTM Command Prefix")->defaultText, "75");
    EXPECT_EQ(Find(v3, "Technology")->defaultText, "0");
    EXPECT_EQ(Find(v3, "Set Calibration State?")->typeCode, 2);
    EXPECT_EQ(Find(v3, "Force Technology")->defaultText, "0");
    EXPECT_EQ(v3.GetDescription(),
              "Initializes the test equipment for DEVud under the given \"Technology\".\r\nIt issues a software reset "
              "and initializes general items for the given \"Technology\".");
    VOVIRE_CTestClassInfo v2(&CreateDEVud_V2_Init, &DeclareDEVud_V2_Init, "Probe_V2_Init", "1.0");
    EXPECT_EQ(Find(v2, "Do Not Init Test Equipment"), nullptr);
    EXPECT_NE(Find(v2, "Technology"), nullptr);
    const std::string rf = CRFCalCleanCommonAlgManager::RFModeChoiceList();
    EXPECT_EQ(rf.rfind("5 CDMA_800;6 CDMA_1900;", 0), 0u);
    EXPECT_TRUE(rf.ends_with(";155 NR5G_MMW_N261;"));
    EXPECT_NE(rf.find("37 LTE_B17; 38 LTE_B38;"), std::string::npos);
    const std::string nv = CRFCalCleanCommonAlgManager::NVModeChoiceList();
    EXPECT_TRUE(nv.ends_with("169 LTE_B252; 171 LTE B255"));
    EXPECT_NE(nv.find("75 WCDMA_(BC19);"), std::string::npos);
    EXPECT_NE(nv.find("75 LTE_B36;"), std::string::npos);
}

class AlgorithmBase : public ::testing::Test {
protected:
    void SetUp() override {
        cleancal_test::SetCallProcessor(nullptr, nullptr);
        r = GetGlobalRepository();
        r->RemoveValue("OLD_MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE");
        r->RemoveValue("DEVUDDiversityUseAuxOutPort");
        alg.UseLink(&link);
    }
    void TearDown() override { SetUp(); }
    IGlobalRepository* r = nullptr;
    NullAlg alg;
    RecordingLinkManager link;
};

TEST_F(AlgorithmBase, CollaboratorsComeFromTheFactories) {
    NullAlg plain;
    EXPECT_NE(plain.GetUI(), nullptr);
    EXPECT_NE(plain.GetLinkManager(), nullptr);
    EXPECT_NE(plain.GetMeasurementManager(), nullptr);
    cleancal_test::SetCallProcessor("hp 8960", "wan_verify_native");
    NullAlg refused;  // reported and left null
    EXPECT_EQ(refused.GetLinkManager(), nullptr);
    EXPECT_EQ(refused.GetMeasurementManager(), nullptr);
    EXPECT_NE(refused.GetUI(), nullptr);
}

TEST_F(AlgorithmBase, RxPortFromTheRequestAndTheStation) {
    alg.Set_Rx_Path(1, 1, false);
    EXPECT_EQ(link.Take(), (Lines{"PORT 0"}));
    EXPECT_EQ(ThrownText([&] { alg.Set_Rx_Path(1, 2, false); }),
              "The configuration item \"DEVUDDiversityUseAuxOutPort\" was not found in the input configuration files. "
              "CRFCalCleanCommonAlg::Set_Rx_Path");
    r->SetBool("DEVUDDiversityUseAuxOutPort", false, 3);
    alg.Set_Rx_Path(1, 2, false);
    r->SetBool("DEVUDDiversityUseAuxOutPort", true, 3);
    alg.Set_Rx_Path(1, 2, false);
    EXPECT_EQ(link.Take(), (Lines{"PORT 0", "PORT 1"}));
    EXPECT_EQ(ThrownText([&] { alg.Set_Rx_Path(3, 0, false); }),
              "Path 3 not yet supported. CRFCalCleanCommonAlg::Set_Rx_Path");
    r->SetBool("OLD_MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE", false, 3);
    alg.Set_Rx_Path(1, 1, false);
    EXPECT_EQ(link.Take(), (Lines{"PORT 0"}));
    r->SetBool("OLD_MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE", true, 3);
    alg.Set_Rx_Path(1, 7, false);  // the port is left alone, whatever was asked
    EXPECT_TRUE(link.Take().empty());
}

TEST_F(AlgorithmBase, ModulationByTechnologyAndFirstDataSet) {
    struct Case {
        int32_t technology, personality;
        bool alternate;
        const char* sent;
    };
    for (const Case& c : {Case{0, 0, false, "MOD 22"}, Case{1, 0, false, "MOD 23"}, Case{2, 0, false, "MOD 24"},
                          Case{11, 0, false, "MOD 21"}, Case{10, 1, true, "MOD 23"}, Case{10, 1, false, "MOD 21"},
                          Case{10, 10, true, "MOD 21"}}) {
        int32_t personality = c.personality;
        link.TE_Set_Personality_To_Use(personality, true);
        alg.Set_Digital_Mod_Type(c.technology, c.alternate);
        EXPECT_EQ(link.Take(), (Lines{c.sent})) << c.technology;
    }
    EXPECT_TRUE(ThrownText([&] { alg.Set_Digital_Mod_Type(18, false); })
                    .ends_with(" not yet supported. CRFCalCleanCommonAlg::Set_Digital_Mod_Type"));
    CDataSetCollectionList list;
    RefPtr<IDataSet> out;
    EXPECT_EQ(ThrownText([&] { alg.Get_First_DS_And_Log_IDs(list, out); }),
              "DataSetCollectionList is empty. CRFCalCleanCommonAlg::Get_First_DS_And_Log_IDs");
    RefPtr<CDataSetCollection> c = RefPtr<CDataSetCollection>::MakeNew();
    list.Add(c);
    EXPECT_EQ(ThrownText([&] { alg.Get_First_DS_And_Log_IDs(list, out); }),
              "Invalid DataSet. CRFCalCleanCommonAlg::Get_First_DS_And_Log_IDs");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    c->Add(ds);
    alg.Get_First_DS_And_Log_IDs(list, out);
    EXPECT_EQ(out.get(), ds.get());
}

TEST(CleanCalFunctions, GsmRxGainAndBands) {
    EXPECT_EQ(Calculate_GSM_Rx_Gain(1000, -60.0, 1, "GSM 900", 0), 1440);
    EXPECT_EQ(Calculate_GSM_Rx_Gain(1, 0.03125, 1, "GSM 900", 0), -1);  // -0.5 away from zero
    EXPECT_EQ(ThrownText([] { Calculate_GSM_Rx_Gain(0, -60.0, 62, "GSM 900", 1); }),
              "GSM Rx Cal Error: RSSI of 0 was measured for band GSM 900, chan 62, path 1\n This implies that the Rx "
              "path being calibrated is not functional.\nPlease verify the software build. Calculate_GSM_Rx_Gain");
    for (const auto& [mode, mhz] : std::vector<std::pair<int32_t, int32_t>>{{10, 900}, {11, 1800}, {12, 1900}, {18, 850}, {5, 0}})
        EXPECT_EQ(GSM_RFModeToBandMHz(mode), mhz);
}

TEST(CleanCalKeysAndTables, GsmRfnvLookups) {
    EXPECT_EQ(GsmRfnvRfModeOfId(GsmRfnvKind::ExtendedPaSwpt, 29153), 12);
    EXPECT_EQ(GsmRfnvRfModeOfId(GsmRfnvKind::ExtendedPaSwpt, 27503), 0);
    EXPECT_EQ(GsmRfnvIdOfRfModeAndChain(GsmRfnvKind::PowerLevels, 18, 4), 28641);
    EXPECT_EQ(GsmRfnvNameOfRfModeAndChain(GsmRfnvKind::PowerLevels, 18, 4), "RFNV_GSM_C4_GSM850_POWER_LEVELS_I");
    EXPECT_EQ(GsmRfnvIdOfRfModeAndChain(GsmRfnvKind::PowerLevels, 18, 1), 0);
    EXPECT_EQ(GsmRfnvNameOfRfModeAndChain(GsmRfnvKind::PowerLevels, 18, 1), "");
    EXPECT_EQ(GsmRfnvNameOfRfMode(GsmRfnvKind::EnhTempComp, 10), "RFNV_GSM_GSM900_ENH_TEMP_COMP_I");
    EXPECT_EQ(GsmRfnvIdOfRfMode(GsmRfnvKind::EnhTempComp, 10), 29175);
    EXPECT_EQ(GsmRfnvIdOfRfModeAndChain(GsmRfnvKind::ExtendedPaSwpt, 11, 2), 27506);
}

TEST(CleanCalKeysAndTables, KeyObjectsAndNeighbouringLists) {
    EXPECT_EQ(CleanCalKeys::kESCParams.key, "ESC_Params");
    EXPECT_EQ(CleanCalKeys::kESCParams.lp, 1000);
    EXPECT_EQ(CleanCalKeys::kXOCalPulseV2.name, "XO_Cal_Pulse_v2");
    EXPECT_EQ(CleanCalKeys::kInternalDeviceCal.label, "Internal Device Cal");
    // The measurement kinds index the CMW names from 0.
    EXPECT_STREQ(CleanCalKeyLists::kCmwPowerMeasurementNames[0], "GSM Power");
    EXPECT_STREQ(CleanCalKeyLists::kCmwPowerMeasurementNames[9], "LTE TX Power 20");
    EXPECT_STREQ(CleanCalKeyLists::kCmwPowerMeasurementNames[33], "Customized");
    EXPECT_STREQ(CleanCalKeyLists::kWidebandCalKeys[104], "Tx Lin Tx Tempcomp Adjust: PA State 3");
    EXPECT_STREQ(CleanCalKeyLists::kEscCalLogKeys[160], "Debug Mask");
    for (size_t i = 0; i < CleanCalKeyLists::kXoCalCoefficientKeysCount; ++i)
        EXPECT_EQ(CleanCalKeyLists::kXoCalCoefficientKeys[i], "CalCoeffC" + std::to_string(i));
    // Data-set keys are found by their exact text.
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->SetParameter(ParamKey(CleanCalKeys::kStatus), int32_t{1});
    int32_t v = 0;
    EXPECT_THROW(ds->GetParameter(ParamKey("status"), v), CApplicationException);
    ds->GetParameter(ParamKey("Status"), v);
    EXPECT_EQ(v, 1);
}

TEST(CleanCalKeysAndTables, InitRecordTravelsInADataSetUnderItsKey) {
    CRFCal_Init_V3_Params v3;
    v3.Technology = 18;
    v3.FTM_Command_Prefix = 59;
    v3.Enter_RF_Cal_State = true;
    v3.Force_Technology = 1;
    v3.Do_Not_Init_Test_Equipment = 1;
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->SetParameter(CleanCalKeys::kDEVudInitParams, static_cast<const CRFCal_Init_Params&>(v3));
    CRFCal_Init_Params read;
    ds->GetParameter(CleanCalKeys::kDEVudInitParams, read);
    EXPECT_EQ(read, static_cast<const CRFCal_Init_Params&>(v3));
    EXPECT_EQ(CleanCalKeys::kDEVudInitParams.lp, 1000);
    EXPECT_EQ(CleanCalKeys::kDEVudInit.testId, CTestID::kNoId);
    ds->SetParameter(ParamKey("Status"), 1);
    EXPECT_FALSE(ds->HasParameter(ParamKey("status")));
}

}  // namespace
