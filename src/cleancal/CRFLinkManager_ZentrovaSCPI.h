#pragma once
// The downlink side of every tester that speaks the ZSCPI dialect: the
// generator's waveform, level, state, frequency and port, the analyzer
// frequency and the station's path losses as the tester's correction. Each
// setting waits for the tester's operation-complete status; level and state
// are read back.
#include <string>

#include "base/RefPtr.h"
#include "cleancal/IRFLinkManager.h"

class CZentrovaSCPICommonManager;

class CRFLinkManager_ZentrovaSCPI final : public IRFLinkManager {
public:
    static IRFLinkManager* GetInstance();
    CRFLinkManager_ZentrovaSCPI();
    ~CRFLinkManager_ZentrovaSCPI() override;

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
    void TE_Load_Loss_Table() override;
    void TE_Set_RF_In_Port(int32_t port) override;
    void TE_Set_Loss_Table_Ports(int32_t first, int32_t second) override;
    void TE_Clear_Path_Losses() override;

private:
    CZentrovaSCPICommonManager* Common();
    void Wait();
    std::string CallProcessorName();
    void CheckFrequency(double mhz, const char* direction, const char* operation);
    double RoundedLoss(int32_t path, double mhz);

    RefPtr<CZentrovaSCPICommonManager> m_common;
};
