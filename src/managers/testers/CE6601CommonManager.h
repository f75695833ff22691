#pragma once
// The one common manager of the station's E6601 tester: error queue,
// applications and their licences, the RF output connector, the generator,
// correction tables, integrity texts and level checks. It opens the first
// station item named "E6601" when it is first asked for; without one (or
// when it cannot be opened) it has no session and refuses its operations.
#include "equipment/CIEEE488_EV.h"
#include "managers/testers/ManagerMessage.h"
#include "managers/testers/RfPortEnum.h"

#include <string>
#include <utility>
#include <vector>

// The E6601 applications callers ask for.
enum E6601_APP_TYPE : int {
    E6601_APP_TOOLS = 0,
    E6601_APP_GENERAL = 1,
    E6601_APP_CDMA_CAL = 2,
    E6601_APP_WCDMA_CAL = 3,
    E6601_APP_GSM_CAL = 4,
};

class CE6601CommonManager {
public:
    // One correction pair: frequency in MHz, then the loss in dB.
    using PathLoss = std::pair<double, double>;

    explicit CE6601CommonManager(CIEEE488_EV* session);
    virtual ~CE6601CommonManager();
    CE6601CommonManager(const CE6601CommonManager&) = delete;
    CE6601CommonManager& operator=(const CE6601CommonManager&) = delete;

    virtual void IsEquipmentPresent();

    static CE6601CommonManager& GetInstance();
    // Forgets the manager, so the next GetInstance looks at the station
    // again (a fresh station configuration in the tests).
    static void ResetInstance();

    void ClearStatus();
    void GetSystemError(int& code, std::string& text);
    void Clear_Path_Loss_Table();
    void SetGeneratorOutputState(bool on);
    // Checks the application's licence first.
    void SwitchApplication(int application);
    void SetRFOutPort(RF_PORT_ENUM port);
    // 1 to 100 pairs; frequencies outside 1-2700 MHz are skipped with a
    // warning, losses must lie in -100..100 dB.
    void Set_Path_Loss_Table(const std::vector<PathLoss>& table);
    bool IsValidDLLevel(double level, double pathLoss, std::string& message);
    bool IsValidULLevel(double expectedPower, double pathLoss, std::string& message);
    void GetAnalyzerInputRange(double& maximum, double& minimum, double pathLoss);
    std::string GetMeasurementIndicatorSummary(int code);

    CIEEE488_EV* GetSession() const { return m_pEquip; }
    int GetCurrentApplication() const { return m_currentApplication; }
    RF_PORT_ENUM GetRFOutPort() const { return static_cast<RF_PORT_ENUM>(m_outputPort); }

private:
    CIEEE488_EV* m_pEquip;
    ManagerMessage m_message;
    int m_currentApplication = -1;
    int m_outputPort = RF_PORT_NONE;
    double m_maxPathLoss = 100.0;
    double m_minPathLoss = -100.0;
};
