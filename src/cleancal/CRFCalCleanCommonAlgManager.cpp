#include "cleancal/CRFCalCleanCommonAlgManager.h"

#include <cstdlib>

#include "base/CApplicationException.h"
#include "cleancal/CRFCal_Init_Params.h"
#include "cleancal/CleanCalKeys.h"
#include "keys/BandChannelKeys.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/IGlobalRepository.h"

namespace {
namespace detail_CRFCalCleanCommonAlgManager {
TestTimeCollector g_collector;
constexpr const char* kSource = "Utilities\\DEVudCleanCommonAlgManager";
}  // namespace detail_CRFCalCleanCommonAlgManager
}  // namespace

void SetTestTimeCollector(TestTimeCollector collector) { detail_CRFCalCleanCommonAlgManager::g_collector = collector; }

std::vector<int32_t> ParseDelimitedListToIntVector(const std::string& text) {
    const char delimiter = text.find(';') != std::string::npos ? ';' : ',';
    std::vector<int32_t> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(delimiter, start);
        const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out.push_back(static_cast<int32_t>(std::strtol(piece.c_str(), nullptr, 10)));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

CRFCalCleanCommonAlgManager::CRFCalCleanCommonAlgManager(const CTestID& algorithmName,
                                                         std::shared_ptr<IAlgorithm> algorithm)
    : CCommonAlgorithmManager(algorithmName, std::move(algorithm)) {}

CRFCalCleanCommonAlgManager::~CRFCalCleanCommonAlgManager() = default;

void CRFCalCleanCommonAlgManager::ThrowMessage(const std::string& sourceFile, int32_t line) {
    throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), sourceFile, line, "");
}

// ---- declarers ----

const char* CRFCalCleanCommonAlgManager::RFModeChoiceList() {
    return "5 CDMA_800;6 CDMA_1900;8 CDMA_1800;14 J_CDMA;17 CDMA_450;19 CDMA_IMT;26 CDMA_1900_EXT;27 CDMA_450_EX"
        "T;32 CDMA_BC15;33 CDMA_800_SEC;9 WCDMA_IMT(BC1);16 WCDMA_1900B(BC2);22 WCDMA_800_Gen(BC5);25 WCDMA_1"
        "800(BC3);28 WCDMA_(BC4);29 WCDMA_(BC8);31 WCDMA_(BC9);40 WCDMA_1500(BC11);75 WCDMA_(BC19);10 GSM_900"
        ";11 GSM_1800;12 GSM_1900;18 GSM_850;34 LTE_B1;35 LTE_B7;36 LTE_B13;37 LTE_B17; 38 LTE_B38; 39 LTE_B4"
        "0; 41 LTE_B11; 42 LTE_B4;43 LTE_B2;44 LTE_B3;45 LTE_B5;46 LTE_B6; 47 LTE_B8; 48 LTE_B9; 49 LTE_B10; "
        "50 LTE_B12;51 LTE_B14; 52 LTE_B15; 53 LTE_B16; 54 LTE_B18;55 LTE_B19;56 LTE_B20;57 LTE_B21;58 LTE_B2"
        "2; 59 LTE_B23; 60 LTE_B24; 61 LTE_B25; 62 LTE_B26;63 LTE_B27; 64 LTE_B28; 65 LTE_B29; 66 LTE_B30;67 "
        "LTE_B31;68 LTE_B32;69 LTE_B33;70 LTE_B34; 71 LTE_B35; 72 LTE_B36; 73 LTE_B37; 74 LTE_B39; 76 LTE_B41"
        "; 77 LTE_B42; 88 LTE_B43; 78 LTE_B39_B; 79 LTE_B45; 89 LTE_B46; 95 LTE_B47; 96 LTE_B48; 97 LTE_B71; "
        "98 LTE_B38_K; 99 LTE_B67; 121 LTE_B68; 122 LTE_B49; 94 LTE_B250; 80 LTE_B252; 82 LTE_B255; 83 LTE_B6"
        "6;90 TDSCDMA_B34; 91 TDSCDMA_B39; 92 TDSCDMA_B40; 123 LTE_B72; 124 LTE_B73; 125 LTE_B85;156 LTE_B86;"
        "145 NR5G_SUB6_N78;152 NR5G_MMW_N257;153 NR5G_MMW_N258;154 NR5G_MMW_N260;155 NR5G_MMW_N261;";
}

