#pragma once
// The common manager of a CMU200 tester: installed options, the RF output
// and input connectors, the output path loss, the user correction tables,
// level checks and the firmware application at secondary address 1. Every
// command starts with its secondary address: "0;" the base system, "1;" the
// application.
#include "base/RefPtr.h"
#include "equipment/CIEEE488_EV.h"
#include "managers/testers/ManagerMessage.h"

#include <set>
#include <string>
#include <vector>

class CUIManagerV1_0;

// One row of a CMU path-loss table: the receive table (the phone's uplink)
// uses RF1, RF2 and RF4, the transmit table RF1, RF2 and RF3.
struct CMULossTableEntry {
    bool receiveTable;
    double frequencyMHz;
    double rf1Loss;
    double rf2Loss;
    double rf3Loss;
    double rf4Loss;
};

// What runs at a secondary address. Standards: 0 CDMA2000, 1 WCDMA, 2 GSM,
// 4 RF non-signalling, 5 HDR, -1 unknown.
struct CMUFirmwareTraits {
    int firmwareStandard = -1;
    bool codeDivision = false;
    bool nonSignalling = false;
};

class CCMUCommonManager {
public:
    // Reads the installed options.
    explicit CCMUCommonManager(CIEEE488_EV* session);
    virtual ~CCMUCommonManager();
    CCMUCommonManager(const CCMUCommonManager&) = delete;
    CCMUCommonManager& operator=(const CCMUCommonManager&) = delete;

    virtual void IsEquipmentPresent();

    static RefPtr<CCMUCommonManager> GetInstance(CIEEE488_EV* session);
    static void RegisterStationTesters();

    void ClearStatus();
    std::string QueryOperationStatusSymbol();
    static std::string GetStatusSymbolMessage(const std::string& symbol);
    void FetchOptions();
    // Forgets the connectors and band told to the tester, so the next
    // choices are sent again.
    void ResetPortState();
    void CheckRFOutPort(int portNumber);
    void CheckRFInPort(int portNumber);
    // 0 main output ("CMUMainOutPort"), 1 auxiliary ("CMUAuxOutPort");
    // nothing is sent for the port already chosen.
    void SetRFOutPort(int portType);
    void SetRFInPort(int portNumber);
    void SetRFOutPortPathLoss(double loss);
    void SetPathLossTableOnOff(bool on);
    // Resets the user correction tables, keeping their on/off state.
    void Clear_Path_Loss_Table();
    // 1 to 50 entries, sent 20 lines at a time per table.
    void Set_Path_Loss_Table(const std::vector<CMULossTableEntry>& entries);
    bool IsValidDLLevel(double level, std::string& message, bool useStoredLoss, double pathLoss);
    void GetULLevelRange(double& lower, double& upper, bool useStoredLoss, double pathLoss);
    void SetULExpectedLevel(double level, bool automaticMode, bool useStoredLoss, double pathLoss);

    // Firmware applications. standardHint: 5 asks for HDR, 0 for CDMA2000,
    // -1 none.
    void SwitchApplication(int band, bool nonSignalling, int standardHint);
    void GenerateApplicationCommandString(int band, bool nonSignalling, int standardHint, std::string& name);
    void SetBand(int band, bool nonSignalling);
    void UpdateCurrentFwrTraits(int secondaryAddress);
    // Copies the traits into the record; a subscribed record is kept up to
    // date by every later switch until it is unsubscribed.
    void GetCurrentFwrTraits(CMUFirmwareTraits* record, int secondaryAddress, bool subscribe);
    void UnsubscribeFwrTraits(CMUFirmwareTraits* record);

    const std::set<std::string>& GetCdmaOptions() const { return m_cdmaOptions; }
    const std::set<std::string>& GetGsmOptions() const { return m_gsmOptions; }
    const std::set<std::string>& GetWcdmaOptions() const { return m_wcdmaOptions; }
    const std::set<std::string>& GetHdrOptions() const { return m_hdrOptions; }
    int GetApplicationStandard() const { return m_applicationStandard; }
    int GetCurrentBand() const { return m_currentBand; }
    bool IsNonSignallingMode() const { return m_bNonSignallingMode; }
    double GetOutputPathLoss() const { return m_outputPathLoss; }

private:
    [[noreturn]] void FailApplication(const std::string& text);

    CIEEE488_EV* m_pEquip;
    CUIManagerV1_0* m_pUIManager;
    int m_currentBand = -1;
    CMUFirmwareTraits m_traits;
    bool m_bNonSignallingMode = false;
    int m_outputPortType = 2;
    int m_applicationStandard = -1;
    int m_outputPortNumber = -1;
    double m_outputPathLoss = 0;
    int m_inputPortNumber = -1;
    double m_inputPathLoss = 0;
    ManagerMessage m_message;
    std::set<std::string> m_cdmaOptions;
    std::set<std::string> m_gsmOptions;
    std::set<std::string> m_wcdmaOptions;
    std::set<std::string> m_hdrOptions;
    double m_maxPathLoss = 90.0;
    double m_minPathLoss = -50.0;
    std::set<CMUFirmwareTraits*> m_traitsSubscribers;
};
