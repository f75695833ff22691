#pragma once
// The common manager of a CMW500 or CMW100 tester: the application the
// tester is driven through and its command keywords, hardware options,
// external attenuation, correction tables, level ranges, reliability texts
// and the CMW100 RF switch keys.
#include "base/RefPtr.h"
#include "equipment/CIEEE488_EV.h"
#include "managers/testers/ManagerMessage.h"
#include "managers/testers/RFSwitchKeys.h"
#include "managers/testers/RfPortEnum.h"

#include <map>
#include <set>
#include <string>

#include <vector>

class CUIManagerV1_0;

// One point of a caller's loss table.
struct PathLossPoint {
    double frequencyMHz;
    double uplinkLoss;
    double downlinkLoss;
    double auxLoss;
};

class CCMWCommonManager {
public:
    explicit CCMWCommonManager(CIEEE488_EV* session);
    virtual ~CCMWCommonManager();
    CCMWCommonManager(const CCMWCommonManager&) = delete;
    CCMWCommonManager& operator=(const CCMWCommonManager&) = delete;

    virtual void IsEquipmentPresent();

    static RefPtr<CCMWCommonManager> GetInstance(CIEEE488_EV* session);
    static void RegisterStationTesters();

    void ResetState();
    void SetUseGPRF(bool useGPRF) { m_bUseGPRF = useGPRF; }
    bool IsUsingGPRF() const { return m_bUseGPRF; }
    RF_PORT_ENUM GetRFOutPort() const { return static_cast<RF_PORT_ENUM>(m_rfPort); }
    bool HasExtendedFreqRange() const { return m_bExtendedFreqRange; }
    bool HasThreeH570Options() const { return m_bThreeH570; }
    int GetH500ICount() const { return m_h500iCount; }
    // "*OPT?" is asked at most once per manager for each option.
    bool HasOptionH1();
    bool HasOptionH80();

    void ClearStatus();
    void PresetBox();
    void FetchOptions();
    // The first call of a manager reads the hardware options.
    void SwitchApplication(int& technology);
    std::string GetTechString();
    std::string GetUplinkTechString();
    std::string QueryOnSignallingInstance(int instance, const std::string& command);

    void Clear_Path_Loss();
    // direction: 1 input only, 2 output only, any other both.
    void Set_Path_Loss(double& loss, int direction);
    void Create_Path_Loss_Table(const std::string& name, const std::map<double, double>& frequencyToLoss);
    void Clear_Path_Loss_Table();

    // Connectors of the current port: output, input (a ","-list for a CMWS
    // switch unit) and the Tx connectors (appended).
    void GetRFConnectors(std::string& output, std::string& input, std::vector<std::string>& txConnectors);
    void GetRFConnectors(std::string& output, std::string& input);
    void CreatePathLossTablesFromCalOffsets(const std::string& txTable, const std::string& rxTable);
    // Activates the tables on the current connectors; on the tester's own
    // connectors only when the Tx table is in the catalogue.
    void ActivatePathLossTables(const std::string& txTable, const std::string& rxTable);
    void Set_Path_Loss_Table(const std::vector<PathLossPoint>& points);
    void SetRFOutPort(RF_PORT_ENUM& port, int signallingInstance);

    void GetAnalyzerInputBoundaries(double& maximum, double& minimum, double pathLoss);
    bool IsValidULLevel(double expectedPower, double pathLoss, std::string& message);
    bool IsValidDLLevel(double level, double pathLoss, std::string& message);

    static std::string GetReliabilityText(int code);
    static std::string GetReliabilityErrorName(int code);

    void EnableRFSwitchCapability();
    void SetRFSwitchPosition(unsigned position);

private:
    std::string TechKeyword(int technology, bool uplink, const char* operation);

    CIEEE488_EV* m_pEquip;
    ManagerMessage m_message;
    CUIManagerV1_0* m_pUIManager;
    int m_technology = -1;
    int m_rfPort = RF_PORT_NONE;
    bool m_bUseGPRF = true;
    double m_maxPathLoss = 90.0;
    double m_minPathLoss = -50.0;
    bool m_bTablesActive = false;
    bool m_bExtendedFreqRange = false;
    bool m_bThreeH570 = false;
    int m_h500iCount = 0;
    bool m_bOptionsFetched = false;
    bool m_bOptionH1 = false;
    bool m_bOptionH80 = false;
    // Kept per manager, so a second CMW answers for itself.
    bool m_bH1QueryPending = true;
    bool m_bH80QueryPending = true;
    std::set<std::string> m_standardConnectors;
    RFSwitchKeys m_switchKeys{"CMW100"};
};