const char* CRFCalCleanCommonAlgManager::NVModeChoiceList() {
    return "100 CDMA_BC0;101 CDMA_BC1;102 CDMA_BC2;103 CDMA_BC3;104 CDMA_BC4;105 CDMA_BC5;106 CDMA_BC6;107 CDMA_"
        "BC7;108 CDMA_BC8;109 CDMA_BC9;110 CDMA_BC10;111 CDMA_BC11;114 CDMA_BC14;115 CDMA_BC15;150 CDMA_BCX_B"
        "LOCK;151 CDMA_BCX_BLOCK1;9 WCDMA_IMT(BC1);16 WCDMA_1900B(BC2);22 WCDMA_800_Gen(BC5);25 WCDMA_1800(BC"
        "3);28 WCDMA_(BC4);29 WCDMA_(BC8);40 WCDMA_1500(BC11);75 WCDMA_(BC19);10 GSM_900;11 GSM_1800;12 GSM_1"
        "900;18 GSM_850;13 GSM_1800_B;34 LTE_B1; 35 LTE_B7; 36 LTE_B13; 37 LTE_B17; 38 LTE_B38; 39 LTE_B40; 4"
        "1 WCDMA_DC1;42 WCDMA_DC2; 43 WCDMA_IMT_DC(B1); 44 LTE_B4; 45 LTE_B11;46 LTE_B2;47 LTE_B3;48 LTE_B5;4"
        "9 LTE_B6;50 LTE_B8;51 LTE_B9;52 LTE_B10;53 LTE_B12;54 LTE_B14;55 LTE_B15;56 LTE_B16;57 LTE_B18;58 LT"
        "E_B19;59 LTE_B20;60 LTE_B21;61 LTE_B22;62 LTE_B23;63 LTE_B24;64 LTE_B25;65 LTE_B26;66 LTE_B27;67 LTE"
        "_B28;68 LTE_B29;69 LTE_B30;70 LTE_B31;71 LTE_B32;72 LTE_B33;73 LTE_B34;74 LTE_B35;75 LTE_B36;76 LTE_"
        "B37;77 LTE_B39;78 WCDMA_1900B_DC(B2);79 NV_MODE_WCDMA_900_DC(B8);80 LTE_B41;81 LTE_B42;82 LTE_B43;90"
        " TDSCDMA_B34;91 TDSCDMA_B39;92 TDSCDMA_B40;160 WCDMA_1500_DC(B11);161 WCDMA_1800_DC(B3);162 WCDMA_B4"
        "_DC(B4);163 LTE_B40_B;164 LTE_B41_B;165 LTE_B41_C;167 LTE_B39_B;93 TDSCDMA_B40_B;166 LTE_B28_B;168 L"
        "TE_B45;169 LTE_B252; 171 LTE B255";
}

void CRFCalCleanCommonAlgManager::DeclareParam_RF_Mode(VOVIRE_CTestClassInfo& c) {
    c.DeclareIntegerParameter("RF Mode", 0, 4, &CRFCalCleanCommonAlgManager::m_rfMode, -1, 1, "", "Phone RF Mode", 0,
                              RFModeChoiceList());
}

void CRFCalCleanCommonAlgManager::DeclareParam_NV_Mode(VOVIRE_CTestClassInfo& c) {
    c.DeclareIntegerParameter(
        "NV Mode", 0, 4, &CRFCalCleanCommonAlgManager::m_nvMode, -1, 1, "",
        "Phone NV Mode. Not necessarily the same as \"RF Mode\". Denotes the set of NV items that will be populated.",
        0, NVModeChoiceList());
}

