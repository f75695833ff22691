#pragma once
// The downlink side of a CMU200 tester: the firmware application chosen for
// the calibration, the RF generator (frequency, level, modulation, port,
// on/off), the analyzer frequency and the user correction loss tables kept
// in step with the station's losses.
#include <string>
#include <vector>

#include "cleancal/IRFLinkManager.h"
#include "managers/testers/CCMUCommonManager.h"

class CRFLinkManager_CMU final : public IRFLinkManager {
public:
    // One line of the tester's user correction tables.
    using CMUPathLossEntry = CMULossTableEntry;

    static IRFLinkManager* GetInstance();

    void TE_Set_Technology(int32_t& technology, std::string& appName, std::string& appVersion) override;
    void TE_Set_Band(int32_t& band, int32_t algorithmType, bool skipPresenceCheck) override;
    void TE_Preset() override;
    void TE_Set_DL_Mod_Type(CModConfig* modulation) override;
    void TE_Set_DL_Level(double& level) override;
    void TE_Set_DL_State(bool& on) override;
    void TE_Set_DL_Out_Port(int32_t& port) override;
    void TE_Config_ICI_Cal() override;
    void TE_Set_UL_Frequency(double& mhz, bool applyLoss) override;
    void TE_Set_DL_Frequency(double& mhz, bool applyLoss) override;
    void TE_Clear_Path_Losses() override;
    // TX lines first, then RX lines, as the tester holds them.
    virtual void TE_Get_Current_Losses(std::vector<CMUPathLossEntry>& table);

    // 1 band-independent RF application, 0 a technology's, 2 none yet.
    int32_t GetGeneratorMode() const { return m_generatorMode; }

private:
    double RoundedLoss(int32_t path, double mhz);
    void AppendLossLine(const CMUPathLossEntry& line);

    int32_t m_generatorMode = 2;
    bool m_presetArmed = false;
};
