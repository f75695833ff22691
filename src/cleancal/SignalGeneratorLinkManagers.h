#pragma once
// Link managers of stations whose call processor is a plain signal
// generator (MS2830, EXG) or is missing or unsupported (NoCP).
#include <string>

#include "cleancal/IRFLinkManager.h"

class CRFLinkManager_NoCP final : public IRFLinkManager {
public:
    static IRFLinkManager* GetInstance();

    void TE_Set_Technology(int32_t&, std::string&, std::string&) override { Refuse("TE_Set_Technology"); }
    void TE_Preset() override { Refuse("TE_Preset"); }
    void TE_Set_DL_Mod_Type(CModConfig*) override {}
    void TE_Set_DL_Level(double&) override { Refuse("TE_Set_DL_Level"); }
    void TE_Set_DL_State(bool&) override { Refuse("TE_Set_DL_State"); }
    void TE_Set_DL_Out_Port(int32_t&) override {}
    void TE_Config_ICI_Cal() override {}
    void TE_Set_UL_Frequency(double&, bool) override {}
    void TE_Set_DL_Frequency(double&, bool) override { Refuse("TE_Set_DL_Frequency"); }
    void TE_Clear_Path_Losses() override {}

private:
    [[noreturn]] static void Refuse(const char* operation);
};

// Common to the MS2830 and EXG generators: level, state and frequency sent
// only when changed, the frequency with the output cal path's loss as the
// generator's level offset.
class CRFLinkManager_2830 final : public IRFLinkManager {
public:
    static IRFLinkManager* GetInstance();

    void TE_Set_Technology(int32_t& technology, std::string& appName, std::string& appVersion) override;
    void TE_Preset() override;
    void TE_Set_DL_Mod_Type(CModConfig*) override {}
    void TE_Set_DL_Level(double& level) override;
    void TE_Set_DL_State(bool& on) override;
    void TE_Set_DL_Out_Port(int32_t&) override {}
    void TE_Config_ICI_Cal() override {}
    void TE_Set_UL_Frequency(double&, bool) override {}
    void TE_Set_DL_Frequency(double& mhz, bool applyLoss) override;
    void TE_Clear_Path_Losses() override {}

    // Repeats "*OPC?" until the reply reads 1, for at most the session's
    // time-out; a tester that never completes fails with a clear message.
    void WaitForOperationComplete();
    // Selects the waveform, loading it first when the memory lacks it.
    void LoadWaveform(const std::string& package, const std::string& waveform);
};

class CRFLinkManager_EXG final : public IRFLinkManager {
public:
    static IRFLinkManager* GetInstance();

    void TE_Set_Technology(int32_t& technology, std::string& appName, std::string& appVersion) override;
    void TE_Preset() override;
    void TE_Set_DL_Mod_Type(CModConfig*) override {}
    void TE_Set_DL_Level(double& level) override;
    void TE_Set_DL_State(bool& on) override;
    void TE_Set_DL_Out_Port(int32_t&) override {}
    void TE_Config_ICI_Cal() override {}
    void TE_Set_UL_Frequency(double&, bool) override {}
    void TE_Set_DL_Frequency(double& mhz, bool applyLoss) override;
    void TE_Clear_Path_Losses() override {}
};