void CRFCalCleanCommonAlgManager::DeclareParam_NV_Log_And_Write(VOVIRE_CTestClassInfo& c, int32_t mask) {
    using M = CRFCalCleanCommonAlgManager;
    c.DeclareIntegerParameter("NV Log Enable", 2, 4, &M::m_nvLogEnable, (mask >> 2) & 1, 1, "",
                              "Determines if NV should be logged to XML output, completely independent of NV writing.",
                              258, "Enable;Disable");
    c.DeclareIntegerParameter("NV Write Action", 0, 4, &M::m_nvWriteAction, mask & 3, 1, "",
                              "Determines if NV should be written by the FTM command (not available for all "
                              "commands), queued for write, or not written",
                              0, "0 None;1 Queued Write;2 Self Write; 3 Queued + Self Write");
}

void CRFCalCleanCommonAlgManager::DeclareParam_Channel_List(VOVIRE_CTestClassInfo& c) {
    c.DeclareStringParameter("Channel List", 4, 4, &CRFCalCleanCommonAlgManager::m_channelListText, "", 1, "",
                             "List of channels on which to perform measurements. Provide uplink channel numbering.", 0,
                             "");
}

void CRFCalCleanCommonAlgManager::DeclareParam_Channel(VOVIRE_CTestClassInfo& c) {
    c.DeclareIntegerParameter("Channel", 0, 4, &CRFCalCleanCommonAlgManager::m_channel, 0, 1, "",
                              "The channel on which to perform measurements. Provide uplink channel numbering.", 0, "");
}

void CRFCalCleanCommonAlgManager::DeclareParam_Set_Calibration_State(VOVIRE_CTestClassInfo& c) {
    c.DeclareIntegerParameter("Set Calibration State?", 2, 4, &CRFCalCleanCommonAlgManager::m_setCalibrationState, 0,
                              1, "", "Sets Calibration state to true/false before and after Cal..", 258, "Yes;No");
}

void CRFCalCleanCommonAlgManager::DeclareParam_RF_Mode_And_Block_Mask(VOVIRE_CTestClassInfo& c) {
    c.DeclareIntegerParameter("Block Mask", 0, 4, &CRFCalCleanCommonAlgManager::m_blockMask, 0, 1, "",
                              "Block Mask. Bit0 = block A , Bit 1= block B as so on...", 0, "");
    DeclareParam_RF_Mode(c);
}

void CRFCalCleanCommonAlgManager::DeclareParam_Receiver_Root(VOVIRE_CTestClassInfo& c) {
    c.DeclareStringParameter("Rx", 4, 4, &CRFCalCleanCommonAlgManager::m_rxRoot, " ", 1, "", "RECEIVER ITEMS ROOT", 0,
                             "");
}

void CRFCalCleanCommonAlgManager::DeclareParam_Rx_Dynamic_Range(VOVIRE_CTestClassInfo& c) {
    using M = CRFCalCleanCommonAlgManager;
    c.DeclareDoubleParameter("Rx:Dynamic Range", 3, 8, &M::m_rxDynamicRange, 102.4, 1, "",
                             "Units: dB. The dynamic range of the receiver.", 1024, "Rx");
    c.DeclareDoubleParameter("Rx:Minimum RSSI", 3, 8, &M::m_rxMinimumRssi, -115, 1, "", "Units: dBm.", 1024, "Rx");
}

void CRFCalCleanCommonAlgManager::DeclareParam_Rx_DVGA_Cal(VOVIRE_CTestClassInfo& c) {
    using M = CRFCalCleanCommonAlgManager;
    c.DeclareDoubleParameter("Rx:DVGA Cal:Rx Power", 3, 8, &M::m_dvgaRxPower, -80, 1, "",
                             "Units: dBm. Rx Power level used to calibrate DVGA.", 1024, "Rx:DVGA Cal");
    c.DeclareStringParameter("Rx:DVGA Cal", 4, 4, &M::m_dvgaTreeItem, " ", 1, "", "RX DVGA ITEMS ROOT", 1024, "Rx");
}

