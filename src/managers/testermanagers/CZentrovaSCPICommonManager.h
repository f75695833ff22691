#pragma once
// The common manager of a tester that speaks the ZSCPI dialect ("ZNTV:"
// commands beside the IEEE 488.2 commons): the dialect and technology
// versions that decide the command forms, the operation-complete wait,
// preset and status, RF port routing and level limits, and the correction
// tables built from the station's cal offsets. One manager per tester
// session, shared by the tester's link and measurement managers.
#include "base/RefPtr.h"
#include "equipment/CIEEE488_EV.h"
#include "managers/testers/ManagerMessage.h"

#include <string>
#include <utility>
#include <vector>

class CUIManagerV1_0;
struct EquipmentConfigItem;

class CZentrovaSCPICommonManager {
public:
    explicit CZentrovaSCPICommonManager(CIEEE488_EV* session);
    virtual ~CZentrovaSCPICommonManager();
    CZentrovaSCPICommonManager(const CZentrovaSCPICommonManager&) = delete;
    CZentrovaSCPICommonManager& operator=(const CZentrovaSCPICommonManager&) = delete;

    // Throws when the manager has no session.
    virtual void IsEquipmentPresent();

    // The manager of the session; for a null session that of the station's
    // call processor, else the one with the lowest session address.
    static RefPtr<CZentrovaSCPICommonManager> GetInstance(CIEEE488_EV* session);
    // A station item of the family: a listed tester model, or a language
    // entry naming the dialect.
    static bool IsFamilyMember(const EquipmentConfigItem& item);

    // Versions and limits, each queried once and then kept.
    double Get_ZNTV_SCPI_Version();
    // Technology codes 0 CDMA, 1 WCDMA, 2 GSM, 10 LTE, 11 TD-SCDMA, 18 SUB6.
    double Get_ZNTV_SCPI_Version_TechSpecific(int technology);
    double Get_TE_Max_Frequency();

    // Time-out in ms; 0 is 5000, raised to "ZNTV_SYSTem_OPC_PollTimeoutMs".
    void WaitForOperationComplete(unsigned timeoutMs);
    void PresetBox();
    void ClearStatus();
    void CheckForErrors();
    static std::string GetMeasurementStatusText(int status);
    static std::string GetMeasurementStatusErrorName(int status);
    void SwitchApplication(int technology);
    void ResetState();

    // RF ports: codes 51..56 are RF ports 1..6, 0 none.
    void SetRFInPort(int portCode);
    int GetRFInPort() const { return m_appliedInPort; }
    void SetLossTablePorts(int firstPortCode, int secondPortCode);
    static std::string GetPortName(int portCode);
    // 0 main output port, 1 auxiliary output port.
    void SetRFOutPort(int selection);
    int GetRFOutPortSelection() const { return m_rfOutPort; }
    int GetTechnology() const { return m_technology; }
    bool IsValidDLLevel(double power, double pathLoss, std::string& message);
    bool IsValidULLevel(double power, double pathLoss, std::string& message);
    void GetULLevelRange(double pathLoss, double& upper, double& lower);

    // Correction tables "UplinkLosses", "DownlinkLosses", "AuxDownlinkLosses".
    bool DoesTableExist(const std::string& table);
    void Load_Loss_Table();
    // type: 0 uplink and downlink, 1 uplink, 2 downlink.
    void Set_Path_Loss(double loss, int type, double frequencyMHz);
    // type: 0 "UplinkLosses", 1 "DownlinkLosses", 2 "AuxDownlinkLosses";
    // entries are frequency in MHz and loss in dB.
    void Set_Path_Loss_Table(int type, const std::vector<std::pair<double, double>>& entries);
    void Clear_Path_Loss_Table();
    const std::string& GetLoadedConfigName() const { return m_loadedConfigName; }

private:
    // The auxiliary output's port number: "OverrideAuxOutPort" when above 0, else 2.
    static int AuxOutPortNumber();
    // The correction-file command of the dialect version: "ZNTV:MMEMory:" +
    // action from 1.9 on, else "ZNTV:MMEM:" + action.
    std::string CorrectionCommand(const char* action);
    // Sense and source port lists of the multiplexer's ZSCPI RF port
    // configuration; throws unless it has three fields.
    void MultiplexPorts(const char* sourceFile, int line, std::string& sense, std::string& source);

    CIEEE488_EV* m_pEquip;
    ManagerMessage m_text;
    CUIManagerV1_0* m_pUIManager = nullptr;
    int m_resetValueA = 2;
    int m_technology = -1;
    int m_rfOutPort = 2;
    int m_resetValueB = -1;
    int m_lossTablePort1 = 0;
    int m_lossTablePort2 = 0;
    int m_appliedInPort = 0;
    int m_unitNumber = 1;
    int m_sourcePortNumber = 1;
    double m_dlMaxLevel = -999.0;
    double m_dlMinLevel = -999.0;
    double m_ulReferenceMax = -999.0;
    double m_version = -999.0;
    double m_cdmaVersion = -999.0;
    double m_wcdmaVersion = -999.0;
    double m_tdscdmaVersion = -999.0;
    double m_lteVersion = -999.0;
    double m_gsmVersion = -999.0;
    double m_sub6Version = -999.0;
    int m_opcMinTimeoutMs = 0;
    double m_maxSourceFrequency = -999.0;
    double m_maxPathLoss = 90.0;
    double m_minPathLoss = -50.0;
    std::string m_loadedConfigName;
};
