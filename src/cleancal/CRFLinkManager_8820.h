#pragma once
// The downlink side of an MT8820/MT8821 tester: the generator (frequency,
// level, modulation, output port, on/off), the external path-loss table kept
// in step with the station's losses, and the tester personality that serves
// an LTE or TD-SCDMA calibration.
#include <string>
#include <vector>

#include "cleancal/IRFLinkManager.h"

class CRFLinkManager_8820 final : public IRFLinkManager {
public:
    // One row of the tester's loss table (MHz, then dB).
    struct PathLossEntry {
        double frequencyMHz;
        double uplinkLoss;
        double mainDownlinkLoss;
        double auxDownlinkLoss;
        bool operator==(const PathLossEntry&) const = default;
    };

    static IRFLinkManager* GetInstance();

    void TE_Set_Technology(int32_t& technology, std::string& appName, std::string& appVersion) override;
    void TE_Preset() override;
    void TE_Set_DL_Mod_Type(CModConfig* modulation) override;
    void TE_Set_DL_Level(double& level) override;
    void TE_Set_DL_State(bool& on) override;
    void TE_Set_DL_Out_Port(int32_t& port) override;
    void TE_Config_ICI_Cal() override;
    void TE_Set_UL_Frequency(double& mhz, bool applyLoss) override;
    void TE_Set_DL_Frequency(double& mhz, bool applyLoss) override;
    void TE_Clear_Path_Losses() override;
    void InitLTECalPersonality() override;
    void InitTDSCDMACalPersonality() override;
    // The tester's loss table, row by row.
    virtual void TE_Get_Current_Losses(std::vector<PathLossEntry>& table);
    // The personality from the standards loaded in the first `slotCount`
    // slots; false (personality unchanged) when none serves.
    virtual bool DecideTDSCDMACalPersonality(unsigned slotCount);

private:
    void SetFrequency(double mhz, bool applyLoss, bool uplink);
    void AppendLossRow(const PathLossEntry& row);
};