void CRFCalCleanCommonAlgManager::DeclareParam_Transmitter_Root(VOVIRE_CTestClassInfo& c) {
    c.DeclareStringParameter("Tx", 4, 4, &CRFCalCleanCommonAlgManager::m_txRoot, " ", 1, "", "TRANSMITTER ITEMS ROOT",
                             0, "");
}

void CRFCalCleanCommonAlgManager::DeclareParam_Rx_Antenna_And_Port(VOVIRE_CTestClassInfo& c) {
    using M = CRFCalCleanCommonAlgManager;
    c.DeclareIntegerParameter("Rx:Antenna Select", 0, 4, &M::m_rxAntennaSelect, -1, 1, "",
                              "An integer value representing the antenna that will be used by Rx10 = Connect Rx1 to "
                              "Primary Ant , 1 =Connect Rx1 to Secondary ant",
                              1280, std::string("Rx;") + "-1-noAction;0-PrimaryAnt;1-SecondaryAnt");
    c.DeclareIntegerParameter(
        "Rx:Port Selection", 0, 4, &M::m_rxPortSelection, 0, 1, "",
        "An integer value representing the output port on the test equipment to be used. \"Auto\" will use our "
        "standard logic of MAIN for primary Rx, and secondary Rx. The \"MAIN\" and \"AUX\" allow the user to configure "
        "the Rx path and output port independently.",
        1280, std::string("Rx;") + "0-Auto;1-MAIN;2-AUX");
    c.DeclareIntegerParameter(
        "Rx:Path", 0, 4, &M::m_rxPath, 0, 1, "",
        "An integer value representing the receiver chain for which the measurement is to be performed. Use 0 for "
        "Primary, 1 for Secondary, 2 for SV Primary Path(C2), 3 for SV Secondary Path (C3) and SV Secondary Path (C4) "
        "chains.\n",
        1280,
        std::string("Rx;") + "0-Primary(C0);1-Secondary(C1);2-SV Path(C2);3-SV Secondary(C3);4-SV Secondary(C4)");
    c.DeclareStringParameter("Rx:Chain Map", 4, 4, &M::m_rxChainMap, "", 1, "",
                             "Format: Master, Slave\nNote: Leave this parameter blank for legacy behavior", 1024, "Rx");
}

void CRFCalCleanCommonAlgManager::DeclareParam_Rx_Power_Modes(VOVIRE_CTestClassInfo& c) {
    using M = CRFCalCleanCommonAlgManager;
    c.DeclareStringParameter("Rx:Power Modes", 4, 4, &M::m_rxPowerModes, "0", 1, "",
                             "Each value represents a power mode for the receiver. 0-High PM; 1-Medium PM; 2-Low PM. "
                             "Default = 0.",
                             1024, "Rx");
    c.DeclareIntegerParameter("Rx:Is Strovik", 2, 4, &M::m_isStrovik, 0, 1, "",
                              "Designates whether or not the receiver to be calibrated is an Strovik.", 1026,
                              std::string("Rx;") + "Yes;No");
}

void CRFCalCleanCommonAlgManager::DeclareParam_Tx_Path_And_Do_Measure(VOVIRE_CTestClassInfo& c) {
    using M = CRFCalCleanCommonAlgManager;
    c.DeclareIntegerParameter("Tx:Path", 0, 4, &M::m_txPath, 0, 1, "",
                              "An integer value representing the transmitter chain for which the measurement is to be "
                              "performed. Use 0 for Primary Tx, and 2 for SV Path(C2) Tx chains.",
                              1280, std::string("Tx;") + "0-Primary Tx;2-SV Path(C2) Tx");
    c.DeclareIntegerParameter("Tx:Do Measure", 2, 4, &M::m_txDoMeasure, 1, 1, "",
                              "Enables/Disables transmitter measurements.", 1026, std::string("Tx;") + "Yes;No");
}

