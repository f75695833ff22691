#pragma once
// Link managers of the UXM family (UXM, CMP200, MT8000, IQgig, E7760): a
// preset, the RF port routing and the tester's path-loss correction tables,
// all through the tester's common manager. The common managers are reached
// through a narrow lookup that their area installs; until it does, making
// one of these link managers fails with "not available in this build yet".
#include <functional>
#include <memory>
#include <string>

#include "cleancal/IRFLinkManager.h"

// What these link managers use of a tester's common manager.
class INrTesterCommonManager {
public:
    virtual ~INrTesterCommonManager() = default;
    virtual void Preset() = 0;
    virtual void ClearStatus() = 0;
    virtual void SetOutputOff() = 0;
    virtual void SetOutputAndPortsOff() = 0;
    // Port numbers of the common manager: 51 to 56 are RF ports 1 to 6.
    virtual void SetRFInPort(int32_t port) = 0;
    virtual void SetLossTablePorts(int32_t first, int32_t second) = 0;
    virtual void Load_Loss_Table() = 0;
    virtual void Clear_Path_Loss_Table() = 0;
};

using NrCommonManagerLookup = std::function<std::shared_ptr<INrTesterCommonManager>(CIEEE488_EV* session)>;
// Installs (or, with an empty function, removes) the lookup of a common
// manager class ("CUXMCommonManager", ...).
void SetNrCommonManagerLookup(const std::string& managerClass, NrCommonManagerLookup lookup);

class NrTesterLinkManager : public IRFLinkManager {
public:
    enum class Family { UXM, CMP200, MT8000, IQGIG, E7760 };
    explicit NrTesterLinkManager(Family family);

    void TE_Set_Technology(int32_t& technology, std::string& appName, std::string& appVersion) override;
    void TE_Set_Band(int32_t& band, int32_t algorithmType, bool skipPresenceCheck) override;
    void TE_Preset() override;
    void TE_Set_DL_Mod_Type(CModConfig*) override { CheckPresence("TE_Set_DL_Mod_Type"); }
    void TE_Set_DL_Level(double&) override { CheckPresence("TE_Set_DL_Level"); }
    void TE_Set_DL_State(bool&) override { CheckPresence("TE_Set_DL_State"); }
    void TE_Set_DL_Out_Port(int32_t&) override { CheckPresence("TE_Set_DL_Out_Port"); }
    void TE_Config_ICI_Cal() override { CheckPresence("TE_Config_ICI_Cal"); }
    void TE_Set_UL_Frequency(double&, bool) override { CheckPresence("TE_Set_UL_Frequency"); }
    void TE_Set_DL_Frequency(double&, bool) override { CheckPresence("TE_Set_DL_Frequency"); }
    void TE_Load_Loss_Table() override { m_common->Load_Loss_Table(); }
    void TE_Set_RF_In_Port(int32_t index) override { m_common->SetRFInPort(50 + index); }
    void TE_Set_Loss_Table_Ports(int32_t a, int32_t b) override;
    void TE_Clear_Path_Losses() override;

    const char* ClassName() const;

private:
    void CheckPresence(const char* operation);

    Family m_family;
    std::shared_ptr<INrTesterCommonManager> m_common;
};

class CRFLinkManager_UXM final : public NrTesterLinkManager {
public:
    CRFLinkManager_UXM() : NrTesterLinkManager(Family::UXM) {}
    static IRFLinkManager* GetInstance();
};
class CRFLinkManager_CMP200 final : public NrTesterLinkManager {
public:
    CRFLinkManager_CMP200() : NrTesterLinkManager(Family::CMP200) {}
    static IRFLinkManager* GetInstance();
};
class CRFLinkManager_MT8000 final : public NrTesterLinkManager {
public:
    CRFLinkManager_MT8000() : NrTesterLinkManager(Family::MT8000) {}
    static IRFLinkManager* GetInstance();
};
class CRFLinkManager_IQGIG final : public NrTesterLinkManager {
public:
    CRFLinkManager_IQGIG() : NrTesterLinkManager(Family::IQGIG) {}
    static IRFLinkManager* GetInstance();
};
class CRFLinkManager_E7760 final : public NrTesterLinkManager {
public:
    CRFLinkManager_E7760() : NrTesterLinkManager(Family::E7760) {}
    static IRFLinkManager* GetInstance();
};
