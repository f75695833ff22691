#pragma once
// The common manager of an 8960 tester: the application and format of a
// technology, the RF output connector, cell power, the correction table,
// measurement-integrity texts and level checks.
#include "base/RefPtr.h"
#include "equipment/CIEEE488_EV.h"
#include "managers/testers/ManagerMessage.h"
#include "managers/testers/RfPortEnum.h"

#include <string>
#include <utility>
#include <vector>

class C8960CommonManager {
public:
    // One correction entry: frequency in MHz, then the gain (loss) in dB.
    using CorrectionEntry = std::pair<double, double>;

    explicit C8960CommonManager(CIEEE488_EV* session);
    virtual ~C8960CommonManager();
    C8960CommonManager(const C8960CommonManager&) = delete;
    C8960CommonManager& operator=(const C8960CommonManager&) = delete;

    virtual void IsEquipmentPresent();

    static RefPtr<C8960CommonManager> GetInstance(CIEEE488_EV* session);
    static void RegisterStationTesters();

    void ClearStatus();
    void Clear_Path_Loss_Table();
    void SetGeneratorOutputState(bool on);
    // Runs an allowed application of the technology (through the
    // application loader) and selects the technology's format.
    void SwitchApplication(int technology, std::string& name, std::string& revision);
    void SetRFOutPort(RF_PORT_ENUM port);
    // 1 to 20 entries; frequencies outside 1-2700 MHz are skipped with a
    // warning, gains must lie in -100..0 dB.
    void Set_Path_Loss_Table(const std::vector<CorrectionEntry>& table);

    bool IsValidDLLevel(double level, double pathLoss, std::string& message);
    bool IsValidULLevel(double expectedPower, double pathLoss, std::string& message);
    void GetAnalyzerInputBoundaries(double& maximum, double& minimum, double pathLoss);
    static std::string GetMeasurementIndicatorSummary(int code);

    int GetTechnology() const { return m_technology; }
    RF_PORT_ENUM GetRFOutPort() const { return static_cast<RF_PORT_ENUM>(m_outputPort); }

private:
    [[noreturn]] void ThrowTechnology(const std::string& technologyText, const char* operation);

    CIEEE488_EV* m_pEquip;
    ManagerMessage m_message;
    int m_technology = -1;
    int m_outputPort = RF_PORT_NONE;
};