void CRFCalCleanCommonAlgManager::DeclareParam_Tx_Antenna_Select(VOVIRE_CTestClassInfo& c) {
    c.DeclareIntegerParameter("Tx:Antenna Select", 0, 4, &CRFCalCleanCommonAlgManager::m_txAntennaSelect, 0, 1, "",
                              "An integer value representing the antenna that will be used by Tx1 = Connect Tx to "
                              "Primary Ant , 2 =Connect Tx to Secondary ant",
                              1280, std::string("Tx;") + "0-noAction;1-PrimaryAnt;2-SecondaryAnt");
}

void CRFCalCleanCommonAlgManager::DeclareParam_Rx_Do_Measure(VOVIRE_CTestClassInfo& c) {
    c.DeclareIntegerParameter("Rx:Do Measure", 2, 4, &CRFCalCleanCommonAlgManager::m_rxDoMeasure, 1, 1, "",
                              "Enables/Disables receiver measurements.", 1026, std::string("Rx;") + "Yes;No");
}

void CRFCalCleanCommonAlgManager::CleanCal_DeclareDLFLoggingParams(VOVIRE_CTestClassInfo& c) {
    DeclareCommonTestParameters(c, false);
}

// ---- readers ----

void CRFCalCleanCommonAlgManager::GetParam_NV_Mode(int32_t& nvMode) {
    if (m_nvMode < 0 || m_nvMode > 254) {
        m_message.str("");
        m_message << "\"NV Mode\" of " << m_nvMode << " is invalid. CRFCalCleanCommonAlgManager::GetParam_NV_Mode";
        ThrowMessage();
    }
    nvMode = m_nvMode;
}

void CRFCalCleanCommonAlgManager::GetParam_NV_Action(int32_t& action) {
    action = m_nvLogEnable != 0 ? 4 : 0;
    if (m_nvWriteAction < 0 || m_nvWriteAction > 4) {
        m_message.str("");
        m_message << "\"NV Log Action\" of " << m_nvWriteAction
                  << " is invalid. CRFCalCleanCommonAlgManager::GetParam_NV_Action";
        ThrowMessage();
    }
    action |= m_nvWriteAction;
}

void CRFCalCleanCommonAlgManager::CheckChannel(int32_t channel, const char* method) {
    const int32_t band = CBandHelper::RFModeToNVMode(m_rfMode);
    if (CBandHelper::IsValidChannel(band, channel)) return;
    m_message.str("");
    m_message << "Channel \"" << channel << "\" is invalid for RF MODE \"" << CBandHelper::BandNameFromNVMode(band)
              << "\". CRFCalCleanCommonAlgManager::" << method;
    ThrowMessage();
}

void CRFCalCleanCommonAlgManager::GetParam_Channel(int32_t& channel) {
    CheckChannel(m_channel, "GetParam_Channel");
    channel = m_channel;
}

void CRFCalCleanCommonAlgManager::GetParam_Channels(std::vector<int32_t>& channels) {
    if (m_channelListText.empty()) {
        m_message.str("");
        m_message << "\"Channel List\" is empty, which is not allowed. CRFCalCleanCommonAlgManager::GetParam_Channels";
        ThrowMessage();
    }
    m_channelList = ParseDelimitedListToIntVector(m_channelListText);
    for (int32_t ch : m_channelList) CheckChannel(ch, "GetParam_Channels");
    channels = m_channelList;
}

void CRFCalCleanCommonAlgManager::GetParam_Rx_Path_And_Port(int32_t& path, int32_t& port) {
    path = m_rxPath;
    if (m_rxPortSelection == 0) {
        port = m_rxPath == 1 ? 2 : 1;
    } else if (m_rxPortSelection <= 2) {
        port = m_rxPortSelection;
    } else {
        m_message.str("");
        m_message << "Invalid value for \"Rx:Port Selection\".";
        ThrowMessage(detail_CRFCalCleanCommonAlgManager::kSource, -1);
    }
}

