#pragma once
// Base of the clean-cal test nodes: the common node parameters (declarers
// and validating readers), the loading of the algorithm's input data set
// from the tester initialisation data set, and the booking of the node's
// test time by technology.
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/nodebase/CCommonAlgorithmManager.h"

// The phone RF mode as stored under "RFMode".
enum FTM_RF_Mode_Enum : int32_t {};

// The DVGA calibration record filled by GetParam_DVGA_Cal_Params.
struct CDVGA_Cal_Params {
    bool isStrovik = false;
    std::vector<int32_t> powerModes;
    int32_t rxPath = 0;
    int32_t tePort = 1;
    double rxPower = 0.0;
    int32_t rxAgc = 0;
};

// The node's test-time record: what the test-time collector needs.
struct TestTimeRecord {
    uint16_t rfMode = 0;
    bool runPassed = false;
    bool exitPassed = false;
};

// Books a node's test time to the technology of its RF mode. The end-of-run
// reports install it; until then the booking is skipped with a debug line.
using TestTimeCollector = std::function<void(const TestTimeRecord& record, int32_t elapsedMs)>;
void SetTestTimeCollector(TestTimeCollector collector);

// Splits at ";" when the text holds one, else at ","; each piece read as an
// int (a piece that is no number reads as 0).
std::vector<int32_t> ParseDelimitedListToIntVector(const std::string& text);

class CRFCalCleanCommonAlgManager : public CCommonAlgorithmManager {
public:
    CRFCalCleanCommonAlgManager(const CTestID& algorithmName, std::shared_ptr<IAlgorithm> algorithm);
    ~CRFCalCleanCommonAlgManager() override;

    bool Run() override;
    bool Exit() override;
    // Finds the initialisation data set, keeps its technology and writes the
    // environment values, data-set references, RF mode, block and antenna
    // keys into the algorithm's input data set.
    virtual void LoadDataSet(RefPtr<IDataSet> dataSet);
    virtual void LoadDataSet_RF_Mode(RefPtr<IDataSet> dataSet);
    virtual void LoadDataSet_Block_Params(RefPtr<IDataSet> dataSet);
    virtual void LoadDataSet_Rx_Sel_Antenna(RefPtr<IDataSet> dataSet);
    virtual void Set_Test_Time_RF_Mode(uint16_t rfMode);
    virtual void Set_Test_Time_RF_Modes(const std::vector<uint16_t>& rfModes);
    virtual void Report_Test_Time_By_Technology(int32_t elapsedMs);

    // Declarers of the common parameters.
    static void DeclareParam_RF_Mode(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_NV_Mode(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_NV_Log_And_Write(VOVIRE_CTestClassInfo& c, int32_t mask);
    static void DeclareParam_Channel_List(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_Channel(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_Set_Calibration_State(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_RF_Mode_And_Block_Mask(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_Receiver_Root(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_Rx_Dynamic_Range(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_Rx_DVGA_Cal(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_Transmitter_Root(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_Rx_Antenna_And_Port(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_Rx_Power_Modes(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_Tx_Path_And_Do_Measure(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_Tx_Antenna_Select(VOVIRE_CTestClassInfo& c);
    static void DeclareParam_Rx_Do_Measure(VOVIRE_CTestClassInfo& c);
    static void CleanCal_DeclareDLFLoggingParams(VOVIRE_CTestClassInfo& c);

    static const char* RFModeChoiceList();
    static const char* NVModeChoiceList();

    // Readers of the common parameters.
    void GetParam_NV_Mode(int32_t& nvMode);
    void GetParam_NV_Action(int32_t& action);
    void GetParam_Channel(int32_t& channel);
    void GetParam_Channels(std::vector<int32_t>& channels);
    void GetParam_Rx_Path_And_Port(int32_t& path, int32_t& port);
    void GetParam_Rx_Chain_Map(bool& used, int32_t& master, int32_t& slave);
    void GetParam_Rx_Strovik(bool& isStrovik, std::vector<int32_t>& powerModes);
    void GetParam_DVGA_Cal_Params(CDVGA_Cal_Params& params);
    void GetParam_Rx_Dynamic_Range(double& minRssi, double& range);
    void GetParam_Tx_Do_Measure_And_Path(bool& doMeasure, int32_t& path);
    void GetParam_Rx_Do_Measure(bool& doMeasure);
    void GetParam_Tx_Antenna_Select(int32_t& antenna);
    bool GetParam_Set_Calibration_State(bool& on);
    void Set_RF_Mode_Member(int32_t rfMode) { m_rfMode = rfMode; }

    int32_t GetCurrentTechnology() const { return m_technology; }
    const TestTimeRecord& GetTestTimeRecord() const { return m_testTime; }

    // Bound parameters.
    int32_t m_rfMode = 0;
    int32_t m_blockMask = 0;
    int32_t m_blockIndex = 0;
    int32_t m_nvWriteAction = 0;
    int32_t m_nvLogEnable = 0;
    int32_t m_technology = 0;
    int32_t m_nvMode = 0;
    std::string m_rxRoot;
    int32_t m_rxDoMeasure = 0;
    int32_t m_rxPath = 0;
    std::string m_rxChainMap;
    int32_t m_rxPortSelection = 0;
    int32_t m_rxAntennaSelect = 0;
    std::string m_dvgaTreeItem;
    double m_dvgaRxPower = 0.0;
    int32_t m_isStrovik = 0;
    std::string m_rxPowerModes;
    std::vector<int32_t> m_rxPowerModeList;
    double m_rxMinimumRssi = 0.0;
    double m_rxDynamicRange = 0.0;
    std::string m_txRoot;
    int32_t m_txDoMeasure = 0;
    int32_t m_txPath = 0;
    std::string m_channelListText;
    std::vector<int32_t> m_channelList;
    int32_t m_channel = 0;
    int32_t m_setCalibrationState = 0;
    int32_t m_txAntennaSelect = 0;

protected:
    [[noreturn]] void ThrowMessage(const std::string& sourceFile = "", int32_t line = -1);
    void CheckChannel(int32_t channel, const char* method);

    std::ostringstream m_message;
    TestTimeRecord m_testTime;
    std::vector<uint16_t> m_rfModeList;
    bool m_rfModesRecorded = false;
};
