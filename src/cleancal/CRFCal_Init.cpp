#include "cleancal/CRFCal_Init.h"

#include "base/CApplicationException.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CleanCalKeys.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/IRFLinkManager.h"
#include "equipment/CMultiplexManager.h"
#include "keys/BandChannelKeys.h"
#include "logging/CTimeProfiler.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/ManagerProfile.h"
#include "repository/IGlobalRepository.h"

namespace {
namespace detail_CRFCal_Init {
constexpr uint32_t kAlg = 4;

std::string Description() {
    return "Initializes the test equipment for DEVud under the given \"Technology\".\r\nIt issues a software reset and "
           "initializes general items for the given \"Technology\".";
}

void Declare(VOVIRE_CTestClassInfo& c, bool v3) {
    using N = CRFCal_Init;
    c.SetDescription(Description());
    DeclareCommonTestParameters(c, false);
    c.DeclareIntegerParameter("Set Calibration State?", 2, 4, &CRFCalCleanCommonAlgManager::m_setCalibrationState, 0,
                              1, "", "Sets Calibration state to true/false before and after Cal..", 258, "Yes;No");
    if (v3)
        c.DeclareIntegerParameter("Do Not Init Test Equipment", 2, 4, &N::m_doNotInitTestEquipment, 0, 1, "",
                                  "Used in cases where procedures that don't use test equipment are being run", 258,
                                  "Yes;No");
    c.DeclareIntegerParameter("FTM Command Prefix", 0, 4, &N::m_ftmCommandPrefix, 75, 1, "",
                              "The prefix for FTM Packet Communication.", 0, "");
    c.DeclareIntegerParameter("Force Technology", 0, 4, &N::m_forceTechnology, 0, 1, "",
                              "For certain technologies, the tool supports configuring an alternative technology for "
                              "calibration (e.g. WCDMA for LTE).  This flag disables such behavior.",
                              0, "");
    c.DeclareIntegerParameter(
        "Technology", 0, 4, &N::m_initTechnology, 0, 1, "", "Phone RF Mode", 0,
        v3 ? "0 CDMA;1 WCDMA;2 GSM;3 BLUETOOTH;4 PINTROVE;5 ANALOG;10 LTE;11 TD-SCDMA;17 NR5G MMW;18 NR5G SUB6;"
           : "0 CDMA;1 WCDMA;2 GSM;3 BLUETOOTH;4 PINTROVE;5 ANALOG;10 LTE;11 TD-SCDMA");
}
}  // namespace detail_CRFCal_Init
}  // namespace

// ---- algorithms ----

void CRFCal_Init_Alg::init(RefPtr<IDataSet>) {
    RequireManagers();
    m_ui->WriteStartBanner(CleanCalKeys::kDEVudInit.name);
}

void CRFCal_Init_Alg::exit(RefPtr<IDataSet>) {
    if (m_ui) m_ui->WriteCompleteBanner(CleanCalKeys::kDEVudInit.name);
}

void CRFCal_Init_Alg::run(RefPtr<IDataSet> dataSet) {
    RequireManagers();
    CRFCal_Init_Params params;
    dataSet->GetParameter(CleanCalKeys::kDEVudInitParams, params);
    std::string name, revision;
    Init_DEVud(params, name, revision);
    Log_Init_DEVud(params, dataSet, name, revision);
}

void CRFCal_Init_Alg::Setup_Multiplexer(int32_t technology, bool resetGsmRxPath) {
    const std::vector<std::pair<bool, int>> ports = {{false, 0}, {true, 0}};
    CMultiplexManager& multiplexer = CMultiplexManager::GetInstance();
    multiplexer.SetPortsPaths();
    const int type = multiplexer.GetMultiplexerType();
    m_ui->WriteDebug("Multiplexer Type: " + std::to_string(type) + "\n", false);
    if (type & 1) multiplexer.SwitchPathByAntennaNumbers(technology, {0}, {0});
    else multiplexer.SwitchPath(technology, ports, m_nvMode);
    if (resetGsmRxPath && technology == 2) m_linkManager->UUT_ReSet_Rx_Path();
}