void CRFCalCleanCommonAlgManager::GetParam_Rx_Chain_Map(bool& used, int32_t& master, int32_t& slave) {
    if (m_rxChainMap.empty()) {
        used = false;
        master = slave = 0;
        return;
    }
    const std::vector<int32_t> v = ParseDelimitedListToIntVector(m_rxChainMap);
    if (v.size() != 2) {
        m_message.str("");
        m_message << "Invalid value for \"Rx:Chain map\".";
        ThrowMessage(detail_CRFCalCleanCommonAlgManager::kSource, -1);
    }
    used = true;
    master = v[0];
    slave = v[1];
}

void CRFCalCleanCommonAlgManager::GetParam_Rx_Strovik(bool& isStrovik, std::vector<int32_t>& powerModes) {
    isStrovik = m_isStrovik != 0;
    m_rxPowerModeList.clear();
    if (!m_rxPowerModes.empty()) m_rxPowerModeList = ParseDelimitedListToIntVector(m_rxPowerModes);
    if (m_rxPowerModeList.empty()) {
        m_message.str("");
        m_message << "\"Rx:Power Modes\" is empty which is not allowed. CRFCalCleanCommonAlgManager::GetParam_Rx_Strovik";
        ThrowMessage();
    }
    powerModes = m_rxPowerModeList;
}

void CRFCalCleanCommonAlgManager::GetParam_DVGA_Cal_Params(CDVGA_Cal_Params& p) {
    GetParam_Rx_Path_And_Port(p.rxPath, p.tePort);
    GetParam_Rx_Strovik(p.isStrovik, p.powerModes);
    p.rxPower = m_dvgaRxPower;
    p.rxAgc = static_cast<int32_t>((p.rxPower - m_rxMinimumRssi) * 1023.0 / m_rxDynamicRange - 512.0);
}

void CRFCalCleanCommonAlgManager::GetParam_Rx_Dynamic_Range(double& minRssi, double& range) {
    minRssi = m_rxMinimumRssi;
    range = m_rxDynamicRange;
}

void CRFCalCleanCommonAlgManager::GetParam_Tx_Do_Measure_And_Path(bool& doMeasure, int32_t& path) {
    doMeasure = m_txDoMeasure != 0;
    path = m_txPath;
}

void CRFCalCleanCommonAlgManager::GetParam_Rx_Do_Measure(bool& doMeasure) { doMeasure = m_rxDoMeasure != 0; }

void CRFCalCleanCommonAlgManager::GetParam_Tx_Antenna_Select(int32_t& antenna) {
    if (m_txAntennaSelect >= 0 && m_txAntennaSelect <= 2) antenna = m_txAntennaSelect;
}

bool CRFCalCleanCommonAlgManager::GetParam_Set_Calibration_State(bool& on) {
    on = m_setCalibrationState != 0;
    return on;
}

// ---- input data set ----

void CRFCalCleanCommonAlgManager::LoadDataSet(RefPtr<IDataSet> dataSet) {
    const std::string node = CleanCalKeys::kDEVudInit.name;
    IGlobalRepository* r = GetGlobalRepository();
    if (!r->HasKey(node + CleanCalKeys::kDataSetSuffix)) {
        m_message.str("");
        m_message << "The item \"" << node << "DataSet\" does not exist in global repository."
                  << " Make sure that the node \"" << node << "\" has been run prior to this point."
                  << " If it has already run, then make sure that it stores the necessary item in global repository. "
                  << "CRFCalCleanCommonAlgManager::LoadDataSet";
        ThrowMessage();
    }
    RefPtr<IDataSet> init;
    r->GetItem(node + CleanCalKeys::kDataSetSuffix, init);
    CRFCal_Init_Params params;
    params.Technology = -1;
    if (init && init->HasParameter(CleanCalKeys::kDEVudInitParams))
        init->GetParameter(CleanCalKeys::kDEVudInitParams, params);
    m_technology = params.Technology;
    AddEnvironmentSettingsToDataSet(dataSet);
    LoadGlobalDataSetReferences(dataSet);
    LoadDataSet_RF_Mode(dataSet);
    LoadDataSet_Block_Params(dataSet);
    LoadDataSet_Rx_Sel_Antenna(dataSet);
}

