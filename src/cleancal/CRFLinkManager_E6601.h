#pragma once
// The downlink side of an E6601 test set: the calibration application of
// the technology, the RF generator (frequency, level, ARB waveform, port,
// on/off), the analyzer frequency and the test set's correction table kept
// in step with the station's losses. CDMA, WCDMA and GSM only.
#include <string>
#include <utility>
#include <vector>

#include "cleancal/IRFLinkManager.h"

class CRFLinkManager_E6601 final : public IRFLinkManager {
public:
    // One correction point: frequency in MHz, gain in dB (the negated loss).
    using CorrectionGainEntry = std::pair<double, double>;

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
    // The correction table as the test set holds it (empty when it is off).
    virtual void TE_Get_Current_Losses(std::vector<CorrectionGainEntry>& table);

private:
    [[noreturn]] void ThrowTechnology(const char* operation);
    // Appends (frequency, gain) to the test set's table and loads it.
    void AppendCorrection(double mhz, double gain);
};