void CRFCal_Init_Alg::TurnOffOtherCallProcessors() {
    IGlobalRepository* r = GetGlobalRepository();
    if (r->HasKey("internalFlagAllCPsDisabled")) return;
    try {
        cleancal_services::GetCommonTestEnvironmentManager()->TurnOffCallProcessors(254);
        r->SetBool("internalFlagAllCPsDisabled", true, 1);
    } catch (CApplicationException&) {
    }
}

void CRFCal_Init_Alg::Init_DEVud(const CRFCal_Init_Params& p, std::string& name, std::string& revision) {
    ManagerProfile profile("CRFCal_Init_Alg::Init_DEVud", detail_CRFCal_Init::kAlg);
    int32_t technology = p.Technology;
    GetTimeProfiler().LogInput(BandChannelKeys::kTechnology, technology);
    m_linkManager->TE_Set_Personality_To_Use(technology, p.Force_Technology != 0);
    technology = p.Technology;
    m_linkManager->TE_Set_Technology(technology, name, revision);
    m_measurementManager->TE_Set_Technology(p.Technology);
    Setup_Multiplexer(p.Technology, true);
    m_linkManager->TE_Preset();
    m_measurementManager->Clear_Step_Width_Lists();
    m_measurementManager->TE_Check_Short_Seg_Length_Feat_Supp();
    m_measurementManager->TE_RxTx_Needs_Extra_DL_Tuning_Segment();
    m_measurementManager->TE_Get_Capabilities();
    InitializedTechnology = p.Technology;
    m_measurementManager->LoadLossTable();
    m_measurementManager->Set_Init_Version(2);
    m_linkManager->UUT_Set_Command_Code(static_cast<uint16_t>(p.FTM_Command_Prefix));
    if (p.Enter_RF_Cal_State) m_linkManager->UUT_Set_Calibration_State(true, 10, 1000);
    TurnOffOtherCallProcessors();
}

void CRFCal_Init_V3_Alg::Init_DEVud(const CRFCal_Init_Params& p, std::string& name, std::string& revision) {
    ManagerProfile profile("CRFCal_Init_V3_Alg::Init_DEVud", detail_CRFCal_Init::kAlg);
    const bool doNotInit = p.Do_Not_Init_Test_Equipment != 0;
    int32_t technology = p.Technology;
    GetTimeProfiler().LogInput(BandChannelKeys::kTechnology, technology);
    InitializedTechnology = p.Technology;
    if (!doNotInit) {
        Setup_Multiplexer(p.Technology, false);
        m_linkManager->TE_Set_Personality_To_Use(technology, p.Force_Technology != 0);
        technology = p.Technology;
        m_linkManager->TE_Set_Technology(technology, name, revision);
        m_measurementManager->TE_Set_Technology(p.Technology);
    }
    TE_Capabilities capabilities;
    if (p.Technology != 2) {
        if (!doNotInit) {
            m_measurementManager->TE_Get_Capabilities();
            m_measurementManager->Get_TE_Capabilities(capabilities);
            VOVIRE_CTest::SetSuiteEnvironmentVar("LIST_MODE_SUPPORT", capabilities.listModeSupport ? "1" : "0");
        }
    } else {
        m_linkManager->UUT_ReSet_Rx_Path();
        if (!doNotInit) {
            m_measurementManager->TE_Get_Capabilities();
            m_measurementManager->Get_TE_Capabilities(capabilities);
            VOVIRE_CTest::SetSuiteEnvironmentVar("GSM_FRAME_SWEEP_SUPPORT", "1");
            if (!capabilities.gsmFrameSweepSupport) VOVIRE_CTest::SetSuiteEnvironmentVar("GSM_FRAME_SWEEP_SUPPORT", "0");
        }
    }
    if (!doNotInit) {
        m_linkManager->TE_Preset();
        m_measurementManager->Clear_Step_Width_Lists();
        m_measurementManager->TE_Check_Short_Seg_Length_Feat_Supp();
        m_measurementManager->TE_RxTx_Needs_Extra_DL_Tuning_Segment();
        m_measurementManager->TE_Get_Capabilities();
        m_measurementManager->LoadLossTable();
        m_measurementManager->Set_Init_Version(3);
    }
    m_linkManager->UUT_Set_Command_Code(static_cast<uint16_t>(p.FTM_Command_Prefix));
    if (p.Enter_RF_Cal_State) m_linkManager->UUT_Set_Calibration_State(true, 10, 1000);
    IGlobalRepository* r = GetGlobalRepository();
    if (!doNotInit) {
        TurnOffOtherCallProcessors();
        try {
            if (r->HasKey("SkipCPInit")) r->SetBool("SkipCPInit", false, 0);
        } catch (CApplicationException&) {
        }
    } else {
        try {
            r->SetBool("SkipCPInit", true, 0);
        } catch (CApplicationException&) {
        }
    }
}