void CRFCalCleanCommonAlgManager::LoadDataSet_RF_Mode(RefPtr<IDataSet> dataSet) {
    if (m_rfMode < 0 || m_rfMode > 254) {
        m_message.str("");
        m_message << "\"RF Mode\" of " << m_rfMode << " is invalid. CRFCalCleanCommonAlgManager::LoadDataSet_RF_Mode";
        ThrowMessage();
    }
    Set_Test_Time_RF_Mode(static_cast<uint16_t>(m_rfMode));
    if (CBandHelper::RFModeToTechnology(m_rfMode) != m_technology) {
        m_message.str("");
        m_message << "Given RF MODE \"" << CBandHelper::BandNameFromNVMode(CBandHelper::RFModeToNVMode(m_rfMode))
                  << "\" is invalid for the current TECHNOLOGY \"" << CBandHelper::TechnologyToString(m_technology)
                  << "\" set in \"DEVud_Init\" test. CRFCalCleanCommonAlgManager::LoadDataSet_RF_Mode";
        ThrowMessage();
    }
    dataSet->SetParameter(BandChannelKeys::kRFMode, static_cast<FTM_RF_Mode_Enum>(m_rfMode));
}

void CRFCalCleanCommonAlgManager::LoadDataSet_Block_Params(RefPtr<IDataSet> dataSet) {
    m_blockIndex = m_nvMode == 150 ? 0 : m_nvMode == 151 ? 1 : -1;
    dataSet->SetParameter(CleanCalKeys::kBlockIndex, static_cast<int>(m_blockIndex));
    dataSet->SetParameter(CleanCalKeys::kBlockMask, static_cast<unsigned long>(static_cast<uint32_t>(m_blockMask)));
}

void CRFCalCleanCommonAlgManager::LoadDataSet_Rx_Sel_Antenna(RefPtr<IDataSet> dataSet) {
    dataSet->SetParameter(CleanCalKeys::kRxSelAntenna, static_cast<long>(m_rxAntennaSelect));
}

// ---- test time ----

void CRFCalCleanCommonAlgManager::Set_Test_Time_RF_Mode(uint16_t rfMode) {
    m_rfModeList.clear();
    m_rfModeList.push_back(rfMode);
    m_rfModesRecorded = true;
    m_testTime.rfMode = rfMode;
    GetUIManager()->WriteDebug("rfMode = " + std::to_string(rfMode), true);
}

void CRFCalCleanCommonAlgManager::Set_Test_Time_RF_Modes(const std::vector<uint16_t>& rfModes) {
    m_rfModeList = rfModes;
    m_rfModesRecorded = true;
    if (!rfModes.empty()) m_testTime.rfMode = rfModes.front();
}

void CRFCalCleanCommonAlgManager::Report_Test_Time_By_Technology(int32_t elapsedMs) {
    if (!detail_CRFCalCleanCommonAlgManager::g_collector) {
        GetUIManager()->WriteDebug("Test time by technology is not available in this build yet.", true);
        return;
    }
    detail_CRFCalCleanCommonAlgManager::g_collector(m_testTime, elapsedMs);
}

bool CRFCalCleanCommonAlgManager::Run() {
    m_testId = CTestID(m_testId.name, CurrentTestName(), CTestID::kNoId);
    m_testId.extra = 0;
    const bool verdict = Run_DSCL();
    m_testTime.runPassed = verdict;
    return verdict;
}

bool CRFCalCleanCommonAlgManager::Exit() {
    const bool verdict = CCommonAlgorithmManager::Exit();
    m_testTime.exitPassed = verdict;
    if (m_rfModesRecorded) Report_Test_Time_By_Technology(m_testDuration);
    return verdict;
}
