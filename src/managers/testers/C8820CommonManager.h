#pragma once
// The common manager of an MT8820/MT8821 tester: status, frequency options,
// the RF output connector, the downlink generator, the external-loss table,
// level checks and the measurement standards in the tester's slots.
#include "base/RefPtr.h"
#include "equipment/CIEEE488_EV.h"
#include "managers/testers/ManagerMessage.h"
#include "managers/testers/RfPortEnum.h"

#include <map>
#include <string>
#include <vector>

class CUIManagerV1_0;

class C8820CommonManager {
public:
    // One external-loss entry: frequency in MHz, uplink loss, downlink loss of
    // the main connector and of the auxiliary connector, in dB.
    struct ExternalLoss {
        double frequencyMHz;
        double uplinkLoss;
        double mainDownlinkLoss;
        double auxDownlinkLoss;
    };

    explicit C8820CommonManager(CIEEE488_EV* session);
    virtual ~C8820CommonManager();
    C8820CommonManager(const C8820CommonManager&) = delete;
    C8820CommonManager& operator=(const C8820CommonManager&) = delete;

    virtual void IsEquipmentPresent();

    static RefPtr<C8820CommonManager> GetInstance(CIEEE488_EV* session);
    static void RegisterStationTesters();

    void ClearStatus();
    int QueryMeasurementStatus();
    static std::string GetMeasurementStatusText(int status);
    // Asked afresh on every call.
    bool Has6GHzOption();
    bool Has3800MHzOption();
    void Clear_Path_Loss_Table();
    void SetGeneratorOutputState(bool on);
    void SetRFOutPort(RF_PORT_ENUM port);
    // 1 to 100 entries, written 20 positions at a time.
    void Set_Path_Loss_Table(const std::vector<ExternalLoss>& table, int tableNumber);

    bool IsValidDLLevel(double level, double pathLoss, std::string& message);
    bool IsValidULLevel(double expectedPower, double pathLoss, std::string& message);
    void GetAnalyzerInputBoundaries(double& maximum, double& minimum, double pathLoss);

    // Makes sure the technology's standard sits in a slot, loading it (and
    // unloading another when no slot is free) when it does not.
    void LoadStandard(int technology);
    // Ends any call, loads and selects the technology's standard; name and
    // version as the slot listing gave them before any load (empty when the
    // standard was loaded by this call).
    void SwitchApplication(int technology, std::string& name, std::string& version);

    int GetTechnology() const { return m_technology; }
    RF_PORT_ENUM GetRFOutPort() const { return static_cast<RF_PORT_ENUM>(m_outputPort); }

private:
    [[noreturn]] void ThrowTechnology(const char* operation);
    void SwitchExternalLoss(const std::string& state);

    CIEEE488_EV* m_pEquip;
    ManagerMessage m_message;
    int m_technology = -1;
    int m_outputPort = RF_PORT_NONE;
    double m_maxPathLoss = 55.0;
    double m_minPathLoss = -55.0;
    std::map<std::string, std::string> m_slotTable;
    CUIManagerV1_0* m_pUIManager;
};