void CRFCal_Init_Alg::Log_Init_DEVud(const CRFCal_Init_Params& p, RefPtr<IDataSet> dataSet, const std::string& name,
                                     const std::string& revision) {
    ManagerProfile profile(std::string(ClassName()) + "::Log_Init_DEVud", detail_CRFCal_Init::kAlg);
    dataSet->SetParameter(BandChannelKeys::kTechnology, p.Technology);
    dataSet->SetParameter(CleanCalKeys::kFTMCmdPrefix, p.FTM_Command_Prefix);
    dataSet->SetParameter(CleanCalKeys::kEnterDEVudState, p.Enter_RF_Cal_State);
    dataSet->SetResult(CleanCalKeys::kCPAppName, name);
    dataSet->SetResult(CleanCalKeys::kCPAppRev, revision);
}

// ---- nodes ----

CRFCal_Init::CRFCal_Init() : CRFCal_Init(std::make_shared<CRFCal_Init_Alg>()) {}

CRFCal_Init::CRFCal_Init(std::shared_ptr<IAlgorithm> algorithm)
    : CRFCalCleanCommonAlgManager(CleanCalKeys::kDEVudInit, std::move(algorithm)) {}

CRFCal_Init_V3::CRFCal_Init_V3() : CRFCal_Init(std::make_shared<CRFCal_Init_V3_Alg>()) {}

void CRFCal_Init::FillParams() {
    bool on = false;
    m_params.Enter_RF_Cal_State = GetParam_Set_Calibration_State(on);
}

void CRFCal_Init::BuildDataSets() {
    RefPtr<IDataSet> dataSet = RefPtr<IDataSet>::MakeNew();
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    AddEnvironmentSettingsToDataSet(dataSet);
    LoadGlobalDataSetReferences(dataSet);
    m_params.Technology = m_initTechnology;
    m_params.FTM_Command_Prefix = m_ftmCommandPrefix;
    m_params.Force_Technology = m_forceTechnology;
    m_params.Do_Not_Init_Test_Equipment = m_doNotInitTestEquipment;
    FillParams();
    dataSet->SetParameter(CleanCalKeys::kDEVudInitParams, m_params);
    collection->Add(dataSet);
    m_dataSetCollections.Add(collection);
    GetGlobalRepository()->SetContainerItem(CleanCalKeys::kDEVudInit.name + CleanCalKeys::kDataSetSuffix, dataSet, 3);
    AddGlobalDataSetReference(CleanCalKeys::kDEVudInit.name);
}

VOVIRE_CTestClassInfo* DEVud_V2_Init::GetClassInfo() { return FindTestClassInfo("DEVud_V2_Init"); }
VOVIRE_CTestClassInfo* DEVud_Init_V3::GetClassInfo() { return FindTestClassInfo("DEVud_Init_V3"); }

VOVIRE_CTest* CreateDEVud_V2_Init() { return new DEVud_V2_Init(); }
VOVIRE_CTest* CreateDEVud_Init_V3() { return new DEVud_Init_V3(); }
void DeclareDEVud_V2_Init(VOVIRE_CTestClassInfo& c) { detail_CRFCal_Init::Declare(c, false); }
void DeclareDEVud_Init_V3(VOVIRE_CTestClassInfo& c) { detail_CRFCal_Init::Declare(c, true); }
