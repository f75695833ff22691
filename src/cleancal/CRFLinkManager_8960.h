#pragma once
// The downlink side of an 8960 test set: the cell generator (frequency,
// level, modulation, power, connector), the manual analyzer frequency, the
// test set's correction table and the test application's operating mode.
#include <string>
#include <utility>
#include <vector>

#include "cleancal/IRFLinkManager.h"

class CRFLinkManager_8960 final : public IRFLinkManager {
public:
    // One point of the test set's correction table: frequency in MHz, gain
    // in dB (the negated path loss).
    using CorrectionGainEntry = std::pair<double, double>;

    // The process-wide object, made on first use with the station's
    // session of that moment.
    static IRFLinkManager* GetInstance();
    // Drops the process-wide object; the next GetInstance makes a new one
    // on the session then registered (tests, station set-up after the
    // equipment was released).
    static void ReleaseInstance();

    void TE_Set_Technology(int32_t& technology, std::string& appName, std::string& appVersion) override;
    void TE_Preset() override;
    void TE_Set_DL_Mod_Type(CModConfig* modulation) override;
    void TE_Set_DL_Level(double& level) override;
    void TE_Set_DL_State(bool& on) override;
    void TE_Set_DL_Out_Port(int32_t& port) override;
    void TE_Config_ICI_Cal() override;
    void TE_Set_UL_Frequency(double& mhz, bool applyLoss) override;
    void TE_Set_DL_Frequency(double& mhz, bool applyLoss) override;
    void TE_Pre_Do_Linearizer() override;
    void TE_Post_Do_Linearizer() override;
    void TE_Clear_Path_Losses() override;
    // The correction table as the test set holds it (empty when it is off).
    virtual void TE_Get_Current_Losses(std::vector<CorrectionGainEntry>& table);

private:
    void CheckPersonality(const char* operation);
    // Appends the point (frequency, -loss of the path) and loads the table.
    void AppendCorrection(double mhz, double loss);

    int32_t m_savedModulationType = 81;
};
