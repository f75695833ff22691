#pragma once
// The downlink side of a CMW500 or CMW100 tester: its generator (general-
// purpose or the technology application's), the analyzer frequency, the
// external attenuation from the station's path losses, and the option
// checks of the calibrations that need the technology application.
#include <string>

#include "cleancal/IRFLinkManager.h"

class CRFLinkManager_CMW final : public IRFLinkManager {
public:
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

    // The text thrown when the generator does not report "ON".
    static std::string GeneratorMessage();

private:
    // The upper frequency limit (MHz) of the tester's options.
    int UpperLimitMhz();
    void CheckFrequency(double mhz, const char* direction, const char* operation);
    void SelectWaveform(const std::string& file, const std::string& option);
};
